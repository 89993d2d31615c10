#pragma once

// Which items the pointer can reach: an item is eligible for picking,
// snapping and band selection when it and its layer are both visible and
// selectable.

#include "document/base_item.h"
#include "document/layer.h"

namespace Kel::Base {

inline bool Eligible(const TLVXBaseItem& item) {
    using Types::TKELayerOp;
    const auto options = item.GetOptions();
    const TLVXLayer* layer = item.GetLayer();
    return options.Contains(TKELayerOp::lopVisible) && options.Contains(TKELayerOp::lopSelectable) &&
           (!layer || (layer->HasOption(TKELayerOp::lopVisible) && layer->HasOption(TKELayerOp::lopSelectable)));
}

// Kinds whose derived values follow a move of the items they depend on.
inline bool DependsOnOthers(Types::TKELItemType type) {
    using Types::TKELItemType;
    return type == TKELItemType::itArrowLine || type == TKELItemType::itPara || type == TKELItemType::itFlow ||
           type == TKELItemType::itDim || type == TKELItemType::itRichText;
}

}  // namespace Kel::Base
