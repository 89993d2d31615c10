/*
 * Keeps the drawing document's bookkeeping in step: the owned page objects, one base layer and one
 * base dimension style, and the item, preview, selection, link and calc lists. It also holds
 * counters, dimension styles, z-order, intersection requests and the undo/redo stacks. Items come
 * in through RegisterItem, which records a creation command, and leave through DeleteItem and
 * FreeItem, which detach them from every list and from the spatial index before the owning vector
 * frees them. Undo and Redo pop every command that shares the top command's UndRedID, while
 * PushCommand sends commands recorded during an undo to the redo stack. Index arguments of the Get
 * accessors are 1-based, and out of range they give nullptr.
 */
#include "document/base_label.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_set>

#include "core/errors.h"
#include "core/text_compare.h"
#include "document/base_item.h"
#include "document/brackets.h"
#include "document/interfaces.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/messages/messages.h"
#include "document/counter.h"
#include "document/data_object.h"
#include "document/dim_style.h"
#include "document/print_info.h"
#include "document/page_objects.h"
#include "editing/commands.h"
#include "editing/item_index.h"
#include "items/symbols/library/lib_symbol.h"
#include "persistence/binary_stream.h"

namespace Kel::Base {

using Types::TKEChange;
using Types::TKELClear;
using Types::TLavixState;

// The layer and style created here sit at index 0 of their lists. Clear with cleLayers or
// cleDimStyles keeps them, and only the cleBaseLayer and cleBaseStyle flags passed by the
// destructor remove them.
TLVXBaseLabel::TLVXBaseLabel() : fItemIndex(std::make_unique<TItemIndex>()) {
    fPrintInfo = std::make_unique<TLVXBasePrintInfo>(this);
    fData = std::make_unique<TLVXData>(this);
    fMeasure = std::make_unique<TLVXMeasure>(this);
    fBackSurf = std::make_unique<TLVXBackSurf>(this);
    fSettings = std::make_unique<TLVXSettings>(this);
    fLayers.push_back(std::make_unique<TLVXLayer>(this, TLVXMsg::GetPropValue("Default"),
                                                  Types::kOpaqueBlack, Types::kOpaqueWhite));
    fDimStyles.push_back(std::make_unique<TLVXDimStyle>(this, TLVXMsg::GetPropValue("Default")));
}

TLVXBaseLabel::~TLVXBaseLabel() {
    // TAct must not be left addressing the state of a document that is gone.
    if (Utils::TAct::Bound() == &fActState) Utils::TAct::Bind(nullptr);
    // The intersection worker is stopped before any item it could report on is freed.
    TerminarThread();
    // Set before Clear so that Clear and ClearUndoRedo send no chClearSelect and no undo/redo
    // event, and observers are dropped so that nobody is called during teardown.
    fDestroying = true;
    fObservers.clear();
    // cleAll plus both base flags empties every list, the base layer and base style included;
    // paint is false, so no final notification is sent.
    Clear({TKELClear::cleAll, TKELClear::cleBaseLayer, TKELClear::cleBaseStyle}, false);
}

void TLVXBaseLabel::New() {
    // Unlike destruction, the base layer and base dimension style survive, and with paint true
    // observers get chSelect if items or a selection existed.
    Clear({TKELClear::cleAll}, true);
    fMeasure->Reset();
}

// Flags combine freely, and each block runs when any of its flags is present. For example,
// {cleItems} drops the selection, links, calcs, index and items and resets fMaxID to 1, but leaves
// undo history, counters, layers and styles alone. chClearSelect is sent whenever the selection
// block runs, whatever paint says.
void TLVXBaseLabel::Clear(Types::TKELClears what, bool paint) {
    auto any = [&](std::initializer_list<TKELClear> flags) {
        for (auto f : flags)
            if (what.Contains(f)) return true;
        return false;
    };
    // Read before anything is cleared, so the closing repaint happens only when something was
    // actually removed.
    const bool hadContent = !fSelection.empty() || !fItems.empty();
    if (any({TKELClear::cleAll, TKELClear::cleUndoRedo})) ClearUndoRedo();
    if (any({TKELClear::cleAll, TKELClear::cleItems, TKELClear::cleSelection})) {
        // States are reset before the lists are emptied because with cleSelection alone the items
        // stay in the drawing and must not remain marked.
        for (auto* item : fSelection) item->SetState(Types::TKELItemState::isNormal);
        for (auto* item : fLinks) item->SetState(Types::TKELItemState::isNormal);
        fSelection.clear();
        fLinks.clear();
        fSelPoint.clear();
        if (!fDestroying) ChangeValue(TKEChange::chClearSelect);
    }
    if (any({TKELClear::cleAll, TKELClear::cleItems})) {
        // The intersection lists and the spatial index are emptied before fItems frees the items
        // they refer to; numbering restarts at 1.
        EmptyIntersect();
        fMaxID = 1;
        fCalcs.clear();
        fLinks.clear();
        fItemIndex->Clear();
        fItems.clear();
    }
    if (any({TKELClear::cleAll, TKELClear::clePreview})) fPreview.clear();
    if (what.Contains(TKELClear::cleAll)) {
        fData->ClearSource();
        fCalcs.clear();
    }
    if (any({TKELClear::cleAll, TKELClear::cleLayers})) {
        while (fLayers.size() > 1) fLayers.pop_back();
        fActiveLayer = 0;
    }
    if (what.Contains(TKELClear::cleBaseLayer) && !fLayers.empty()) {
        fLayers.erase(fLayers.begin());
        fActiveLayer = 0;
    }
    if (any({TKELClear::cleAll, TKELClear::cleCounters})) fCounters.clear();
    if (any({TKELClear::cleAll, TKELClear::cleSymbols})) {
        fCurrentLibSym = nullptr;
        fSymbols.clear();
    }
    if (any({TKELClear::cleAll, TKELClear::cleDimStyles}))
        while (fDimStyles.size() > 1) fDimStyles.pop_back();
    if (what.Contains(TKELClear::cleBaseStyle) && !fDimStyles.empty()) fDimStyles.erase(fDimStyles.begin());
    if (what.Contains(TKELClear::cleValList)) fData->ClearValueLists();
    if (what.Contains(TKELClear::cleAskList)) fData->ClearAskList();
    // The back-layer index is recomputed only when layers were removed.
    if (what.Contains(TKELClear::cleLayers) || what.Contains(TKELClear::cleBaseLayer)) CheckBackLayer();
    // Any clear, even one of only value lists, marks the document unmodified.
    fModified = false;
    if (paint && hadContent) ChangeValue(TKEChange::chSelect);
}

// -------------------------------------------------------------------- items

TLVXBaseItem* TLVXBaseLabel::GetItem(std::int32_t index) const {
    // 1-based: index 1 gives fItems[0], while 0 or count+1 gives nullptr; IndexOfItem, by
    // contrast, is 0-based and gives -1 when absent.
    return (index >= 1 && index <= GetItemsCount()) ? fItems[static_cast<std::size_t>(index - 1)].get() : nullptr;
}

TLVXBaseItem* TLVXBaseLabel::GetSelection(std::int32_t index) const {
    return (index >= 1 && index <= GetSelectionCount()) ? fSelection[static_cast<std::size_t>(index - 1)] : nullptr;
}

std::int32_t TLVXBaseLabel::IndexOfItem(const TLVXBaseItem* item) const {
    for (std::size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i].get() == item) return static_cast<std::int32_t>(i);
    return -1;
}

// Preview copies are only marked and stored; they skip the spatial index, the modified flag and
// undo recording. Real items go to the end of fItems, which is the top of the z-order.
void TLVXBaseLabel::RegisterItem(std::unique_ptr<TLVXBaseItem> item, bool preview) {
    TLVXBaseItem* raw = item.get();
    if (preview) {
        raw->fFromPreview = true;
        fPreview.push_back(std::move(item));
        return;
    }
    fItems.push_back(std::move(item));
    fItemIndex->Add(raw);
    fModified = true;
    TLVXCreateCmd::AddCommand(raw);
}

// When the item implements IKELLink, every IKELLinkEnds item among the items and preview copies is
// told to release it. The raw pointers are then removed from the selection, link, calc lists and
// the index, and the owning vector erases and frees the item last.
void TLVXBaseLabel::FreeItem(TLVXBaseItem* item) {
    // Links keep a pointer to the item they attach to; none may outlive it.
    if (const auto* target = dynamic_cast<const IKELLink*>(item))
        for (auto* list : {&fItems, &fPreview})
            for (const auto& owned : *list)
                if (auto* ends = dynamic_cast<IKELLinkEnds*>(owned.get())) ends->ReleaseLinkTarget(target);
    std::erase(fSelection, item);
    std::erase(fLinks, item);
    std::erase(fCalcs, item);
    fItemIndex->Remove(item);
    std::erase_if(fItems, [item](const auto& owned) { return owned.get() == item; });
}

// ----------------------------------------------------------------- counters

TLVXCounter* TLVXBaseLabel::GetCounter(std::int32_t index) const {
    return (index >= 1 && index <= GetCounterCount()) ? fCounters[static_cast<std::size_t>(index - 1)].get() : nullptr;
}

TLVXCounter* TLVXBaseLabel::AddCounter() {
    fCounters.push_back(std::make_unique<TLVXCounter>(this));
    return fCounters.back().get();
}

TLVXCounter* TLVXBaseLabel::FindCounter(std::string_view name) const {
    for (const auto& c : fCounters)
        if (Utils::SameTextAscii(c->fName, name)) return c.get();
    return nullptr;
}

bool TLVXBaseLabel::CounterName(const std::string& name, TLVXCounter* counter) {
    if (!counter) return false;
    // Renaming a counter to its own name, or to the same name in other ASCII case, succeeds
    // because the match found is the counter itself. With counters "A" and "B", CounterName("a",
    // B) finds A and fails.
    if (TLVXCounter* other = FindCounter(name); other && other != counter) return false;
    counter->fName = name;
    return true;
}

std::string TLVXBaseLabel::CounterValue(std::string_view name) const {
    const TLVXCounter* c = FindCounter(name);
    // An unknown name gives an empty string, not an error.
    return c ? c->fValue : std::string();
}

void TLVXBaseLabel::RemoveCounter(TLVXCounter* counter) {
    std::erase_if(fCounters, [counter](const auto& c) { return c.get() == counter; });
}

// --------------------------------------------------------- dimension styles

TLVXDimStyle* TLVXBaseLabel::GetDimStyle(std::int32_t index) const {
    return (index >= 1 && index <= GetDimStylesCount()) ? fDimStyles[static_cast<std::size_t>(index - 1)].get()
                                                        : nullptr;
}

TLVXDimStyle* TLVXBaseLabel::GetActiveDimStyle() const {
    // An out-of-range active index falls back to the base style rather than returning nullptr, as
    // long as any style exists.
    if (fActiveDimStyle >= 0 && fActiveDimStyle < GetDimStylesCount())
        return fDimStyles[static_cast<std::size_t>(fActiveDimStyle)].get();
    return fDimStyles.empty() ? nullptr : fDimStyles.front().get();
}

TLVXDimStyle* TLVXBaseLabel::AddDimStyle(const std::string& name) {
    fDimStyles.push_back(std::make_unique<TLVXDimStyle>(this, name));
    // The new style is numbered from the styles already in the list, so it needs no ID of its own
    // beforehand.
    AsignId(fDimStyles.back().get());
    return fDimStyles.back().get();
}

TLVXDimStyle* TLVXBaseLabel::FindDimStyle(std::int16_t id) const {
    for (const auto& s : fDimStyles)
        if (s->fID == id) return s.get();
    return nullptr;
}

std::vector<std::string> TLVXBaseLabel::GetDimStylesNames() const {
    std::vector<std::string> names;
    names.reserve(fDimStyles.size());
    for (const auto& s : fDimStyles) names.push_back(s->fName);
    return names;
}

bool TLVXBaseLabel::SetActiveDimStyle(std::int32_t index) {
    if (index < 1 || index > GetDimStylesCount()) return false;
    fActiveDimStyle = index - 1;
    return true;
}

bool TLVXBaseLabel::SetActiveDimStyle(std::string_view name) {
    for (std::size_t i = 0; i < fDimStyles.size(); ++i)
        if (fDimStyles[i]->fName == name) return SetActiveDimStyle(static_cast<std::int32_t>(i + 1));
    return false;
}

std::int32_t TLVXBaseLabel::DimIdx(const TLVXDimStyle* style) const {
    for (std::size_t i = 0; i < fDimStyles.size(); ++i)
        if (fDimStyles[i].get() == style) return static_cast<std::int32_t>(i + 1);
    // 1-based, with 0 meaning absent, unlike IndexOfItem's -1.
    return 0;
}

void TLVXBaseLabel::ResetDimStyles() {
    if (fDimStyles.size() > 1) fDimStyles.resize(1);
    fActiveDimStyle = 0;
    CalcDimValues();
    fModified = true;
}

bool TLVXBaseLabel::DeleteActiveDimStyle() {
    // Index 0, the base style, is never deleted; the active style then returns to the base.
    if (fActiveDimStyle <= 0 || fActiveDimStyle >= GetDimStylesCount()) return false;
    fDimStyles.erase(fDimStyles.begin() + fActiveDimStyle);
    fActiveDimStyle = 0;
    CalcDimValues();
    fModified = true;
    return true;
}

void TLVXBaseLabel::CalcDimValues() {
    for (const auto& item : fItems)
        if (item->GetItemType() == Types::TKELItemType::itDim) item->CalcValues(TLVXBaseItem::kCalcRestyled);
    ChangeValue(TKEChange::chPaint);
}

void TLVXBaseLabel::AsignId(TLVXDimStyle* style) const {
    // Takes the highest ID among the other styles plus one: IDs 0, 1 and 4 give 5, and a style
    // alone in the list gets 0.
    std::int16_t highest = -1;
    for (const auto& s : fDimStyles)
        if (s.get() != style) highest = std::max(highest, s->fID);
    style->fID = static_cast<std::int16_t>(highest + 1);
}

// -------------------------------------------------------------- identifiers

std::int32_t TLVXBaseLabel::NextID() { return fMaxID++; }

void TLVXBaseLabel::SelectOnly(TLVXBaseItem* item, TKEChange change) {
    ClearSelection(false);
    SelectItem(item);
    // In interactive mode the handles are not rebuilt here.
    if (fEditorMode != Types::TKELEditorMode::emInteractive) FillSelPoints();
    ChangeValue(change);
}

TLVXBaseItem* TLVXBaseLabel::SearchItem(std::int32_t number, bool scroll) {
    for (const auto& item : fItems) {
        // Matches the internal number and returns the first hit; with scroll, the hit becomes the
        // sole selection with chScrollSelect.
        if (item->GetInID() != number) continue;
        if (scroll) SelectOnly(item.get(), TKEChange::chScrollSelect);
        return item.get();
    }
    return nullptr;
}

TLVXBaseItem* TLVXBaseLabel::FindByID(std::string_view id) const {
    // IDs match ignoring ASCII case, so "Box" and "box" count as one ID for FindByID and RepeatID.
    for (const auto& item : fItems)
        if (Utils::SameTextAscii(item->GetID(), id)) return item.get();
    return nullptr;
}

TLVXBaseItem* TLVXBaseLabel::SearchItem(std::string_view id, bool scroll) {
    TLVXBaseItem* item = FindByID(id);
    if (item && scroll) SelectOnly(item, TKEChange::chScrollSelect);
    return item;
}

TLVXBaseItem* TLVXBaseLabel::ElementByID(std::string_view id, bool select) {
    TLVXBaseItem* item = FindByID(id);
    if (item && select) SelectOnly(item, TKEChange::chSelect);
    return item;
}

bool TLVXBaseLabel::RepeatID(std::string_view id, const TLVXBaseItem* item) const {
    for (const auto& other : fItems)
        if (other.get() != item && Utils::SameTextAscii(other->GetID(), id)) return true;
    return false;
}

std::int32_t TLVXBaseLabel::UnReID() {
    // During a replay every new command takes fUnReRef, so it joins the group being replayed.
    // Otherwise the current number is returned and advanced only while fIncUnReID is set: with
    // fUnReID 5 the call gives 5 and leaves 6, and with the flag cleared successive calls share 5,
    // forming one undo step.
    if (fUndoing || fRedoing) return fUnReRef;
    const std::int32_t id = fUnReID;
    if (fIncUnReID) ++fUnReID;
    return id;
}

// ---------------------------------------------------------------- selection

void TLVXBaseLabel::SelectItem(TLVXBaseItem* item) {
    // A null or already selected item is ignored. The callback runs after the item is added, and
    // the link list is refilled for each addition.
    if (!item || std::find(fSelection.begin(), fSelection.end(), item) != fSelection.end()) return;
    item->SetState(Types::TKELItemState::isSelected);
    fSelection.push_back(item);
    if (fOnSelectItem) fOnSelectItem(*this, item);
    FillLinkList();
}

bool TLVXBaseLabel::Selected(const TLVXBaseItem* item) const {
    return item && std::find(fSelection.begin(), fSelection.end(), item) != fSelection.end();
}

void TLVXBaseLabel::ClearSelection(bool notify) {
    // A multi-item drag cannot outlive the selection it moves.
    ResetMultiDragState();
    for (auto* item : fSelection) {
        item->SetState(Types::TKELItemState::isNormal);
        if (fOnUnSelectItem) fOnUnSelectItem(*this, item);
    }
    for (auto* link : fLinks) link->SetState(Types::TKELItemState::isNormal);
    fSelection.clear();
    fLinks.clear();
    fSelPoint.clear();
    if (notify) ChangeValue(TKEChange::chClearSelect);
}

// ---------------------------------------------------- order and deletion

void TLVXBaseLabel::SendToBack() {
    if (fSelection.empty() || fItems.size() < 2) return;
    TUpdateBracket update(*this);
    const auto index = IndexOfItem(fSelection.front());
    // Only the first selected item moves; the items below it shift up one place. [A,B,C] with C
    // selected (index 2) becomes [C,A,B]. Index 0 is already at the back.
    if (index > 0) std::rotate(fItems.begin(), fItems.begin() + index, fItems.begin() + index + 1);
    fItemIndex->OrderChanged();
    ChangeState(TLavixState::lsUpdate, nullptr);
}

void TLVXBaseLabel::BringToFront() {
    if (fSelection.empty() || fItems.size() < 2) return;
    TUpdateBracket update(*this);
    const auto index = IndexOfItem(fSelection.front());
    // [A,B,C] with A selected becomes [B,C,A]; the end of fItems is drawn on top.
    if (index >= 0) std::rotate(fItems.begin() + index, fItems.begin() + index + 1, fItems.end());
    fItemIndex->OrderChanged();
    ChangeState(TLavixState::lsUpdate, nullptr);
}

void TLVXBaseLabel::DeleteItem(TLVXBaseItem* item, bool removeSelection) {
    if (!item) return;
    if (dynamic_cast<IKELLink*>(item)) {
        // Every link of the drawing, not only those of the selection's link
        // list: the item may be deleted whatever is selected.
        const std::int32_t number = item->GetInID();
        // Collected first because each recursive DeleteItem erases from fItems, which would
        // invalidate the loop over it.
        std::vector<TLVXBaseItem*> attached;
        for (const auto& owned : fItems)
            if (auto* ends = dynamic_cast<IKELLinkEnds*>(owned.get());
                ends && owned.get() != item && (ends->GetFromID() == number || ends->GetToID() == number))
                attached.push_back(owned.get());
        for (auto* link : attached) {
            if (!removeSelection && Selected(link)) continue;  // the caller deletes the selection itself
            DeleteItem(link, removeSelection);
        }
    }
    if (removeSelection && Selected(item)) {
        item->SetState(Types::TKELItemState::isNormal);
        std::erase(fSelection, item);
        FillLinkList();
        ChangeValue(TKEChange::chSelect);
    }
    // An item not in fItems, such as a preview copy, stops here. The delete command is recorded
    // while the item still exists, before FreeItem frees it.
    if (IndexOfItem(item) < 0) return;
    TLVXDeleteCmd::AddCommand(item);
    RemoveElementFromIntersections(item->GetInID());
    FreeItem(item);
    fModified = true;
}

void TLVXBaseLabel::DeleteSelection() {
    // A copy, because FreeItem erases each deleted item from fSelection. The items are walked last
    // selected first, and IndexOfItem compares addresses only, so an item already gone is skipped
    // without being read.
    const std::vector<TLVXBaseItem*> selected = fSelection;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (IndexOfItem(*it) >= 0) DeleteItem(*it, false);
    ClearSelection(true);
}

// ------------------------------------------------------------ intersections

void TLVXBaseLabel::CheckIntersetions() {
    // One computation at a time: a request while the worker runs is dropped. The worker gets
    // geometry copies of visible items with a shape, never the items themselves.
    if (fIntersections.Active()) return;
    std::vector<TItemGeometry> candidates;
    for (const auto& item : fItems) {
        if (!item->IsVisible()) continue;
        auto g = item->Geometry();
        if (g.fShape != TItemGeometry::TShape::gsNone) candidates.push_back(std::move(g));
    }
    fIntersections.Request(std::move(candidates));
}

void TLVXBaseLabel::TerminarThread() { fIntersections.Stop(3000); }
void TLVXBaseLabel::RemoveElementFromIntersections(std::int32_t number) { fIntersections.Remove(number); }
void TLVXBaseLabel::EmptyIntersect() { fIntersections.Empty(); }


// ---------------------------------------------------------------- undo/redo

TLVXCmd* TLVXBaseLabel::TopCommand() const {
    // While undoing, new commands land on the redo stack, so its top is the one reported.
    const auto& stack = fUndoing ? fRedo : fUndo;
    return stack.empty() ? nullptr : stack.back().get();
}

void TLVXBaseLabel::PushCommand(std::unique_ptr<TLVXCmd> command) {
    if (fUndoing) {
        fRedo.push_back(std::move(command));
    } else {
        // A new edit makes the redo history meaningless: its commands could
        // act on items this edit changes or deletes.
        if (!fRedoing) fRedo.clear();
        fUndo.push_back(std::move(command));
    }
    if (fOnUndoRedoEvent) fOnUndoRedoEvent(*this, fUndo.empty(), fRedo.empty());
}

void TLVXBaseLabel::ClearUndoRedo() {
    // Group numbering restarts along with the empty history.
    fUnReID = 0;
    fUndo.clear();
    fRedo.clear();
    if (!fDestroying && fOnUndoRedoEvent) fOnUndoRedoEvent(*this, true, true);
}

void TLVXBaseLabel::RunGroup(bool undo) {
    auto& stack = undo ? fUndo : fRedo;
    if (stack.empty()) return;
    // The group is the UndRedID of the top command; every consecutive command with that ID is
    // replayed as one step inside a TUndoGroupBracket.
    const std::int32_t group = stack.back()->UndRedID();
    TUndoGroupBracket replay(*this, group);
    std::unordered_set<std::int32_t> moved;
    while (!stack.empty() && stack.back()->UndRedID() == group) {
        // Moved out and popped before it runs, so commands it records through PushCommand go to
        // the other stack while this one holds none of it.
        std::unique_ptr<TLVXCmd> command = std::move(stack.back());
        stack.pop_back();
        undo ? command->Undo() : command->Redo();
        const auto kind = command->Kind();
        // For these command kinds, a receiver still in the document gets fresh bounds and its
        // number is noted, and the selection handles are rebuilt.
        if (kind == 1 || kind == 7 || kind == 8 || kind == 9) {
            // The replay may itself have removed the receiver, so membership is checked before it
            // is touched.
            if (IndexOfItem(command->Receiver()) >= 0) {
                command->Receiver()->UpdateBounds();
                moved.insert(command->Receiver()->GetInID());
            }
            replay.RebuildHandles();
        }
    }
    // Links follow the shapes they join, also back and forth in the history:
    // their paths are derived, never recorded.
    if (moved.empty()) return;
    // Each link item whose either end was moved is recomputed once, even when both ends moved.
    for (const auto& owned : fItems)
        if (const auto* ends = dynamic_cast<const IKELLinkEnds*>(owned.get());
            ends && (moved.contains(ends->GetFromID()) || moved.contains(ends->GetToID())))
            owned->CalcValues(2);
}

void TLVXBaseLabel::EndUndoGroup(bool rebuildHandles) {
    if (rebuildHandles) FillSelPoints();
    // fUpdate is true only during this paint notification, so observers can tell a replay flush
    // through IsUpdateFlushing.
    fUpdate = true;
    ChangeValue(TKEChange::chPaint);
    fUpdate = false;
    if (fOnUndoRedoEvent) fOnUndoRedoEvent(*this, fUndo.empty(), fRedo.empty());
}

void TLVXBaseLabel::Undo() { RunGroup(true); }
void TLVXBaseLabel::Redo() { RunGroup(false); }

TLVXBaseItem* TLVXBaseLabel::RestoreDeletedItem(const std::vector<std::uint8_t>& record, std::int32_t itemID) {
    // The record is an Int32 format version followed by exactly one item record, read as a normal
    // (not pasted) read.
    Persistence::TKELReader reader(record);
    const std::int32_t version = reader.ReadInt32();
    const auto rebuilt = CreateElementFromStream(reader, version, Types::TKELReadType::rdNormal, 1);
    if (rebuilt.empty() || !rebuilt.front()) return nullptr;
    TLVXBaseItem* item = rebuilt.front();
    item->UpdateBounds();
    // The replay goes towards the undo stack when undoing, the redo stack
    // when redoing: commands there still name the old object.
    auto& stack = fUndoing ? fUndo : fRedo;
    for (auto& command : stack)
        if (command->ItemID() == itemID) command->SetReceiver(item);
    // The creation just recorded for the rebuilt object named the number it
    // was built with, before its record restored the stored one.
    for (auto* other : {&fUndo, &fRedo})
        for (auto& command : *other)
            if (command->Receiver() == item) command->SetReceiver(item);
    return item;
}

}  // namespace Kel::Base
