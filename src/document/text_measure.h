#pragma once

// Text measurement as the host provides it. The engine never opens a font:
// text-bearing items ask the host how wide a run of text is in a given font,
// and store the placements the host computes from that. This header is the
// contract between them; a host implements ITextMeasurer with whatever
// font machinery it has.
//
// All lengths are base units (1 base unit = 1 µm on the paper). The font
// height is the em size, the size an SVG font-size or a point size names.

#include <cstdint>
#include <string>
#include <string_view>

namespace Kel::Base {

struct TKELFontSpec {
    std::string name = "Arial";  // family; hosts map it to an installed face
    std::int64_t height = 5000;  // em size in base units
    bool bold = false;
    bool italic = false;
    bool operator==(const TKELFontSpec&) const = default;
};

// The extent of one run of text, all in base units. Ascent and descent are
// the font's line metrics (not the ink of these particular characters), so
// that lines of different text stack evenly; both are positive. The
// underline position is its distance below the baseline.
struct TKELTextExtent {
    std::int64_t width = 0;  // advance width of the whole run
    std::int64_t ascent = 0;
    std::int64_t descent = 0;
    std::int64_t underline = 0;
    bool operator==(const TKELTextExtent&) const = default;
};

// Measures runs of UTF-8 text. A run is one line: line breaks inside it
// measure as nothing. Implementations raise an exception derived from
// Kel::EKELError when no font at all can be used. One object may be used by
// several threads at once.
class ITextMeasurer {
public:
    ITextMeasurer() = default;
    ITextMeasurer(const ITextMeasurer&) = delete;
    ITextMeasurer& operator=(const ITextMeasurer&) = delete;
    virtual ~ITextMeasurer() = default;

    virtual TKELTextExtent Measure(std::string_view text, const TKELFontSpec& font) const = 0;
};

}  // namespace Kel::Base
