// States, update and read brackets, and change notification.
#include <algorithm>

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/measure.h"
#include "document/counter.h"
#include "document/data_object.h"
#include "document/dim_style.h"
#include "document/print_info.h"

namespace Kel::Base {

using Types::TKEChange;
using Types::TKEDestUpdate;
using Types::TLavixState;

void TLVXBaseLabel::AddState(TLavixState state) {
    // States numbered above 15 are ignored without notice, here and in RemoveState.
    if (static_cast<unsigned>(state) <= 15) fStates.Include(state);
}

void TLVXBaseLabel::RemoveState(TLavixState state) {
    if (static_cast<unsigned>(state) <= 15) fStates.Exclude(state);
}

// fUpdate is false inside a bracket (BeginUpdate) and true after EndUpdate or EndRead. Outside a
// bracket the change is sent at once; inside one only the state is noted, and FinishBracket sends
// it later.
void TLVXBaseLabel::ChangeState(TLavixState state, TLVXBaseItem* item) {
    switch (state) {
        case TLavixState::lsModified:
            AddState(TLavixState::lsModified);
            break;
        case TLavixState::lsUpdate:
            AddState(TLavixState::lsModified);
            if (fUpdate) {
                ChangeValue(TKEChange::chPaint);
            } else {
                AddState(TLavixState::lsUpdate);
            }
            break;
        case TLavixState::lsUpdateMeasure:
            AddState(TLavixState::lsModified);
            if (fUpdate) {
                ChangeValue(TKEChange::chMeasure);
            } else {
                AddState(TLavixState::lsUpdateMeasure);
            }
            break;
        case TLavixState::lsCalc:
            AddState(TLavixState::lsModified);
            AddState(TLavixState::lsUpdate);
            if (fUpdate) {
                // Outside a bracket the item is recomputed at once; inside one it is queued once
                // in fCalcs, and CalcPending recomputes it at the end.
                if (item) item->CalcValues(2);
                ChangeValue(TKEChange::chPaint);
            } else {
                if (item && std::find(fCalcs.begin(), fCalcs.end(), item) == fCalcs.end()) fCalcs.push_back(item);
                AddState(TLavixState::lsCalc);
            }
            break;
        // This case recomputes the item at once, even inside a bracket, and never asks for a
        // paint.
        case TLavixState::lsCalcNoUpdate:
            AddState(TLavixState::lsModified);
            if (item) item->CalcValues(2);
            break;
        default:
            break;
    }
}

// ----------------------------------------------------------------- brackets

void TLVXBaseLabel::BeginUpdate(bool paintOnEnd) {
    // While fUpdate is false, ChangeState holds changes back. Without paintOnEnd, lsNoPaint
    // suppresses the closing paint but not a measure change.
    fUpdate = false;
    AddState(TLavixState::lsUpdating);
    if (!paintOnEnd) AddState(TLavixState::lsNoPaint);
    fIncUnReID = false;
}

void TLVXBaseLabel::FinishBracket() {
    // A pending measure change outranks a paint, so at most one of the two is sent.
    if (HasState(TLavixState::lsUpdateMeasure)) {
        ChangeValue(TKEChange::chMeasure);
    } else if (HasState(TLavixState::lsUpdate) && !HasState(TLavixState::lsNoPaint)) {
        ChangeValue(TKEChange::chPaint);
    }
    fUpdate = false;
    RemoveState(TLavixState::lsNoPaint);
    RemoveState(TLavixState::lsUpdate);
    RemoveState(TLavixState::lsUpdateMeasure);
    RemoveState(TLavixState::lsCalc);
}

void TLVXBaseLabel::EndUpdate() {
    // Pending calculations run while fUpdate is still false. lsUpdating is removed before
    // FinishBracket, or ChangeValue would defer chMeasure again instead of sending it.
    ++fUnReID;
    fIncUnReID = true;
    CalcPending();
    fUpdate = true;
    FillSelPoints();
    RemoveState(TLavixState::lsUpdating);
    FinishBracket();
}

void TLVXBaseLabel::EndUpdateSelection() {
    fUpdate = true;
    fModified = false;
    FillSelPoints();
    // A single selected text or rich text gets chChText, which ChangeValue delivers as chText; any
    // other selection gets a select and a paint. No bracket state is cleared here.
    if (fSelection.size() == 1 && (fSelection[0]->GetItemType() == Types::TKELItemType::itText ||
                                   fSelection[0]->GetItemType() == Types::TKELItemType::itRichText)) {
        ChangeValue(TKEChange::chChText);
    } else {
        ChangeValue(TKEChange::chSelect);
        ChangeValue(TKEChange::chPaint);
    }
}

void TLVXBaseLabel::CalcPending() {
    // Recomputing may queue further items; take the list as it stands.
    const std::vector<TLVXBaseItem*> pending = std::move(fCalcs);
    // The moved-from vector is cleared so that items queued during the recomputing collect there
    // for the next round.
    fCalcs.clear();
    for (auto* item : pending) item->CalcValues(2);
}

void TLVXBaseLabel::BeginRead(bool paste) {
    // Unless pasting, the document is cleared and fMaxID restarts at 1.
    if (!paste) {
        fMaxID = 1;
        ResetRefLines();
        Clear({Types::TKELClear::cleAll}, true);
    }
    // Undo is switched off while reading, and fUndoOpt records whether EndRead should switch it
    // back on.
    fUndoOpt = fOptions.Contains(Types::TLavixOption::loUndoRedo);
    if (paste) AddState(TLavixState::lsPaste);
    AddState(TLavixState::lsUpdating);
    AddState(TLavixState::lsReading);
    // With lsUpdateMeasure set, the closing FinishBracket always sends chMeasure.
    AddState(TLavixState::lsUpdateMeasure);
    fOptions.Exclude(Types::TLavixOption::loUndoRedo);
    BeginUpdate(true);
}

void TLVXBaseLabel::EndRead(bool notify) {
    fIncUnReID = true;
    // The paste flag has to be read before it is removed, because fMaxID and the library clean-up
    // depend on it.
    const bool pasting = HasState(TLavixState::lsPaste);
    if (!pasting) ++fMaxID;
    RemoveState(TLavixState::lsPaste);
    RemoveState(TLavixState::lsUpdating);
    RemoveState(TLavixState::lsReading);
    // A paste brings items, not definitions: those not yet placed stay.
    if (!pasting) CleanLibray();
    // Links are attached and values recomputed before sorting and the layer checks, so these work
    // on finished items.
    AssignSymbolAndFlowLinks();
    CalcPending();
    SortItemsZLayer();
    CheckBackLayer();
    CheckIntersetions();
    fModified = false;
    if (fUndoOpt) fOptions.Include(Types::TLavixOption::loUndoRedo);
    fUpdate = true;
    if (notify) ChangeValue(TKEChange::chUnits);
    FinishBracket();
}

void TLVXBaseLabel::DropBrackets(bool reading) noexcept {
    // No notification is sent. Undo comes back only when a read was under way and undo had been on
    // before it.
    if (reading && fUndoOpt) fOptions.Include(Types::TLavixOption::loUndoRedo);
    for (const auto state : {TLavixState::lsUpdating, TLavixState::lsReading, TLavixState::lsPaste, TLavixState::lsNoPaint,
                             TLavixState::lsUpdate, TLavixState::lsUpdateMeasure, TLavixState::lsCalc})
        RemoveState(state);
    fCalcs.clear();
    fIncUnReID = true;
    fUpdate = false;
}

void TLVXBaseLabel::Refresh() {
    // fUpdate is raised just for the send, so chPaint carries 1, and is then lowered again.
    fUpdate = true;
    ChangeValue(TKEChange::chPaint);
    fUpdate = false;
}

void TLVXBaseLabel::PaintEditor() {
    fUpdate = true;
    ChangeValue(TKEChange::chPaint);
}

// ---------------------------------------------------------------- observers

void TLVXBaseLabel::Attach(IKEObserver* observer) {
    // Null and duplicate observers are ignored; an editor observer receives the current page size
    // through chLabelDef at once.
    if (!observer || std::find(fObservers.begin(), fObservers.end(), observer) != fObservers.end()) return;
    fObservers.push_back(observer);
    if (observer->GetDestination() == TKEDestUpdate::duEditor) {
        fConEditors = true;
        observer->Changed(TKEChange::chLabelDef, GetChangedValue(TKEChange::chLabelDef));
    }
}

void TLVXBaseLabel::Detach(IKEObserver* observer) {
    std::erase(fObservers, observer);
    // fConEditors is worked out again from the observers that remain.
    fConEditors = std::any_of(fObservers.begin(), fObservers.end(), [](IKEObserver* o) {
        return o->GetDestination() == TKEDestUpdate::duEditor;
    });
}

namespace {

// The result says whether an observer with destination dest receives the change; chEndInspect goes
// to none.
bool Routed(TKEChange change, TKEDestUpdate dest, bool inspectorBusy, bool interactive) {
    using D = TKEDestUpdate;
    switch (change) {
        case TKEChange::chLabelDef: case TKEChange::chBackSurf: case TKEChange::chAligns:
        case TKEChange::chUnits: case TKEChange::chClearSelect: case TKEChange::chCursor:
        case TKEChange::chSelCur: case TKEChange::chPickSel: case TKEChange::chSelSymbol:
            return dest == D::duEditor;
        case TKEChange::chMeasure: case TKEChange::chPaint: case TKEChange::chDraw:
            return dest == D::duEditor || dest == D::duPreview;
        case TKEChange::chPropItem:
            // Inspectors miss property changes while inspectorBusy is true.
            return dest == D::duEditor || (dest == D::duInspector && !inspectorBusy);
        case TKEChange::chSelect: case TKEChange::chText: case TKEChange::chChText:
            return dest == D::duEditor || dest == D::duInspector;
        case TKEChange::chScrollSelect:
            // Inspectors receive scroll-to-selection changes only outside interactive mode.
            return dest == D::duEditor || (dest == D::duInspector && !interactive);
        case TKEChange::chInspect: case TKEChange::chEditInspect: case TKEChange::chInspectPoint:
            return dest == D::duInspector;
        case TKEChange::chEndInspect:
            return false;
    }
    return false;
}

}  // namespace

TKEChangeValue TLVXBaseLabel::GetChangedValue(TKEChange change) const {
    TKEChangeValue v;
    switch (change) {
        case TKEChange::chLabelDef: case TKEChange::chMeasure:
            // chLabelDef and chMeasure carry the page width and height in fInt1 and fInt2.
            v.fInt1 = fMeasure->fWidth;
            v.fInt2 = fMeasure->fHeight;
            break;
        case TKEChange::chBackSurf: case TKEChange::chAligns:
            v.fInt1 = -1;
            break;
        case TKEChange::chUnits:
            v.fInt1 = static_cast<std::int64_t>(fUnits);
            break;
        case TKEChange::chPaint:
            // A paint sent by Refresh or PaintEditor carries 1 here.
            v.fInt1 = fUpdate ? 1 : 0;
            break;
        case TKEChange::chDraw: case TKEChange::chCursor:
            v.fInt1 = CurrentEditAction();
            v.fInt2 = CurrentEditState();
            break;
        case TKEChange::chEditInspect:
            v = fChangeVal;
            break;
        default:
            break;
    }
    return v;
}

// Here the result is always false, so property changes reach inspectors whatever the selection.
bool TLVXBaseLabel::InspectorBusy() const { return false; }

void TLVXBaseLabel::ChangeValue(TKEChange change) {
    // Inside lsUpdating a measure change is only noted; FinishBracket sends it once the state is
    // gone.
    if (change == TKEChange::chMeasure && HasState(TLavixState::lsUpdating)) {
        AddState(TLavixState::lsUpdateMeasure);
        return;
    }
    const TKEChangeValue value = GetChangedValue(change);
    // Routing still uses chChText, and that follows the same table as chText.
    const TKEChange delivered = change == TKEChange::chChText ? TKEChange::chText : change;
    const bool inspectorBusy = fSelection.size() > 1 && InspectorBusy();
    const bool interactive = fEditorMode == Types::TKELEditorMode::emInteractive;
    // An observer may detach itself while being told; walk a copy.
    const std::vector<IKEObserver*> observers = fObservers;
    for (IKEObserver* o : observers) {
        // An observer detached by an earlier observer during this walk is skipped.
        if (std::find(fObservers.begin(), fObservers.end(), o) == fObservers.end()) continue;
        if (Routed(change, o->GetDestination(), inspectorBusy, interactive)) o->Changed(delivered, value);
    }
}

}  // namespace Kel::Base
