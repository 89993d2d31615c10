/*
 * Assigns a new rectangle to an item's bounds and reports it through the owner's
 * ItemBoundsChanged, but only when the rectangle differs and the item has an owner.
 */
#include "editing/item_bounds.h"

#include "document/base_item.h"
#include "document/base_label.h"

namespace Kel::Base {

TItemBounds& TItemBounds::operator=(const Types::TKELRect& rect) {
    const bool changed = static_cast<const Types::TKELRect&>(*this) != rect;
    Types::TKELRect::operator=(rect);
    if (changed && fItem->Owner()) fItem->Owner()->ItemBoundsChanged(fItem);
    return *this;
}

}  // namespace Kel::Base
