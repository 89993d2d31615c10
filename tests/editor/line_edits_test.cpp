// The reference actions driven by pointer: trim, extend, join and the
// equidistant copy, each result exact and each one undo step.
#include <gtest/gtest.h>

#include <functional>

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

// One edit case: `build` fills the document and `action` is set afterwards. Each expected string
// is compared against the item with the same 1-based number. An empty string skips that item.
struct EditCase {
    const char* what;
    std::function<void(THostLabel&)> build;
    TKELEdAction action;
    // Presses; a press at {-1, -1} is the right button at the last press.
    std::vector<std::pair<Pt, bool>> presses;  // point, Shift
    std::vector<std::string> expected;         // the points of every item afterwards
};

// The offset cases give the distance as the span between their second and third presses (3000,
// 2000, 1000 and 1000), and the fourth press picks the side. For example, a line at y = 10000 with
// the side press below it gives y = 13000. In the two-reference trim, Shift adds the second
// reference and the right button ends the reference picking. The press between the references then
// splits the line, and the far part becomes item 4.
TEST(LineEdits, TrimExtendJoinAndCopyByPointer) {
    const Pt right{-1, -1};
    // clang-format off
    const EditCase cases[] = {
        {"trim the picked end back to a reference",
         [](THostLabel& d) { d.NewLine(0, 10000, 30000, 10000); d.NewLine(15000, 0, 15000, 20000); },
         TKELEdAction::eaTrim, {{{15000, 5000}, false}, {{25000, 10000}, false}},
         {"(0,10000)(15000,10000)", "(15000,0)(15000,20000)"}},
        {"trim the middle between two references into two lines",
         [](THostLabel& d) {
             d.NewLine(0, 10000, 30000, 10000);
             d.NewLine(10000, 0, 10000, 20000);
             d.NewLine(20000, 0, 20000, 20000);
         },
         TKELEdAction::eaTrim, {{{10000, 5000}, false}, {{20000, 5000}, true}, {right, false}, {{15000, 10000}, false}},
         {"(0,10000)(10000,10000)", "(10000,0)(10000,20000)", "(20000,0)(20000,20000)", "(20000,10000)(30000,10000)"}},
        {"trim at an arc",
         [](THostLabel& d) { d.NewLine(0, 10000, 30000, 10000); d.NewArc(15000, 5000, 20000, 10000, 15000, 15000); },
         TKELEdAction::eaTrim, {{{15000, 5000}, false}, {{25000, 10000}, false}},
         {"(0,10000)(20000,10000)", ""}},
        {"an arrow line keeps its direction when trimmed at its start",
         [](THostLabel& d) { d.NewArrowLine(0, 10000, 30000, 10000); d.NewCircle(0, 10000, 5000); },
         TKELEdAction::eaTrim, {{{0, 5000}, false}, {{2000, 10000}, false}},
         {"(5000,10000)(30000,10000)", "(-5000,5000)(5000,15000)"}},
        {"extend to a line",
         [](THostLabel& d) { d.NewLine(0, 10000, 10000, 10000); d.NewLine(20000, 0, 20000, 20000); },
         TKELEdAction::eaExtend, {{{20000, 5000}, false}, {right, false}, {{9000, 10000}, false}},
         {"(0,10000)(20000,10000)", "(20000,0)(20000,20000)"}},
        {"extend the start to a circle",
         [](THostLabel& d) { d.NewLine(20000, 10000, 30000, 10000); d.NewCircle(5000, 10000, 3000); },
         TKELEdAction::eaExtend, {{{5000, 7000}, false}, {right, false}, {{21000, 10000}, false}},
         {"(8000,10000)(30000,10000)", "(2000,7000)(8000,13000)"}},
        {"join two lines at their crossing",
         [](THostLabel& d) { d.NewLine(0, 10000, 8000, 10000); d.NewLine(15000, 0, 15000, 6000); },
         TKELEdAction::eaJoin, {{{2000, 10000}, false}, {{15000, 2000}, false}},
         {"(0,10000)(15000,10000)", "(15000,0)(15000,10000)"}},
        {"a parallel line on the pointer's side",
         [](THostLabel& d) { d.NewLine(0, 10000, 20000, 10000); },
         TKELEdAction::eaEquidist, {{{5000, 10000}, false}, {{0, 0}, false}, {{0, 3000}, false}, {{5000, 20000}, false}},
         {"(0,10000)(20000,10000)", "(0,13000)(20000,13000)"}},
        {"a wider circle outside",
         [](THostLabel& d) { d.NewCircle(20000, 15000, 5000); },
         TKELEdAction::eaEquidist, {{{15000, 15000}, false}, {{0, 0}, false}, {{2000, 0}, false}, {{29000, 15000}, false}},
         {"(15000,10000)(25000,20000)", "(13000,8000)(27000,22000)"}},
        {"a polyline offset with mitred corners",
         [](THostLabel& d) { const std::int64_t xy[] = {0, 0, 10000, 0, 10000, 10000}; d.NewPolyLine(xy, 5); },
         TKELEdAction::eaEquidist, {{{5000, 0}, false}, {{0, 0}, false}, {{1000, 0}, false}, {{5000, 4000}, false}},
         {"(0,0)(10000,0)(10000,10000)", "(0,1000)(9000,1000)(9000,10000)"}},
        {"a smaller rectangle inside",
         [](THostLabel& d) { d.NewRectangle(10000, 10000, 10000, 8000); },
         TKELEdAction::eaEquidist, {{{10000, 12000}, false}, {{0, 0}, false}, {{1000, 0}, false}, {{15000, 14000}, false}},
         {"(10000,10000)(20000,18000)", "(11000,11000)(19000,17000)"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        THostLabel doc;
        Pointer pointer(doc, 300);
        c.build(doc);
        const std::string before = Editing::Drawing(doc);
        doc.SetAction(c.action);
        // A right-button marker reuses the last real press's point, so `last` records every
        // ordinary press.
        Pt last;
        for (const auto& [p, shift] : c.presses) {
            if (p.x == right.x && p.y == right.y) {
                pointer.Right(last);
            } else {
                pointer.Press(p, shift);
                last = p;
            }
        }
        // Trimming the middle adds an item, so the item count is checked before the points.
        ASSERT_EQ(static_cast<std::size_t>(doc.GetItemsCount()), c.expected.size());
        for (std::int32_t i = 1; i <= doc.GetItemsCount(); ++i) {
            const TLVXBaseItem& item = *doc.GetItem(i);
            // A polyline is compared on three points, every other kind on two.
            const std::size_t defining = item.GetItemType() == Types::TKELItemType::itPolyLine ? 3 : 2;
            const std::string& want = c.expected[static_cast<std::size_t>(i - 1)];
            if (!want.empty()) EXPECT_EQ(Points(item, defining), want) << "item " << i;
        }
        const std::string after = Editing::Drawing(doc);
        // The whole edit, however many presses it took, must undo and redo as one step.
        doc.Undo();
        EXPECT_EQ(Selection::FirstDifference(Editing::Drawing(doc), before), "") << "one undo";
        doc.Redo();
        EXPECT_EQ(Selection::FirstDifference(Editing::Drawing(doc), after), "") << "one redo";
    }
}

// The two horizontal lines never meet, so trimming one at the other cuts nothing.
TEST(LineEdits, PressesThatFindNothingChangeNothing) {
    THostLabel doc;
    Pointer pointer(doc, 300);
    doc.NewLine(0, 10000, 30000, 10000);
    doc.NewLine(0, 20000, 30000, 20000);
    const std::string before = Editing::Drawing(doc);
    doc.SetAction(TKELEdAction::eaTrim);
    // Nothing lies under (15000,15000), so the editor keeps waiting for a reference.
    pointer.Press({15000, 15000});
    EXPECT_EQ(doc.GetState(), Types::TKELEdState::edPickRef) << "no reference under the press";
    pointer.Press({15000, 10000});
    EXPECT_EQ(doc.GetState(), Types::TKELEdState::edPickNextRef);
    // With the first line as the reference, a press on the parallel line finds no crossing. The
    // line is taken as another reference instead.
    pointer.Press({15000, 20000});
    EXPECT_EQ(Selection::FirstDifference(Editing::Drawing(doc), before), "") << "parallel lines: nothing to cut";
    EXPECT_EQ(doc.GetSelectionCount(), 2) << "the line became a second reference";
    // The first right button ends the reference picking. The second leaves the action and clears
    // both references.
    pointer.Right({15000, 20000});
    pointer.Right({15000, 20000});
    EXPECT_EQ(doc.GetAction(), TKELEdAction::eaSelection) << "the right button leaves the action";
    EXPECT_EQ(doc.GetSelectionCount(), 0);
}

// The circle spans (15000,10000)-(25000,20000), so (10000,10000) misses it.
TEST(LineEdits, RadialDimensionOfAPickedCircle) {
    THostLabel doc;
    Pointer pointer(doc, 300);
    doc.NewCircle(20000, 15000, 5000);
    doc.SetAction(TKELEdAction::eaDimRad1);
    pointer.Press({10000, 10000});
    EXPECT_EQ(doc.GetItemsCount(), 1) << "no circle there";
    pointer.Press({15000, 15000});  // its left side: a pick takes a box's left and top edges, not the others
    ASSERT_EQ(doc.GetItemsCount(), 2);
    EXPECT_EQ(doc.GetItem(2)->GetItemType(), Types::TKELItemType::itDim);
    EXPECT_EQ(doc.GetAction(), TKELEdAction::eaSelection);
}

// Both lines start at (0,20000): one runs along y = 20000, and the other rises to (20000,5000).
TEST(LineEdits, AngleBetweenTwoLines) {
    THostLabel doc;
    Pointer pointer(doc, 300);
    doc.NewLine(0, 20000, 20000, 20000);
    doc.NewLine(0, 20000, 20000, 5000);
    doc.SetAction(TKELEdAction::eaDimAng);
    pointer.Press({15000, 20000});
    pointer.Press({8000, 14000});
    // Picking two lines leaves the editor waiting for the side that places the angle.
    EXPECT_EQ(doc.GetState(), Types::TKELEdState::edPickSide);
    // The third press picks that side and builds the dimension as item 3, which becomes the
    // selection.
    pointer.Press({15000, 17000});
    ASSERT_EQ(doc.GetItemsCount(), 3);
    EXPECT_EQ(doc.GetItem(3)->GetItemType(), Types::TKELItemType::itDim);
    EXPECT_EQ(doc.Select(), doc.GetItem(3));
}

}  // namespace
}  // namespace Kel::Testing
