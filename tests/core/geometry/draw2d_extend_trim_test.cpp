// Extend, trim and join: which end moves (tie rules included), where it goes,
// and what the outputs hold after a refusal.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "core/geometry/draw2d.h"

namespace {

using Kel::Types::TKELPto;
using Kel::Utils::TDraw2D;
using std::int64_t;
constexpr int64_t kUnset = 777777;

struct Seg {
    int64_t x1, y1, x2, y2;
    friend bool operator==(const Seg&, const Seg&) = default;
};
std::ostream& operator<<(std::ostream& os, const Seg& s) {
    return os << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}
constexpr Seg kUnsetSeg{kUnset, kUnset, kUnset, kUnset};

struct Case {
    const char* what;
    Seg in;
    int64_t px, py;  // the pick point
    bool ok;
    Seg out;
};

// Runs every case through op(in, pick, out) and compares result and outputs.
template <class Op>
void RunCases(const std::vector<Case>& cases, Op op) {
    for (const auto& c : cases) {
        Seg out = kUnsetSeg;
        EXPECT_EQ(op(c.in, c.px, c.py, out), c.ok) << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
}

TEST(Draw2DExtendTrim, ExtendLinesToAnInfiniteBoundary) {
    // Boundary: the vertical line x = 100 (given by a short piece of it).
    // clang-format off
    const std::vector<Case> cases = {
        {"crossing ahead of the second end", {0, 50, 50, 50},    0, 0, true,  {0, 50, 100, 50}},
        {"crossing behind the first end",    {150, 50, 200, 50}, 0, 0, true,  {200, 50, 100, 50}},
        {"already crossing it",              {50, 50, 150, 50},  0, 0, false, {50, 50, 150, 50}},
        {"parallel",                         {0, 0, 0, 50},      0, 0, false, {0, 0, 0, 50}},
        {"zero length",                      {5, 5, 5, 5},       0, 0, false, {5, 5, 5, 5}},
    };
    // clang-format on
    RunCases(cases, [](const Seg& s, int64_t px, int64_t py, Seg& o) {
        return TDraw2D::ExtendLines(100, 0, 100, 10, s.x1, s.y1, s.x2, s.y2, px, py, o.x1, o.y1, o.x2, o.y2);
    });
}

TEST(Draw2DExtendTrim, ExtendLineToCircleMovesTheNearerEndSecondOnATie) {
    // Circle about the origin with radius 100.
    // clang-format off
    const std::vector<Case> cases = {
        {"pick near the second end",     {0, 0, 50, 0},     48, 0, true,  {0, 0, 100, 0}},
        {"pick near the first end",      {0, 0, 50, 0},      2, 0, true,  {-100, 0, 50, 0}},
        {"tie: the second end moves",    {0, 0, 50, 0},     25, 9, true,  {0, 0, 100, 0}},
        {"outside, toward the circle",   {200, 0, 300, 0}, 210, 0, true,  {100, 0, 300, 0}},
        {"outside, pointing away",       {200, 0, 300, 0}, 290, 0, false, {200, 0, 300, 0}},
        {"passing beside the circle",    {0, 200, 50, 200}, 50, 200, false, {0, 200, 50, 200}},
        {"zero length",                  {7, 7, 7, 7},       7, 7, false, {7, 7, 7, 7}},
        {"oblique, 3-4-5 inside",        {0, 0, 30, 40},    30, 40, true, {0, 0, 60, 80}},
    };
    // clang-format on
    RunCases(cases, [](const Seg& s, int64_t px, int64_t py, Seg& o) {
        return TDraw2D::ExtendLineToCircle(0, 0, 100, s.x1, s.y1, s.x2, s.y2, px, py, o.x1, o.y1, o.x2, o.y2);
    });
}

TEST(Draw2DExtendTrim, ExtendLineToEllipseMovesTheFirstEndOnATie) {
    // Ellipse about the origin with radii 200 and 100.
    // clang-format off
    const std::vector<Case> cases = {
        {"pick near the second end",  {0, 0, 50, 0},  48, 0, true,  {0, 0, 200, 0}},
        {"pick near the first end",   {0, 0, 50, 0},   2, 0, true,  {-200, 0, 50, 0}},
        {"tie: the first end moves",  {0, 0, 50, 0},  25, 0, true,  {-200, 0, 50, 0}},
        {"vertical, to the bottom",   {0, 0, 0, 10},   0, 9, true,  {0, 0, 0, 100}},
        {"outside, pointing away",    {300, 0, 400, 0}, 399, 0, false, {300, 0, 400, 0}},
        {"zero length",               {7, 7, 7, 7},    7, 7, false, {7, 7, 7, 7}},
    };
    // clang-format on
    RunCases(cases, [](const Seg& s, int64_t px, int64_t py, Seg& o) {
        return TDraw2D::ExtendLineToEllipse(0, 0, 200, 100, s.x1, s.y1, s.x2, s.y2, px, py, o.x1, o.y1, o.x2, o.y2);
    });

    Seg out = kUnsetSeg;
    EXPECT_FALSE(TDraw2D::ExtendLineToEllipse(0, 0, 0, 100, 0, 0, 50, 0, 50, 0, out.x1, out.y1, out.x2, out.y2));
    EXPECT_EQ(out, (Seg{0, 0, 50, 0})) << "a zero radius leaves the segment";
}

TEST(Draw2DExtendTrim, ExtendLineToRectangleWritesOnlyOnSuccess) {
    // Rectangle 0..100, given by its corners in reverse order.
    // clang-format off
    const std::vector<Case> cases = {
        {"pick near the second end",  {20, 50, 50, 50},  48, 50, true,  {20, 50, 100, 50}},
        {"pick near the first end",   {20, 50, 50, 50},  22, 50, true,  {0, 50, 50, 50}},
        {"tie: the first end moves",  {20, 50, 50, 50},  35, 60, true,  {0, 50, 50, 50}},
        {"outside, toward the box",   {200, 50, 150, 50}, 160, 50, true, {200, 50, 100, 50}},
        {"outside, pointing away",    {150, 50, 200, 50}, 190, 50, false, kUnsetSeg},
        {"zero length",               {7, 7, 7, 7},        7, 7, false,  kUnsetSeg},
        {"diagonal to the corner",    {10, 10, 20, 20},   20, 20, true,  {10, 10, 100, 100}},
    };
    // clang-format on
    RunCases(cases, [](const Seg& s, int64_t px, int64_t py, Seg& o) {
        return TDraw2D::ExtendLineToRectangle(100, 100, 0, 0, s.x1, s.y1, s.x2, s.y2, px, py, o.x1, o.y1, o.x2, o.y2);
    });
}

TEST(Draw2DExtendTrim, ExtendLineToPolyline) {
    // An open L: (0, 100) right to (200, 100), then down to (200, 300).
    const std::vector<TKELPto> ell = {{0, 100}, {200, 100}, {200, 300}};
    // clang-format off
    const std::vector<Case> open = {
        {"down to the first leg",       {50, 10, 50, 50},  50, 48, true,  {50, 10, 50, 100}},
        {"tie: the second end moves",   {50, 10, 50, 50},  50, 30, true,  {50, 10, 50, 100}},
        {"up, away from it",            {50, 10, 50, 50},  50, 12, false, {50, 10, 50, 50}},
        {"right, to the second leg",    {150, 200, 170, 200}, 170, 200, true, {150, 200, 200, 200}},
        {"left, open: nothing there",   {170, 250, 190, 250}, 170, 250, false, {170, 250, 190, 250}},
        {"ending on it already",        {50, 10, 50, 100}, 50, 100, false, {50, 10, 50, 100}},
        {"zero length",                 {7, 7, 7, 7},       7, 7, false, {7, 7, 7, 7}},
    };
    const std::vector<Case> closed = {
        // The closing edge runs from (200, 300) back to (0, 100): y = x + 100.
        {"left, closed: to the closing edge", {170, 250, 190, 250}, 170, 250, true, {150, 250, 190, 250}},
    };
    // clang-format on
    const auto extend = [&](bool isClose) {
        return [&ell, isClose](const Seg& s, int64_t px, int64_t py, Seg& o) {
            return TDraw2D::ExtendLineToPolyline(ell, 2, s.x1, s.y1, s.x2, s.y2, px, py, isClose, o.x1, o.y1, o.x2, o.y2);
        };
    };
    RunCases(open, extend(false));
    RunCases(closed, extend(true));
}

TEST(Draw2DExtendTrim, ExtendLineToPolylineRefusesEndsBelowOne) {
    // The hit lies at y = -50: refused, and the outputs keep the input.
    const std::vector<TKELPto> above = {{-100, -50}, {300, -50}};
    Seg out = kUnsetSeg;
    EXPECT_FALSE(TDraw2D::ExtendLineToPolyline(above, 1, 50, 60, 50, 10, 50, 12, false, out.x1, out.y1, out.x2, out.y2));
    EXPECT_EQ(out, (Seg{50, 60, 50, 10}));

    // A hit at y = 1 exactly is accepted.
    const std::vector<TKELPto> atOne = {{-100, 1}, {300, 1}};
    EXPECT_TRUE(TDraw2D::ExtendLineToPolyline(atOne, 1, 50, 60, 50, 10, 50, 12, false, out.x1, out.y1, out.x2, out.y2));
    EXPECT_EQ(out, (Seg{50, 60, 50, 1}));

    // Fewer than two points, or a high that names only one.
    const std::vector<TKELPto> one = {{0, 100}};
    EXPECT_FALSE(TDraw2D::ExtendLineToPolyline(one, 0, 50, 10, 50, 50, 50, 48, false, out.x1, out.y1, out.x2, out.y2));
    EXPECT_FALSE(TDraw2D::ExtendLineToPolyline(atOne, 0, 50, 60, 50, 10, 50, 12, false, out.x1, out.y1, out.x2, out.y2));
    EXPECT_EQ(out, (Seg{50, 60, 50, 10}));
}

TEST(Draw2DExtendTrim, ExtendLineToArc) {
    // The lower half (on screen) of the circle of radius 100 about the
    // origin: through (100, 0), (0, 100), (-100, 0).
    // clang-format off
    const std::vector<Case> lower = {
        {"down to the arc",                {0, 0, 0, 50},     0, 48, true,  {0, 0, 0, 100}},
        {"tie: the second end moves",      {0, 0, 0, 50},     9, 25, true,  {0, 0, 0, 100}},
        {"up: the circle, but not the arc", {0, 0, 0, 50},    0, 2,  false, {0, 0, 0, 50}},
        // From above, the ray first meets the circle off the arc, then the
        // arc itself on the far side: it extends to the arc.
        {"through the circle to the arc",  {0, -300, 0, -200}, 0, -200, true, {0, -300, 0, 100}},
        {"to the arc's end point",         {100, -50, 100, -10}, 100, -10, true, {100, -50, 100, 0}},
        {"zero length",                    {7, 7, 7, 7},      7, 7, false, {7, 7, 7, 7}},
    };
    // clang-format on
    RunCases(lower, [](const Seg& s, int64_t px, int64_t py, Seg& o) {
        return TDraw2D::ExtendLineToArc(100, 0, 0, 100, -100, 0, s.x1, s.y1, s.x2, s.y2, px, py, o.x1, o.y1, o.x2, o.y2);
    });

    // The upper half: the arc runs from (-100, 0) growing through 3pi/2 to (100, 0).
    // clang-format off
    const std::vector<Case> upper = {
        {"up to the upper arc",   {0, 0, 0, 50}, 0, 2,  true,  {0, -100, 0, 50}},
        {"down: off the arc",     {0, 0, 0, 50}, 0, 48, false, {0, 0, 0, 50}},
    };
    // clang-format on
    RunCases(upper, [](const Seg& s, int64_t px, int64_t py, Seg& o) {
        return TDraw2D::ExtendLineToArc(100, 0, 0, -100, -100, 0, s.x1, s.y1, s.x2, s.y2, px, py, o.x1, o.y1, o.x2, o.y2);
    });

    Seg out = kUnsetSeg;
    EXPECT_FALSE(TDraw2D::ExtendLineToArc(0, 0, 50, 50, 100, 100, 0, 10, 0, 50, 0, 48, out.x1, out.y1, out.x2, out.y2));
    EXPECT_EQ(out, (Seg{0, 10, 0, 50})) << "collinear arc points";
}

TEST(Draw2DExtendTrim, TrimLineAtArcCutsTheNearerEndFirstOnATie) {
    // Lower half of the circle of radius 100 about the origin, as above.
    // clang-format off
    const std::vector<Case> cases = {
        {"one crossing, pick near the second end", {0, 0, 0, 200},   0, 180, true, {0, 0, 0, 100}},
        {"one crossing, pick near the first end",  {0, 0, 0, 200},   0, 20,  true, {0, 100, 0, 200}},
        {"one crossing, tie: the first end",       {0, 0, 0, 200},  10, 100, true, {0, 100, 0, 200}},
        // Crossings at x = +-80 (parameters 0.34375 and 0.65625, exact in
        // binary); the one nearer the pick is taken.
        {"two crossings, pick right",   {-256, 60, 256, 60},  200, 60, true, {-256, 60, 80, 60}},
        {"two crossings, pick left",    {-256, 60, 256, 60}, -200, 60, true, {-80, 60, 256, 60}},
        // Pick at the middle: equally near both crossings (the second root,
        // x = -80, wins) and both ends (the first end is cut).
        {"two crossings, double tie",   {-256, 60, 256, 60},    0, 60, true, {-80, 60, 256, 60}},
        {"crossing beyond the segment", {0, -200, 0, -150},     0, -160, false, {0, -200, 0, -150}},
        {"crossing off the arc",        {0, 0, 0, -200},        0, -150, false, {0, 0, 0, -200}},
        {"zero length",                 {7, 7, 7, 7},           7, 7, false, {7, 7, 7, 7}},
    };
    // clang-format on
    RunCases(cases, [](const Seg& s, int64_t px, int64_t py, Seg& o) {
        return TDraw2D::TrimLineAtArc(100, 0, 0, 100, -100, 0, s.x1, s.y1, s.x2, s.y2, px, py, o.x1, o.y1, o.x2, o.y2);
    });

    Seg out = kUnsetSeg;
    EXPECT_FALSE(TDraw2D::TrimLineAtArc(0, 0, 50, 50, 100, 100, 0, 0, 0, 200, 0, 180, out.x1, out.y1, out.x2, out.y2));
    EXPECT_EQ(out, (Seg{0, 0, 0, 200})) << "collinear arc points";
}

TEST(Draw2DExtendTrim, JoinLinesMeetAtTheirCrossing) {
    struct JoinCase {
        const char* what;
        Seg a, b;
        TKELPto pickA, pickB;
        bool ok;
        Seg outA, outB;
    };
    // clang-format off
    const std::vector<JoinCase> cases = {
        {"corner from two short pieces", {0, 0, 50, 0}, {100, 50, 100, 100}, {10, 0}, {100, 90},
                                         true, {0, 0, 100, 0}, {100, 100, 100, 0}},
        {"crossing: keep the picked parts", {0, 0, 100, 0}, {50, -50, 50, 50}, {80, 0}, {50, -40},
                                         true, {100, 0, 50, 0}, {50, -50, 50, 0}},
        {"crossing: the other parts",    {0, 0, 100, 0}, {50, -50, 50, 50}, {20, 0}, {50, 40},
                                         true, {0, 0, 50, 0}, {50, 50, 50, 0}},
        {"pick exactly at the crossing", {0, 0, 100, 0}, {50, -50, 50, 50}, {50, 0}, {50, 0},
                                         true, {0, 0, 50, 0}, {50, -50, 50, 0}},
        {"parallel: inputs copied",      {0, 0, 100, 0}, {0, 10, 100, 10}, {5, 0}, {5, 10},
                                         false, {0, 0, 100, 0}, {0, 10, 100, 10}},
        {"zero-length line: untouched",  {5, 5, 5, 5},   {0, 10, 100, 10}, {5, 5}, {5, 10},
                                         false, kUnsetSeg, kUnsetSeg},
    };
    // clang-format on
    for (const auto& c : cases) {
        Seg a = kUnsetSeg, b = kUnsetSeg;
        EXPECT_EQ(TDraw2D::JoinLines(c.a.x1, c.a.y1, c.a.x2, c.a.y2, c.b.x1, c.b.y1, c.b.x2, c.b.y2,
                                     c.pickA.bX, c.pickA.bY, c.pickB.bX, c.pickB.bY, a.x1, a.y1,
                                     a.x2, a.y2, b.x1, b.y1, b.x2, b.y2),
                  c.ok)
            << c.what;
        EXPECT_EQ(a, c.outA) << c.what;
        EXPECT_EQ(b, c.outB) << c.what;
    }
}

}  // namespace
