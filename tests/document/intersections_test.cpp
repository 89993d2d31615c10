/*
 * Tests crossing points between item geometries: segment chains, circles and arcs against one
 * another, and the broad-phase ComputeCrossings compared with the all-pairs reference on random
 * data. It also tests the document's background worker, which is started by CheckIntersetions and
 * awaited with WaitIntersections. Each crossing records the point and the in-IDs of the two items.
 */
#include <gtest/gtest.h>

#include <random>

#include "document/intersections.h"
#include "test_host.h"

namespace {

using namespace Kel::Testing;
using Types::TKELPto;
using TShape = TItemGeometry::TShape;

// Builds a chain of segments through the given vertices, closed back to the first vertex when
// closed is set. The bounds are computed last, because they depend on the vertices.
TItemGeometry Segments(std::int32_t id, std::vector<TKELPto> v, bool closed = false) {
    TItemGeometry g;
    g.fInID = id;
    g.fShape = TShape::gsSegments;
    g.fVertices = std::move(v);
    g.fClosed = closed;
    g.ComputeBounds();
    return g;
}

TItemGeometry Circle(std::int32_t id, TKELPto c, std::int64_t r) {
    TItemGeometry g;
    g.fInID = id;
    g.fShape = TShape::gsCircle;
    g.fCenter = c;
    g.fRadiusX = r;
    g.ComputeBounds();
    return g;
}

TEST(Intersections, KindsAgainstEachOther) {
    std::vector<TIntSecPoint> out;
    TItemGeometry::Intersect(Segments(1, {{0, 0}, {100, 100}}), Segments(2, {{0, 100}, {100, 0}}), out);
    ASSERT_EQ(out.size(), 1u);
    // The diagonals of the 100-unit square cross at their midpoint, and the result lists the first
    // argument's ID first.
    EXPECT_EQ(out[0], (TIntSecPoint{{50, 50}, 1, 2}));

    out.clear();
    TItemGeometry::Intersect(Segments(1, {{-200, 0}, {200, 0}}), Circle(2, {0, 0}, 100), out);
    EXPECT_EQ(out.size(), 2u);

    out.clear();  // the segment ends inside the circle: one crossing
    TItemGeometry::Intersect(Circle(2, {0, 0}, 100), Segments(1, {{0, 0}, {200, 0}}), out);
    ASSERT_EQ(out.size(), 1u);
    // Argument order decides fID1: with the circle passed first, fID1 is 2.
    EXPECT_EQ(out[0].fID1, 2);
    EXPECT_EQ(out[0].fPoint, TKELPto(100, 0));

    out.clear();
    TItemGeometry arc = Circle(3, {0, 0}, 100);
    arc.fShape = TShape::gsArc;
    arc.fStartAngle = 0;
    arc.fSweep = 3.14159265358979 / 2;  // the lower right quarter (y down)
    // The line y = 50 cuts the full circle twice, but only the crossing at positive x lies on the
    // quarter arc.
    TItemGeometry::Intersect(Segments(1, {{-200, 50}, {200, 50}}), arc, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_GT(out[0].fPoint.bX, 0);

    out.clear();
    // Circles of radius 100 whose centres are 150 apart meet in two points.
    TItemGeometry::Intersect(Circle(1, {0, 0}, 100), Circle(2, {150, 0}, 100), out);
    EXPECT_EQ(out.size(), 2u);
}

TEST(Intersections, BroadPhaseEqualsAllPairs) {
    // The fixed seed gives the same data on every run. Short segments, circles and one closed
    // three-vertex chain yield more than 50 crossings, and the broad phase must return exactly the
    // list the all-pairs check returns, in the same order.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int64_t> coord(0, 100000);
    std::vector<TItemGeometry> items;
    for (int i = 0; i < 400; ++i) {
        const TKELPto a(coord(random), coord(random));
        const TKELPto b(a.bX + coord(random) / 10 - 5000, a.bY + coord(random) / 10 - 5000);
        items.push_back(Segments(i + 1, {a, b}));
    }
    for (int i = 0; i < 40; ++i) items.push_back(Circle(1000 + i, {coord(random), coord(random)}, coord(random) / 20));
    items.push_back(Segments(2000, {{0, 0}, {100000, 0}, {100000, 100000}}, true));
    const auto fast = ComputeCrossings(items);
    const auto slow = ComputeCrossingsAllPairs(items);
    EXPECT_GT(slow.size(), 50u);
    EXPECT_EQ(fast, slow);
}

TEST(Intersections, WorkerComputesFromCopiesAndDropsSecondRequests) {
    TestDocument doc;
    auto* a = doc.CreateItem<TestLine>();
    a->AssignPoints({{0, 0}, {1000, 1000}});
    auto* b = doc.CreateItem<TestLine>();
    b->AssignPoints({{0, 1000}, {1000, 0}});
    auto* hidden = doc.CreateItem<TestLine>();
    hidden->AssignPoints({{500, 0}, {500, 1000}});
    // Empty options hide the third line, so its crossings at (500, 500) must not be reported.
    hidden->SetOptions({});
    doc.CheckIntersetions();
    doc.CheckIntersetions();  // dropped while the first runs, or a fresh run: never two at once
    doc.WaitIntersections();
    const auto found = doc.Intersections();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], (TIntSecPoint{{500, 500}, 1, 2}));

    // Deleting an item drops its crossings at once, without a new run.
    doc.DeleteItem(b, true);
    EXPECT_TRUE(doc.Intersections().empty());
}

TEST(Intersections, DeletingWhileTheWorkerRunsLeavesNoStaleCrossings) {
    TestDocument doc;
    for (int i = 0; i < 300; ++i) {
        auto* line = doc.CreateItem<TestLine>();
        line->AssignPoints({{i * 10, 0}, {3000 - i * 10, 3000}});
    }
    doc.CheckIntersetions();
    // Items are deleted from the highest index down while the worker may still be running, and
    // whatever it returns must name only items that remain.
    for (int i = doc.GetItemsCount(); i > 150; --i) doc.DeleteItem(doc.GetItem(i), true);
    doc.WaitIntersections();
    for (const auto& p : doc.Intersections()) {
        EXPECT_LE(p.fID1, 150);
        EXPECT_LE(p.fID2, 150);
    }
}

}  // namespace
