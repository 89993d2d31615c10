#pragma once

// The SVG element of a line terminator. The marks are drawn axis-aligned
// (squares, diamonds and ticks do not turn with the line); only the arrow
// heads follow the line's direction.

#include <cstdint>
#include <string>

#include "core/colors.h"
#include "core/points.h"
#include "core/term_type.h"
#include "items/lines/svg_lengths.h"

namespace Kel::Utils {

struct TTerminatorStyle {
    Types::TAlphaColor fLineColor = Types::kOpaqueBlack;  // strokes, in the item's colour
    double fPenWidthMM = 0.1;                             // strokes, in the item's pen width
    Types::TAlphaColor fFillColor = Types::kOpaqueBlack;  // the filled kinds
    float fArrowSlices = 8.0f;                            // arrow heads open by pi / this to each side
};

// The element of a terminator of `size` paper base units at `tip`, pointing
// away from `from`; "" for ttNone and for a value outside the enumeration.
std::string TerminatorSVG(Types::TKELTermType type, const Types::TKELPto& tip, const Types::TKELPto& from,
                          std::int32_t size, const TTerminatorStyle& style, const TSvgLengths& lengths);

}  // namespace Kel::Utils
