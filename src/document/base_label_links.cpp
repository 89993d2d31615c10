// The document's side of links: searching a link target, the links of the
// selection, re-attaching after reading, and moving the selection with the
// links that follow it.
#include <algorithm>
#include <unordered_set>

#include "core/rounding.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/interfaces.h"
#include "document/layer.h"

namespace Kel::Base {

using Types::TKELayerOp;
using Types::TKELItemType;
using Types::TKELItemState;

namespace {

bool Eligible(const TLVXBaseItem& item) {
    const auto options = item.GetOptions();
    const TLVXLayer* layer = item.GetLayer();
    return options.Contains(TKELayerOp::lopVisible) && options.Contains(TKELayerOp::lopSelectable) &&
           (!layer || (layer->HasOption(TKELayerOp::lopVisible) && layer->HasOption(TKELayerOp::lopSelectable)));
}

// Kinds whose derived values follow a move.
bool Dependent(TKELItemType type) {
    return type == TKELItemType::itArrowLine || type == TKELItemType::itPara || type == TKELItemType::itFlow ||
           type == TKELItemType::itDim || type == TKELItemType::itRichText;
}

}  // namespace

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
    if (!item || std::find(fLinks.begin(), fLinks.end(), item) != fLinks.end()) return;
    if (item->GetState() != TKELItemState::isSelected) item->SetState(TKELItemState::isRef);
    fLinks.push_back(item);
}

void TLVXBaseLabel::FillLinkList() {
    for (auto* link : fLinks)
        if (link->GetState() != TKELItemState::isSelected) link->SetState(TKELItemState::isNormal);
    fLinks.clear();
    if (fSelection.empty()) return;
    std::unordered_set<std::int32_t> selected;
    for (const auto* item : fSelection) selected.insert(item->GetInID());
    auto attached = [&selected](std::int32_t number) { return number != 0 && selected.contains(number); };
    for (const auto& owned : fItems)
        if (const auto* ends = dynamic_cast<const IKELLinkEnds*>(owned.get());
            ends && (attached(ends->GetFromID()) || attached(ends->GetToID())))
            AddLinkItem(owned.get());
}

void TLVXBaseLabel::AssignSymbolAndFlowLinks() {
    for (const auto& owned : fItems)
        if (auto* ends = dynamic_cast<IKELLinkEnds*>(owned.get())) ends->AssignLinks();
}

bool TLVXBaseLabel::MoveBaseSelection(std::int64_t dx, std::int64_t dy, bool /*refLines*/, bool /*checkBounds*/) {
    // No item kind clamps a move to the label yet, so bounds checking lets
    // every displacement through; there are no alignment guides to rebuild.
    if (fSelection.empty() || (dx == 0 && dy == 0)) return false;
    // Painting goes on as the items move, unless a bracket collects it.
    if (!HasState(Types::TLavixState::lsUpdating)) fUpdate = true;
    for (auto* item : fSelection) item->BaseMove(dx, dy, 0, 0, Types::TKELMoveOpt::moAll, true);
    for (auto* item : fSelection)
        if (Dependent(item->GetItemType())) item->CalcValues(2);
    for (auto* link : fLinks) link->CalcValues(2);
    FillSelPoints();
    return true;
}

bool TLVXBaseLabel::MoveSelection(double dx, double dy, bool refLines, bool checkBounds) {
    // Paper millimetres, as GetValMM gives them, to base units at the scale.
    const double scale = static_cast<double>(DrawScale()) * 1000.0;
    const bool moved = MoveBaseSelection(Utils::Round(dx * scale), Utils::Round(dy * scale), refLines, checkBounds);
    if (moved) ChangeValue(Types::TKEChange::chPropItem);
    return moved;
}

}  // namespace Kel::Base
