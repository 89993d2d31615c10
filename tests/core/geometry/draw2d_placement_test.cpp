// Rotations, placement, slots, point order, link curves and filled-circle chords.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "core/enums.h"
#include "core/geometry/draw2d.h"
#include "support/geometry_asserts.h"

namespace {

using Kel::Types::TKELAngle;
using Kel::Types::TKELk;
using Kel::Types::TKELPto;
using Kel::Types::TKELRect;
using Kel::Types::TKELSPoint;
using Kel::Types::TPoint2D;
using Kel::Types::TRectF;
using Kel::Utils::TDraw2D;
using std::int64_t;
constexpr double kPi = std::numbers::pi;
constexpr TKELAngle kTurns[] = {TKELAngle::ag0, TKELAngle::ag90, TKELAngle::ag180, TKELAngle::ag270};

// ag90 maps the offset (10, 0) from the centre to (0, -10). The rotated rectangle comes back with
// its edges reordered: turning (10, 0)-(30, 10) by ag90 puts the corners at y -10 and -30, which
// are listed as (0, -30, 10, -10).
TEST(Draw2DPlacement, QuarterTurnsOfPointsAndRectangles) {
    struct Case { TKELAngle angle; TKELPto point; TRectF rect; };
    // (15, 5) about (5, 5); the rectangle (10, 0)-(30, 10) about the origin.
    // ag90 is a quarter turn counter-clockwise on screen (toward smaller y).
    // clang-format off
    const std::vector<Case> cases = {
        {TKELAngle::ag0,   {15, 5},  {10, 0, 30, 10}},
        {TKELAngle::ag90,  {5, -5},  {0, -30, 10, -10}},
        {TKELAngle::ag180, {-5, 5},  {-30, -10, -10, 0}},
        {TKELAngle::ag270, {5, 15},  {-10, 10, 0, 30}},
    };
    // clang-format on
    for (const auto& c : cases) {
        TKELPto p{15, 5};
        TDraw2D::RotatePoint(p, TKELPto{5, 5}, c.angle);
        EXPECT_EQ(p, c.point) << "angle " << int(c.angle);

        // The floating-point point type must give the same exact result, hence the tolerance of 0.
        TKELk k{15, 5};
        TDraw2D::RotatePoint(k, TKELk{5, 5}, c.angle);
        EXPECT_POINT_NEAR(k, c.point, 0) << "angle " << int(c.angle);

        TRectF r{10, 0, 30, 10};
        TDraw2D::Rotate(r, TKELSPoint{0, 0}, c.angle);
        EXPECT_RECT_NEAR(r, c.rect, 1e-6) << "angle " << int(c.angle);
    }
}

// Integer quarter turns must compose without drift: four ag90 turns, ag90 followed by ag270, and
// two ag90 turns compared with one ag180. The centre itself is among the starts and must stay
// fixed.
TEST(Draw2DPlacement, QuarterTurnsComposeToIdentity) {
    const TKELPto centre{-7, 12};
    for (const TKELPto start : {TKELPto{3, 4}, TKELPto{-100, 250}, TKELPto{-7, 12}}) {
        TKELPto p = start;
        for (int i = 0; i < 4; ++i) TDraw2D::RotatePoint(p, centre, TKELAngle::ag90);
        EXPECT_EQ(p, start);
        TDraw2D::RotatePoint(p, centre, TKELAngle::ag90);
        TDraw2D::RotatePoint(p, centre, TKELAngle::ag270);
        EXPECT_EQ(p, start);
        TDraw2D::RotatePoint(p, centre, TKELAngle::ag90);
        TDraw2D::RotatePoint(p, centre, TKELAngle::ag90);
        TKELPto half = start;
        TDraw2D::RotatePoint(half, centre, TKELAngle::ag180);
        EXPECT_EQ(p, half);
    }
}

// Rotation by degrees turns the opposite way to ag90: +90 takes (10, 0) to (0, 10), toward larger
// y.
TEST(Draw2DPlacement, RotatePointByDegreesTurnsClockwiseOnScreen) {
    int32_t x = 10, y = 0;
    TDraw2D::RotatePoint(x, y, 0, 0, 90.0);
    EXPECT_POINT_NEAR(TKELk(x, y), TPoint2D(0, 10), 0);  // y down: +90 degrees goes down

    x = 15, y = 5;
    // The offset (10, 0) turned by 45 degrees is (7.07, 7.07). Adding the centre gives 12.07,
    // which rounds to 12.
    TDraw2D::RotatePoint(x, y, 5, 5, 45.0);
    EXPECT_POINT_NEAR(TKELk(x, y), TPoint2D(12, 12), 0);  // 5 + 7.07 rounded

    float fx = 10, fy = 0;
    TDraw2D::RotatePoint(fx, fy, 0.0f, 0.0f, -90.0);
    EXPECT_POINT_NEAR(TPoint2D(fx, fy), TPoint2D(0, -10), 1e-5);

    x = 3, y = 4;
    // A NaN angle must leave the point as it was.
    TDraw2D::RotatePoint(x, y, 0, 0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_POINT_NEAR(TKELk(x, y), TPoint2D(3, 4), 0);  // unchanged, not garbage
}

// Scales w by h uniformly to fit the window, then centres the result. In the strip case the scale
// is min(100/100, 50/200) = 0.25, giving 25 by 50. The free width of 75 halves to 37 by integer
// division, so left is 10 + 37 = 47. A zero or negative size returns the window itself.
TEST(Draw2DPlacement, CenteredRect) {
    struct Case { const char* what; int64_t w, h; TKELRect window, expected; };
    // clang-format off
    const std::vector<Case> cases = {
        {"wide into a square",  200, 100, {0, 0, 100, 100},   {0, 25, 100, 75}},
        {"tall into a strip",   100, 200, {10, 10, 110, 60},  {47, 10, 72, 60}},  // 75 div 2
        {"zero width",            0, 100, {10, 10, 110, 60},  {10, 10, 110, 60}},
        {"negative height",     100,  -5, {10, 10, 110, 60},  {10, 10, 110, 60}},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_RECT_NEAR(TDraw2D::CenteredRect(c.w, c.h, c.window), c.expected, 0) << c.what;

    // The float overload keeps the half: 37.5 gives 47.5 to 72.5.
    EXPECT_RECT_NEAR(TDraw2D::CenteredRect(100.0f, 200.0f, TRectF{10, 10, 110, 60}),
                     TRectF(47.5f, 10, 72.5f, 60), 1e-5);
    EXPECT_RECT_NEAR(TDraw2D::CenteredRect(0.0f, 200.0f, TRectF{10, 10, 110, 60}),
                     TRectF(10, 10, 110, 60), 0);
}

// The corners are the two ends offset by half the diameter, square to the segment, in the order
// listed. Equal ends give a square whose side equals the diameter, centred on the point.
TEST(Draw2DPlacement, SlotPolygon) {
    const auto slot = TDraw2D::CalculateSlotPolygon(0, 0, 10, 0, 4);
    const TPoint2D along[] = {{0, 2}, {10, 2}, {10, -2}, {0, -2}};
    for (int i = 0; i < 4; ++i) EXPECT_POINT_NEAR(slot.Corners[i], along[i], 1e-12) << "corner " << i;

    const auto square = TDraw2D::CalculateSlotPolygon(5, 5, 5, 5, 4);
    const TPoint2D around[] = {{3, 3}, {7, 3}, {7, 7}, {3, 7}};
    for (int i = 0; i < 4; ++i) EXPECT_POINT_NEAR(square.Corners[i], around[i], 1e-12) << "corner " << i;

    // Oblique: every corner is half the diameter from its end, square to the segment.
    const auto oblique = TDraw2D::CalculateSlotPolygon(1, 2, 31, 42, 10);
    // Corner 0 lies 10 / 2 = 5 from the start (1, 2), and its dot product with the direction (30,
    // 40) is 0.
    EXPECT_NEAR(std::hypot(oblique.Corners[0].X - 1, oblique.Corners[0].Y - 2), 5, 1e-12);
    EXPECT_NEAR((oblique.Corners[0].X - 1) * 30 + (oblique.Corners[0].Y - 2) * 40, 0, 1e-9);
}

TEST(Draw2DPlacement, OrderPointsSortsTheFirstThreeByX) {
    std::vector<TKELPto> pts = {{30, 0}, {10, 1}, {20, 2}, {5, 3}};
    // Although high is 3, the expected result reorders only indices 0 to 2 and leaves (5, 3) last.
    TDraw2D::OrderPoints(pts, 3);
    EXPECT_EQ(pts, (std::vector<TKELPto>{{10, 1}, {20, 2}, {30, 0}, {5, 3}}));

    std::vector<TKELPto> reversed = {{3, 0}, {2, 0}, {1, 0}};
    // Here high 2 covers all three points, which end up in ascending x.
    TDraw2D::OrderPoints(reversed, 2);
    EXPECT_EQ(reversed, (std::vector<TKELPto>{{1, 0}, {2, 0}, {3, 0}}));

    std::vector<TKELPto> two = {{9, 0}, {4, 0}, {1, 0}};
    TDraw2D::OrderPoints(two, 1);  // only points 0 ... 1 take part
    EXPECT_EQ(two, (std::vector<TKELPto>{{4, 0}, {9, 0}, {1, 0}}));
}

// With side-to-side pairs, both points take x = (0 + 100) div 2 = 50 and keep their own y. With
// top-and-bottom pairs, both take y = 60 div 2 = 30 and keep their own x. Pairs with no rule leave
// both points as they were passed in.
TEST(Draw2DPlacement, CurvePointsByLinkPositionCodes) {
    struct Case { const char* what; int c1, c2; TKELPto first, second; };
    // Ends (0, 0) and (100, 60).
    const TKELPto h1{50, 0}, h2{50, 60}, v1{0, 30}, v2{100, 30}, k1{0, 0}, k2{100, 60};
    // clang-format off
    const std::vector<Case> cases = {
        {"right side to left side",  6, 14, h1, h2},
        {"free ends",                0,  0, h1, h2},
        {"left side to right side", 14,  7, h1, h2},
        {"own numbered points",     51,  3, h1, h2},
        {"top to bottom",            3, 11, v1, v2},
        {"bottom to top",           11,  2, v1, v2},
        {"no rule: top to top",      3,  3, k1, k2},
        {"50 has no rule",          50, 50, k1, k2},
    };
    // clang-format on
    for (const auto& c : cases) {
        TKELPto a{0, 0}, b{100, 60};
        TDraw2D::CurvePoints(c.c1, c.c2, a, b);
        EXPECT_EQ(a, c.first) << c.what;
        EXPECT_EQ(b, c.second) << c.what;
    }

    // With b at (-5, -5), the midpoint x is -5 div 2 = -2, truncated toward zero rather than
    // floored to -3.
    TKELPto a{0, 0}, b{-5, -5};
    TDraw2D::CurvePoints(6, 14, a, b);
    EXPECT_EQ(a, TKELPto(-2, 0));  // -5 div 2 truncates toward zero
}

TEST(Draw2DPlacement, FilledCircleChordAngles) {
    // The chord of a circle filled to p of its height sits at height 2p - 1
    // above the centre: in the y-down frame sin(angle) = -(2p - 1) at both
    // ends, and the two ends mirror each other.
    for (const double p : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0}) {
        // Initialised to 99, so an output that is never written fails the checks.
        double from = 99, to = 99;
        TDraw2D::ArcSegment(p, false, from, to);
        EXPECT_NEAR(std::sin(to), -(2 * p - 1), 1e-12) << "p = " << p;
        EXPECT_NEAR(std::sin(from), -(2 * p - 1), 1e-12) << "p = " << p;
        EXPECT_NEAR(std::cos(from), -std::cos(to), 1e-12) << "p = " << p;

        double vFrom = 99, vTo = 99;
        // The vertical variant is the horizontal result turned back a quarter turn, with pi / 2
        // subtracted from both ends.
        TDraw2D::ArcSegment(p, true, vFrom, vTo);
        EXPECT_NEAR(vFrom, from - kPi / 2, 1e-12);
        EXPECT_NEAR(vTo, to - kPi / 2, 1e-12);
    }

    // AngleSegment gives a start and a signed sweep. For p = 0.75 the chord height is 0.5 and
    // sin(from) = -0.5, so from is -30 degrees and the filled part sweeps 240. For p = 0.25 the
    // start is +30 and the sweep 120. p = 1 starts at the top with a full sweep, and p = 0 sweeps
    // nothing. The radian flag changes only the unit.
    struct Case { double p; bool radian, vert; double from, move; };
    // clang-format off
    const std::vector<Case> cases = {
        {0.5,  true,  false, kPi, -kPi},
        {0.5,  false, false, 180, -180},
        {0.75, false, false, -30, 240},
        {0.25, false, false,  30, 120},
        {1.0,  true,  false, -kPi / 2, 2 * kPi},
        {0.0,  true,  false,  kPi / 2, 0},
        {0.75, false, true, -120, 240},     // only the start turns
        {1.5,  true,  false, -kPi / 2, 2 * kPi},   // clamped to a full circle
    };
    // clang-format on
    for (const auto& c : cases) {
        double from = 99, move = 99;
        TDraw2D::AngleSegment(c.p, c.radian, c.vert, from, move);
        EXPECT_NEAR(from, c.from, 1e-9) << "p = " << c.p;
        EXPECT_NEAR(move, c.move, 1e-9) << "p = " << c.p;
    }

    double from = 99, to = 99;
    // A NaN fill ratio must leave both outputs at their initial 99, in both functions.
    TDraw2D::ArcSegment(std::numeric_limits<double>::quiet_NaN(), false, from, to);
    TDraw2D::AngleSegment(std::numeric_limits<double>::quiet_NaN(), true, false, from, to);
    EXPECT_EQ(from, 99);
    EXPECT_EQ(to, 99);
}

}  // namespace
