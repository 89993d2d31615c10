#pragma once

// What the text kinds (text, paragraph, rich text) share: the font, the
// alignments, padding and frame radius, the data binding and the metrics the
// host measures, with the undoable setter pattern they all follow and the
// checks of values read from files. Internal to the library.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/colors.h"
#include "core/enums.h"
#include "document/base_item.h"
#include "document/item_undo_indexes.h"
#include "document/print_info.h"
#include "editing/commands.h"
#include "items/flow/flow_fields.h"
#include "items/lines/record_fields.h"
#include "items/lines/svg_lengths.h"
#include "persistence/font_record.h"

namespace Kel::Text {

using Base::TKELFillType;

inline constexpr std::int32_t kMinFontHeight = 1000;
inline constexpr float kMinScaleX = 0.4f;
inline constexpr float kMaxScaleX = 2.0f;

struct TTextFace {
    Types::TKELFont font;
    Types::TKELHorzAlign horzAlign = Types::TKELHorzAlign::haLeft;
    Types::TKELVertAlign vertAlign = Types::TKELVertAlign::vaTop;
    std::int32_t paddingX = 0;
    std::int32_t paddingY = 0;
    std::int32_t radio = 0;
    std::string field;
    std::string format;
    TKELFillType fillType = TKELFillType::ftNone;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t posUnderline = 0;
    double ratio = 1.0;

    bool IsBound() const { return fillType != TKELFillType::ftNone && !field.empty(); }
};

namespace TextFields {

inline std::optional<Types::TKELHorzAlign> HorzAlignOf(std::int64_t ordinal) {
    return Base::FlowFields::HorzAlignOf(ordinal);
}
inline std::optional<Types::TKELVertAlign> VertAlignOf(std::int64_t ordinal) {
    return Base::FlowFields::VertAlignOf(ordinal);
}
inline std::optional<TKELFillType> FillTypeOf(std::int64_t ordinal) {
    return Base::LineFields::FromOrdinal<TKELFillType, TKELFillType::ftImg64>(ordinal);
}

// A font height in base units, at least 1 mm; heights beyond the field saturate.
inline std::int32_t ClampFontHeight(std::int64_t base) {
    return Base::RecordFields::Saturate<std::int32_t>(std::max<std::int64_t>(base, kMinFontHeight));
}
// A padding or radius in base units: never negative.
inline std::int32_t ClampLength(std::int64_t base) {
    return Base::RecordFields::Saturate<std::int32_t>(std::max<std::int64_t>(base, 0));
}
// The horizontal scale within 0.4 ... 2.0; a value that is not a number
// counts as the smallest.
inline float ClampScaleX(double value) {
    if (!(value > kMinScaleX)) return kMinScaleX;
    if (value >= kMaxScaleX) return kMaxScaleX;
    return static_cast<float>(value);
}
// Millimetres (as files and the published properties give them) to base units.
inline std::int64_t BaseOfMM(double mm) {
    constexpr double kLimit = 1e12;
    if (!(mm == mm)) return 0;
    return static_cast<std::int64_t>(std::llround(std::clamp(mm, -kLimit, kLimit) * 1000.0));
}

// Every text setter: nothing when unchanged; otherwise record the old value,
// store, and ask for a recalculation, since the host measures the text anew.
template <class T, class Record>
void SetRecorded(Base::TLVXBaseItem& item, T& field, T value, Record record) {
    if (value == field) return;
    record();
    field = value;
    item.StateCalc();
}
inline void SetRecordedText(Base::TLVXBaseItem& item, std::uint16_t index, std::string& field,
                            const std::string& value) {
    SetRecorded(item, field, value, [&] { Base::TLVXTxtCmd::AddCommand(&item, index, field); });
}
inline void SetRecordedBool(Base::TLVXBaseItem& item, std::uint16_t index, bool& field, bool value) {
    SetRecorded(item, field, value, [&] { Base::TLVXBoolCmd::AddCommand(&item, index, field); });
}
inline void SetRecordedColor(Base::TLVXBaseItem& item, std::uint16_t index, Types::TAlphaColor& field,
                             Types::TAlphaColor value) {
    SetRecorded(item, field, value, [&] { Base::TLVXColorCmd::AddCommand(&item, index, field); });
}
inline void SetRecordedLength(Base::TLVXBaseItem& item, std::uint16_t index, std::int32_t& field,
                              std::int32_t value) {
    SetRecorded(item, field, value, [&] { Base::TLVXBaseValueCmd::AddCommand(&item, index, field); });
}
template <class E>
void SetRecordedEnum(Base::TLVXBaseItem& item, std::uint16_t index, E& field, E value) {
    SetRecorded(item, field, value,
                [&] { Base::TLVXEnumValueCmd::AddCommand(&item, index, static_cast<std::int32_t>(field)); });
}
inline void SetRecordedFloat(Base::TLVXBaseItem& item, std::uint16_t index, float& field, float value) {
    SetRecorded(item, field, value, [&] { Base::TLVXFloatCmd::AddCommand(&item, index, field); });
}

// The binding a name asks for: a name holding the "Unassign" caption
// removes it; a leading "@", "{", "~", "=" or "?" selects counter, JSON,
// field, value list or prompt and is dropped; any other name keeps the type
// given.
struct TBindingRequest {
    TKELFillType fillType = TKELFillType::ftNone;
    std::string field;
};
TBindingRequest ParseBinding(TKELFillType type, const std::string& name);

// The name with the mark of its kind in front ("~Name" for a field).
std::string MarkedName(TKELFillType type, const std::string& name);

// The value the document's data gives a binding now, when it has one: value
// lists and prompts by name (without regard to case; an unknown name gives
// the name itself), counters by name; record sources answer when printing
// moves through their records.
std::optional<std::string> BoundValue(const Base::TLVXBaseLabel& label, const TTextFace& face);

// The text of an SVG text element: invalid UTF-8 becomes U+FFFD, control
// characters that XML cannot hold are dropped (so are line breaks: one
// element is one line), and markup characters are escaped.
std::string SvgTextContent(std::string_view text);

// The font attributes of a <text> or <tspan>: family, size (written by the
// caller), fill of the colour, weight, style and decoration as set.
std::string SvgFontAttributes(const Types::TKELFont& font, const std::string& size);

// The opening of a text kind's fragment: a group carrying the identifier
// (when there is one; the result tells whether it was opened), then the
// frame, a <rect> over the box (geometry base units) rounded by radius
// (geometry base units), filled with back when filled and stroked with the
// pen; no frame when neither filled nor stroked.
struct TSvgFrame {
    Types::TKELRect box;
    std::int64_t radius = 0;
    bool filled = false;
    Types::TAlphaColor back = 0;
    Types::TAlphaColor pen = 0;
    std::int32_t penWidth = 0;  // paper base units
};
bool WriteSvgFrame(std::vector<std::string>& body, const Utils::TSvgLengths& lengths, const TSvgFrame& frame,
                   const std::string& id);

// A 16-bit ordinal of a binary record; raises for one that names no value.
template <class E>
E ReadOrdinal16(Persistence::TKELReader& reader, const char* what, std::optional<E> (*check)(std::int64_t),
                const char* kind) {
    const std::int16_t value = reader.ReadInt16();
    const auto v = check(value);
    if (!v)
        throw Persistence::EKELBinaryError(std::string(kind) + " record: unknown " + what + " " +
                                           std::to_string(value));
    return *v;
}

// The binding's JSON object "Data".
Json::TJsonObject BindingJson(const TTextFace& face);
// Checked before anything is assigned: raises for an unknown fill type.
void ReadBindingJson(const Json::TJsonObject& object, TTextFace& face, const char* kind);

}  // namespace TextFields

// Undo hooks shared by the text kinds: each replays through the item's own
// (virtual) setter and returns false for an index that is not a text index.
template <class Item>
bool RestoreFaceText(Item& item, std::uint16_t index, const std::string& value) {
    using namespace Base::TextUndo;
    switch (index) {
        case kTextFontName: item.SetFontName(value); return true;
        case kTextField: item.SetBinding(item.FillType(), value, item.GetFormat()); return true;
        case kTextFormat: item.SetBinding(item.FillType(), item.FillName(), value); return true;
        default: return false;
    }
}
template <class Item>
bool RestoreFaceBool(Item& item, std::uint16_t index, bool value) {
    using namespace Base::TextUndo;
    switch (index) {
        case kBoolBold: item.SetBold(value); return true;
        case kBoolItalic: item.SetItalic(value); return true;
        case kBoolUnderline: item.SetUnderline(value); return true;
        case kBoolStrikeout: item.SetStrikeout(value); return true;
        default: return false;
    }
}
template <class Item>
bool RestoreFaceEnum(Item& item, std::uint16_t index, std::int32_t value) {
    using namespace Base::TextUndo;
    switch (index) {
        case kEnumHorzAlign:
            if (const auto v = TextFields::HorzAlignOf(value)) item.SetHorzAlign(*v);
            return true;
        case kEnumVertAlign:
            if (const auto v = TextFields::VertAlignOf(value)) item.SetVertAlign(*v);
            return true;
        case kEnumFillType:
            if (const auto v = TextFields::FillTypeOf(value)) item.SetBinding(*v, item.FillName(), item.GetFormat());
            return true;
        default: return false;
    }
}
template <class Item>
bool RestoreFaceValue(Item& item, std::uint16_t index, std::int64_t value) {
    using namespace Base::TextUndo;
    switch (index) {
        case kValuePaddingX: item.SetBasePaddingX(value); return true;
        case kValuePaddingY: item.SetBasePaddingY(value); return true;
        case kValueFontHeight: item.SetBaseFontHeight(value); return true;
        case kValueRadio: item.SetBaseRadio(Base::RecordFields::Saturate<std::int32_t>(value)); return true;
        default: return false;
    }
}

}  // namespace Kel::Text
