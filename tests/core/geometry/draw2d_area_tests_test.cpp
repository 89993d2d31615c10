// Area tests: segments, arcs and ellipses against rectangles.

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <vector>

#include "core/geometry/draw2d.h"

namespace {

using Kel::Types::TKELRect;
using Kel::Utils::TDraw2D;
using std::int64_t;
// Arc bounds in the cases below are angles in radians.
constexpr double kPi = std::numbers::pi;

// Each case runs twice, once with the rectangle's corners given in reverse, so
// RectangleIntersectLine is expected to order the corners itself. Boundary contact counts as a
// hit: the segment from (-10, 10) to (10, -10) meets the box only at the corner (0, 0), and a
// segment lying on y = 0 runs along the top edge. The segment from (-10, 5) to (5, -10) has x + y
// = -5 everywhere, while every point of the box has x + y >= 0, so it misses.
TEST(Draw2DAreaTests, SegmentAgainstRectangle) {
    struct Case { const char* what; int64_t x1, y1, x2, y2; bool expected; };
    // Rectangle 0..100 in both directions.
    // clang-format off
    const std::vector<Case> cases = {
        {"one end inside",          50,  50, 200, 200, true},
        {"horizontal through",     -50,  50, 150,  50, true},
        {"vertical through",        50, -10,  50, 110, true},
        {"vertical beside",        150, -10, 150, 110, false},
        {"vertical short of it",    50, -90,  50,  -1, false},
        {"diagonal cutting corner", -10, 50,  50, -10, true},
        {"diagonal missing corner", -10,  5,   5, -10, false},
        {"touching the corner",    -10,  10,  10, -10, true},
        {"stops before the box",   -50, -40, -10,   0, false},
        {"along the top edge",     -20,   0, 120,   0, true},
    };
    // clang-format on
    const TKELRect rect{0, 0, 100, 100};
    const TKELRect reversed{100, 100, 0, 0};
    for (const auto& c : cases) {
        EXPECT_EQ(TDraw2D::RectangleIntersectLine(c.x1, c.y1, c.x2, c.y2, rect), c.expected)
            << c.what;
        EXPECT_EQ(TDraw2D::RectangleIntersectLine(c.x1, c.y1, c.x2, c.y2, reversed), c.expected)
            << c.what << " (corners given in reverse)";
    }
}

// ArcIntersectsRect tests only the curve of the arc, not the sector it bounds, so a box inside the
// circle misses an arc sweeping almost all the way round. The arc starting at 3pi/2 + 0.2 wraps
// through 0 to pi/4, so it skips 3pi/2, where the top box at y = -100 sits in this y-down frame.
// The arc from pi to 2pi covers that angle. Point- and line-sized boxes, with equal corners, still
// count when the arc passes through them.
TEST(Draw2DAreaTests, ArcAgainstRectangle) {
    struct Case { const char* what; double start, end; TKELRect rect; bool expected; };
    // Circle about (0, 0) with radius 100. Angles grow clockwise on screen.
    // clang-format off
    const std::vector<Case> cases = {
        {"arc through angle 0 crosses a box on the right", -0.5, 0.5, {90, -10, 110, 10}, true},
        {"arc below misses the box on the right",           1.0, 2.0, {90, -10, 110, 10}, false},
        {"arc inside a large box",                          1.0, 2.0, {-200, -200, 200, 200}, true},
        {"box inside the circle touches no arc",            0.0, 6.2, {-10, -10, 10, 10}, false},
        {"lower-right quarter misses a box on the left",    0.0, kPi / 2, {-110, -10, -90, 10}, false},
        {"half through pi reaches the box on the left",     kPi / 2, 3 * kPi / 2, {-110, -10, -90, 10}, true},
        {"arc wrapping through 0 starts past the top box",  3 * kPi / 2 + 0.2, kPi / 4, {-10, -110, 10, -90}, false},
        {"arc from pi to 2pi crosses the top",              kPi, 2 * kPi, {-10, -110, 10, -90}, true},
        {"point-sized box on the arc's end",                0.0, 1.0, {100, 0, 100, 0}, true},
        {"point-sized box off the arc",                     0.0, 1.0, {0, 100, 0, 100}, false},
        {"line-sized box across the arc",                   -0.5, 0.5, {50, 0, 150, 0}, true},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TDraw2D::ArcIntersectsRect(0, 0, 100, c.start, c.end, c.rect), c.expected)
            << c.what;
}

// EllipseIntersectsRect treats the ellipse as filled, so a box wholly inside it counts. The corner
// case starts at (80, 40), where (80/100)^2 + (40/50)^2 = 1.28 > 1, so the box lies outside the
// ellipse although it is within the bounding box. A negative radius gives false. A zero radius
// leaves a point, or a stroke along the other axis, and that is still tested against the box.
TEST(Draw2DAreaTests, FilledEllipseAgainstRectangle) {
    struct Case { const char* what; double rx, ry; TKELRect rect; bool expected; };
    // Ellipse about (0, 0).
    // clang-format off
    const std::vector<Case> cases = {
        {"box across the right end",        100, 50, {90, -5, 200, 5},    true},
        {"box beyond the right end",        100, 50, {101, -5, 200, 5},   false},
        {"corner region: in the bounding box, outside the ellipse",
                                            100, 50, {80, 40, 200, 200},  false},
        {"box inside the ellipse",          100, 50, {-10, -10, 10, 10},  true},
        {"box containing the ellipse",      100, 50, {-500, -500, 500, 500}, true},
        {"negative radius",                 -1, 50,  {-10, -10, 10, 10},  false},
        {"point ellipse in the box",          0,  0, {-1, -1, 1, 1},      true},
        {"point ellipse outside the box",     0,  0, {1, 1, 5, 5},        false},
        {"vertical stroke reaching the box",  0, 50, {-5, 40, 5, 60},     true},
        {"vertical stroke beside the box",    0, 50, {1, 0, 5, 5},        false},
        {"horizontal stroke reaching it",    50,  0, {40, -5, 60, 5},     true},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TDraw2D::EllipseIntersectsRect(0, 0, c.rx, c.ry, c.rect), c.expected) << c.what;
}

}  // namespace
