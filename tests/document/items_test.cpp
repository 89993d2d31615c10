/*
 * Exercises the geometry of items created in a TestDocument, checking results point by point. It
 * covers how items store, order, bound, pick, rotate and move their points. It also covers how
 * data-bound items paint through preview copies matched by in-ID, and how identifiers become SVG
 * attributes.
 */
#include <gtest/gtest.h>

#include "document/layer.h"
#include "document/measure.h"
#include "test_host.h"

namespace {

using namespace Kel::Testing;
using Types::TKELPto;

TEST(Items, DeletePointOnlyOnOpenEndedKinds) {
    TestDocument doc;
    auto* line = doc.CreateItem<TestLine>();
    // A line refuses to lose either of its two points. A polyline deletes by a 1-based index and
    // refuses an index past its last point.
    EXPECT_FALSE(line->DeletePoint(1));
    auto* poly = doc.CreateItem<TestPolyline>();
    poly->AssignPoints({{0, 0}, {10, 10}, {20, 0}});
    EXPECT_FALSE(poly->DeletePoint(4));
    EXPECT_TRUE(poly->DeletePoint(2));
    EXPECT_EQ(poly->Points(), (std::vector<TKELPto>{{0, 0}, {20, 0}}));
    EXPECT_EQ(poly->GetPoint(7), TKELPto());  // out of range reads as (0, 0)
}

TEST(Items, CheckPositionOrdersCornersWithoutLoss) {
    TestDocument doc;
    auto* rect = doc.CreateItem<TestRect>();
    rect->AssignPoints({{10, 20}, {5, 8}});
    // CheckPosition swaps coordinates so that the first point is the top-left corner. With values
    // near 5e9, the test checks that the swap keeps them exact in 64 bits.
    rect->CheckPosition();
    EXPECT_EQ(rect->Points(), (std::vector<TKELPto>{{5, 8}, {10, 20}}));
    const std::int64_t big = 5'000'000'000LL;
    rect->AssignPoints({{big, -big}, {-big, big}});
    rect->CheckPosition();
    EXPECT_EQ(rect->Points(), (std::vector<TKELPto>{{-big, -big}, {big, big}}));
}

TEST(Items, BoundsByKind) {
    TestDocument doc;
    auto* poly = doc.CreateItem<TestPolyline>();
    poly->AssignPoints({{5, 9}, {-3, 2}, {7, -1}});
    // Bounds are the minimum and maximum of the points. A point item is a box 1000 wide around its
    // base, so base (1000, 2000) gives 500..1500 by 1500..2500. No points give the empty
    // rectangle.
    poly->UpdateBounds();
    EXPECT_EQ(poly->BoundsRect(), Types::TKELRect(-3, -1, 7, 9));
    auto* point = doc.CreateItem<TestPoint>();
    point->SetBase(1, 1000, 2000);
    point->UpdateBounds();
    EXPECT_EQ(point->BoundsRect(), Types::TKELRect(500, 1500, 1500, 2500));
    poly->AssignPoints({});
    poly->UpdateBounds();
    EXPECT_EQ(poly->BoundsRect(), Types::TKELRect::EmptyRect());
}

TEST(Items, BoxPickOfAFlatLineUsesTheGap) {
    TestDocument doc;
    auto* line = doc.CreateItem<TestLine>();
    line->AssignPoints({{0, 100}, {1000, 100}});
    line->UpdateBounds();
    struct Case {
        std::int64_t x, y;
        bool hit;
    };
    // With a tolerance of 5, the flat line at y = 100 is hit at y 95 and 104 but not at 106. Past
    // its ends, x 1004 hits but -6 does not.
    for (const Case& c : {Case{500, 100, true}, Case{500, 104, true}, Case{500, 95, true}, Case{500, 106, false},
                          Case{1004, 100, true}, Case{-6, 100, false}}) {
        EXPECT_EQ(line->Pick(c.x, c.y, 5, false), c.hit) << c.x << "," << c.y;
    }
    auto* rect = doc.CreateItem<TestRect>();
    rect->AssignPoints({{0, 0}, {100, 100}});
    rect->UpdateBounds();
    EXPECT_TRUE(rect->Pick(0, 0, 5, false));
    EXPECT_FALSE(rect->Pick(100, 50, 5, false));  // a box has its right edge outside
    EXPECT_FALSE(rect->Pick(-1, 50, 5, false));
}

TEST(Items, PickLinesFindsTheClosingSegmentOfAPolygon) {
    TestDocument doc;
    auto* polygon = doc.CreateItem<TestPolygon>();
    polygon->AssignPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // PickLines returns the 1-based index of the segment within the tolerance of the point, or -1
    // when no segment is near. The polygon's closing edge, from the last vertex back to the first,
    // counts as segment 4.
    EXPECT_EQ(polygon->PickLines(50, 2, 3), 1);
    EXPECT_EQ(polygon->PickLines(98, 50, 3), 2);
    EXPECT_EQ(polygon->PickLines(2, 50, 3), 4);
    EXPECT_EQ(polygon->PickLines(50, 50, 3), -1);
    auto* poly = doc.CreateItem<TestPolyline>();
    poly->AssignPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    EXPECT_EQ(poly->PickLines(2, 50, 3), -1);  // an open polyline has no closing segment
}

TEST(Items, FourLeftTurnsOnASquareLabelRestoreTheItem) {
    TestDocument doc;
    // A square 50 mm label lets four turns map the item back onto itself.
    doc.Measure().SetWidth(50.0f);
    doc.Measure().SetHeight(50.0f);
    auto* rect = doc.CreateItem<TestRect>();
    rect->AssignPoints({{1000, 2000}, {11000, 7000}});
    const auto before = rect->Points();
    // A left turn maps (x, y) to (y, 50000 - x). So (1000, 2000) and (11000, 7000) become (2000,
    // 49000) and (7000, 39000), stored with the top-left corner first.
    rect->RotateLeft();
    EXPECT_EQ(rect->GetAngle(), Types::TKELAngle::ag90);
    EXPECT_EQ(rect->Points(), (std::vector<TKELPto>{{2000, 39000}, {7000, 49000}}));
    for (int i = 0; i < 3; ++i) rect->RotateLeft();
    EXPECT_EQ(rect->Points(), before);
    EXPECT_EQ(rect->GetAngle(), Types::TKELAngle::ag0);
    // A right turn from ag0 wraps round to ag270.
    rect->RotateRight();
    EXPECT_EQ(rect->GetAngle(), Types::TKELAngle::ag270);
}

TEST(Items, GridMoveLandsTheFirstPointBeyondItsStart) {
    TestDocument doc;
    auto* line = doc.CreateItem<TestLine>();
    line->AssignPoints({{1200, 300}, {4200, 3300}});
    // The first point, moved to (1900, 200), snaps on the 5000 grid to (5000, 0). That is a shift
    // of (3800, -300), and the second point gets the same shift.
    line->BaseMove(700, -100, 5000, 5000, Types::TKELMoveOpt::moAll, true);
    // x moved right to the next 5 mm line; y moved up to the line below its start.
    EXPECT_EQ(line->GetPoint(1), TKELPto(5000, 0));
    EXPECT_EQ(line->GetPoint(2), TKELPto(8000, 3000));  // same offset as the first point
    // A grid of 0 on both axes moves without snapping.
    line->BaseMove(10, 20, 0, 0, Types::TKELMoveOpt::moAll, true);
    EXPECT_EQ(line->GetPoint(1), TKELPto(5010, 20));
    // moBotRight moves only the second point, (8010, 3020): x snaps to 7000, while a grid of -1
    // leaves y at 3020.
    line->BaseMove(0, 0, 7000, -1, Types::TKELMoveOpt::moBotRight, true);
    EXPECT_EQ(line->GetPoint(2), TKELPto(7000, 3020));
}

TEST(Items, ReferencePointsByKind) {
    TestDocument doc;
    auto* rect = doc.CreateItem<TestRect>();
    rect->AssignPoints({{0, 0}, {100, 50}});
    rect->UpdateBounds();
    // A rectangle offers its two corners as reference points and a polyline offers one per vertex,
    // both numbered from 1.
    EXPECT_EQ(rect->GetNumRefPoints(), 2);
    EXPECT_EQ(rect->GetRefPoint(2).X, 100);
    auto* poly = doc.CreateItem<TestPolyline>();
    poly->AssignPoints({{0, 0}, {5, 5}, {9, 1}});
    EXPECT_EQ(poly->GetNumRefPoints(), 3);
    EXPECT_EQ(poly->GetRefPoint(3).Y, 1);
}

TEST(Items, DataFilledItemsPaintThroughTheirPreviewCopies) {
    TestDocument doc;
    auto* line = doc.CreateItem<TestLine>();
    // A data item paints itself in edit state. In preview state, its preview copy with the same
    // in-ID at row 1, column 2 paints instead. At column 3 the copy does not paint.
    line->SetIsData(true);
    auto* copy = doc.CreatePreviewItem<TestLine>();
    copy->SetInID(line->GetInID());
    copy->PreviewPos(1, 2);
    Types::TLVXBaseDraw drw;
    drw.fDrawScale = 1;
    drw.aRow = 1;
    drw.aCol = 2;
    drw.fState = Types::TKELDrawState::dsEdit;
    line->DrawElement(drw);
    EXPECT_EQ(line->paints, 1);
    EXPECT_EQ(copy->paints, 0);
    drw.fState = Types::TKELDrawState::dsPreview;
    line->DrawElement(drw);
    EXPECT_EQ(line->paints, 1);
    EXPECT_EQ(copy->paints, 1);
    drw.aCol = 3;
    line->DrawElement(drw);
    EXPECT_EQ(copy->paints, 1);
    // Printing goes to the item itself, not to a copy.
    line->PrintElement(drw);
    EXPECT_EQ(line->prints, 1);
    EXPECT_EQ(doc.GetItemsCount(), 1);  // preview copies are not items
}

TEST(Items, SvgId) {
    TestDocument doc;
    auto* line = doc.CreateItem<TestLine>();
    line->SetID("My line 1");
    // The SVG id drops spaces, and GetSVGID(false) gives no attribute at all.
    EXPECT_EQ(line->GetSVGID(true), " id=\"Myline1\" ");
    EXPECT_EQ(line->GetSVGID(false), "");
    line->SetID("a\"b <c>&d");
    // Quotes and markup characters become entities, and the space is dropped as before.
    EXPECT_EQ(line->GetSVGID(true), " id=\"a&quot;b&lt;c&gt;&amp;d\" ");
}

}  // namespace

namespace {

// Points are named "Point"; where names are unique only the first can be,
// and creating the next one must not fail.
TEST(Items, SecondPointKeepsItsNumberedName) {
    TestDocument doc;
    auto* first = doc.CreateItem<TestPoint>();
    auto* second = doc.CreateItem<TestPoint>();
    EXPECT_EQ(first->GetID(), "Point");
    EXPECT_NE(second->GetID(), "Point");
    // rfind at position 0 tests that the second name begins with Point.
    EXPECT_EQ(second->GetID().rfind("Point", 0), 0u);
    EXPECT_EQ(doc.GetItemsCount(), 2);
}

}  // namespace
