#pragma once

#include <string>
#include <string_view>

#include "core/colors.h"
#include "core/enums.h"
#include "core/export.h"
#include "core/units.h"

namespace Kel::Utils {

// The attribute texts every item's SVG fragment is built from, so that colours,
// dash patterns, text styles, caps, angles and lengths read the same in every element.
// Numbers always use "." as decimal separator, whatever the process locale; a value
// exactly halfway between two written decimals goes away from zero, and a result of
// zero has no sign. Attribute texts carry their own leading (and where stated,
// trailing) blank so that callers concatenate them directly.
class LAVIX_API TExSVG {
public:
    TExSVG() = delete;

    // ` stroke="#RRGGBB"`, then ` stroke-opacity="0.5"` (alpha / 255, one decimal)
    // when alpha is below 255.
    static std::string GetLineColor(Types::TAlphaColor color);

    // ` fill="none"` without fill; otherwise ` fill="#RRGGBB"` and, when alpha is
    // below 255, ` fill-opacity="…"` as for the stroke.
    static std::string GetFillColor(Types::TAlphaColor color, bool fill);

    // ` stroke-dasharray="2 1" ` (closing quote and a blank) with the dash array of
    // the line type; "" for iiSolid and for a value outside the enumeration.
    static std::string GetLineStyle(Types::TKELineType lineType);

    // ` stroke-linecap="round" ` or ` stroke-linecap="butt" `.
    static std::string GetCap(bool round);

    // What follows a font-family value inside its open quote: for each flag set, in
    // this order, `" font-weight="bold`, `" font-style="italic`,
    // `" text-decoration="underline`. The caller closes the last quote.
    static std::string GetTextStyle(bool bold, bool italic, bool underline);

    // An angle given in radians, written in degrees with one decimal ("-90.0").
    static std::string GetDegAngle(double radians);

    // "mm", "in", "cm", "dm", "m", "ft", "yd" (note "in", where SymUnit says
    // "inch"); "mm" for a value outside the enumeration.
    static std::string GetUnit(Types::TKELUnits unit);
    // The unit whose symbol the text is, compared without regard to ASCII case;
    // millimetres for anything else.
    static Types::TKELUnits GetUnit(std::string_view text);

    // A value in `unit`: whole values without decimals, otherwise two decimals for
    // millimetres and three for every other unit.
    static std::string GetVal(double value, Types::TKELUnits unit);

    // svCurrentUnit: the value; svFactor and svFactorPx: value × factor; whole
    // results without decimals, others with two. svCurUnitNoMed gives "".
    static std::string GetVal(double value, double factor, Types::TKELExportSVG mode);

    // svCurrentUnit and svCurUnitNoMed write the value, svFactor value × factor,
    // for millimetres (one decimal), inches and centimetres (two decimals) only —
    // any other unit gives "" — and whole results without decimals; svCurrentUnit
    // and svFactor append "mm", "in" or "cm". svFactorPx writes value × factor in
    // any unit, whole results without decimals and others with two, without symbol.
    static std::string GetValUnit(double value, double factor, Types::TKELUnits unit,
                                  Types::TKELExportSVG mode);

    // XML escaping for attribute values and text: " & < > become &quot; &amp; &lt;
    // &gt;; every other byte, UTF-8 sequences included, is copied.
    static std::string ScapeText(std::string_view text);
};

}  // namespace Kel::Utils
