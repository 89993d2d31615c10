// Moving, resizing and alignment: the clamps, the tie rules, the results,
// and one undo step that gives back the exact drawing (and redo the exact
// result).
#include <gtest/gtest.h>

#include <functional>

#include "document/base_item.h"
#include "document/measure.h"
#include "selection/mixed_drawing.h"
#include "selection/selection_support.h"

namespace Kel::Testing {
namespace {

using Base::TLVXBaseItem;
using Host::THostLabel;
using Selection::Drawing;
using Types::TKELMoveOpt;
using Types::TKELObjectAlign;

// Gives the label width in base units. The moving tests measure the right-hand clamps from it.
std::int64_t LabelWidth(const THostLabel& doc) {
    return doc.Measure().GetSize(Types::TKELMeasureType::mtLabelWidth, true);
}

// atEdge's right side sits exactly on the label width, so any rightward displacement of the
// selection is refused for every selected item.
TEST(Moving, BoundsStopTheWholeSelectionAtTheLabelEdge) {
    THostLabel doc;
    const std::int64_t w = LabelWidth(doc);
    TLVXBaseItem* atEdge = doc.NewRectangle(w - 10'000, 5'000, 10'000, 5'000);
    TLVXBaseItem* free = doc.NewRectangle(1'000, 5'000, 5'000, 5'000);
    doc.AddToSelection(atEdge, false);
    doc.AddToSelection(free, false);
    int recorded = 0;
    doc.fOnUndoRedoEvent = [&](Base::TLVXBaseLabel&, bool, bool) { ++recorded; };
    // With dy zero there is nothing left to apply once x is blocked, so the call reports false and
    // no undo step is recorded.
    EXPECT_FALSE(doc.MoveBaseSelection(3'000, 0, false, true)) << "blocked to the right";
    EXPECT_EQ(recorded, 0) << "nothing recorded";
    EXPECT_EQ(free->BoundsRect().Left, 1'000);
    // The x part is dropped for the whole selection, but y still applies: free's top goes from
    // 5000 to 7000.
    ASSERT_TRUE(doc.MoveBaseSelection(3'000, 2'000, false, true));
    EXPECT_EQ(atEdge->BoundsRect().Left, w - 10'000) << "no item moves in the blocked direction";
    EXPECT_EQ(free->BoundsRect().Top, 7'000);
    // free can go left only 1000 before reaching 0, while atEdge could go 5000. Both move by the
    // smaller amount, -1000.
    ASSERT_TRUE(doc.MoveBaseSelection(-5'000, 0, false, true));
    EXPECT_EQ(free->BoundsRect().Left, 0) << "the smallest allowed displacement wins";
    // A zero displacement counts as no move, both in base units and in millimetres.
    EXPECT_FALSE(doc.MoveBaseSelection(0, 0, false, false));
    EXPECT_FALSE(doc.MoveSelection(0.0, 0.0, false, false));
}

TEST(Moving, ClampsOfOneItem) {
    struct Case {
        const char* what;
        TKELMoveOpt option;
        std::int64_t dx, dy, wantX, wantY;
    };
    THostLabel doc;
    const std::int64_t w = LabelWidth(doc);
    const std::int64_t h = doc.Measure().GetSize(Types::TKELMeasureType::mtLabelHeight, true);
    // The item spans x 2000..6000 and y 3000..7000. Each clamp below keeps those edges inside 0..w
    // and 0..h, so past the right the allowed dx is w - 6000.
    TLVXBaseItem* item = doc.NewRectangle(2'000, 3'000, 4'000, 4'000);
    const Case cases[] = {
        {"move inside", TKELMoveOpt::moAll, 1'000, -1'000, 1'000, -1'000},
        {"move past the left", TKELMoveOpt::moAll, -5'000, 0, -2'000, 0},
        {"move past the top", TKELMoveOpt::moAll, 0, -9'000, 0, -3'000},
        {"move past the right", TKELMoveOpt::moAll, w, 0, w - 6'000, 0},
        {"move past the bottom", TKELMoveOpt::moAll, 0, h, 0, h - 7'000},
        {"left side past the left", TKELMoveOpt::moLeft, -3'000, 0, -2'000, 0},
        {"right side past the right", TKELMoveOpt::moRight, w, 0, w - 6'000, 0},
        {"top-left corner", TKELMoveOpt::moTopLeft, -9'000, -9'000, -2'000, -3'000},
        {"bottom side up", TKELMoveOpt::moBottom, 0, -1'000, 0, -1'000},
    };
    for (const auto& c : cases) {
        std::int64_t dx = c.dx, dy = c.dy;
        // The cases all expect clamps measured from the item's original position, so this call
        // only trims dx and dy in place and never moves the item.
        item->CheckBaseBoundsMove(dx, dy, c.option);
        EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(c.wantX, c.wantY)) << c.what;
    }
}

TEST(Moving, GridMoveTakesTheCommonDisplacement) {
    THostLabel doc;
    TLVXBaseItem* onGridX = doc.NewRectangle(10'000, 1'000, 3'000, 3'000);
    TLVXBaseItem* other = doc.NewRectangle(12'000, 3'000, 3'000, 3'000);
    doc.AddToSelection(onGridX, false);
    doc.AddToSelection(other, false);
    // With a 5000 grid, onGridX's left (10000) is already on a line, so no X move is made. In Y,
    // onGridX needs -1000 and other needs +2000; the shorter, -1000, is applied to both.
    ASSERT_TRUE(doc.MoveBaseGridSelection(5'000, 5'000, false));
    EXPECT_EQ(onGridX->BoundsRect().Left, 10'000) << "one item already on the grid in X: no X move";
    EXPECT_EQ(other->BoundsRect().Left, 12'000);
    EXPECT_EQ(onGridX->BoundsRect().Top, 0) << "the shorter of -1 mm and +2 mm";
    EXPECT_EQ(other->BoundsRect().Top, 2'000);
    // After that move, both tops (0 and 2000) and both lefts already fall on a 5000 by 1000 grid,
    // so nothing moves and the call reports false.
    EXPECT_FALSE(doc.MoveBaseGridSelection(5'000, 1'000, false)) << "both already on the lines";
}

TEST(Alignment, EdgesCentresSizesAndSpacing) {
    struct Case {
        const char* what;
        std::function<void(THostLabel&)> run;
        std::vector<Types::TKELRect> expected;
    };
    // The first-made rectangle is the reference: edges align to its right (10000) or bottom
    // (4000). For even spacing, the 43000 span minus 19000 of widths leaves two 12000 gaps. A 2 mm
    // gap is 2000 units, so 1 mm is 1000 base units here.
    const Case cases[] = {
        {"right edges", [](THostLabel& d) { d.AlignObjects(TKELObjectAlign::oaRight); },
         {{0, 0, 10'000, 4'000}, {4'000, 10'000, 10'000, 12'000}, {7'000, 20'000, 10'000, 30'000}}},
        {"left edges", [](THostLabel& d) { d.AlignObjects(TKELObjectAlign::oaLeft); },
         {{0, 0, 10'000, 4'000}, {0, 10'000, 6'000, 12'000}, {0, 20'000, 3'000, 30'000}}},
        {"bottom edges", [](THostLabel& d) { d.AlignObjects(TKELObjectAlign::oaBottom); },
         {{0, 0, 10'000, 4'000}, {20'000, 2'000, 26'000, 4'000}, {40'000, -6'000, 43'000, 4'000}}},
        {"centres on the first's vertical line", [](THostLabel& d) { d.CenterHorizontal(); },
         {{0, 0, 10'000, 4'000}, {2'000, 10'000, 8'000, 12'000}, {3'500, 20'000, 6'500, 30'000}}},
        {"same width", [](THostLabel& d) { d.SameWidth(); },
         {{0, 0, 10'000, 4'000}, {20'000, 10'000, 30'000, 12'000}, {40'000, 20'000, 50'000, 30'000}}},
        {"same height", [](THostLabel& d) { d.SameHeight(); },
         {{0, 0, 10'000, 4'000}, {20'000, 10'000, 26'000, 14'000}, {40'000, 20'000, 43'000, 24'000}}},
        {"even spacing keeps the outer items", [](THostLabel& d) { d.SpaceHorizontal(-1); },
         {{0, 0, 10'000, 4'000}, {22'000, 10'000, 28'000, 12'000}, {40'000, 20'000, 43'000, 30'000}}},
        {"2 mm apart", [](THostLabel& d) { d.SpaceHorizontal(2.0); },
         {{0, 0, 10'000, 4'000}, {12'000, 10'000, 18'000, 12'000}, {20'000, 20'000, 23'000, 30'000}}},
        {"1 mm apart downwards", [](THostLabel& d) { d.SpaceVertical(1.0); },
         {{0, 0, 10'000, 4'000}, {20'000, 5'000, 26'000, 7'000}, {40'000, 8'000, 43'000, 18'000}}},
    };
    for (const auto& c : cases) {
        // Each case gets its own label, so one alignment cannot feed into the next.
        THostLabel doc;
        std::vector<TLVXBaseItem*> items = {doc.NewRectangle(0, 0, 10'000, 4'000),
                                            doc.NewRectangle(20'000, 10'000, 6'000, 2'000),
                                            doc.NewRectangle(40'000, 20'000, 3'000, 10'000)};
        for (auto* item : items) doc.AddToSelection(item, false);
        const std::string before = Drawing(doc);
        c.run(doc);
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i]->BoundsRect(), c.expected[i]) << c.what << ", item " << i + 1;
        doc.Undo();
        // An empty FirstDifference means one undo brought back the exact JSON text of the drawing
        // before the command.
        EXPECT_EQ(Selection::FirstDifference(Drawing(doc), before), "") << c.what << ": one undo step";
    }
}

TEST(Alignment, OneItemCentresOnTheLabel) {
    THostLabel doc;
    TLVXBaseItem* item = doc.NewRectangle(1'000, 1'000, 10'000, 4'000);
    doc.AddToSelection(item, false);
    doc.CenterHorizontal();
    doc.CenterVertical();
    const auto& b = item->BoundsRect();
    // Left + Right is twice the centre. Comparing it with twice the integer half puts an odd label
    // width's centre at the rounded-down half.
    EXPECT_EQ(b.Left + b.Right, LabelWidth(doc) / 2 * 2);
    EXPECT_EQ(b.Top + b.Bottom, doc.Measure().GetSize(Types::TKELMeasureType::mtLabelHeight, true) / 2 * 2);
}

// Every kind, all selected: each command is one undo step back to the exact
// drawing, and redo gives the exact result again.
TEST(Moving, UndoAndRedoRestoreTheExactDrawing) {
    struct Case {
        const char* what;
        std::function<bool(THostLabel&)> run;
    };
    const Case cases[] = {
        {"move", [](THostLabel& d) { return d.MoveBaseSelection(7'000, -3'000, true, false); }},
        {"move in millimetres", [](THostLabel& d) { return d.MoveSelection(1.5, 2.25, false, false); }},
        {"resize from the bottom-right", [](THostLabel& d) {
             return d.MoveBaseSize(2'000, 1'000, -1, -1, TKELMoveOpt::moBotRight, false, false);
         }},
        {"resize from the left", [](THostLabel& d) {
             return d.MoveBaseSize(-1'500, 0, -1, -1, TKELMoveOpt::moLeft, false, false);
         }},
        {"onto the grid", [](THostLabel& d) { return d.MoveBaseGridSelection(1'000, 1'000, false); }},
        {"align left", [](THostLabel& d) { d.AlignObjects(TKELObjectAlign::oaLeft); return true; }},
        {"centre", [](THostLabel& d) { d.CenterVertical(); return true; }},
        {"same width", [](THostLabel& d) { d.SameWidth(); return true; }},
        {"spread", [](THostLabel& d) { d.SpaceHorizontal(-1); return true; }},
    };
    for (const auto& c : cases) {
        THostLabel doc;
        // The seed is fixed, so the same 120 items of every kind, barcodes included, are built on
        // each run, all within a 60000 square.
        Selection::AddMixedItems(doc, 120, 5, {.side = 60'000, .largest = 8'000});
        // Item indexes run from 1 to GetItemsCount, and every item is selected so that each kind
        // takes part in the command.
        for (std::int32_t i = 1; i <= doc.GetItemsCount(); ++i) doc.AddToSelection(doc.GetItem(i), false);
        const std::string before = Drawing(doc);
        ASSERT_TRUE(c.run(doc)) << c.what;
        const std::string after = Drawing(doc);
        // Requiring a real change keeps the undo and redo checks below from passing on an
        // untouched drawing.
        ASSERT_NE(after, before) << c.what;
        doc.Undo();
        EXPECT_EQ(Selection::FirstDifference(Drawing(doc), before), "") << c.what << ": undo";
        doc.Redo();
        EXPECT_EQ(Selection::FirstDifference(Drawing(doc), after), "") << c.what << ": redo";
        // The second undo shows that redo kept the command's undo step available.
        doc.Undo();
        EXPECT_EQ(Selection::FirstDifference(Drawing(doc), before), "") << c.what << ": undo again";
    }
}

TEST(Moving, OneHandleOfTheSingleItem) {
    THostLabel doc;
    TLVXBaseItem* line = doc.NewLine(0, 0, 10'000, 0);
    doc.SetSelection(line, Types::TKELItemState::isSelected);
    const std::string before = Drawing(doc);
    // A line's handles 1 and 2 are its end points; moving handle 2 to (10000, 5000) bends the line
    // at that end.
    ASSERT_TRUE(doc.MoveBasePoint(2, 10'000, 5'000));
    EXPECT_EQ(line->GetPoint(2).bY, 5'000);
    EXPECT_EQ(doc.GetSelPoint(2).Y, 5'000) << "handles follow";
    // Handle 3 does not exist on a line, so the move is refused.
    EXPECT_FALSE(doc.MoveBasePoint(3, 0, 0));
    doc.Undo();
    EXPECT_EQ(Drawing(doc), before);
}

}  // namespace
}  // namespace Kel::Testing
