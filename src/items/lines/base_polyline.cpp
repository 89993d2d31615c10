/*
 * Implements an open chain of vertices that can carry a terminator at its first and last vertex.
 * Every constructor goes through InitDefaults, which takes the terminator colours and sizes from
 * the owner's settings and sizes the vertex vector. The setters hand LineFields indices that the
 * Restore hooks match when values are replayed. AddPoint converts document-unit coordinates and
 * widens the bounds as it goes. InsertPoint finds a segment with PickLines, calls TLVXElePosCmd
 * before changing the vertices, and then recomputes the bounds. Picking, rectangle search and fit
 * work on the segments between consecutive vertices, and fit also accounts for the terminator
 * sizes.
 */
#include "items/lines/base_polyline.h"

#include <algorithm>

#include "core/errors.h"
#include "core/geometry/draw2d.h"
#include "core/rounding.h"
#include "document/base_label.h"
#include "document/page_objects.h"
#include "editing/commands.h"
#include "items/lines/line_fields.h"

namespace Kel::Base {

using Types::TKELItemType;
using Types::TKELPto;

TLVXBasePolyLine::TLVXBasePolyLine(TLVXBaseLabel* owner) : TLVXBaseItem(owner, TKELItemType::itPolyLine) {
    InitDefaults(0);
}

TLVXBasePolyLine::TLVXBasePolyLine(TLVXBaseLabel* owner, std::int32_t count)
    : TLVXBaseItem(owner, TKELItemType::itPolyLine) {
    InitDefaults(count);
}

TLVXBasePolyLine::TLVXBasePolyLine(TLVXBaseLabel* owner, TLVXLayer* layer, std::int32_t count)
    : TLVXBaseItem(owner, TKELItemType::itPolyLine, layer) {
    InitDefaults(count);
}

void TLVXBasePolyLine::InitDefaults(std::int32_t count) {
    // A count outside 0 to kMaxVertices, such as -1 or 32768, raises before any field is set.
    if (count < 0 || count > kMaxVertices)
        throw EKELArgumentOutOfRange("A polyline has 0 to " + std::to_string(kMaxVertices) + " vertices, not " +
                                     std::to_string(count));
    const auto& settings = fOwner->Settings();
    // Both ends start with the same colour and the same size from the settings; the size passes
    // through ClampTermSize first.
    fFromColor = settings.fTermColor;
    fToColor = fFromColor;
    fSizeFrom = LineFields::ClampTermSize(settings.fTermSize);
    fSizeTo = fSizeFrom;
    // The vector is filled with value-initialised TKELPto entries, count of them.
    fPoints.assign(static_cast<std::size_t>(count), TKELPto());
}

// ------------------------------------------------------------------ setters

void TLVXBasePolyLine::SetLineType(Types::TKELineType value) {
    LineFields::SetRecordedEnum(*this, LineFields::kEnumLineType, fLineType, value);
}

void TLVXBasePolyLine::SetFromType(Types::TKELTermType value) {
    LineFields::SetRecordedEnum(*this, LineFields::kEnumFromType, fFromType, value);
}

void TLVXBasePolyLine::SetToType(Types::TKELTermType value) {
    LineFields::SetRecordedEnum(*this, LineFields::kEnumToType, fToType, value);
}

void TLVXBasePolyLine::SetFromColor(Types::TAlphaColor value) {
    LineFields::SetRecordedColor(*this, LineFields::kColorFrom, fFromColor, value);
}

void TLVXBasePolyLine::SetToColor(Types::TAlphaColor value) {
    LineFields::SetRecordedColor(*this, LineFields::kColorTo, fToColor, value);
}

// The millimetre setters and the base-unit setters for one end share a single index; they differ
// only in the unit of their argument.
void TLVXBasePolyLine::SetSizeFrom(float mm) {
    LineFields::SetRecordedTermSizeMM(*this, LineFields::kValueSizeFrom, fSizeFrom, mm);
}

void TLVXBasePolyLine::SetSizeTo(float mm) {
    LineFields::SetRecordedTermSizeMM(*this, LineFields::kValueSizeTo, fSizeTo, mm);
}

void TLVXBasePolyLine::SetBaseSizeFrom(std::int32_t value) {
    LineFields::SetRecordedTermSize(*this, LineFields::kValueSizeFrom, fSizeFrom, value);
}

void TLVXBasePolyLine::SetBaseSizeTo(std::int32_t value) {
    LineFields::SetRecordedTermSize(*this, LineFields::kValueSizeTo, fSizeTo, value);
}

void TLVXBasePolyLine::SetAngle(Types::TKELAngle angle) {
    LineFields::SetRecordedEnum(*this, LineFields::kEnumAngle, fAngle, angle);
}

// --------------------------------------------------------------- undo hooks

void TLVXBasePolyLine::RestoreColor(std::uint16_t index, Types::TAlphaColor color) {
    // LineFields is offered the index first; any index it does not take goes on to the base item.
    if (!LineFields::RestoreTermColor(*this, index, color)) TLVXBaseItem::RestoreColor(index, color);
}

void TLVXBasePolyLine::RestoreBaseValue(std::uint16_t index, std::int64_t value) {
    if (!LineFields::RestoreTermSize(*this, index, value)) TLVXBaseItem::RestoreBaseValue(index, value);
}

void TLVXBasePolyLine::RestoreEnum(std::uint16_t index, std::int32_t value) {
    // The angle is handled only when RestoreLineEnum declines the index. It keeps the two low
    // bits, as in the line class. Any other index is dropped rather than passed to the base item.
    if (LineFields::RestoreLineEnum(*this, index, value)) return;
    if (index == LineFields::kEnumAngle) SetAngle(static_cast<Types::TKELAngle>(value & 3));
}

// ------------------------------------------------------------------ vertices

void TLVXBasePolyLine::AddPoint(float x, float y) {
    // The cap is checked before anything changes, so a refused addition leaves the vertices and
    // bounds as they were.
    if (NumPoints() >= kMaxVertices)
        throw EKELInvalidOperation("A polyline holds at most " + std::to_string(kMaxVertices) + " vertices");
    const auto unit = fOwner->GetUnits();
    // SetValue turns the document-unit coordinates into base units.
    const TKELPto p(Utils::SetValue(x, unit), Utils::SetValue(y, unit));
    fPoints.push_back(p);
    // Widening keeps a long run of additions linear.
    if (fPoints.size() == 1) {
        // The first vertex gives a zero-size rectangle at itself, because there are no earlier
        // bounds to widen.
        fBoundsRect = Types::TKELRect(p.bX, p.bY, p.bX, p.bY);
    } else {
        // Assigned whole, so that the document's index hears of it.
        const Types::TKELRect& b = fBoundsRect;
        fBoundsRect = Types::TKELRect(std::min(b.Left, p.bX), std::min(b.Top, p.bY), std::max(b.Right, p.bX),
                                      std::max(b.Bottom, p.bY));
    }
}

bool TLVXBasePolyLine::InsertPoint(std::int64_t x, std::int64_t y, std::int64_t gap) {
    // A result below 1 means no segment is within gap. Otherwise the new vertex is inserted at
    // that index; for example, 2 puts it between zero-based vertices 1 and 2.
    const std::int32_t segment = PickLines(x, y, gap);
    if (segment < 1) return false;
    if (NumPoints() >= kMaxVertices)
        throw EKELInvalidOperation("A polyline holds at most " + std::to_string(kMaxVertices) + " vertices");
    // This call comes before the insert, so it sees the vertex list still unchanged.
    TLVXElePosCmd::AddCommand(this);
    // Unlike AddPoint, x and y are taken as base units and are not converted.
    fPoints.insert(fPoints.begin() + segment, TKELPto(x, y));
    UpdateBounds();
    StateUpdate();
    return true;
}

// ------------------------------------------------------------- item contract

bool TLVXBasePolyLine::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) {
    // The && short-circuits, so PickLines runs only when the base item's test passes.
    return TLVXBaseItem::Pick(x, y, gap, flag) && PickLines(x, y, gap) >= 1;
}

bool TLVXBasePolyLine::SearchRect(const Types::TKELRect& rect, bool intersect) const {
    if (!intersect) return TLVXBaseItem::SearchRect(rect, false);
    // The loop starts at 1, so each pass tests the segment from vertex i-1 to vertex i. With fewer
    // than two vertices there is no segment, and the result is false.
    for (std::size_t i = 1; i < fPoints.size(); ++i) {
        const auto& a = fPoints[i - 1];
        const auto& b = fPoints[i];
        if (Utils::TDraw2D::RectangleIntersectLine(a.bX, a.bY, b.bX, b.bY, rect)) return true;
    }
    return false;
}

Types::TKELBase TLVXBasePolyLine::CenterPoint() const { return LineFields::MeanPoint(fPoints); }

void TLVXBasePolyLine::CheckFit(std::int64_t& minX, std::int64_t& maxX, std::int64_t& minY,
                                std::int64_t& maxY) const {
    // A bound of -1 counts as not yet set, so the first merged value is taken as it is. Each
    // terminator widens the fit by its size on every side of its end vertex; for example, size
    // 2000 at x 10000 reaches to 8000 and 12000.
    TLVXBaseItem::CheckFit(minX, maxX, minY, maxY);
    if (fPoints.empty()) return;
    auto merge = [&](const TKELPto& p, std::int64_t half) {
        if (minX == -1 || p.bX - half < minX) minX = p.bX - half;
        if (maxX == -1 || p.bX + half > maxX) maxX = p.bX + half;
        if (minY == -1 || p.bY - half < minY) minY = p.bY - half;
        if (maxY == -1 || p.bY + half > maxY) maxY = p.bY + half;
    };
    if (fFromType != Types::TKELTermType::ttNone) merge(fPoints.front(), fSizeFrom);
    if (fToType != Types::TKELTermType::ttNone) merge(fPoints.back(), fSizeTo);
}

}  // namespace Kel::Base
