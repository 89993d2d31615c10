// The document's side of links: resolution, the selection's link list,
// deleting attached links, moving the selection, link search, and undo of
// the terminator colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "document/layer.h"
#include "link_host.h"

namespace {

using namespace Kel::Testing::Links;
using Types::TKELItemState;
using Types::TKELayerOp;

// Three boxes in a row, A-B and B-C linked, and a link between two points.
struct Chain : testing::Test {
    HostDocument doc;
    HostFlow* a = MakeBox(doc, {0, 0}, {40000, 20000});
    HostFlow* b = MakeBox(doc, {80000, 0}, {120000, 20000});
    HostFlow* c = MakeBox(doc, {160000, 0}, {200000, 20000});
    HostLink* ab = MakeLink(doc, a, 7, b, 15, TKELinkType::ltStepLineTwoPto);
    HostLink* bc = MakeLink(doc, b, 7, c, 15, TKELinkType::ltStepLineTwoPto);
    HostPoint* p = MakePoint(doc, {0, 100000});
    HostPoint* q = MakePoint(doc, {50000, 120000});
    HostLink* pq = MakeLink(doc, p, 0, q, 0);

    bool Exists(const TLVXBaseItem* item) const { return doc.IndexOfItem(item) >= 0; }
};

TEST_F(Chain, EndsResolveToTheItemsLinkInterface) {
    EXPECT_EQ(ab->FromItem(), static_cast<IKELLink*>(a));
    EXPECT_EQ(ab->ToItem(), static_cast<IKELLink*>(b));
    // Points are link targets too.
    EXPECT_EQ(pq->FromItem(), static_cast<IKELLink*>(p));
    EXPECT_EQ(pq->StartPoint(), (TKELPto{0, 100000}));
    EXPECT_EQ(pq->EndPoint(), (TKELPto{50000, 120000}));
}

TEST_F(Chain, UnknownNumbersAndItemsWithoutTheInterfaceLeaveTheEndUnresolved) {
    auto* line = doc.CreateItem<HostLine>();
    pq->SetFromID(line->GetInID());
    EXPECT_EQ(pq->FromItem(), nullptr);
    pq->SetFromID(999);
    EXPECT_EQ(pq->FromItem(), nullptr);
    EXPECT_EQ(pq->GetFromID(), 999);
    // Setting the same number again resolves it once the item exists.
    p->SetInID(999);
    pq->SetFromID(999);
    EXPECT_EQ(pq->FromItem(), static_cast<IKELLink*>(p));
}

TEST_F(Chain, SelectingFillsTheLinkListWithTheAttachedLinksMarked) {
    doc.SelectItem(a);
    EXPECT_EQ(doc.Links(), (std::vector<TLVXBaseItem*>{ab}));
    EXPECT_EQ(ab->GetState(), TKELItemState::isRef);
    doc.SelectItem(b);
    EXPECT_EQ(doc.Links(), (std::vector<TLVXBaseItem*>{ab, bc}));
    // A selected link stays selected in the list.
    doc.SelectItem(ab);
    EXPECT_EQ(ab->GetState(), TKELItemState::isSelected);
    doc.ClearSelection(false);
    EXPECT_TRUE(doc.Links().empty());
    EXPECT_EQ(ab->GetState(), TKELItemState::isNormal);
    EXPECT_EQ(bc->GetState(), TKELItemState::isNormal);
}

TEST_F(Chain, DeletingAShapeDeletesItsLinksWhateverIsSelected) {
    // The selection's link list is emptied by clearing the selection; the
    // links must go all the same.
    doc.SelectItem(b);
    doc.ClearSelection(true);
    doc.DeleteItem(b, true);
    EXPECT_FALSE(Exists(b));
    EXPECT_FALSE(Exists(ab));
    EXPECT_FALSE(Exists(bc));
    EXPECT_TRUE(Exists(pq));
    EXPECT_EQ(doc.GetItemsCount(), 5);
}

TEST_F(Chain, DeletingASelectedShapeTakesItsLinksOutOfTheSelection) {
    doc.SelectItem(a);
    doc.SelectItem(ab);
    doc.DeleteItem(a, true);
    EXPECT_FALSE(Exists(ab));
    EXPECT_TRUE(doc.Selection().empty());
    EXPECT_TRUE(doc.Links().empty());
    EXPECT_TRUE(Exists(bc));
}

TEST_F(Chain, DeletingTheSelectionDeletesEachLinkOnce) {
    doc.SelectItem(a);
    doc.SelectItem(ab);
    doc.SelectItem(b);
    doc.DeleteSelection();
    EXPECT_EQ(doc.GetItemsCount(), 4);  // c, p, q, pq
    EXPECT_TRUE(Exists(c));
    EXPECT_TRUE(Exists(pq));
}

TEST_F(Chain, LinksOfAFreedItemForgetIt) {
    // A host frees an item without deleting it (a creation that failed).
    doc.FreeItem(q);
    EXPECT_EQ(pq->ToItem(), nullptr);
    pq->CalcLinkPoints(true);  // must not touch the freed point
    EXPECT_EQ(pq->EndPoint(), (TKELPto{50000, 120000}));
}

TEST_F(Chain, MovingASelectedShapeMovesTheEndsOfItsLinksOnly) {
    const auto bcPath = bc->PathPoints();
    const auto pqPath = pq->PathPoints();
    doc.SelectItem(a);
    ASSERT_TRUE(doc.MoveBaseSelection(-10000, 30000, false, false));
    EXPECT_EQ(ab->StartPoint(), (TKELPto{30000, 40000}));
    EXPECT_EQ(ab->EndPoint(), (TKELPto{80000, 10000}));
    // Right to left at different heights now: two turns at the middle.
    EXPECT_EQ(ab->LinkPoints(), (std::vector<TKELPto>{{55000, 40000}, {55000, 10000}}));
    EXPECT_EQ(ab->BoundsRect(), (Types::TKELRect{30000, 10000, 80000, 40000}));
    EXPECT_EQ(bc->PathPoints(), bcPath);
    EXPECT_EQ(pq->PathPoints(), pqPath);
}

TEST_F(Chain, MovingInMillimetresAtADrawingScale) {
    doc.SetEditorMode(Types::TKELEditorMode::emDrawing);
    doc.Measure().SetDrawScale(10);
    doc.SelectItem(c);
    ASSERT_TRUE(doc.MoveSelection(1.5, 0, false, false));  // 1.5 mm of paper: 15 mm true size
    EXPECT_EQ(bc->EndPoint(), (TKELPto{175000, 10000}));
    EXPECT_FALSE(doc.MoveSelection(0, 0, false, false));
    doc.ClearSelection(false);
    EXPECT_FALSE(doc.MoveBaseSelection(1000, 0, false, false));
}

TEST_F(Chain, SearchLinkFindsTheTopmostEligibleTarget) {
    // A box over B's left half: at B's left middle (80, 10) both offer a
    // position; the one drawn last wins.
    auto* over = MakeBox(doc, {80000, 0}, {100000, 20000});
    Types::TKELink link;
    ASSERT_TRUE(doc.SearchLink(80200, 10100, link));
    EXPECT_EQ(link.ID, over->GetInID());
    EXPECT_EQ(link.PosFrom, 15);
    EXPECT_EQ(link.bX, 80000);
    EXPECT_EQ(link.bY, 10000);
    // A second search fills the other end and keeps the first.
    auto* layer = doc.AddLayer();
    over->SetLayer(layer);
    layer->SetOptions({TKELayerOp::lopSelectable, TKELayerOp::lopPrint});  // hidden
    ASSERT_TRUE(doc.SearchLink(80200, 10100, link));
    EXPECT_EQ(link.ID, b->GetInID());
    EXPECT_EQ(link.PosFrom, 15);
    EXPECT_EQ(link.PosTo, 15);
    // Not selectable: skipped as well.
    b->SetOptions({TKELayerOp::lopVisible, TKELayerOp::lopPrint});
    EXPECT_FALSE(doc.SearchLink(80200, 10100, link));
    EXPECT_EQ(link.ID, 0);
    // A point takes a link end within 1 mm, at position 0.
    Types::TKELink atPoint;
    ASSERT_TRUE(doc.SearchLink(50900, 119100, atPoint));
    EXPECT_EQ(atPoint.ID, q->GetInID());
    EXPECT_EQ(atPoint.PosFrom, 0);
    EXPECT_FALSE(doc.SearchLink(51000, 120000, atPoint));
}

TEST_F(Chain, TerminatorColoursAreUndoable) {
    const auto initial = ab->GetFromColor();
    EXPECT_EQ(initial, doc.Settings().fFillTermColor);
    ab->SetFromColor(0xFFFF0000u);
    ab->SetToColor(0xFF00FF00u);
    ab->SetToColor(0xFF00FF00u);  // unchanged: nothing recorded
    doc.Undo();
    EXPECT_EQ(ab->GetToColor(), initial);
    EXPECT_EQ(ab->GetFromColor(), 0xFFFF0000u);
    doc.Undo();
    EXPECT_EQ(ab->GetFromColor(), initial);
    doc.Redo();
    EXPECT_EQ(ab->GetFromColor(), 0xFFFF0000u);
}

TEST_F(Chain, ReadingReattachesEveryLink) {
    // After a read every link resolves its ends anew and takes its bounds
    // from its items.
    const auto abPath = ab->PathPoints();
    doc.BeginRead(true);
    b->BaseMove(0, 5000, 0, 0, Types::TKELMoveOpt::moAll, true);
    doc.EndRead(false);
    EXPECT_EQ(ab->EndPoint(), (TKELPto{80000, 15000}));
    EXPECT_EQ(ab->StartPoint(), abPath.front());
}

}  // namespace
