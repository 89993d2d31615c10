/*
 * Implements the polygon item: the vertex list fPoints inherited from the 2D item, plus a recorded
 * line type. The constructors size the vertex list through InitVertices. Each edit records an undo
 * command before it changes anything, and every change to the vertices is followed by
 * UpdateBounds. Pick tries the inherited test first, then the edges through PickLines, then an
 * even-odd inside test for filled polygons. The record methods add the line type after the
 * inherited fields in both JSON and binary form, and WriteSVG turns the vertices into one polygon
 * element.
 */
#include "items/shapes/base_polygon.h"

#include "core/errors.h"
#include "document/base_label.h"
#include "editing/commands.h"
#include "items/lines/line_fields.h"
#include "items/lines/svg_lengths.h"
#include "items/shapes/shape_fields.h"
#include "json/json.h"
#include "persistence/binary_stream.h"

namespace Kel::Base {

using Types::TKELItemType;
using Types::TKELPto;

TLVXBasePolygon::TLVXBasePolygon(TLVXBaseLabel* owner) : TLVX2DItem(owner, TKELItemType::itPolygon) {
    InitVertices(0);
}

TLVXBasePolygon::TLVXBasePolygon(TLVXBaseLabel* owner, TLVXLayer* layer)
    : TLVX2DItem(owner, TKELItemType::itPolygon, layer) {
    InitVertices(0);
}

TLVXBasePolygon::TLVXBasePolygon(TLVXBaseLabel* owner, std::int32_t count)
    : TLVX2DItem(owner, TKELItemType::itPolygon) {
    InitVertices(count);
}

TLVXBasePolygon::TLVXBasePolygon(TLVXBaseLabel* owner, TLVXLayer* layer, std::int32_t count)
    : TLVX2DItem(owner, TKELItemType::itPolygon, layer) {
    InitVertices(count);
}

void TLVXBasePolygon::InitVertices(std::int32_t count) {
    // The count is checked before the assign, so a negative count is rejected before it can reach
    // the unsigned cast.
    ShapeFields::CheckVertexCount(count, "polygon");
    fPoints.assign(static_cast<std::size_t>(count), TKELPto());
}

void TLVXBasePolygon::SetLineType(Types::TKELineType value) {
    // kEnumLineType is the index that RestoreEnum below matches when it replays this change.
    LineFields::SetRecordedEnum(*this, ShapeFields::kEnumLineType, fLineType, value);
}

void TLVXBasePolygon::RestoreEnum(std::uint16_t index, std::int32_t value) {
    if (index == ShapeFields::kEnumLineType) {
        // A value that LineTypeOf cannot map is ignored, and the current line type stays. A mapped
        // value goes through the virtual setter, so a derived override also runs on restore.
        if (const auto type = LineFields::LineTypeOf(value)) SetLineType(*type);
    } else {
        TLVX2DItem::RestoreEnum(index, value);
    }
}

bool TLVXBasePolygon::InsertPoint(std::int64_t x, std::int64_t y, std::int64_t gap) {
    // PickLines numbers the edges from 1, and a result below 1 means no edge is near. For a result
    // of 2 the new vertex is inserted at index 2, which is after vertex 1.
    const std::int32_t edge = PickLines(x, y, gap);
    if (edge < 1) return false;
    // The limit is checked only after a hit, so a miss returns false even at the limit. The throw
    // comes before the command is added, so a refused insert leaves no undo entry.
    if (NumPoints() >= ShapeFields::kMaxVertices)
        throw EKELInvalidOperation("A polygon holds at most " + std::to_string(ShapeFields::kMaxVertices) +
                                   " vertices");
    // The position command is added while the vertices are still unchanged.
    TLVXElePosCmd::AddCommand(this);
    fPoints.insert(fPoints.begin() + edge, TKELPto(x, y));
    UpdateBounds();
    StateUpdate();
    return true;
}

void TLVXBasePolygon::Move(float dx, float dy, Types::TKELMoveOpt option) {
    TLVX2DItem::Move(dx, dy, option);
    UpdateBounds();
}

bool TLVXBasePolygon::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) {
    if (!TLVX2DItem::Pick(x, y, gap, flag)) return false;
    if (PickLines(x, y, gap) >= 1) return true;
    // Fewer than three vertices enclose no area, so only the edge test can hit them.
    if (!flag || !fFill || fPoints.size() < 3) return false;
    // Even-odd: every edge crossing the pointer's row left of the pointer
    // flips the result.
    bool inside = false;
    const std::size_t n = fPoints.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto& pi = fPoints[i];
        const auto& pj = fPoints[j];
        // The edge is skipped unless it straddles row y. Because the test is strict, a vertex
        // lying exactly on the row counts for only one of its two edges. It also guarantees that
        // pj.bY differs from pi.bY, so the division below never divides by zero.
        if ((pi.bY > y) == (pj.bY > y)) continue;
        // This is the x at which the edge crosses row y. For pi (0, 0), pj (10, 10) and y = 5,
        // cross = 0 + 5 / 10 × 10 = 5, so a pointer at x = 7 flips the result.
        const double cross = static_cast<double>(pi.bX) + static_cast<double>(y - pi.bY) /
                                                              static_cast<double>(pj.bY - pi.bY) *
                                                              static_cast<double>(pj.bX - pi.bX);
        if (cross < static_cast<double>(x)) inside = !inside;
    }
    return inside;
}

Types::TKELBase TLVXBasePolygon::CenterPoint() const { return ShapeFields::MeanPoint(fPoints); }

// -------------------------------------------------------------------- records

Json::TJsonObject TLVXBasePolygon::WriteJson() const {
    Json::TJsonObject o = TLVX2DItem::WriteJson();
    o.SetEnum("LineType", fLineType);
    return o;
}

void TLVXBasePolygon::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    // Checked before anything is assigned, so that a bad object leaves the
    // item as it was.
    const auto lineType = ShapeFields::JsonLineType(object, "Polygon");
    // A Points array that is too long raises before the inherited reader assigns anything. A
    // missing Points field, or one that is not an array, passes this check.
    if (const auto* points = object.Find("Points");
        points && points->is_array() && points->size() > static_cast<std::size_t>(ShapeFields::kMaxVertices))
        throw EKELError("Polygon " + object.GetString("ID") + ": " + std::to_string(points->size()) +
                        " vertices, at most " + std::to_string(ShapeFields::kMaxVertices) + " are allowed");
    TLVX2DItem::ReadJson(version, object);
    fLineType = lineType;
    // The bounds are rebuilt from the vertices that the inherited reader loaded.
    UpdateBounds();
}

void TLVXBasePolygon::WriteData(Persistence::TKELWriter& writer) const {
    TLVX2DItem::WriteData(writer);
    // The line type follows the inherited data as an int32, and ReadData reads the fields in the
    // same order.
    writer.WriteInt32(static_cast<std::int32_t>(fLineType));
}

void TLVXBasePolygon::ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) {
    TLVX2DItem::ReadData(version, reader, readType);
    fLineType = ShapeFields::ReadLineType(reader, "Polygon");
    LineFields::FinishRead(*this, readType);
}

void TLVXBasePolygon::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                               Types::TKELExportSVG unit, double factor, bool withIds) const {
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    std::string points;
    for (const auto& p : fPoints) {
        // Pairs are joined by single spaces, and a polygon without vertices writes points="".
        if (!points.empty()) points += ' ';
        points += lengths.Pair(p);
    }
    body.push_back(ShapeFields::Open("polygon", *this, withIds) + "points=\"" + points + "\"" +
                   ShapeFields::StyleAttributes(*this, fBackColor, fFill, fLineType, lengths) + "/>");
}

}  // namespace Kel::Base
