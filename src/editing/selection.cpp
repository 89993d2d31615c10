// The selection set: adding, replacing, stepping, and its extremes.
#include <algorithm>

#include "document/base_item.h"
#include "document/base_label.h"
#include "editing/eligibility.h"

namespace Kel::Base {

using Types::TKEChange;
using Types::TKELItemState;
using Types::TKELItemType;

namespace {

// Plain text and rich text both count, so SetSelection reports chChText for either.
bool IsTextKind(const TLVXBaseItem& item) {
    return item.GetItemType() == TKELItemType::itText || item.GetItemType() == TKELItemType::itRichText;
}

}  // namespace

// Matches by inID rather than by pointer; false when nothing is selected.
bool TLVXBaseLabel::IsInSelection(std::int32_t inID) const {
    return std::any_of(fSelection.begin(), fSelection.end(),
                       [inID](const TLVXBaseItem* item) { return item->GetInID() == inID; });
}

// Null or already selected items are ignored, so the set holds no duplicates and the callback
// fires once per item. Passing notify as false lets a caller add many items and report once.
void TLVXBaseLabel::AddToSelection(TLVXBaseItem* item, bool notify) {
    if (!item || Selected(item)) return;
    item->SetState(TKELItemState::isSelected);
    fSelection.push_back(item);
    if (fOnSelectItem) fOnSelectItem(*this, item);
    if (notify) ChangeValue(TKEChange::chSelect);
}

// Replaces the whole selection with this one item in the given state, then rebuilds links and
// handles before reporting the change.
void TLVXBaseLabel::SetSelection(TLVXBaseItem* item, TKELItemState state) {
    if (!item) return;
    ClearSelection(false);
    item->SetState(state);
    fSelection.push_back(item);
    if (fOnSelectItem) fOnSelectItem(*this, item);
    FillLinkList();
    FillSelPoints();
    ChangeValue(fSelection.size() == 1 && IsTextKind(*item) ? TKEChange::chChText : TKEChange::chSelect);
}

// The handles, guides and links after the set changed, then the views; a
// single text alone in the selection goes to in-place editing instead (a
// rich text too when the band selected it).
void TLVXBaseLabel::RefreshAfterSelectionChange(bool refLines, bool richToo) {
    if (refLines) FillRefLines();
    FillSelPoints();
    FillLinkList();
    // In-place editing needs exactly one selected item, an editable document and an item that is
    // not data.
    const TLVXBaseItem* only = fSelection.size() == 1 ? fSelection.front() : nullptr;
    const bool editText = only && fEditable && !only->GetIsData() &&
                          (only->GetItemType() == TKELItemType::itText ||
                           (richToo && only->GetItemType() == TKELItemType::itRichText));
    if (editText) {
        EditSelText();
    } else {
        ChangeValue(TKEChange::chSelect);
    }
}

// Steps forward in drawing order from the first selected item to the next eligible one, replacing
// the selection. There is no wrap: with items A, B, C, where B is selected and C is not eligible,
// the result is false.
bool TLVXBaseLabel::SelectNext() {
    if (fSelection.empty() || fItems.size() < 2) return false;
    const TLVXBaseItem* first = fSelection.front();
    bool passed = false;
    for (const auto& owned : fItems) {
        if (passed && Eligible(*owned)) {
            SetSelection(owned.get(), TKELItemState::isSelected);
            return true;
        }
        // Set after the test, so the starting item itself is never chosen.
        if (owned.get() == first) passed = true;
    }
    return false;
}

// The same walk from the back, reaching the eligible item that comes before the first selected
// one.
bool TLVXBaseLabel::SelectPrior() {
    if (fSelection.empty() || fItems.size() < 2) return false;
    const TLVXBaseItem* first = fSelection.front();
    bool passed = false;
    for (auto it = fItems.rbegin(); it != fItems.rend(); ++it) {
        if (passed && Eligible(**it)) {
            SetSelection(it->get(), TKELItemState::isSelected);
            return true;
        }
        if (it->get() == first) passed = true;
    }
    return false;
}

// Type 1 gives the smallest left, 2 the largest right, 3 the smallest top and 4 the largest
// bottom, so lefts of 10 and 40 give 10. Any other type, or an empty selection, gives -1.
std::int64_t TLVXBaseLabel::SelectionBounds(std::int32_t type) const {
    if (fSelection.empty() || type < 1 || type > 4) return -1;
    const auto side = [type](const Types::TKELRect& b) {
        switch (type) {
            case 1: return b.Left;
            case 2: return b.Right;
            case 3: return b.Top;
            default: return b.Bottom;
        }
    };
    std::int64_t result = side(fSelection.front()->BoundsRect());
    for (const auto* item : fSelection) {
        const std::int64_t v = side(item->BoundsRect());
        result = (type == 1 || type == 3) ? std::min(result, v) : std::max(result, v);
    }
    return result;
}

// Indexes from 1; an index out of range gives a default value, stNone with no item.
Types::TKESelectionValue TLVXBaseLabel::GetSelPoint(std::int32_t index) const {
    if (index < 1 || index > GetSelPointCount()) return {};
    return fSelPoint[static_cast<std::size_t>(index - 1)];
}

}  // namespace Kel::Base
