// Degenerate input across the toolkit: coincident points, zero lengths and
// radii, collinear triples and non-finite values answer false, 0 or the
// input, and never produce NaN.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "core/geometry/draw2d.h"

namespace {

using Kel::Types::TKELRect;
using Kel::Types::TRectF;
using Kel::Utils::TDraw2D;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Preset for every float output, so an output that a call leaves alone stays finite and can be
// compared against it.
constexpr float kSet = 42.0f;

// Returns false on the first NaN or infinity; an empty list counts as finite.
bool AllFinite(std::initializer_list<double> values) {
    for (const double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Each lambda returns true when the call answered as its degenerate case requires, negating the
// calls that must refuse. Slots that a call does not fill keep kSet, and all four must be finite
// afterwards.
TEST(Draw2DDegenerate, FloatOutputsStayFinite) {
    struct Case {
        const char* what;
        std::function<bool(float&, float&, float&, float&)> run;
    };
    // Each case fills four floats (preset to kSet); whatever it writes must be finite.
    // clang-format off
    const std::vector<Case> cases = {
        {"DrawParallelLine, zero length", [](float& a, float& b, float& c, float& d) {
            return !TDraw2D::DrawParallelLine(3.0f, 3.0f, 3.0f, 3.0f, 5.0f, a, b, c, d); }},
        {"CircleThreePoints, collinear", [](float& a, float& b, float& c, float&) {
            return !TDraw2D::CircleThreePoints(0, 0, 1, 1, 2, 2, a, b, c); }},
        {"CircleThreePoints, coincident", [](float& a, float& b, float& c, float&) {
            return !TDraw2D::CircleThreePoints(4, 4, 4, 4, 4, 4, a, b, c); }},
        {"DrawArrow, zero-length line", [](float& a, float& b, float& c, float& d) {
            // Unlike the refusals around it, a zero-length line is expected to make this DrawArrow
            // overload return true.
            return TDraw2D::DrawArrow(1.0f, 1.0f, 1.0f, 1.0f, 2.0f, a, b, c, d, 6.0f); }},
        {"DrawArrow, n = 0", [](float& a, float& b, float& c, float& d) {
            return !TDraw2D::DrawArrow(0.0f, 0.0f, 2.0f, 0.0f, a, b, c, d, 0.0f); }},
        {"DrawLeft, zero-length line", [](float& a, float& b, float& c, float& d) {
            TDraw2D::DrawLeft(1.0f, 1.0f, 1.0f, 1.0f, 2.0f, a, b, c, d); return true; }},
        {"RotatePoint, NaN angle", [](float& a, float& b, float&, float&) {
            // A NaN angle must leave the point exactly as it was.
            TDraw2D::RotatePoint(a, b, 0.0f, 0.0f, kNaN); return a == kSet && b == kSet; }},
        {"CenteredRect, empty window", [](float& a, float& b, float& c, float& d) {
            const TRectF r = TDraw2D::CenteredRect(3.0f, 4.0f, TRectF{5, 5, 5, 5});
            a = r.Left, b = r.Top, c = r.Right, d = r.Bottom; return true; }},
        {"CenteredRect, zero original", [](float& a, float& b, float& c, float& d) {
            const TRectF r = TDraw2D::CenteredRect(0.0f, 0.0f, TRectF{0, 0, 10, 10});
            // A zero-sized original yields the window unchanged.
            a = r.Left, b = r.Top, c = r.Right, d = r.Bottom; return r == TRectF{0, 0, 10, 10}; }},
    };
    // clang-format on
    for (const auto& c : cases) {
        float a = kSet, b = kSet, d1 = kSet, d2 = kSet;
        EXPECT_TRUE(c.run(a, b, d1, d2)) << c.what;
        EXPECT_TRUE(AllFinite({a, b, d1, d2})) << c.what << ": " << a << ", " << b << ", " << d1 << ", " << d2;
    }
}

// Concentric equal circles, and two zero-radius circles at one centre, both give 0 intersections,
// and the preset outputs must not turn into NaN.
TEST(Draw2DDegenerate, DoubleResultsStayFinite) {
    double x1 = 1, y1 = 1, x2 = 1, y2 = 1;
    EXPECT_EQ(TDraw2D::CircleCircleIntersections(5, 5, 10, 5, 5, 10, x1, y1, x2, y2), 0);
    EXPECT_EQ(TDraw2D::CircleCircleIntersections(5, 5, 0, 5, 5, 0, x1, y1, x2, y2), 0);
    EXPECT_TRUE(AllFinite({x1, y1, x2, y2}));

    // A slot of zero length and zero width must still yield finite corners.
    const auto slot = TDraw2D::CalculateSlotPolygon(2, 2, 2, 2, 0);
    for (const auto& p : slot.Corners) EXPECT_TRUE(AllFinite({p.X, p.Y}));

    EXPECT_TRUE(std::isfinite(TDraw2D::AnglePointToLine(0, 0, 0, 0, 0, 0)));
    // ArcParam must still return a finite number when its angles are NaN.
    EXPECT_TRUE(std::isfinite(TDraw2D::ArcParam(kNaN, 0, true, kNaN)));

    double from = 0, to = 0;
    TDraw2D::ArcSegment(-3.0, false, from, to);  // clamped to an empty circle
    EXPECT_TRUE(AllFinite({from, to}));
    // An angle of 7.0, beyond 2pi, must give finite bounds.
    TDraw2D::AngleSegment(7.0, false, true, from, to);
    EXPECT_TRUE(AllFinite({from, to}));
}

// Degenerate or NaN input makes these predicates answer false, except where zero-size shapes act
// as points. A radius-0 arc and a zero-length segment each hit the box when their single point (5,
// 5) lies inside it.
TEST(Draw2DDegenerate, TestsAnswerFalseInsteadOfFailing) {
    const TKELRect box{0, 0, 10, 10};
    EXPECT_FALSE(TDraw2D::EllipseIntersectsRect(5, 5, kNaN, 3, box));
    EXPECT_FALSE(TDraw2D::ArcIntersectsRect(50, 50, 5, kNaN, kNaN, box));
    EXPECT_TRUE(TDraw2D::ArcIntersectsRect(5, 5, 0, 0, 1, box));  // a radius-0 arc is its centre
    EXPECT_FALSE(TDraw2D::PointOnSegment(1, 1, 0, 0, 10, 10, kNaN));
    EXPECT_TRUE(TDraw2D::RectangleIntersectLine(5, 5, 5, 5, box));  // a point-like segment
    EXPECT_FALSE(TDraw2D::RectangleIntersectLine(20, 20, 20, 20, box));
    // The first eight arguments are zero in both calls; only the last three differ, and they alone
    // decide the answer here.
    EXPECT_FALSE(TDraw2D::PointInBezier(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(TDraw2D::PointInBezier(0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2));
    EXPECT_FALSE(TDraw2D::PosPoint(0, 0, 0, 0, 5, 0));  // a point: taken as horizontal
}

}  // namespace
