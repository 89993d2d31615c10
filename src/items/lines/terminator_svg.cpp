/*
 * Builds the SVG element of one line terminator. TerminatorSVG turns the paper size into geometry
 * base units with the drawing scale, then picks an element by terminator type. TElementWriter
 * writes each number through TSvgLengths::Coord, which divides by that scale again, so sizes and
 * positions come out in the same paper units. Only the arrow kinds use the neighbour point; the
 * others are centred on the tip.
 */
#include "items/lines/terminator_svg.h"

#include <initializer_list>

#include "core/geometry/draw2d.h"
#include "svg/ex_svg.h"
#include "svg/svg_path.h"

namespace Kel::Utils {

namespace {

using Types::TKELTermType;

struct TPointD {
    double x;
    double y;
};

// It holds references to the style and the lengths, so it must not outlive the call that creates
// it.
class TElementWriter {
public:
    TElementWriter(const TTerminatorStyle& style, const TSvgLengths& lengths) : fStyle(style), fLengths(lengths) {}

    std::string Num(double base) const { return fLengths.Coord(base); }
    std::string Attr(const char* name, double base) const {
        return std::string(" ") + name + "=\"" + Num(base) + "\"";
    }
    std::string PointList(std::initializer_list<TPointD> points) const {
        std::string text;
        for (const auto& p : points) {
            if (!text.empty()) text += ' ';
            text += Num(p.x) + "," + Num(p.y);
        }
        return " points=\"" + text + "\"";
    }
    std::string Stroke() const {
        return TExSVG::GetLineColor(fStyle.fLineColor) + " stroke-width=\"" + fLengths.Paper(fStyle.fPenWidthMM) +
               "\"";
    }
    std::string Fill(bool filled) const { return TExSVG::GetFillColor(fStyle.fFillColor, filled); }
    std::string Segment(TPointD a, TPointD b) const {
        return "<line" + Attr("x1", a.x) + Attr("y1", a.y) + Attr("x2", b.x) + Attr("y2", b.y) + Stroke() + "/>";
    }

    // The two diagonals of a square of half size h about p, as one path.
    std::string Cross(TPointD p, double h) const {
        // The path writer is given Num so that path coordinates get the same scaling as the other
        // attributes.
        TSvgPathWriter path([this](double base) { return Num(base); });
        path.MoveTo({p.x - h, p.y - h});
        path.LineTo({p.x + h, p.y + h});
        path.MoveTo({p.x + h, p.y - h});
        path.LineTo({p.x - h, p.y + h});
        return path.Data();
    }

private:
    const TTerminatorStyle& fStyle;
    const TSvgLengths& fLengths;
};

}  // namespace

std::string TerminatorSVG(TKELTermType type, const Types::TKELPto& tip, const Types::TKELPto& from,
                          std::int32_t size, const TTerminatorStyle& style, const TSvgLengths& lengths) {
    const TElementWriter w(style, lengths);
    // Example: a 2 mm size (2000) at drawing scale 5 gives s = 10000 and h = 5000, which Coord
    // writes as 1 mm, half the paper size.
    const std::int64_t s = lengths.PaperToGeometry(size);
    const double h = static_cast<double>(s) / 2.0;
    const TPointD p{static_cast<double>(tip.bX), static_cast<double>(tip.bY)};
    switch (type) {
        case TKELTermType::ttCircle:
        case TKELTermType::ttFillCircle:
            return "<circle" + w.Attr("cx", p.x) + w.Attr("cy", p.y) + w.Attr("r", h) + w.Stroke() +
                   w.Fill(type == TKELTermType::ttFillCircle) + "/>";
        case TKELTermType::ttArrow:
        case TKELTermType::ttFillArrow: {
            std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            // DrawArrow fills in the two barb ends from the segment running from 'from' to the
            // tip, using length s and the style's slices; when it returns false, no element is
            // written.
            if (!TDraw2D::DrawArrow(from.bX, from.bY, tip.bX, tip.bY, s, x1, y1, x2, y2, style.fArrowSlices)) return {};
            const TPointD b1{static_cast<double>(x1), static_cast<double>(y1)};
            const TPointD b2{static_cast<double>(x2), static_cast<double>(y2)};
            // The open arrow is a stroked barb-tip-barb polyline without fill; the filled one
            // closes the tip and barbs into a polygon.
            if (type == TKELTermType::ttArrow)
                return "<polyline" + w.PointList({b1, p, b2}) + w.Stroke() + w.Fill(false) + "/>";
            return "<polygon" + w.PointList({p, b1, b2}) + w.Stroke() + w.Fill(true) + "/>";
        }
        case TKELTermType::ttSquare:
        case TKELTermType::ttFillSquare:
            // The square's corner lies h up and left of the tip, so its side 2h equals s.
            return "<rect" + w.Attr("x", p.x - h) + w.Attr("y", p.y - h) + w.Attr("width", 2 * h) +
                   w.Attr("height", 2 * h) + w.Stroke() + w.Fill(type == TKELTermType::ttFillSquare) + "/>";
        case TKELTermType::ttRhombus:
        case TKELTermType::ttFillRhombus:
            // The rhombus corners are the tip offset by h along each axis, in the order top,
            // right, bottom, left.
            return "<polygon" + w.PointList({{p.x, p.y - h}, {p.x + h, p.y}, {p.x, p.y + h}, {p.x - h, p.y}}) +
                   w.Stroke() + w.Fill(type == TKELTermType::ttFillRhombus) + "/>";
        case TKELTermType::ttLeftDia:
            return w.Segment({p.x - h, p.y - h}, {p.x + h, p.y + h});
        case TKELTermType::ttRightDia:
            return w.Segment({p.x + h, p.y - h}, {p.x - h, p.y + h});
        case TKELTermType::ttCross:
            return "<path d=\"" + w.Cross(p, h) + "\"" + w.Stroke() + w.Fill(false) + "/>";
        case TKELTermType::ttNone:
            break;
    }
    return {};
}

}  // namespace Kel::Utils
