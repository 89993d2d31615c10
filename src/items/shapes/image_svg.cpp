// The picture item's SVG fragment: the box fill, the picture placed as its
// aspect and alignment say (clipped to the frame's shape, through its colour
// filter) and the frame's outline.
#include <algorithm>
#include <string>

#include "core/colors.h"
#include "document/base_label.h"
#include "items/lines/svg_lengths.h"
#include "items/shapes/base_image.h"
#include "json/base64.h"
#include "svg/ex_svg.h"
#include "svg/svg_path.h"

namespace Kel::F2d {

namespace {

const char* MimeOf(TKELImgType type) {
    switch (type) {
        case TKELImgType::itPng: return "image/png";
        case TKELImgType::itGif: return "image/gif";
        default: return "image/jpeg";
    }
}

// A rectangle with corners rounded by radius (no larger than half a side),
// clockwise from the top-left.
std::string RoundRectPath(const Utils::TSvgLengths& lengths, double left, double top, double width, double height,
                          double radius) {
    Utils::TSvgPathWriter path([&](double v) { return lengths.Coord(v); });
    const double r = std::clamp(radius, 0.0, std::min(width, height) / 2);
    const double right = left + width, bottom = top + height;
    if (r <= 0) {
        path.MoveTo({left, top});
        path.LineTo({right, top});
        path.LineTo({right, bottom});
        path.LineTo({left, bottom});
        path.ClosePath();
        return path.Data();
    }
    path.MoveTo({left + r, top});
    path.LineTo({right - r, top});
    path.ArcTo(r, r, 0, false, true, {right, top + r});
    path.LineTo({right, bottom - r});
    path.ArcTo(r, r, 0, false, true, {right - r, bottom});
    path.LineTo({left + r, bottom});
    path.ArcTo(r, r, 0, false, true, {left, bottom - r});
    path.LineTo({left, top + r});
    path.ArcTo(r, r, 0, false, true, {left + r, top});
    path.ClosePath();
    return path.Data();
}

// The largest circle centred in the rectangle, as two half arcs.
std::string CirclePath(const Utils::TSvgLengths& lengths, const TImagePlacement& in) {
    Utils::TSvgPathWriter path([&](double v) { return lengths.Coord(v); });
    const double r = std::min(in.width, in.height) / 2;
    const double cx = in.left + in.width / 2, cy = in.top + in.height / 2;
    path.MoveTo({cx - r, cy});
    path.ArcTo(r, r, 0, true, true, {cx + r, cy});
    path.ArcTo(r, r, 0, true, true, {cx - r, cy});
    path.ClosePath();
    return path.Data();
}

std::string FilterDef(TKELImgFilter filter, const std::string& id) {
    std::string def = "<filter id=\"" + id + "\" color-interpolation-filters=\"sRGB\">";
    def += "<feColorMatrix type=\"saturate\" values=\"0\"/>";
    // Black and white: every channel of the grey below one half becomes 0, above it 1.
    if (filter == TKELImgFilter::ifBlackWhite)
        def += "<feComponentTransfer><feFuncR type=\"discrete\" tableValues=\"0 1\"/>"
               "<feFuncG type=\"discrete\" tableValues=\"0 1\"/><feFuncB type=\"discrete\" tableValues=\"0 1\"/>"
               "</feComponentTransfer>";
    return def + "</filter>";
}

}  // namespace

std::string TLVXBaseImage::ImageHref() const {
    if (fArrayB.empty()) return {};
    const auto type = TypeOfSignature(fArrayB).value_or(fImageType);
    return std::string("data:") + MimeOf(type) + ";base64," + Json::EncodeBase64(fArrayB);
}

void TLVXBaseImage::WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body,
                             Types::TKELExportSVG unit, double factor, bool withIds) const {
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    const auto& b = fBoundsRect;
    const TImagePlacement box{static_cast<double>(b.Left), static_cast<double>(b.Top),
                              static_cast<double>(b.Right - b.Left), static_cast<double>(b.Bottom - b.Top)};
    const std::string id = GetSVGID(withIds);
    body.push_back("<g" + (id.empty() ? std::string() : id) + ">");
    if (fFill)
        body.push_back("<path d=\"" + RoundRectPath(lengths, box.left, box.top, box.width, box.height, fRadio) + "\"" +
                       Utils::TExSVG::GetFillColor(fBackColor, true) + " stroke=\"none\"/>");

    const std::string href = ImageHref();
    const TImagePlacement area = PictureArea();
    const TImagePlacement place = PicturePlacement();
    if (!href.empty() && place.width > 0 && place.height > 0) {
        // Identifiers of this item's definitions; the internal number keeps
        // them apart from every other item's in one document.
        const std::string prefix = "lvx-img-" + std::to_string(fInID);
        std::string clip;
        if (fFrame == TKELFrame::pfCircle || fFrame == TKELFrame::pfCropCircle) {
            clip = CirclePath(lengths, area);
        } else if (fFrame == TKELFrame::pfRectangle && fRadio > fPadding) {
            clip = RoundRectPath(lengths, area.left, area.top, area.width, area.height, fRadio - fPadding);
        }
        std::string attributes;
        if (!clip.empty()) {
            defs.push_back("<clipPath id=\"" + prefix + "-clip\"><path d=\"" + clip + "\"/></clipPath>");
            attributes += " clip-path=\"url(#" + prefix + "-clip)\"";
        }
        if (fFilter != TKELImgFilter::ifNone) {
            defs.push_back(FilterDef(fFilter, prefix + "-filter"));
            attributes += " filter=\"url(#" + prefix + "-filter)\"";
        }
        // The picture is drawn unturned about the centre of its place, then
        // turned by the item's quarter turns (counter-clockwise on paper).
        const bool quarter = fAngle == Types::TKELAngle::ag90 || fAngle == Types::TKELAngle::ag270;
        const double w = quarter ? place.height : place.width, h = quarter ? place.width : place.height;
        const double cx = place.left + place.width / 2, cy = place.top + place.height / 2;
        std::string image = "<image x=\"" + lengths.Coord(cx - w / 2) + "\" y=\"" + lengths.Coord(cy - h / 2) +
                            "\" width=\"" + lengths.Coord(w) + "\" height=\"" + lengths.Coord(h) +
                            "\" preserveAspectRatio=\"none\"";
        if (fAngle != Types::TKELAngle::ag0)
            image += " transform=\"rotate(" + std::to_string(-90 * static_cast<int>(fAngle)) + " " +
                     lengths.Coord(cx) + " " + lengths.Coord(cy) + ")\"";
        // The clip path and the filter are in the page's frame: a group
        // carries them so that the turn does not turn the clip.
        body.push_back("<g" + attributes + ">" + image + " href=\"" + Utils::TExSVG::ScapeText(href) + "\"/></g>");
    }

    const std::string stroke = Utils::TExSVG::GetLineColor(fColor) + " stroke-width=\"" +
                               lengths.Paper(fPenWidth / 1000.0) + "\" fill=\"none\"";
    if (fFrame == TKELFrame::pfRectangle) {
        body.push_back("<path d=\"" + RoundRectPath(lengths, box.left, box.top, box.width, box.height, fRadio) +
                       "\"" + stroke + "/>");
    } else if (fFrame == TKELFrame::pfCircle) {
        body.push_back("<path d=\"" + CirclePath(lengths, box) + "\"" + stroke + "/>");
    }
    body.push_back("</g>");
}

}  // namespace Kel::F2d
