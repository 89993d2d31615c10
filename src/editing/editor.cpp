// The pointer-driven editor: the document's entry points for the host's
// toolbar (the action control) and for presses, releases, the right button
// and double clicks. Creation is in editor_create.cpp, drags in
// editor_drag.cpp, the reference actions in line_edits.cpp.
#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/brackets.h"
#include "editing/actions.h"

namespace Kel::Base {

using Types::TKEChange;
using Types::TKELEdAction;
using Types::TKELEdState;
using Types::TKELItemType;
using Types::TKELMoveType;
using Utils::TAct;

namespace {

// Point-gathering figures: each press adds a vertex, and the right button either creates the
// figure or drops it.
bool IsPolyFigure(TKELEdAction a) {
    return a == TKELEdAction::eaPolyline || a == TKELEdAction::eaPolygon || a == TKELEdAction::eaBezier;
}

// Move types that drag one vertex or control point rather than the whole item; they report
// chInspectPoint and end with ResetPoly instead of Reset.
bool IsPointDrag(TKELMoveType t) {
    return t == TKELMoveType::mtBezier || t == TKELMoveType::mtBezierCtrl || t == TKELMoveType::mtPolyPoint;
}

bool IsTextKind(TKELItemType t) { return t == TKELItemType::itText || t == TKELItemType::itRichText; }

// The inspector edit a kind asks for after a double click (or after its
// creation, where the table and package kinds ask for none).
bool PendingEdit(TKELItemType kind, bool created, Types::TKELInsProp& prop, std::int32_t& id) {
    using P = Types::TKELInsProp;
    // On true, prop and id name the inspector page to open. On false, nothing is opened. Table and
    // package fill prop and id in both cases but return true only for a double click, so creating
    // one opens no editor. For example, itTable with created true sets ipTable and 2 yet returns
    // false.
    switch (kind) {
        case TKELItemType::itPara: case TKELItemType::itRichText: prop = P::ipMemo, id = 1; return true;
        case TKELItemType::itPDF417: prop = P::ipMemo, id = 10; return true;
        case TKELItemType::itDataMatrix: prop = P::ipMemo, id = 11; return true;
        case TKELItemType::itQRCode: prop = P::ipMemo, id = 12; return true;
        case TKELItemType::itImage: prop = P::ipImage, id = 1; return true;
        case TKELItemType::itFlow: prop = P::ipMemo, id = 2; return true;
        case TKELItemType::itPolyText: prop = P::ipPolyText, id = 2; return true;
        case TKELItemType::itTable: prop = P::ipTable, id = 2; return !created;
        case TKELItemType::itPackage: prop = P::ipMemo, id = 14; return !created;
        default: return false;
    }
}

}  // namespace

// Points TAct at this document's fActState. Every entry point calls it before its first TAct call,
// so the static TAct calls that follow read and change this document's action state.
void TLVXBaseLabel::FocusActions() { TAct::Bind(&fActState); }

// ------------------------------------------------------------ action control

void TLVXBaseLabel::SetAction(TKELEdAction action) {
    // Checked before anything changes: an ordinal at or above kEdActionCount throws and leaves the
    // current action and the drag state untouched.
    if (static_cast<int>(action) >= Types::kEdActionCount)
        throw EKELArgumentOutOfRange("edit action " + std::to_string(static_cast<int>(action)) + " does not exist");
    FocusActions();
    // Choosing anything but a move drops the multi-drag anchor and the drag's undo group, so a
    // later drag cannot continue from a stale position.
    if (action != TKELEdAction::eaMove && action != TKELEdAction::eaMoveText) ResetMultiDragState();
    // Text editing starts only when the first selected item is plain or rich text; otherwise the
    // actions are reset. The info event fires in both cases.
    if (action == TKELEdAction::eaEdText) {
        const TLVXBaseItem* first = Select();
        if (!first || !IsTextKind(first->GetItemType())) {
            fInfo = TAct::Reset();
        } else {
            fInfo = TAct::SetCurAction(action);
            ChangeValue(TKEChange::chCursor);
        }
        FireInfoEvent(false);
        return;
    }
    // Choosing the symbol action again still sends chSelSymbol, so the host can offer another
    // symbol; the info event fires only when the action really changes.
    if (action == TKELEdAction::eaSymbol) {
        if (action != TAct::CurAction()) {
            fInfo = TAct::SetCurAction(action);
            FireInfoEvent(false);
        }
        ChangeValue(TKEChange::chSelSymbol);
        return;
    }
    // Any other action chosen twice in a row is a no-op: no cursor change and no info event.
    if (action == TAct::CurAction()) return;
    fInfo = TAct::SetCurAction(action);
    ChangeValue(TKEChange::chCursor);
    FireInfoEvent(false);
}

TKELEdAction TLVXBaseLabel::GetAction() {
    FocusActions();
    return TAct::CurAction();
}

TKELEdState TLVXBaseLabel::GetState() {
    FocusActions();
    return TAct::CurState();
}

void TLVXBaseLabel::ResetAction() {
    FocusActions();
    fInfo = TAct::Reset();
    ClearSelection(false);
    ChangeValue(TKEChange::chSelCur);
    FireInfoEvent(false);
}

// Returns to the previous action. If that is the symbol action and no library symbol is current
// yet, the host is asked to choose one.
void TLVXBaseLabel::LastAction() {
    FocusActions();
    fInfo = TAct::SetLastAction();
    ClearSelection(true);
    if (TAct::CurAction() == TKELEdAction::eaSymbol && !fCurrentLibSym) ChangeValue(TKEChange::chSelSymbol);
}

// The flow type is stored first, so the flow action that SetAction switches to already carries it.
void TLVXBaseLabel::FlowAction(F2d::TKELFlowType type) {
    if (static_cast<int>(type) >= F2d::kFlowTypeCount)
        throw EKELArgumentOutOfRange("flow type " + std::to_string(static_cast<int>(type)) + " does not exist");
    FocusActions();
    TAct::SetFlowType(type);
    SetAction(TKELEdAction::eaFlow);
}

void TLVXBaseLabel::LinkAction(Types::TKELinkType type) {
    // ltRoundCorner is taken as the last link type; anything above it throws. ltPolyline selects
    // the routed link action, and every other type selects the straight link action.
    if (static_cast<int>(type) > static_cast<int>(Types::TKELinkType::ltRoundCorner))
        throw EKELArgumentOutOfRange("link type " + std::to_string(static_cast<int>(type)) + " does not exist");
    FocusActions();
    TAct::SetLinkType(type);
    SetAction(type == Types::TKELinkType::ltPolyline ? TKELEdAction::eaPolyLink : TKELEdAction::eaLink);
}

void TLVXBaseLabel::FireInfoEvent(bool checkEditors) {
    FocusActions();
    fInfo = TAct::GetInfo();
    // While a vertex or control point is being dragged, the point inspector is refreshed with each
    // info event, before the host callback.
    if (TAct::CurAction() == TKELEdAction::eaMove && IsPointDrag(TAct::MoveType()))
        ChangeValue(TKEChange::chInspectPoint);
    // With checkEditors set and no connected editors, the host callback is skipped, but fInfo and
    // the point inspector are still updated.
    if (checkEditors && !fConEditors) return;
    if (fOnInfoMsg) fOnInfoMsg(*this, fInfo.aAction, fInfo.sState);
}

void TLVXBaseLabel::EditSelText() {
    FocusActions();
    TLVXBaseItem* item = Select();
    // Does nothing unless the first selected item is text.
    if (!item || !IsTextKind(item->GetItemType())) return;
    // The host draws the text in its own editor meanwhile: hidden while the
    // views hear of it, so that they do not paint it twice.
    struct THidden {
        // Guard that puts the saved layer options back when the function leaves, also when
        // ChangeValue throws. The item is hidden only while the eaEdText switch and the chText
        // change are reported.
        TLVXBaseItem& item;
        Types::TKELayerOps options;
        ~THidden() { item.SetOptions(options); }
    } hidden{*item, item->GetOptions()};
    // Only the visible flag is removed; every other option stays as it was.
    auto without = hidden.options;
    without.Exclude(Types::TKELayerOp::lopVisible);
    item->SetOptions(without);
    fInfo = TAct::SetCurAction(TKELEdAction::eaEdText);
    FireInfoEvent(false);
    ChangeValue(TKEChange::chText);
}

void TLVXBaseLabel::UpdateEditing(bool fillSel) {
    ChangeValue(TKEChange::chPropItem);
    if (fillSel) FillSelPoints();
}

void TLVXBaseLabel::ResetMultiDragState() {
    // Called when an action other than a move is chosen and on every move release, so the next
    // drag starts with no anchor and no open undo group.
    fMultiDragLastX = 0;
    fMultiDragLastY = 0;
    fMultiDragHasLast = false;
    fDragUndoGroup = -1;
}

// ------------------------------------------------------------------ presses

void TLVXBaseLabel::PickEditor(std::int64_t x, std::int64_t y, std::int64_t gap, bool shift, bool refLines,
                               bool ctrl) {
    FocusActions();
    const TKELEdAction action = TAct::CurAction();
    const TKELEdState state = TAct::CurState();
    // A read-only document still lets presses select; every other action ignores them.
    if (!fEditable && action != TKELEdAction::eaSelection) return;
    // Redraws the rubber figure and reports the new state after a press that adds a point without
    // creating anything yet.
    auto rubber = [&] {
        ChangeValue(TKEChange::chDraw);
        FireInfoEvent(false);
    };
    switch (action) {
        case TKELEdAction::eaNone:
            return;
        case TKELEdAction::eaSelection:
            // A miss starts a selection band: its first corner goes to TAct, and UpEditor
            // completes it. A hit that switched the action to move records the press as the anchor
            // for the drag.
            if (!SearchSelection(x, y, gap, shift, refLines)) {
                ResetRefLines();
                fInfo = TAct::AddPoint(x, y);
                ChangeValue(TKEChange::chDraw);
            } else if (TAct::CurAction() == TKELEdAction::eaMove) {
                // The drag that follows moves from here.
                fMultiDragLastX = x;
                fMultiDragLastY = y;
            }
            return;
        // Presses in move mode do nothing here; the movement itself is handled by the drag code.
        case TKELEdAction::eaMove: case TKELEdAction::eaMoveText:
            return;
        case TKELEdAction::eaEdText:
            // The reference lines are never included while text is being edited.
            SearchSelection(x, y, gap, shift, false);
            // Another item picked instead of a text ends the editing too.
            if (TAct::CurAction() == TKELEdAction::eaEdText && (!Select() || !IsTextKind(Select()->GetItemType()))) {
                fInfo = TAct::Reset();
                ChangeValue(TKEChange::chCursor);
                FireInfoEvent(false);
            }
            return;
        case TKELEdAction::eaPolyline: case TKELEdAction::eaPolygon: case TKELEdAction::eaBezier:
            fInfo = TAct::AddPoint(x, y);
            rubber();
            return;
        case TKELEdAction::eaLink:
            fInfo = TAct::AddLink(static_cast<std::int32_t>(x), static_cast<std::int16_t>(y));
            // When this press completes the link (state edEnd), the item is created at once;
            // otherwise the rubber line follows the pointer.
            if (TAct::CurState() == TKELEdState::edEnd) {
                CreateFromActionPoints(ctrl);
            } else {
                rubber();
            }
            return;
        case TKELEdAction::eaPolyLink: {
            // The first press of a routed link only records its start; later presses are handled
            // in edPickNext, and other states are ignored.
            if (state == TKELEdState::edPickFirst) {
                fInfo = TAct::AddLink(static_cast<std::int32_t>(x), static_cast<std::int16_t>(y));
                rubber();
                return;
            }
            if (state != TKELEdState::edPickNext) return;
            // A route point, unless it lands on a connection position, which
            // ends the link there.
            Types::TKELink link;
            // A hit with ID 0 counts as no connection. A negative PosFrom is sent as position 0,
            // so PosFrom -1 ends the link at position 0 of that item.
            if (SearchLink(x, y, link) && link.ID != 0) {
                TAct::SetState(TKELEdState::edEnd);
                fInfo = TAct::AddLink(link.ID, link.PosFrom < 0 ? 0 : link.PosFrom);
                CreateFromActionPoints(ctrl);
            } else {
                fInfo = TAct::AddPoint(x, y);
                rubber();
            }
            return;
        }
        case TKELEdAction::eaTrim: case TKELEdAction::eaExtend:
            if (state == TKELEdState::edPickRef || state == TKELEdState::edPickNextRef) {
                // In trim's next-reference state, a press without shift on an item that SearchRef
                // handles as a trim target ends the press there. Otherwise, picking a further
                // reference advances TAct one step.
                if (action == TKELEdAction::eaTrim && state == TKELEdState::edPickNextRef && !fSelection.empty() &&
                    !shift && SearchRef(x, y, gap, shift, true))
                    return;
                if (SearchRef(x, y, gap, shift, false)) {
                    fInfo = TAct::NextStep(false);
                    rubber();
                }
            } else if (state == TKELEdState::edTrim || state == TKELEdState::edExtend) {
                // In the trim or extend state, the press goes to SearchRef as an action on the
                // item hit; the state does not change here.
                SearchRef(x, y, gap, shift, true);
            }
            return;
        case TKELEdAction::eaJoin:
            if (state == TKELEdState::edFirstRef) {
                // The first reference is accepted only if the search also left a selection. A
                // successful second reference performs the join, after which the action and the
                // selection are cleared.
                if (SearchRef(x, y, gap, shift, false) && !fSelection.empty()) {
                    fInfo = TAct::AddPoint(x, y);
                    rubber();
                }
            } else if (state == TKELEdState::edSecondRef && SearchRef(x, y, gap, shift, true)) {
                fInfo = TAct::Reset();
                ClearSelection(true);
                ChangeValue(TKEChange::chCursor);
                FireInfoEvent(false);
            }
            return;
        case TKELEdAction::eaEquidist:
            if (state == TKELEdState::edPickRef) {
                if (SearchRef(x, y, gap, shift, false) && !fSelection.empty()) {
                    fInfo = TAct::NextStep(false);
                    rubber();
                }
            } else if (state == TKELEdState::edPick1Distance || state == TKELEdState::edPick2Distance) {
                fInfo = TAct::AddPoint(x, y);
                rubber();
            } else if (state == TKELEdState::edPickSide && UpdateCurAction(Select(), x, y)) {
                fInfo = TAct::Reset();
                ChangeValue(TKEChange::chCursor);
                FireInfoEvent(false);
            }
            return;
        case TKELEdAction::eaDimRad1: case TKELEdAction::eaDimRad2: case TKELEdAction::eaDimDia1:
        case TKELEdAction::eaDimDia2:
            // Radius and diameter dimensions need one press on a circle and are created at once; a
            // press that finds no circle is ignored.
            if (state == TKELEdState::edPickCircle && SearchCircleAt(x, y, gap)) {
                fInfo = TAct::AddPoint(x, y);
                CreateFromActionPoints(ctrl);
            }
            return;
        case TKELEdAction::eaDimAng:
            // Two presses pick the two references; the third picks the side, and
            // CreateAngleDimension measures from all three points.
            if (state == TKELEdState::edFirstRef || state == TKELEdState::edSecondRef) {
                if (SearchRef(x, y, gap, shift, false)) {
                    fInfo = TAct::AddPoint(x, y);
                    rubber();
                }
            } else if (state == TKELEdState::edPickSide) {
                fInfo = TAct::AddPoint(x, y);
                CreateAngleDimension();
            }
            return;
        default:
            // Point-and-drag kinds (point, line, rectangle, three-point arcs and the like): each
            // press adds a point, and TAct decides through edEnd when there are enough.
            fInfo = TAct::AddPoint(x, y);
            if (TAct::CurState() == TKELEdState::edEnd) {
                CreateFromActionPoints(ctrl);
            } else {
                rubber();
            }
            return;
    }
}

// Radius input for centred kinds: adds a point at centre plus radius on the x axis, so
// CreateOfAction's Distance(0,1) returns it. For example, centre (100,50) and radius 30 give
// (130,50) and a radius of 30.
void TLVXBaseLabel::PickEditor(std::int64_t radius, bool, bool) {
    FocusActions();
    const TKELEdAction action = TAct::CurAction();
    const bool centred = action == TKELEdAction::eaCirclePR || action == TKELEdAction::eaLevel ||
                         action == TKELEdAction::eaSectorPR;
    // Outside that case only the view is redrawn.
    if (!fEditable || !centred || TAct::CurState() != TKELEdState::edPickRadio || TAct::NumPoints() < 1) {
        ChangeValue(TKEChange::chDraw);
        return;
    }
    fInfo = TAct::AddPoint(TAct::GetPointX(0) + radius, TAct::GetPointY(0));
    CreateFromActionPoints(false);
}

// ----------------------------------------------------------------- releases

void TLVXBaseLabel::UpEditor(std::int64_t x, std::int64_t y) {
    FocusActions();
    const TKELEdAction action = TAct::CurAction();
    if (action == TKELEdAction::eaSelection) {
        // Only a band that a missed press started, with its first corner recorded, is completed.
        if (TAct::CurState() != TKELEdState::edSelectDrag || TAct::NumPoints() < 1) return;
        fInfo = TAct::AddPoint(x, y);
        FireInfoEvent(false);
        const Types::TKELRect band(TAct::GetPointX(0), TAct::GetPointY(0), TAct::GetPointX(1), TAct::GetPointY(1));
        fRect = band;
        fInfo = TAct::Reset();
        ChangeValue(TKEChange::chDraw);
        // Dragged right and down the band takes what lies inside it; the
        // other way, whatever it touches.
        if (band.Right >= band.Left && band.Bottom >= band.Top) {
            SearchRectangle(band, false);
        } else {
            SearchRectangle(Types::TKELRect(std::min(band.Left, band.Right), std::min(band.Top, band.Bottom),
                                            std::max(band.Left, band.Right), std::max(band.Top, band.Bottom)),
                            true);
        }
        return;
    }
    if (action == TKELEdAction::eaMove) {
        const TKELMoveType type = TAct::MoveType();
        ResetMultiDragState();
        switch (type) {
            case TKELMoveType::mtNW: case TKELMoveType::mtN: case TKELMoveType::mtNE: case TKELMoveType::mtW:
            case TKELMoveType::mtE: case TKELMoveType::mtSW: case TKELMoveType::mtS: case TKELMoveType::mtSE:
                // After a resize handle, each selected item checks its own position before the
                // selection points are rebuilt.
                for (auto* item : fSelection) item->CheckPosition();
                FillSelPoints();
                ChangeValue(TKEChange::chInspect);
                break;
            case TKELMoveType::mtDispWidth:
                FillSelPoints();
                ChangeValue(TKEChange::chInspect);
                break;
            case TKELMoveType::mtLinkCurve: case TKELMoveType::mtNone:
                break;
            case TKELMoveType::mtBezier: case TKELMoveType::mtBezierCtrl: case TKELMoveType::mtPolyPoint:
                ChangeValue(TKEChange::chInspectPoint);
                break;
            default:
                ChangeValue(TKEChange::chInspect);
                break;
        }
        // Whatever was moved, the property view is refreshed and the action ends, followed by the
        // intersection check.
        ChangeValue(TKEChange::chPropItem);
        fInfo = IsPointDrag(type) ? TAct::ResetPoly() : TAct::Reset();
        ChangeValue(TKEChange::chCursor);
        FireInfoEvent(false);
        CheckIntersetions();
        return;
    }
    if (action == TKELEdAction::eaMoveText) {
        // A text-move release without a text drag returns to the text action quietly, with no
        // notifications.
        if (TAct::MoveType() != TKELMoveType::mtText) {
            fInfo = TAct::SetCurAction(TKELEdAction::eaText);
            return;
        }
        ChangeValue(TKEChange::chInspect);
        ChangeValue(TKEChange::chPropItem);
        // A single selected text that is not a data item goes straight into text editing.
        if (fSelection.size() == 1 && !fSelection.front()->GetIsData()) EditSelText();
    }
}

// ------------------------------------------------------------- right button

void TLVXBaseLabel::RightButton(std::int64_t x, std::int64_t y, std::int64_t gap, bool) {
    FocusActions();
    const TKELEdAction action = TAct::CurAction();
    const TKELEdState state = TAct::CurState();
    if (IsPolyFigure(action)) {
        // Fewer points than the figure needs cancel it like an empty one.
        const std::int32_t needed = action == TKELEdAction::eaPolygon ? 3 : action == TKELEdAction::eaBezier ? 4 : 2;
        if (state == TKELEdState::edPickNext && fEditable && TAct::NumPoints() >= needed) {
            CreateFromActionPoints(false);
        } else {
            // Too few points for the figure: dropped as if none were
            // clicked, and the button toggles as from the first point.
            TAct::SetState(TKELEdState::edPickFirst);
            LastAction();
        }
    } else if (action == TKELEdAction::eaTrim || action == TKELEdAction::eaExtend) {
        // In trim or extend, the right button ends the reference picking with NextStep(true) when
        // further references are being picked; in any other state it cancels the action and the
        // selection.
        if (state == TKELEdState::edPickNextRef) {
            fInfo = TAct::NextStep(true);
        } else {
            fInfo = TAct::Reset();
            ClearSelection(true);
        }
    } else {
        // Otherwise, a right click on a single polyline, polygon or bezier inserts a vertex there,
        // inside an update bracket; any other case, or a failed insertion, returns to the last
        // action.
        TLVXBaseItem* only = fSelection.size() == 1 ? fSelection.front() : nullptr;
        const bool vertexKind = only && (only->GetItemType() == TKELItemType::itPolyLine ||
                                         only->GetItemType() == TKELItemType::itPolygon ||
                                         only->GetItemType() == TKELItemType::itBezier);
        bool inserted = false;
        if (vertexKind && fEditable && PickItem(only, x, y, gap, false)) {
            TUpdateBracket step(*this);
            inserted = only->InsertPoint(x, y, gap);
        }
        if (inserted) {
            fInfo = TAct::ResetPos();
            FillSelPoints();
            ChangeValue(TKEChange::chPropItem);
        } else {
            LastAction();
        }
    }
    // The cursor and the info event are refreshed after every branch.
    ChangeValue(TKEChange::chCursor);
    FireInfoEvent(false);
}

// ------------------------------------------------------------- double click

bool TLVXBaseLabel::DoDblClick() {
    FocusActions();
    // Returns true only when an inspector edit was opened: never for a read-only document, a
    // selection of zero or several items, or a kind without a pending edit.
    if (!fEditable || fSelection.size() != 1) return false;
    Types::TKELInsProp prop{};
    std::int32_t id = 0;
    if (!PendingEdit(fSelection.front()->GetItemType(), false, prop, id)) return false;
    EditInspector(prop, id);
    return true;
}

// Kept here with the table it shares with the double click.
void TLVXBaseLabel::FinishCreation(TLVXBaseItem* item) {
    // A null item opens nothing; created is true here, so new tables and packages open no editor.
    Types::TKELInsProp prop{};
    std::int32_t id = 0;
    if (item && PendingEdit(item->GetItemType(), true, prop, id)) EditInspector(prop, id);
}

}  // namespace Kel::Base
