// The link as an SVG fragment.
#include <cmath>
#include <string>

#include "document/base_label.h"
#include "document/page_objects.h"
#include "items/lines/svg_lengths.h"
#include "items/lines/terminator_svg.h"
#include "items/links/base_link.h"
#include "svg/ex_svg.h"
#include "svg/svg_path.h"

namespace Kel::F2d {

using Types::TKELPto;
using Utils::TExSVG;

// Draws the link's body as one element chosen by link type, then appends one element per
// terminator through the shared terminator writer; the defs list is never touched.
void TLVXBaseLink::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                            Types::TKELExportSVG unit, double factor, bool withIds) const {
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    // The pen width is scaled by 1/1000 (350 becomes 0.35) and written through Paper rather than
    // Coord, unlike the path coordinates.
    const double penMM = fPenWidth / 1000.0;
    const std::string id = GetSVGID(withIds);
    // When no id is written, the single space still separates the tag name from the first
    // attribute.
    const std::string open = id.empty() ? std::string(" ") : id;
    const std::string stroke = TExSVG::GetLineColor(fColor) + " stroke-width=\"" + lengths.Paper(penMM) + "\"" +
                               TExSVG::GetLineStyle(fLineType);
    const std::string noFill = TExSVG::GetFillColor(fColor, false);
    auto num = [&lengths](std::int64_t base) { return lengths.Coord(static_cast<double>(base)); };
    const auto path = PathPoints();
    const TKELPto& s = path.front();
    const TKELPto& e = path.back();

    // An arc needs a positive radius; an ltArc link with a zero radius matches none of the other
    // tests and falls through to the polyline branch.
    const bool arc = fLinkType == TKELinkType::ltArc && fRadio > 0;
    const bool curve = fLinkType == TKELinkType::ltCurve;
    // Rounded corners are drawn only with exactly kRoundCornerPoints link points; any other count
    // also ends up as a polyline.
    const bool rounded = fLinkType == TKELinkType::ltRoundCorner &&
                         fLinkPoints.size() == static_cast<std::size_t>(kRoundCornerPoints);
    auto at = [](const TKELPto& p) { return Types::TPoint2D(static_cast<double>(p.bX), static_cast<double>(p.bY)); };
    auto coord = [&lengths](double base) { return lengths.Coord(base); };
    if (arc) {
        // Links keep radii and flags apart: drawings already exported read that way.
        Utils::TSvgPathWriter d(coord, {.arcPairs = false});
        const auto r = static_cast<double>(fRadio);
        d.MoveTo(at(s));
        // The large-arc flag is set when the sweep exceeds 180 degrees either way (270 or -270
        // both set it); fClockWise gives the sweep flag.
        d.ArcTo(r, r, 0.0, std::fabs(fSweep) > 180.0f, fClockWise, at(e));
        body.push_back("<path" + open + "d=\"" + d.Data() + "\"" + noFill + stroke + "/>");
    } else if (curve || rounded) {
        Utils::TSvgPathWriter d(coord);
        d.MoveTo(at(s));
        if (curve) {
            TKELPto c1, c2;
            CurveControls(c1, c2);
            d.CurveTo(at(c1), at(c2), at(e));
        } else {
            // The path is read as a start point followed by triples; each pass takes path[k ..
            // k+2] as one cubic, and the loop stops once fewer than three points remain.
            for (std::size_t k = 1; k + 2 < path.size(); k += 3) d.CurveTo(at(path[k]), at(path[k + 1]), at(path[k + 2]));
        }
        body.push_back("<path" + open + "d=\"" + d.Data() + "\"" + noFill + stroke + "/>");
    } else if (fLinkType == TKELinkType::ltDirLine) {
        // Only the first and last path points are used, and no fill attribute is written for a
        // single line.
        body.push_back("<line" + open + "x1=\"" + num(s.bX) + "\" y1=\"" + num(s.bY) + "\" x2=\"" + num(e.bX) +
                       "\" y2=\"" + num(e.bY) + "\"" + stroke + "/>");
    } else {
        std::string points;
        // Each pair is separated from the previous one by one space, with no leading or trailing
        // space.
        for (const auto& p : path) points += (points.empty() ? "" : " ") + lengths.Pair(p);
        body.push_back("<polyline" + open + "points=\"" + points + "\"" + noFill + stroke + "/>");
    }

    const auto& settings = fOwner->Settings();
    // The mark's outline colour and size come from the document settings, while its fill is the
    // per-end colour; Arrow(atEnd) supplies the tip and the point it faces away from.
    auto terminator = [&](Types::TKELTermType type, bool atEnd, Types::TAlphaColor fill) {
        if (type == Types::TKELTermType::ttNone) return;
        const TKELinkArrow head = Arrow(atEnd);
        const Utils::TTerminatorStyle style{settings.fTermColor, penMM, fill};
        auto element = Utils::TerminatorSVG(type, head.tip, head.from, settings.fTermSize, style, lengths);
        if (!element.empty()) body.push_back(std::move(element));
    };
    // The start mark is written before the end mark.
    terminator(fFromType, false, fFromColor);
    terminator(fToType, true, fToColor);
}

}  // namespace Kel::F2d
