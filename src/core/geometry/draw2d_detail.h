#pragma once

// Helpers shared by the TDraw2D source files. Not part of the public API.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>

#include "core/geometry/draw2d.h"
#include "core/points.h"
#include "core/rounding.h"

namespace Kel::Utils::draw2d_detail {

// 128-bit products keep integer cross and dot products exact; __extension__
// marks the compiler type as intended under -Wpedantic.
__extension__ typedef __int128 int128;

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;
inline constexpr double kHalfPi = std::numbers::pi / 2.0;

// Below this a determinant of three points counts as zero (collinear).
inline constexpr double kCollinearDet = 1e-10;
// Below this both differences of a segment count as zero (a point).
inline constexpr double kZeroLength = 1e-10;

inline double Sq(double v) { return v * v; }
inline long double SqL(long double v) { return v * v; }

inline std::int64_t SaturateInt64(long double v) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    if (!(v == v)) return 0;
    if (v >= static_cast<long double>(kMax)) return kMax;
    if (v <= static_cast<long double>(kMin)) return kMin;
    return static_cast<std::int64_t>(v);
}

inline std::int64_t SaturateInt64(int128 v) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    if (v > kMax) return kMax;
    if (v < kMin) return kMin;
    return static_cast<std::int64_t>(v);
}

inline std::int32_t SaturateInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

inline std::int32_t RoundInt32(double v) { return SaturateInt32(Round(v)); }

inline Types::TKELPto RoundPoint(double x, double y) { return {Round(x), Round(y)}; }

// Into [0, 2 pi): the form used where an angle must name one direction only.
inline double FoldAngle(double a) {
    if (!std::isfinite(a)) return 0.0;
    double r = a - std::floor(a / kTwoPi) * kTwoPi;
    return r >= kTwoPi ? 0.0 : r;
}

struct Circle {
    double cx = 0;
    double cy = 0;
    double r = 0;
};

// The circle through three points, or nothing when they are collinear.
inline std::optional<Circle> CircumCircle(double x1, double y1, double x2, double y2, double x3,
                                          double y3) {
    const double ux = x2 - x1, uy = y2 - y1;
    const double vx = x3 - x2, vy = y3 - y2;
    const double d = ux * vy - uy * vx;
    if (std::fabs(d) < kCollinearDet) return std::nullopt;
    const double a = ux * (x1 + x2) + uy * (y1 + y2);
    const double b = vx * (x2 + x3) + vy * (y2 + y3);
    Circle c;
    c.cx = (vy * a - uy * b) / (2.0 * d);
    c.cy = (ux * b - vx * a) / (2.0 * d);
    c.r = std::hypot(x2 - c.cx, y2 - c.cy);
    return c;
}

struct Arc {
    double cx = 0, cy = 0, r = 0;
    double start = 0, end = 0, sweep = 0;
    bool clockWise = false;
};

// The arc from P1 through P2 to P3 about a given centre.
inline Arc ArcAbout(double cx, double cy, double r, double x1, double y1, double x2, double y2,
             double x3, double y3) {
    Arc arc{cx, cy, r};
    arc.start = TDraw2D::NormalizeAngle(std::atan2(y1 - cy, x1 - cx));
    arc.end = TDraw2D::NormalizeAngle(std::atan2(y3 - cy, x3 - cx));
    arc.clockWise = TDraw2D::CrossProduct(x1, y1, x2, y2, x3, y3) > 0;
    arc.sweep = arc.end - arc.start;
    if (arc.clockWise && arc.sweep < 0) arc.sweep += kTwoPi;
    if (!arc.clockWise && arc.sweep > 0) arc.sweep -= kTwoPi;
    return arc;
}

// The same for integer points.
inline std::optional<Circle> CircumCircle(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                          std::int64_t y2, std::int64_t x3, std::int64_t y3) {
    return CircumCircle(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                        static_cast<double>(y2), static_cast<double>(x3), static_cast<double>(y3));
}

// The arc from P1 through P2 to P3 about their exact circumscribed centre, or
// nothing when they are collinear.
inline std::optional<Arc> ArcThrough(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                     std::int64_t y2, std::int64_t x3, std::int64_t y3) {
    const auto c = CircumCircle(x1, y1, x2, y2, x3, y3);
    if (!c) return std::nullopt;
    return ArcAbout(c->cx, c->cy, c->r, static_cast<double>(x1), static_cast<double>(y1),
                    static_cast<double>(x2), static_cast<double>(y2), static_cast<double>(x3),
                    static_cast<double>(y3));
}

// Which end of a segment a pick point selects: the nearer one, and on a tie
// the one the operation names.
enum class TieEnd : std::uint8_t { First, Second };

inline bool PickSelectsFirst(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                             std::int64_t px, std::int64_t py, TieEnd onTie) {
    const long double d1 = SqL(static_cast<long double>(px) - x1) + SqL(static_cast<long double>(py) - y1);
    const long double d2 = SqL(static_cast<long double>(px) - x2) + SqL(static_cast<long double>(py) - y2);
    if (d1 == d2) return onTie == TieEnd::First;
    return d1 < d2;
}

inline bool IsZeroLength(double dx, double dy) {
    return std::fabs(dx) < kZeroLength && std::fabs(dy) < kZeroLength;
}

// The four outputs of the extend and trim family.
struct SegmentOut {
    std::int64_t& x1;
    std::int64_t& y1;
    std::int64_t& x2;
    std::int64_t& y2;

    void Set(std::int64_t ax1, std::int64_t ay1, std::int64_t ax2, std::int64_t ay2) const {
        x1 = ax1, y1 = ay1, x2 = ax2, y2 = ay2;
    }
};

}  // namespace Kel::Utils::draw2d_detail
