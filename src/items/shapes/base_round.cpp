/*
 * Provides the shared base of the shapes held by two box corners. On every UpdateBounds it caches
 * the centre and both radii in fBaseX, fBaseY, fBaseRadioX and fBaseRadioY. The centre and radii
 * setters rewrite the points, record one position command, and then refresh the bounds and the
 * cache. Derived shapes read the cache through CenterPoint and CheckPoint, and through the
 * PickCircle and CrossesEllipse helpers.
 */
#include "items/shapes/base_round.h"

#include <algorithm>
#include <cstdlib>

#include "core/geometry/draw2d.h"
#include "core/units.h"
#include "document/base_label.h"
#include "editing/commands.h"
#include "items/lines/line_fields.h"
#include "items/shapes/shape_fields.h"

namespace Kel::Base {
using Types::TKELPto;

TLVXBaseRound::TLVXBaseRound(TLVXBaseLabel* owner, Types::TKELItemType type) : TLVX2DItem(owner, type) {}

TLVXBaseRound::TLVXBaseRound(TLVXBaseLabel* owner, Types::TKELItemType type, TLVXLayer* layer)
    : TLVX2DItem(owner, type, layer) {}

void TLVXBaseRound::SetLineType(Types::TKELineType value) {
    LineFields::SetRecordedEnum(*this, ShapeFields::kEnumLineType, fLineType, value);
}

void TLVXBaseRound::RestoreEnum(std::uint16_t index, std::int32_t value) {
    if (index == ShapeFields::kEnumLineType) {
        if (const auto type = LineFields::LineTypeOf(value)) SetLineType(*type);
    } else {
        TLVX2DItem::RestoreEnum(index, value);
    }
}

void TLVXBaseRound::UpdateBounds() {
    TLVX2DItem::UpdateBounds();
    const auto a = GetPoint(1);
    const auto b = GetPoint(2);
    // Integer division truncates toward zero. Points (10, 10) and (31, 20) give a centre x of 10 +
    // 21 / 2 = 20 and a radius x of 10.
    fBaseX = a.bX + (b.bX - a.bX) / 2;
    fBaseY = a.bY + (b.bY - a.bY) / 2;
    // Points in either order give the same shape.
    fBaseRadioX = std::llabs((b.bX - a.bX) / 2);
    fBaseRadioY = std::llabs((b.bY - a.bY) / 2);
}

Types::TKELBase TLVXBaseRound::CenterPoint() const { return {fBaseX, fBaseY}; }

float TLVXBaseRound::GetCenterX() const { return Utils::GetValue(fBaseX, fOwner->GetUnits()); }
float TLVXBaseRound::GetCenterY() const { return Utils::GetValue(fBaseY, fOwner->GetUnits()); }

void TLVXBaseRound::SetBaseCenter(std::int64_t x, std::int64_t y) {
    // With fewer than two points there is no box to move, and an unchanged centre records nothing.
    if (NumPoints() < 2 || (x == fBaseX && y == fBaseY)) return;
    TLVXElePosCmd::AddCommand(this);
    // A translation keeps the box's exact size.
    const std::int64_t dx = x - fBaseX;
    const std::int64_t dy = y - fBaseY;
    // Every point is shifted, not only the two corners.
    for (auto& p : fPoints) p.BaseMove(dx, dy);
    UpdateBounds();
    StateUpdate();
}

void TLVXBaseRound::SetCenterX(float value) { SetBaseCenter(Utils::SetValue(value, fOwner->GetUnits()), fBaseY); }
void TLVXBaseRound::SetCenterY(float value) { SetBaseCenter(fBaseX, Utils::SetValue(value, fOwner->GetUnits())); }

void TLVXBaseRound::SetBaseRadii(std::int64_t rx, std::int64_t ry) {
    rx = std::max<std::int64_t>(rx, 0);
    ry = std::max<std::int64_t>(ry, 0);
    // The early return also needs the box to be exactly twice the radius. A box 21 wide has radius
    // 10, so SetBaseRadii(10, 10) still rewrites it to a width of 20.
    if (NumPoints() < 2 || (rx == fBaseRadioX && ry == fBaseRadioY && BaseWidth() == 2 * rx &&
                            BaseHeight() == 2 * ry))
        return;
    TLVXElePosCmd::AddCommand(this);
    const std::int64_t cx = fBaseX, cy = fBaseY;
    // The rewritten corners are always top-left, then bottom-right.
    fPoints[0] = TKELPto(cx - rx, cy - ry);
    fPoints[1] = TKELPto(cx + rx, cy + ry);
    UpdateBounds();
    StateUpdate();
}

bool TLVXBaseRound::PickCircle(std::int64_t x, std::int64_t y, std::int64_t gap) const {
    const std::int64_t r = fBaseRadioX;
    const std::int64_t dx = std::llabs(x - fBaseX);
    const std::int64_t dy = std::llabs(y - fBaseY);
    // A filled shape with alpha above 0 is hit anywhere inside it; any other shape is hit only on
    // its outline.
    if (fFill && Alpha() > 0) {
        // If dx + dy is at most r + gap, the point is accepted without squaring. If dx alone
        // exceeds r, it is rejected. Otherwise the exact test runs, and it ignores gap. For r =
        // 10, gap 0 and dx = dy = 6, the sum of 12 fails the quick test, but 72 ≤ 100 is a hit.
        if (dx + dy <= r + gap) return true;
        if (dx > r) return false;
        // Squares of coordinates beyond 32 bits do not fit 64 bits.
        __extension__ using Wide = __int128;
        return Wide{dx} * dx + Wide{dy} * dy <= Wide{r} * r;
    }
    return Utils::TDraw2D::PointOnCircle(fBaseX, fBaseY, r, x, y, gap);
}

bool TLVXBaseRound::CrossesEllipse(const Types::TKELRect& rect, std::int64_t rx, std::int64_t ry) const {
    const auto& b = fBoundsRect;
    // Overlap of the bounds, edges included, is checked first and rejects a rectangle before the
    // ellipse test runs.
    const bool meet = b.Left <= rect.Right && b.Right >= rect.Left && b.Top <= rect.Bottom && b.Bottom >= rect.Top;
    return meet && Utils::TDraw2D::EllipseIntersectsRect(fBaseX, fBaseY, static_cast<double>(rx),
                                                         static_cast<double>(ry), rect);
}

bool TLVXBaseRound::CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                               Types::TKELRef& ref) const {
    // Only centre snapping applies, within a square window of gap around the centre.
    if (snap != Types::TKELSnap::snCenter) return false;
    if (std::llabs(x - fBaseX) > gap || std::llabs(y - fBaseY) > gap) return false;
    ref.bX = fBaseX;
    ref.bY = fBaseY;
    ref.FindRef(Types::TKERefType::rtyCircle);
    return true;
}

}  // namespace Kel::Base
