/*
 * Helpers the barcode kinds share for geometry, SVG output and the text held in records.
 * TurnedSize, PlacedBox and AnchorOf convert between the two points, the alignment anchor and the
 * placed box; the first two compute in 128 bits and saturate to 64. SvgNumbers and SvgPlacement
 * turn base units into SVG numbers and into a transform for the item's quarter turn. DataText and
 * JsonText convert the 8-bit text of non-QR kinds from and to UTF-8.
 */
#include "items/barcodes/barcode_records.h"

#include <algorithm>
#include <limits>

#include "items/barcodes/barcode_symbol.h"
#include "svg/ex_svg.h"

namespace Kel::Base::BarcodeRecords {

using Types::TKELAngle;
using Types::TKELHorzAlign;
using Types::TKELVertAlign;

// Width and height from point 1 to point 2, swapped at 90 or 270 degrees; e.g. points (0,0) and
// (2000,5000) at ag90 give W 5000 and H 2000.
TSize TurnedSize(const TLVXBaseItem& item) {
    const auto a = item.GetPoint(1);
    const auto b = item.GetPoint(2);
    // Saturating: points read from a file may lie anywhere in 64 bits.
    __extension__ typedef __int128 TWide;
    auto fit = [](TWide v) {
        return static_cast<std::int64_t>(std::clamp<TWide>(v, std::numeric_limits<std::int64_t>::min(),
                                                           std::numeric_limits<std::int64_t>::max()));
    };
    const std::int64_t w = fit(TWide(b.bX) - a.bX);
    const std::int64_t h = fit(TWide(b.bY) - a.bY);
    const bool quarter = item.GetAngle() == TKELAngle::ag90 || item.GetAngle() == TKELAngle::ag270;
    return quarter ? TSize{h, w} : TSize{w, h};
}

Types::TKELRect PlacedBox(const Types::TKELPto& p, TSize size, TKELHorzAlign h, TKELVertAlign v) {
    // Positions and sizes from a file may lie anywhere in 64 bits: the box is
    // computed wide and saturates.
    __extension__ typedef __int128 TWide;
    auto fit = [](TWide v) {
        return static_cast<std::int64_t>(std::clamp<TWide>(v, std::numeric_limits<std::int64_t>::min(),
                                                           std::numeric_limits<std::int64_t>::max()));
    };
    TWide left = p.bX;
    // e.g. anchor (1000,1000), size 400 by 200, centred and bottom: left 800, top 800, right 1200,
    // bottom 1000. Odd sizes halve toward zero.
    if (h == TKELHorzAlign::haCenter) left -= size.W / 2;
    if (h == TKELHorzAlign::haRight) left -= size.W;
    TWide top = p.bY;
    if (v == TKELVertAlign::vaCenter) top -= size.H / 2;
    if (v == TKELVertAlign::vaBottom) top -= size.H;
    Types::TKELRect r;
    r.Left = fit(left);
    r.Top = fit(top);
    r.Right = fit(left + size.W);
    r.Bottom = fit(top + size.H);
    return r;
}

// Inverse of PlacedBox: the box (800,800)-(1200,1000), centred and bottom, gives back (1000,1000).
Types::TKELPto AnchorOf(const Types::TKELPto& tl, const Types::TKELPto& br, TKELHorzAlign h, TKELVertAlign v) {
    std::int64_t x = tl.bX;
    if (h == TKELHorzAlign::haCenter) x += (br.bX - tl.bX) / 2;
    if (h == TKELHorzAlign::haRight) x = br.bX;
    std::int64_t y = tl.bY;
    if (v == TKELVertAlign::vaCenter) y += (br.bY - tl.bY) / 2;
    if (v == TKELVertAlign::vaBottom) y = br.bY;
    return Types::TKELPto(x, y);
}

std::function<std::string(double)> SvgNumbers(std::int64_t drawScale, Types::TKELExportSVG mode, double factor) {
    // e.g. a draw scale of 10 turns 30000 base units into 3 before GetVal applies the factor and
    // unit; a scale below 1 counts as 1.
    const double scale = static_cast<double>(std::max<std::int64_t>(1, drawScale)) * 1000.0;
    // Without a unit symbol the numbers are those of the current unit.
    const auto m = mode == Types::TKELExportSVG::svCurUnitNoMed ? Types::TKELExportSVG::svCurrentUnit : mode;
    return [scale, m, factor](double base) { return Utils::TExSVG::GetVal(base / scale, factor, m); };
}

std::string SvgPlacement(const Types::TKELRect& box, std::int64_t w, std::int64_t h, TKELAngle angle,
                         const std::function<std::string(double)>& num) {
    auto translate = [&](std::int64_t x, std::int64_t y) {
        return "translate(" + num(static_cast<double>(x)) + " " + num(static_cast<double>(y)) + ")";
    };
    // Each case brings the turned symbol's corner back to the box's top-left: rotate(-90) puts a w
    // by h symbol at y from -w to 0, so the translation adds w to the top.
    switch (angle) {
        case TKELAngle::ag90: return translate(box.Left, box.Top + w) + " rotate(-90)";
        case TKELAngle::ag180: return translate(box.Left + w, box.Top + h) + " rotate(180)";
        case TKELAngle::ag270: return translate(box.Left + h, box.Top) + " rotate(90)";
        default: return translate(box.Left, box.Top);
    }
}

std::string DataText(const std::string& value, Types::TKELItemType kind) {
    if (kind == Types::TKELItemType::itQRCode) return value;
    // A value the 8-bit text cannot hold is kept byte for byte.
    return Barcode::Utf8ToLatin1(value).value_or(value);
}

// Inverse of DataText for non-QR kinds: the held Latin-1 text becomes UTF-8.
std::string JsonText(const std::string& code, Types::TKELItemType kind) {
    return kind == Types::TKELItemType::itQRCode ? code : Barcode::Latin1ToUtf8(code);
}

}  // namespace Kel::Base::BarcodeRecords
