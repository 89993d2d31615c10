// The document's side of links: searching a link target, the links of the
// selection and re-attaching after reading.
#include <algorithm>
#include <unordered_set>

#include "core/rounding.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/interfaces.h"
#include "document/layer.h"
#include "editing/eligibility.h"

namespace Kel::Base {

using Types::TKELayerOp;
using Types::TKELItemType;
using Types::TKELItemState;

// The walk runs from the last item to the first, so the topmost eligible item that accepts the
// point fills the record and wins.
bool TLVXBaseLabel::SearchLink(std::int64_t x, std::int64_t y, Types::TKELink& link) {
    // The positions stay: the record collects the start, then the end.
    link.Reset(false, false);
    for (auto it = fItems.rbegin(); it != fItems.rend(); ++it) {
        TLVXBaseItem& item = **it;
        if (!Eligible(item)) continue;
        if (auto* target = dynamic_cast<IKELLink*>(&item); target && target->CheckLink(x, y, link)) return true;
    }
    return false;
}

void TLVXBaseLabel::AddLinkItem(TLVXBaseItem* item) {
    // Null and items already listed are ignored; a selected item keeps isSelected, and any other
    // is marked isRef.
    if (!item || std::find(fLinks.begin(), fLinks.end(), item) != fLinks.end()) return;
    if (item->GetState() != TKELItemState::isSelected) item->SetState(TKELItemState::isRef);
    fLinks.push_back(item);
}

// Items from the previous list that are not selected are set back to isNormal before the list is
// rebuilt.
void TLVXBaseLabel::FillLinkList() {
    for (auto* link : fLinks)
        if (link->GetState() != TKELItemState::isSelected) link->SetState(TKELItemState::isNormal);
    fLinks.clear();
    if (fSelection.empty()) return;
    std::unordered_set<std::int32_t> selected;
    for (const auto* item : fSelection) selected.insert(item->GetInID());
    // An end number of 0 never counts as attached, so an unattached end matches no selected item.
    auto attached = [&selected](std::int32_t number) { return number != 0 && selected.contains(number); };
    // Any item with link ends whose from or to number is the InID of a selected item is listed
    // once through AddLinkItem.
    for (const auto& owned : fItems)
        if (const auto* ends = dynamic_cast<const IKELLinkEnds*>(owned.get());
            ends && (attached(ends->GetFromID()) || attached(ends->GetToID())))
            AddLinkItem(owned.get());
}

// EndRead calls this after reading, so every item with link ends attaches itself through
// AssignLinks.
void TLVXBaseLabel::AssignSymbolAndFlowLinks() {
    for (const auto& owned : fItems)
        if (auto* ends = dynamic_cast<IKELLinkEnds*>(owned.get())) ends->AssignLinks();
}

}  // namespace Kel::Base
