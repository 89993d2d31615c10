// The symbol item's SVG fragment: its definition's shapes, placed.
#include <cmath>
#include <numbers>

#include "document/base_label.h"
#include "items/lines/svg_lengths.h"
#include "items/symbols/base_symbol.h"
#include "svg/ex_svg.h"
#include "svg/svg_path.h"

namespace Kel::Base {

using Symbol::TSymCmdKind;
using Symbol::TSymShape;
using Utils::TExSVG;

namespace {

// Builds the SVG path data of one shape: each command becomes one path verb, and the writer
// converts every base coordinate it is given with lengths.Coord, so the output is in the export
// unit at the label's draw scale.
std::string PathData(const TSymShape& s, const Utils::TSvgLengths& lengths) {
    Utils::TSvgPathWriter path([&lengths](double base) { return lengths.Coord(base); });
    for (const auto& c : s.path) {
        switch (c.kind) {
            case TSymCmdKind::ckMove: path.MoveTo(c.p); break;
            case TSymCmdKind::ckLine: path.LineTo(c.p); break;
            case TSymCmdKind::ckCurve: path.CurveTo(c.c1, c.c2, c.p); break;
            case TSymCmdKind::ckArc: path.ArcTo(c.rx, c.ry, c.rotation, c.large, c.sweep, c.p); break;
            case TSymCmdKind::ckClose: path.ClosePath(); break;
        }
    }
    return path.Data();
}

// Any alignment other than centre or right, left included, falls through to "start".
std::string TextAnchor(Types::TKELHorzAlign h) {
    if (h == Types::TKELHorzAlign::haCenter) return " text-anchor=\"middle\"";
    if (h == Types::TKELHorzAlign::haRight) return " text-anchor=\"end\"";
    return " text-anchor=\"start\"";
}

// vaCenter gives "central", vaBottom "text-after-edge", and any other value, top included,
// "text-before-edge", so the text's point sits on the edge the alignment names.
std::string Baseline(Types::TKELVertAlign v) {
    if (v == Types::TKELVertAlign::vaCenter) return " dominant-baseline=\"central\"";
    if (v == Types::TKELVertAlign::vaBottom) return " dominant-baseline=\"text-after-edge\"";
    return " dominant-baseline=\"text-before-edge\"";
}

}  // namespace

// Writes the item as one group into body: a placeholder when the definition has no shapes,
// otherwise one element per shape in display order. The defs list is not used.
void TLVXBaseSymbol::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                              Types::TKELExportSVG unit, double factor, bool withIds) const {
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    const std::string id = GetSVGID(withIds);
    // An empty id gives a bare "<g>"; otherwise the id text is put in the tag without its last
    // character.
    body.push_back("<g" + (id.empty() ? std::string() : id.substr(0, id.size() - 1)) + ">");
    const auto shapes = Display();
    // With nothing to draw, a red dashed rectangle over the item's bounds, with a cross from
    // corner to corner, is written instead, so the item still shows where it sits.
    if (shapes.empty()) {
        const auto& b = fBoundsRect;
        Utils::TSvgPathWriter cross([&lengths](double base) { return lengths.Coord(base); });
        auto at = [](std::int64_t x, std::int64_t y) {
            return Types::TPoint2D(static_cast<double>(x), static_cast<double>(y));
        };
        // The cross is two subpaths: top-left to bottom-right, then top-right to bottom-left.
        cross.MoveTo(at(b.Left, b.Top));
        cross.LineTo(at(b.Right, b.Bottom));
        cross.MoveTo(at(b.Right, b.Top));
        cross.LineTo(at(b.Left, b.Bottom));
        // The 0.2 stroke width goes through Paper rather than Coord, like the shapes' pen widths
        // below.
        body.push_back("<rect x=\"" + lengths.Coord(static_cast<double>(b.Left)) + "\" y=\"" +
                       lengths.Coord(static_cast<double>(b.Top)) + "\" width=\"" +
                       lengths.Coord(static_cast<double>(b.Right - b.Left)) + "\" height=\"" +
                       lengths.Coord(static_cast<double>(b.Bottom - b.Top)) + "\" fill=\"none\"" +
                       TExSVG::GetLineColor(0xFFFF0000) + " stroke-width=\"" + lengths.Paper(0.2) + "\"" +
                       TExSVG::GetLineStyle(Types::TKELineType::ii22) + "/>");
        body.push_back("<path d=\"" + cross.Data() + "\"" + TExSVG::GetLineColor(0xFFFF0000) + " stroke-width=\"" +
                       lengths.Paper(0.2) + "\"/>");
    }
    // Text shapes become text elements and skip the path code; every other shape becomes one path.
    for (const auto& s : shapes) {
        if (s.isText) {
            // A zero angle writes no transform. Otherwise the degrees are turned into radians for
            // GetDegAngle, and the rotation is about the text's own point, so the anchor stays in
            // place.
            const double a = s.angle;
            body.push_back("<text x=\"" + lengths.Coord(s.at.X) + "\" y=\"" + lengths.Coord(s.at.Y) +
                           "\" font-family=\"" + TExSVG::ScapeText(s.conf.fFontName) +
                           TExSVG::GetTextStyle(s.conf.fBold, s.conf.fItalic, s.conf.fUnderline) +
                           "\" font-size=\"" + lengths.Coord(s.height) + "\"" +
                           TExSVG::GetFillColor(s.conf.fFontColor, true) + TextAnchor(s.horz) + Baseline(s.vert) +
                           (a == 0.0 ? std::string()
                                     : " transform=\"rotate(" + TExSVG::GetDegAngle(a * std::numbers::pi / 180.0) + " " +
                                           lengths.Coord(s.at.X) + " " + lengths.Coord(s.at.Y) + ")\"") +
                           " xml:space=\"preserve\">" + TExSVG::ScapeText(s.caption) + "</text>");
            continue;
        }
        // The pen grows with the item's scale only when the scale-pen style is on: a width of 0.3
        // with fScale 2 gives 0.6, and without the flag it stays 0.3.
        const double pen = static_cast<double>(s.conf.fPenWidth) * (s.conf.fScalePen ? fScale : 1.0);
        // Fill is asked for only when the shape is closed and the fill style is on. An open shape
        // is written unfilled even after a fill element.
        body.push_back("<path d=\"" + PathData(s, lengths) + "\"" + TExSVG::GetLineColor(s.conf.fFColor) +
                       TExSVG::GetFillColor(s.conf.fBColor, s.closed && s.conf.fFill) + " stroke-width=\"" +
                       lengths.Paper(pen) + "\"" + TExSVG::GetCap(s.conf.fRound) +
                       TExSVG::GetLineStyle(s.conf.fLinType) + "/>");
    }
    // Closes the group opened above, in both the empty and the drawn case.
    body.push_back("</g>");
}

}  // namespace Kel::Base
