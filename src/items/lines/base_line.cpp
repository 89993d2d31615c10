/*
 * Implements the two-point segment item, which runs from point 1 to point 2. The setters hand
 * LineFields the same field indices that RestoreEnum switches on when a value is replayed.
 * Hit-testing and rectangle search work on the segment itself, after the base item's own tests.
 * Both readers check the stored line-type ordinal before accepting it. SVG export writes one
 * <line> element, with coordinates and stroke width converted by a TSvgLengths built from the
 * owner's drawing scale.
 */
#include "items/lines/base_line.h"

#include <algorithm>
#include <limits>

#include "core/errors.h"
#include "core/geometry/draw2d.h"
#include "document/base_label.h"
#include "items/lines/line_fields.h"
#include "items/lines/svg_lengths.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "svg/ex_svg.h"

namespace Kel::Base {

using Types::TKELItemType;

TLVXBaseLine::TLVXBaseLine(TLVXBaseLabel* owner) : TLVXBaseItem(owner, TKELItemType::itLine) {}

TLVXBaseLine::TLVXBaseLine(TLVXBaseLabel* owner, TLVXLayer* layer)
    : TLVXBaseItem(owner, TKELItemType::itLine, layer) {}

// kEnumLineType is the index that RestoreEnum matches, so a replayed value comes back through this
// setter.
void TLVXBaseLine::SetLineType(Types::TKELineType value) {
    LineFields::SetRecordedEnum(*this, LineFields::kEnumLineType, fLineType, value);
}

void TLVXBaseLine::SetAngle(Types::TKELAngle angle) {
    LineFields::SetRecordedEnum(*this, LineFields::kEnumAngle, fAngle, angle);
}

// Indices other than line type and angle are ignored. An ordinal that LineTypeOf cannot map leaves
// the line type unchanged.
void TLVXBaseLine::RestoreEnum(std::uint16_t index, std::int32_t value) {
    switch (index) {
        case LineFields::kEnumLineType:
            if (const auto type = LineFields::LineTypeOf(value)) SetLineType(*type);
            break;
        case LineFields::kEnumAngle:
            // Only the two low bits are kept, so any integer lands on one of the first four
            // ordinals; for example, 5 becomes 1.
            SetAngle(static_cast<Types::TKELAngle>(value & 3));
            break;
        default:
            break;
    }
}

bool TLVXBaseLine::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) {
    // The base item's test must pass first; only then is the distance to the segment checked.
    if (!TLVXBaseItem::Pick(x, y, gap, flag)) return false;
    // Measured from the pointer, so that the 32-bit pointer arguments hold
    // the origin whatever the drawing's extent.
    const auto limit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max());
    const auto a = GetPoint(1);
    const auto b = GetPoint(2);
    // The gap is clamped to the int32 maximum before narrowing, so a gap of 3,000,000,000 becomes
    // 2,147,483,647 rather than wrapping to a negative value.
    return Utils::TDraw2D::PointInLine(a.bX - x, a.bY - y, b.bX - x, b.bY - y, 0, 0,
                                       static_cast<std::int32_t>(std::min(gap, limit)));
}

bool TLVXBaseLine::SearchRect(const Types::TKELRect& rect, bool intersect) const {
    // Without intersect, the base item's test decides. With it, the segment from point 1 to point
    // 2 is tested against the rectangle.
    if (!intersect) return TLVXBaseItem::SearchRect(rect, false);
    const auto a = GetPoint(1);
    const auto b = GetPoint(2);
    return Utils::TDraw2D::RectangleIntersectLine(a.bX, a.bY, b.bX, b.bY, rect);
}

Types::TKELBase TLVXBaseLine::CenterPoint() const {
    const auto a = GetPoint(1);
    const auto b = GetPoint(2);
    // Halving the difference instead of the sum avoids overflowing a.bX + b.bX. The division
    // truncates toward zero, so a.bX = 0 and b.bX = 5 give 2.
    return {a.bX + (b.bX - a.bX) / 2, a.bY + (b.bY - a.bY) / 2};
}

// -------------------------------------------------------------------- records

Json::TJsonObject TLVXBaseLine::WriteJson() const {
    Json::TJsonObject o = TLVXBaseItem::WriteJson();
    o.SetEnum("LineType", fLineType);
    return o;
}

void TLVXBaseLine::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    // The line type is validated before the base fields are read, so an unknown ordinal raises
    // EKELError naming the item's ID and the ordinal while the item stays untouched.
    const auto ordinal = object.GetInt("LineType");
    const auto lineType = LineFields::LineTypeOf(ordinal);
    if (!lineType) throw EKELError("Line " + object.GetString("ID") + ": unknown line type " + std::to_string(ordinal));
    TLVXBaseItem::ReadJson(version, object);
    fLineType = *lineType;
    // The bounds are recomputed from the points just read.
    UpdateBounds();
}

void TLVXBaseLine::WriteData(Persistence::TKELWriter& writer) const {
    TLVXBaseItem::WriteData(writer);
    // The line type follows the base record as an int32; ReadData reads it back in the same order.
    writer.WriteInt32(static_cast<std::int32_t>(fLineType));
}

void TLVXBaseLine::ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) {
    TLVXBaseItem::ReadData(version, reader, readType);
    // Binary fields come in stream order, so the base record is read first here, and an unknown
    // ordinal raises EKELBinaryError only after it.
    const auto ordinal = reader.ReadInt32();
    const auto lineType = LineFields::LineTypeOf(ordinal);
    if (!lineType) throw Persistence::EKELBinaryError("Line record: unknown line type " + std::to_string(ordinal));
    fLineType = *lineType;
    LineFields::FinishRead(*this, readType);
}

void TLVXBaseLine::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                            Types::TKELExportSVG unit, double factor, bool withIds) const {
    // Coord converts positions and Paper converts paper lengths, both from base units into the
    // export unit with the drawing scale and factor.
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    const auto a = GetPoint(1);
    const auto b = GetPoint(2);
    auto attr = [&](const char* name, std::int64_t base) {
        return std::string(name) + "=\"" + lengths.Coord(static_cast<double>(base)) + "\"";
    };
    // When GetSVGID returns an empty string, a single space separates the tag name from x1;
    // otherwise the id string goes there as returned.
    const std::string id = GetSVGID(withIds);
    // The pen width in base units is divided by 1000 to give millimetres for Paper; for example,
    // 350 becomes 0.35.
    body.push_back("<line" + (id.empty() ? std::string(" ") : id) + attr("x1", a.bX) + " " + attr("y1", a.bY) + " " +
                   attr("x2", b.bX) + " " + attr("y2", b.bY) + Utils::TExSVG::GetLineColor(fColor) +
                   " stroke-width=\"" + lengths.Paper(fPenWidth / 1000.0) + "\"" +
                   Utils::TExSVG::GetLineStyle(fLineType) + "/>");
}

}  // namespace Kel::Base
