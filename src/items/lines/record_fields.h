#pragma once

// Small pieces of the JSON and binary records that the item kinds share:
// colours as JSON objects, integers saturated to their field, and stored
// ordinals checked against their enumeration with errors that name the item
// kind. Internal to the library.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/colors.h"
#include "core/errors.h"
#include "json/json.h"
#include "json/json_color.h"
#include "persistence/binary_stream.h"

namespace Kel::Base::RecordFields {

inline Json::TJsonObject ColorObject(Types::TAlphaColor c) {
    Json::TJsonObject o;
    Utils::ColorRGBA(o, c);
    return o;
}

// A stored integer brought into the range of the field that keeps it.
template <class T>
T Saturate(std::int64_t value) {
    return static_cast<T>(
        std::clamp<std::int64_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// An ordinal under key, checked against its enumeration; nothing when the
// key is absent. Raises for an ordinal that names no value, naming the item
// (kind and identifier) and the key.
template <class E>
std::optional<E> JsonOrdinal(const Json::TJsonObject& object, const char* key, std::optional<E> (*check)(std::int64_t),
                             const char* kind) {
    if (!object.Has(key)) return std::nullopt;
    const auto ordinal = object.GetInt(key);
    const auto value = check(ordinal);
    if (!value)
        throw EKELError(std::string(kind) + " " + object.GetString("ID") + ": unknown " + key + " " +
                        std::to_string(ordinal));
    return value;
}

// A one-byte ordinal of a binary record; raises for one that names no value.
template <class E>
E BinaryOrdinal(std::uint8_t ordinal, const char* what, std::optional<E> (*check)(std::int64_t), const char* kind) {
    const auto value = check(ordinal);
    if (!value)
        throw Persistence::EKELBinaryError(std::string(kind) + " record: unknown " + what + " " +
                                           std::to_string(ordinal));
    return *value;
}

}  // namespace Kel::Base::RecordFields
