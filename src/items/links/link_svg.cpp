// The link as an SVG fragment.
#include <cmath>
#include <string>

#include "document/base_label.h"
#include "document/page_objects.h"
#include "items/lines/svg_lengths.h"
#include "items/lines/terminator_svg.h"
#include "items/links/base_link.h"
#include "svg/ex_svg.h"

namespace Kel::F2d {

using Types::TKELPto;
using Utils::TExSVG;

void TLVXBaseLink::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                            Types::TKELExportSVG unit, double factor, bool withIds) const {
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    const double penMM = fPenWidth / 1000.0;
    const std::string id = GetSVGID(withIds);
    const std::string open = id.empty() ? std::string(" ") : id;
    const std::string stroke = TExSVG::GetLineColor(fColor) + " stroke-width=\"" + lengths.Paper(penMM) + "\"" +
                               TExSVG::GetLineStyle(fLineType);
    const std::string noFill = TExSVG::GetFillColor(fColor, false);
    auto num = [&lengths](std::int64_t base) { return lengths.Coord(static_cast<double>(base)); };
    const auto path = PathPoints();
    const TKELPto& s = path.front();
    const TKELPto& e = path.back();

    const bool arc = fLinkType == TKELinkType::ltArc && fRadio > 0;
    const bool curve = fLinkType == TKELinkType::ltCurve;
    const bool rounded = fLinkType == TKELinkType::ltRoundCorner &&
                         fLinkPoints.size() == static_cast<std::size_t>(kRoundCornerPoints);
    if (arc) {
        const bool large = std::fabs(fSweep) > 180.0f;
        const std::string r = num(fRadio);
        body.push_back("<path" + open + "d=\"M " + lengths.Pair(s) + " A " + r + " " + r + " 0 " +
                       (large ? "1" : "0") + " " + (fClockWise ? "1" : "0") + " " + lengths.Pair(e) + "\"" + noFill +
                       stroke + "/>");
    } else if (curve || rounded) {
        std::string d = "M " + lengths.Pair(s);
        if (curve) {
            TKELPto c1, c2;
            CurveControls(c1, c2);
            d += " C " + lengths.Pair(c1) + " " + lengths.Pair(c2) + " " + lengths.Pair(e);
        } else {
            for (std::size_t k = 1; k + 2 < path.size(); k += 3)
                d += " C " + lengths.Pair(path[k]) + " " + lengths.Pair(path[k + 1]) + " " + lengths.Pair(path[k + 2]);
        }
        body.push_back("<path" + open + "d=\"" + d + "\"" + noFill + stroke + "/>");
    } else if (fLinkType == TKELinkType::ltDirLine) {
        body.push_back("<line" + open + "x1=\"" + num(s.bX) + "\" y1=\"" + num(s.bY) + "\" x2=\"" + num(e.bX) +
                       "\" y2=\"" + num(e.bY) + "\"" + stroke + "/>");
    } else {
        std::string points;
        for (const auto& p : path) points += (points.empty() ? "" : " ") + lengths.Pair(p);
        body.push_back("<polyline" + open + "points=\"" + points + "\"" + noFill + stroke + "/>");
    }

    const auto& settings = fOwner->Settings();
    auto terminator = [&](Types::TKELTermType type, bool atEnd, Types::TAlphaColor fill) {
        if (type == Types::TKELTermType::ttNone) return;
        const TKELinkArrow head = Arrow(atEnd);
        const Utils::TTerminatorStyle style{settings.fTermColor, penMM, fill};
        auto element = Utils::TerminatorSVG(type, head.tip, head.from, settings.fTermSize, style, lengths);
        if (!element.empty()) body.push_back(std::move(element));
    };
    terminator(fFromType, false, fFromColor);
    terminator(fToType, true, fToColor);
}

}  // namespace Kel::F2d
