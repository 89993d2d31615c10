// Point tests: on or in segments, circles, ellipses, arcs and curves; angle ranges.

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <vector>

#include "core/geometry/draw2d.h"

namespace {

using Kel::Utils::TDraw2D;
using std::int64_t;
constexpr double kPi = std::numbers::pi;

struct PointCase {
    int64_t x, y;
    int64_t gap;
    bool expected;
};

TEST(Draw2DPointTests, PointInLineMeasuresToTheClosedSegment) {
    // clang-format off
    const std::vector<PointCase> cases = {
        { 50,  3, 3, true},           // inclusive
        { 50,  4, 3, false},
        {103,  4, 5, true},           // past the end: 3-4-5 to the end point
        {104,  4, 5, false},
        {-3,   0, 3, true},
        { 50,  0, -1, false},         // a negative gap never hits
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TDraw2D::PointInLine(0, 0, 100, 0, int32_t(c.x), int32_t(c.y), int32_t(c.gap)),
                  c.expected)
            << "pointer (" << c.x << ", " << c.y << "), gap " << c.gap;

    // A zero-length segment measures to its point.
    EXPECT_TRUE(TDraw2D::PointInLine(10, 10, 10, 10, 13, 14, 5));
    EXPECT_FALSE(TDraw2D::PointInLine(10, 10, 10, 10, 13, 14, 4));
}

TEST(Draw2DPointTests, PointOnSegmentUsesBoxAndLineDistance) {
    struct Case { int64_t px, py; double tol; bool expected; };
    // clang-format off
    const std::vector<Case> cases = {
        { 50,  52, 2.0, true},        // 1.41 from the line
        { 50,  54, 2.0, false},       // 2.83 from the line
        {102, 102, 2.0, true},        // on the line, within the widened box
        {103, 103, 2.0, false},       // on the line, outside the widened box
        {103, 103, 2.5, false},       // the box widens by round(2.5) = 2
        {103, 103, 3.5, true},        // ... and by round(3.5) = 4
        { 50,  50, -1.0, false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TDraw2D::PointOnSegment(c.px, c.py, 0, 0, 100, 100, c.tol), c.expected)
            << "(" << c.px << ", " << c.py << ") tol " << c.tol;

    // A point-like segment compares each coordinate with the tolerance.
    EXPECT_TRUE(TDraw2D::PointOnSegment(6, 6, 5, 5, 5, 5, 1.5));
    EXPECT_FALSE(TDraw2D::PointOnSegment(7, 5, 5, 5, 5, 5, 1.5));
}

TEST(Draw2DPointTests, CircleDiscAndRing) {
    // Centre (0, 0), radius 10.
    // clang-format off
    const std::vector<PointCase> inCircle = {
        {6, 8, 0, true},              // exactly on the circle
        {6, 9, 0, false},
        {6, 9, 1, true},
        {0, 0, -20, false},           // gap below -r leaves nothing
    };
    const std::vector<PointCase> onCircle = {
        {0,  0, 1, false},
        {0,  9, 1, true},
        {0, 11, 1, true},
        {0, 12, 1, false},
        {0,  8, 1, false},
        {0,  0, 15, true},            // a band wider than the radius covers the centre
    };
    // clang-format on
    for (const auto& c : inCircle)
        EXPECT_EQ(TDraw2D::PointInCircle(0, 0, 10, c.x, c.y, c.gap), c.expected)
            << "(" << c.x << ", " << c.y << ") gap " << c.gap;
    for (const auto& c : onCircle)
        EXPECT_EQ(TDraw2D::PointOnCircle(0, 0, 10, c.x, c.y, c.gap), c.expected)
            << "(" << c.x << ", " << c.y << ") gap " << c.gap;
}

TEST(Draw2DPointTests, EllipseInsideAndBand) {
    struct Case { int64_t rx, ry, x, y; bool expected; };
    // clang-format off
    const std::vector<Case> inside = {
        {10, 5, 10, 0, true},
        {10, 5,  0, 5, true},
        {10, 5,  8, 3, true},         // 0.64 + 0.36 = 1, inclusive
        {10, 5,  8, 4, false},
        { 0, 5,  0, 4, true},         // zero radius: a vertical stroke, no division
        { 0, 5,  1, 0, false},
        { 0, 5,  0, 6, false},
        { 0, 0,  0, 0, true},
        { 0, 0,  1, 0, false},
    };
    // clang-format on
    for (const auto& c : inside)
        EXPECT_EQ(TDraw2D::PointInEllipse(0, 0, c.rx, c.ry, c.x, c.y), c.expected)
            << "radii " << c.rx << ", " << c.ry << " point (" << c.x << ", " << c.y << ")";

    // Radii 100 and 50, gap 10: inside radii + 5, strictly outside radii - 5.
    // clang-format off
    const std::vector<PointCase> band = {
        {100, 0, 10, true},
        {105, 0, 10, true},
        {106, 0, 10, false},
        { 95, 0, 10, false},          // on the inner ellipse is not outside it
        { 96, 0, 10, true},
        {  0, 0, 10, false},
        {  0, 0, 300, true},          // the inner ellipse vanishes
    };
    // clang-format on
    for (const auto& c : band)
        EXPECT_EQ(TDraw2D::PointOnEllipse(0, 0, 100, 50, c.x, c.y, c.gap), c.expected)
            << "(" << c.x << ", " << c.y << ") gap " << c.gap;
}

TEST(Draw2DPointTests, PointInArcTakesANegativeSweep) {
    struct Case { int64_t x, y; double start, sweep; bool expected; };
    // Radius 100, gap 2. Start pi/2 (straight down on screen) with sweep
    // -pi/2 covers the angles from 0 to pi/2, the lower right quarter.
    // clang-format off
    const std::vector<Case> cases = {
        { 71,   71, kPi / 2, -kPi / 2, true},
        {-71,   71, kPi / 2, -kPi / 2, false},
        {  0, -100, kPi / 2, -kPi / 2, false},
        { 50,   50, kPi / 2, -kPi / 2, false},   // on the angles, off the ring
        { 71,   71, 0,        kPi / 2, false},   // a positive sweep covers nothing
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TDraw2D::PointInArc(0, 0, 100, c.x, c.y, 2, c.start, c.sweep), c.expected)
            << "(" << c.x << ", " << c.y << ") start " << c.start << " sweep " << c.sweep;
}

TEST(Draw2DPointTests, PointInBezierIsStrict) {
    // A straight cubic along the x axis with samples every 3 units.
    const auto hit = [](int64_t x, int64_t y, int64_t gap) {
        return TDraw2D::PointInBezier(0, 0, 100, 0, 200, 0, 300, 0, x, y, gap);
    };
    EXPECT_TRUE(hit(150, 1, 2));
    EXPECT_FALSE(hit(150, 0, 0));  // gap 0 never hits
    EXPECT_FALSE(hit(150, 5, 5));  // exactly at the gap is not below it
    EXPECT_TRUE(hit(150, 4, 5));
    EXPECT_FALSE(hit(400, 0, 50));
}

TEST(Draw2DPointTests, CursorOnPosIsStrict) {
    struct Case { int32_t x, y; bool expected; };
    // clang-format off
    const std::vector<Case> cases = {
        {12, 12, true}, {8, 8, true}, {13, 10, false}, {7, 10, false}, {10, 13, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(TDraw2D::CursorOnPos(10, 10, c.x, c.y, 3), c.expected) << c.x << ", " << c.y;
        EXPECT_EQ(TDraw2D::CursorOnPosS(10, 10, 3, float(c.x), float(c.y)), c.expected)
            << c.x << ", " << c.y;
    }
    EXPECT_TRUE(TDraw2D::CursorOnPosS(10, 10, 3, 12.9f, 7.1f));
}

TEST(Draw2DPointTests, PosPointTellsAboveTheLine) {
    struct Case { int32_t x1, y1, x2, y2, px, py; bool expected; };
    // clang-format off
    const std::vector<Case> cases = {
        {0, 10, 100, 10,  5,  9, true},    // horizontal: smaller y is above
        {0, 10, 100, 10,  5, 10, false},
        {10, 0, 10, 100, 11,  5, true},    // vertical: to the right
        {10, 0, 10, 100, 10,  5, false},
        {0, 0, 10, 10,    5,  4, true},    // y = x
        {0, 0, 10, 10,    5,  5, false},
        {0, 0, 10, 10,    5,  6, false},
        {10, 10, 0, 0,    5,  4, true},    // the same line given backwards
        {0, 0, 1, 1000000, 1, 999999, true},   // nearly vertical: exact, no lost digits
        {0, 0, 1, 1000000, 1, 1000001, false},
        {-2000000000, 0, 2000000000, 1, 0, -1, true},  // products beyond 32 bits
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TDraw2D::PosPoint(c.x1, c.y1, c.x2, c.y2, c.px, c.py), c.expected)
            << "line (" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2 << ") point ("
            << c.px << ", " << c.py << ")";
}

TEST(Draw2DPointTests, AngleRangesWrapThroughZero) {
    struct Within { double angle, initial, final; bool expected; };
    // clang-format off
    const std::vector<Within> within = {
        {0.5, 0, 1, true},
        {1.5, 0, 1, false},
        {2 * kPi + 0.5, 0, 1, true},       // folded first
        {3.0, 2.5, -2.5, true},            // the range wraps through pi
        {0.0, 2.5, -2.5, false},
        {-kPi, 3.0, -3.0, true},
    };
    // clang-format on
    for (const auto& c : within)
        EXPECT_EQ(TDraw2D::IsAngleWithinArc(c.angle, c.initial, c.final), c.expected)
            << c.angle << " in " << c.initial << " .. " << c.final;

    struct Contains { double start, end, find; bool clockWise, expected; };
    // clang-format off
    const std::vector<Contains> contains = {
        {5, 1, 0.5, true,  true},          // swapped: the arc wraps through 0
        {5, 1, 3.0, true,  false},
        {1, 5, 3.0, true,  true},
        {1, 5, 1.0, true,  true},          // ends included
        {1, 5, 3.0, false, false},
        {1, 5, 0.5, false, true},
    };
    // clang-format on
    for (const auto& c : contains)
        EXPECT_EQ(TDraw2D::ArcContainsAngle(c.start, c.end, c.find, c.clockWise), c.expected)
            << c.find << " on " << c.start << " .. " << c.end << (c.clockWise ? " cw" : " ccw");
}

}  // namespace
