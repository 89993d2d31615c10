// Drawing by pointer: each action driven by presses and the right button
// on the reference host's document, the item it leaves checked exactly, and
// one undo and one redo giving back the exact drawings.
#include <gtest/gtest.h>

#include <optional>

#include "core/errors.h"
#include "document/interfaces.h"
#include "items/links/base_link.h"
#include "editor_support.h"
#include "selection/selection_support.h"

namespace Kel::Testing {
namespace {

using Base::TLVXBaseItem;
using Editing::Pointer;
using Editing::Points;
using Editing::Pt;
using Host::THostLabel;
using Types::TKEChange;
using Types::TKELEdAction;
using Types::TKELEdState;
using Types::TKELItemType;

// One drawing built from its presses. When `flow` is set, FlowAction chooses the action in place
// of SetAction. `count` limits the comparison to leading points, as with an arrow line or a code's
// anchor.
struct DrawCase {
    const char* what;
    TKELEdAction action;
    std::vector<Pt> presses;
    // When true, the figure is ended by a right-button press at the last press's point.
    bool right;                   // finished by the right button
    TKELItemType kind;
    std::string points;           // the item's defining points; "" to skip
    std::size_t count = 0;        // how many of its points are compared (0 all)
    std::optional<F2d::TKELFlowType> flow = std::nullopt;
};

// The worked results follow from the presses. A rectangle's corners come out ordered whichever way
// it was dragged. A circle from centre (20000,15000) through (23000,19000) has radius 5000. Two
// points (10000,10000) and (20000,10000) give a diameter centred at (15000,10000). The ellipse's
// second and third presses give radii 6000 and 3000. The Bezier inserts control points at thirds
// of the span: (3000,2000) and (6000,1000).
TEST(DrawingByPointer, EveryBuiltKindFromItsPresses) {
    using A = TKELEdAction;
    using K = TKELItemType;
    // clang-format off
    const DrawCase cases[] = {
        {"point", A::eaPoint, {{4000, 5000}}, false, K::itPoint, "(4000,5000)"},
        {"line", A::eaLine, {{1000, 2000}, {9000, 4000}}, false, K::itLine, "(1000,2000)(9000,4000)"},
        {"arrow line", A::eaArrowLine, {{1000, 2000}, {9000, 4000}}, false, K::itArrowLine, "(1000,2000)(9000,4000)", 2},
        {"rectangle dragged up and left", A::eaRectangle, {{9000, 8000}, {1000, 2000}}, false, K::itRectangle,
         "(1000,2000)(9000,8000)"},
        {"rectangle the other way", A::eaRectangle, {{1000, 2000}, {9000, 8000}}, false, K::itRectangle,
         "(1000,2000)(9000,8000)"},
        {"circle by centre and radius", A::eaCirclePR, {{20000, 15000}, {23000, 19000}}, false, K::itCircle,
         "(15000,10000)(25000,20000)"},
        {"circle by two points", A::eaCircle2P, {{10000, 10000}, {20000, 10000}}, false, K::itCircle,
         "(10000,5000)(20000,15000)"},
        {"circle by three points", A::eaCircle3P, {{10000, 10000}, {20000, 10000}, {15000, 15000}}, false,
         K::itCircle, "(10000,5000)(20000,15000)"},
        {"ellipse", A::eaEllipse, {{20000, 15000}, {26000, 15000}, {20000, 18000}}, false, K::itEllipse,
         "(14000,12000)(26000,18000)"},
        {"sector by two points", A::eaSector2P, {{10000, 10000}, {20000, 10000}}, false, K::itSector,
         "(10000,5000)(20000,15000)"},
        {"sector by centre and radius", A::eaSectorPR, {{20000, 15000}, {20000, 12000}}, false, K::itSector,
         "(17000,12000)(23000,18000)"},
        {"polyline", A::eaPolyline, {{1000, 1000}, {9000, 1000}, {9000, 7000}}, true, K::itPolyLine,
         "(1000,1000)(9000,1000)(9000,7000)"},
        {"polygon", A::eaPolygon, {{1000, 1000}, {9000, 1000}, {5000, 7000}}, true, K::itPolygon,
         "(1000,1000)(9000,1000)(5000,7000)"},
        {"Bezier", A::eaBezier, {{0, 3000}, {9000, 0}}, true, K::itBezier, "(0,3000)(3000,2000)(6000,1000)(9000,0)"},
        {"flow decision", A::eaFlow, {{15000, 11000}, {5000, 5000}}, false, K::itFlow, "(5000,5000)(15000,11000)",
         0, F2d::TKELFlowType::ftDecision},
        {"image box", A::eaImage, {{5000, 5000}, {15000, 11000}}, false, K::itImage, "(5000,5000)(15000,11000)"},
        {"paragraph", A::eaParagraph, {{5000, 5000}, {25000, 11000}}, false, K::itPara, ""},
        {"rich text", A::eaRichText, {{5000, 5000}, {25000, 11000}}, false, K::itRichText, ""},
        {"arc", A::eaArc, {{10000, 10000}, {15000, 5000}, {20000, 10000}}, false, K::itArc, ""},
        {"dimension", A::eaDim, {{5000, 20000}, {25000, 20000}, {15000, 25000}}, false, K::itDim, ""},
        {"barcode", A::eaBarcode, {{5000, 5000}}, false, K::itBarcode, "(5000,5000)", 1},
        {"QR code", A::eaQRCode, {{5000, 5000}}, false, K::itQRCode, "(5000,5000)", 1},
        {"PDF417", A::eaPDF417, {{5000, 5000}}, false, K::itPDF417, "(5000,5000)", 1},
        {"DataMatrix", A::eaDataMatrix, {{5000, 5000}}, false, K::itDataMatrix, "(5000,5000)", 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        THostLabel doc;
        Pointer pointer(doc);
        // This snapshot of the empty document is what one undo must restore.
        const std::string empty = Editing::Drawing(doc);
        if (c.flow) {
            doc.FlowAction(*c.flow);
        } else {
            doc.SetAction(c.action);
        }
        // Each press goes through PickEditor with the default gap of 500.
        for (const Pt& p : c.presses) pointer.Press(p);
        if (c.right) pointer.Right(c.presses.back());
        ASSERT_EQ(doc.GetItemsCount(), 1);
        // Items are numbered from 1, so the only item is number 1.
        const TLVXBaseItem* item = doc.GetItem(1);
        EXPECT_EQ(item->GetItemType(), c.kind);
        // An empty `points` skips the comparison for kinds whose points aren't checked here:
        // paragraph, rich text, arc and dimension.
        if (!c.points.empty()) EXPECT_EQ(Points(*item, c.count), c.points);
        EXPECT_EQ(doc.GetSelectionCount(), 1);
        EXPECT_EQ(doc.Select(), item) << "the new item is the selection";
        EXPECT_EQ(doc.GetAction(), TKELEdAction::eaSelection) << "back in selection mode";
        // After any of these kinds the editor waits for a new point in selection mode.
        EXPECT_EQ(doc.GetState(), TKELEdState::edPickPoint);
        const std::string drawn = Editing::Drawing(doc);
        doc.Undo();
        EXPECT_EQ(doc.GetItemsCount(), 0);
        EXPECT_EQ(Selection::FirstDifference(Editing::Drawing(doc), empty), "") << "one undo takes the item away";
        // Redo must rebuild the item exactly as drawn, compared by JSON text.
        doc.Redo();
        EXPECT_EQ(Selection::FirstDifference(Editing::Drawing(doc), drawn), "") << "one redo brings it back the same";
    }
}

// Each action accepts presses until its last one. That last press throws EKELNotAvailable, and the
// message names the kind.
TEST(DrawingByPointer, KindsNotBuiltAreRefusedAndTheEditorStartsOver) {
    struct Case {
        TKELEdAction action;
        int presses;
        const char* kind;
    };
    const Case cases[] = {
        {TKELEdAction::eaTable, 2, "Table"},         {TKELEdAction::eaRank, 2, "Rank"},
        {TKELEdAction::eaNutriScore, 2, "NutriScore"}, {TKELEdAction::eaPackage, 2, "Package"},
        {TKELEdAction::eaLevel, 2, "Level"},         {TKELEdAction::eaPolyText, 1, "Polytext"},
        {TKELEdAction::eaSector3P, 3, "Sector"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        THostLabel doc;
        Pointer pointer(doc);
        doc.SetAction(c.action);
        // The earlier presses go to (i*5000, i*4000). For the three-point sector these are
        // (5000,4000) and (10000,8000), and the failing press is (15000,12000). For Polytext the
        // loop makes no press, so its only press fails.
        for (int i = 1; i < c.presses; ++i) pointer.Press({i * 5000, i * 4000});
        try {
            pointer.Press({c.presses * 5000, c.presses * 4000});
            ADD_FAILURE() << "the last press must fail";
        } catch (const EKELNotAvailable& e) {
            EXPECT_NE(std::string(e.what()).find(c.kind), std::string::npos) << e.what();
        }
        EXPECT_EQ(doc.GetItemsCount(), 0);
        EXPECT_TRUE(doc.IsUndoEmpty()) << "nothing recorded";
        // The failure resets the action to selection, so the next press starts fresh.
        EXPECT_EQ(doc.GetAction(), TKELEdAction::eaSelection) << "not stuck at the end of the figure";
    }
}

// Three collinear arc points are rejected with EKELArgumentOutOfRange. No item remains and the
// action returns to selection.
TEST(DrawingByPointer, AFigureTheHostRefusesLeavesNothing) {
    THostLabel doc;
    Pointer pointer(doc);
    doc.SetAction(TKELEdAction::eaArc);
    pointer.Press({0, 0});
    pointer.Press({5000, 5000});
    EXPECT_THROW(pointer.Press({10000, 10000}), EKELArgumentOutOfRange) << "three points on one line";
    EXPECT_EQ(doc.GetItemsCount(), 0);
    EXPECT_EQ(doc.GetAction(), TKELEdAction::eaSelection);
    // SetAction rejects this cast integer with the same exception.
    EXPECT_THROW(doc.SetAction(static_cast<TKELEdAction>(48)), EKELArgumentOutOfRange);
}

TEST(DrawingByPointer, RightButtonEndsOrCancelsAndInsertsVertices) {
    THostLabel doc;
    Pointer pointer(doc);
    doc.SetAction(TKELEdAction::eaPolyline);
    pointer.Press({1000, 1000});
    // A polyline needs at least two points, so the right button here builds nothing.
    pointer.Right({1000, 1000});
    EXPECT_EQ(doc.GetItemsCount(), 0) << "one point is no polyline";
    EXPECT_EQ(doc.GetAction(), TKELEdAction::eaSelection) << "the right button toggles to selection";
    // With no figure pending, the right button switches back to the action remembered from before.
    pointer.Right({1000, 1000});
    EXPECT_EQ(doc.GetAction(), TKELEdAction::eaPolyline) << "and back to the remembered action";

    // The test returns to selection mode before building the polyline for the vertex test.
    doc.SetAction(TKELEdAction::eaSelection);
    const std::int64_t xy[] = {0, 0, 20000, 0, 20000, 20000};
    TLVXBaseItem* line = doc.NewPolyLine(xy, 5);
    doc.SetSelection(line, Types::TKELItemState::isSelected);
    // The point (10000,100) lies 100 from the first segment, within the default gap of 500. The
    // vertex is inserted at the pointer itself, not projected onto the segment.
    pointer.Right({10000, 100});
    EXPECT_EQ(Points(*line), "(0,0)(10000,100)(20000,0)(20000,20000)") << "a vertex where the pointer is";
    EXPECT_EQ(doc.GetAction(), TKELEdAction::eaSelection);
    // One undo removes the inserted vertex.
    doc.Undo();
    EXPECT_EQ(Points(*line), "(0,0)(20000,0)(20000,20000)");
}

TEST(DrawingByPointer, TextGoesOnToEditingAndOtherKindsBackToSelection) {
    THostLabel doc;
    Pointer pointer(doc);
    // A text needs one press, after which the editor goes on to in-place editing instead of back
    // to selection.
    doc.SetAction(TKELEdAction::eaText);
    pointer.Press({5000, 5000});
    ASSERT_EQ(doc.GetItemsCount(), 1);
    EXPECT_EQ(doc.GetAction(), TKELEdAction::eaEdText);
    EXPECT_EQ(doc.GetState(), TKELEdState::edEditing);
    EXPECT_EQ(doc.Select(), doc.GetItem(1));
    EXPECT_TRUE(doc.GetItem(1)->GetOptions().Contains(Types::TKELayerOp::lopVisible));

    THostLabel other;
    TLVXBaseItem* box = other.NewRectangle(0, 0, 1000, 1000);
    other.SetSelection(box, Types::TKELItemState::isSelected);
    // Asking for text editing with a non-text item selected falls back to selection.
    other.SetAction(TKELEdAction::eaEdText);
    EXPECT_EQ(other.GetAction(), TKELEdAction::eaSelection) << "a rectangle is no text";

    // The link type decides the action: a polyline link maps to eaPolyLink, while a curve maps to
    // eaLink.
    other.LinkAction(Types::TKELinkType::ltPolyline);
    EXPECT_EQ(other.GetAction(), TKELEdAction::eaPolyLink);
    other.LinkAction(Types::TKELinkType::ltCurve);
    EXPECT_EQ(other.GetAction(), TKELEdAction::eaLink);
}

TEST(DrawingByPointer, LinkBetweenTwoShapesAndTypedRadius) {
    THostLabel doc;
    // Both shapes are 8000 by 5000. The first's right side is x = 10000 with mid-height 4500. The
    // second's left side is x = 30000.
    TLVXBaseItem* a = doc.NewFlow(2000, 2000, 8000, 5000, F2d::TKELFlowType::ftProcess);
    TLVXBaseItem* b = doc.NewFlow(30000, 2000, 8000, 5000, F2d::TKELFlowType::ftProcess);
    doc.LinkAction(Types::TKELinkType::ltDirLine);
    Types::TKELink end;
    ASSERT_TRUE(doc.SearchLink(10000, 4500, end)) << "the right side of the first shape";
    // The end found by SearchLink is passed on as its ID and PosFrom.
    doc.PickEditor(end.ID, end.PosFrom, 500, false, false);
    ASSERT_TRUE(doc.SearchLink(30000, 4500, end));
    doc.PickEditor(end.ID, end.PosFrom, 500, false, false);
    ASSERT_EQ(doc.GetItemsCount(), 3);
    // The link is the third item. Its ends refer to the shapes' GetInID values.
    const auto* link = dynamic_cast<const Base::IKELLinkEnds*>(doc.GetItem(3));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetFromID(), a->GetInID());
    EXPECT_EQ(link->GetToID(), b->GetInID());
    EXPECT_EQ(doc.GetAction(), TKELEdAction::eaSelection);

    // A routed link: its first end, a route point, and a press on the other
    // shape's connection position, which the editor finds itself.
    doc.LinkAction(Types::TKELinkType::ltPolyline);
    // The bottom of the first shape is x = 2000 + 8000/2 = 6000, y = 2000 + 5000 = 7000.
    ASSERT_TRUE(doc.SearchLink(6000, 7000, end)) << "the bottom of the first shape";
    doc.PickEditor(end.ID, end.PosFrom, 500, false, false);
    doc.PickEditor(6000, 20000, 500, false, false);
    EXPECT_EQ(doc.GetItemsCount(), 3) << "a route point adds no item";
    ASSERT_TRUE(doc.SearchLink(34000, 7000, end));
    // This press passes the raw point (34000,7000), the bottom of the second shape, rather than
    // the found end. The editor resolves the connection itself.
    doc.PickEditor(34000, 7000, 500, false, false);
    ASSERT_EQ(doc.GetItemsCount(), 4);
    const auto* routed = dynamic_cast<const F2d::TLVXBaseLink*>(doc.GetItem(4));
    ASSERT_NE(routed, nullptr);
    EXPECT_EQ(routed->GetToID(), b->GetInID());
    // LinkPoints holds only the route point in between, not the two ends.
    EXPECT_EQ(Editing::Text(routed->LinkPoints()), "(6000,20000)");
    doc.Undo();
    EXPECT_EQ(doc.GetItemsCount(), 3);

    doc.SetAction(TKELEdAction::eaCirclePR);
    // This overload takes a typed radius. With no centre picked yet, it is ignored.
    doc.PickEditor(4000, false, false);
    EXPECT_EQ(doc.GetItemsCount(), 3) << "a typed radius before the centre does nothing";
    doc.PickEditor(20000, 20000, 500, false, false);
    // With the centre at (20000,20000), a typed radius of 4000 gives the box
    // (16000,16000)-(24000,24000).
    doc.PickEditor(4000, false, false);
    ASSERT_EQ(doc.GetItemsCount(), 4);
    EXPECT_EQ(Points(*doc.GetItem(4)), "(16000,16000)(24000,24000)");
}

TEST(DrawingByPointer, InfoEventAndNotifications) {
    THostLabel doc;
    Pointer pointer(doc);
    // The two logs record changes addressed to the editor and to the inspector respectively.
    Selection::ChangeLog editor(doc, Types::TKEDestUpdate::duEditor);
    Selection::ChangeLog inspector(doc, Types::TKEDestUpdate::duInspector);
    std::vector<std::pair<std::string, std::string>> info;
    doc.fOnInfoMsg = [&](Base::TLVXBaseLabel&, const std::string& a, const std::string& s) { info.emplace_back(a, s); };
    doc.SetAction(TKELEdAction::eaLine);
    EXPECT_TRUE(editor.Heard(TKEChange::chCursor));
    pointer.Press({1000, 1000});
    EXPECT_TRUE(editor.Heard(TKEChange::chDraw)) << "the host draws the rubber line";
    // The draw notification carries the action in fInt1 and the editor's new state in fInt2.
    EXPECT_EQ(editor.last.fInt1, static_cast<std::int64_t>(TKELEdAction::eaLine));
    EXPECT_EQ(editor.last.fInt2, static_cast<std::int64_t>(TKELEdState::edPickSecond));
    pointer.Press({9000, 1000});
    // One info message per prompt: the first point, the second point, then the return to selection
    // after the line is built.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Draw Line", "Select First Point"}, {"Draw Line", "Select Second Point"}, {"Selection", "Select Point"}};
    EXPECT_EQ(info, expected);

    // A flow shape asks the inspector for its text at once; a double click
    // on one again.
    doc.FlowAction(F2d::TKELFlowType::ftProcess);
    // Clearing the log first makes the check below depend only on the flow's creation.
    inspector.changes.clear();
    pointer.Press({1000, 5000});
    pointer.Press({9000, 9000});
    ASSERT_TRUE(inspector.Heard(TKEChange::chEditInspect));
    EXPECT_EQ(doc.fChangeVal.fInt1, static_cast<std::int64_t>(Types::TKELInsProp::ipMemo));
    EXPECT_EQ(doc.fChangeVal.fInt2, 2);
    // The new flow shape is selected, so the double click is handled.
    EXPECT_TRUE(doc.DoDblClick());
    doc.SetSelection(doc.GetItem(1), Types::TKELItemState::isSelected);
    // Item 1 is the line drawn earlier.
    EXPECT_FALSE(doc.DoDblClick()) << "a line has no main text";
    doc.SetEditable(false);
    doc.SetAction(TKELEdAction::eaLine);
    pointer.Press({1000, 1000});
    // A locked drawing ignores the press, so the state stays at edPickFirst.
    EXPECT_EQ(doc.GetState(), TKELEdState::edPickFirst) << "presses are ignored in a locked drawing";
}

// The first box spans (2000,2000)-(5000,5000). The second spans (8000,2000)-(14000,5000), which
// crosses the band's right edge at 10000.
TEST(DrawingByPointer, RubberBandSelectsWindowOrCrossing) {
    THostLabel doc;
    Pointer pointer(doc);
    TLVXBaseItem* inside = doc.NewRectangle(2000, 2000, 3000, 3000);
    TLVXBaseItem* across = doc.NewRectangle(8000, 2000, 6000, 3000);
    // A press on empty paper starts a rubber band.
    pointer.Press({1000, 1000});
    EXPECT_EQ(doc.GetState(), TKELEdState::edSelectDrag);
    pointer.Release({10000, 8000});
    EXPECT_EQ(doc.Selection(), std::vector<TLVXBaseItem*>{inside}) << "right and down: what lies inside";
    EXPECT_EQ(doc.GetState(), TKELEdState::edPickPoint);
    pointer.Click({30000, 30000});
    EXPECT_EQ(doc.GetSelectionCount(), 0) << "a click on paper clears";
    pointer.Press({10000, 8000});
    // Dragging left and up switches to crossing selection. The selection rectangle is still
    // reported as ordered, (1000,1000,10000,8000).
    pointer.Release({1000, 1000});
    EXPECT_EQ(doc.GetSelectionCount(), 2) << "left and up: whatever it touches";
    EXPECT_TRUE(doc.Selected(across));
    EXPECT_EQ(doc.GetSelRect(), Types::TKELRect(1000, 1000, 10000, 8000));
}

}  // namespace
}  // namespace Kel::Testing

namespace Kel::Testing {
namespace {

// A press on a text starts in-place editing. A press on an already selected shape starts a move. A
// locked drawing only selects.
TEST(SelectionByPointer, PressesStartTextEditingOrAMove) {
    THostLabel doc;
    Pointer pointer(doc, 300);
    Base::TLVXBaseItem* box = doc.NewRectangle(20000, 2000, 6000, 6000);
    Base::TLVXBaseItem* text = doc.NewText(5000, 5000);
    const auto at = text->BoundsRect();
    // The click goes to the centre of the text's bounds, whatever size the text has.
    const Pt onText{at.Left + (at.Right - at.Left) / 2, at.Top + (at.Bottom - at.Top) / 2};
    std::vector<std::string> prompts;
    doc.fOnInfoMsg = [&](Base::TLVXBaseLabel&, const std::string& a, const std::string& s) {
        prompts.push_back(a + "/" + s);
    };
    pointer.Click(onText);
    EXPECT_EQ(doc.Select(), text);
    EXPECT_EQ(doc.GetAction(), TKELEdAction::eaEdText) << "a single text goes to in-place editing";
    EXPECT_TRUE(text->GetOptions().Contains(Types::TKELayerOp::lopVisible)) << "shown again after the call";
    pointer.Click({40000, 30000});
    EXPECT_EQ(doc.GetAction(), TKELEdAction::eaSelection) << "a press beside it ends the editing";
    EXPECT_EQ(doc.GetSelectionCount(), 0);

    pointer.Click({23000, 5000});
    EXPECT_EQ(doc.Select(), box);
    prompts.clear();
    pointer.Press({23000, 5000});
    EXPECT_EQ(doc.GetAction(), TKELEdAction::eaMove) << "a press on the selection starts moving it";
    // Each prompt is recorded as "action/step", so this is the only message the press produced.
    EXPECT_EQ(prompts, std::vector<std::string>{"Move/Objects"});
    // Release at the press point means a zero move.
    pointer.Release({23000, 5000});
    EXPECT_EQ(doc.GetAction(), TKELEdAction::eaSelection);
    EXPECT_EQ(Editing::Points(*box), "(20000,2000)(26000,8000)") << "a press without a move moves nothing";

    doc.SetEditable(false);
    pointer.Press({23000, 5000});
    EXPECT_EQ(doc.GetAction(), TKELEdAction::eaSelection) << "a locked drawing is selected, never moved";
}

}  // namespace
}  // namespace Kel::Testing
