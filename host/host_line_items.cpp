// The host's line items of technical drawings: their creation operations
// and the measuring of their captions.
#include <cmath>
#include <string>

#include "core/errors.h"
#include "core/geometry/draw2d.h"
#include "document/dim_style.h"
#include "host/host_document.h"
#include "host/host_items.h"
#include "host/text_layout.h"
#include "items/lines/dim_placement.h"

namespace Kel::Host {

using Line::TKEDimType;
using Types::TKELPto;

namespace {

// Coordinates and lengths as the caller gives them; beyond the range a
// drawing may hold, sums of them would leave exact arithmetic.
void CheckCoordinates(std::initializer_list<std::int64_t> values, const char* what) {
    // The bound is inclusive, so exactly plus or minus kMaxCoordinate passes. The message divides
    // the bound by 1000 and calls it millimetres, so 1000 base units make one millimetre here.
    for (const std::int64_t v : values)
        if (v > kMaxCoordinate || v < -kMaxCoordinate)
            throw EKELArgumentOutOfRange(std::string(what) + " has a coordinate or length beyond " +
                                         std::to_string(kMaxCoordinate / 1000) + " mm");
}

// The angle is in radians, as std::cos and std::sin take it. Each offset is rounded to the nearest
// unit; for example centre (0,0), r 1000 and angle pi/2 give (0,1000), because the cosine of about
// 6e-17 rounds away. Coordinates are checked first, then the radius, then the angle.
TKELPto OnCircle(std::int64_t cx, std::int64_t cy, std::int64_t r, double angle, const char* what) {
    CheckCoordinates({cx, cy, r}, what);
    if (r <= 0) throw EKELArgumentOutOfRange(std::string(what) + " needs a radius above 0");
    if (!std::isfinite(angle)) throw EKELArgumentOutOfRange(std::string(what) + " needs a finite angle");
    return TKELPto(cx + std::llround(static_cast<double>(r) * std::cos(angle)),
                   cy + std::llround(static_cast<double>(r) * std::sin(angle)));
}

// Only the name, bold and italic come from the font; the height is the caller's. Arrow lines pass
// their base font height and dimensions pass their style's font height.
Base::TKELFontSpec SpecOf(const Types::TKELFont& font, std::int64_t height) {
    return {font.Name, height, font.Bold, font.Italic};
}

}  // namespace

// ---------------------------------------------------------------- creation

Base::TLVXBaseItem* THostLabel::NewArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                       std::int64_t x3, std::int64_t y3) {
    // All six values are checked before the three-point solve. A failed solve and a zero radius
    // give the same error.
    CheckCoordinates({x1, y1, x2, y2, x3, y3}, "An arc");
    std::int64_t cx = 0, cy = 0, r = 0;
    double s = 0, e = 0, sweep = 0;
    bool cw = false;
    if (!Utils::TDraw2D::ArcThreePoints(x1, y1, x2, y2, x3, y3, cx, cy, r, s, e, sweep, cw) || r <= 0)
        throw EKELArgumentOutOfRange("An arc needs three different points that do not lie on one line");
    // Points that lie almost on one line solve to a very large circle, and the radius bound
    // refuses those.
    if (r > kMaxArcRadius)
        throw EKELArgumentOutOfRange("An arc's radius may be at most " + std::to_string(kMaxArcRadius / 1000) +
                                     " mm; these points give " + std::to_string(r / 1000) + " mm");
    // The arc is created from the three given points; the centre, angles and direction computed
    // above serve only the checks.
    return CreateItem<THostArc>(GetActiveLayer(), x1, y1, x2, y2, x3, y3);
}

Base::TLVXBaseItem* THostLabel::NewArcCentred(std::int64_t centerX, std::int64_t centerY, std::int64_t radius,
                                              double startAngle, double endAngle, bool clockWise) {
    CheckCoordinates({centerX, centerY, radius}, "An arc");
    if (radius <= 0 || radius > kMaxArcRadius)
        throw EKELArgumentOutOfRange("An arc's radius must be above 0 and at most " +
                                     std::to_string(kMaxArcRadius / 1000) + " mm");
    CheckCoordinates({centerX - radius, centerX + radius, centerY - radius, centerY + radius}, "An arc");
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle))
        throw EKELArgumentOutOfRange("An arc needs finite angles");
    return CreateItem<THostArc>(GetActiveLayer(),
                                Line::TArcByCentre{centerX, centerY, radius, startAngle, endAngle, clockWise});
}

// Points 1 and 2 are the line's ends, and points 3 and 4 are the caption's gap. Here the gap
// starts as copies of the ends. CalcValues(0) runs last, after the points and bounds are set,
// because a host-owned line lays out its caption from points 1 and 2.
Base::TLVXBaseItem* THostLabel::NewArrowLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    CheckCoordinates({x1, y1, x2, y2}, "An arrow line");
    auto* line = CreateItem<THostArrowLine>(GetActiveLayer());
    line->SetPoint(1, TKELPto(x1, y1));
    line->SetPoint(2, TKELPto(x2, y2));
    line->SetPoint(3, TKELPto(x1, y1));
    line->SetPoint(4, TKELPto(x2, y2));
    line->UpdateBounds();
    line->CalcValues(0);
    return line;
}

// The kind (horizontal, vertical and so on) comes from LinearDimType on the two measured points,
// and the third point is the side the line is drawn on. All checks happen in NewDimOfType.
Base::TLVXBaseItem* THostLabel::NewDim(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                       std::int64_t x3, std::int64_t y3) {
    const TKEDimType type = Line::LinearDimType(TKELPto(x1, y1), TKELPto(x2, y2));
    return NewDimOfType(type, TKELPto(x1, y1), TKELPto(x2, y2), TKELPto(x3, y3));
}

Base::TLVXBaseItem* THostLabel::NewDimOfType(TKEDimType type, const TKELPto& a, const TKELPto& b,
                                             const TKELPto& side) {
    CheckCoordinates({a.bX, a.bY, b.bX, b.bY, side.bX, side.bY}, "A dimension");
    // Angle dimensions need a vertex and two legs, which only NewDimAng supplies.
    if (type == TKEDimType::dmtAngle)
        throw EKELArgumentOutOfRange("An angle dimension is made from two legs (NewDimAng)");
    // Horizontal needs different x, vertical different y, and every other kind needs distinct
    // points. For example a (0,0) and b (0,500) as dmtHorz are refused.
    const bool sameForKind = type == TKEDimType::dmtHorz ? a.bX == b.bX : type == TKEDimType::dmtVert ? a.bY == b.bY : a == b;
    if (sameForKind) throw EKELArgumentOutOfRange("A dimension needs two points apart in the direction it measures");
    // This applies only to kinds other than horizontal, vertical and aligned. The larger of |dx|
    // and |dy| is the span, and twice it must stay within kMaxCoordinate. A radius of r gives span
    // r, so the bound is 2r; a diameter from NewDimDia1 spans 2r, so the bound becomes 4r.
    if (const std::int64_t span = std::max(std::llabs(b.bX - a.bX), std::llabs(b.bY - a.bY));
        type != TKEDimType::dmtHorz && type != TKEDimType::dmtVert && type != TKEDimType::dmtAligned &&
        2 * span > kMaxCoordinate)
        throw EKELArgumentOutOfRange("A dimension's circle is beyond what a drawing holds");
    auto* dim = CreateItem<THostDim>(GetActiveLayer(), type);
    // Linear kinds use the side point. DefineRadial gets only a and b, so the side point is
    // ignored for them.
    if (dim->IsLinear()) dim->DefineLinear(a, b, side);
    else dim->DefineRadial(a, b);
    return dim;
}

Base::TLVXBaseItem* THostLabel::NewDimAng(std::int64_t ax1, std::int64_t ay1, std::int64_t ax2, std::int64_t ay2,
                                          std::int64_t bx1, std::int64_t by1, std::int64_t bx2, std::int64_t by2,
                                          std::int64_t sideX, std::int64_t sideY) {
    CheckCoordinates({ax1, ay1, ax2, ay2, bx1, by1, bx2, by2, sideX, sideY}, "An angle dimension");
    if ((ax1 == ax2 && ay1 == ay2) || (bx1 == bx2 && by1 == by2))
        throw EKELArgumentOutOfRange("An angle dimension needs two legs of some length");
    std::int64_t vx = 0, vy = 0;
    // The failure is reported as parallel legs. The vertex is checked separately at 118, because
    // it is computed and not given.
    if (!Utils::TDraw2D::IntersectLines(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2, false, false, vx, vy))
        throw EKELArgumentOutOfRange("An angle dimension needs two legs that are not parallel");
    CheckCoordinates({vx, vy}, "An angle dimension");
    // Each leg is given by its end farther from the vertex.
    auto farther = [&](TKELPto p, TKELPto q) {
        auto d = [&](const TKELPto& t) { return std::hypot(double(t.bX - vx), double(t.bY - vy)); };
        // When both ends are equally far from the vertex, the first one, p, is taken.
        return d(p) >= d(q) ? p : q;
    };
    const TKELPto vertex(vx, vy), side(sideX, sideY);
    if (vertex == side) throw EKELArgumentOutOfRange("An angle dimension needs its side point away from the vertex");
    auto* dim = CreateItem<THostDim>(GetActiveLayer(), TKEDimType::dmtAngle);
    dim->DefineAngle(vertex, farther({ax1, ay1}, {ax2, ay2}), farther({bx1, by1}, {bx2, by2}), side);
    return dim;
}

Base::TLVXBaseItem* THostLabel::NewDimRad1(std::int64_t centerX, std::int64_t centerY, std::int64_t radius,
                                           double angle) {
    const TKELPto c(centerX, centerY);
    // The radius dimension runs from the centre to the point at the angle, and the centre also
    // serves as the unused side point.
    return NewDimOfType(TKEDimType::dmtRadial1, c, OnCircle(centerX, centerY, radius, angle, "A radius"), c);
}

Base::TLVXBaseItem* THostLabel::NewDimRad2(std::int64_t centerX, std::int64_t centerY, std::int64_t radius,
                                           double angle) {
    const TKELPto c(centerX, centerY);
    return NewDimOfType(TKEDimType::dmtRadial2, c, OnCircle(centerX, centerY, radius, angle, "A radius"), c);
}

Base::TLVXBaseItem* THostLabel::NewDimDia1(std::int64_t centerX, std::int64_t centerY, std::int64_t radius,
                                           double angle) {
    const TKELPto p = OnCircle(centerX, centerY, radius, angle, "A diameter");
    // The point is mirrored through the centre. Centre (100,0), r 50 and angle 0 give p (150,0)
    // and opposite (50,0). Unlike the other diameter, this dimension spans the full width.
    // NewDimOfType checks the mirrored point against the range.
    const TKELPto opposite(2 * centerX - p.bX, 2 * centerY - p.bY);
    return NewDimOfType(TKEDimType::dmtDiameter1, opposite, p, TKELPto(centerX, centerY));
}

Base::TLVXBaseItem* THostLabel::NewDimDia2(std::int64_t centerX, std::int64_t centerY, std::int64_t radius,
                                           double angle) {
    const TKELPto c(centerX, centerY);
    // Like NewDimRad2, this kind is given the centre and one point on the circle, not two opposite
    // points.
    return NewDimOfType(TKEDimType::dmtDiameter2, c, OnCircle(centerX, centerY, radius, angle, "A diameter"), c);
}

// ----------------------------------------------------------------- captions

void THostArrowLine::CalcValues(std::int16_t mode) {
    // The base calculation runs first. The caption is laid out only when the owner is a
    // THostLabel; otherwise the line stays as the base leaves it.
    TLVXBaseArrowLine::CalcValues(mode);
    if (auto* host = dynamic_cast<THostLabel*>(fOwner)) host->LayOutText(*this);
}

void THostDim::CalcValues(std::int16_t mode) {
    // Same order as for arrow lines: base values first, then the host's caption layout.
    TLVXBaseDim::CalcValues(mode);
    if (auto* host = dynamic_cast<THostLabel*>(fOwner)) host->LayOutText(*this);
}

// Only arrow lines and dimensions are handled, and any other item is left untouched. Measured
// sizes are clamped only from above, to INT32_MAX, before they are stored as 32-bit values.
void LayoutLineCaption(const Base::ITextMeasurer& measurer, Base::TLVXBaseItem& item) {
    if (auto* line = dynamic_cast<Line::TLVXBaseArrowLine*>(&item)) {
        const auto extent = measurer.Measure(line->GetDisplayText(), SpecOf(line->GetFont(), line->GetBaseFontHeight()));
        line->SetCaptionMetrics(static_cast<std::int32_t>(std::min<std::int64_t>(extent.width, INT32_MAX)),
                                static_cast<std::int32_t>(std::min<std::int64_t>(extent.ascent, INT32_MAX)),
                                static_cast<std::int32_t>(std::min<std::int64_t>(extent.descent, INT32_MAX)));
        // The gap: as wide as the caption (plus a little air), centred on the
        // middle of the line; sizes are paper sizes.
        const TKELPto a = line->GetPoint(1), b = line->GetPoint(2);
        const double length = std::hypot(double(b.bX - a.bX), double(b.bY - a.bY));
        // Half the gap is half the caption width plus a quarter of the font height, scaled from
        // paper to drawing units by DrawScale. Width 2000, height 400 and scale 2 give
        // (1000+100)*2 = 2200, so the gap is 4400 long.
        const double half = (static_cast<double>(extent.width) / 2 + line->GetBaseFontHeight() / 4.0) *
                            static_cast<double>(line->Owner()->DrawScale());
        if (length <= 0 || 2 * half >= length || line->GetDisplayText().empty()) {
            line->SetPoint(3, b);
            line->SetPoint(4, b);
            return;
        }
        // The midpoint is computed in double so that an odd difference is not cut down to a whole
        // unit before rounding.
        const double mx = a.bX + (b.bX - a.bX) / 2.0, my = a.bY + (b.bY - a.bY) / 2.0;
        const double ux = (b.bX - a.bX) / length, uy = (b.bY - a.bY) / length;
        line->SetPoint(3, TKELPto(std::llround(mx - ux * half), std::llround(my - uy * half)));
        // The gap ends lie half the gap before and after the midpoint along the line. For a at
        // (0,0), b at (10000,0) and half 2200, they land at (2800,0) and (7200,0).
        line->SetPoint(4, TKELPto(std::llround(mx + ux * half), std::llround(my + uy * half)));
    } else if (auto* dim = dynamic_cast<Line::TLVXBaseDim*>(&item)) {
        const auto* style = dim->GetDimStyle();
        // Without a style nothing is measured, and the caption width keeps whatever value it had.
        if (!style) return;
        const auto extent = measurer.Measure(dim->GetDisplayText(), SpecOf(style->fFont, style->fFont.Height));
        // Dimensions store only the width; ascent and descent are not kept for them.
        dim->SetCaptionWidth(static_cast<std::int32_t>(std::min<std::int64_t>(extent.width, INT32_MAX)));
    }
}

}  // namespace Kel::Host
