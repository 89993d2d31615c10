// Measures, products and angle arithmetic of TDraw2D.

#include <cmath>

#include "core/geometry/draw2d.h"
#include "core/geometry/draw2d_detail.h"
#include "core/numbers.h"

namespace Kel::Utils {

using namespace draw2d_detail;
using Types::TKELPto64;
using Types::TKELSPoint;

std::int64_t TDraw2D::Distance(int64 x1, int64 y1, int64 x2, int64 y2) noexcept {
    return ::Kel::Utils::Distance(x1, y1, x2, y2);
}

// Computes |cross product| / length. The length is truncated to an integer and the quotient uses
// integer division. Example: line (0,0)-(3,4) and point (4,0) give num = 16 and root = 5, so the
// result is 3, against a true distance of 3.2. A segment whose length truncates to 0 returns 0.
std::int64_t TDraw2D::DistancePointToLine(int64 px, int64 py, int64 x1, int64 y1, int64 x2,
                                          int64 y2) noexcept {
    const int128 dx = static_cast<int128>(x2) - x1;
    const int128 dy = static_cast<int128>(y2) - y1;
    const long double squares =
        static_cast<long double>(dx) * static_cast<long double>(dx) +
        static_cast<long double>(dy) * static_cast<long double>(dy);
    const auto root = SaturateInt64(std::trunc(std::sqrt(squares)));
    if (root == 0) return 0;
    // The numerator in 128 bits stays exact for any coordinates a drawing holds.
    int128 num = dy * px - dx * py + static_cast<int128>(x2) * y1 -
                   static_cast<int128>(x1) * y2;
    if (num < 0) num = -num;
    return SaturateInt64(num / root);
}

std::int64_t TDraw2D::Int64Sqrt(int64 aValue) noexcept {
    // Zero and negative inputs both return 0. The root goes through double and is truncated.
    if (aValue <= 0) return 0;
    return static_cast<int64>(std::sqrt(static_cast<double>(aValue)));
}

std::int64_t TDraw2D::DotProduct(int64 ax, int64 ay, int64 bx, int64 by) noexcept {
    // The sum is formed in 128 bits, so only the final saturation can clip it.
    return SaturateInt64(static_cast<int128>(ax) * bx + static_cast<int128>(ay) * by);
}

double TDraw2D::Magnitude(double x, double y) noexcept { return std::sqrt(x * x + y * y); }

// Gives the z component of (p2 - p1) x (p3 - p1). It is zero when the three points are collinear,
// and its sign tells on which side of p1-p2 the point p3 lies.
double TDraw2D::CrossProduct(double x1, double y1, double x2, double y2, double x3,
                             double y3) noexcept {
    return (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
}

// Gives the normal (y1 - y2, x2 - x1), the same one that PointSide and ScaledNormal use. Example:
// (0,0)-(10,0) gives (0,10).
TKELPto64 TDraw2D::VectorPerpendicular(int64 x1, int64 y1, int64 x2, int64 y2) noexcept {
    return {SaturateInt64(static_cast<int128>(y1) - y2),
            SaturateInt64(static_cast<int128>(x2) - x1)};
}

TKELSPoint TDraw2D::VectorPerpendicular(float x1, float y1, float x2, float y2) noexcept {
    return {y1 - y2, x2 - x1};
}

// Dots that normal with p - p1. It is zero on the line and has opposite signs on the two sides.
// Example: (0,0)-(10,0) with p = (5,3) gives 10 * 3 = 30.
std::int64_t TDraw2D::PointSide(int64 x1, int64 y1, int64 x2, int64 y2, int64 px,
                                int64 py) noexcept {
    const int128 nx = static_cast<int128>(y1) - y2;
    const int128 ny = static_cast<int128>(x2) - x1;
    return SaturateInt64(nx * (static_cast<int128>(px) - x1) +
                         ny * (static_cast<int128>(py) - y1));
}

// Returns the angle at vertex (x2,y2) between the rays to p1 and to p3, in degrees within [0,180].
// A zero-length or overflowing ray gives 0.
double TDraw2D::AnglePointToLine(double x1, double y1, double x2, double y2, double x3,
                                 double y3) noexcept {
    const double ax = x1 - x2, ay = y1 - y2;
    const double bx = x3 - x2, by = y3 - y2;
    const double lengths = std::hypot(ax, ay) * std::hypot(bx, by);
    if (lengths == 0.0 || !std::isfinite(lengths)) return 0.0;
    // Rounding can push the cosine a hair past +-1, where acos has no value.
    const double c = std::clamp((ax * bx + ay * by) / lengths, -1.0, 1.0);
    return std::acos(c) * 180.0 / kPi;
}

// For a and b within one turn of each other, gives the shorter way round, in [0, pi].
double TDraw2D::AngleDiff(double a, double b) noexcept {
    const double d = std::fabs(a - b);
    return d > kPi ? kTwoPi - d : d;
}

// Example: start 5.0, end 1.0 gives -4.0 + 2pi, about 2.28.
double TDraw2D::SweepCCW(double aStart, double aEnd) noexcept {
    const double s = aEnd - aStart;
    return s < 0 ? s + kTwoPi : s;
}

// Always measures a non-negative amount in the arc's own direction. A clockwise arc lifts its end
// above its start, and the other direction drops its end below its start. Equal angles give 0.
double TDraw2D::ArcSweep(double aStartAng, double aEndAng, bool aClockWise) noexcept {
    if (aClockWise) return (aEndAng < aStartAng ? aEndAng + kTwoPi : aEndAng) - aStartAng;
    return aStartAng - (aEndAng > aStartAng ? aEndAng - kTwoPi : aEndAng);
}

// Returns how far ang lies along the arc from its start, in the arc's direction, after both angles
// are normalised. The end angle plays no part.
double TDraw2D::ArcParam(double startAng, double /*endAng*/, bool aClockWise,
                         double ang) noexcept {
    const double s = NormalizeAngle(startAng);
    const double a = NormalizeAngle(ang);
    if (aClockWise) return (a < s ? a + kTwoPi : a) - s;
    return s - (a > s ? a - kTwoPi : a);
}

double TDraw2D::NormalizeAngle(double a) noexcept {
    if (!std::isfinite(a)) return 0.0;
    // 2pi itself counts as in range and is returned unchanged.
    if (a >= 0.0 && a <= kTwoPi) return a;
    // fmod is exact, so the result lies in [0, 2pi] for any angle and a
    // second normalisation keeps it; a - floor(a / 2pi) * 2pi loses every
    // digit for huge angles and lands anywhere.
    const double r = std::fmod(a, kTwoPi);
    return r < 0.0 ? r + kTwoPi : r;
}

}  // namespace Kel::Utils
