// The paragraph as an SVG fragment, written from its stored lines.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "document/base_label.h"
#include "items/lines/svg_lengths.h"
#include "items/text/base_para.h"
#include "items/text/para_lines.h"
#include "svg/ex_svg.h"

namespace Kel::Text {

namespace {

// Share of the font height taken as the ascent when the face holds none.
constexpr double kDefaultAscent = 0.8;

// The words a code listing sets in bold wherever they occur.
constexpr std::array<std::string_view, 16> kKeywords = {
    "type", "class", "private", "public", "constructor", "procedure", "begin", "end",
    "function", "const", "then", "string", "property", "for", "to", "do"};

// One line of a code listing: trimmed on the left, green when it is a
// comment, its keywords bold.
std::string CodeLine(std::string_view line) {
    const auto first = line.find_first_not_of(" \t");
    // A line of blanks only becomes empty and yields no output.
    line = first == std::string_view::npos ? std::string_view() : line.substr(first);
    // A comment line is coloured as a whole, including any keywords in it.
    if (line.starts_with("//")) return "<tspan fill=\"#008000\">" + TextFields::SvgTextContent(line) + "</tspan>";
    std::string out;
    // i scans the line, and plain marks the start of the text not yet written.
    std::size_t i = 0, plain = 0;
    auto flush = [&](std::size_t to) {
        if (to > plain) out += TextFields::SvgTextContent(line.substr(plain, to - plain));
    };
    while (i < line.size()) {
        std::size_t matched = 0;
        for (const auto word : kKeywords)
            if (word.size() > matched && line.substr(i).starts_with(word)) matched = word.size();
        if (matched == 0) {
            // No keyword starts here, so the byte joins the pending plain text.
            ++i;
            continue;
        }
        flush(i);
        out += "<tspan font-weight=\"bold\">" + TextFields::SvgTextContent(line.substr(i, matched)) + "</tspan>";
        i += matched;
        plain = i;
    }
    flush(line.size());
    return out;
}

}  // namespace

bool TLVXBasePara::WriteSvgFrameOf(std::vector<std::string>& body, const Utils::TSvgLengths& lengths,
                                   bool withIds) const {
    TextFields::TSvgFrame frame;
    frame.box = fBoundsRect;
    // The corner radius is stored unscaled and is multiplied by the item's scale here.
    frame.radius = static_cast<std::int64_t>(fFace.radio) * Scale();
    frame.filled = fFill;
    frame.back = fBackColor;
    frame.pen = fColor;
    frame.penWidth = fPenWidth;
    return TextFields::WriteSvgFrame(body, lengths, frame, GetSVGID(withIds));
}

void TLVXBasePara::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                            Types::TKELExportSVG unit, double factor, bool withIds) const {
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    const std::int64_t s = Scale();
    // True when a group was opened and must be closed after the text lines.
    const bool group = WriteSvgFrameOf(body, lengths, withIds);

    const bool listing = fID.find(kCodeListingMarker) != std::string::npos;
    // SVG places text by its baseline, so each line's y is its top plus the ascent, multiplied by
    // the item's scale.
    const double ascent = (fFace.ascent > 0 ? fFace.ascent : kDefaultAscent * fFace.font.Height * fFace.ratio) *
                          static_cast<double>(s);
    const std::string font =
        TextFields::SvgFontAttributes(fFace.font, lengths.Paper(fFace.font.Height * fFace.ratio / 1000.0));
    const auto left = fBoundsRect.Left, top = fBoundsRect.Top;
    for (const auto& line : aTxtPoints) {
        const std::string characters = ParaLines::LineCharacters(dText, line.FromPos, line.ToPos);
        // Lines whose range yields no characters write no element.
        if (characters.empty()) continue;
        const double x = static_cast<double>(left + line.BaseX);
        const double y = static_cast<double>(top + line.BaseY) + ascent;
        std::string text = "<text x=\"" + lengths.Coord(x) + "\" y=\"" + lengths.Coord(y) + "\"" + font;
        if (fAngle != Types::TKELAngle::ag0)
            text += " transform=\"rotate(" + std::to_string(-90 * static_cast<int>(fAngle)) + " " + lengths.Coord(x) +
                    " " + lengths.Coord(y) + ")\"";
        // Keeps runs of spaces inside the line as they were written.
        text += " xml:space=\"preserve\">";
        text += listing ? CodeLine(characters) : TextFields::SvgTextContent(characters);
        body.push_back(text + "</text>");
    }
    if (group) body.push_back("</g>");
}

}  // namespace Kel::Text
