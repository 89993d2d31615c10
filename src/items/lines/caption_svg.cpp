/*
 * Builds the SVG <text> element for a caption from a TCaption. The anchor coordinates go through
 * TSvgLengths, the font supplies name, style, size and fill colour, the text is rotated about the
 * anchor, and the baseline keyword comes from the caption's position. Empty text yields an empty
 * string, so no element is written.
 */
#include "items/lines/caption_svg.h"

#include "svg/ex_svg.h"

namespace Kel::Line {

namespace {

// tpAbove puts the text's bottom edge on the anchor, tpBelow puts its top edge there, and any
// other position centres it.
const char* Baseline(Types::TKELTextPos position) {
    switch (position) {
        case Types::TKELTextPos::tpAbove: return "text-after-edge";
        case Types::TKELTextPos::tpBelow: return "text-before-edge";
        default: return "central";
    }
}

}  // namespace

std::string CaptionSVG(const TCaption& c, const Utils::TSvgLengths& lengths) {
    if (c.text.empty()) return {};
    const std::string x = lengths.Coord(static_cast<double>(c.anchor.bX));
    const std::string y = lengths.Coord(static_cast<double>(c.anchor.bY));
    // A ratio of zero or below falls back to 1. Font height in base units is divided by 1000 and
    // scaled by the ratio; for example, 2500 and 1.2 give 3.0.
    const double ratio = c.ratio > 0 ? c.ratio : 1.0;
    // The rotation turns the text about its own anchor. Both the font name and the text are
    // escaped, and xml:space keeps runs of spaces.
    return "<text x=\"" + x + "\" y=\"" + y + "\" font-family=\"" + Utils::TExSVG::ScapeText(c.font.Name) +
           Utils::TExSVG::GetTextStyle(c.font.Bold, c.font.Italic, c.font.Underline) + "\" font-size=\"" +
           lengths.Paper(c.font.Height / 1000.0 * ratio) + "\"" + Utils::TExSVG::GetFillColor(c.font.Color, true) +
           " text-anchor=\"middle\" alignment-baseline=\"" + Baseline(c.position) +
           "\" dominant-baseline=\"" + Baseline(c.position) + "\" transform=\"rotate(" +
           Utils::TExSVG::GetDegAngle(c.angle) + " " + x + " " + y + ")\" xml:space=\"preserve\">" +
           Utils::TExSVG::ScapeText(c.text) + "</text>";
}

}  // namespace Kel::Line
