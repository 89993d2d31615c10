// The arrow line in the JSON and binary drawing formats and as SVG.
#include <algorithm>
#include <bit>
#include <cmath>

#include "document/base_label.h"
#include "items/lines/base_arrow_line.h"
#include "items/lines/caption_svg.h"
#include "items/lines/line_fields.h"
#include "items/lines/record_fields.h"
#include "items/lines/svg_lengths.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "svg/ex_svg.h"

namespace Kel::Line {

using Base::TKELFillType;
using Types::TKELPto;

namespace {

// The item name handed to the shared end, line-type and ordinal readers below.
constexpr const char* kKind = "Arrow line";
// The first format version whose records carry the data binding.
constexpr std::int32_t kDataVersion = 3100;

// Keeps a caption height between kMinFontHeight and 1'000'000'000 before narrowing to 32 bits, so
// a height from a file cannot wrap: 5'000'000'000 becomes 1'000'000'000, and a negative height
// becomes kMinFontHeight.
std::int32_t CaptionHeight(std::int64_t base) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(base, TLVXBaseArrowLine::kMinFontHeight, 1'000'000'000));
}

// An empty result means the ordinal names no text position: ReadData throws on it, and ReadJson
// falls back to tpAbove.
std::optional<Types::TKELTextPos> TextPosOf(std::int64_t ordinal) {
    return Base::LineFields::FromOrdinal<Types::TKELTextPos, Types::TKELTextPos::tpVert>(ordinal);
}

// An empty result means no known fill type: ReadData throws on it, and ReadJson falls back to
// ftNone.
std::optional<TKELFillType> FillTypeOf(std::int64_t ordinal) {
    return Base::LineFields::FromOrdinal<TKELFillType, TKELFillType::ftImg64>(ordinal);
}

// NaN and infinities become 0, since a binary record can carry any float bit pattern.
float FiniteAngle(double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; }

}  // namespace

// Writes the line-end fields, the caption and, in a nested "Data" object, the data binding;
// ReadJson takes that object only from records of version kDataVersion or later.
Json::TJsonObject TLVXBaseArrowLine::WriteJson() const {
    Json::TJsonObject o = TLVXLineEnds::WriteJson();
    o.SetEnum("LineType", fLineType);
    WriteEndsJson(o);
    o.Set("Font", Persistence::WriteFontJson(fFont, Types::TKELUnits::unMM));
    o.Set("Text", fText);
    o.SetEnum("TextPos", fTextPos);
    // Only three decimals are kept, so an angle read back may differ by up to 0.0005.
    o.Set("TextAngle", Json::RoundTo3(fAngleText));
    o.Set("TextMeasure", fTextMeasure);
    Json::TJsonObject data;
    data.Set("Field", fField);
    data.Set("Format", fFormat);
    data.SetEnum("FillType", fFillType);
    o.Set("Data", std::move(data));
    return o;
}

// Ends, text position and fill type are parsed into locals before TLVXLineEnds::ReadJson or any
// field assignment, so a read stopped by one of them has not yet changed the item.
void TLVXBaseArrowLine::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    using Base::RecordFields::JsonOrdinal;
    const TEnds ends = ReadEndsJson(object, kKind);
    const auto textPos = JsonOrdinal(object, "TextPos", TextPosOf, kKind).value_or(Types::TKELTextPos::tpAbove);
    const auto data = object.GetObject("Data");
    // Older records carry no binding: their fill type is ftNone, and field and format end empty.
    const auto fillType = version >= kDataVersion ? JsonOrdinal(data, "FillType", FillTypeOf, kKind).value_or(TKELFillType::ftNone)
                                                  : TKELFillType::ftNone;
    TLVXLineEnds::ReadJson(version, object);
    AssignEnds(ends);
    fFont = Persistence::ReadFontJson(object.GetObject("Font"), Types::TKELUnits::unMM, Types::TKELFont{.Height = kDefaultFontHeight});
    fFont.Height = CaptionHeight(fFont.Height);
    fText = object.GetString("Text");
    fTextPos = textPos;
    fAngleText = FiniteAngle(object.GetFloat("TextAngle"));
    fTextMeasure = object.GetBool("TextMeasure");
    fField = version >= kDataVersion ? data.GetString("Field") : std::string();
    fFormat = version >= kDataVersion ? data.GetString("Format") : std::string();
    fFillType = fillType;
    // Derived only once the binding fields of this record are assigned.
    aIsData = GetIsData();
    // fDText, the text that WriteSVG draws, starts as the stored text.
    fDText = fText;
    // Bounds first, then CalcValues(0), the same closing order as in ReadData.
    UpdateBounds();
    CalcValues(0);
}

// The write order is the record layout, which ReadData reads back in the same order; the binding
// fields at the end are always written, and ReadData consumes them only for versions from
// kDataVersion.
void TLVXBaseArrowLine::WriteData(Persistence::TKELWriter& writer) const {
    TLVXLineEnds::WriteData(writer);
    WriteEndTypes(writer);
    writer.WriteInt32(static_cast<std::int32_t>(fLineType));
    WriteEndStyles(writer);
    Persistence::WriteFontData(writer, fFont, Types::TKELFontOrder::foStyleNameHeight);
    writer.WriteString(fText);
    writer.WriteUInt16(static_cast<std::uint16_t>(fTextPos));
    // The raw float bits are stored, and ReadData turns them back with bit_cast.
    writer.WriteUInt32(std::bit_cast<std::uint32_t>(fAngleText));
    writer.WriteBool(fTextMeasure);
    writer.WriteString(fField);
    writer.WriteString(fFormat);
    writer.WriteUInt16(static_cast<std::uint16_t>(fFillType));
}

void TLVXBaseArrowLine::ReadData(std::int32_t version, Persistence::TKELReader& reader,
                                 Types::TKELReadType readType) {
    TLVXLineEnds::ReadData(version, reader, readType);
    // The ends start from the item's current values, and the following reads overwrite what the
    // record holds.
    TEnds ends = CurrentEnds();
    ReadEndTypes(reader, ends, kKind);
    ends.lineType = BinaryLineType(reader.ReadInt32(), kKind);
    ReadEndStyles(reader, ends);
    auto font = Persistence::ReadFontData(reader, Types::TKELFontOrder::foStyleNameHeight);
    const std::string text = reader.ReadString();
    const auto posOrdinal = reader.ReadUInt16();
    const float angle = std::bit_cast<float>(reader.ReadUInt32());
    const bool measure = reader.ReadBool();
    std::string field, format;
    TKELFillType fillType = TKELFillType::ftNone;
    // Records older than kDataVersion end after the measure flag, and they leave the binding empty
    // with ftNone.
    if (version >= kDataVersion) {
        field = reader.ReadString();
        format = reader.ReadString();
        const auto fillOrdinal = reader.ReadUInt16();
        const auto type = FillTypeOf(fillOrdinal);
        if (!type) throw Persistence::EKELBinaryError("Arrow line record: unknown fill type " + std::to_string(fillOrdinal));
        fillType = *type;
    }
    // The text position is checked only after the whole record is read; like the fill type, it
    // throws before any caption field is assigned.
    const auto textPos = TextPosOf(posOrdinal);
    if (!textPos) throw Persistence::EKELBinaryError("Arrow line record: unknown text position " + std::to_string(posOrdinal));
    AssignEnds(ends);
    font.Height = CaptionHeight(font.Height);
    fFont = font;
    fText = text;
    fTextPos = *textPos;
    // What JSON can hold: a finite angle at three decimals.
    fAngleText = FiniteAngle(angle);
    fTextMeasure = measure;
    fField = field;
    fFormat = format;
    fFillType = fillType;
    aIsData = GetIsData();
    fDText = fText;
    Base::LineFields::FinishRead(*this, readType);
    CalcValues(0);
}

// Emits the line, split into two segments around the caption when InLine() holds and there is
// text, then the end terminators, then the caption.
void TLVXBaseArrowLine::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                                 Types::TKELExportSVG unit, double factor, bool withIds) const {
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    const TKELPto a = GetPoint(1), b = GetPoint(2);
    const std::string id = GetSVGID(withIds);
    auto segment = [&](const TKELPto& p, const TKELPto& q, const std::string& ident) {
        // ident brings its own leading space, so an empty one is replaced by a single space; only
        // the first segment gets the id, which keeps ids unique.
        return "<line" + (ident.empty() ? std::string(" ") : ident) + "x1=\"" + lengths.Coord(static_cast<double>(p.bX)) +
               "\" y1=\"" + lengths.Coord(static_cast<double>(p.bY)) + "\" x2=\"" +
               lengths.Coord(static_cast<double>(q.bX)) + "\" y2=\"" + lengths.Coord(static_cast<double>(q.bY)) + "\"" +
               StrokeAttributes(lengths) + "/>";
    };
    if (InLine() && !fDText.empty()) {
        // Points 3 and 4 bound the gap left for the caption: a to point 3, then point 4 to b.
        body.push_back(segment(a, GetPoint(3), id));
        body.push_back(segment(GetPoint(4), b, std::string()));
    } else {
        body.push_back(segment(a, b, id));
    }
    WriteTerminators(body, lengths, a, b, b, a);
    TCaption caption;
    caption.text = fDText;
    // Integer midpoint of a and b, truncating toward zero: a.bX = 10 and b.bX = 15 give 10 + 5 / 2
    // = 12.
    caption.anchor = TKELPto(a.bX + (b.bX - a.bX) / 2, a.bY + (b.bY - a.bY) / 2);
    caption.angle = fAngleText;
    caption.font = fFont;
    caption.ratio = fRatio;
    caption.position = fTextPos;
    // An empty result from CaptionSVG adds no element.
    if (auto text = CaptionSVG(caption, lengths); !text.empty()) body.push_back(std::move(text));
}

}  // namespace Kel::Line
