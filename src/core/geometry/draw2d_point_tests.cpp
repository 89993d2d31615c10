// Point tests of TDraw2D: is a pointer on or in a figure, or within an arc's angles.

#include <cmath>

#include "core/geometry/draw2d.h"
#include "core/geometry/draw2d_detail.h"

namespace Kel::Utils {

using namespace draw2d_detail;

namespace {

using LD = long double;

// Squared distance from P to the closed segment A-B (a point when A = B).
LD SegmentDistanceSq(LD ax, LD ay, LD bx, LD by, LD px, LD py) {
    // t places the foot of the perpendicular on A-B, 0 at A and 1 at B; outside that span the
    // nearer end is measured. Example A=(0,0), B=(10,0): P=(5,3) gives t=0.5 and 9, while P=(-4,3)
    // gives t=-0.4 and 25.
    const LD dx = bx - ax, dy = by - ay;
    const LD len2 = dx * dx + dy * dy;
    if (len2 == 0) return SqL(px - ax) + SqL(py - ay);
    const LD t = ((px - ax) * dx + (py - ay) * dy) / len2;
    if (t <= 0) return SqL(px - ax) + SqL(py - ay);
    if (t >= 1) return SqL(px - bx) + SqL(py - by);
    // Inside the span the distance is the cross product over the length.
    const LD cross = dx * (py - ay) - dy * (px - ax);
    return cross * cross / len2;
}

// Whether the offset (dx, dy) lies inside or on the axis-aligned ellipse of
// radii rx, ry. A zero radius flattens the ellipse to a segment (or a point);
// a negative one leaves nothing inside.
bool InsideOrOnEllipse(LD dx, LD dy, LD rx, LD ry) {
    // Zero radii reduce to segment or point checks. With both positive, take rx=4, ry=2 and offset
    // (2,1): 4*4+1*16=32 against 64, so the offset is inside, and rim points compare equal and
    // count.
    if (rx < 0 || ry < 0) return false;
    if (rx == 0 && ry == 0) return dx == 0 && dy == 0;
    if (rx == 0) return dx == 0 && std::fabs(dy) <= ry;
    if (ry == 0) return dy == 0 && std::fabs(dx) <= rx;
    // (dx/rx)^2 + (dy/ry)^2 <= 1 without the divisions.
    return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
}

// r - gap <= distance(P, C) <= r + gap, compared on squares.
bool WithinRing(LD dx, LD dy, LD r, LD gap) {
    // Example r=10, gap=2: d2 must lie in 64..144, so a point 9 away passes. An inner radius of
    // zero or less leaves no hole.
    const LD outer = r + gap;
    if (outer < 0) return false;
    const LD d2 = dx * dx + dy * dy;
    if (d2 > outer * outer) return false;
    const LD inner = r - gap;
    return inner <= 0 || d2 >= inner * inner;
}

}  // namespace

bool TDraw2D::PointInLine(int64 x1, int64 y1, int64 x2, int64 y2, int32 posX, int32 posY,
                          int32 gap) noexcept {
    // A negative gap rejects, while gap 0 still accepts points exactly on the segment.
    if (gap < 0) return false;
    return SegmentDistanceSq(x1, y1, x2, y2, posX, posY) <= SqL(gap);
}

bool TDraw2D::PointOnSegment(int64 px, int64 py, int64 aSX, int64 aSY, int64 aEX, int64 aEY,
                             double aTol) noexcept {
    // The negated test also rejects a NaN tolerance.
    if (!(aTol >= 0)) return false;
    const LD dx = static_cast<LD>(aEX) - aSX, dy = static_cast<LD>(aEY) - aSY;
    const LD length = std::sqrt(dx * dx + dy * dy);
    if (length < 1e-9L)
        return std::fabs(static_cast<LD>(px) - aSX) <= aTol &&
               std::fabs(static_cast<LD>(py) - aSY) <= aTol;
    // The bounding box, grown by the rounded tolerance, rejects far points before the cross
    // product is formed.
    const LD widen = static_cast<LD>(Round(aTol));
    if (px < std::min(aSX, aEX) - widen || px > std::max(aSX, aEX) + widen) return false;
    if (py < std::min(aSY, aEY) - widen || py > std::max(aSY, aEY) + widen) return false;
    // Cross over length is the distance to the line. Example S=(0,0), E=(3,4), P=(4,3), tol 1:
    // cross is -7, and 7 > 1*5, so false.
    const LD cross = dx * (static_cast<LD>(py) - aSY) - dy * (static_cast<LD>(px) - aSX);
    return std::fabs(cross) <= static_cast<LD>(aTol) * length;
}

bool TDraw2D::PointInCircle(int64 cx, int64 cy, int64 r, int64 posX, int64 posY,
                            int64 gap) noexcept {
    // A negative gap shrinks the disc, and a reach below zero holds nothing.
    const LD reach = static_cast<LD>(r) + gap;
    if (reach < 0) return false;
    return SqL(static_cast<LD>(posX) - cx) + SqL(static_cast<LD>(posY) - cy) <= reach * reach;
}

bool TDraw2D::PointOnCircle(int64 cx, int64 cy, int64 r, int64 posX, int64 posY,
                            int64 gap) noexcept {
    return WithinRing(static_cast<LD>(posX) - cx, static_cast<LD>(posY) - cy, r, gap);
}

bool TDraw2D::PointInEllipse(int64 cx, int64 cy, int64 rx, int64 ry, int64 posX,
                             int64 posY) noexcept {
    return InsideOrOnEllipse(static_cast<LD>(posX) - cx, static_cast<LD>(posY) - cy,
                             std::fabs(static_cast<LD>(rx)), std::fabs(static_cast<LD>(ry)));
}

bool TDraw2D::PointOnEllipse(int64 cx, int64 cy, int64 rx, int64 ry, int64 posX, int64 posY,
                             int64 gap) noexcept {
    // h is half the band, truncated, so gap 5 gives 2. Example rx=10, ry=6, gap=4: (9,0) is inside
    // radii 12,8 but not inside 8,4, so true.
    const int64 h = gap / 2;
    const LD dx = static_cast<LD>(posX) - cx, dy = static_cast<LD>(posY) - cy;
    const LD arx = std::fabs(static_cast<LD>(rx)), ary = std::fabs(static_cast<LD>(ry));
    return InsideOrOnEllipse(dx, dy, arx + h, ary + h) &&
           !InsideOrOnEllipse(dx, dy, arx - h, ary - h);
}

bool TDraw2D::PointInArc(int64 cx, int64 cy, int64 r, int64 posX, int64 posY, int64 aGap,
                         double dgAngStart, double dgAngSweep) noexcept {
    const LD dx = static_cast<LD>(posX) - cx, dy = static_cast<LD>(posY) - cy;
    // Distance is tested first, as in PointOnCircle. The angle is then taken by atan2 from +x
    // toward +y.
    if (!WithinRing(dx, dy, r, aGap)) return false;
    const double a = NormalizeAngle(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    return dgAngStart >= a && a >= dgAngStart + dgAngSweep;
}

bool TDraw2D::PointInBezier(int64 x0, int64 y0, int64 x1, int64 y1, int64 x2, int64 y2,
                            int64 x3, int64 y3, int64 posX, int64 posY, int64 gap) noexcept {
    // The curve is sampled 101 times, at t=0, 0.01 ... 1. A hit is strictly within gap of a
    // sample; the curve between samples is not measured.
    constexpr int kSteps = 100;
    if (gap <= 0) return false;
    const double gap2 = Sq(static_cast<double>(gap));
    for (int i = 0; i <= kSteps; ++i) {
        const double t = i / static_cast<double>(kSteps);
        const double u = 1.0 - t;
        const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        const double bx = b0 * x0 + b1 * x1 + b2 * x2 + b3 * x3;
        const double by = b0 * y0 + b1 * y1 + b2 * y2 + b3 * y3;
        if (Sq(posX - bx) + Sq(posY - by) < gap2) return true;
    }
    return false;
}

bool TDraw2D::CursorOnPos(int32 x, int32 y, int32 posX, int32 posY, int32 gap) noexcept {
    // An open square of half-side gap with edges excluded, so gap 0 never hits. The 64-bit sums
    // keep x + gap from overflowing.
    const int64 g = gap;
    return int64{x} - g < posX && posX < int64{x} + g && int64{y} - g < posY &&
           posY < int64{y} + g;
}

bool TDraw2D::CursorOnPosS(int32 x, int32 y, int32 gap, float posX, float posY) noexcept {
    const double g = gap;
    return x - g < posX && posX < x + g && y - g < posY && posY < y + g;
}

bool TDraw2D::PosPoint(int32 x1, int32 y1, int32 x2, int32 y2, int32 px, int32 py) noexcept {
    // True on the smaller-y side of the line. A vertical line has no such side, so the right side,
    // px > x1, is used instead.
    if (y1 == y2) return py < y1;
    if (x1 == x2) return px > x1;
    // m * px + (y1 - m * x1) > py with m = dy / dx, multiplied out by dx so
    // that steep lines need no division and keep their exact sign.
    const int64 dx = int64{x2} - x1, dy = int64{y2} - y1;
    // Example (0,0)-(10,10), P=(5,2): 50 > 20, so true, since the line is at y=5 there. A negative
    // dx flips the comparison.
    const int128 lhs = static_cast<int128>(dy) * (int64{px} - x1);
    const int128 rhs = static_cast<int128>(int64{py} - y1) * dx;
    return dx > 0 ? lhs > rhs : lhs < rhs;
}

bool TDraw2D::IsAngleWithinArc(double angle, double initialAngle, double finalAngle) noexcept {
    const auto fold = [](double x) {
        // Folds finite radians into [-pi, pi), so 3pi/2 becomes -pi/2; a non-finite angle gives 0.
        return std::isfinite(x) ? x - std::floor((x + kPi) / kTwoPi) * kTwoPi : 0.0;
    };
    const double a = fold(angle), i = fold(initialAngle), f = fold(finalAngle);
    if (f >= i) return i <= a && a <= f;
    // Here the arc wraps past pi, as from 170 to -170 degrees.
    return a >= i || a <= f;
}

bool TDraw2D::ArcContainsAngle(double angStart, double angEnd, double angFind,
                               bool ClockWise) noexcept {
    // Angles are compared unfolded. Swapping the ends and flipping the direction keeps the same
    // arc, so start <= end afterwards. Example 200, 100, clockwise becomes 100..200
    // counter-clockwise, so 150 is outside.
    if (angStart > angEnd) {
        std::swap(angStart, angEnd);
        ClockWise = !ClockWise;
    }
    if (ClockWise) return angStart <= angFind && angFind <= angEnd;
    return angFind <= angStart || angFind >= angEnd;
}

}  // namespace Kel::Utils
