// Parallels, offsets and equidistants.

#include <gtest/gtest.h>

#include <array>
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
// Sentinel written into every output before a call, so a failing call that leaves its outputs
// untouched can be told apart from one that writes zeros.
constexpr int64_t kUnset = 777777;

// Pairs two end points so that a whole expected line can be compared in one EXPECT_EQ; the
// defaulted == compares a, then b.
struct Segment {
    TKELPto a, b;
    friend bool operator==(const Segment&, const Segment&) = default;
};
// Expected output for cases where the call returns false and must not write its out-parameters.
const Segment kUnsetSegment{{kUnset, kUnset}, {kUnset, kUnset}};

// Lets gtest print a Segment readably in failure messages.
std::ostream& operator<<(std::ostream& os, const Segment& s) {
    return os << "(" << s.a.bX << ", " << s.a.bY << ")-(" << s.b.bX << ", " << s.b.bY << ")";
}

// Worked example for the 3-4-5 case: the normal (0 - 40, 30 - 0) = (-40, 30), scaled to length 5,
// is (-4, 3), and it is added to both ends. A zero distance or a zero-length line returns false.
TEST(Draw2DParallels, DrawParallelLineMovesAlongTheNormal) {
    struct Case { const char* what; Segment in; int64_t distance; bool ok; Segment out; };
    // The normal (y1 - y2, x2 - x1) of a rightward line points down on screen.
    // clang-format off
    const std::vector<Case> cases = {
        {"rightward, down 10", {{0, 0}, {100, 0}}, 10, true, {{0, 10}, {100, 10}}},
        {"negative distance",  {{0, 0}, {100, 0}}, -10, true, {{0, -10}, {100, -10}}},
        {"3-4-5 diagonal",     {{0, 0}, {30, 40}}, 5, true, {{-4, 3}, {26, 43}}},
        {"zero distance",      {{0, 0}, {100, 0}}, 0, false, kUnsetSegment},
        {"zero length",        {{7, 7}, {7, 7}},   10, false, kUnsetSegment},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Reset for each case, so that a false result can be checked to leave every output at the
        // sentinel.
        Segment out = kUnsetSegment;
        EXPECT_EQ(TDraw2D::DrawParallelLine(c.in.a.bX, c.in.a.bY, c.in.b.bX, c.in.b.bY, c.distance,
                                            out.a.bX, out.a.bY, out.b.bX, out.b.bY),
                  c.ok)
            << c.what;
        EXPECT_EQ(out, c.out) << c.what;

        // The float overload is driven with the same cases. When it fails it must also leave the
        // sentinel in place, since c.out is then kUnsetSegment.
        float x1 = kUnset, y1 = kUnset, x2 = kUnset, y2 = kUnset;
        EXPECT_EQ(TDraw2D::DrawParallelLine(float(c.in.a.bX), float(c.in.a.bY), float(c.in.b.bX),
                                            float(c.in.b.bY), float(c.distance), x1, y1, x2, y2),
                  c.ok)
            << c.what << " (float)";
        // The 1e-4 tolerance absorbs float rounding of the normalised normal.
        EXPECT_POINT_NEAR(TPoint2D(x1, y1), c.out.a, 1e-4);
        EXPECT_POINT_NEAR(TPoint2D(x2, y2), c.out.b, 1e-4);
    }
}

// The side point only picks the sign, and the offset is always 10 along the normal. A point on the
// line itself takes the default normal, which points down for a rightward line.
TEST(Draw2DParallels, DrawParalLineTurnsTowardTheSidePoint) {
    struct Case { const char* what; int64_t px, py; Segment out; bool ok; Segment in; };
    // clang-format off
    const std::vector<Case> cases = {
        {"side point above", 50, -20, {{0, -10}, {100, -10}}, true, {{0, 0}, {100, 0}}},
        {"side point below", 50,  20, {{0, 10}, {100, 10}},   true, {{0, 0}, {100, 0}}},
        {"side point on it", 50,   0, {{0, 10}, {100, 10}},   true, {{0, 0}, {100, 0}}},
        {"zero length",      50,  20, kUnsetSegment,          false, {{5, 5}, {5, 5}}},
        // Normal (-40, 30) / 50 * 10 = (-8, 6); the side point lies on the other side.
        {"oblique",          30,   0, {{8, -6}, {38, 34}},    true, {{0, 0}, {30, 40}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Reset for each case: the zero-length case expects every output still at the sentinel.
        Segment out = kUnsetSegment;
        EXPECT_EQ(TDraw2D::DrawParalLine(c.in.a.bX, c.in.a.bY, c.in.b.bX, c.in.b.bY, c.px, c.py, 10,
                                         out.a.bX, out.a.bY, out.b.bX, out.b.bY),
                  c.ok)
            << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
}

// The midpoint is taken with integer division before the offset is added, so an odd length
// truncates toward zero on either side of the origin.
TEST(Draw2DParallels, PosMidParal) {
    int64_t x = kUnset, y = kUnset;
    ASSERT_TRUE(TDraw2D::PosMidParal(0, 0, 101, 0, 10, x, y));
    EXPECT_EQ(TKELPto(x, y), TKELPto(50, 10));  // 101 div 2
    ASSERT_TRUE(TDraw2D::PosMidParal(-101, 0, 0, 0, 10, x, y));
    EXPECT_EQ(TKELPto(x, y), TKELPto(-50, 10));  // div truncates toward zero

    // The float overload keeps the half: 101 / 2 = 50.5.
    float fx = 0, fy = 0;
    ASSERT_TRUE(TDraw2D::PosMidParal(0.0f, 0.0f, 101.0f, 0.0f, 10.0f, fx, fy));
    EXPECT_POINT_NEAR(TPoint2D(fx, fy), TPoint2D(50.5, 10), 1e-5);

    // Reset; a zero-length line must then fail and leave x and y untouched.
    x = y = kUnset;
    EXPECT_FALSE(TDraw2D::PosMidParal(3, 3, 3, 3, 10, x, y));
    EXPECT_EQ(TKELPto(x, y), TKELPto(kUnset, kUnset));
    EXPECT_FALSE(TDraw2D::PosMidParal(3.0f, 3.0f, 3.0f, 3.0f, 10.0f, fx, fy));
}

// Each vertex i moves 10 along the unit normal of the edge from i to i + 1, and the last vertex
// uses the closing edge back to vertex 0. Vertex 1's edge runs down, with normal (0 - 100, 100 -
// 100) = (-100, 0), which gives (90, 0). Passing true flips the direction.
TEST(Draw2DParallels, PoligonParalelMovesEachVertexByItsOutgoingEdge) {
    // Right, down, left, up: clockwise on screen, so the normal points inside.
    const std::vector<TKELPto> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    EXPECT_EQ(TDraw2D::PoligonParalel(square, 3, 10, false),
              (std::vector<TKELPto>{{0, 10}, {90, 0}, {100, 90}, {10, 100}}));
    EXPECT_EQ(TDraw2D::PoligonParalel(square, 3, 10, true),
              (std::vector<TKELPto>{{0, -10}, {110, 0}, {100, 110}, {-10, 100}}));
    // high beyond the array is clamped; a negative high gives no points.
    EXPECT_EQ(TDraw2D::PoligonParalel(square, 10, 10, false).size(), 4u);
    // high is the last index taken, so -1 leaves no vertices.
    EXPECT_TRUE(TDraw2D::PoligonParalel(square, -1, 10, false).empty());
    // With high 1 only two vertices take part. Vertex 1's closing edge runs left back to (0, 0),
    // with normal (0, -100), so the vertex moves up to (100, -10).
    EXPECT_EQ(TDraw2D::PoligonParalel(square, 1, 10, false),
              (std::vector<TKELPto>{{0, 10}, {100, -10}}));  // closes back to the first
}

TEST(Draw2DParallels, PoligonParalelSurvivesRepeatedVertices) {
    // A repeated vertex has no edge of its own; it moves with its twin.
    const std::vector<TKELPto> pts = {{0, 0}, {0, 0}, {100, 0}, {100, 100}};
    // The last vertex's closing edge runs diagonally back to (0, 0). Its normal (100, -100),
    // scaled to 10, is about (7.07, -7.07), which rounds to (107, 93).
    EXPECT_EQ(TDraw2D::PoligonParalel(pts, 3, 10, false),
              (std::vector<TKELPto>{{0, 10}, {0, 10}, {90, 0}, {107, 93}}));
    // When every vertex coincides no edge has a normal, and the points come back unchanged rather
    // than as a failure.
    const std::vector<TKELPto> same = {{5, 5}, {5, 5}, {5, 5}};
    EXPECT_EQ(TDraw2D::PoligonParalel(same, 2, 10, false), same);
}

// Three arc points (start, middle, end), compared and printed as a unit in the same way as
// Segment.
struct Three {
    std::array<TKELPto, 3> p;
    friend bool operator==(const Three&, const Three&) = default;
};
std::ostream& operator<<(std::ostream& os, const Three& t) {
    for (const auto& p : t.p) os << "(" << p.bX << ", " << p.bY << ") ";
    return os;
}
// Sentinel result for calls that are expected to fail without writing their outputs.
const Three kUnsetThree{{TKELPto{kUnset, kUnset}, TKELPto{kUnset, kUnset}, TKELPto{kUnset, kUnset}}};

// A quarter arc of radius 100 about the origin: right, lower right, bottom.
const Three kQuarter{{TKELPto{100, 0}, TKELPto{60, 80}, TKELPto{0, 100}}};

TEST(Draw2DParallels, EquidistArcByInnerOuterFlag) {
    struct Case { const char* what; Three in; int64_t dist; bool inner, ok; Three out; };
    // clang-format off
    const std::vector<Case> cases = {
        {"outward", kQuarter, 10, false, true, {{TKELPto{110, 0}, TKELPto{78, 78}, TKELPto{0, 110}}}},
        {"inward",  kQuarter, 10, true,  true, {{TKELPto{90, 0},  TKELPto{64, 64}, TKELPto{0, 90}}}},
        {"inward past the centre", kQuarter, 150, true, false, kUnsetThree},
        {"collinear", {{TKELPto{0, 0}, TKELPto{5, 5}, TKELPto{10, 10}}}, 10, false, false, kUnsetThree},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Reset for each case; failures here must leave the sentinel untouched.
        Three out = kUnsetThree;
        EXPECT_EQ(TDraw2D::EquidistArc(c.in.p[0].bX, c.in.p[0].bY, c.in.p[1].bX, c.in.p[1].bY,
                                       c.in.p[2].bX, c.in.p[2].bY, c.dist, c.inner, out.p[0].bX,
                                       out.p[0].bY, out.p[1].bX, out.p[1].bY, out.p[2].bX,
                                       out.p[2].bY),
                  c.ok)
            << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
}

// With a side point, the given middle is scaled along its own ray: (60, 80) * 0.9 = (54, 72)
// inward and * 1.1 = (66, 88) outward. The side point decides the direction, so -10 gives the same
// result as 10.
TEST(Draw2DParallels, EquidistArcTowardASidePoint) {
    struct Case { const char* what; Three in; int64_t px, py, dist; bool ok; Three out; };
    // clang-format off
    const std::vector<Case> cases = {
        {"side point inside",  kQuarter, 0, 0, 10, true, {{TKELPto{90, 0}, TKELPto{54, 72}, TKELPto{0, 90}}}},
        {"side point outside", kQuarter, 200, 200, 10, true, {{TKELPto{110, 0}, TKELPto{66, 88}, TKELPto{0, 110}}}},
        {"negative distance",  kQuarter, 200, 200, -10, true, {{TKELPto{110, 0}, TKELPto{66, 88}, TKELPto{0, 110}}}},
        {"inward past the centre", kQuarter, 0, 0, 150, false, kQuarter},
        {"collinear: unchanged", {{TKELPto{0, 0}, TKELPto{5, 5}, TKELPto{10, 10}}}, 0, 9, 10, false,
                                 {{TKELPto{0, 0}, TKELPto{5, 5}, TKELPto{10, 10}}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        Three out = kUnsetThree;
        EXPECT_EQ(TDraw2D::EquidistArc(c.in.p[0].bX, c.in.p[0].bY, c.in.p[1].bX, c.in.p[1].bY,
                                       c.in.p[2].bX, c.in.p[2].bY, c.px, c.py, c.dist, out.p[0].bX,
                                       out.p[0].bY, out.p[1].bX, out.p[1].bY, out.p[2].bX,
                                       out.p[2].bY),
                  c.ok)
            << c.what;
        // Unlike the flag overload, a failing call here writes the input points back, so the
        // expected outputs equal the input arc rather than the sentinel.
        EXPECT_EQ(out, c.out) << c.what;
    }
}

// Only the radius changes; the centre (5, 6) and both angles pass through. A side point inside the
// radius-100 arc shrinks it to 90, and one outside grows it to 110; the sign of dist is ignored.
// Shrinking by 100 would leave radius 0, so that call fails.
TEST(Draw2DParallels, EquidistArcByCentreKeepsCentreAndAngles) {
    struct Case { int64_t px, py, dist; bool ok; int64_t radius; };
    // clang-format off
    const std::vector<Case> cases = {
        {10, 10, 10, true, 90},
        {300, 0, 10, true, 110},
        {300, 0, -10, true, 110},
        {10, 10, 100, false, kUnset},   // the radius would vanish
    };
    // clang-format on
    for (const auto& c : cases) {
        int64_t cx = kUnset, cy = kUnset, r = kUnset;
        double a1 = -1, a2 = -1;
        EXPECT_EQ(TDraw2D::EquidistArc(5, 6, 100, 0.25, 1.5, c.px, c.py, c.dist, cx, cy, r, a1, a2),
                  c.ok);
        // On failure r must stay at the sentinel, which is why the failing case expects kUnset.
        EXPECT_EQ(r, c.radius);
        if (c.ok) {
            EXPECT_EQ(TKELPto(cx, cy), TKELPto(5, 6));
            EXPECT_EQ(a1, 0.25);
            EXPECT_EQ(a2, 1.5);
        }
    }
}

}  // namespace
