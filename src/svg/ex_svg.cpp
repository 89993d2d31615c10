/*
 * Builds the SVG attribute fragments and number texts of an export: colours with separate opacity,
 * dash arrays, line caps, text style, angles in degrees, unit symbols, scaled values and escaped
 * text. The dash and unit tables are indexed by enum ordinal, and static_asserts tie their sizes
 * to the last enumerator. Attribute fragments start with a space, so callers append them straight
 * after the previous attribute.
 */
#include "svg/ex_svg.h"

#include <array>
#include <numbers>

#include "core/text_compare.h"
#include "svg/svg_number.h"

namespace Kel::Utils {

namespace {

using Types::TKELExportSVG;
using Types::TKELineType;
using Types::TKELUnits;

// clang-format off
constexpr std::array<std::string_view, 12> kDashArrays = {
    "",         // iiSolid
    "0.5 0.5",  // ii0505
    "1",        // ii11
    "2 1",      // ii21
    "2 1",      // ii12: the same array as ii21
    "2 2",      // ii22
    "3 1",      // ii31
    "3 3",      // ii33
    "4 1",      // ii41
    "4 2",      // ii42
    "4 4",      // ii44
    "4 1 1 1",  // ii411
};
// Position i is the symbol of the TKELUnits value with ordinal i; GetUnit converts both ways
// through this order.
constexpr std::array<std::string_view, 7> kUnitSymbols = {"mm", "in", "cm", "dm", "m", "ft", "yd"};
// clang-format on
static_assert(kDashArrays.size() == static_cast<std::size_t>(TKELineType::ii411) + 1);
// The assert checks only the count, not that each symbol sits at its enumerator's position.
static_assert(kUnitSymbols.size() == static_cast<std::size_t>(TKELUnits::unYd) + 1);

// `name="#RRGGBB"` and, below full alpha, `opacityName="0.5"`.
std::string ColorAttributes(std::string_view name, std::string_view opacityName, Types::TAlphaColor color) {
    // AlphaColorToHex gives "#RRGGBBAA"; SVG colours carry alpha separately.
    std::string text = " ";
    // The first seven characters keep "#RRGGBB" and drop the alpha pair.
    text.append(name).append("=\"").append(AlphaColorToHex(color).substr(0, 7)).append("\"");
    // Full alpha (255) writes no opacity attribute. Alpha 128 gives 128/255 ≈ 0.502, written with
    // one decimal.
    if (const auto alpha = AlphaOf(color); alpha < 255) {
        text.append(" ").append(opacityName).append("=\"");
        text.append(Svg::FormatFixed(alpha / 255.0, 1)).append("\"");
    }
    return text;
}

}  // namespace

std::string TExSVG::GetLineColor(Types::TAlphaColor color) {
    return ColorAttributes("stroke", "stroke-opacity", color);
}

std::string TExSVG::GetFillColor(Types::TAlphaColor color, bool fill) {
    // Without fill the colour is ignored entirely.
    if (!fill) return " fill=\"none\"";
    return ColorAttributes("fill", "fill-opacity", color);
}

std::string TExSVG::GetLineStyle(TKELineType lineType) {
    const auto index = static_cast<std::size_t>(lineType);
    // Solid lines and ordinals beyond the table give no attribute. Otherwise the fragment ends in
    // a space.
    if (index >= kDashArrays.size() || kDashArrays[index].empty()) return {};
    return std::string(" stroke-dasharray=\"").append(kDashArrays[index]).append("\" ");
}

std::string TExSVG::GetCap(bool round) {
    return round ? " stroke-linecap=\"round\" " : " stroke-linecap=\"butt\" ";
}

std::string TExSVG::GetTextStyle(bool bold, bool italic, bool underline) {
    std::string text;
    // Each piece opens with a quote that closes an attribute value the caller has open, and leaves
    // its own value open for the caller's closing quote. Bold alone gives `" font-weight="bold`.
    if (bold) text += "\" font-weight=\"bold";
    if (italic) text += "\" font-style=\"italic";
    if (underline) text += "\" text-decoration=\"underline";
    return text;
}

std::string TExSVG::GetDegAngle(double radians) {
    // One decimal: π/2 gives 90 written with one decimal.
    return Svg::FormatFixed(radians * 180.0 / std::numbers::pi, 1);
}

std::string TExSVG::GetUnit(TKELUnits unit) {
    const auto index = static_cast<std::size_t>(unit);
    // An ordinal beyond the table falls back to "mm".
    return std::string(index < kUnitSymbols.size() ? kUnitSymbols[index] : kUnitSymbols[0]);
}

// Matching ignores ASCII case, so "MM" and "Ft" are found; any unknown text gives unMM.
TKELUnits TExSVG::GetUnit(std::string_view text) {
    for (std::size_t i = 0; i < kUnitSymbols.size(); ++i) {
        if (SameTextAscii(text, kUnitSymbols[i])) return static_cast<TKELUnits>(i);
    }
    return TKELUnits::unMM;
}

std::string TExSVG::GetVal(double value, TKELUnits unit) {
    // Millimetres and out-of-range units get 2 decimals; every other unit gets 3.
    const bool millimetres = static_cast<std::size_t>(unit) >= kUnitSymbols.size() || unit == TKELUnits::unMM;
    return Svg::FormatWholeOr(value, millimetres ? 2 : 3);
}

std::string TExSVG::GetVal(double value, double factor, TKELExportSVG mode) {
    switch (mode) {
        case TKELExportSVG::svCurrentUnit: return Svg::FormatWholeOr(value, 2);
        case TKELExportSVG::svFactor:
        case TKELExportSVG::svFactorPx: return Svg::FormatWholeOr(value * factor, 2);
        // This mode writes no value: the result is an empty string.
        case TKELExportSVG::svCurUnitNoMed: break;
    }
    return {};
}

std::string TExSVG::GetValUnit(double value, double factor, TKELUnits unit, TKELExportSVG mode) {
    switch (mode) {
        // Pixel output is scaled and carries no unit symbol.
        case TKELExportSVG::svFactorPx: return Svg::FormatWholeOr(value * factor, 2);
        case TKELExportSVG::svCurrentUnit:
        case TKELExportSVG::svCurUnitNoMed:
        case TKELExportSVG::svFactor: break;
        default: return {};
    }
    int decimals = 0;
    // Only millimetres (1 decimal), inches and centimetres (2 decimals) are written; any other
    // unit gives an empty string in these three modes.
    switch (unit) {
        case TKELUnits::unMM: decimals = 1; break;
        case TKELUnits::unINCH:
        case TKELUnits::unCM: decimals = 2; break;
        default: return {};
    }
    // Only svFactor scales the value; svCurrentUnit and svCurUnitNoMed write it as it is, and
    // svCurUnitNoMed also leaves off the symbol.
    const double written = mode == TKELExportSVG::svFactor ? value * factor : value;
    std::string text = Svg::FormatWholeOr(written, decimals);
    if (mode != TKELExportSVG::svCurUnitNoMed) text += GetUnit(unit);
    return text;
}

std::string TExSVG::ScapeText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Only these four characters are replaced. Apostrophes, control bytes and multi-byte UTF-8
    // pass through byte for byte.
    for (const char c : text) {
        switch (c) {
            case '"': escaped += "&quot;"; break;
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            default: escaped += c; break;
        }
    }
    return escaped;
}

}  // namespace Kel::Utils
