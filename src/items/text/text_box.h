#pragma once

// Placing a text's box around its anchor: the anchor is the alignment point
// of the box (left, middle or right end of the reading direction; top,
// middle or bottom of the text height) after the box is turned by the
// text's quarter turn (ag90 turns counter-clockwise on screen).

#include <cstdint>

#include "core/enums.h"
#include "core/export.h"
#include "core/rect.h"
#include "core/refs.h"

namespace Kel::Utils {

// rect: top-left is the anchor, its size the unturned box.
LAVIX_API Types::TKELRect AdjustRect(const Types::TKELRect& rect, Types::TKELHorzAlign horz,
                                     Types::TKELVertAlign vert, Types::TKELAngle angle);

// The same in floating point (x, y the anchor; w, h the unturned box); the
// result is left, top, right, bottom.
struct TRectF {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};
LAVIX_API TRectF AdjustRect(const TRectF& rect, Types::TKELHorzAlign horz, Types::TKELVertAlign vert,
                            Types::TKELAngle angle);

// The unit vector of the reading direction and of "down" in the text for a
// quarter turn, on screen (y down).
struct TTextAxes {
    int readX = 1, readY = 0;
    int downX = 0, downY = 1;
};
LAVIX_API TTextAxes AxesOf(Types::TKELAngle angle);

// The snap points of a text box: its anchor (snPoint), the centre (snCenter)
// and the corners (snEnd), each within gap of (x, y) on both axes.
LAVIX_API bool TextBoxSnap(const Types::TKELRect& box, std::int64_t anchorX, std::int64_t anchorY, std::int64_t x,
                           std::int64_t y, std::int64_t gap, Types::TKELSnap snap, Types::TKELRef& ref);

}  // namespace Kel::Utils
