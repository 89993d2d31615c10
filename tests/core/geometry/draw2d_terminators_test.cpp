// Arrow heads and ticks at line ends.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "core/enums.h"
#include "core/geometry/draw2d.h"
#include "support/geometry_asserts.h"

namespace {

using Kel::Types::TKELAngle;
using Kel::Types::TKELPto;
using Kel::Types::TPoint2D;
using Kel::Utils::TDraw2D;
using std::int64_t;
// Value written into every output before a call, so a call that fails can be seen to leave its
// outputs untouched; no expected barb coordinate comes near it.
constexpr double kPi = std::numbers::pi;
constexpr int64_t kUnset = 777777;

// Pairs the two barb ends so a whole result compares in one EXPECT_EQ through the defaulted ==;
// the stream operator below prints both points when a comparison fails.
struct Barbs {
    TKELPto a, b;
    friend bool operator==(const Barbs&, const Barbs&) = default;
};
std::ostream& operator<<(std::ostream& os, const Barbs& s) {
    return os << "(" << s.a.bX << ", " << s.a.bY << ") and (" << s.b.bX << ", " << s.b.bY << ")";
}
const Barbs kUnsetBarbs{{kUnset, kUnset}, {kUnset, kUnset}};

// With size 10 and n = 6 the barbs open by pi/6 from the line: 10·cos30° = 8.66 back from the tip
// (100 - 8.66 rounds to 91) and 10·sin30° = 5 to each side. n = 8 gives 9.24 and 3.83, so 91 and
// ±4. The zero-length line is drawn as if it pointed right: 5 - 8.66 rounds to -4, and 5 ± 5 gives
// 10 and 0.
TEST(Draw2DTerminators, DrawArrowBarbsOpenByPiOverN) {
    struct Case { const char* what; int64_t x1, y1, x2, y2, size; float n; bool ok; Barbs out; };
    // clang-format off
    const std::vector<Case> cases = {
        {"rightward, 30 degrees",    0, 0, 100, 0, 10, 6.0f, true,  {{91, 5}, {91, -5}}},
        {"rightward, 22.5 degrees",  0, 0, 100, 0, 10, 8.0f, true,  {{91, 4}, {91, -4}}},
        {"downward on screen",       0, 0, 0, 100, 10, 6.0f, true,  {{-5, 91}, {5, 91}}},
        {"zero size",                0, 0, 100, 0,  0, 6.0f, false, kUnsetBarbs},
        {"n = 0 would divide by 0",  0, 0, 100, 0, 10, 0.0f, false, kUnsetBarbs},
        {"zero-length line: angle 0", 5, 5, 5, 5,  10, 6.0f, true,  {{-4, 10}, {-4, 0}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Reset on each pass, so a failing case must leave kUnsetBarbs itself and cannot pass on
        // leftovers from the case before.
        Barbs out = kUnsetBarbs;
        EXPECT_EQ(TDraw2D::DrawArrow(c.x1, c.y1, c.x2, c.y2, c.size, out.a.bX, out.a.bY, out.b.bX,
                                     out.b.bY, c.n),
                  c.ok)
            << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
}

TEST(Draw2DTerminators, DrawArrowBarbsAreAtTheSizeAndOpeningFromTheTip) {
    // Float overload on an oblique line, checked by its geometry.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(TDraw2D::DrawArrow(3.0f, 7.0f, 40.0f, -11.0f, 5.0f, x1, y1, x2, y2, 8.0f));
    // Each barb must lie 5 from the tip (40, -11) and turn pi/8 (n = 8) from this backward
    // direction, on either side; remainder folds the angle difference into -pi..pi before the
    // absolute value is taken.
    const double back = std::atan2(7.0 - -11.0, 3.0 - 40.0);  // from the tip toward the start
    for (const auto& [bx, by] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
        EXPECT_NEAR(std::hypot(bx - 40.0, by + 11.0), 5.0, 1e-4);
        const double turn = std::remainder(std::atan2(by + 11.0, bx - 40.0) - back, 2 * kPi);
        EXPECT_NEAR(std::fabs(turn), kPi / 8, 1e-5);
    }
}

// Size 10 and n = 6 give the same 8.66 and 5 as above, rounded to 9 and 5 and rotated by the
// quarter turn; screen y grows downward, so an up-pointing head (ag90) has its barbs at y = +9.
TEST(Draw2DTerminators, DrawArrowByQuarterTurn) {
    struct Case { TKELAngle angle; Barbs out; };
    // Tip at the origin. ag90 points up on screen, ag270 down.
    // clang-format off
    const std::vector<Case> cases = {
        {TKELAngle::ag0,   {{-9, 5}, {-9, -5}}},
        {TKELAngle::ag90,  {{5, 9}, {-5, 9}}},
        {TKELAngle::ag180, {{9, -5}, {9, 5}}},
        {TKELAngle::ag270, {{-5, -9}, {5, -9}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        Barbs out = kUnsetBarbs;
        EXPECT_TRUE(TDraw2D::DrawArrow(0, 0, 10, c.angle, out.a.bX, out.a.bY, out.b.bX, out.b.bY, 6.0f));
        EXPECT_EQ(out, c.out) << "angle " << int(c.angle);
    }

    // The float overload takes radians: pi/2 points down on screen.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // pi/2 points down, so the barbs sit above the tip at y = -10·cos30° = -8.660254, with x = ∓5.
    ASSERT_TRUE(TDraw2D::DrawArrow(0.0f, 0.0f, 10.0f, float(kPi / 2), x1, y1, x2, y2, 6.0f));
    EXPECT_POINT_NEAR(TPoint2D(x1, y1), TPoint2D(-5, -8.660254), 1e-4);
    EXPECT_POINT_NEAR(TPoint2D(x2, y2), TPoint2D(5, -8.660254), 1e-4);
}

TEST(Draw2DTerminators, DrawArrowArcFollowsTheTangent) {
    // Circle about the origin, tip at angle 0 (right). Clockwise on screen the
    // arc runs down there, so the head points down and its barbs sit above.
    Barbs out = kUnsetBarbs;
    // The tip is the point at angle 0 on radius 100, (100, 0); the barbs sit 9 back along the
    // tangent and 5 to either side of it, hence x = 95 and 105.
    ASSERT_TRUE(TDraw2D::DrawArrowArc(0, 0, 100, 0, 10, out.a.bX, out.a.bY, out.b.bX, out.b.bY, true, 6.0f));
    EXPECT_EQ(out, (Barbs{{95, -9}, {105, -9}}));
    ASSERT_TRUE(TDraw2D::DrawArrowArc(0, 0, 100, 0, 10, out.a.bX, out.a.bY, out.b.bX, out.b.bY, false, 6.0f));
    EXPECT_EQ(out, (Barbs{{105, 9}, {95, 9}}));
    // Reset so that the n = 0 failure is checked against the sentinel and not against the results
    // just above.
    out = kUnsetBarbs;
    EXPECT_FALSE(TDraw2D::DrawArrowArc(0, 0, 100, 0, 10, out.a.bX, out.a.bY, out.b.bX, out.b.bY, true, 0.0f));
    EXPECT_EQ(out, kUnsetBarbs);
}

TEST(Draw2DTerminators, TicksStandAt45DegreesThroughTheEnd) {
    Barbs out;
    // Each tick is a segment of half-length 10 at 45° centred on the end (100, 0): 10·cos45° =
    // 7.07 rounds to 7. DrawLeft and DrawRight mirror the slope.
    TDraw2D::DrawLeft(0, 0, 100, 0, 10, out.a.bX, out.a.bY, out.b.bX, out.b.bY);
    EXPECT_EQ(out, (Barbs{{93, -7}, {107, 7}}));
    TDraw2D::DrawRight(0, 0, 100, 0, 10, out.a.bX, out.a.bY, out.b.bX, out.b.bY);
    EXPECT_EQ(out, (Barbs{{93, 7}, {107, -7}}));

    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // On a downward line the tick turns with the line: its first end lies 7.07 to the right of and
    // 7.07 back from the end (0, 100).
    TDraw2D::DrawLeft(0.0f, 0.0f, 0.0f, 100.0f, 10.0f, x1, y1, x2, y2);  // downward line
    EXPECT_POINT_NEAR(TPoint2D(x1, y1), TPoint2D(7.0710678, 92.928932), 1e-4);
    EXPECT_POINT_NEAR(TPoint2D(x2, y2), TPoint2D(-7.0710678, 107.07107), 1e-4);
    TDraw2D::DrawRight(0.0f, 0.0f, 0.0f, 100.0f, 10.0f, x1, y1, x2, y2);
    EXPECT_POINT_NEAR(TPoint2D(x1, y1), TPoint2D(-7.0710678, 92.928932), 1e-4);
}

}  // namespace
