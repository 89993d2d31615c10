// The paragraph in the JSON and binary drawing formats.
#include <bit>

#include "core/units.h"
#include "document/base_label.h"
#include "items/lines/line_fields.h"
#include "items/text/base_para.h"
#include "json/json.h"
#include "json/json_color.h"
#include "persistence/binary_stream.h"

namespace Kel::Text {

using Base::RecordFields::ColorObject;

namespace {

// Names the record in the errors raised while it is read.
constexpr const char* kKind = "Paragraph";
// Each line record takes two Int32 and two Int64.
constexpr std::size_t kLineRecordBytes = 24;

// Base units are thousandths of a millimetre here, so 2500 is written as 2.5.
double MM(std::int32_t base) { return Json::RoundTo3(base / 1000.0); }

float ClampInterline(double value) {
    // NaN fails the comparison and so also becomes kMinInterline; values at or above kMaxInterline
    // become kMaxInterline.
    if (!(value > TLVXBasePara::kMinInterline)) return TLVXBasePara::kMinInterline;
    if (value >= TLVXBasePara::kMaxInterline) return TLVXBasePara::kMaxInterline;
    return static_cast<float>(value);
}

}  // namespace

Json::TJsonObject TLVXBasePara::WriteJson() const {
    Json::TJsonObject o = TLVX2DItem::WriteJson();
    o.SetEnum("HorzAlign", fFace.horzAlign);
    o.SetEnum("VertAlign", fFace.vertAlign);
    o.Set("Font", Persistence::WriteFontJson(fFace.font, Types::TKELUnits::unMM));
    // Radio is converted to the owner's units, unlike the paddings, which are always written in
    // millimetres.
    o.Set("Radio", Json::RoundTo3(Utils::GetValue(fFace.radio, fOwner->GetUnits())));
    o.Set("PaddingX", MM(fFace.paddingX));
    o.Set("PaddingY", MM(fFace.paddingY));
    o.Set("BackColor", ColorObject(fBackColor));
    o.Set("Text", fText);
    o.Set("Data", TextFields::BindingJson(fFace));
    o.Set("Interline", Json::RoundToDecimals(fInterline, 2));
    o.Set("IncreaseHeight", fIncHeight);
    o.Set("DecreaseHeight", fDecHeight);
    Json::TJsonArray lines;
    // Each stored line is written as it is, and ReadParaJson reads TextPos back into aTxtPoints.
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

void TLVXBasePara::ReadParaJson(const Json::TJsonObject& object) {
    using Base::RecordFields::JsonOrdinal;
    using Base::RecordFields::Saturate;
    // Alignments and binding are read before IniPara, so their checks fail before any field of the
    // item has changed.
    const auto horz = JsonOrdinal(object, "HorzAlign", &TextFields::HorzAlignOf, kKind);
    const auto vert = JsonOrdinal(object, "VertAlign", &TextFields::VertAlignOf, kKind);
    TTextFace binding;
    TextFields::ReadBindingJson(object, binding, kKind);

    // The ratio the item already had is kept across IniPara; the other face fields start from
    // IniPara and then take whatever the object holds.
    const double ratio = fFace.ratio;
    IniPara();
    fFace.ratio = ratio;
    if (horz) fFace.horzAlign = *horz;
    if (vert) fFace.vertAlign = *vert;
    if (object.Has("Font"))
        fFace.font = Persistence::ReadFontJson(object.GetObject("Font"), Types::TKELUnits::unMM, fFace.font);
    // The height is clamped whether or not the object had a Font.
    fFace.font.Height = TextFields::ClampFontHeight(fFace.font.Height);
    if (object.Has("Radio")) {
        constexpr double kLimit = 1e12;
        // Clamping bounds the value before it is converted to float; NaN passes clamp unchanged,
        // and radio == radio then turns it into 0.
        const double radio = std::clamp(object.GetFloat("Radio"), -kLimit, kLimit);
        fFace.radio = TextFields::ClampLength(Utils::SetValue(static_cast<float>(radio == radio ? radio : 0.0),
                                                              fOwner->GetUnits()));
    }
    auto length = [&](const char* key, std::int32_t& field) {
        if (object.Has(key)) field = TextFields::ClampLength(TextFields::BaseOfMM(object.GetFloat(key)));
    };
    length("PaddingX", fFace.paddingX);
    length("PaddingY", fFace.paddingY);
    if (object.Has("BackColor")) fBackColor = Utils::ParseJsonColor(object.GetObject("BackColor"));
    // Only field, format and fill type come from the binding read earlier, and IsBound decides the
    // data flag.
    fFace.field = binding.field;
    fFace.format = binding.format;
    fFace.fillType = binding.fillType;
    SetIsData(fFace.IsBound());
    StoreText(object.GetString("Text"));
    // A bound paragraph shows its field name as dText instead of the stored text.
    if (fFace.IsBound()) dText = fFace.field;
    if (object.Has("Interline")) fInterline = ClampInterline(object.GetFloat("Interline"));
    fIncHeight = object.GetBool("IncreaseHeight");
    fDecHeight = object.GetBool("DecreaseHeight");
    fLineSize = Saturate<std::int32_t>(object.GetInt("LineSize"));
    const Json::TJsonArray lines = object.GetArray("TextPos");
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const Json::TJsonObject l = lines.GetObject(i);
        // Positions pass through Saturate to fit Int32, while BaseX and BaseY keep the full
        // integer.
        aTxtPoints.push_back({Saturate<std::int32_t>(l.GetInt("FromPos")), Saturate<std::int32_t>(l.GetInt("ToPos")),
                              l.GetInt("BaseX"), l.GetInt("BaseY")});
    }
}

void TLVXBasePara::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    // The checks of ReadParaJson come first: a bad object leaves the item.
    TTextFace probe;
    TextFields::ReadBindingJson(object, probe, kKind);
    Base::RecordFields::JsonOrdinal(object, "HorzAlign", &TextFields::HorzAlignOf, kKind);
    Base::RecordFields::JsonOrdinal(object, "VertAlign", &TextFields::VertAlignOf, kKind);
    // Only after these probes pass do the base item and then the paragraph fields change.
    TLVX2DItem::ReadJson(version, object);
    ReadParaJson(object);
    TLVX2DItem::UpdateBounds();
    // The laid size is taken after UpdateBounds, so it matches the bounds just read.
    fLaidWidth = BaseWidth();
    fLaidHeight = BaseHeight();
}

// The order of writes is the binary layout: ReadParaData reads the same fields in the same order
// after the base data, so both must change together.
void TLVXBasePara::WriteData(Persistence::TKELWriter& writer) const {
    TLVX2DItem::WriteData(writer);
    writer.WriteInt32(fFace.font.Height);
    writer.WriteInt32(fFace.radio);
    writer.WriteInt32(fFace.paddingX);
    writer.WriteInt32(fFace.paddingY);
    // The float's bits go out as a UInt32 and come back by bit_cast, so the interline value
    // round-trips exactly.
    writer.WriteUInt32(std::bit_cast<std::uint32_t>(fInterline));
    Persistence::WriteFontFace(writer, fFace.font);
    writer.WriteString(fText);
    writer.WriteString(fFace.field);
    writer.WriteString(fFace.format);
    writer.WriteBool(fIncHeight);
    writer.WriteBool(fDecHeight);
    // Enums are written by ordinal as Int16 and are checked by ReadOrdinal16 when read back.
    writer.WriteInt16(static_cast<std::int16_t>(fFace.fillType));
    writer.WriteInt16(static_cast<std::int16_t>(fFace.horzAlign));
    writer.WriteInt16(static_cast<std::int16_t>(fFace.vertAlign));
    // The count comes before the line records, each of which takes kLineRecordBytes.
    writer.WriteInt64(static_cast<std::int64_t>(aTxtPoints.size()));
    for (const auto& line : aTxtPoints) {
        writer.WriteInt32(line.FromPos);
        writer.WriteInt32(line.ToPos);
        writer.WriteInt64(line.BaseX);
        writer.WriteInt64(line.BaseY);
    }
}

// Every field is read into locals first, and the item is assigned only after the last read, so a
// read that throws leaves the item as it was.
void TLVXBasePara::ReadParaData(Persistence::TKELReader& reader) {
    TTextFace face;
    face.font.Height = TextFields::ClampFontHeight(reader.ReadInt32());
    face.radio = TextFields::ClampLength(reader.ReadInt32());
    face.paddingX = TextFields::ClampLength(reader.ReadInt32());
    face.paddingY = TextFields::ClampLength(reader.ReadInt32());
    const float interline = ClampInterline(std::bit_cast<float>(reader.ReadUInt32()));
    Persistence::ReadFontFace(reader, face.font);
    std::string text = reader.ReadString();
    face.field = reader.ReadString();
    face.format = reader.ReadString();
    const bool incHeight = reader.ReadBool();
    const bool decHeight = reader.ReadBool();
    face.fillType = TextFields::ReadOrdinal16(reader, "fill type", &TextFields::FillTypeOf, kKind);
    face.horzAlign = TextFields::ReadOrdinal16(reader, "horizontal alignment", &TextFields::HorzAlignOf, kKind);
    face.vertAlign = TextFields::ReadOrdinal16(reader, "vertical alignment", &TextFields::VertAlignOf, kKind);
    const std::int64_t count = reader.ReadInt64();
    // Each record needs 24 bytes, so the count cannot exceed what remains: with 100 bytes left,
    // 100 / 24 = 4, and a count of 5 throws before anything is allocated.
    if (count < 0 || static_cast<std::uint64_t>(count) > reader.Remaining() / kLineRecordBytes)
        throw Persistence::EKELBinaryError(std::string(kKind) + " record: " + std::to_string(count) +
                                           " line records do not fit in the stream");
    std::vector<TxtLines> lines(static_cast<std::size_t>(count));
    for (auto& line : lines) {
        line.FromPos = reader.ReadInt32();
        line.ToPos = reader.ReadInt32();
        line.BaseX = reader.ReadInt64();
        line.BaseY = reader.ReadInt64();
    }

    // As in ReadParaJson, the current ratio survives the read.
    face.ratio = fFace.ratio;
    fFace = std::move(face);
    fInterline = interline;
    fIncHeight = incHeight;
    fDecHeight = decHeight;
    SetIsData(fFace.IsBound());
    fText = std::move(text);
    // A bound paragraph shows its field name; otherwise dText is the text.
    dText = fFace.IsBound() ? fFace.field : fText;
    aTxtPoints = std::move(lines);
}

void TLVXBasePara::ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) {
    TLVX2DItem::ReadData(version, reader, readType);
    ReadParaData(reader);
    // Base data comes first, then paragraph data, then FinishRead, and the laid size last.
    Base::LineFields::FinishRead(*this, readType);
    fLaidWidth = BaseWidth();
    fLaidHeight = BaseHeight();
}

}  // namespace Kel::Text
