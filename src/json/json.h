#pragma once

// The JSON document layer behind every JSON format of the library: objects
// and arrays over nlohmann::ordered_json (insertion order is kept, which is
// what makes our files stable and diffable), getters that never fail on a
// missing key or a value of the wrong type, and the two output forms.
//
// TJsonObject and TJsonArray are values: they own their content, copies are
// deep, moves are cheap. Getters of nested objects and arrays return copies;
// use Find/FindArray for a read-only look without copying.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/errors.h"
#include "core/export.h"

namespace Kel::Json {

using TJsonValue = nlohmann::ordered_json;

// Raised for text that is not JSON, or JSON of the wrong shape at the top.
class LAVIX_API EKELJsonError : public EKELError {
public:
    EKELJsonError(const std::string& message, std::size_t position);
    ~EKELJsonError() override;
    // Byte offset in the parsed text where the error was found (0 when unknown).
    std::size_t Position() const noexcept { return fPosition; }

private:
    std::size_t fPosition;
};

class TJsonArray;

class LAVIX_API TJsonObject {
public:
    TJsonObject();
    // Takes a value that must be an object; anything else raises EKELJsonError.
    explicit TJsonObject(TJsonValue value);

    // Parses text whose top level is an object.
    static TJsonObject Parse(std::string_view text);

    bool Has(std::string_view key) const;
    std::size_t Count() const { return fValue.size(); }
    bool IsEmpty() const { return fValue.empty(); }

    // Missing keys and values of another type read as 0, false, "", {} or [].
    // Numbers read from either integers or floats; integers are rounded from
    // floats to the nearest with halves to even.
    std::int64_t GetInt(std::string_view key) const;
    double GetFloat(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    TJsonObject GetObject(std::string_view key) const;
    TJsonArray GetArray(std::string_view key) const;
    template <class E>
        requires std::is_enum_v<E>
    E GetEnum(std::string_view key) const {
        return static_cast<E>(GetInt(key));
    }

    // Read-only look at a member without a copy; nullptr when absent.
    const TJsonValue* Find(std::string_view key) const;

    // Setters replace an existing key in place or append a new one.
    TJsonObject& Set(std::string_view key, std::int64_t value);
    TJsonObject& Set(std::string_view key, int value) { return Set(key, std::int64_t{value}); }
    TJsonObject& Set(std::string_view key, std::uint32_t value) { return Set(key, std::int64_t{value}); }
    TJsonObject& Set(std::string_view key, double value);
    TJsonObject& Set(std::string_view key, bool value);
    TJsonObject& Set(std::string_view key, std::string_view value);
    TJsonObject& Set(std::string_view key, const char* value) { return Set(key, std::string_view(value)); }
    TJsonObject& Set(std::string_view key, const std::string& value) { return Set(key, std::string_view(value)); }
    TJsonObject& Set(std::string_view key, TJsonObject value);
    TJsonObject& Set(std::string_view key, TJsonArray value);
    TJsonObject& SetNull(std::string_view key);
    template <class E>
        requires std::is_enum_v<E>
    TJsonObject& SetEnum(std::string_view key, E value) {
        return Set(key, static_cast<std::int64_t>(value));
    }
    bool Remove(std::string_view key);

    // Compact: no blanks at all. Indented: one value per line, LF line ends,
    // one tab per level.
    std::string ToString() const;
    std::string ToIndentedString() const;

    const TJsonValue& Value() const { return fValue; }
    TJsonValue& Value() { return fValue; }
    TJsonValue Release() && { return std::move(fValue); }

private:
    TJsonValue fValue;
};

class LAVIX_API TJsonArray {
public:
    TJsonArray();
    // Takes a value that must be an array; anything else raises EKELJsonError.
    explicit TJsonArray(TJsonValue value);

    static TJsonArray Parse(std::string_view text);

    std::size_t Count() const { return fValue.size(); }
    bool IsEmpty() const { return fValue.empty(); }

    // Out-of-range indexes and values of another type read as 0, false, "", {} or [].
    std::int64_t GetInt(std::size_t index) const;
    double GetFloat(std::size_t index) const;
    bool GetBool(std::size_t index) const;
    std::string GetString(std::size_t index) const;
    TJsonObject GetObject(std::size_t index) const;
    TJsonArray GetArray(std::size_t index) const;
    const TJsonValue* Find(std::size_t index) const;

    TJsonArray& Add(std::int64_t value);
    TJsonArray& Add(int value) { return Add(std::int64_t{value}); }
    TJsonArray& Add(double value);
    TJsonArray& Add(bool value);
    TJsonArray& Add(std::string_view value);
    TJsonArray& Add(const char* value) { return Add(std::string_view(value)); }
    TJsonArray& Add(const std::string& value) { return Add(std::string_view(value)); }
    TJsonArray& Add(TJsonObject value);
    TJsonArray& Add(TJsonArray value);

    std::string ToString() const;
    std::string ToIndentedString() const;

    const TJsonValue& Value() const { return fValue; }
    TJsonValue& Value() { return fValue; }
    TJsonValue Release() && { return std::move(fValue); }

private:
    TJsonValue fValue;
};

// Rounding for numbers written to files: to 3 decimals (lengths, sizes,
// angles) and 8 decimals (latitudes and longitudes). The decimal nearest to
// the binary value is taken (an exact half goes to the even digit),
// so that the written text is the short decimal a person expects.
LAVIX_API double RoundTo3(double value);
LAVIX_API double RoundTo8(double value);
LAVIX_API double RoundToDecimals(double value, int decimals);

// Reads a JSON value as a number the way the getters do.
LAVIX_API std::int64_t ValueToInt(const TJsonValue* value);
LAVIX_API double ValueToFloat(const TJsonValue* value);

}  // namespace Kel::Json
