// The text item as an SVG fragment.
#include <algorithm>
#include <string>

#include "document/base_label.h"
#include "items/lines/svg_lengths.h"
#include "items/text/base_text.h"
#include "svg/ex_svg.h"

namespace Kel::Text {

namespace {

// The ascent used when the host has not measured the text yet: a common
// share of the em height, so that an unmeasured text still sits in its box.
constexpr double kDefaultAscent = 0.8;

std::string Number(double v) { return Utils::TExSVG::GetVal(v, 1.0, Types::TKELExportSVG::svFactorPx); }

}  // namespace

void TLVXBaseText::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                            Types::TKELExportSVG unit, double factor, bool withIds) const {
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    const std::int64_t s = Scale();
    const bool group = WriteSvgFrameOf(body, lengths, withIds);

    if (!dText.empty()) {
        // The text is set in the unturned frame around the anchor and then
        // turned about it, as the box was.
        const auto p1 = GetPoint(1);
        const std::int64_t w = (static_cast<std::int64_t>(fWidth) + 2 * fFace.paddingX) * s;
        const std::int64_t h = (static_cast<std::int64_t>(fHeight) + 2 * fFace.paddingY) * s;
        const Types::TKELRect box = Utils::AdjustRect(Types::TKELRect(p1.bX, p1.bY, p1.bX + w, p1.bY + h),
                                                      fFace.horzAlign, fFace.vertAlign, Types::TKELAngle::ag0);
        const double ascent = fFace.ascent > 0 ? static_cast<double>(fFace.ascent)
                                               : kDefaultAscent * fFace.font.Height * fFace.ratio;
        const double baseY = static_cast<double>(box.Top) + (fFace.paddingY + ascent) * static_cast<double>(s);
        // The run starts where the engine places it: renderers disagree on
        // where text-anchor shifts a scaled run, so the start is computed.
        const double drawn = static_cast<double>(GetEffectiveWidth()) * s;
        double baseX = static_cast<double>(box.Left) + static_cast<double>(fFace.paddingX) * s;
        if (fFace.horzAlign == Types::TKELHorzAlign::haCenter) {
            baseX = (box.Left + box.Right) / 2.0 - drawn / 2.0;
        } else if (fFace.horzAlign == Types::TKELHorzAlign::haRight) {
            baseX = static_cast<double>(box.Right) - static_cast<double>(fFace.paddingX) * s - drawn;
        }
        // The glyphs as measured (horizontal scale included), compressed
        // further into a display width that is narrower.
        double stretch = fScaleX;
        if (GetEffectiveWidth() < fWidth && fWidth > 0) stretch *= static_cast<double>(GetEffectiveWidth()) / fWidth;

        std::string transform;
        if (fAngle != Types::TKELAngle::ag0)
            transform += "rotate(" + Number(-90.0 * static_cast<int>(fAngle)) + " " +
                         lengths.Coord(static_cast<double>(p1.bX)) + " " + lengths.Coord(static_cast<double>(p1.bY)) +
                         ") ";
        std::string position;
        if (stretch != 1.0) {
            transform += "translate(" + lengths.Coord(baseX) + " " + lengths.Coord(baseY) + ") scale(" +
                         Number(stretch) + " 1)";
            position = " x=\"0\" y=\"0\"";
        } else {
            position = " x=\"" + lengths.Coord(baseX) + "\" y=\"" + lengths.Coord(baseY) + "\"";
        }
        while (!transform.empty() && transform.back() == ' ') transform.pop_back();
        std::string text = "<text" + position +
                           TextFields::SvgFontAttributes(fFace.font, lengths.Paper(fFace.font.Height * fFace.ratio / 1000.0));
        if (!transform.empty()) text += " transform=\"" + transform + "\"";
        text += " xml:space=\"preserve\">" + TextFields::SvgTextContent(dText) + "</text>";
        body.push_back(std::move(text));
    }
    if (group) body.push_back("</g>");
}

bool TLVXBaseText::WriteSvgFrameOf(std::vector<std::string>& body, const Utils::TSvgLengths& lengths,
                                   bool withIds) const {
    TextFields::TSvgFrame frame;
    frame.box = fBoundsRect;
    frame.radius = static_cast<std::int64_t>(fFace.radio) * Scale();
    frame.filled = fFill;
    frame.back = fBackColor;
    frame.pen = fColor;
    frame.penWidth = fPenWidth;
    return TextFields::WriteSvgFrame(body, lengths, frame, GetSVGID(withIds));
}

}  // namespace Kel::Text
