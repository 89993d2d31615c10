#pragma once

// The <text> element of a line caption (arrow lines and dimensions):
// centred on an anchor point, turned about it by the caption angle, in the
// caption's font at its paper height times a ratio.

#include <string>

#include "core/enums.h"
#include "core/points.h"
#include "items/lines/svg_lengths.h"
#include "persistence/font_record.h"

namespace Kel::Line {

struct TCaption {
    std::string text;
    Types::TKELPto anchor;             // base units
    double angle = 0.0;                // radians, y downward
    Types::TKELFont font;              // height in paper base units
    double ratio = 1.0;
    Types::TKELTextPos position = Types::TKELTextPos::tpAbove;
};

// The element; "" for an empty text.
std::string CaptionSVG(const TCaption& caption, const Utils::TSvgLengths& lengths);

}  // namespace Kel::Line
