// The editor's state machine: how each action starts, advances on a press
// and on the right button, and what it tells the host.
#include "editing/actions.h"

#include <cmath>
#include <optional>
#include <utility>

#include "document/messages/messages.h"

namespace Kel::Utils {

using Types::TActState;
using Types::TKELDrawType;
using Types::TKELEdAction;
using Types::TKELEdState;
using Types::TKELMoveType;
using Types::TKELSInfo;
using Types::TKELStEditor;

namespace {

// The editor state used whenever no other state is bound; one instance serves the whole process.
TActState gProcessState;
// When non-null, State() hands out this state instead of gProcessState. It is not owned here.
TActState* gBound = nullptr;

// Actions that SelFirstState records as the last action. Selection, move, text move and none are
// never recorded, so SetLastAction never returns to them.
bool Remembered(TKELEdAction a) {
    return a != TKELEdAction::eaNone && a != TKELEdAction::eaSelection && a != TKELEdAction::eaMove &&
           a != TKELEdAction::eaMoveText;
}

// Figures with an open number of points. SetLastAction ends them in place instead of switching
// actions.
bool IsPolyFigure(TKELEdAction a) {
    return a == TKELEdAction::eaPolyline || a == TKELEdAction::eaPolygon || a == TKELEdAction::eaBezier;
}

// Chooses the rubber-band shape drawn while a flow box is dragged. Document and multi-document
// share one shape; any flow type not listed draws as a rectangle.
TKELDrawType FlowDrawType(F2d::TKELFlowType type) {
    using F2d::TKELFlowType;
    switch (type) {
        case TKELFlowType::ftTerminator: return TKELDrawType::dtTerminator;
        case TKELFlowType::ftDocument: case TKELFlowType::ftMultiDocument: return TKELDrawType::dtDocument;
        case TKELFlowType::ftDecision: return TKELDrawType::dtDiamond;
        case TKELFlowType::ftData: return TKELDrawType::dtData;
        case TKELFlowType::ftPreparation: return TKELDrawType::dtHexagon;
        case TKELFlowType::ftEllipse: return TKELDrawType::dtFlowEllipse;
        case TKELFlowType::ftStart: return TKELDrawType::dtStart;
        case TKELFlowType::ftStep: return TKELDrawType::dtStep;
        case TKELFlowType::ftEnd: return TKELDrawType::dtEnd;
        default: return TKELDrawType::dtRect;
    }
}

// Indices 1 to 3 select fP1 to fP3 of the current state; any other index gives null. The getters
// then return zero and the Data setters do nothing. The pointer is into whatever state is bound at
// the time of the call.
Types::TKELActPto* Aux(std::int32_t index) {
    TActState& s = TAct::State();
    switch (index) {
        case 1: return &s.fP1;
        case 2: return &s.fP2;
        case 3: return &s.fP3;
        default: return nullptr;
    }
}

// A text of the table, or the fallback's when the table lacks the key (a
// language file may add it).
std::string ActionText(const char* key, const char* fallback) {
    // An empty key, as for eaNone or a finished state, gives empty text instead of the table's
    // kNotFound.
    if (*key == '\0') return {};
    std::string text = TLVXMsg::GetActionsValue(key);
    // The fallback is tried only when the first key is missing; the result can still be kNotFound
    // if both are absent.
    if (text == TLVXMsg::kNotFound && fallback) text = TLVXMsg::GetActionsValue(fallback);
    return text;
}

// Only the flow action has a fallback: without "DrawFlow" in the table it shows the rectangle
// caption.
const char* CaptionFallback(TKELEdAction a) {
    return a == TKELEdAction::eaFlow ? "DrawRectangle" : nullptr;
}

// Prompt key for a move, chosen by what is being dragged. Radius handles share "Radio", point and
// curve handles share "Point". None, link curve and display width give no prompt, and every other
// move type gives "Objects".
const char* MovePrompt(TKELMoveType type) {
    switch (type) {
        case TKELMoveType::mtRadio: case TKELMoveType::mtRadioX: case TKELMoveType::mtRadioY:
            return "Radio";
        case TKELMoveType::mtBezier: case TKELMoveType::mtBezierCtrl: case TKELMoveType::mtPoint:
        case TKELMoveType::mtPolyPoint: case TKELMoveType::mtArc:
            return "Point";
        case TKELMoveType::mtNone: case TKELMoveType::mtLinkCurve: case TKELMoveType::mtDispWidth:
            return "";
        default:
            return "Objects";
    }
}

}  // namespace

// Every TAct method goes through this, so binding a state redirects them all.
TActState& TAct::State() { return gBound ? *gBound : gProcessState; }
// Passing null returns to the process-wide state. The caller keeps ownership and must keep a bound
// state alive until it is unbound.
void TAct::Bind(TActState* state) { gBound = state; }
const TActState* TAct::Bound() { return gBound; }

// Keys are given without the category prefix; GetActionsValue adds it. Both link actions share one
// caption, as do both radius and both diameter dimensions.
const char* TAct::CaptionKey(TKELEdAction action) {
    using A = TKELEdAction;
    switch (action) {
        case A::eaNone: return "";
        case A::eaSelection: return "Selection";
        case A::eaMove: return "Move";
        case A::eaPoint: return "DrawPoint";
        case A::eaLine: return "DrawLine";
        case A::eaArrowLine: return "DrawArrowLine";
        case A::eaRectangle: return "DrawRectangle";
        case A::eaPolyline: return "DrawPolyline";
        case A::eaArc: return "DrawArc";
        case A::eaPolygon: return "DrawPolygon";
        case A::eaBezier: return "DrawBezier";
        case A::eaCirclePR: return "DrawCirclePR";
        case A::eaCircle2P: return "DrawCircle2P";
        case A::eaCircle3P: return "DrawCircle3P";
        case A::eaEllipse: return "DrawEllipse";
        case A::eaText: return "DrawText";
        case A::eaEdText: return "EditText";
        case A::eaMoveText: return "MoveText";
        case A::eaParagraph: return "DrawParagraph";
        case A::eaRichText: return "DrawRichText";
        case A::eaTrim: return "TrimLines";
        case A::eaJoin: return "JoinLines";
        case A::eaExtend: return "ExtendLines";
        case A::eaEquidist: return "Equidist";
        case A::eaBarcode: return "DrawBarcode";
        case A::eaPDF417: return "DrawPDF417";
        case A::eaDataMatrix: return "DrawDataMatrix";
        case A::eaQRCode: return "DrawQRCode";
        case A::eaImage: return "DrawImage";
        case A::eaFlow: return "DrawFlow";
        case A::eaLink: case A::eaPolyLink: return "DrawLink";
        case A::eaTable: return "DrawTable";
        case A::eaPolyText: return "DrawPolytext";
        case A::eaRank: return "DrawRank";
        case A::eaNutriScore: return "DrawNutriScore";
        case A::eaLevel: return "DrawLevel";
        case A::eaSymbol: return "DrawSymbol";
        case A::eaDim: return "DrawDim";
        case A::eaDimRad1: case A::eaDimRad2: return "DrawDimRad";
        case A::eaDimDia1: case A::eaDimDia2: return "DrawDimDia";
        case A::eaSectorPR: return "DrawSectorPR";
        case A::eaSector2P: return "DrawSector2P";
        case A::eaSector3P: return "DrawSector3P";
        case A::eaPackage: return "DrawPackage";
        case A::eaDimAng: return "DrawDimAng";
    }
    return "";
}

// edExtend shares its prompt key with edPickPoint. edEnd gives an empty key, so a finished action
// shows no prompt.
const char* TAct::PromptKey(TKELEdState state) {
    using S = TKELEdState;
    switch (state) {
        case S::edPickPoint: return "SelPoint";
        case S::edSelectDrag: return "SelectRect";
        case S::edPickFirst: case S::edPackage: return "SelFirstPoint";
        case S::edPickSecond: return "SelSecondPoint";
        case S::edPickThird: return "SelThirdPoint";
        case S::edPickNext: return "SelNextPoint";
        case S::edPickRadio: return "SelRadio";
        case S::edPickCenter: return "SelCenter";
        case S::edPickRadioX: return "SelRadioX";
        case S::edPickRadioY: return "SelRadioY";
        case S::edEnd: return "";
        case S::edEditing: return "Editing";
        case S::edPickRef: case S::edFirstRef: return "SelPickRef";
        case S::edPickNextRef: case S::edSecondRef: return "SelPickNextRef";
        case S::edPick1Distance: return "SelFirstPointDistance";
        case S::edPick2Distance: return "SelSecondPointDistance";
        case S::edTrim: return "SelTrimLines";
        case S::edExtend: return "SelPoint";
        case S::edEquidist: case S::edPickSide: return "SelSidePos";
        case S::edPickCircle: return "SelCircle";
    }
    return "";
}

// Builds the caption and prompt from the current state without changing it. For moves the prompt
// follows the move type, because SelFirstState leaves fCurState as it was for them.
TKELSInfo TAct::GetInfo() {
    const TActState& s = State();
    TKELSInfo info;
    info.aAction = ActionText(CaptionKey(s.fCurAction), CaptionFallback(s.fCurAction));
    if (s.fCurAction == TKELEdAction::eaMove || s.fCurAction == TKELEdAction::eaMoveText)
        info.sState = ActionText(MovePrompt(s.fMoveType), nullptr);
    else
        info.sState = ActionText(PromptKey(s.fCurState), nullptr);
    return info;
}

// Puts the current action into its first state. Remembered actions are recorded as the last action
// before the switch. With no action the state is left untouched.
TKELSInfo TAct::SelFirstState() {
    using A = TKELEdAction;
    using S = TKELEdState;
    TActState& s = State();
    const A a = s.fCurAction;
    if (a == A::eaNone) return GetInfo();
    if (Remembered(a)) s.fCurLastAction = a;
    // Drawing is the default editor; only selection and the two move actions replace it below.
    s.fCurEditor = TKELStEditor::seDraw;
    switch (a) {
        case A::eaSelection:
            s.fCurState = S::edPickPoint;
            s.fCurEditor = TKELStEditor::seSelect;
            s.fDrawType = TKELDrawType::dtNone;
            break;
        // The pick state is deliberately left as it was; the move prompt comes from fMoveType
        // instead.
        case A::eaMove: case A::eaMoveText:
            s.fCurEditor = TKELStEditor::seDrag;
            break;
        case A::eaPoint: case A::eaText: case A::eaBarcode: case A::eaPDF417: case A::eaDataMatrix:
        case A::eaQRCode: case A::eaPolyText: case A::eaSymbol:
            s.fCurState = S::edPickPoint;
            break;
        case A::eaLine: case A::eaArrowLine:
            s.fCurState = S::edPickFirst;
            s.fDrawType = TKELDrawType::dtNone;
            break;
        case A::eaLink:
            s.fCurState = S::edPickFirst;
            s.fDrawType = TKELDrawType::dtLink;
            break;
        case A::eaPolyLink:
            s.fCurState = S::edPickFirst;
            s.fDrawType = TKELDrawType::dtPolyLink;
            break;
        case A::eaCirclePR: case A::eaEllipse: case A::eaLevel: case A::eaSectorPR:
            s.fCurState = S::edPickCenter;
            break;
        case A::eaEdText:
            s.fCurState = S::edEditing;
            s.fDrawType = TKELDrawType::dtText;
            break;
        case A::eaTrim: case A::eaExtend: case A::eaEquidist:
            s.fCurState = S::edPickRef;
            break;
        case A::eaJoin: case A::eaDimAng:
            s.fCurState = S::edFirstRef;
            break;
        case A::eaDimRad1: case A::eaDimRad2: case A::eaDimDia1: case A::eaDimDia2:
            s.fCurState = S::edPickCircle;
            break;
        // This covers the rectangle, flow, dimension, two- and three-point circle, arc and sector
        // actions, and the other box-shaped items.
        default:  // the two- and three-point figures and the boxes
            s.fCurState = S::edPickFirst;
            break;
    }
    return GetInfo();
}

// Only a change of action clears the collected points and the draw type. Choosing the same action
// again keeps its points but still restarts its first state.
TKELSInfo TAct::SetCurAction(TKELEdAction action) {
    TActState& s = State();
    if (action != s.fCurAction) {
        s.fCurAction = action;
        s.fDrawType = TKELDrawType::dtNone;
        // The points of the action left behind are no points of this one:
        // a line would otherwise start from a half-drawn polygon's corner.
        s.fPoints.clear();
    }
    return SelFirstState();
}

// Bypasses SelFirstState, so the editor, last action, draw type and points all stay as they were.
TKELSInfo TAct::SetActionState(TKELEdAction action, TKELEdState state) {
    State().fCurAction = action;
    State().fCurState = state;
    return GetInfo();
}

TKELSInfo TAct::SetState(TKELEdState state) {
    State().fCurState = state;
    return GetInfo();
}

TKELSInfo TAct::SetStateEditor(TKELStEditor editor) {
    State().fCurEditor = editor;
    return GetInfo();
}

// Returns to selection and clears the move, positions, helper points and collected points. The
// link ids and the remembered last action are kept.
TKELSInfo TAct::Reset() {
    TActState& s = State();
    s.fCurAction = TKELEdAction::eaSelection;
    s.fMoveType = TKELMoveType::mtNone;
    s.fPos1 = 0;
    s.fPos2 = 0;
    s.fP1.Reset();
    s.fP2.Reset();
    s.fP3.Reset();
    s.fPoints.clear();
    return SelFirstState();
}

// Unlike Reset, this keeps fPos1 and the helper points and skips SelFirstState, so the editor
// stays as it was.
TKELSInfo TAct::ResetPoly() {
    TActState& s = State();
    s.fCurAction = TKELEdAction::eaSelection;
    s.fCurState = TKELEdState::edPickPoint;
    s.fDrawType = TKELDrawType::dtNone;
    s.fPos2 = 0;
    s.fPoints.clear();
    return GetInfo();
}

TKELSInfo TAct::ResetPos() {
    State().fPos1 = 0;
    State().fPos2 = 0;
    return GetInfo();
}

// Move is never remembered, so after a drag SetLastAction still finds the drawing action that came
// before it.
TKELSInfo TAct::SetMove(TKELMoveType type, std::int16_t pos) {
    TActState& s = State();
    s.fCurAction = TKELEdAction::eaMove;
    s.fMoveType = type;
    s.fPos1 = pos;
    return SelFirstState();
}

// For a poly figure with at least one point picked, this ends the figure: state edEnd, editor
// select, points kept so the host can build it. Otherwise it toggles: with last action eaLine and
// current selection it switches to eaLine, and with both eaLine it goes to selection. With no last
// action and some other current action, that action stays. In each of these cases the points are
// then cleared and the first state restarted.
TKELSInfo TAct::SetLastAction() {
    TActState& s = State();
    if (IsPolyFigure(s.fCurAction) && s.fCurState != TKELEdState::edPickFirst) {
        s.fCurState = TKELEdState::edEnd;
        s.fCurEditor = TKELStEditor::seSelect;
        return GetInfo();
    }
    const TKELEdAction last = s.fCurLastAction;
    if (last != TKELEdAction::eaNone && last != s.fCurAction) {
        s.fCurAction = last;
        s.fDrawType = TKELDrawType::dtNone;
    } else if (last == s.fCurAction || s.fCurAction == TKELEdAction::eaNone) {
        s.fCurAction = TKELEdAction::eaSelection;
    }
    s.fPoints.clear();
    return SelFirstState();
}

// Turns the first two points into low and high corners per axis. For example, (10,50) and (30,20)
// become (10,20) and (30,50). With fewer than two points nothing changes.
TKELSInfo TAct::NormalizePoints() {
    auto& p = State().fPoints;
    if (p.size() >= 2) {
        if (p[0].x > p[1].x) std::swap(p[0].x, p[1].x);
        if (p[0].y > p[1].y) std::swap(p[0].y, p[1].y);
    }
    return GetInfo();
}

// Appends the pressed point, then moves the current action one state forward.
TKELSInfo TAct::AddPoint(std::int64_t x, std::int64_t y) {
    using A = TKELEdAction;
    using S = TKELEdState;
    using D = TKELDrawType;
    TActState& s = State();
    // A press in edPickPoint starts afresh, so only the latest point is held there.
    if (s.fCurState == S::edPickPoint) s.fPoints.clear();
    // Each new Bezier point brings two control points at thirds of the way from the previous
    // point. For example, from (0,0) to (30,60) it adds (10,20), (20,40) and then (30,60).
    if (s.fCurAction == A::eaBezier && s.fCurState == S::edPickNext && !s.fPoints.empty()) {
        const Types::TActPoint last = s.fPoints.back();
        const auto third = [](std::int64_t from, std::int64_t to, double share) {
            return static_cast<std::int64_t>(std::llround(static_cast<double>(from) +
                                                           static_cast<double>(to - from) * share));
        };
        s.fPoints.push_back({third(last.x, x, 1.0 / 3.0), third(last.y, y, 1.0 / 3.0), 0});
        s.fPoints.push_back({third(last.x, x, 2.0 / 3.0), third(last.y, y, 2.0 / 3.0), 0});
    }
    s.fPoints.push_back({x, y, 0});
    // The draw type changes only when a step names one.
    auto step = [&](S to, std::optional<D> draw = std::nullopt) {
        s.fCurState = to;
        if (draw) s.fDrawType = *draw;
    };
    // The state is read once before the switch, so each press advances at most one step.
    const S st = s.fCurState;
    switch (s.fCurAction) {
        case A::eaSelection:
            // Selection toggles: the second press ends the drag, and the next press clears the
            // points through the edPickPoint rule.
            if (st == S::edPickPoint) step(S::edSelectDrag, D::dtSelRect);
            else if (st == S::edSelectDrag) step(S::edPickPoint, D::dtNone);
            break;
        case A::eaPoint: case A::eaBarcode: case A::eaPDF417: case A::eaDataMatrix: case A::eaQRCode:
        case A::eaPolyText: case A::eaSymbol:
            if (st == S::edPickPoint) step(S::edEnd);
            break;
        case A::eaText:
            // A further press on placed text only stops the text preview; NextStep is what turns
            // it into editing.
            if (st == S::edPickPoint) step(S::edEnd, D::dtText);
            else if (st == S::edEnd) s.fDrawType = D::dtNone;
            break;
        case A::eaLine: case A::eaArrowLine:
            if (st == S::edPickFirst) step(S::edPickSecond, D::dtLine);
            else if (st == S::edPickSecond) step(S::edEnd);
            break;
        case A::eaDim:
            if (st == S::edPickFirst) step(S::edPickSecond, D::dtLine);
            else if (st == S::edPickSecond) step(S::edPickSide, D::dtNone);
            else if (st == S::edPickSide) step(S::edEnd);
            break;
        case A::eaRectangle: case A::eaParagraph: case A::eaRichText: case A::eaImage: case A::eaTable:
        case A::eaRank: case A::eaNutriScore: case A::eaPackage:
            if (st == S::edPickFirst) step(S::edPickSecond, D::dtRect);
            else if (st == S::edPickSecond) NormalizePoints(), step(S::edEnd);
            break;
        case A::eaFlow:
            if (st == S::edPickFirst) step(S::edPickSecond, FlowDrawType(s.fCurFlowType));
            else if (st == S::edPickSecond) NormalizePoints(), step(S::edEnd);
            break;
        case A::eaCircle2P: case A::eaSector2P:
            if (st == S::edPickFirst) step(S::edPickSecond, D::dtCircle2P);
            else if (st == S::edPickSecond) NormalizePoints(), step(S::edEnd);
            break;
        case A::eaArc: case A::eaCircle3P: case A::eaSector3P:
            if (st == S::edPickFirst) step(S::edPickSecond, D::dtCircle2P);
            else if (st == S::edPickSecond)
                step(S::edPickThird, s.fCurAction == A::eaArc ? D::dtArc3P : D::dtCircle3P);
            else if (st == S::edPickThird) step(S::edEnd);
            break;
        // Poly figures stay in edPickNext after the first point; only SetLastAction ends them.
        case A::eaPolyline: case A::eaPolygon: case A::eaBezier:
            s.fDrawType = D::dtLine;
            if (st == S::edPickFirst) step(S::edPickNext);
            break;
        case A::eaCirclePR: case A::eaLevel: case A::eaSectorPR:
            // The centre stays the first point: ordering the two points as
            // corners would move it.
            if (st == S::edPickCenter) step(S::edPickRadio, D::dtCircle);
            else if (st == S::edPickRadio) step(S::edEnd);
            break;
        case A::eaEllipse:
            if (st == S::edPickCenter) step(S::edPickRadioX, D::dtEllipse);
            else if (st == S::edPickRadioX) step(S::edPickRadioY);
            else if (st == S::edPickRadioY) step(S::edEnd);
            break;
        case A::eaJoin:
            if (st == S::edFirstRef) step(S::edSecondRef);
            else if (st == S::edSecondRef) step(S::edEnd);
            break;
        case A::eaEquidist:
            // Equidist reaches edPick1Distance through NextStep, not through a press. A press in
            // edPickSide leaves the state as it is.
            if (st == S::edPick1Distance) {
                step(S::edPick2Distance, D::dtLine);
                s.fCurEditor = TKELStEditor::seDraw;
            } else if (st == S::edPick2Distance) {
                step(S::edPickSide, D::dtNone);
            }
            break;
        case A::eaDimAng:
            if (st == S::edFirstRef) step(S::edSecondRef);
            else if (st == S::edSecondRef) step(S::edPickSide);
            else if (st == S::edPickSide) step(S::edEnd);
            break;
        // Each radius and diameter dimension ends at its first press on a circle, with its own
        // draw type.
        case A::eaDimRad1: if (st == S::edPickCircle) step(S::edEnd, D::dtDimRad1); break;
        case A::eaDimRad2: if (st == S::edPickCircle) step(S::edEnd, D::dtDimRad2); break;
        case A::eaDimDia1: if (st == S::edPickCircle) step(S::edEnd, D::dtDimDia1); break;
        case A::eaDimDia2: if (st == S::edPickCircle) step(S::edEnd, D::dtDimDia2); break;
        // Any other action, such as moves, text editing, trim or links, only collects the point.
        default:
            break;
    }
    return GetInfo();
}

// Advances states that a plain point press does not. The right flag matters only for the second
// reference of trim and extend.
TKELSInfo TAct::NextStep(bool right) {
    using A = TKELEdAction;
    using S = TKELEdState;
    TActState& s = State();
    switch (s.fCurAction) {
        // Placed text turns into text editing with the drawing editor.
        case A::eaText:
            if (s.fCurState == S::edEnd) {
                s.fCurAction = A::eaEdText;
                s.fCurState = S::edEditing;
                s.fDrawType = TKELDrawType::dtText;
                s.fCurEditor = TKELStEditor::seDraw;
            }
            break;
        case A::eaTrim: case A::eaExtend:
            // Trim and extend move to the next reference on any call, but into the operation state
            // only on a right press.
            if (s.fCurState == S::edPickRef) s.fCurState = S::edPickNextRef;
            else if (s.fCurState == S::edPickNextRef && right)
                s.fCurState = s.fCurAction == A::eaTrim ? S::edTrim : S::edExtend;
            break;
        case A::eaEquidist:
            if (s.fCurState == S::edPickRef) s.fCurState = S::edPick1Distance;
            break;
        default:
            break;
    }
    return GetInfo();
}

// Records the object id and position at each end of a link. A plain link ends after two picks. A
// poly link records its end only when its state is already edEnd.
TKELSInfo TAct::AddLink(std::int32_t id, std::int16_t pos) {
    using A = TKELEdAction;
    using S = TKELEdState;
    TActState& s = State();
    if (s.fCurAction == A::eaLink) {
        if (s.fCurState == S::edPickFirst) {
            s.fID1 = id, s.fPos1 = pos;
            s.fCurState = S::edPickSecond;
        } else if (s.fCurState == S::edPickSecond) {
            s.fID2 = id, s.fPos2 = pos;
            s.fCurState = S::edEnd;
            s.fDrawType = TKELDrawType::dtNone;
        }
    } else if (s.fCurAction == A::eaPolyLink) {
        if (s.fCurState == S::edPickFirst) {
            s.fID1 = id, s.fPos1 = pos;
            s.fCurState = S::edPickNext;
            s.fDrawType = TKELDrawType::dtPolyLink;
        } else if (s.fCurState == S::edEnd) {
            s.fID2 = id, s.fPos2 = pos;
            s.fDrawType = TKELDrawType::dtNone;
        }
    }
    return GetInfo();
}

// An index out of range gives 0, the same as a real point at 0.
std::int64_t TAct::GetPointX(std::int32_t index) {
    const auto& p = State().fPoints;
    return index >= 0 && index < static_cast<std::int32_t>(p.size()) ? p[static_cast<std::size_t>(index)].x : 0;
}

std::int64_t TAct::GetPointY(std::int32_t index) {
    const auto& p = State().fPoints;
    return index >= 0 && index < static_cast<std::int32_t>(p.size()) ? p[static_cast<std::size_t>(index)].y : 0;
}

// Rounded straight-line distance between two collected points. For example, (0,0) and (3,4) give
// 5. Any index out of range gives 0.
std::int64_t TAct::Distance(std::int32_t index1, std::int32_t index2) {
    const std::int32_t n = NumPoints();
    if (index1 < 0 || index2 < 0 || index1 >= n || index2 >= n) return 0;
    const double dx = static_cast<double>(GetPointX(index2) - GetPointX(index1));
    const double dy = static_cast<double>(GetPointY(index2) - GetPointY(index1));
    return static_cast<std::int64_t>(std::llround(std::hypot(dx, dy)));
}

// Helper values outside indices 1 to 3 read as zero.
std::int64_t TAct::GetBaseX(std::int32_t index) { return Aux(index) ? Aux(index)->bX : 0; }
std::int64_t TAct::GetBaseY(std::int32_t index) { return Aux(index) ? Aux(index)->bY : 0; }
std::int32_t TAct::GetIntX(std::int32_t index) { return Aux(index) ? Aux(index)->iX : 0; }
std::int32_t TAct::GetIntY(std::int32_t index) { return Aux(index) ? Aux(index)->iY : 0; }
float TAct::GetSinX(std::int32_t index) { return Aux(index) ? Aux(index)->sX : 0.0f; }
float TAct::GetSinY(std::int32_t index) { return Aux(index) ? Aux(index)->sY : 0.0f; }

// Writes to an index outside 1 to 3 are dropped.
void TAct::DataPto(std::int32_t index, const Types::TKELActPto& point) {
    if (auto* p = Aux(index)) *p = point;
}
void TAct::DataBase(std::int32_t index, std::int64_t x, std::int64_t y) {
    if (auto* p = Aux(index)) p->DefineBase(x, y);
}
void TAct::DataInt(std::int32_t index, std::int32_t x, std::int32_t y) {
    if (auto* p = Aux(index)) p->DefineInt(x, y);
}
void TAct::DataSingle(std::int32_t index, float x, float y) {
    if (auto* p = Aux(index)) p->DefineSingle(x, y);
}

}  // namespace Kel::Utils
