#pragma once

// What the line kinds share about their own fields: the undo indexes of
// their setters, the terminator size range, the checks of ordinals read
// from files, the terminator setters and undo hooks that the polyline, the
// Bézier curve and the link have in common, and the mean of a vertex chain.
// Internal to the library.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/colors.h"
#include "core/enums.h"
#include "core/points.h"
#include "core/rounding.h"
#include "core/term_type.h"
#include "document/base_item.h"
#include "editing/commands.h"

namespace Kel::Base::LineFields {

// Property indexes handed to the undo commands (per command class).
inline constexpr std::uint16_t kEnumLineType = 0;
inline constexpr std::uint16_t kEnumFromType = 1;
inline constexpr std::uint16_t kEnumToType = 2;
inline constexpr std::uint16_t kValueSizeFrom = 3;
inline constexpr std::uint16_t kValueSizeTo = 4;
inline constexpr std::uint16_t kColorFrom = 6;
inline constexpr std::uint16_t kColorTo = 7;
// The item base records its quarter-turn angle under enumeration index 0,
// which the line kinds give to their line type. Sharing one index would let
// an angle command swallow a later line-type change (commands of the same
// index coalesce) and undo would write an angle into the line type, so the
// line kinds keep their angle under an index of its own.
inline constexpr std::uint16_t kEnumAngle = 100;

// A terminator size in base units brought into 0.5 mm ... 50 mm; a value
// that is not a number counts as the smallest size.
inline std::int32_t ClampTermSize(double base) {
    if (!(base >= Types::kMinTermSize)) return Types::kMinTermSize;
    if (base >= Types::kMaxTermSize) return Types::kMaxTermSize;
    return static_cast<std::int32_t>(base);
}

// The enumeration value of a stored ordinal, or nothing when the ordinal
// names no value.
template <class E, E Last>
std::optional<E> FromOrdinal(std::int64_t ordinal) {
    if (ordinal < 0 || ordinal > static_cast<std::int64_t>(Last)) return std::nullopt;
    return static_cast<E>(ordinal);
}

inline std::optional<Types::TKELineType> LineTypeOf(std::int64_t ordinal) {
    return FromOrdinal<Types::TKELineType, Types::TKELineType::ii411>(ordinal);
}

inline std::optional<Types::TKELTermType> TermTypeOf(std::int64_t ordinal) {
    return FromOrdinal<Types::TKELTermType, Types::TKELTermType::ttCross>(ordinal);
}

// The pattern of every undoable setter: nothing when unchanged; otherwise
// record the old value, report the update, assign.
template <class E>
void SetRecordedEnum(TLVXBaseItem& item, std::uint16_t index, E& field, E value) {
    if (value == field) return;
    TLVXEnumValueCmd::AddCommand(&item, index, static_cast<std::int32_t>(field));
    item.StateUpdate();
    field = value;
}

inline void SetRecordedColor(TLVXBaseItem& item, std::uint16_t index, Types::TAlphaColor& field,
                             Types::TAlphaColor value) {
    if (value == field) return;
    TLVXColorCmd::AddCommand(&item, index, field);
    item.StateUpdate();
    field = value;
}

// A terminator size in base units, recorded whether or not it changes.
inline void SetRecordedTermSize(TLVXBaseItem& item, std::uint16_t index, std::int32_t& field, double value) {
    TLVXBaseValueCmd::AddCommand(&item, index, field);
    item.StateUpdate();
    field = ClampTermSize(value);
}

// A terminator size set in millimetres. It is compared before clamping, so
// that a size beyond the range still counts as a change.
inline void SetRecordedTermSizeMM(TLVXBaseItem& item, std::uint16_t index, std::int32_t& field, float mm) {
    const auto value = Utils::Round(static_cast<double>(mm) * 1000.0);
    if (value != field) SetRecordedTermSize(item, index, field, static_cast<double>(value));
}

// The undo hooks of the fields above, for the line kinds and the curve:
// each replays through the item's own (virtual) setter and returns false
// for an index that is not its own, which the caller hands to its base.
template <class Item>
bool RestoreTermColor(Item& item, std::uint16_t index, Types::TAlphaColor color) {
    switch (index) {
        case kColorFrom: item.SetFromColor(color); return true;
        case kColorTo: item.SetToColor(color); return true;
        default: return false;
    }
}

template <class Item>
bool RestoreTermSize(Item& item, std::uint16_t index, std::int64_t value) {
    switch (index) {
        case kValueSizeFrom: item.SetBaseSizeFrom(ClampTermSize(static_cast<double>(value))); return true;
        case kValueSizeTo: item.SetBaseSizeTo(ClampTermSize(static_cast<double>(value))); return true;
        default: return false;
    }
}

// The line type and the terminator types; an ordinal that names no value
// restores nothing.
template <class Item>
bool RestoreLineEnum(Item& item, std::uint16_t index, std::int32_t value) {
    switch (index) {
        case kEnumLineType:
            if (const auto type = LineTypeOf(value)) item.SetLineType(*type);
            return true;
        case kEnumFromType:
            if (const auto type = TermTypeOf(value)) item.SetFromType(*type);
            return true;
        case kEnumToType:
            if (const auto type = TermTypeOf(value)) item.SetToType(*type);
            return true;
        default: return false;
    }
}

// The mean of the points, each coordinate truncated toward zero and exact
// even where the plain sum would overflow; (0, 0) without points.
Types::TKELBase MeanPoint(const std::vector<Types::TKELPto>& points);

// What ends the reading of a binary record: a pasted copy moves beside its
// original and joins the selection; every read recomputes the bounds.
void FinishRead(TLVXBaseItem& item, Types::TKELReadType readType);

}  // namespace Kel::Base::LineFields
