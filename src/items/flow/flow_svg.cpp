// The flow shape as an SVG fragment.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "document/base_label.h"
#include "items/flow/base_flow.h"
#include "items/lines/svg_lengths.h"
#include "svg/ex_svg.h"
#include "svg/svg_path.h"

namespace Kel::Base {

namespace {

using FlowShape::TFlowFigure;
using FlowShape::TFlowFigureKind;
using FlowShape::TFlowStep;

// A UTF-8 text indexed by characters, so that each line's characters are
// found without reading the text from its start again: a label of many
// lines is written in time linear in its length.
class TCharacterIndex {
public:
    // Records the start of each character from its lead byte. A byte of 0xF0 or above starts 4
    // bytes, 0xE0 or above 3, 0xC0 or above 2, and any other byte 1. For example, "aé" (bytes 61
    // C3 A9) gives starts 0 and 1, then the end, 3.
    explicit TCharacterIndex(std::string_view text) : fText(text) {
        for (std::size_t i = 0; i < text.size();) {
            fStarts.push_back(i);
            const auto lead = static_cast<unsigned char>(text[i]);
            std::size_t length = 1;
            if (lead >= 0xF0) length = 4;
            else if (lead >= 0xE0) length = 3;
            else if (lead >= 0xC0) length = 2;
            // Cutting the step to the bytes left means a sequence cut short at the end cannot step
            // past the text.
            i += std::min(length, text.size() - i);
        }
        // The end offset as a final entry lets the last character's byte range be taken like any
        // other.
        fStarts.push_back(text.size());
    }

    // The characters from ... to (1-based, both included), without line
    // breaks; positions beyond the text are cut to it.
    std::string Line(std::int32_t from, std::int32_t to) const {
        // The character count, one less than the entries because of the end sentinel.
        const std::size_t count = fStarts.size() - 1;
        // Maps from into 0 ... count as a 0-based start. Given "aé", Line(2, 5) gives first = 1
        // and last = 2, which is "é". Line(0, 0) gives first = last = 0 and so an empty string.
        const std::size_t first = static_cast<std::size_t>(std::clamp<std::int64_t>(from, 1, count + 1)) - 1;
        const std::size_t last = static_cast<std::size_t>(std::clamp<std::int64_t>(to, 0, count));
        std::string out;
        if (first >= last) return out;
        // Carriage returns and line feeds are dropped byte by byte, so a placement that spans a
        // break becomes one SVG text line.
        for (const char c : fText.substr(fStarts[first], fStarts[last] - fStarts[first]))
            if (c != '\r' && c != '\n') out += c;
        return out;
    }

private:
    std::string_view fText;
    std::vector<std::size_t> fStarts;  // byte offset of each character, then the text's end
};

class TFigureWriter {
public:
    explicit TFigureWriter(const Utils::TSvgLengths& lengths) : fLengths(lengths) {}

    // Every coordinate goes through the same conversion as the path writer, so element attributes
    // and path data agree.
    std::string Num(std::int64_t base) const { return fLengths.Coord(static_cast<double>(base)); }
    std::string Attr(const char* name, std::int64_t base) const {
        return std::string(name) + "=\"" + Num(base) + "\"";
    }
    std::string Pair(const Types::TKELPto& p) const { return Num(p.bX) + "," + Num(p.bY); }

    // The geometry attributes of one figure.
    std::string Geometry(const TFlowFigure& f) const {
        switch (f.kind) {
            case TFlowFigureKind::fkRect:
            case TFlowFigureKind::fkRoundRect: {
                const auto& a = f.points[0];
                const auto& b = f.points[1];
                // The corners may come in either order, since box sizes are signed. The smaller
                // coordinates give x and y, and the absolute differences give width and height.
                // Corners (10,40) and (30,20) give x=10, y=20, width=20, height=20.
                std::string s = Attr("x", std::min(a.bX, b.bX)) + " " + Attr("y", std::min(a.bY, b.bY)) + " " +
                                Attr("width", std::llabs(b.bX - a.bX)) + " " + Attr("height", std::llabs(b.bY - a.bY));
                if (f.kind == TFlowFigureKind::fkRoundRect) {
                    // The same absolute radius is used for both rx and ry, so the corners are
                    // circular.
                    const auto r = std::llabs(f.radius);
                    s += " " + Attr("rx", r) + " " + Attr("ry", r);
                }
                return s;
            }
            case TFlowFigureKind::fkEllipse:
                return Attr("cx", f.points[0].bX) + " " + Attr("cy", f.points[0].bY) + " " + Attr("rx", f.rx) + " " +
                       Attr("ry", f.ry);
            case TFlowFigureKind::fkPolygon: {
                std::string s;
                // Vertices are joined as "x,y" pairs separated by single spaces.
                for (const auto& p : f.points) s += (s.empty() ? "" : " ") + Pair(p);
                return "points=\"" + s + "\"";
            }
            case TFlowFigureKind::fkLine:
                return Attr("x1", f.points[0].bX) + " " + Attr("y1", f.points[0].bY) + " " + Attr("x2", f.points[1].bX) +
                       " " + Attr("y2", f.points[1].bY);
            case TFlowFigureKind::fkPath: {
                // Builds its own path writer, so the figure's d attribute stands alone.
                auto path = Path();
                AddPath(path, f);
                return "d=\"" + path.Data() + "\"";
            }
        }
        // Reached only for a kind outside the enumeration, which then gets no geometry attributes.
        return {};
    }

    // The path commands of a figure; polygons become closed line runs, so
    // that several figures can share one path.
    void AddPath(Utils::TSvgPathWriter& path, const TFlowFigure& f) const {
        auto at = [](const Types::TKELPto& p) {
            return Types::TPoint2D(static_cast<double>(p.bX), static_cast<double>(p.bY));
        };
        // A polygon moves to its first vertex, draws a line to each of the others, and closes back
        // to the start.
        if (f.kind == TFlowFigureKind::fkPolygon) {
            for (std::size_t i = 0; i < f.points.size(); ++i) {
                if (i == 0) path.MoveTo(at(f.points[i]));
                else path.LineTo(at(f.points[i]));
            }
            path.ClosePath();
            return;
        }
        for (const auto& s : f.segments) {
            switch (s.step) {
                case TFlowStep::fsMove: path.MoveTo(at(s.to)); break;
                case TFlowStep::fsLine: path.LineTo(at(s.to)); break;
                case TFlowStep::fsQuad: path.QuadTo(at(s.c1), at(s.to)); break;
                case TFlowStep::fsCubic: path.CurveTo(at(s.c1), at(s.c2), at(s.to)); break;
                case TFlowStep::fsClose: path.ClosePath(); break;
            }
        }
    }

    // The returned writer calls back into this object's lengths. It must not outlive this
    // TFigureWriter or the TSvgLengths it refers to.
    Utils::TSvgPathWriter Path() const {
        return Utils::TSvgPathWriter([this](double base) { return fLengths.Coord(base); });
    }

private:
    const Utils::TSvgLengths& fLengths;
};

const char* Tag(TFlowFigureKind kind) {
    switch (kind) {
        case TFlowFigureKind::fkRect:
        // A round rectangle differs from a plain one only by its rx and ry attributes, so both use
        // the same tag.
        case TFlowFigureKind::fkRoundRect: return "rect";
        case TFlowFigureKind::fkEllipse: return "ellipse";
        case TFlowFigureKind::fkPolygon: return "polygon";
        case TFlowFigureKind::fkLine: return "line";
        case TFlowFigureKind::fkPath: return "path";
    }
    return "path";
}

}  // namespace

void TLVXBaseFlow::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                            Types::TKELExportSVG unit, double factor, bool withIds) const {
    // All coordinates and paper lengths in this method are converted by this one object.
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    const TFigureWriter w(lengths);
    const std::string id = GetSVGID(withIds);
    // Without an identifier, a single space separates the tag name from the first attribute.
    const std::string open = id.empty() ? std::string(" ") : id;
    // The stroke-only attributes, without fill, are used for the line figures.
    const std::string stroke = Utils::TExSVG::GetLineColor(fColor) + " stroke-width=\"" +
                               lengths.Paper(fPenWidth / 1000.0) + "\"" + Utils::TExSVG::GetLineStyle(fLineType);
    // The outline's attributes: the same stroke plus the background fill.
    const std::string style = Utils::TExSVG::GetLineColor(fColor) + Utils::TExSVG::GetFillColor(fBackColor, fFill) +
                              " stroke-width=\"" + lengths.Paper(fPenWidth / 1000.0) + "\"" +
                              Utils::TExSVG::GetLineStyle(fLineType);

    const auto figures = Outline();
    std::vector<const TFlowFigure*> shapes, lines;
    // Line figures are separated from the filled shapes so they can be written after them, on top,
    // with stroke only.
    for (const auto& f : figures) (f.kind == TFlowFigureKind::fkLine ? lines : shapes).push_back(&f);
    // A single shape is written as its own SVG element with the identifier. When there are no
    // shapes, no outline element is written.
    if (shapes.size() == 1) {
        body.push_back(std::string("<") + Tag(shapes[0]->kind) + open + w.Geometry(*shapes[0]) + style + "/>");
    } else if (!shapes.empty()) {
        // The sheets of a multi-document are subpaths of one element, so
        // that the shape stays one element under one identifier.
        auto path = w.Path();
        for (const auto* f : shapes) w.AddPath(path, *f);
        body.push_back("<path" + open + "d=\"" + path.Data() + "\"" + style + "/>");
    }
    // Each line becomes its own element, with no identifier.
    for (const auto* f : lines) body.push_back("<line " + w.Geometry(*f) + stroke + "/>");

    // A label with no placements writes no text elements.
    if (aTxtPoints.empty()) return;
    // The font attributes are built once and shared by every text element.
    const std::string font = " font-family=\"" + Utils::TExSVG::ScapeText(fFont.Name) +
                             Utils::TExSVG::GetTextStyle(fFont.Bold, fFont.Italic, fFont.Underline) + "\" font-size=\"" +
                             lengths.Paper(fFont.Height / 1000.0) + "\"" +
                             Utils::TExSVG::GetFillColor(fFont.Color, true) + " xml:space=\"preserve\"";
    // Indexed once, so each placement finds its characters without rescanning the text.
    const TCharacterIndex characters(fText);
    for (const auto& line : aTxtPoints) {
        // Each placement becomes one text element at its baseline point, holding its range of
        // characters with escaping applied.
        body.push_back("<text " + w.Attr("x", line.BaseX) + " " + w.Attr("y", line.BaseY) + font + ">" +
                       Utils::TExSVG::ScapeText(characters.Line(line.FromPos, line.ToPos)) + "</text>");
    }
}

}  // namespace Kel::Base
