// Arrow heads and ticks at line ends.

#include <cmath>

#include "core/geometry/draw2d.h"
#include "core/geometry/draw2d_detail.h"

namespace Kel::Utils {

using namespace draw2d_detail;
using Types::TKELAngle;

namespace {

// Below this an arc arrow's direction is taken as exactly 0, so that heads on
// a horizontal tangent do not wobble by a rounding unit.
constexpr double kArcAngleSnap = 0.0001;
// A tick stands at 45 degrees to its line.
constexpr double kTickAngle = kPi / 4.0;

// Both ends are kept in double and converted to the caller's type only by Write.
struct TwoEnds {
    double x1, y1, x2, y2;
};

// The two ends at distance L behind the tip, turned by -+ spread from the
// direction theta.
TwoEnds Behind(double tipX, double tipY, double theta, double spread, double length) {
    // Example tip (10,0), theta 0, spread pi/6, length 5: the ends are (5.67, 2.5) and (5.67,
    // -2.5), trailing the tip. The head therefore opens by 2 * spread in all.
    return {tipX - length * std::cos(theta - spread), tipY - length * std::sin(theta - spread),
            tipX - length * std::cos(theta + spread), tipY - length * std::sin(theta + spread)};
}

// The two ends of a tick through the tip: one behind it, one ahead.
TwoEnds Through(double tipX, double tipY, double angle, double length) {
    // The tick is centred on the tip and is 2 * length long.
    const double dx = length * std::cos(angle), dy = length * std::sin(angle);
    return {tipX - dx, tipY - dy, tipX + dx, tipY + dy};
}

// n divides pi to give the half-opening of a head, so n=6 spreads each side by 30 degrees. Zero
// and non-finite n are refused.
bool ValidOpening(float n) { return n != 0.0f && std::isfinite(n); }

void Write(const TwoEnds& e, std::int64_t& x1, std::int64_t& y1, std::int64_t& x2,
           std::int64_t& y2) {
    // Integer outputs are rounded with Round; the float overload narrows without rounding.
    x1 = Round(e.x1), y1 = Round(e.y1), x2 = Round(e.x2), y2 = Round(e.y2);
}

void Write(const TwoEnds& e, float& x1, float& y1, float& x2, float& y2) {
    x1 = static_cast<float>(e.x1), y1 = static_cast<float>(e.y1);
    x2 = static_cast<float>(e.x2), y2 = static_cast<float>(e.y2);
}

// Gives the direction the head points for a quarter-turn code; ag0 and any value outside the cases
// give 0. In Behind the ends trail opposite this direction, so ag180 (pi) points the head toward
// -x.
double QuarterTurnDirection(TKELAngle angle) {
    switch (angle) {
        case TKELAngle::ag90: return -kHalfPi;
        case TKELAngle::ag180: return kPi;
        case TKELAngle::ag270: return kHalfPi;
        case TKELAngle::ag0: break;
    }
    return 0.0;
}

double Direction(double x1, double y1, double x2, double y2) {
    // Radians of the vector from the first point to the second.
    return std::atan2(y2 - y1, x2 - x1);
}

}  // namespace

bool TDraw2D::DrawArrow(int64 x1, int64 y1, int64 x2, int64 y2, int64 arrowSize, int64& x1p,
                        int64& y1p, int64& x2p, int64& y2p, float n) noexcept {
    // On a refused size or opening, false is returned and the outputs are left untouched. The head
    // sits at (x2, y2), pointing along the line from (x1, y1).
    if (arrowSize <= 0 || !ValidOpening(n)) return false;
    const double theta = Direction(static_cast<double>(x1), static_cast<double>(y1),
                                   static_cast<double>(x2), static_cast<double>(y2));
    Write(Behind(static_cast<double>(x2), static_cast<double>(y2), theta, kPi / n,
                 static_cast<double>(arrowSize)),
          x1p, y1p, x2p, y2p);
    return true;
}

bool TDraw2D::DrawArrow(float x1, float y1, float x2, float y2, float arrowSize, float& x1p,
                        float& y1p, float& x2p, float& y2p, float n) noexcept {
    // The negated test also refuses a NaN size.
    if (!(arrowSize > 0.0f) || !ValidOpening(n)) return false;
    // Same head as the integer overload, in float, with no rounding of the ends.
    Write(Behind(x2, y2, Direction(x1, y1, x2, y2), kPi / n, arrowSize), x1p, y1p, x2p, y2p);
    return true;
}

bool TDraw2D::DrawArrow(int64 x, int64 y, int64 arrowSize, TKELAngle angle, int64& x1p,
                        int64& y1p, int64& x2p, int64& y2p, float n) noexcept {
    if (arrowSize <= 0 || !ValidOpening(n)) return false;
    // The point is the tip, and the direction comes from the angle code rather than from a line.
    Write(Behind(static_cast<double>(x), static_cast<double>(y), QuarterTurnDirection(angle),
                 kPi / n, static_cast<double>(arrowSize)),
          x1p, y1p, x2p, y2p);
    return true;
}

bool TDraw2D::DrawArrow(float x, float y, float arrowSize, float angle, float& x1p, float& y1p,
                        float& x2p, float& y2p, float n) noexcept {
    // angle is used directly as radians.
    if (!(arrowSize > 0.0f) || !ValidOpening(n) || !std::isfinite(angle)) return false;
    Write(Behind(x, y, angle, kPi / n, arrowSize), x1p, y1p, x2p, y2p);
    return true;
}

bool TDraw2D::DrawArrowArc(int64 x1, int64 y1, int64 x2, int64 y2, int64 arrowSize,
                           int64& x1p, int64& y1p, int64& x2p, int64& y2p, bool clockWise,
                           float n) noexcept {
    if (!ValidOpening(n)) return false;
    // The head follows the arc's tangent at its end: the chord direction turned by a quarter turn
    // when clockwise, otherwise by three quarters. Example: chord direction -pi/2 and clockwise
    // give theta 0.
    double theta = Direction(static_cast<double>(x1), static_cast<double>(y1),
                             static_cast<double>(x2), static_cast<double>(y2)) +
                   (clockWise ? kHalfPi : 3.0 * kHalfPi);
    if (std::fabs(theta) < kArcAngleSnap) theta = 0.0;
    Write(Behind(static_cast<double>(x2), static_cast<double>(y2), theta, kPi / n,
                 static_cast<double>(arrowSize)),
          x1p, y1p, x2p, y2p);
    return true;
}

void TDraw2D::DrawLeft(int64 x1, int64 y1, int64 x2, int64 y2, int64 arrowSize, int64& x1p,
                       int64& y1p, int64& x2p, int64& y2p) noexcept {
    const double theta = Direction(static_cast<double>(x1), static_cast<double>(y1),
                                   static_cast<double>(x2), static_cast<double>(y2));
    // A tick crossing the end at +45 degrees to the line. The outputs are always written and
    // nothing is checked.
    Write(Through(static_cast<double>(x2), static_cast<double>(y2), theta + kTickAngle,
                  static_cast<double>(arrowSize)),
          x1p, y1p, x2p, y2p);
}

void TDraw2D::DrawLeft(float x1, float y1, float x2, float y2, float arrowSize, float& x1p,
                       float& y1p, float& x2p, float& y2p) noexcept {
    // Float twin of the tick, with ends not rounded.
    Write(Through(x2, y2, Direction(x1, y1, x2, y2) + kTickAngle, arrowSize), x1p, y1p, x2p,
          y2p);
}

void TDraw2D::DrawRight(int64 x1, int64 y1, int64 x2, int64 y2, int64 arrowSize, int64& x1p,
                        int64& y1p, int64& x2p, int64& y2p) noexcept {
    const double theta = Direction(static_cast<double>(x1), static_cast<double>(y1),
                                   static_cast<double>(x2), static_cast<double>(y2));
    // Mirror of DrawLeft: the tick leans -45 degrees.
    Write(Through(static_cast<double>(x2), static_cast<double>(y2), theta - kTickAngle,
                  static_cast<double>(arrowSize)),
          x1p, y1p, x2p, y2p);
}

void TDraw2D::DrawRight(float x1, float y1, float x2, float y2, float arrowSize, float& x1p,
                        float& y1p, float& x2p, float& y2p) noexcept {
    Write(Through(x2, y2, Direction(x1, y1, x2, y2) - kTickAngle, arrowSize), x1p, y1p, x2p,
          y2p);
}

}  // namespace Kel::Utils
