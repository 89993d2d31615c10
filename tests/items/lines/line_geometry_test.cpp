// Hit tests, area search, centre, fit, vertex insertion and deletion, snaps.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "lines_host.h"

namespace {

using namespace Kel::Testing::Lines;
using Types::TKELPto;
using Types::TKELRect;
using Types::TKELSnap;
using Types::TKELTermType;

using Points = std::vector<TKELPto>;

constexpr std::int64_t kFar = 5'000'000'000'000;  // 5000 km: beyond 32 bits

TEST(LinePick, Segment) {
    struct Case {
        const char* name;
        TKELPto a, b;
        // x, y is the pointer and tol the pick tolerance, inclusive: in the horizontal case 100
        // above hits and 101 misses. For the slanted line the distance is the offset over √2, so
        // 100 gives about 71 (hit) and 200 about 141 (miss); 10050,10050 is about 71 past the end
        // point (hit), 10080,10080 about 113 (miss).
        std::int64_t x, y, tol;
        bool hit;
    };
    // clang-format off
    const Case cases[] = {
        {"coincident points, within tol",  {1000, 1000}, {1000, 1000}, 1060, 1000, 100, true},
        {"coincident points, beyond tol",  {1000, 1000}, {1000, 1000}, 1150, 1000, 100, false},
        {"horizontal, tol above",          {0, 5000}, {10000, 5000},   5000, 4900, 100, true},
        {"horizontal, beyond tol",         {0, 5000}, {10000, 5000},   5000, 4899, 100, false},
        {"vertical, tol left",             {5000, 0}, {5000, 10000},   4900, 3000, 100, true},
        {"vertical, past the end",         {5000, 0}, {5000, 10000},   5000, 10150, 100, false},
        {"slanted, 71 off",                {0, 0}, {10000, 10000},     5000, 5100, 100, true},
        {"slanted, 141 off",               {0, 0}, {10000, 10000},     5000, 5200, 100, false},
        {"slanted, round the end",         {0, 0}, {10000, 10000},     10050, 10050, 100, true},
        {"slanted, on the extension",      {0, 0}, {10000, 10000},     10080, 10080, 100, false},
        {"far out in a large drawing",     {kFar, kFar}, {kFar + 10000, kFar}, kFar + 5000, kFar + 50, 100, true},
        {"far out, missed",                {kFar, kFar}, {kFar + 10000, kFar}, kFar + 5000, kFar + 150, 100, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case runs twice, the second time with the points swapped, so the result must not
        // depend on point order; the kFar cases repeat the test with coordinates beyond 32 bits.
        HostDocument doc;
        auto* line = MakeLine(doc, c.a, c.b);
        EXPECT_EQ(line->Pick(c.x, c.y, c.tol, false), c.hit) << c.name;
        line->AssignPoints(Points{c.b, c.a});
        // Bounds are refreshed after AssignPoints so the second pick sees bounds that match the
        // swapped points.
        line->UpdateBounds();
        EXPECT_EQ(line->Pick(c.x, c.y, c.tol, false), c.hit) << c.name << " (reversed)";
    }
}

TEST(LinePick, Polyline) {
    struct Case {
        const char* name;
        Points points;
        std::int64_t x, y;
        bool hit;
    };
    // An L shape: along the x axis to 10000, then up to 10000,10000. A pointer 50 below its first
    // segment misses because it lies outside these bounds, while 100 off the flat polyline still
    // hits although its bounds have zero height.
    const Points corner = {{0, 0}, {10000, 0}, {10000, 10000}};
    // clang-format off
    const Case cases[] = {
        {"on the first segment",                   corner, 5000, 50, true},
        {"on the second segment",                  corner, 9950, 5000, true},
        {"outside the bounds, near a segment",     corner, 5000, -50, false},
        {"inside, far from both segments",         corner, 3000, 6000, false},
        // The segment test measures to the infinite line: inside the bounds
        // the extension of a segment still hits.
        {"extension inside the bounds",            {{0, 0}, {4000, 0}, {10000, 10000}}, 8000, 50, true},
        {"extension beyond the bounds",            {{0, 0}, {4000, 0}, {10000, 10000}}, -500, 0, false},
        {"repeated vertex",                        {{0, 0}, {0, 0}, {10000, 5000}}, 6000, 3000, true},
        {"repeated vertex, missed",                {{0, 0}, {0, 0}, {10000, 5000}}, 6000, 3500, false},
        {"horizontal, tol above the flat bounds",  {{0, 0}, {5000, 0}, {10000, 0}}, 7000, -100, true},
        {"a single vertex",                        {{500, 500}}, 500, 500, false},
        {"no vertex",                              {}, 0, 0, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        HostDocument doc;
        auto* poly = MakePolyline(doc, c.points);
        // In the repeated-vertex cases 6000,3000 lies on the line to 10000,5000, while 6000,3500
        // is about 447 away; a single vertex or none never hits.
        EXPECT_EQ(poly->Pick(c.x, c.y, 100, false), c.hit) << c.name;
    }
}

TEST(LineSearchRect, WindowAndCrossing) {
    struct Case {
        const char* name;
        Points points;
        TKELRect rect;
        // window requires the whole item inside the rectangle; crossing also accepts a rectangle
        // the item passes through.
        bool window, crossing;
    };
    const Points diagonal = {{0, 0}, {10000, 10000}};
    const Points corner = {{0, 0}, {10000, 0}, {10000, 10000}};
    // clang-format off
    const Case cases[] = {
        {"line through the box",          diagonal, {4000, 4000, 6000, 6000},    false, true},
        {"line beside the box",           diagonal, {6000, 0, 10000, 3000},      false, false},
        {"line inside the box",           diagonal, {-1, -1, 10001, 10001},      true, true},
        {"line inside, edges included",   diagonal, {0, 0, 10000, 10000},        true, true},
        {"polyline, second segment",      corner,   {9000, 4000, 11000, 6000},   false, true},
        {"polyline, box in its corner",   corner,   {1000, 2000, 8000, 9000},    false, false},
        {"one vertex in the box",         {{500, 500}, {500, 500}, {500, 500}}, {0, 0, 1000, 1000}, true, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        HostDocument doc;
        TLVXBaseItem* item = MakeLineOrPolyline(doc, c.points);
        // The box in the L's bend touches neither segment, so both modes miss it; three equal
        // vertices inside the box satisfy both.
        EXPECT_EQ(item->SearchRect(c.rect, false), c.window) << c.name;
        EXPECT_EQ(item->SearchRect(c.rect, true), c.crossing) << c.name;
    }
}

TEST(LineSearchRect, PolylineWithOneVertexIsNeverCrossed) {
    HostDocument doc;
    auto* poly = MakePolyline(doc, {{500, 500}});
    EXPECT_TRUE(poly->SearchRect({0, 0, 1000, 1000}, false));
    // Unlike the three coincident vertices above, a single vertex counts as inside in window mode
    // but never as crossed.
    EXPECT_FALSE(poly->SearchRect({0, 0, 1000, 1000}, true));
}

TEST(LineCenter, MidpointAndMean) {
    HostDocument doc;
    // Forward: 1000 + 4001/2 = 3000 and 2000 + 7001/2 = 5500.
    const auto lineCentre = MakeLine(doc, {1000, 2000}, {5001, 9001})->CenterPoint();
    EXPECT_EQ(lineCentre.X, 3000);
    EXPECT_EQ(lineCentre.Y, 5500);
    const auto reversed = MakeLine(doc, {5001, 9001}, {1000, 2000})->CenterPoint();
    EXPECT_EQ(reversed.X, 3001);  // halves truncate toward zero from point 1
    EXPECT_EQ(reversed.Y, 5501);

    struct Case {
        Points points;
        std::int64_t x, y;
    };
    // In the last case the X sum is 2·kMax − 2, halved to kMax − 1, and the Y sum kMax + 1 halves
    // to kMax/2 + 1 because kMax is odd; both sums exceed 64 bits, so the mean must not use a
    // plain 64-bit sum.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // clang-format off
    const Case cases[] = {
        {{}, 0, 0},
        {{{7, -9}}, 7, -9},
        {{{0, 0}, {1, 0}, {1, 1}}, 0, 0},
        {{{0, 0}, {3, 3}, {3, 3}}, 2, 2},
        {{{-1, 0}, {-2, 0}}, -1, 0},              // -1.5 truncates toward zero
        {{{-1, 5}, {-1, 5}, {-1, -3}}, -1, 2},    // 7/3
        {{{kMax, kMax}, {kMax - 2, 1}}, kMax - 1, kMax / 2 + 1},  // sums beyond 64 bits
    };
    // clang-format on
    for (const auto& c : cases) {
        // Means truncate: {0,0},{1,0},{1,1} gives 2/3 and 1/3, both 0; no vertices gives the
        // origin.
        const auto centre = MakePolyline(doc, c.points)->CenterPoint();
        EXPECT_EQ(centre.X, c.x) << c.points.size() << " vertices";
        EXPECT_EQ(centre.Y, c.y) << c.points.size() << " vertices";
    }
}

TEST(LineFit, PolylineAddsItsTerminators) {
    HostDocument doc;
    auto* poly = MakePolyline(doc, {{10000, 10000}, {20000, 10000}, {20000, 30000}});
    auto fit = [&] {
        // Every slot starts at -1, yet the result below is the polyline's own extent, so -1 does
        // not survive as a minimum here.
        std::int64_t v[4] = {-1, -1, -1, -1};
        poly->CheckFit(v[0], v[1], v[2], v[3]);
        return std::vector<std::int64_t>(v, v + 4);
    };
    // Points widened by half the pen (100 / 2).
    EXPECT_EQ(fit(), (std::vector<std::int64_t>{9950, 20050, 9950, 30050}));
    poly->SetFromType(TKELTermType::ttArrow);
    poly->SetBaseSizeFrom(4000);
    // An arrow of size 4000 at the first point, 10000,10000, pushes both minima to 6000 in place
    // of the 50 pen margin.
    EXPECT_EQ(fit(), (std::vector<std::int64_t>{6000, 20050, 6000, 30050}));
    poly->SetToType(TKELTermType::ttCircle);
    poly->SetBaseSizeTo(3000);
    // A circle of size 3000 at the last point, 20000,30000, raises the maxima to 23000 and 33000.
    EXPECT_EQ(fit(), (std::vector<std::int64_t>{6000, 23000, 6000, 33000}));

    // Running values from other items are only widened.
    std::int64_t minX = 0, maxX = 50000, minY = 0, maxY = 50000;
    poly->CheckFit(minX, maxX, minY, maxY);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxX, 50000);

    auto* empty = MakePolyline(doc, {});
    empty->SetFromType(TKELTermType::ttCross);
    std::int64_t v[4] = {-1, -1, -1, -1};
    empty->CheckFit(v[0], v[1], v[2], v[3]);
    // With no vertices, the slots stay untouched even though a terminator type is set.
    EXPECT_EQ(v[0], -1);
}

TEST(LineVertices, InsertPoint) {
    HostDocument doc;
    auto* poly = MakePolyline(doc, {{0, 0}, {10000, 0}, {10000, 10000}});
    // 5000,5000 is 5000 from both segments, far beyond the tolerance, so nothing is inserted.
    EXPECT_FALSE(poly->InsertPoint(5000, 5000, 100));
    EXPECT_EQ(poly->NumPoints(), 3);

    // The new vertex lands between the ends of the segment it hit, as vertex 3, and the bounds
    // grow to include x 10040.
    ASSERT_TRUE(poly->InsertPoint(10040, 6000, 100));  // near the second segment
    EXPECT_EQ(poly->Points(), (Points{{0, 0}, {10000, 0}, {10040, 6000}, {10000, 10000}}));
    EXPECT_EQ(poly->BoundsRect(), TKELRect(0, 0, 10040, 10000));

    // This is near the first segment, so it becomes vertex 2 and the later vertices shift up.
    ASSERT_TRUE(poly->InsertPoint(2000, -60, 100));  // the pointer itself, not its projection
    EXPECT_EQ(poly->GetPoint(2), TKELPto(2000, -60));
    EXPECT_EQ(poly->NumPoints(), 5);

    // Consecutive changes of the vertex list coalesce into one step.
    doc.Undo();
    EXPECT_EQ(poly->Points(), (Points{{0, 0}, {10000, 0}, {10000, 10000}}));
    doc.Redo();
    EXPECT_EQ(poly->NumPoints(), 5);

    auto* line = MakeLine(doc, {0, 0}, {10000, 0});
    // A line keeps exactly two points and never accepts an inserted vertex.
    EXPECT_FALSE(line->InsertPoint(5000, 0, 100));
    EXPECT_EQ(line->NumPoints(), 2);
}

TEST(LineVertices, AddPointConvertsFromTheDocumentUnit) {
    HostDocument doc;
    doc.SetUnits(Types::TKELUnits::unCM);
    auto* poly = doc.CreateItem<HostPolyLine>();
    // In centimetres 1.5 becomes 15000, 10000 base units per centimetre; a single vertex gives
    // point-sized bounds.
    poly->AddPoint(1.5f, 2.0f);
    EXPECT_EQ(poly->BoundsRect(), TKELRect(15000, 20000, 15000, 20000));
    poly->AddPoint(-0.5f, 3.25f);
    EXPECT_EQ(poly->Points(), (Points{{15000, 20000}, {-5000, 32500}}));
    EXPECT_EQ(poly->BoundsRect(), TKELRect(-5000, 20000, 15000, 32500));
}

TEST(LineVertices, DeletePoint) {
    HostDocument doc;
    auto* poly = MakePolyline(doc, {{0, 0}, {5000, 0}, {9000, 9000}});
    // Indexes are 1-based: 0 and 4 are refused on three vertices.
    EXPECT_FALSE(poly->DeletePoint(0));
    EXPECT_FALSE(poly->DeletePoint(4));
    EXPECT_TRUE(poly->DeletePoint(2));
    EXPECT_EQ(poly->Points(), (Points{{0, 0}, {9000, 9000}}));
    // A polyline may be deleted down to no vertices; a line refuses any deletion.
    EXPECT_TRUE(poly->DeletePoint(2));
    EXPECT_TRUE(poly->DeletePoint(1));
    EXPECT_EQ(poly->NumPoints(), 0);

    auto* line = MakeLine(doc, {0, 0}, {10000, 0});
    EXPECT_FALSE(line->DeletePoint(1));
    EXPECT_EQ(line->NumPoints(), 2);
}

TEST(LineSnap, CheckPoint) {
    struct Case {
        const char* name;
        Points points;
        TKELSnap snap;
        std::int64_t x, y;
        // previous is the point passed in as the earlier pick, used only for the perpendicular
        // snap: its foot on a segment is offered, so 5000,5000 projects onto the x axis at 5000,0
        // and 10000,0 onto y = x at 5000,5000; 15000,5000 projects past the segment end and gives
        // nothing.
        TKELPto previous;  // (-1, -1): none
        bool found;
        TKELPto at;
    };
    // The open L offers no middle of a closing chord from 10000,10000 back to 0,0, which would be
    // 5000,5000.
    const Points corner = {{0, 0}, {10000, 0}, {10000, 10000}};
    // A middle snap of 0,0 to 10001,5001 truncates to 5000,2500. The search window is a ±100
    // square around the pointer: 5100,-100, about 141 away, is still found, while 5101,0 is not.
    const TKELPto none{-1, -1};
    // clang-format off
    const Case cases[] = {
        {"line middle",                {{0, 0}, {10001, 5001}}, TKELSnap::snMiddle, 5050, 2450, none, true, {5000, 2500}},
        {"line middle, window edge",   {{0, 0}, {10000, 0}}, TKELSnap::snMiddle, 5100, -100, none, true, {5000, 0}},
        {"line middle, outside",       {{0, 0}, {10000, 0}}, TKELSnap::snMiddle, 5101, 0, none, false, {}},
        {"line end, point 1",          {{0, 0}, {10000, 0}}, TKELSnap::snEnd, 60, -60, none, true, {0, 0}},
        {"line end, point 2",          {{0, 0}, {10000, 0}}, TKELSnap::snEnd, 9950, 0, none, true, {10000, 0}},
        {"line end, nothing near",     {{0, 0}, {10000, 0}}, TKELSnap::snEnd, 5000, 0, none, false, {}},
        {"line perpendicular",         {{0, 0}, {10000, 0}}, TKELSnap::snPerpendicular, 5020, 30, {5000, 5000}, true, {5000, 0}},
        {"slanted perpendicular",      {{0, 0}, {10000, 10000}}, TKELSnap::snPerpendicular, 5000, 5000, {10000, 0}, true, {5000, 5000}},
        {"perpendicular, no previous", {{0, 0}, {10000, 0}}, TKELSnap::snPerpendicular, 5000, 0, none, false, {}},
        {"perpendicular, foot beyond", {{0, 0}, {10000, 0}}, TKELSnap::snPerpendicular, 15000, 0, {15000, 5000}, false, {}},
        {"centre is not a line snap",  {{0, 0}, {10000, 0}}, TKELSnap::snCenter, 5000, 0, none, false, {}},
        {"polyline end, middle vertex", corner, TKELSnap::snEnd, 10050, 50, none, true, {10000, 0}},
        {"polyline middle, segment 2", corner, TKELSnap::snMiddle, 9990, 5010, none, true, {10000, 5000}},
        {"polyline perpendicular, 2",  corner, TKELSnap::snPerpendicular, 10000, 3000, {20000, 3000}, true, {10000, 3000}},
        {"open polyline has no closing middle", corner, TKELSnap::snMiddle, 5000, 5000, none, false, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        HostDocument doc;
        TLVXBaseItem* item = MakeLineOrPolyline(doc, c.points);
        Types::TKELRef ref;
        ref.Reset(true);
        ref.lbX = c.previous.bX;
        // The ref is reset first, and its lbX/lbY fields carry the previous point.
        ref.lbY = c.previous.bY;
        const bool found = item->CheckPoint(c.x, c.y, 100, c.snap, ref);
        EXPECT_EQ(found, c.found) << c.name;
        // Position checks only run when a snap was both expected and found.
        if (!found || !c.found) continue;
        EXPECT_EQ(TKELPto(ref.bX, ref.bY), c.at) << c.name;
        EXPECT_EQ(ref.fType, Types::TKERefType::rtyRect) << c.name;
        // A successful snap marks the ref with rtyRect and sets its link flag.
        EXPECT_TRUE(ref.link) << c.name;
    }
}

TEST(LineSnap, FirstMatchWins) {
    HostDocument doc;
    // Two vertices within the window: the earlier one is offered.
    auto* poly = MakePolyline(doc, {{0, 0}, {80, 0}, {5000, 0}});
    Types::TKELRef ref;
    ref.Reset(true);
    // Both vertices are exactly 40 from the pointer, so distance cannot decide; vertex order does.
    ASSERT_TRUE(poly->CheckPoint(40, 0, 100, TKELSnap::snEnd, ref));
    EXPECT_EQ(TKELPto(ref.bX, ref.bY), TKELPto(0, 0));
}

}  // namespace
