// The text item in the JSON and binary drawing formats.
#include <bit>

#include "core/units.h"
#include "document/base_label.h"
#include "items/lines/line_fields.h"
#include "items/text/base_text.h"
#include "json/json.h"
#include "json/json_color.h"
#include "persistence/binary_stream.h"

namespace Kel::Text {

using Base::RecordFields::ColorObject;

namespace {

// Record kind passed to the ordinal checks and binary reads, so that their errors name the text
// item.
constexpr const char* kKind = "Text";

// Base units to millimetres for the JSON lengths, at 1000 base units per millimetre rounded to 3
// decimals: 12345 is written 12.345.
double MM(std::int32_t base) { return Json::RoundTo3(base / 1000.0); }

}  // namespace

// The item's own keys follow the base item's. Lengths go out in millimetres through MM, except
// DispWidth, which is written as the stored integer and read back with GetInt.
Json::TJsonObject TLVXBaseText::WriteJson() const {
    Json::TJsonObject o = TLVXBaseItem::WriteJson();
    o.SetEnum("HorzAlign", fFace.horzAlign);
    o.SetEnum("VertAlign", fFace.vertAlign);
    o.Set("DispWidth", fDispWidth);
    o.Set("ScaleX", Json::RoundToDecimals(fScaleX, 2));
    o.Set("Font", Persistence::WriteFontJson(fFace.font, Types::TKELUnits::unMM));
    o.Set("Radio", MM(fFace.radio));
    o.Set("PaddingX", MM(fFace.paddingX));
    o.Set("PaddingY", MM(fFace.paddingY));
    o.Set("Filled", fFill);
    o.Set("BackColor", ColorObject(fBackColor));
    o.Set("Text", fText);
    o.Set("Data", TextFields::BindingJson(fFace));
    return o;
}

void TLVXBaseText::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    // Ordinals are checked before anything is assigned, so that a bad object
    // leaves the item as it was.
    using Base::RecordFields::JsonOrdinal;
    const auto horz = JsonOrdinal(object, "HorzAlign", &TextFields::HorzAlignOf, kKind);
    const auto vert = JsonOrdinal(object, "VertAlign", &TextFields::VertAlignOf, kKind);
    TTextFace binding;
    // The binding is read into a scratch face, so a fill type that ReadBindingJson rejects raises
    // before the item is touched; its field, format and fill type are copied in only at the end.
    TextFields::ReadBindingJson(object, binding, kKind);

    TLVXBaseItem::ReadJson(version, object);
    IniText();
    if (horz) fFace.horzAlign = *horz;
    if (vert) fFace.vertAlign = *vert;
    if (object.Has("DispWidth"))
        fDispWidth = TextFields::ClampLength(object.GetInt("DispWidth"));
    if (object.Has("ScaleX")) fScaleX = TextFields::ClampScaleX(object.GetFloat("ScaleX"));
    if (object.Has("Font")) fFace.font = Persistence::ReadFontJson(object.GetObject("Font"), Types::TKELUnits::unMM, fFace.font);
    // This runs whether or not Font was present, so any height below 1000 base units (1 mm), read
    // from the file or kept from before, becomes 1000.
    fFace.font.Height = TextFields::ClampFontHeight(fFace.font.Height);
    auto length = [&](const char* key, std::int32_t& field) {
        // A length key holds millimetres: 2.5 becomes 2500 base units, and a negative value or one
        // that is not a number becomes 0.
        if (object.Has(key)) field = TextFields::ClampLength(TextFields::BaseOfMM(object.GetFloat(key)));
    };
    length("Radio", fFace.radio);
    length("PaddingX", fFace.paddingX);
    length("PaddingY", fFace.paddingY);
    // A missing Filled reads as false and a missing Text as an empty string, unlike the keys
    // above, which keep their current value when absent.
    fFill = object.GetBool("Filled");
    if (object.Has("BackColor")) fBackColor = Utils::ParseJsonColor(object.GetObject("BackColor"));
    fText = object.GetString("Text");
    fFace.field = binding.field;
    fFace.format = binding.format;
    fFace.fillType = binding.fillType;
    SetIsData(fFace.IsBound());
    // With any fill type other than none the displayed text is the field name, otherwise the
    // stored text; measuring and the bounds update run only after every field is assigned.
    dText = fFace.fillType != TKELFillType::ftNone ? fFace.field : fText;
    MeasureFromPoints();
    UpdateBounds();
}

// The order of writes is the binary record layout and must match ReadData read for read. The scale
// is written as the float's raw bit pattern, so it reads back exactly.
void TLVXBaseText::WriteData(Persistence::TKELWriter& writer) const {
    TLVXBaseItem::WriteData(writer);
    writer.WriteInt32(fFace.font.Height);
    writer.WriteInt32(fFace.radio);
    writer.WriteInt32(fDispWidth);
    writer.WriteInt32(fFace.paddingX);
    writer.WriteInt32(fFace.paddingY);
    writer.WriteUInt32(std::bit_cast<std::uint32_t>(fScaleX));
    Persistence::WriteFontFace(writer, fFace.font);
    writer.WriteUInt32(fBackColor);
    writer.WriteBool(fFill);
    writer.WriteString(fText);
    writer.WriteString(fFace.field);
    writer.WriteString(fFace.format);
    writer.WriteInt16(static_cast<std::int16_t>(fFace.fillType));
    writer.WriteInt16(static_cast<std::int16_t>(fFace.horzAlign));
    writer.WriteInt16(static_cast<std::int16_t>(fFace.vertAlign));
}

void TLVXBaseText::ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) {
    TLVXBaseItem::ReadData(version, reader, readType);
    // Every field is read into locals first, so an unknown ordinal raising at the end leaves the
    // item's text fields unchanged.
    TTextFace face;
    face.font.Height = TextFields::ClampFontHeight(reader.ReadInt32());
    face.radio = TextFields::ClampLength(reader.ReadInt32());
    const std::int32_t dispWidth = TextFields::ClampLength(reader.ReadInt32());
    face.paddingX = TextFields::ClampLength(reader.ReadInt32());
    face.paddingY = TextFields::ClampLength(reader.ReadInt32());
    const float scaleX = TextFields::ClampScaleX(std::bit_cast<float>(reader.ReadUInt32()));
    Persistence::ReadFontFace(reader, face.font);
    const Types::TAlphaColor backColor = reader.ReadUInt32();
    const bool fill = reader.ReadBool();
    std::string text = reader.ReadString();
    face.field = reader.ReadString();
    face.format = reader.ReadString();
    face.fillType = TextFields::ReadOrdinal16(reader, "fill type", &TextFields::FillTypeOf, kKind);
    face.horzAlign = TextFields::ReadOrdinal16(reader, "horizontal alignment", &TextFields::HorzAlignOf, kKind);
    face.vertAlign = TextFields::ReadOrdinal16(reader, "vertical alignment", &TextFields::VertAlignOf, kKind);

    // The ratio is not in the record, so the current one is carried across the replacement of the
    // whole face.
    const double ratio = fFace.ratio;
    fFace = std::move(face);
    fFace.ratio = ratio;
    fDispWidth = dispWidth;
    fScaleX = scaleX;
    fBackColor = backColor;
    fFill = fill;
    fText = std::move(text);
    SetIsData(fFace.IsBound());
    dText = fFace.fillType != TKELFillType::ftNone ? fFace.field : fText;
    MeasureFromPoints();
    Base::LineFields::FinishRead(*this, readType);
}

}  // namespace Kel::Text
