// Dragging by pointer and keyboard: what moves for each kind of handle, the
// exact result, and one undo per drag.
#include <gtest/gtest.h>

#include "core/refs.h"
#include "editor_support.h"
#include "selection/selection_support.h"

namespace Kel::Testing {
namespace {

using Base::TLVXBaseItem;
using Editing::Pointer;
using Editing::Points;
using Editing::Pt;
using Host::THostLabel;
using Types::TKELEdAction;

// One drag of one item. `from` is where the drag is grabbed and `to` is where it is released.
// `expected` is the text of the item's first two points afterwards.
struct DragCase {
    const char* what;
    int kind;  // 0 rectangle, 1 circle, 2 line
    Pt from, to;
    std::string expected;
};

// Each case builds a fresh document. The rectangle spans (10000,10000)-(18000,16000). A body drag
// of (4000,2000) moves both corners. The top side takes only the y change, so it ends at 8000 and
// ignores the x change of 3000. The centre handle moves everything by 1000. Taking the circle's
// radius handle from 25000 to 27000 grows the radius from 5000 to 7000.
TEST(Dragging, HandlesAndBodiesOfOneItem) {
    // clang-format off
    const DragCase cases[] = {
        {"the body of a rectangle", 0, {12000, 11000}, {16000, 13000}, "(14000,12000)(22000,18000)"},
        {"its bottom-right corner", 0, {18000, 16000}, {20000, 19000}, "(10000,10000)(20000,19000)"},
        {"its top side", 0, {14000, 10000}, {17000, 8000}, "(10000,8000)(18000,16000)"},
        {"its centre handle", 0, {14000, 13000}, {15000, 13000}, "(11000,10000)(19000,16000)"},
        {"a circle's radius", 1, {25000, 20000}, {27000, 20000}, "(13000,13000)(27000,27000)"},
        {"a line's end", 2, {9000, 4000}, {12000, 1000}, "(1000,2000)(12000,1000)"},
        {"a line's body", 2, {5000, 3000}, {6000, 4000}, "(2000,3000)(10000,5000)"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        THostLabel doc;
        // Gap 300 is the pick tolerance that Pointer hands to PickHandle, PickEditor and
        // RightButton.
        Pointer pointer(doc, 300);
        TLVXBaseItem* item = c.kind == 0   ? doc.NewRectangle(10000, 10000, 8000, 6000)
                             : c.kind == 1 ? doc.NewCircle(20000, 20000, 5000)
                                           : doc.NewLine(1000, 2000, 9000, 4000);
        // The item is selected before the drag, so the grab lands on a selected item's handle or
        // body.
        doc.SetSelection(item, Types::TKELItemState::isSelected);
        const std::string before = Editing::Drawing(doc);
        // With the default 4 steps the body case moves in increments of (1000,500). The handle is
        // grabbed by PickHandle, or by a press when PickHandle finds none.
        pointer.Drag(c.from, c.to);
        // Only the first two points are compared. Each expected result is written in those terms.
        EXPECT_EQ(Points(*item, 2), c.expected);
        EXPECT_EQ(doc.GetAction(), TKELEdAction::eaSelection) << "the release ends the drag";
        EXPECT_FALSE(doc.GetMultiDragHasLast());
        const std::string after = Editing::Drawing(doc);
        doc.Undo();
        // The whole multi-step drag must come back as a single undo step.
        EXPECT_EQ(Selection::FirstDifference(Editing::Drawing(doc), before), "") << "one undo for the whole drag";
        doc.Redo();
        EXPECT_EQ(Selection::FirstDifference(Editing::Drawing(doc), after), "");
    }
}

// A click on the rectangle's inside, then a Shift-click on the line's midpoint (12000,4000),
// selects both items.
TEST(Dragging, SeveralItemsMoveAsOneUndoStep) {
    THostLabel doc;
    Pointer pointer(doc);
    TLVXBaseItem* a = doc.NewRectangle(2000, 2000, 4000, 4000);
    TLVXBaseItem* b = doc.NewLine(10000, 2000, 14000, 6000);
    pointer.Click({4000, 4000});
    pointer.Click({12000, 4000}, true);
    ASSERT_EQ(doc.GetSelectionCount(), 2);
    const std::string before = Editing::Drawing(doc);
    // Ten steps of (300,400) add up to (3000,4000). Each point of both items shifts by that
    // amount: (2000,2000) becomes (5000,6000) and (10000,2000) becomes (13000,6000).
    pointer.Drag({3000, 3000}, {6000, 7000}, 10);
    EXPECT_EQ(Points(*a), "(5000,6000)(9000,10000)");
    EXPECT_EQ(Points(*b), "(13000,6000)(17000,10000)");
    // Undo reverts only the move. The two creations stay on the undo stack.
    doc.Undo();
    EXPECT_EQ(Selection::FirstDifference(Editing::Drawing(doc), before), "");
    EXPECT_FALSE(doc.IsUndoEmpty()) << "the creations are still there";
}

// The moving line's end at (10000,10000) is grabbed. The pointer is at (19800,20300), and a search
// of radius 1000 there finds the other line's start (20000,20000).
TEST(Dragging, AnEndSnapsOntoAnotherEnd) {
    // The host asks for the end snap near the pointer and drags the handle
    // by what is left to it.
    THostLabel doc;
    Pointer pointer(doc, 400);
    doc.NewLine(20000, 20000, 30000, 25000);
    TLVXBaseItem* moving = doc.NewLine(2000, 2000, 10000, 10000);
    doc.SetSelection(moving, Types::TKELItemState::isSelected);
    ASSERT_TRUE(doc.PickHandle(10000, 10000, 400));
    Types::TKELRef ref;
    ref.Reset(true);
    ASSERT_TRUE(doc.SearchPoint(19800, 20300, 1000, Types::TKELSnap::snEnd, ref, true));
    // The delta is the snap point minus the grabbed end, here (10000,10000). Releasing at the snap
    // point leaves the end exactly on it.
    doc.MoveEditor(ref.bX - 10000, ref.bY - 10000, 0, 0, false, false);
    pointer.Release({ref.bX, ref.bY});
    EXPECT_EQ(Points(*moving), "(2000,2000)(20000,20000)");
}

// The box starts at (10500,10000)-(14500,14000). These calls pass true as the last argument, which
// the keyboard cases here use.
TEST(Dragging, KeyboardAndGridSteps) {
    THostLabel doc;
    TLVXBaseItem* box = doc.NewRectangle(10500, 10000, 4000, 4000);
    doc.SetSelection(box, Types::TKELItemState::isSelected);
    doc.MoveEditor(-1000, 0, 0, 0, false, true);
    EXPECT_EQ(Points(*box), "(11500,10000)(15500,14000)") << "the keyboard's step arrives negated";
    // A step of -1 with an x grid of 5000 carries the left edge from 11500 to the next line,
    // 15000.
    doc.MoveEditor(-1, 0, 5000, 0, false, true);
    EXPECT_EQ(Points(*box), "(15000,10000)(19000,14000)") << "onto the next grid line that way";
    // With grids of 2000 and 3000, the left edge 15000 sits midway between 14000 and 16000, and
    // the tie goes up to 16000. The top edge 10000 snaps to 9000, which is nearer than 12000.
    doc.MoveGridEditor(2000, 3000, false);
    EXPECT_EQ(Points(*box), "(16000,9000)(20000,13000)") << "to the nearest lines, a tie going up";
    // A zero step leaves the box where it is.
    doc.MoveEditor(0, 0, 0, 0, false, true);
    EXPECT_EQ(Points(*box), "(16000,9000)(20000,13000)");
}

}  // namespace
}  // namespace Kel::Testing
