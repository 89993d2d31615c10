// The flow shape in the JSON and binary drawing formats.
#include <algorithm>
#include <bit>
#include <limits>
#include <optional>

#include "core/colors.h"
#include "core/errors.h"
#include "core/units.h"
#include "document/base_label.h"
#include "items/flow/base_flow.h"
#include "items/flow/flow_fields.h"
#include "items/lines/line_fields.h"
#include "items/lines/record_fields.h"
#include "json/json.h"
#include "json/json_color.h"
#include "persistence/binary_stream.h"

namespace Kel::Base {
using RecordFields::ColorObject;

namespace {

// Converts a length in the document unit to a base length that fits the 32-bit record field,
// whatever the input double holds.
std::int32_t LengthFromUnit(double value, Types::TKELUnits unit) {
    // Narrowed to float only within its range; any length this large
    // saturates the 32-bit field anyway.
    constexpr double kLimit = 1e12;
    // A NaN is the only value that compares unequal to itself, so a NaN length becomes 0.
    // Infinities are not caught here but are clamped to ±1e12 on the next line.
    if (!(value == value)) value = 0.0;
    const std::int64_t base = Utils::SetValue(static_cast<float>(std::clamp(value, -kLimit, kLimit)), unit);
    // Base values past the Int32 range are saturated rather than wrapped. For example, 1e12 in a
    // large unit ends at the Int32 maximum.
    return RecordFields::Saturate<std::int32_t>(base);
}

// Named in the errors of its records.
constexpr const char* kKind = "Flow shape";

// Each placement takes two Int32 and two Int64.
constexpr std::size_t kPlacementBytes = 24;

}  // namespace

// Every padding and shadow length leaves as a document-unit number rounded to three decimals. The
// text placements are written as raw integers without any unit conversion.
Json::TJsonObject TLVXBaseFlow::WriteJson() const {
    const auto unit = fOwner->GetUnits();
    // Converts a base length to the document's unit and rounds it to three decimals. ReadJson
    // reverses this with LengthFromUnit.
    auto length = [unit](std::int32_t base) { return Json::RoundTo3(Utils::GetValue(base, unit)); };
    Json::TJsonObject o = TLVX2DItem::WriteJson();
    o.SetEnum("FlowType", fFlowType);
    o.SetEnum("LineType", fLineType);
    o.SetEnum("HorzAlign", fHorzAlign);
    o.SetEnum("VertAlign", fVertAlign);
    o.Set("PaddingX", length(fPaddingX));
    o.Set("PaddingY", length(fPaddingY));
    o.Set("ShadowColor", ColorObject(fShadowColor));
    o.Set("ShadowDX", length(fShadowDX));
    o.Set("ShadowDY", length(fShadowDY));
    o.SetEnum("Gradient", fGradient);
    o.Set("GradColor", ColorObject(fGradColor));
    o.Set("Font", Persistence::WriteFontJson(fFont, unit));
    o.Set("Interline", Json::RoundTo3(fInterline));
    o.Set("Text", fText);
    Json::TJsonArray lines;
    for (const auto& line : aTxtPoints) {
        Json::TJsonObject l;
        l.Set("FromPos", line.FromPos);
        l.Set("ToPos", line.ToPos);
        l.Set("BaseX", line.BaseX);
        l.Set("BaseY", line.BaseY);
        lines.Add(std::move(l));
    }
    o.Set("TextPos", std::move(lines));
    return o;
}

// Missing keys keep the value the field has after IniFlow, because each setter below first checks
// that its key is present.
void TLVXBaseFlow::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    // Ordinals are checked before anything is assigned, so that a bad object
    // leaves the item as it was.
    const auto flowType = RecordFields::JsonOrdinal(object, "FlowType", &FlowFields::FlowTypeOf, kKind);
    const auto lineType = RecordFields::JsonOrdinal(object, "LineType", &LineFields::LineTypeOf, kKind);
    const auto horzAlign = RecordFields::JsonOrdinal(object, "HorzAlign", &FlowFields::HorzAlignOf, kKind);
    const auto vertAlign = RecordFields::JsonOrdinal(object, "VertAlign", &FlowFields::VertAlignOf, kKind);
    const auto gradient = RecordFields::JsonOrdinal(object, "Gradient", &FlowFields::GradientOf, kKind);

    // The base item is read only after all five ordinals have been checked. This keeps it in the
    // order the earlier comment relies on.
    TLVX2DItem::ReadJson(version, object);
    IniFlow();
    const auto unit = fOwner->GetUnits();
    // An absent key leaves the field unchanged. A present key is converted from the document unit
    // and saturated to Int32.
    auto length = [&](const Json::TJsonObject& from, const char* key, std::int32_t& field) {
        if (from.Has(key)) field = LengthFromUnit(from.GetFloat(key), unit);
    };
    auto color = [](const Json::TJsonObject& from, const char* key, Types::TAlphaColor& field) {
        if (from.Has(key)) field = Utils::ParseJsonColor(from.GetObject(key));
    };
    if (flowType) fFlowType = *flowType;
    if (lineType) fLineType = *lineType;
    if (horzAlign) fHorzAlign = *horzAlign;
    if (vertAlign) fVertAlign = *vertAlign;
    if (gradient) fGradient = *gradient;
    length(object, "PaddingX", fPaddingX);
    length(object, "PaddingY", fPaddingY);
    color(object, "ShadowColor", fShadowColor);
    length(object, "ShadowDX", fShadowDX);
    length(object, "ShadowDY", fShadowDY);
    color(object, "GradColor", fGradColor);
    if (object.Has("Font")) fFont = Persistence::ReadFontJson(object.GetObject("Font"), unit, fFont);
    // The interline is clamped here, as it is in ReadData, so both formats give the same range.
    if (object.Has("Interline")) fInterline = FlowFields::ClampInterline(object.GetFloat("Interline"));
    if (object.Has("Text")) fText = object.GetString("Text");
    const Json::TJsonArray lines = object.GetArray("TextPos");
    // Placements are appended to aTxtPoints in array order. FromPos and ToPos are saturated to
    // Int32, while BaseX and BaseY are taken as GetInt returns them.
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const Json::TJsonObject l = lines.GetObject(i);
        aTxtPoints.push_back({RecordFields::Saturate<std::int32_t>(l.GetInt("FromPos")),
                              RecordFields::Saturate<std::int32_t>(l.GetInt("ToPos")), l.GetInt("BaseX"),
                              l.GetInt("BaseY")});
    }
    // Bounds are recomputed only after every field, including the text placements, has been set.
    UpdateBounds();
}

// The field order here must match ReadData byte for byte. Any change must be made to both methods
// together.
void TLVXBaseFlow::WriteData(Persistence::TKELWriter& writer) const {
    TLVX2DItem::WriteData(writer);
    writer.WriteByte(static_cast<std::uint8_t>(fFlowType));
    writer.WriteByte(static_cast<std::uint8_t>(fLineType));
    writer.WriteByte(static_cast<std::uint8_t>(fHorzAlign));
    writer.WriteByte(static_cast<std::uint8_t>(fVertAlign));
    writer.WriteInt32(fPaddingX);
    writer.WriteInt32(fPaddingY);
    writer.WriteUInt32(fShadowColor);
    writer.WriteInt32(fShadowDX);
    writer.WriteInt32(fShadowDY);
    writer.WriteByte(static_cast<std::uint8_t>(fGradient));
    writer.WriteUInt32(fGradColor);
    Persistence::WriteFontData(writer, fFont, Types::TKELFontOrder::foHeightStyleName);
    // The interline is stored as the raw bits of its float, so the value round-trips exactly.
    writer.WriteUInt32(std::bit_cast<std::uint32_t>(fInterline));
    writer.WriteString(fText);
    // The placement count comes first. It is followed by one 24-byte entry per placement: two
    // Int32 values and two Int64 values.
    writer.WriteInt32(static_cast<std::int32_t>(aTxtPoints.size()));
    for (const auto& line : aTxtPoints) {
        writer.WriteInt32(line.FromPos);
        writer.WriteInt32(line.ToPos);
        writer.WriteInt64(line.BaseX);
        writer.WriteInt64(line.BaseY);
    }
}

// Every field is first read into a local. Nothing is assigned until the whole record, including
// the placements, has been read. An error partway through therefore assigns none of these fields.
void TLVXBaseFlow::ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) {
    TLVX2DItem::ReadData(version, reader, readType);
    const auto flowType = RecordFields::BinaryOrdinal(reader.ReadByte(), "flow type", &FlowFields::FlowTypeOf, kKind);
    const auto lineType = RecordFields::BinaryOrdinal(reader.ReadByte(), "line type", &LineFields::LineTypeOf, kKind);
    const auto horzAlign =
        RecordFields::BinaryOrdinal(reader.ReadByte(), "horizontal alignment", &FlowFields::HorzAlignOf, kKind);
    const auto vertAlign =
        RecordFields::BinaryOrdinal(reader.ReadByte(), "vertical alignment", &FlowFields::VertAlignOf, kKind);
    const auto paddingX = reader.ReadInt32();
    const auto paddingY = reader.ReadInt32();
    const auto shadowColor = reader.ReadUInt32();
    const auto shadowDX = reader.ReadInt32();
    const auto shadowDY = reader.ReadInt32();
    const auto gradient = RecordFields::BinaryOrdinal(reader.ReadByte(), "gradient", &FlowFields::GradientOf, kKind);
    const auto gradColor = reader.ReadUInt32();
    const auto font = Persistence::ReadFontData(reader, Types::TKELFontOrder::foHeightStyleName);
    const float interline = std::bit_cast<float>(reader.ReadUInt32());
    std::string text = reader.ReadString();
    // The size of one placement is passed along with the count, so the count is read in terms of
    // 24-byte entries.
    const std::size_t count = reader.ReadCount32(kPlacementBytes);
    std::vector<TxtLines> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        TxtLines line;
        line.FromPos = reader.ReadInt32();
        line.ToPos = reader.ReadInt32();
        line.BaseX = reader.ReadInt64();
        line.BaseY = reader.ReadInt64();
        lines.push_back(line);
    }

    fFlowType = flowType;
    fLineType = lineType;
    fHorzAlign = horzAlign;
    fVertAlign = vertAlign;
    fPaddingX = paddingX;
    fPaddingY = paddingY;
    fShadowColor = shadowColor;
    fShadowDX = shadowDX;
    fShadowDY = shadowDY;
    fGradient = gradient;
    fGradColor = gradColor;
    fFont = font;
    // Binary input goes through the same clamp as JSON input, so either format yields an interline
    // in the same range.
    fInterline = FlowFields::ClampInterline(interline);
    fText = std::move(text);
    aTxtPoints = std::move(lines);
    // Runs after all fields are assigned, with the read type received from the caller.
    LineFields::FinishRead(*this, readType);
}

}  // namespace Kel::Base
