// Measures, products and angle arithmetic.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "core/geometry/draw2d.h"

namespace {

using Kel::Utils::TDraw2D;
using std::int64_t;
constexpr double kPi = std::numbers::pi;
constexpr double kEps = 1e-12;
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

TEST(Draw2DMeasures, DistanceIsExactOnAxesAndRoundedOtherwise) {
    struct Case { int64_t x1, y1, x2, y2, expected; };
    // clang-format off
    const std::vector<Case> cases = {
        {0, 0,  3,  4,  5},
        {0, 0,  0, -7,  7},          // axis-aligned: exact, no square root
        {9, 9,  9,  9,  0},
        {0, 0,  1,  1,  1},          // 1.414
        {0, 0,  1,  2,  2},          // 2.236
        {0, 0,  2,  3,  4},          // 3.606
        {0, 0,  3000000000, 4000000000, 5000000000},  // squares beyond int64
        {-5, 0, 5000000000000, 0, 5000000000005},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TDraw2D::Distance(c.x1, c.y1, c.x2, c.y2), c.expected)
            << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")";
}

TEST(Draw2DMeasures, DistancePointToLineUsesTruncatedIntegerDivision) {
    struct Case { int64_t px, py, x1, y1, x2, y2, expected; };
    // clang-format off
    const std::vector<Case> cases = {
        {0,  5, 0, 0, 10,  0, 5},
        {7, -3, 0, 0, 10,  0, 3},    // the line is infinite: beyond its end too
        {0,  7, 0, 0,  3,  3, 5},    // 21 div Int64Sqrt(18) = 21 div 4, true distance 4.95
        {4,  4, 0, 0,  0,  0, 0},    // a zero-length line
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TDraw2D::DistancePointToLine(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.expected)
            << "point (" << c.px << ", " << c.py << ")";
}

TEST(Draw2DMeasures, IntegerRootAndProducts) {
    EXPECT_EQ(TDraw2D::Int64Sqrt(0), 0);
    EXPECT_EQ(TDraw2D::Int64Sqrt(15), 3);
    EXPECT_EQ(TDraw2D::Int64Sqrt(16), 4);
    EXPECT_EQ(TDraw2D::Int64Sqrt(-4), 0);
    EXPECT_EQ(TDraw2D::Int64Sqrt(kMax64), 3037000499);

    EXPECT_EQ(TDraw2D::DotProduct(2, 3, 4, 5), 23);
    EXPECT_EQ(TDraw2D::DotProduct(kMax64, 0, 2, 0), kMax64);  // saturates, no overflow
    EXPECT_DOUBLE_EQ(TDraw2D::Magnitude(3, 4), 5.0);

    const auto perp = TDraw2D::VectorPerpendicular(int64_t{1}, int64_t{2}, int64_t{4}, int64_t{6});
    EXPECT_EQ(perp.X, -4);
    EXPECT_EQ(perp.Y, 3);
    const auto perpF = TDraw2D::VectorPerpendicular(1.0f, 2.0f, 4.0f, 6.0f);
    EXPECT_FLOAT_EQ(perpF.X, -4.0f);
    EXPECT_FLOAT_EQ(perpF.Y, 3.0f);
}

TEST(Draw2DMeasures, SideAndCrossProductSignsInTheYDownFrame) {
    // The line runs right; y grows downward, so (5, 5) is below it on screen.
    EXPECT_GT(TDraw2D::PointSide(0, 0, 10, 0, 5, 5), 0);
    EXPECT_LT(TDraw2D::PointSide(0, 0, 10, 0, 5, -5), 0);
    EXPECT_EQ(TDraw2D::PointSide(0, 0, 10, 0, 20, 0), 0);
    // Right, then down: a clockwise turn on screen has a positive cross product.
    EXPECT_GT(TDraw2D::CrossProduct(0, 0, 10, 0, 10, 10), 0);
    EXPECT_LT(TDraw2D::CrossProduct(0, 0, 10, 0, 10, -10), 0);
}

TEST(Draw2DMeasures, AnglePointToLineInDegrees) {
    struct Case { double x1, y1, x2, y2, x3, y3, expected; };
    // clang-format off
    const std::vector<Case> cases = {
        {10, 0, 0, 0,  0, 10,  90},
        {10, 0, 0, 0, -10, 0, 180},
        {10, 0, 0, 0,  20, 0,   0},
        {1e9, 1, 0, 0, 1e9, 1,  0},  // equal directions: no cosine above 1
        {0, 0, 0, 0,  5, 5,     0},  // a zero vector: 0, not NaN
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_NEAR(TDraw2D::AnglePointToLine(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3), c.expected,
                    1e-9)
            << "vertex (" << c.x2 << ", " << c.y2 << ")";
}

TEST(Draw2DMeasures, AngleSweepsAndParameters) {
    EXPECT_NEAR(TDraw2D::AngleDiff(0.1, 2 * kPi - 0.1), 0.2, kEps);
    EXPECT_NEAR(TDraw2D::AngleDiff(1, 2), 1, kEps);
    EXPECT_NEAR(TDraw2D::SweepCCW(1, 0.5), 2 * kPi - 0.5, kEps);
    EXPECT_NEAR(TDraw2D::SweepCCW(0.5, 1), 0.5, kEps);

    struct Sweep { double start, end; bool clockWise; double expected; };
    // clang-format off
    const std::vector<Sweep> sweeps = {
        {1, 5, true,  4},
        {5, 1, true,  2 * kPi - 4},  // clockwise wraps through 0
        {5, 1, false, 4},
        {1, 5, false, 2 * kPi - 4},
    };
    // clang-format on
    for (const auto& s : sweeps)
        EXPECT_NEAR(TDraw2D::ArcSweep(s.start, s.end, s.clockWise), s.expected, kEps)
            << s.start << " to " << s.end << (s.clockWise ? " clockwise" : " counter-clockwise");

    // The end angle plays no part; start and angle are normalised first.
    EXPECT_NEAR(TDraw2D::ArcParam(1, 123, true, 0.5), 2 * kPi - 0.5, kEps);
    EXPECT_NEAR(TDraw2D::ArcParam(1, 123, false, 0.5), 0.5, kEps);
    EXPECT_NEAR(TDraw2D::ArcParam(-kPi / 2, 0, true, 0), kPi / 2, kEps);
}

TEST(Draw2DMeasures, NormalizeAngleKeepsTwoPiAndNeverReturnsNaN) {
    struct Case { double in, expected; };
    // clang-format off
    const std::vector<Case> cases = {
        {0, 0},
        {2 * kPi, 2 * kPi},          // kept as is
        {-kPi / 2, 3 * kPi / 2},
        {7 * kPi, kPi},
        {-2 * kPi, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_NEAR(TDraw2D::NormalizeAngle(c.in), c.expected, 1e-9) << c.in;
}

TEST(Draw2DMeasures, NormalizedAnglesStayInRangeAndNormalizeToThemselves) {
    // Angles read from a file may be anything: the result must be in range
    // and stable, or a drawing changes on every save.
    for (const double a : {-1.4e231, 1e300, -1e300, -1e-300, -0.0, -1e-17, 1e17, -7.5, 123456789.123,
                           2 * kPi + 1e-15, std::nextafter(0.0, -1.0)}) {
        const double once = TDraw2D::NormalizeAngle(a);
        EXPECT_GE(once, 0.0) << a;
        EXPECT_LE(once, 2 * kPi) << a;
        EXPECT_EQ(TDraw2D::NormalizeAngle(once), once) << a;
    }
}

}  // namespace
