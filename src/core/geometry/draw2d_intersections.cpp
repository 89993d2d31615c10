// Intersections of TDraw2D: lines with lines, circles, ellipses and
// rectangles, circles with circles, and perpendicular feet.

#include <cmath>

#include "core/geometry/draw2d.h"
#include "core/geometry/draw2d_detail.h"
#include "core/numbers.h"

namespace Kel::Utils {

using namespace draw2d_detail;
using Types::TKELPto;

namespace {

using LD = long double;

// Below this the quadratic's leading coefficient means the two points that
// define the line coincide.
constexpr LD kCircleMinA = 1e-7L;
// The same degenerate-line test as kCircleMinA, applied after LineCrossEllipse divides by the
// radii, which shrinks the coefficient: a unit step with radii of 1000 gives a = 1e-6.
constexpr LD kEllipseMinA = 1e-12L;
// A discriminant this close to zero is a tangent: one point.
constexpr LD kTangentDisc = 1e-7L;
// A line that misses a circle by a few units still touches it: the rule
// 40 a |r| >= -disc accepts a distance d from the centre with
// d^2 - r^2 <= 10 |r|, i.e. up to about 5 units outside.
constexpr LD kNearMissFactor = 40.0L;
// Circle-circle tolerances of the integer and the double overload.
constexpr double kCircleTolInt = 1.0;
constexpr double kCircleTolDouble = 5.0;
// CrossCircles divides by the centre distance, so circles whose centres are closer than this give
// no points, even when they are identical.
constexpr double kMinCentreDistance = 1e-10;

// Result of CrossCircles. count is 0, 1 or 2, and both points are filled whenever count is
// non-zero; for count 1 they lie less than 2 * tol apart.
struct CirclePair {
    int count = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Radical-line construction: a is the distance from c1 to the chord's midpoint M along the line of
// centres, and h is half the chord. Example: c1 = (0,0), r1 = 5, c2 = (8,0), r2 = 5 gives d = 8, a
// = 64 / 16 = 4 and h = 3, so the points are (4,3) and (4,-3).
CirclePair CrossCircles(double c1x, double c1y, double r1, double c2x, double c2y, double r2,
                        double tol) {
    CirclePair out;
    const double dx = c2x - c1x, dy = c2y - c1y;
    const double d = std::hypot(dx, dy);
    // No points when the centres nearly coincide, when the circles are more than tol apart, or
    // when one lies inside the other by more than tol.
    if (d < kMinCentreDistance || d > r1 + r2 + tol || std::fabs(r1 - r2) - tol > d) return out;
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    // Within the tolerance band r1^2 - a^2 can go negative, and clamping makes h zero, a single
    // touching point.
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const double mx = c1x + a * dx / d, my = c1y + a * dy / d;
    const double ox = -dy * h / d, oy = dx * h / d;
    out.x1 = mx + ox, out.y1 = my + oy;
    out.x2 = mx - ox, out.y2 = my - oy;
    out.count = h < tol ? 1 : 2;
    return out;
}

}  // namespace

// Each line becomes a x + b y = c and is solved by Cramer's rule in long double, so products of
// int64 coordinates do not overflow. det is zero for parallel or coincident lines, or when a
// line's two points coincide. Example: (0,0)-(10,10) with (0,10)-(10,0) gives det = -200 and the
// point (5,5).
bool TDraw2D::IntersectLines(int64 x1, int64 y1, int64 x2, int64 y2, int64 x3, int64 y3,
                             int64 x4, int64 y4, bool Cross, bool EndLine, int64& x,
                             int64& y) noexcept {
    const LD a1 = static_cast<LD>(y2) - y1, b1 = static_cast<LD>(x1) - x2;
    const LD c1 = a1 * x1 + b1 * y1;
    const LD a2 = static_cast<LD>(y4) - y3, b2 = static_cast<LD>(x3) - x4;
    const LD c2 = a2 * x3 + b2 * y3;
    const LD det = a1 * b2 - a2 * b1;
    if (det == 0) return false;
    const int64 ix = Round(static_cast<double>((b2 * c1 - b1 * c2) / det));
    const int64 iy = Round(static_cast<double>((a1 * c2 - a2 * c1) / det));
    // x and y are written before the segment checks, so a false return after this line still
    // leaves the rounded crossing of the infinite lines in them.
    x = ix;
    y = iy;
    if (!Cross) return true;
    if (!EndLine) {
        const auto at = [&](int64 px, int64 py) { return ix == px && iy == py; };
        // With EndLine off, a rounded crossing that lands exactly on any of the four endpoints
        // does not count.
        if (at(x1, y1) || at(x2, y2) || at(x3, y3) || at(x4, y4)) return false;
    }
    return ValInRange(ix, x1, x2) && ValInRange(iy, y1, y2) && ValInRange(ix, x3, x4) &&
           ValInRange(iy, y3, y4);
}

// Solves |f + t d|^2 = r^2 on the infinite line through p1 and p2, with t not limited to [0,1].
// Example: (-10,0)-(10,0) against a circle at (0,0) with radius 5 gives a = 400, b = -400, c = 75
// and disc = 40000. The roots t = 0.75 and t = 0.25 give (5,0) in aPoint1 and (-5,0) in aPoint2.
// The outputs are left untouched when it returns 0.
int TDraw2D::LineCrossCircle(int64 p1x, int64 p1y, int64 p2x, int64 p2y, int64 cx, int64 cy,
                             int64 r, TKELPto& aPoint1, TKELPto& aPoint2) noexcept {
    const LD dx = static_cast<LD>(p2x) - p1x, dy = static_cast<LD>(p2y) - p1y;
    const LD fx = static_cast<LD>(p1x) - cx, fy = static_cast<LD>(p1y) - cy;
    const LD a = dx * dx + dy * dy;
    if (a <= kCircleMinA) return 0;
    const LD b = 2 * (dx * fx + dy * fy);
    const LD c = fx * fx + fy * fy - static_cast<LD>(r) * r;
    const LD disc = b * b - 4 * a * c;
    const auto at = [&](LD t) {
        return RoundPoint(static_cast<double>(p1x + t * dx), static_cast<double>(p1y + t * dy));
    };
    if (disc < 0) {
        if (r == 0 || kNearMissFactor * a * std::fabs(static_cast<LD>(r)) < -disc) return 0;
        // For a near miss, t = -b / 2a is the point of the line closest to the centre, and it is
        // reported as a single touch.
        aPoint1 = aPoint2 = at(-b / (2 * a));
        return 1;
    }
    if (std::fabs(disc) < kTangentDisc) {
        aPoint1 = aPoint2 = at(-b / (2 * a));
        return 1;
    }
    const LD root = std::sqrt(disc);
    aPoint1 = at((-b + root) / (2 * a));
    aPoint2 = at((-b - root) / (2 * a));
    return 2;
}

// Handles an axis-aligned ellipse only. The signs of rx and ry are ignored, and a zero radius
// gives 0 with the outputs untouched. In the scaled frame the disc equals 4(1 - s^2), where s is
// the line's distance from the centre. Example: (-20,0)-(20,0) with rx = 10, ry = 5 gives b = -4,
// c = 3 and disc = 4, so the points are (10,0) and (-10,0).
int TDraw2D::LineCrossEllipse(int64 p1x, int64 p1y, int64 p2x, int64 p2y, int64 cx, int64 cy,
                              int32 rx, int32 ry, TKELPto& aPoint1, TKELPto& aPoint2) noexcept {
    if (rx == 0 || ry == 0) return 0;
    const LD sx = std::fabs(static_cast<LD>(rx)), sy = std::fabs(static_cast<LD>(ry));
    // In the ellipse's scaled frame the ellipse is the unit circle.
    const LD fx = (static_cast<LD>(p1x) - cx) / sx, fy = (static_cast<LD>(p1y) - cy) / sy;
    LD dx = (static_cast<LD>(p2x) - p1x) / sx, dy = (static_cast<LD>(p2y) - p1y) / sy;
    const LD a = dx * dx + dy * dy;
    if (a <= kEllipseMinA) return 0;
    // A unit direction keeps the tangent threshold a fixed fraction of the
    // radii, however far apart the two defining points are.
    const LD len = std::sqrt(a);
    dx /= len, dy /= len;
    const LD b = 2 * (dx * fx + dy * fy);
    const LD c = fx * fx + fy * fy - 1;
    // The leading coefficient is 1 after normalising, so the 4a of the usual discriminant becomes
    // 4.
    const LD disc = b * b - 4 * c;
    const auto at = [&](LD t) {
        return RoundPoint(static_cast<double>(cx + (fx + t * dx) * sx),
                          static_cast<double>(cy + (fy + t * dy) * sy));
    };
    // The tangent test comes before the sign test, so a slightly negative disc still gives one
    // point. Unlike the circle case, there is no wider near-miss band.
    if (std::fabs(disc) < kTangentDisc) {
        aPoint1 = aPoint2 = at(-b / 2);
        return 1;
    }
    if (disc < 0) return 0;
    const LD root = std::sqrt(disc);
    aPoint1 = at((-b + root) / 2);
    aPoint2 = at((-b - root) / 2);
    return 2;
}

// Clips the segment itself (t in [0,1]) against the rectangle's four edges: first the vertical
// edges minX and maxX, then the horizontal ones. A corner hit by both a vertical and a horizontal
// edge is found twice, and add drops the rounded duplicate. Only the first two distinct points are
// kept. A segment whose two points coincide gives 0.
int TDraw2D::LineCrossRect(int64 p1x, int64 p1y, int64 p2x, int64 p2y, int64 rx1, int64 ry1,
                           int64 rx2, int64 ry2, TKELPto& aPoint1, TKELPto& aPoint2) noexcept {
    const LD minX = std::min(rx1, rx2), maxX = std::max(rx1, rx2);
    const LD minY = std::min(ry1, ry2), maxY = std::max(ry1, ry2);
    const LD dx = static_cast<LD>(p2x) - p1x, dy = static_cast<LD>(p2y) - p1y;

    TKELPto found[2];
    int count = 0;
    const auto add = [&](TKELPto p) {
        if (count == 2) return;
        for (int i = 0; i < count; ++i)
            if (found[i] == p) return;
        found[count++] = p;
    };
    if (dx != 0) {
        for (const LD x : {minX, maxX}) {
            const LD t = (x - p1x) / dx;
            const LD y = p1y + t * dy;
            if (t >= 0 && t <= 1 && y >= minY && y <= maxY)
                add({static_cast<int64>(x), Round(static_cast<double>(y))});
        }
    }
    if (dy != 0) {
        for (const LD y : {minY, maxY}) {
            const LD t = (y - p1y) / dy;
            const LD x = p1x + t * dx;
            if (t >= 0 && t <= 1 && x >= minX && x <= maxX)
                add({Round(static_cast<double>(x)), static_cast<int64>(y)});
        }
    }
    if (count > 0) aPoint1 = found[0];
    if (count > 1) aPoint2 = found[1];
    return count;
}

// Uses a tolerance of 1 unit. Both outputs are rounded and written whenever the count is non-zero,
// and they are left untouched on 0.
int TDraw2D::CircleCrossCircle(int64 c1x, int64 c1y, int64 r1, int64 c2x, int64 c2y, int64 r2,
                               TKELPto& aPoint1, TKELPto& aPoint2) noexcept {
    const CirclePair p = CrossCircles(static_cast<double>(c1x), static_cast<double>(c1y),
                                      static_cast<double>(r1), static_cast<double>(c2x),
                                      static_cast<double>(c2y), static_cast<double>(r2),
                                      kCircleTolInt);
    if (p.count == 0) return 0;
    aPoint1 = RoundPoint(p.x1, p.y1);
    aPoint2 = RoundPoint(p.x2, p.y2);
    return p.count;
}

// Same construction with a wider tolerance of 5 and no rounding.
int TDraw2D::CircleCircleIntersections(double c1x, double c1y, double r1, double c2x,
                                       double c2y, double r2, double& px1, double& py1,
                                       double& px2, double& py2) noexcept {
    const CirclePair p = CrossCircles(c1x, c1y, r1, c2x, c2y, r2, kCircleTolDouble);
    if (p.count == 0) return 0;
    px1 = p.x1, py1 = p.y1, px2 = p.x2, py2 = p.y2;
    return p.count;
}

// Finds the foot of the perpendicular from (px,py) on the line through the two points. Example:
// line (0,0)-(10,10) and point (10,0) give t = 100 / 200 = 0.5, so the foot is (5,5).
bool TDraw2D::LinePerpenFromPoint(int64 x1, int64 y1, int64 x2, int64 y2, int64 px, int64 py,
                                  bool Cross, int32& ix, int32& iy) noexcept {
    if (x1 == x2 && y1 == y2) return false;
    int64 fx = 0, fy = 0;
    if (y1 == y2) {
        // For a horizontal or vertical line, a point already on the line returns false.
        if (py == y1) return false;
        fx = px, fy = y1;
    } else if (x1 == x2) {
        if (px == x1) return false;
        fx = x1, fy = py;
    } else {
        // The foot by projection: the slope form divides by dx and by m, both
        // of which go wrong for nearly vertical or nearly horizontal lines.
        const LD dx = static_cast<LD>(x2) - x1, dy = static_cast<LD>(y2) - y1;
        const LD t = ((static_cast<LD>(px) - x1) * dx + (static_cast<LD>(py) - y1) * dy) /
                     (dx * dx + dy * dy);
        fx = Round(static_cast<double>(x1 + t * dx));
        fy = Round(static_cast<double>(y1 + t * dy));
    }
    // With Cross set, the foot must also lie within the segment's x and y extents.
    if (Cross && !(ValInRange(fx, x1, x2) && ValInRange(fy, y1, y2))) return false;
    ix = SaturateInt32(fx);
    iy = SaturateInt32(fy);
    return true;
}

}  // namespace Kel::Utils
