// The action state machine on its own: how each action starts, where each
// press takes it, the right button, and the texts it shows.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "document/messages/messages.h"
#include "editing/actions.h"

namespace Kel::Testing {
namespace {

using Types::TActState;
using Types::TKELDrawType;
using Types::TKELEdAction;
using Types::TKELEdState;
using Types::TKELMoveType;
using Types::TKELStEditor;
using Utils::TAct;

// Binds a fresh state for one test and lets go of it after.
class FreshState : public ::testing::Test {
protected:
    // TAct works on whichever state is bound, so each test binds its own fresh TActState, and
    // unbinding afterwards leaves nothing pointing at this state once it is gone.
    void SetUp() override { TAct::Bind(&fState); }
    void TearDown() override { TAct::Bind(nullptr); }
    TActState fState;
};

using ActStart = FreshState;

// For each action the table gives the starting state, the editor mode, the rubber-band draw type,
// and whether SetCurAction records the action as the last one.
TEST_F(ActStart, EachActionStartsInItsFirstStep) {
    struct Case {
        TKELEdAction action;
        TKELEdState state;
        TKELStEditor editor;
        TKELDrawType draw;
        bool remembered;
    };
    using A = TKELEdAction;
    using S = TKELEdState;
    using E = TKELStEditor;
    using D = TKELDrawType;
    // clang-format off
    const Case cases[] = {
        {A::eaSelection,  S::edPickPoint,   E::seSelect, D::dtNone,     false},
        {A::eaPoint,      S::edPickPoint,   E::seDraw,   D::dtNone,     true},
        {A::eaLine,       S::edPickFirst,   E::seDraw,   D::dtNone,     true},
        {A::eaRectangle,  S::edPickFirst,   E::seDraw,   D::dtNone,     true},
        {A::eaLink,       S::edPickFirst,   E::seDraw,   D::dtLink,     true},
        {A::eaPolyLink,   S::edPickFirst,   E::seDraw,   D::dtPolyLink, true},
        {A::eaCirclePR,   S::edPickCenter,  E::seDraw,   D::dtNone,     true},
        {A::eaEllipse,    S::edPickCenter,  E::seDraw,   D::dtNone,     true},
        {A::eaEdText,     S::edEditing,     E::seDraw,   D::dtText,     true},
        {A::eaTrim,       S::edPickRef,     E::seDraw,   D::dtNone,     true},
        {A::eaEquidist,   S::edPickRef,     E::seDraw,   D::dtNone,     true},
        {A::eaJoin,       S::edFirstRef,    E::seDraw,   D::dtNone,     true},
        {A::eaDimAng,     S::edFirstRef,    E::seDraw,   D::dtNone,     true},
        {A::eaDimDia2,    S::edPickCircle,  E::seDraw,   D::dtNone,     true},
    };
    // clang-format on
    for (const auto& c : cases) {
        TAct::Reset();
        // Setting eaPoint first shows whether the next action replaces it: eaSelection is not
        // remembered, so for that row LastAction stays eaPoint.
        TAct::SetCurAction(TKELEdAction::eaPoint);  // something remembered before
        TAct::SetCurAction(c.action);
        const std::string what = TAct::CaptionKey(c.action);
        EXPECT_EQ(TAct::CurState(), c.state) << what;
        EXPECT_EQ(TAct::CurEditor(), c.editor) << what;
        EXPECT_EQ(TAct::DrawType(), c.draw) << what;
        EXPECT_EQ(TAct::LastAction(), c.remembered ? c.action : TKELEdAction::eaPoint) << what;
    }
    // SetMove switches to eaMove in the drag editor and keeps its second argument, which reads
    // back through Pos1.
    TAct::SetMove(TKELMoveType::mtObjects, 3);
    EXPECT_EQ(TAct::CurAction(), TKELEdAction::eaMove);
    EXPECT_EQ(TAct::CurEditor(), TKELStEditor::seDrag);
    EXPECT_EQ(TAct::Pos1(), 3);
}

using ActPresses = FreshState;

// For each action the table gives the state and draw type reached after each press, starting from
// a reset.
TEST_F(ActPresses, EachPressAdvancesTheAction) {
    struct Step {
        TKELEdState state;
        TKELDrawType draw;
    };
    struct Case {
        TKELEdAction action;
        std::vector<Step> steps;  // after each press
    };
    using A = TKELEdAction;
    using S = TKELEdState;
    using D = TKELDrawType;
    // clang-format off
    const Case cases[] = {
        {A::eaSelection,  {{S::edSelectDrag, D::dtSelRect}, {S::edPickPoint, D::dtNone}}},
        {A::eaPoint,      {{S::edEnd, D::dtNone}}},
        {A::eaText,       {{S::edEnd, D::dtText}, {S::edEnd, D::dtNone}}},
        {A::eaLine,       {{S::edPickSecond, D::dtLine}, {S::edEnd, D::dtLine}}},
        {A::eaDim,        {{S::edPickSecond, D::dtLine}, {S::edPickSide, D::dtNone}, {S::edEnd, D::dtNone}}},
        {A::eaImage,      {{S::edPickSecond, D::dtRect}, {S::edEnd, D::dtRect}}},
        {A::eaCircle2P,   {{S::edPickSecond, D::dtCircle2P}, {S::edEnd, D::dtCircle2P}}},
        {A::eaArc,        {{S::edPickSecond, D::dtCircle2P}, {S::edPickThird, D::dtArc3P}, {S::edEnd, D::dtArc3P}}},
        {A::eaSector3P,   {{S::edPickSecond, D::dtCircle2P}, {S::edPickThird, D::dtCircle3P}, {S::edEnd, D::dtCircle3P}}},
        {A::eaPolygon,    {{S::edPickNext, D::dtLine}, {S::edPickNext, D::dtLine}, {S::edPickNext, D::dtLine}}},
        {A::eaLevel,      {{S::edPickRadio, D::dtCircle}, {S::edEnd, D::dtCircle}}},
        {A::eaEllipse,    {{S::edPickRadioX, D::dtEllipse}, {S::edPickRadioY, D::dtEllipse}, {S::edEnd, D::dtEllipse}}},
        {A::eaJoin,       {{S::edSecondRef, D::dtNone}, {S::edEnd, D::dtNone}}},
        {A::eaDimAng,     {{S::edSecondRef, D::dtNone}, {S::edPickSide, D::dtNone}, {S::edEnd, D::dtNone}}},
        {A::eaDimRad2,    {{S::edEnd, D::dtDimRad2}}},
        {A::eaTrim,       {{S::edPickRef, D::dtNone}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The reset before each case clears the state and the buffered points of the previous
        // case. Some actions never end by presses alone: eaPolygon stays in edPickNext and eaTrim
        // stays in edPickRef.
        TAct::Reset();
        TAct::SetCurAction(c.action);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // Press i lands at (i * 1000, 0), so successive points are always distinct.
            TAct::AddPoint(static_cast<std::int64_t>(i) * 1000, 0);
            EXPECT_EQ(TAct::CurState(), c.steps[i].state) << TAct::CaptionKey(c.action) << " press " << i + 1;
            EXPECT_EQ(TAct::DrawType(), c.steps[i].draw) << TAct::CaptionKey(c.action) << " press " << i + 1;
        }
    }
}

// The flow type is set before SetCurAction, and the first press picks the outline from it; several
// types share one outline, such as process and database, which both draw a rectangle.
TEST_F(ActPresses, FlowShapesDrawTheirOutline) {
    using F = F2d::TKELFlowType;
    using D = TKELDrawType;
    const std::pair<F, D> cases[] = {
        {F::ftTerminator, D::dtTerminator}, {F::ftProcess, D::dtRect},   {F::ftDatabase, D::dtRect},
        {F::ftDocument, D::dtDocument},     {F::ftMultiDocument, D::dtDocument}, {F::ftDecision, D::dtDiamond},
        {F::ftData, D::dtData},             {F::ftPreparation, D::dtHexagon},    {F::ftEllipse, D::dtFlowEllipse},
        {F::ftStart, D::dtStart},           {F::ftStep, D::dtStep},               {F::ftEnd, D::dtEnd},
    };
    for (const auto& [type, draw] : cases) {
        TAct::Reset();
        TAct::SetFlowType(type);
        TAct::SetCurAction(TKELEdAction::eaFlow);
        TAct::AddPoint(0, 0);
        EXPECT_EQ(TAct::DrawType(), draw) << static_cast<int>(type);
    }
}

TEST_F(ActPresses, BuffersAndOrdersThePoints) {
    TAct::SetCurAction(TKELEdAction::eaBezier);
    TAct::AddPoint(0, 0);
    TAct::AddPoint(10, 20);
    TAct::AddPoint(11, -1);
    // Each span between pressed points gets two control points at one third and two thirds,
    // rounded to nearest: from (0, 0) to (10, 20) that gives (3.33, 6.67) and (6.67, 13.33), so
    // (3, 7) and (7, 13).
    const std::vector<Types::TActPoint> expected = {{0, 0, 0}, {3, 7, 0}, {7, 13, 0}, {10, 20, 0},
                                                    {10, 13, 0}, {11, 6, 0}, {11, -1, 0}};
    EXPECT_EQ(TAct::Points(), expected) << "two control points at a third and two thirds, rounded";

    TAct::Reset();
    TAct::SetCurAction(TKELEdAction::eaRectangle);
    TAct::AddPoint(500, 900);
    TAct::AddPoint(100, 1000);
    // The presses (500, 900) and (100, 1000) become (100, 900) and (500, 1000): the minima first,
    // the maxima second.
    EXPECT_EQ(TAct::Points(), (std::vector<Types::TActPoint>{{100, 900, 0}, {500, 1000, 0}}))
        << "X and Y ordered independently";
    // The distance between the ordered corners is the square root of 400 squared plus 100 squared,
    // about 412.3, kept as 412.
    EXPECT_EQ(TAct::Distance(0, 1), 412);
    EXPECT_EQ(TAct::Distance(0, 5), 0) << "outside the buffer";

    TAct::Reset();
    TAct::SetCurAction(TKELEdAction::eaCirclePR);
    TAct::AddPoint(500, 500);
    TAct::AddPoint(200, 100);
    // For the centre-and-radius circle the points are not reordered, so the centre at x 500 stays
    // at index 0 though the second press has a smaller x.
    EXPECT_EQ(TAct::GetPointX(0), 500) << "the centre stays first";
}

TEST_F(ActPresses, RightButtonAndReferenceSteps) {
    // A polyline with points ends; with its first point only it goes back.
    TAct::SetCurAction(TKELEdAction::eaPolyline);
    TAct::AddPoint(0, 0);
    TAct::AddPoint(5, 5);
    // SetLastAction acts as the right button: with two points buffered the polyline ends and the
    // editor returns to selection.
    TAct::SetLastAction();
    EXPECT_EQ(TAct::CurState(), TKELEdState::edEnd);
    EXPECT_EQ(TAct::CurEditor(), TKELStEditor::seSelect);
    TAct::SetCurAction(TKELEdAction::eaPolyline);
    // With no points buffered it switches to the remembered action instead, and calling it again
    // swaps back, leaving the buffer empty.
    TAct::SetLastAction();
    EXPECT_EQ(TAct::CurAction(), TKELEdAction::eaSelection) << "the remembered action is this one";
    TAct::SetLastAction();
    EXPECT_EQ(TAct::CurAction(), TKELEdAction::eaPolyline) << "and back";
    EXPECT_EQ(TAct::NumPoints(), 0);

    TAct::SetCurAction(TKELEdAction::eaTrim);
    // NextStep(false) keeps asking for a further reference however often it is called;
    // NextStep(true) moves on to the trim step.
    TAct::NextStep(false);
    EXPECT_EQ(TAct::CurState(), TKELEdState::edPickNextRef);
    TAct::NextStep(false);
    EXPECT_EQ(TAct::CurState(), TKELEdState::edPickNextRef);
    TAct::NextStep(true);
    EXPECT_EQ(TAct::CurState(), TKELEdState::edTrim);

    TAct::SetCurAction(TKELEdAction::eaLink);
    // Each AddLink takes an item ID and a position: the first call fills ID1 and Pos1, and the
    // second fills ID2 and Pos2 and ends the action.
    TAct::AddLink(7, 2);
    TAct::AddLink(9, 4);
    EXPECT_EQ(TAct::CurState(), TKELEdState::edEnd);
    EXPECT_EQ(std::make_tuple(TAct::ID1(), TAct::Pos1(), TAct::ID2(), TAct::Pos2()), std::make_tuple(7, 2, 9, 4));
}

TEST_F(ActPresses, CaptionsAndPromptsComeFromTheMessageTable) {
    // With the built-in table, GetInfo gives the action caption and the current prompt, and
    // AddPoint answers with the prompt for the next step.
    TAct::SetCurAction(TKELEdAction::eaLine);
    EXPECT_EQ(TAct::GetInfo(), (Types::TKELSInfo{"Draw Line", "Select First Point"}));
    EXPECT_EQ(TAct::AddPoint(0, 0), (Types::TKELSInfo{"Draw Line", "Select Second Point"}));
    EXPECT_EQ(TAct::SetMove(TKELMoveType::mtRadioX, 0), (Types::TKELSInfo{"Move", "Radius"}));
    EXPECT_EQ(TAct::SetMove(TKELMoveType::mtSE, 0), (Types::TKELSInfo{"Move", "Objects"}));
    EXPECT_EQ(TAct::SetMove(TKELMoveType::mtPolyPoint, 0), (Types::TKELSInfo{"Move", "Point"}));
    // mtLinkCurve has no prompt, so its second text is empty, while mtSE shares the Objects
    // prompt.
    EXPECT_EQ(TAct::SetMove(TKELMoveType::mtLinkCurve, 0), (Types::TKELSInfo{"Move", ""}));
    TAct::SetFlowType(F2d::TKELFlowType::ftDecision);
    EXPECT_EQ(TAct::SetCurAction(TKELEdAction::eaFlow).aAction, "Draw Rectangle")
        << "the table has no flow caption: the rectangle's stands in";
    // Every caption and prompt key is in the table.
    for (int a = 1; a < Types::kEdActionCount; ++a) {
        const auto action = static_cast<TKELEdAction>(a);
        if (action == TKELEdAction::eaFlow) continue;
        EXPECT_NE(TLVXMsg::GetActionsValue(TAct::CaptionKey(action)), TLVXMsg::kNotFound) << a;
    }
    for (int s = 0; s < Types::kEdStateCount; ++s) {
        const char* key = TAct::PromptKey(static_cast<TKELEdState>(s));
        // States whose prompt key is empty have no prompt to look up and are skipped.
        if (*key) EXPECT_NE(TLVXMsg::GetActionsValue(key), TLVXMsg::kNotFound) << s;
    }
}

}  // namespace
}  // namespace Kel::Testing
