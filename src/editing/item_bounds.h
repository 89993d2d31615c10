#pragma once

// An item's bounding rectangle that tells the document when it changes.
//
// Picking, snapping and rectangle selection look items up in a spatial index
// of their bounds instead of asking every item; the index stays true only if
// it hears of every new rectangle. Kinds compute their bounds in their own
// UpdateBounds and assign them whole, and the assignment is what reports.
// A side written on its own (`fBoundsRect.Left = …`) is not reported: build
// the rectangle, then assign it.

#include "core/export.h"
#include "core/rect.h"

namespace Kel::Base {

class TLVXBaseItem;

class LAVIX_API TItemBounds : public Types::TKELRect {
public:
    explicit TItemBounds(TLVXBaseItem* item) : fItem(item) {}
    // A copy (`auto b = fBoundsRect;`) reports to the same item, harmlessly.
    TItemBounds(const TItemBounds&) = default;
    TItemBounds& operator=(const TItemBounds& other) { return *this = static_cast<const Types::TKELRect&>(other); }
    TItemBounds& operator=(const Types::TKELRect& rect);

private:
    TLVXBaseItem* fItem;
};

}  // namespace Kel::Base
