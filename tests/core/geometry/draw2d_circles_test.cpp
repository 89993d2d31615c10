// Circles and arcs through points.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "core/geometry/draw2d.h"
#include "support/geometry_asserts.h"

namespace {

using Kel::Types::TKELPto;
using Kel::Types::TPoint2D;
using Kel::Utils::TDraw2D;
using std::int64_t;
constexpr double kPi = std::numbers::pi;
// A sentinel that no case yields, so an output still holding it proves the call did not write it.
constexpr int64_t kUnset = 777777;

// CircleTwoPoints takes the points as the ends of a diameter: the centre is their midpoint and the
// radius is half their distance, each rounded half to even in the integer overload. For (0, 0) and
// (3, 4), the centre (1.5, 2) becomes (2, 2) and the radius 2.5 becomes 2. The float overload
// keeps the fraction of the centre but still rounds the radius.
TEST(Draw2DCircles, CircleTwoPointsRoundsCentreAndRadius) {
    struct Case { double x1, y1, x2, y2; int64_t cx, cy, r; float fcx, fcy, fr; };
    // clang-format off
    const std::vector<Case> cases = {
        {0, 0, 10, 0, 5, 0, 5,  5.0f, 0.0f, 5.0f},
        {0, 0,  1, 0, 0, 0, 0,  0.5f, 0.0f, 0.0f},   // 0.5 rounds to the even 0
        {0, 0,  3, 4, 2, 2, 2,  1.5f, 2.0f, 2.0f},   // radius 2.5 rounds to 2
    };
    // clang-format on
    for (const auto& c : cases) {
        int64_t cx = 0, cy = 0, r = 0;
        EXPECT_TRUE(TDraw2D::CircleTwoPoints(c.x1, c.y1, c.x2, c.y2, cx, cy, r));
        EXPECT_EQ(TKELPto(cx, cy), TKELPto(c.cx, c.cy)) << c.x2 << ", " << c.y2;
        EXPECT_EQ(r, c.r) << c.x2 << ", " << c.y2;
        float fcx = 0, fcy = 0, fr = 0;
        EXPECT_TRUE(TDraw2D::CircleTwoPoints(c.x1, c.y1, c.x2, c.y2, fcx, fcy, fr));
        EXPECT_FLOAT_EQ(fcx, c.fcx);
        EXPECT_FLOAT_EQ(fcy, c.fcy);
        EXPECT_FLOAT_EQ(fr, c.fr);  // rounded in the float overload too
    }
}

// The points (0, 0), (10, 0) and (0, 10) give the circumcentre (5, 5) and the radius sqrt(50),
// about 7.07, which rounds to 7.
TEST(Draw2DCircles, CircleThreePoints) {
    int64_t cx = kUnset, cy = kUnset, r = kUnset;
    ASSERT_TRUE(TDraw2D::CircleThreePoints(0, 0, 10, 0, 0, 10, cx, cy, r));
    EXPECT_EQ(TKELPto(cx, cy), TKELPto(5, 5));
    EXPECT_EQ(r, 7);

    // The float centre is unrounded: it is equidistant from all three points.
    float fx = 0, fy = 0, fr = 0;
    // These points are arbitrary and not collinear, so the result is checked by equal distances
    // instead of against a precomputed centre.
    ASSERT_TRUE(TDraw2D::CircleThreePoints(-31, 17, 88, 240, 150, -60, fx, fy, fr));
    const double d1 = std::hypot(-31 - fx, 17 - fy), d2 = std::hypot(88 - fx, 240 - fy),
                 d3 = std::hypot(150 - fx, -60 - fy);
    EXPECT_NEAR(d1, d2, 1e-3);
    EXPECT_NEAR(d1, d3, 1e-3);
    EXPECT_FLOAT_EQ(fr, std::round(d1));

    // Collinear or coincident points: false, nothing written, no division by zero.
    cx = cy = r = kUnset;
    EXPECT_FALSE(TDraw2D::CircleThreePoints(0, 0, 10, 10, 20, 20, cx, cy, r));
    EXPECT_FALSE(TDraw2D::CircleThreePoints(3, 3, 3, 3, 3, 3, cx, cy, r));
    EXPECT_EQ(TKELPto(cx, cy), TKELPto(kUnset, kUnset));
    EXPECT_EQ(r, kUnset);
}

struct ArcCase {
    const char* what;
    int64_t x1, y1, x2, y2, x3, y3;
    double start, end, sweep;
    bool clockWise;
};

// In this frame (0, 10) lies at angle pi/2 and (0, -10) at 3pi/2, so angles come back normalised
// to [0, 2pi). A positive sweep goes with clockWise true: (10, 0) through (0, 10) to (-10, 0)
// sweeps +pi. The last case starts at 3pi/2 and crosses 0 to end at pi/2.
TEST(Draw2DCircles, ArcThreePointsAnglesAndDirectionInTheYDownFrame) {
    // All about the origin with radius 10. Angles grow clockwise on screen.
    // clang-format off
    const std::vector<ArcCase> cases = {
        {"through the bottom, clockwise", 10, 0, 0, 10, -10, 0,  0, kPi,  kPi, true},
        {"through the top",               10, 0, 0, -10, -10, 0, 0, kPi, -kPi, false},
        {"right side, from bottom to top", 0, 10, 10, 0, 0, -10, kPi / 2, 3 * kPi / 2, -kPi, false},
        {"right side, top to bottom: wraps through 0", 0, -10, 10, 0, 0, 10,
                                           3 * kPi / 2, kPi / 2, kPi, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        int64_t cx = kUnset, cy = kUnset, r = kUnset;
        double start = 0, end = 0, sweep = 0;
        // Preset to the wrong direction, so the check below shows that the call wrote it.
        bool cw = !c.clockWise;
        ASSERT_TRUE(TDraw2D::ArcThreePoints(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, cx, cy, r, start,
                                            end, sweep, cw))
            << c.what;
        EXPECT_EQ(TKELPto(cx, cy), TKELPto(0, 0)) << c.what;
        EXPECT_EQ(r, 10) << c.what;
        EXPECT_NEAR(start, c.start, 1e-12) << c.what;
        EXPECT_NEAR(end, c.end, 1e-12) << c.what;
        EXPECT_NEAR(sweep, c.sweep, 1e-12) << c.what;
        EXPECT_EQ(cw, c.clockWise) << c.what;

        // The middle point lies on the arc: its distance along the arc from
        // the start is less than the whole sweep.
        const double mid = std::atan2(double(c.y2), double(c.x2));
        // Here mid comes straight from atan2 and can be negative, such as -pi/2 for (0, -10), so
        // ArcParam is expected to handle an angle that is not normalised.
        EXPECT_LT(TDraw2D::ArcParam(start, end, cw, mid), std::fabs(sweep)) << c.what;
    }
}

// Rounding (1.5, 0.5) half to even gives the centre (2, 0), and the radius 1.58 gives 2. The start
// angle is then taken from that rounded centre, where (0, 0) lies straight to the left, at pi.
TEST(Draw2DCircles, ArcThreePointsIntegerOverloadMeasuresFromTheRoundedCentre) {
    // Circumscribed centre (1.5, 0.5), radius 1.58.
    int64_t cx = 0, cy = 0, r = 0;
    double start = 0, end = 0, sweep = 0;
    bool cw = false;
    ASSERT_TRUE(TDraw2D::ArcThreePoints(0, 0, 3, 0, 0, 1, cx, cy, r, start, end, sweep, cw));
    EXPECT_EQ(TKELPto(cx, cy), TKELPto(2, 0));
    EXPECT_EQ(r, 2);
    EXPECT_NEAR(start, kPi, 1e-12);  // (0, 0) seen from (2, 0)

    float fx = 0, fy = 0, fr = 0;
    // The float overload measures the start angle from the unrounded centre instead.
    ASSERT_TRUE(TDraw2D::ArcThreePoints(0, 0, 3, 0, 0, 1, fx, fy, fr, start, end, sweep, cw));
    EXPECT_POINT_NEAR(TPoint2D(fx, fy), TPoint2D(1.5, 0.5), 1e-6);
    EXPECT_NEAR(fr, std::hypot(1.5, 0.5), 1e-6);
    EXPECT_NEAR(start, TDraw2D::NormalizeAngle(std::atan2(-0.5, -1.5)), 1e-9);
}

// A straight triple and a triple with two coincident points are both rejected, and no output is
// changed, the angles and the direction included.
TEST(Draw2DCircles, ArcThreePointsRejectsCollinearPointsWithoutWriting) {
    int64_t cx = kUnset, cy = kUnset, r = kUnset;
    double start = -1, end = -1, sweep = -1;
    bool cw = true;
    EXPECT_FALSE(TDraw2D::ArcThreePoints(0, 0, 10, 0, 20, 0, cx, cy, r, start, end, sweep, cw));
    EXPECT_FALSE(TDraw2D::ArcThreePoints(4, 4, 4, 4, 9, 9, cx, cy, r, start, end, sweep, cw));
    EXPECT_EQ(cx, kUnset);
    EXPECT_EQ(r, kUnset);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(sweep, -1);
    EXPECT_TRUE(cw);
}

}  // namespace
