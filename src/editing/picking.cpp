// Searches from a pointer position or a band: the item under the pointer,
// the items of a rubber band, and snap points. Topmost first, as drawn.
#include <unordered_set>

#include "document/base_item.h"
#include "document/base_label.h"
#include "editing/eligibility.h"
#include "editing/item_index.h"

namespace Kel::Base {

using Types::TKEChange;
using Types::TKELItemState;
using Types::TKELRect;

namespace {

// The square within gap of the pointer, where anything a search can accept
// lies (an item's answers stay within its bounds widened by the gap).
TKELRect Around(std::int64_t x, std::int64_t y, std::int64_t gap) {
    // A negative gap counts as zero, so the square shrinks to the pointer itself; a gap of 5
    // around (100, 50) gives 95, 45, 105, 55.
    const std::int64_t g = gap > 0 ? gap : 0;
    return {x - g, y - g, x + g, y + g};
}

}  // namespace

// Passes the item to the item index, the one ForEachTopmost queries when fIndexedSearch is set.
void TLVXBaseLabel::ItemBoundsChanged(const TLVXBaseItem* item) { fItemIndex->Touch(item); }

// Visits items until visit returns true, and reports whether one did. Without the index, every
// item is visited from the back of fItems to the front whatever the area, so each visitor makes
// its own hit test. With the index, only the candidates Query fills for the area are visited, in
// Query's order.
bool TLVXBaseLabel::ForEachTopmost(const TKELRect& area, const std::function<bool(TLVXBaseItem&)>& visit) {
    if (!fIndexedSearch) {
        for (auto it = fItems.rbegin(); it != fItems.rend(); ++it)
            if (visit(**it)) return true;
        return false;
    }
    std::vector<TLVXBaseItem*> candidates;
    fItemIndex->Query(area, fItems, candidates);
    for (TLVXBaseItem* item : candidates)
        if (visit(*item)) return true;
    return false;
}

// False for a null item; otherwise the item's own Pick decides, with no eligibility check, unlike
// ItemAt.
bool TLVXBaseLabel::PickItem(TLVXBaseItem* item, std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) {
    return item && item->Pick(x, y, gap, flag);
}

// The first eligible item in the walk whose Pick accepts the point; returning true stops the walk
// there, and null means nothing was hit.
TLVXBaseItem* TLVXBaseLabel::ItemAt(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) {
    TLVXBaseItem* hit = nullptr;
    ForEachTopmost(Around(x, y, gap), [&](TLVXBaseItem& item) {
        if (!Eligible(item) || !item.Pick(x, y, gap, flag)) return false;
        hit = &item;
        return true;
    });
    return hit;
}

bool TLVXBaseLabel::SearchSelection(std::int64_t x, std::int64_t y, std::int64_t gap, bool shift, bool refLines) {
    FocusActions();
    TLVXBaseItem* item = ItemAt(x, y, gap, true);
    // A press on empty space clears a non-empty selection and reports it; with nothing selected it
    // changes nothing. Either way it returns false.
    if (!item) {
        if (!fSelection.empty()) {
            // A press beside the text being edited ends its editing.
            if (Utils::TAct::CurAction() == Types::TKELEdAction::eaEdText) fInfo = Utils::TAct::Reset();
            ClearSelection(true);
            ChangeValue(TKEChange::chSelect);
        }
        return false;
    }
    // A press on an unselected item replaces the selection, or adds to it with shift, then
    // refreshes once.
    if (!Selected(item)) {
        if (!shift) ClearSelection(false);
        AddToSelection(item, false);
        RefreshAfterSelectionChange(refLines, false);
    } else if (shift) {
        item->SetState(TKELItemState::isNormal);
        std::erase(fSelection, item);
        if (fOnUnSelectItem) fOnUnSelectItem(*this, item);
        RefreshAfterSelectionChange(refLines, false);
    } else {
        // A press on the selection starts moving it; the editor takes over.
        if (fEditable) {
            fInfo = Utils::TAct::SetMove(Types::TKELMoveType::mtObjects, 0);
            FireInfoEvent(false);
        }
        // Reported even when the document is not editable and no move was started.
        ChangeValue(TKEChange::chPickSel);
    }
    return true;
}

// The visitor never returns true, so the walk covers every candidate and the result keeps the
// walk's order.
std::vector<TLVXBaseItem*> TLVXBaseLabel::ItemsInRect(const TKELRect& rect, bool cross) {
    std::vector<TLVXBaseItem*> found;
    ForEachTopmost(rect, [&](TLVXBaseItem& item) {
        if (Eligible(item) && item.SearchRect(rect, cross)) found.push_back(&item);
        return false;
    });
    return found;
}

// The band is stored even when it adds nothing. Items are added silently and refreshed once at the
// end, with rich text allowed into in-place editing. Returns false when none were found or all
// were already selected.
bool TLVXBaseLabel::SearchRectangle(const TKELRect& rect, bool cross) {
    fRect = rect;
    std::size_t added = 0;
    for (TLVXBaseItem* item : ItemsInRect(rect, cross)) {
        if (Selected(item)) continue;
        AddToSelection(item, false);
        ++added;
    }
    if (added == 0) return false;
    RefreshAfterSelectionChange(false, true);
    return true;
}

bool TLVXBaseLabel::SearchPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                                Types::TKELRef& ref, bool excludeSelected) {
    // Crossing snaps test the list of intersections, not items. Starting from its end, the first
    // crossing within gap on both axes wins, inclusive (x 100 with gap 5 takes 95 to 105),
    // skipping crossings of moving items when excludeSelected is set.
    if (snap == Types::TKELSnap::snCross) {
        std::unordered_set<std::int32_t> moving;
        if (excludeSelected)
            for (const auto* item : fSelection) moving.insert(item->GetInID());
        const auto crossings = Intersections();
        for (auto it = crossings.rbegin(); it != crossings.rend(); ++it) {
            if (moving.contains(it->fID1) || moving.contains(it->fID2)) continue;
            if (it->fPoint.bX < x - gap || it->fPoint.bX > x + gap || it->fPoint.bY < y - gap ||
                it->fPoint.bY > y + gap)
                continue;
            ref.bX = it->fPoint.bX;
            ref.bY = it->fPoint.bY;
            ref.FindRef(Types::TKERefType::rtyRect);
            return true;
        }
        return false;
    }
    // Other snaps go to the topmost eligible item whose CheckPoint fills ref; here excluded items
    // are told by their selected state, not by inID.
    return ForEachTopmost(Around(x, y, gap), [&](TLVXBaseItem& item) {
        if (!Eligible(item)) return false;
        if (excludeSelected && item.GetState() == TKELItemState::isSelected) return false;
        return item.CheckPoint(x, y, gap, snap, ref);
    });
}

}  // namespace Kel::Base
