// Intersections: lines, circles, ellipses, rectangles and perpendicular feet.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/geometry/draw2d.h"
#include "support/geometry_asserts.h"

namespace {

using Kel::Types::TKELPto;
using Kel::Utils::TDraw2D;
using std::int64_t;

// Outputs that a failing operation must leave alone start with this value.
constexpr int64_t kUnset = 777777;
// Serves both as the preset for outputs and as the expected value wherever a call must write
// nothing.
const TKELPto kUnsetPoint{kUnset, kUnset};

// Distance from a point to the infinite line through A and B.
double LineDistance(const TKELPto& p, double ax, double ay, double bx, double by) {
    // The cross product of B - A with P - A, divided by the length of B - A. A and B must differ,
    // or the division is by zero.
    return std::fabs((bx - ax) * (p.bY - ay) - (by - ay) * (p.bX - ax)) / std::hypot(bx - ax, by - ay);
}

// Without Cross, the segments are taken as infinite lines. With Cross, the crossing must lie on
// both segments, and a crossing at the end of a segment counts only with EndLine. When these rules
// reject a crossing, the call returns false yet still writes the point. Parallel and coincident
// lines write nothing. Results are rounded half to even: y = x meets x + y = 1 at (0.5, 0.5),
// which gives (0, 0), and meets x + y = 3 at (1.5, 1.5), which gives (2, 2).
TEST(Draw2DIntersections, IntersectLines) {
    struct Case {
        const char* what;
        int64_t x1, y1, x2, y2, x3, y3, x4, y4;
        bool cross, endLine, expected;
        TKELPto point;  // kUnsetPoint when nothing may be written
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"crossing diagonals",              0, 0, 10, 10, 0, 10, 10, 0, true,  false, true,  {5, 5}},
        {"parallel",                        0, 0, 10,  0, 0,  5, 10, 5, false, false, false, kUnsetPoint},
        {"coincident",                      0, 0, 10,  0, 20, 0, 30, 0, false, false, false, kUnsetPoint},
        {"crossing beyond the segments",    0, 0,  1,  1, 10, 0, 10, 20, false, false, true, {10, 10}},
        {"beyond the segments with Cross",  0, 0,  1,  1, 10, 0, 10, 20, true,  false, false, {10, 10}},
        {"at an end point",                 0, 0, 10,  0, 5,  0,  5, 10, true,  false, false, {5, 0}},
        {"at an end point with EndLine",    0, 0, 10,  0, 5,  0,  5, 10, true,  true,  true,  {5, 0}},
        {"rounded",                         0, 0,  3,  1, 0,  1,  1,  0, false, false, true,  {1, 0}},
        {"half goes to even (down)",        0, 0,  2,  2, 0,  1,  1,  0, false, false, true,  {0, 0}},
        {"half goes to even (up)",          0, 0,  4,  4, 0,  3,  3,  0, false, false, true,  {2, 2}},
    };
    // clang-format on
    for (const auto& c : cases) {
        int64_t x = kUnset, y = kUnset;
        EXPECT_EQ(TDraw2D::IntersectLines(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, c.cross,
                                          c.endLine, x, y),
                  c.expected)
            << c.what;
        EXPECT_EQ(TKELPto(x, y), c.point) << c.what;
    }
}

// The line through the two points is infinite, so a circle beyond both points is still crossed. A
// near miss returns one point, the foot of the perpendicular from the centre, which lies off the
// circle. For r = 1000, d = 1004 gives 1008016 - 1000000 = 8016 <= 10000, while d = 1005 gives
// 10025 and no point. A single point is written into both outputs. When there are two, the one
// farther in the direction from the first defining point to the second comes first.
TEST(Draw2DIntersections, LineCrossCircleCountsNearMissesAsTouches) {
    struct Case {
        const char* what;
        int64_t p1x, p1y, p2x, p2y, r;
        int count;
        TKELPto first, second;
    };
    // Circle about the origin. A line at distance d touches when
    // d^2 - r^2 <= 10 r: for r = 1000 up to d = 1004.
    // clang-format off
    const std::vector<Case> cases = {
        {"through the centre",        -200,    0,  200,    0,  100, 2, {100, 0}, {-100, 0}},
        {"exact tangent",            -2000, 1000, 2000, 1000, 1000, 1, {0, 1000}, {0, 1000}},
        {"one unit outside",         -2000, 1001, 2000, 1001, 1000, 1, {0, 1001}, {0, 1001}},
        {"four units outside",       -2000, 1004, 2000, 1004, 1000, 1, {0, 1004}, {0, 1004}},
        {"five units outside",       -2000, 1005, 2000, 1005, 1000, 0, kUnsetPoint, kUnsetPoint},
        {"far miss",                 -2000, 3000, 2000, 3000, 1000, 0, kUnsetPoint, kUnsetPoint},
        {"coincident defining points",  50,   50,   50,   50, 1000, 0, kUnsetPoint, kUnsetPoint},
        {"zero radius, through it",   -10,     0,   10,    0,    0, 1, {0, 0}, {0, 0}},
        {"zero radius, missing it",   -10,     1,   10,    1,    0, 0, kUnsetPoint, kUnsetPoint},
        {"the line is infinite",      300,     0,  400,    0,  100, 2, {100, 0}, {-100, 0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        TKELPto a = kUnsetPoint, b = kUnsetPoint;
        EXPECT_EQ(TDraw2D::LineCrossCircle(c.p1x, c.p1y, c.p2x, c.p2y, 0, 0, c.r, a, b), c.count)
            << c.what;
        EXPECT_EQ(a, c.first) << c.what;
        EXPECT_EQ(b, c.second) << c.what;
    }
}

TEST(Draw2DIntersections, LineCrossCirclePointsLieOnLineAndCircle) {
    // An oblique line about an off-origin centre: checked against the curves
    // themselves rather than precomputed coordinates.
    TKELPto a, b;
    // The coordinates are rounded to integers, hence the tolerance of one unit.
    ASSERT_EQ(TDraw2D::LineCrossCircle(-37, 12, 410, 333, 120, 95, 250, a, b), 2);
    for (const TKELPto& p : {a, b}) {
        EXPECT_NEAR(std::hypot(p.bX - 120.0, p.bY - 95.0), 250.0, 1.0);
        EXPECT_LE(LineDistance(p, -37, 12, 410, 333), 1.0);
    }
    // The two crossings must be distinct points.
    EXPECT_NE(a, b);
}

// Unlike LineCrossCircle, there is no near-miss margin here: y = 101 misses an ellipse whose
// bottom is at y = 100, and a zero radius gives no point at all. As there, a tangent fills both
// outputs, and the point farther along the first-to-second direction comes first.
TEST(Draw2DIntersections, LineCrossEllipse) {
    struct Case {
        const char* what;
        int64_t p1x, p1y, p2x, p2y;
        int32_t rx, ry;
        int count;
        TKELPto first, second;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"along the major axis",  -300,   0, 300,   0, 200, 100, 2, {200, 0}, {-200, 0}},
        {"along the minor axis",     0, -10,   0,  10, 200, 100, 2, {0, 100}, {0, -100}},
        {"tangent at the bottom", -300, 100, 300, 100, 200, 100, 1, {0, 100}, {0, 100}},
        {"just below it",         -300, 101, 300, 101, 200, 100, 0, kUnsetPoint, kUnsetPoint},
        {"zero radius",           -300,   0, 300,   0,   0, 100, 0, kUnsetPoint, kUnsetPoint},
        {"coincident points",        5,   5,   5,   5, 200, 100, 0, kUnsetPoint, kUnsetPoint},
        // Two defining points one unit apart on a large ellipse still find
        // both crossings: the tangent test does not depend on their spacing.
        {"short defining segment",   0,   0,   1,   0, 1000000, 1000000, 2, {1000000, 0}, {-1000000, 0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        TKELPto a = kUnsetPoint, b = kUnsetPoint;
        EXPECT_EQ(TDraw2D::LineCrossEllipse(c.p1x, c.p1y, c.p2x, c.p2y, 0, 0, c.rx, c.ry, a, b),
                  c.count)
            << c.what;
        EXPECT_EQ(a, c.first) << c.what;
        EXPECT_EQ(b, c.second) << c.what;
    }

    // Oblique, off-centre: both points satisfy the ellipse equation.
    TKELPto a, b;
    ASSERT_EQ(TDraw2D::LineCrossEllipse(-50, -80, 700, 420, 300, 200, 400, 150, a, b), 2);
    for (const TKELPto& p : {a, b}) {
        // Rounded points only approximately satisfy ((x - 300) / 400)^2 + ((y - 200) / 150)^2 = 1,
        // hence the tolerance of 0.01.
        const double f = std::pow((p.bX - 300.0) / 400.0, 2) + std::pow((p.bY - 200.0) / 150.0, 2);
        EXPECT_NEAR(f, 1.0, 0.01) << "(" << p.bX << ", " << p.bY << ")";
        EXPECT_LE(LineDistance(p, -50, -80, 700, 420), 1.0);
    }
}

TEST(Draw2DIntersections, LineCrossRect) {
    struct Case {
        const char* what;
        int64_t p1x, p1y, p2x, p2y, rx1, ry1, rx2, ry2;
        int count;
        TKELPto first, second;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"through both sides",   -50,  50, 150,  50, 0, 0, 100, 100, 2, {0, 50}, {100, 50}},
        {"from inside",           50,  50, 150,  50, 0, 0, 100, 100, 1, {100, 50}, kUnsetPoint},
        {"through two corners",  -50, -50, 150, 150, 0, 0, 100, 100, 2, {0, 0}, {100, 100}},
        {"vertical",              50, -10,  50, 110, 0, 0, 100, 100, 2, {50, 0}, {50, 100}},
        {"corners reversed",     -50,  50, 150,  50, 100, 100, 0, 0, 2, {0, 50}, {100, 50}},
        {"outside",              -50, -50, -10, -10, 0, 0, 100, 100, 0, kUnsetPoint, kUnsetPoint},
        {"inside, no side cut",   10,  10,  90,  90, 0, 0, 100, 100, 0, kUnsetPoint, kUnsetPoint},
        {"rounded crossing",       0,   5,  30,   6, 10, 0, 20, 100, 2, {10, 5}, {20, 6}},
    };
    // clang-format on
    for (const auto& c : cases) {
        TKELPto a = kUnsetPoint, b = kUnsetPoint;
        EXPECT_EQ(TDraw2D::LineCrossRect(c.p1x, c.p1y, c.p2x, c.p2y, c.rx1, c.ry1, c.rx2, c.ry2, a, b),
                  c.count)
            << c.what;
        EXPECT_EQ(a, c.first) << c.what;
        EXPECT_EQ(b, c.second) << c.what;
    }
}

// Circles with a gap of one unit still count as touching, giving one point written into both
// outputs; a gap of two units gives none. Centres 100 apart with radii 100 meet at x = 50, y =
// plus or minus sqrt(7500), about 86.6, which rounds to 87, and the positive y comes first.
// Concentric circles, and one circle strictly inside the other, give 0. An inner circle touching
// the outer one gives its contact point.
TEST(Draw2DIntersections, CircleCrossCircle) {
    struct Case {
        const char* what;
        int64_t c2x, r1, r2;
        int count;
        TKELPto first, second;
    };
    // First circle about (0, 0), second about (c2x, 0).
    // clang-format off
    const std::vector<Case> cases = {
        {"one unit apart counts as touching", 201, 100, 100, 1, {100, 0}, {100, 0}},
        {"two units apart",                   202, 100, 100, 0, kUnsetPoint, kUnsetPoint},
        {"overlapping",                       100, 100, 100, 2, {50, 87}, {50, -87}},
        {"concentric",                          0, 100, 100, 0, kUnsetPoint, kUnsetPoint},
        {"one inside the other",               50, 100,  10, 0, kUnsetPoint, kUnsetPoint},
        {"touching from inside",               50, 100,  50, 1, {100, 0}, {100, 0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        TKELPto a = kUnsetPoint, b = kUnsetPoint;
        EXPECT_EQ(TDraw2D::CircleCrossCircle(0, 0, c.r1, c.c2x, 0, c.r2, a, b), c.count) << c.what;
        EXPECT_EQ(a, c.first) << c.what;
        EXPECT_EQ(b, c.second) << c.what;
    }

    // Oblique: the points lie on both circles.
    TKELPto a, b;
    // With off-axis centres, both points are checked against both circles to within one unit.
    ASSERT_EQ(TDraw2D::CircleCrossCircle(-40, 25, 300, 170, 260, 220, a, b), 2);
    for (const TKELPto& p : {a, b}) {
        EXPECT_NEAR(std::hypot(p.bX + 40.0, p.bY - 25.0), 300.0, 1.0);
        EXPECT_NEAR(std::hypot(p.bX - 170.0, p.bY - 260.0), 220.0, 1.0);
    }
}

// This double overload uses a margin of 5: centres 204 apart leave a gap of 4 and count as one
// touch, while 206 apart leave a gap of 6 and give none. The margin also collapses a shallow
// overlap. At 199.9 apart the half chord is sqrt(10000 - 99.95^2), about 3.16, which is below the
// margin, so one point is returned. At 199 apart it is about 9.99, and both points come back.
TEST(Draw2DIntersections, CircleCircleIntersectionsUsesTolerance5) {
    struct Case { double c2x; int count; };
    // clang-format off
    const std::vector<Case> cases = {
        {204.0, 1},     // four apart: a touch
        {206.0, 0},
        {199.0, 2},     // half chord 9.99
        {199.9, 1},     // half chord 3.16, below the tolerance
    };
    // clang-format on
    for (const auto& c : cases) {
        double x1 = kUnset, y1 = kUnset, x2 = kUnset, y2 = kUnset;
        EXPECT_EQ(TDraw2D::CircleCircleIntersections(0, 0, 100, c.c2x, 0, 100, x1, y1, x2, y2),
                  c.count)
            << "centres " << c.c2x << " apart";
        // The outputs are checked only when there are two points, and then against both circles to
        // within 1e-9, so they are not rounded to integers.
        if (c.count == 2) {
            EXPECT_NEAR(std::hypot(x1, y1), 100.0, 1e-9);
            EXPECT_NEAR(std::hypot(x2 - c.c2x, y2), 100.0, 1e-9);
        }
    }
}

// A point already on the line, or a zero-length line, gives false and writes nothing. Without
// Cross the foot may lie beyond the segment: from (100, 0) onto y = x it lands at (50, 50),
// outside the segment that ends at (10, 10). With Cross that same foot is rejected, and nothing is
// written.
TEST(Draw2DIntersections, LinePerpenFromPoint) {
    struct Case {
        const char* what;
        int64_t x1, y1, x2, y2, px, py;
        bool cross, expected;
        int32_t ix, iy;  // kUnset when nothing may be written
    };
    constexpr int32_t u = kUnset;
    // clang-format off
    const std::vector<Case> cases = {
        {"horizontal",                0, 0, 100, 0,   30, 40, false, true,  30, 0},
        {"on a horizontal line",      0, 0, 100, 0,   30,  0, false, false, u, u},
        {"vertical",                  0, 0, 0, 100,   40, 30, false, true,  0, 30},
        {"on a vertical line",        0, 0, 0, 100,    0, 30, false, false, u, u},
        {"zero length",               5, 5, 5,   5,   40, 30, false, false, u, u},
        {"diagonal",                  0, 0, 100, 100,  0, 100, false, true, 50, 50},
        {"foot beyond the segment",   0, 0, 10, 10,  100,   0, false, true, 50, 50},
        {"the same with Cross",       0, 0, 10, 10,  100,   0, true,  false, u, u},
        {"within the segment, Cross", 0, 0, 100, 100,  0, 100, true,  true, 50, 50},
    };
    // clang-format on
    for (const auto& c : cases) {
        int32_t ix = u, iy = u;
        EXPECT_EQ(TDraw2D::LinePerpenFromPoint(c.x1, c.y1, c.x2, c.y2, c.px, c.py, c.cross, ix, iy),
                  c.expected)
            << c.what;
        EXPECT_EQ(ix, c.ix) << c.what;
        EXPECT_EQ(iy, c.iy) << c.what;
    }
}

// The foot parameter along the direction (1, 1000) is t = 501000 / 1000001, about 0.501, so the
// exact foot is (0.501, 501.0). Its rounding, (1, 501), stays within half a unit. Taking y from
// the rounded x = 1 would give 1000 instead.
TEST(Draw2DIntersections, PerpendicularFootOnASteepLineStaysOnTheLine) {
    // Slope 1000: a foot whose y were derived from its rounded x would land
    // hundreds of units off the line.
    int32_t ix = 0, iy = 0;
    ASSERT_TRUE(TDraw2D::LinePerpenFromPoint(0, 0, 1, 1000, 1000, 500, false, ix, iy));
    const double t = (1000.0 * 1 + 500.0 * 1000) / (1.0 + 1000.0 * 1000);
    EXPECT_POINT_NEAR(TKELPto(ix, iy), Kel::Types::TPoint2D(t, 1000 * t), 0.5);
}

}  // namespace
