// Picking, toggling, band selection, stepping, extremes, handles and guides.
#include <gtest/gtest.h>

#include <functional>

#include "document/base_item.h"
#include "document/layer.h"
#include "selection/selection_support.h"

namespace Kel::Testing {
namespace {

using Base::TLVXBaseItem;
using Host::THostLabel;
using Selection::ChangeLog;
using Types::TKEChange;
using Types::TKELRect;
using Types::TKELSelType;

// ------------------------------------------------------------------ picking

struct PickCase {
    const char* what;
    std::int64_t x, y, gap;
    // expected indexes the items array below, where slot 0 is nullptr for a miss.
    int expected;  // 0 none, 1 the line, 2 the lower rectangle, 3 the upper one
};

TEST(Picking, ToleranceAndStackingOrder) {
    THostLabel doc;
    TLVXBaseItem* line = doc.NewLine(0, 50'000, 40'000, 50'000);
    TLVXBaseItem* lower = doc.NewRectangle(10'000, 10'000, 20'000, 20'000);
    // upper overlaps lower on 20000..30000 and is made later, so it lies above lower in stacking
    // order.
    TLVXBaseItem* upper = doc.NewRectangle(20'000, 20'000, 20'000, 20'000);
    TLVXBaseItem* items[] = {nullptr, line, lower, upper};
    const PickCase cases[] = {
        {"on the line (a zero gap misses a flat box)", 20'000, 50'000, 1, 1},
        {"above the line within the gap", 20'000, 49'000, 1'000, 1},
        {"above the line beyond the gap", 20'000, 48'999, 1'000, 0},
        {"past the line's end within the gap", 40'500, 50'000, 1'000, 1},
        {"inside the lower rectangle only", 15'000, 15'000, 0, 2},
        {"inside both: the later one", 25'000, 25'000, 0, 3},
        {"inside the upper rectangle only", 35'000, 35'000, 0, 3},
        {"the right edge is outside", 40'000, 35'000, 0, 0},
        {"empty paper", 90'000, 90'000, 2'000, 0},
    };
    // A hit needs a distance no greater than the gap: 1000 away passes and 1001 misses. A
    // rectangle's right edge at 40000 counts as outside it.
    for (const auto& c : cases)
        EXPECT_EQ(doc.ItemAt(c.x, c.y, c.gap, true), items[c.expected]) << c.what;
    // Brought to the front, the lower rectangle wins where both lie.
    doc.SelectItem(lower);
    // lower is still selected, so BringToFront and then SendToBack move it above and back below
    // upper.
    doc.BringToFront();
    EXPECT_EQ(doc.ItemAt(25'000, 25'000, 0, true), lower);
    doc.SendToBack();
    EXPECT_EQ(doc.ItemAt(25'000, 25'000, 0, true), upper);
}

TEST(Picking, HiddenLockedAndUnselectableItemsAreOutOfReach) {
    struct Case {
        const char* what;
        Types::TKELayerOps layer;
        Types::TKELayerOps item;
    };
    using Op = Types::TKELayerOp;
    // Each case removes one of visible or selectable, either from the new layer or from the top
    // item. Any one of them keeps the top item from being picked, band-selected or snapped to.
    const Case cases[] = {
        {"hidden layer", {Op::lopSelectable}, {Op::lopVisible, Op::lopSelectable}},
        {"locked layer", {Op::lopVisible}, {Op::lopVisible, Op::lopSelectable}},
        {"hidden item", {Op::lopVisible, Op::lopSelectable}, {Op::lopSelectable}},
        {"locked item", {Op::lopVisible, Op::lopSelectable}, {Op::lopVisible}},
    };
    for (const auto& c : cases) {
        THostLabel doc;
        TLVXBaseItem* below = doc.NewRectangle(0, 0, 20'000, 20'000);
        TLVXBaseItem* top = doc.NewRectangle(1'000, 1'000, 20'000, 20'000);
        Base::TLVXLayer* layer = doc.AddLayer();
        layer->SetOptions(c.layer);
        top->SetLayer(layer);
        top->SetOptions(c.item);
        // (5000, 5000) lies in both rectangles, yet the lower one is returned because the top one
        // is out of reach.
        EXPECT_EQ(doc.ItemAt(5'000, 5'000, 0, true), below) << c.what;
        EXPECT_EQ(doc.ItemsInRect(TKELRect(-1, -1, 30'000, 30'000), false), std::vector<TLVXBaseItem*>{below})
            << c.what;
        Types::TKELRef ref;
        ref.Reset(true);
        // (1000, 1000) is the top item's corner, so the only end point within 100 belongs to the
        // excluded item.
        EXPECT_FALSE(doc.SearchPoint(1'000, 1'000, 100, Types::TKELSnap::snEnd, ref, false)) << c.what;
    }
}

// ---------------------------------------------------------- pointer presses

TEST(SearchSelection, PressesToggleAndClear) {
    THostLabel doc;
    TLVXBaseItem* a = doc.NewRectangle(0, 0, 10'000, 10'000);
    TLVXBaseItem* b = doc.NewRectangle(20'000, 0, 10'000, 10'000);
    ChangeLog log(doc, Types::TKEDestUpdate::duEditor);
    log.changes.clear();  // an editor hears the label's definition when it attaches

    // With nothing selected, a press on empty paper returns false and notifies nothing.
    EXPECT_FALSE(doc.SearchSelection(90'000, 90'000, 100, false, false));
    EXPECT_TRUE(log.changes.empty()) << "a press on empty paper with nothing selected changes nothing";

    EXPECT_TRUE(doc.SearchSelection(5'000, 5'000, 100, false, false));
    EXPECT_EQ(doc.Selection(), std::vector<TLVXBaseItem*>{a});
    EXPECT_EQ(a->GetState(), Types::TKELItemState::isSelected);
    EXPECT_TRUE(log.Heard(TKEChange::chSelect));

    // The true flag acts as Shift, adding b to the selection instead of replacing it.
    EXPECT_TRUE(doc.SearchSelection(25'000, 5'000, 100, true, false));
    EXPECT_EQ(doc.Selection(), (std::vector<TLVXBaseItem*>{a, b}));

    log.changes.clear();
    EXPECT_TRUE(doc.SearchSelection(25'000, 5'000, 100, false, false));
    EXPECT_EQ(doc.Selection(), (std::vector<TLVXBaseItem*>{a, b})) << "a press on the selection keeps it";
    // A plain press on an already selected item reports chPickSel rather than a new selection.
    EXPECT_TRUE(log.Heard(TKEChange::chPickSel));

    EXPECT_TRUE(doc.SearchSelection(5'000, 5'000, 100, true, false));
    EXPECT_EQ(doc.Selection(), std::vector<TLVXBaseItem*>{b}) << "Shift on a selected item removes it";
    EXPECT_EQ(a->GetState(), Types::TKELItemState::isNormal);

    EXPECT_TRUE(doc.SearchSelection(5'000, 5'000, 100, false, false));
    EXPECT_EQ(doc.Selection(), std::vector<TLVXBaseItem*>{a}) << "without Shift the new item replaces the selection";

    log.changes.clear();
    // With items selected, a press on empty paper clears them, returns false and still reports
    // chSelect.
    EXPECT_FALSE(doc.SearchSelection(90'000, 90'000, 100, false, false));
    EXPECT_TRUE(doc.Selection().empty());
    EXPECT_TRUE(log.Heard(TKEChange::chSelect));
}

TEST(SearchRectangle, WindowTakesWholeItemsCrossingTouchesAny) {
    THostLabel doc;
    TLVXBaseItem* inside = doc.NewRectangle(10'000, 10'000, 5'000, 5'000);
    TLVXBaseItem* across = doc.NewLine(18'000, 12'000, 40'000, 12'000);
    doc.NewCircle(80'000, 80'000, 5'000);
    const TKELRect band(0, 0, 20'000, 20'000);
    // With crossing off, only items wholly inside the band are taken. The line runs from 18000 to
    // 40000 and so is left out.
    EXPECT_TRUE(doc.SearchRectangle(band, false));
    EXPECT_EQ(doc.Selection(), std::vector<TLVXBaseItem*>{inside});
    // A repeated search that adds nothing new returns false.
    EXPECT_FALSE(doc.SearchRectangle(band, false)) << "nothing new to add";
    doc.ClearSelection(false);
    EXPECT_TRUE(doc.SearchRectangle(band, true));
    // With crossing on, the line that enters the band is taken as well; it was made later, so it
    // is listed first. The selection rectangle is the band itself.
    EXPECT_EQ(doc.Selection(), (std::vector<TLVXBaseItem*>{across, inside})) << "topmost first";
    EXPECT_EQ(doc.GetSelRect(), band);
}

// ------------------------------------------------------ stepping and extremes

TEST(SelectionSet, SteppingHasNoWrapAround) {
    THostLabel doc;
    TLVXBaseItem* first = doc.NewPoint(0, 0);
    TLVXBaseItem* hidden = doc.NewPoint(10'000, 0);
    TLVXBaseItem* last = doc.NewPoint(20'000, 0);
    // Keeping only lopVisible drops lopSelectable, which makes the middle point ineligible for
    // stepping.
    hidden->SetOptions({Types::TKELayerOp::lopVisible});
    EXPECT_FALSE(doc.SelectNext()) << "nothing selected";
    doc.SetSelection(first, Types::TKELItemState::isSelected);
    EXPECT_TRUE(doc.SelectNext());
    EXPECT_EQ(doc.Select(), last) << "the ineligible item is skipped";
    // At the last eligible item, SelectNext returns false and leaves the selection where it is.
    EXPECT_FALSE(doc.SelectNext());
    EXPECT_EQ(doc.Select(), last);
    EXPECT_TRUE(doc.SelectPrior());
    EXPECT_EQ(doc.Select(), first);
    EXPECT_FALSE(doc.SelectPrior());
    // GetSelection counts from 1; index 0 and indexes past the count give nullptr.
    EXPECT_EQ(doc.GetSelection(0), nullptr);
    EXPECT_EQ(doc.GetSelection(1), first);
    EXPECT_EQ(doc.GetSelection(2), nullptr);
    EXPECT_TRUE(doc.IsInSelection(first->GetInID()));
    EXPECT_FALSE(doc.IsInSelection(last->GetInID()));
}

TEST(SelectionSet, BoundsOfTheSelection) {
    THostLabel doc;
    EXPECT_EQ(doc.SelectionBounds(1), -1);
    doc.AddToSelection(doc.NewRectangle(10'000, 20'000, 5'000, 5'000), false);
    doc.AddToSelection(doc.NewRectangle(2'000, 30'000, 40'000, 1'000), false);
    // Sides 1 to 4 are left, right, top and bottom. For the rectangles (10000,20000)-(15000,25000)
    // and (2000,30000)-(42000,31000), these are 2000, 42000, 20000 and 31000. Any other side gives
    // -1, as does an empty selection.
    const std::pair<std::int32_t, std::int64_t> cases[] = {{1, 2'000}, {2, 42'000}, {3, 20'000},
                                                           {4, 31'000}, {0, -1},    {5, -1}};
    for (const auto& [side, expected] : cases) EXPECT_EQ(doc.SelectionBounds(side), expected) << side;
}

// ---------------------------------------------------------------- handles

TEST(Handles, CountsAndKindsByItemKind) {
    struct Case {
        const char* kind;
        std::function<TLVXBaseItem*(THostLabel&)> make;
        std::size_t single, multi;
        TKELSelType first;
    };
    // Every shape call here passes one less than the number of coordinate values: 5 for six
    // values, 7 for eight.
    const std::int64_t tri[] = {0, 0, 10'000, 0, 5'000, 8'000};
    const std::int64_t curve[] = {0, 0, 3'000, -3'000, 6'000, 3'000, 9'000, 0};
    // single is the handle count when the item is selected alone, multi when it is one of several.
    // A rectangle drops from 9 to 4 handles, and round shapes keep only their centre.
    const Case cases[] = {
        {"point", [](THostLabel& d) { return d.NewPoint(1'000, 1'000); }, 1, 1, TKELSelType::stPoint},
        {"line", [](THostLabel& d) { return d.NewLine(0, 0, 9'000, 9'000); }, 2, 2, TKELSelType::stPoint},
        {"polygon", [&](THostLabel& d) { return d.NewPolygon(tri, 5); }, 3, 3, TKELSelType::stPolyPoint},
        {"Bezier", [&](THostLabel& d) { return d.NewBezier(curve, 7); }, 4, 4, TKELSelType::stBezier},
        {"ellipse", [](THostLabel& d) { return d.NewEllipse(0, 0, 5'000, 3'000); }, 3, 1, TKELSelType::stCenter},
        {"circle", [](THostLabel& d) { return d.NewCircle(0, 0, 5'000); }, 2, 1, TKELSelType::stCenter},
        {"sector", [](THostLabel& d) { return d.NewSector(0, 0, 5'000); }, 2, 1, TKELSelType::stCenter},
        {"rectangle", [](THostLabel& d) { return d.NewRectangle(0, 0, 9'000, 9'000); }, 9, 4,
         TKELSelType::stSizeRectNW},
        {"QR code", [](THostLabel& d) { return d.NewQRCode(0, 0, "HI"); }, 2, 2, TKELSelType::stPoint},
    };
    for (const auto& c : cases) {
        THostLabel doc;
        TLVXBaseItem* item = c.make(doc);
        doc.SetSelection(item, Types::TKELItemState::isSelected);
        ASSERT_EQ(static_cast<std::size_t>(doc.GetSelPointCount()), c.single) << c.kind;
        EXPECT_EQ(doc.GetSelPoint(1).SelType, c.first) << c.kind;
        EXPECT_EQ(doc.GetSelPoint(1).Item, item) << c.kind;
        doc.NewPoint(50'000, 50'000);
        // A Shift press on the new point adds it, so the count is the shape's multi handles plus
        // the point's one.
        ASSERT_TRUE(doc.SearchSelection(50'000, 50'000, 100, true, false));
        EXPECT_EQ(static_cast<std::size_t>(doc.GetSelPointCount()), c.multi + 1) << c.kind << " among others";
    }
    THostLabel doc;
    doc.SetSelection(doc.NewRectangle(0, 0, 10'000, 4'000), Types::TKELItemState::isSelected);
    // Handles are numbered from 1 to the count (9 for a rectangle); 0 and 10 give an stNone
    // record.
    EXPECT_EQ(doc.GetSelPoint(0).SelType, TKELSelType::stNone);
    EXPECT_EQ(doc.GetSelPoint(10).SelType, TKELSelType::stNone);
    const auto east = doc.GetSelPoint(5);
    EXPECT_EQ(east.SelType, TKELSelType::stSizeRectE);
    // Handle 5 is the midpoint of the right side: x 10000, and y 2000, half of the 4000 height.
    EXPECT_EQ(std::make_pair(east.X, east.Y), std::make_pair(std::int64_t{10'000}, std::int64_t{2'000}));
    doc.ClearSelection(false);
    EXPECT_EQ(doc.GetSelPointCount(), 0);
}

TEST(ReferenceLines, AtMostFourAndOnlyForOneItem) {
    THostLabel doc;
    TLVXBaseItem* dragged = doc.NewRectangle(0, 0, 10'000, 10'000);
    for (int i = 1; i <= 6; ++i) doc.NewRectangle(i * 20'000, 0, 5'000, 5'000);  // share the top edge
    doc.SetSelection(dragged, Types::TKELItemState::isSelected);
    doc.FillRefLines();
    // Six other rectangles share the dragged one's top edge at y 0, yet only four guide lines are
    // kept.
    ASSERT_EQ(doc.GetNumRefLines(), 4);
    EXPECT_EQ(doc.GetRefLine(1).bY1, 0);
    EXPECT_EQ(doc.GetRefLine(1).bY2, 0);
    EXPECT_EQ(doc.GetRefLine(5).bX2, 0) << "beyond the count: a reset record";
    // With two items selected, FillRefLines produces no guides.
    doc.AddToSelection(doc.GetItem(2), false);
    doc.FillRefLines();
    EXPECT_EQ(doc.GetNumRefLines(), 0);
    THostLabel lone;
    lone.SetSelection(lone.NewRectangle(0, 0, 10'000, 10'000), Types::TKELItemState::isSelected);
    lone.NewRectangle(33'000, 33'000, 1'000, 1'000);
    lone.FillRefLines();
    EXPECT_EQ(lone.GetNumRefLines(), 0) << "no shared coordinate, no guide";
}

TEST(ReferenceLines, ReadingResetsThem) {
    THostLabel doc;
    TLVXBaseItem* dragged = doc.NewRectangle(0, 0, 10'000, 10'000);
    doc.NewRectangle(20'000, 0, 5'000, 5'000);
    doc.SetSelection(dragged, Types::TKELItemState::isSelected);
    doc.FillRefLines();
    ASSERT_GT(doc.GetNumRefLines(), 0);
    const std::string text = doc.ToJsonText(true);
    doc.ClearSelection(false);
    doc.New();
    // The saved label had guides, but reading it back into a new label leaves none.
    doc.ReadJsonText(text);
    EXPECT_EQ(doc.GetNumRefLines(), 0);
}

}  // namespace
}  // namespace Kel::Testing
