// The polyline in the JSON and binary drawing formats and as SVG.
#include <optional>

#include "core/colors.h"
#include "core/errors.h"
#include "core/rounding.h"
#include "document/base_label.h"
#include "items/lines/base_polyline.h"
#include "items/lines/line_fields.h"
#include "items/lines/record_fields.h"
#include "items/lines/svg_lengths.h"
#include "items/lines/terminator_svg.h"
#include "json/json.h"
#include "json/json_color.h"
#include "persistence/binary_stream.h"
#include "svg/ex_svg.h"

namespace Kel::Base {

using RecordFields::ColorObject;
using Types::TKELTermType;

namespace {

// Terminator sizes are kept in thousandths of a millimetre, so 2500 is written as 2.5.
double SizeMM(std::int32_t base) { return Json::RoundTo3(static_cast<double>(base) / 1000.0); }

// This is the inverse of SizeMM, rounded to a whole base unit and clamped to the terminator range;
// 2.5 mm gives 2500.
std::int32_t SizeFromMM(double mm) { return LineFields::ClampTermSize(static_cast<double>(Utils::Round(mm * 1000.0))); }

template <class E>
E Checked(std::optional<E> value, std::int64_t ordinal, const char* what, const std::string& id) {
    if (!value) throw EKELError("Polyline " + id + ": unknown " + what + " " + std::to_string(ordinal));
    return *value;
}

}  // namespace

Json::TJsonObject TLVXBasePolyLine::WriteJson() const {
    // Sizes go out in millimetres and colours as RGBA objects, which is the shape ReadJson reads
    // back.
    Json::TJsonObject o = TLVXBaseItem::WriteJson();
    o.SetEnum("LineType", fLineType);
    o.SetEnum("FromType", fFromType);
    o.Set("SizeFrom", SizeMM(fSizeFrom));
    o.Set("FromColor", ColorObject(fFromColor));
    o.SetEnum("ToType", fToType);
    o.Set("SizeTo", SizeMM(fSizeTo));
    o.Set("ToColor", ColorObject(fToColor));
    return o;
}

void TLVXBasePolyLine::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    // Everything is checked before anything is assigned, so that a bad
    // object leaves the item as it was.
    const std::string id = object.GetString("ID");
    const auto lineOrdinal = object.GetInt("LineType");
    const auto fromOrdinal = object.GetInt("FromType");
    const auto toOrdinal = object.GetInt("ToType");
    const auto lineType = Checked(LineFields::LineTypeOf(lineOrdinal), lineOrdinal, "line type", id);
    const auto fromType = Checked(LineFields::TermTypeOf(fromOrdinal), fromOrdinal, "start terminator", id);
    const auto toType = Checked(LineFields::TermTypeOf(toOrdinal), toOrdinal, "end terminator", id);
    // Only a present array is counted; a missing or non-array Points passes this check and is left
    // to the base reader.
    if (const auto* points = object.Find("Points");
        points && points->is_array() && points->size() > static_cast<std::size_t>(kMaxVertices))
        throw EKELError("Polyline " + id + ": " + std::to_string(points->size()) + " vertices, at most " +
                        std::to_string(kMaxVertices) + " are allowed");

    TLVXBaseItem::ReadJson(version, object);
    fLineType = lineType;
    fFromType = fromType;
    fToType = toType;
    // Sizes are clamped rather than rejected, so a size outside the range loads as the nearest
    // bound.
    fSizeFrom = SizeFromMM(object.GetFloat("SizeFrom"));
    fSizeTo = SizeFromMM(object.GetFloat("SizeTo"));
    fFromColor = Utils::ParseJsonColor(object.GetObject("FromColor"));
    fToColor = Utils::ParseJsonColor(object.GetObject("ToColor"));
    UpdateBounds();
}

void TLVXBasePolyLine::WriteData(Persistence::TKELWriter& writer) const {
    // The field order here is the record layout; ReadData reads the same seven fields in the same
    // order.
    TLVXBaseItem::WriteData(writer);
    writer.WriteInt32(static_cast<std::int32_t>(fLineType));
    writer.WriteUInt16(static_cast<std::uint16_t>(fFromType));
    writer.WriteUInt16(static_cast<std::uint16_t>(fToType));
    writer.WriteUInt32(fFromColor);
    writer.WriteUInt32(fToColor);
    writer.WriteInt32(fSizeFrom);
    writer.WriteInt32(fSizeTo);
}

void TLVXBasePolyLine::ReadData(std::int32_t version, Persistence::TKELReader& reader,
                                Types::TKELReadType readType) {
    TLVXBaseItem::ReadData(version, reader, readType);
    // All fields are read before any is checked, so the stream has passed the whole record when
    // the check runs.
    const auto lineOrdinal = reader.ReadInt32();
    const auto fromOrdinal = reader.ReadUInt16();
    const auto toOrdinal = reader.ReadUInt16();
    const auto fromColor = reader.ReadUInt32();
    const auto toColor = reader.ReadUInt32();
    const auto sizeFrom = reader.ReadInt32();
    const auto sizeTo = reader.ReadInt32();
    const auto lineType = LineFields::LineTypeOf(lineOrdinal);
    const auto fromType = LineFields::TermTypeOf(fromOrdinal);
    const auto toType = LineFields::TermTypeOf(toOrdinal);
    if (!lineType || !fromType || !toType)
        throw Persistence::EKELBinaryError("Polyline record: unknown line type or terminator (" +
                                           std::to_string(lineOrdinal) + ", " + std::to_string(fromOrdinal) +
                                           ", " + std::to_string(toOrdinal) + ")");
    fLineType = *lineType;
    fFromType = *fromType;
    fToType = *toType;
    fFromColor = fromColor;
    fToColor = toColor;
    fSizeFrom = LineFields::ClampTermSize(sizeFrom);
    fSizeTo = LineFields::ClampTermSize(sizeTo);
    // This runs last, after every field is assigned, so a pasted copy's move and the bounds see
    // the new terminators.
    LineFields::FinishRead(*this, readType);
}

void TLVXBasePolyLine::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                                Types::TKELExportSVG unit, double factor, bool withIds) const {
    // Vertex coordinates are in base units at the drawing scale; the lengths object turns them
    // into paper units for the export mode.
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    std::string points;
    for (const auto& p : fPoints) {
        if (!points.empty()) points += ' ';
        points += lengths.Pair(p);
    }
    const std::string id = GetSVGID(withIds);
    // The pen width is in thousandths of a millimetre and is already a paper size, so it goes
    // through Paper without the drawing scale.
    const double penMM = fPenWidth / 1000.0;
    // An empty id is replaced by one space so that "points" stays separated from the element name.
    body.push_back("<polyline" + (id.empty() ? std::string(" ") : id) + "points=\"" + points + "\"" +
                   Utils::TExSVG::GetLineColor(fColor) + Utils::TExSVG::GetFillColor(fColor, false) +
                   " stroke-width=\"" + lengths.Paper(penMM) + "\"" + Utils::TExSVG::GetLineStyle(fLineType) + "/>");
    const std::size_t n = fPoints.size();
    // Without vertices there is no tip for a terminator, so only the empty polyline is written.
    if (n == 0) return;
    // at is the tip vertex and from is its neighbour; a ttNone terminator, or one for which
    // TerminatorSVG returns an empty string, adds nothing.
    auto terminator = [&](TKELTermType type, std::size_t at, std::size_t from, std::int32_t size,
                          Types::TAlphaColor fill) {
        if (type == TKELTermType::ttNone) return;
        const Utils::TTerminatorStyle style{fColor, penMM, fill};
        auto element = Utils::TerminatorSVG(type, fPoints[at], fPoints[from], size, style, lengths);
        if (!element.empty()) body.push_back(std::move(element));
    };
    // A lone vertex is its own neighbour: its arrow heads point along x.
    terminator(fFromType, 0, n > 1 ? 1 : 0, fSizeFrom, fFromColor);
    // The end mark sits on the last vertex and points away from the one before it; with a single
    // vertex both indexes are 0.
    terminator(fToType, n - 1, n > 1 ? n - 2 : 0, fSizeTo, fToColor);
}

}  // namespace Kel::Base
