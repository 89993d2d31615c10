// Circles and arcs through points, for the editor's interactive construction.

#include <cmath>

#include "core/geometry/draw2d.h"
#include "core/geometry/draw2d_detail.h"

namespace Kel::Utils {

using namespace draw2d_detail;

namespace {

// The circle whose centre uses the two-diagonal formula of the editor:
// A = x1^2 - x2^2 + y1^2 - y2^2, B = x1^2 - x3^2 + y1^2 - y3^2.
std::optional<Circle> CircleOfThree(double x1, double y1, double x2, double y2, double x3,
                                    double y3) {
    // Twice the signed area of the triangle; near zero the points are collinear. For (0,0), (2,0),
    // (0,2) the value is 8, which makes a and b both -4 and gives centre (1,1) and radius sqrt 2.
    const double d = 2.0 * (x1 - x2) * (y1 - y3) - 2.0 * (y1 - y2) * (x1 - x3);
    if (std::fabs(d) < kCollinearDet) return std::nullopt;
    const double a = x1 * x1 - x2 * x2 + y1 * y1 - y2 * y2;
    const double b = x1 * x1 - x3 * x3 + y1 * y1 - y3 * y3;
    Circle c;
    c.cx = ((y1 - y3) * a - (y1 - y2) * b) / d;
    c.cy = ((x1 - x2) * b - (x1 - x3) * a) / d;
    c.r = std::hypot(x1 - c.cx, y1 - c.cy);
    return c;
}

// Copies the arc's angles and direction into the caller's out-parameters.
void WriteArc(const Arc& arc, double& angStart, double& angEnd, double& angSweep,
              bool& clockWise) {
    angStart = arc.start;
    angEnd = arc.end;
    angSweep = arc.sweep;
    clockWise = arc.clockWise;
}

}  // namespace

// The two points are treated as the ends of a diameter, so this always succeeds. For (0,0) and
// (3,4) the centre is (1.5,2) and the radius is 2.5 before Round.
bool TDraw2D::CircleTwoPoints(double x1, double y1, double x2, double y2, int64& cx, int64& cy,
                              int64& r) noexcept {
    const double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
    cx = Round(mx);
    cy = Round(my);
    r = Round(std::hypot(x1 - mx, y1 - my));
    return true;
}

// The centre stays fractional, but the radius is still rounded to a whole number.
bool TDraw2D::CircleTwoPoints(double x1, double y1, double x2, double y2, float& cx, float& cy,
                              float& r) noexcept {
    const double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
    cx = static_cast<float>(mx);
    cy = static_cast<float>(my);
    r = static_cast<float>(Round(std::hypot(x1 - mx, y1 - my)));
    return true;
}

// Fails on collinear points, and also when the radius rounds to zero or less.
bool TDraw2D::CircleThreePoints(double x1, double y1, double x2, double y2, double x3,
                                double y3, int64& cx, int64& cy, int64& r) noexcept {
    const auto c = CircleOfThree(x1, y1, x2, y2, x3, y3);
    if (!c) return false;
    cx = Round(c->cx);
    cy = Round(c->cy);
    r = Round(c->r);
    return r > 0;
}

bool TDraw2D::CircleThreePoints(double x1, double y1, double x2, double y2, double x3,
                                double y3, float& cx, float& cy, float& r) noexcept {
    const auto c = CircleOfThree(x1, y1, x2, y2, x3, y3);
    if (!c) return false;
    cx = static_cast<float>(c->cx);
    cy = static_cast<float>(c->cy);
    // The positivity check uses the rounded integer, so this overload accepts the same radii as
    // the integer one.
    const int64 rounded = Round(c->r);
    r = static_cast<float>(rounded);
    return rounded > 0;
}

bool TDraw2D::ArcThreePoints(int64 x1, int64 y1, int64 x2, int64 y2, int64 x3, int64 y3,
                             int64& cx, int64& cy, int64& r, double& angStart, double& angEnd,
                             double& angSweep, bool& ClockWise) noexcept {
    const auto exact = ArcThrough(x1, y1, x2, y2, x3, y3);
    if (!exact) return false;
    // Items store the rounded centre, so the angles are measured from it.
    cx = Round(exact->cx);
    cy = Round(exact->cy);
    r = Round(exact->r);
    const Arc arc = ArcAbout(static_cast<double>(cx), static_cast<double>(cy),
                             static_cast<double>(r), static_cast<double>(x1),
                             static_cast<double>(y1), static_cast<double>(x2),
                             static_cast<double>(y2), static_cast<double>(x3),
                             static_cast<double>(y3));
    WriteArc(arc, angStart, angEnd, angSweep, ClockWise);
    return true;
}

bool TDraw2D::ArcThreePoints(int64 x1, int64 y1, int64 x2, int64 y2, int64 x3, int64 y3,
                             float& cx, float& cy, float& r, double& angStart, double& angEnd,
                             double& angSweep, bool& ClockWise) noexcept {
    // The float overload keeps the exact centre, radius and angles, so no remeasuring is needed.
    const auto arc = ArcThrough(x1, y1, x2, y2, x3, y3);
    if (!arc) return false;
    cx = static_cast<float>(arc->cx);
    cy = static_cast<float>(arc->cy);
    r = static_cast<float>(arc->r);
    WriteArc(*arc, angStart, angEnd, angSweep, ClockWise);
    return true;
}

}  // namespace Kel::Utils
