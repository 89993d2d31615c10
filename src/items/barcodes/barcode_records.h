#pragma once

// Helpers of the barcode kinds' setters, records and fragments. Internal to
// the library.

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/enums.h"
#include "core/errors.h"
#include "core/item_kinds.h"
#include "core/points.h"
#include "core/rect.h"
#include "document/base_item.h"
#include "editing/commands.h"
#include "persistence/binary_stream.h"

namespace Kel::Base::BarcodeRecords {

// Millimetres to base units, halves to even; values beyond 32 bits saturate.
inline std::int32_t ToBase(double mm) {
    if (!std::isfinite(mm)) return mm > 0 ? INT32_MAX : (mm < 0 ? INT32_MIN : 0);
    const double base = std::nearbyint(mm * 1000.0);
    if (base >= 2147483647.0) return INT32_MAX;
    if (base <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(base);
}

template <class E, E Last>
std::optional<E> FromOrdinal(std::int64_t ordinal) {
    if (ordinal < 0 || ordinal > static_cast<std::int64_t>(Last)) return std::nullopt;
    return static_cast<E>(ordinal);
}

// An ordinal read from a JSON drawing; an unknown one makes the file unusable.
template <class E, E Last>
E Checked(std::int64_t ordinal, const char* key) {
    const auto v = FromOrdinal<E, Last>(ordinal);
    if (!v) throw EKELError(std::string("Barcode: unknown ") + key + " " + std::to_string(ordinal));
    return *v;
}

template <class E, E Last>
E CheckedBinary(std::int64_t ordinal, const char* what) {
    const auto v = FromOrdinal<E, Last>(ordinal);
    if (!v) throw Persistence::EKELBinaryError(std::string("Barcode record: unknown ") + what + " " + std::to_string(ordinal));
    return *v;
}

// The undoable-setter pattern: nothing when unchanged; otherwise record the
// old value, report, assign. True when something changed.
inline bool SetRecordedValue(TLVXBaseItem& item, std::uint16_t index, std::int32_t& field, std::int32_t value) {
    if (value == field) return false;
    TLVXBaseValueCmd::AddCommand(&item, index, field);
    item.StateUpdate();
    field = value;
    return true;
}

template <class E>
bool SetRecordedEnum(TLVXBaseItem& item, std::uint16_t index, E& field, E value) {
    if (value == field) return false;
    TLVXEnumValueCmd::AddCommand(&item, index, static_cast<std::int32_t>(field));
    item.StateUpdate();
    field = value;
    return true;
}

inline bool SetRecordedBool(TLVXBaseItem& item, std::uint16_t index, bool& field, bool value) {
    if (value == field) return false;
    TLVXBoolCmd::AddCommand(&item, index, field);
    item.StateUpdate();
    field = value;
    return true;
}

// Width and height of the item's box after its quarter turn.
struct TSize {
    std::int64_t W = 0, H = 0;
};
TSize TurnedSize(const TLVXBaseItem& item);

// The box of a turned size anchored at p by the alignment.
Types::TKELRect PlacedBox(const Types::TKELPto& p, TSize size, Types::TKELHorzAlign h, Types::TKELVertAlign v);
// The anchor that places the box (tl, br) by the alignment.
Types::TKELPto AnchorOf(const Types::TKELPto& tl, const Types::TKELPto& br, Types::TKELHorzAlign h,
                        Types::TKELVertAlign v);

// Numbers of a fragment: base units at the drawing scale written in the
// export unit.
std::function<std::string(double)> SvgNumbers(std::int64_t drawScale, Types::TKELExportSVG mode, double factor);
// The transform that puts the unturned symbol (w x h, base units at the
// drawing scale) into its box.
std::string SvgPlacement(const Types::TKELRect& box, std::int64_t w, std::int64_t h, Types::TKELAngle angle,
                         const std::function<std::string(double)>& num);

// A UTF-8 value (bound data, a JSON string) as the kind stores its text:
// QR Code keeps UTF-8, the other kinds hold 8-bit (Latin-1) text.
std::string DataText(const std::string& value, Types::TKELItemType kind);
// The stored text as a JSON string (UTF-8).
std::string JsonText(const std::string& code, Types::TKELItemType kind);

}  // namespace Kel::Base::BarcodeRecords
