/*
 * Implements the Bézier chain item: recorded property setters, point insertion, hit-testing, end
 * snapping, and JSON, binary and SVG output. The points live in fPoints, but only the first
 * LastDrawnPoint() of them, the complete segments, take part in picking, snapping and drawing; any
 * trailing points are kept untouched. Each setter hands LineFields a field index, and the Restore
 * methods route those same indices back to the field. The read methods collect every field into
 * locals before assigning any of them, and every change to the geometry ends with UpdateBounds.
 */
#include "items/shapes/base_bezier.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/errors.h"
#include "core/geometry/draw2d.h"
#include "core/rounding.h"
#include "document/base_label.h"
#include "document/page_objects.h"
#include "editing/commands.h"
#include "items/lines/line_fields.h"
#include "items/lines/svg_lengths.h"
#include "items/lines/terminator_svg.h"
#include "items/shapes/shape_fields.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "svg/ex_svg.h"
#include "svg/svg_path.h"

namespace Kel::Base {

using Types::TKELItemType;
using Types::TKELPto;
using Types::TKELTermType;

// Both constructors end in InitDefaults, which reads the owner's settings, so fOwner must already
// be set by the base constructor.
TLVXBaseBezier::TLVXBaseBezier(TLVXBaseLabel* owner) : TLVX2DItem(owner, TKELItemType::itBezier) { InitDefaults(); }

TLVXBaseBezier::TLVXBaseBezier(TLVXBaseLabel* owner, TLVXLayer* layer)
    : TLVX2DItem(owner, TKELItemType::itBezier, layer) {
    InitDefaults();
}

// Both ends start alike: the settings' terminator colour and the settings' size after clamping.
// The point list starts empty.
void TLVXBaseBezier::InitDefaults() {
    const auto& settings = fOwner->Settings();
    fFromColor = settings.fTermColor;
    fToColor = fFromColor;
    fSizeFrom = LineFields::ClampTermSize(settings.fTermSize);
    fSizeTo = fSizeFrom;
    fPoints.clear();
}

// ------------------------------------------------------------------ setters

void TLVXBaseBezier::SetLineType(Types::TKELineType value) {
    // The field index passed here is the one RestoreEnum later hands back to LineFields to restore
    // the value.
    LineFields::SetRecordedEnum(*this, LineFields::kEnumLineType, fLineType, value);
}
void TLVXBaseBezier::SetFromType(TKELTermType value) {
    LineFields::SetRecordedEnum(*this, LineFields::kEnumFromType, fFromType, value);
}
void TLVXBaseBezier::SetToType(TKELTermType value) {
    LineFields::SetRecordedEnum(*this, LineFields::kEnumToType, fToType, value);
}
void TLVXBaseBezier::SetFromColor(Types::TAlphaColor value) {
    LineFields::SetRecordedColor(*this, LineFields::kColorFrom, fFromColor, value);
}
void TLVXBaseBezier::SetToColor(Types::TAlphaColor value) {
    LineFields::SetRecordedColor(*this, LineFields::kColorTo, fToColor, value);
}

// The millimetre and base-unit setters record under the same field index, so either one is
// restored through the same path.
void TLVXBaseBezier::SetSizeFrom(float mm) {
    LineFields::SetRecordedTermSizeMM(*this, LineFields::kValueSizeFrom, fSizeFrom, mm);
}

void TLVXBaseBezier::SetSizeTo(float mm) {
    LineFields::SetRecordedTermSizeMM(*this, LineFields::kValueSizeTo, fSizeTo, mm);
}

void TLVXBaseBezier::SetBaseSizeFrom(std::int32_t value) {
    LineFields::SetRecordedTermSize(*this, LineFields::kValueSizeFrom, fSizeFrom, value);
}
void TLVXBaseBezier::SetBaseSizeTo(std::int32_t value) {
    LineFields::SetRecordedTermSize(*this, LineFields::kValueSizeTo, fSizeTo, value);
}

// Each Restore method tries the line fields first and passes any index they do not claim on to the
// 2D item.
void TLVXBaseBezier::RestoreColor(std::uint16_t index, Types::TAlphaColor color) {
    if (!LineFields::RestoreTermColor(*this, index, color)) TLVX2DItem::RestoreColor(index, color);
}

void TLVXBaseBezier::RestoreBaseValue(std::uint16_t index, std::int64_t value) {
    if (!LineFields::RestoreTermSize(*this, index, value)) TLVX2DItem::RestoreBaseValue(index, value);
}

void TLVXBaseBezier::RestoreEnum(std::uint16_t index, std::int32_t value) {
    if (!LineFields::RestoreLineEnum(*this, index, value)) TLVX2DItem::RestoreEnum(index, value);
}

// ------------------------------------------------------------------- points

std::int32_t TLVXBaseBezier::SegmentCount() const { return NumPoints() < 4 ? 0 : (NumPoints() - 1) / 3; }

// With k complete segments, 3k + 1 points are drawn. For example, 9 points give (9 - 1) / 3 = 2
// segments and 7 drawn points, leaving points 8 and 9 as a partial segment. The count also serves
// as an exclusive index bound.
std::int32_t TLVXBaseBezier::LastDrawnPoint() const {
    const std::int32_t k = SegmentCount();
    return k == 0 ? 0 : 3 * k + 1;
}

bool TLVXBaseBezier::InsertPoint(std::int64_t x, std::int64_t y, std::int64_t gap) {
    // An edge below 1 means no edge lies within gap; otherwise the new point takes index edge,
    // directly after the edge's start point.
    const std::int32_t edge = PickLines(x, y, gap);
    if (edge < 1) return false;
    // The size limit is checked before the command is recorded, so a refused insert records
    // nothing.
    if (NumPoints() >= ShapeFields::kMaxVertices)
        throw EKELInvalidOperation("A Bézier curve holds at most " + std::to_string(ShapeFields::kMaxVertices) +
                                   " points");
    // The command is added before fPoints changes, so it sees the positions as they were before
    // the insert.
    TLVXElePosCmd::AddCommand(this);
    fPoints.insert(fPoints.begin() + edge, TKELPto(x, y));
    UpdateBounds();
    StateUpdate();
    return true;
}

void TLVXBaseBezier::Move(float dx, float dy, Types::TKELMoveOpt option) {
    // The base move shifts the points, and the bounds are then recomputed from their new
    // positions.
    TLVX2DItem::Move(dx, dy, option);
    UpdateBounds();
}

// ------------------------------------------------------------- item contract

bool TLVXBaseBezier::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) {
    // The base pick acts as a prefilter; when it fails, no segment is tested.
    if (!TLVX2DItem::Pick(x, y, gap, flag)) return false;
    const std::int32_t last = LastDrawnPoint();
    // Segments start at indices 0, 3, 6 and so on; i + 3 < last keeps d within the drawn points.
    // With last = 7, segments start at 0 and 3.
    for (std::int32_t i = 0; i + 3 < last; i += 3) {
        const auto& a = fPoints[i];
        const auto& b = fPoints[i + 1];
        const auto& c = fPoints[i + 2];
        const auto& d = fPoints[i + 3];
        if (Utils::TDraw2D::PointInBezier(a.bX, a.bY, b.bX, b.bY, c.bX, c.bY, d.bX, d.bY, x, y, gap)) return true;
    }
    // An unfilled curve, or one without a complete segment, is hit only on its stroke.
    if (!fFill || last == 0) return false;
    // The closing chord, measured from the pointer so that the 32-bit
    // pointer arguments hold the origin whatever the drawing's extent.
    const auto limit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max());
    const auto& first = fPoints.front();
    const auto& end = fPoints[static_cast<std::size_t>(last - 1)];
    // The gap is clamped to 0 … INT32_MAX before the narrowing cast, so a negative gap becomes 0.
    return Utils::TDraw2D::PointInLine(first.bX - x, first.bY - y, end.bX - x, end.bY - y, 0, 0,
                                       static_cast<std::int32_t>(std::clamp<std::int64_t>(gap, 0, limit)));
}

bool TLVXBaseBezier::CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                                Types::TKELRef& ref) const {
    // Only end snapping is handled, and an empty curve never snaps.
    if (snap != Types::TKELSnap::snEnd || fPoints.empty()) return false;
    // Taking the maximum with 1 means that, below four points, both candidates are the first
    // point.
    const std::int32_t last = std::max<std::int32_t>(LastDrawnPoint(), 1);
    for (const auto& p : {fPoints.front(), fPoints[static_cast<std::size_t>(last - 1)]}) {
        // The test is a square box of half-width gap on each axis; the first point wins when both
        // ends are within range.
        if (std::llabs(x - p.bX) <= gap && std::llabs(y - p.bY) <= gap) {
            ref.bX = p.bX;
            ref.bY = p.bY;
            ref.FindRef(Types::TKERefType::rtyRect);
            return true;
        }
    }
    return false;
}

Types::TKELBase TLVXBaseBezier::CenterPoint() const { return ShapeFields::MeanPoint(fPoints); }

// -------------------------------------------------------------------- records


Json::TJsonObject TLVXBaseBezier::WriteJson() const {
    // The base fields come first, then the line type and the terminator fields in the same order
    // that ReadJson takes them.
    Json::TJsonObject o = TLVX2DItem::WriteJson();
    o.SetEnum("LineType", fLineType);
    ShapeFields::WriteTermJson(o, {fFromType, fToType, fFromColor, fToColor, fSizeFrom, fSizeTo});
    return o;
}

void TLVXBaseBezier::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    // Everything is checked before anything is assigned, so that a bad
    // object leaves the item as it was.
    const auto lineType = ShapeFields::JsonLineType(object, "Bezier");
    const auto terms = ShapeFields::ReadTermJson(object, "Bezier");
    // Only the number of points is checked here; a Points entry that is not an array passes this
    // check and is left to the base read.
    if (const auto* points = object.Find("Points");
        points && points->is_array() && points->size() > static_cast<std::size_t>(ShapeFields::kMaxVertices))
        throw EKELError("Bezier " + object.GetString("ID") + ": " + std::to_string(points->size()) +
                        " points, at most " + std::to_string(ShapeFields::kMaxVertices) + " are allowed");
    TLVX2DItem::ReadJson(version, object);
    fLineType = lineType;
    terms.AssignTo({fFromType, fToType, fFromColor, fToColor, fSizeFrom, fSizeTo});
    // The bounds are recomputed from the points the base has just read.
    UpdateBounds();
}

void TLVXBaseBezier::WriteData(Persistence::TKELWriter& writer) const {
    TLVX2DItem::WriteData(writer);
    // The line type is written as an int32 between the base record and the terminator data;
    // ReadData expects exactly this order.
    writer.WriteInt32(static_cast<std::int32_t>(fLineType));
    ShapeFields::WriteTermData(writer, {fFromType, fToType, fFromColor, fToColor, fSizeFrom, fSizeTo});
}

void TLVXBaseBezier::ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) {
    TLVX2DItem::ReadData(version, reader, readType);
    const auto lineType = ShapeFields::ReadLineType(reader, "Bezier");
    const auto terms = ShapeFields::ReadTermData(reader, "Bezier");
    fLineType = lineType;
    terms.AssignTo({fFromType, fToType, fFromColor, fToColor, fSizeFrom, fSizeTo});
    // FinishRead receives readType only after every field has been assigned.
    LineFields::FinishRead(*this, readType);
}

void TLVXBaseBezier::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                              Types::TKELExportSVG unit, double factor, bool withIds) const {
    // A curve without a complete segment appends nothing to body.
    const std::int32_t last = LastDrawnPoint();
    if (last == 0) return;  // a path of a lone start point is no curve
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    // One C for the whole chain: the curve's points read as the triples they are edited in.
    Utils::TSvgPathWriter path([&lengths](double base) { return lengths.Coord(base); }, {.chainRepeats = true});
    auto at = [this](std::int32_t i) {
        const auto& p = fPoints[static_cast<std::size_t>(i)];
        return Types::TPoint2D(static_cast<double>(p.bX), static_cast<double>(p.bY));
    };
    path.MoveTo(at(0));
    // The same triple stepping as in Pick, limited to the drawn points.
    for (std::int32_t i = 1; i + 2 < last; i += 3) path.CurveTo(at(i), at(i + 1), at(i + 2));
    // Closing the path adds the chord from the last drawn point back to the first, which matches
    // the chord Pick tests.
    if (fFill) path.ClosePath();
    std::string element = ShapeFields::Open("path", *this, withIds) + "d=\"" + path.Data() + "\"" +
                          ShapeFields::StyleAttributes(*this, fBackColor, fFill, fLineType, lengths);
    // Only open curves get a line cap. The cap's leading space is dropped when the element already
    // ends in a space, so no double space appears.
    if (!fFill) {
        std::string cap = Utils::TExSVG::GetCap(true);
        if (element.back() == ' ') cap.erase(0, 1);
        element += cap;
    }
    body.push_back(element + "/>");

    // A terminator points away from the nearest distinct point along the
    // curve, which is the tangent's direction at that end.
    auto neighbour = [&](std::int32_t at, std::int32_t step) {
        const auto& tip = fPoints[static_cast<std::size_t>(at)];
        // The bounds keep the search within the drawn points, so a trailing partial segment never
        // sets a direction.
        for (std::int32_t i = at + step; i >= 0 && i < last; i += step)
            if (fPoints[static_cast<std::size_t>(i)] != tip) return fPoints[static_cast<std::size_t>(i)];
        return tip;
    };
    const double penMM = fPenWidth / 1000.0;
    auto terminator = [&](TKELTermType type, std::int32_t at, std::int32_t step, std::int32_t size,
                          Types::TAlphaColor fill) {
        if (type == TKELTermType::ttNone) return;
        // The mark's outline is the item's own stroke colour, and its fill is the per-end colour.
        const Utils::TTerminatorStyle style{fColor, penMM, fill};
        auto mark = Utils::TerminatorSVG(type, fPoints[static_cast<std::size_t>(at)], neighbour(at, step), size,
                                         style, lengths);
        if (!mark.empty()) body.push_back(std::move(mark));
    };
    // The start mark looks forward from index 0, and the end mark looks backward from the last
    // drawn point.
    terminator(fFromType, 0, 1, fSizeFrom, fFromColor);
    terminator(fToType, last - 1, -1, fSizeTo, fToColor);
}

}  // namespace Kel::Base
