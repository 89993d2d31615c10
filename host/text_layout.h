#pragma once

// Laying a text out in a box with a measurer: breaking it into lines that
// fit a width, then placing each line's baseline for an alignment. Line
// breaks in the text (CR LF, LF or a lone CR) always break; otherwise lines
// break at spaces, and a word wider than the whole width is broken between
// characters. Character positions are 1-based and count characters, not
// bytes, as the flow shape's text placements do.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "document/text_measure.h"

namespace Kel::Base {
class TLVXBaseFlow;
class TLVXBaseItem;
struct TxtLines;
}

namespace Kel::Host {

struct TTextLine {
    std::int32_t fromPos = 0;  // first character, 1-based
    std::int32_t toPos = 0;    // last character, included; fromPos - 1 for an empty line
    std::int64_t width = 0;    // base units
    bool operator==(const TTextLine&) const = default;
};

struct TTextBlock {
    std::vector<TTextLine> lines;
    Base::TKELTextExtent metrics;  // the font's ascent, descent and underline; width unused
    std::int64_t width = 0;        // the widest line
    std::int64_t height = 0;       // first ascent to last descent
};

// The distance from one baseline to the next.
std::int64_t LineAdvance(const Base::TKELTextExtent& metrics, double interline);

// Breaks the text into lines no wider than maxWidth (0 or less: only at
// line breaks). An empty text gives no lines.
TTextBlock BreakText(const Base::ITextMeasurer& measurer, std::string_view text, const Base::TKELFontSpec& font,
                     std::int64_t maxWidth, double interline);

struct TTextBox {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
    std::int64_t padX = 0;
    std::int64_t padY = 0;
    Types::TKELHorzAlign horz = Types::TKELHorzAlign::haCenter;
    Types::TKELVertAlign vert = Types::TKELVertAlign::vaTop;
    double interline = 1.0;
};

// The placements of the block's non-empty lines in the box less its
// padding (justified text is placed as left-aligned).
std::vector<Base::TxtLines> PlaceText(const TTextBlock& block, const TTextBox& box);

// Lays a flow shape's text out in its box with its own font, padding,
// alignment and interline, and stores the placements and font metrics in it.
void LayoutFlowText(const Base::ITextMeasurer& measurer, Base::TLVXBaseFlow& flow);

// A text layout for a host document (THostLabel::SetTextLayout): lays out
// the text of every text-bearing item it is given with the measurer, which
// must outlive the document.
std::function<void(Base::TLVXBaseItem&)> TextLayoutWith(const Base::ITextMeasurer& measurer);

// Measures the caption of an arrow line or a dimension and stores its
// metrics (for an arrow line also the gap its in-line caption leaves in the
// line); any other item is left as it is.
void LayoutLineCaption(const Base::ITextMeasurer& measurer, Base::TLVXBaseItem& item);

// The font a flow shape's text is set in.
Base::TKELFontSpec FlowFont(const Base::TLVXBaseFlow& flow);

}  // namespace Kel::Host
