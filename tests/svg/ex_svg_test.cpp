/*
 * Table-driven tests fix the exact text the SVG helpers write: colours with their opacities, dash
 * arrays, caps, text styles, angles in degrees, unit symbols and their parsing, numbers in a unit
 * or scaled by a factor, and escaped text. Each test lists inputs and expected output in a local
 * array. It checks every row in a loop whose message names the inputs, so one failing row does not
 * hide the others.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>

#include "svg/ex_svg.h"

namespace {

using Kel::Types::TAlphaColor;
using Kel::Types::TKELExportSVG;
using Kel::Types::TKELineType;
using Kel::Types::TKELUnits;
using Kel::Utils::TExSVG;

constexpr double kPi = std::numbers::pi;

// clang-format off
TEST(ExSvg, LineColor) {
    // The top byte of the colour is its alpha and the rest is the RGB, written in upper-case hex.
    // Opacity is alpha / 255 rounded to one decimal. A full 255 omits the attribute, but 254 still
    // writes it, as 1.0, and alpha 0 writes 0.0.
    const struct { TAlphaColor Color; std::string_view Written; } cases[] = {
        {0xFFFF0000, R"( stroke="#FF0000")"},
        {0x80FF0000, R"( stroke="#FF0000" stroke-opacity="0.5")"},
        {0xFF000000, R"( stroke="#000000")"},
        {0xFFFFFFFF, R"( stroke="#FFFFFF")"},
        {0xFF1A2B3C, R"( stroke="#1A2B3C")"},
        {0xFFabcdef, R"( stroke="#ABCDEF")"},
        {0x00000000, R"( stroke="#000000" stroke-opacity="0.0")"},
        {0x01102030, R"( stroke="#102030" stroke-opacity="0.0")"},  //   1/255 = 0.004
        {0x0C102030, R"( stroke="#102030" stroke-opacity="0.0")"},  //  12/255 = 0.047
        {0x0D102030, R"( stroke="#102030" stroke-opacity="0.1")"},  //  13/255 = 0.051
        {0x26102030, R"( stroke="#102030" stroke-opacity="0.1")"},  //  38/255 = 0.149
        {0x27102030, R"( stroke="#102030" stroke-opacity="0.2")"},  //  39/255 = 0.153
        {0xF2102030, R"( stroke="#102030" stroke-opacity="0.9")"},  // 242/255 = 0.949
        {0xF3102030, R"( stroke="#102030" stroke-opacity="1.0")"},  // 243/255 = 0.953
        {0xFE102030, R"( stroke="#102030" stroke-opacity="1.0")"},  // 254/255: below 255, so written
    };
    for (const auto& [color, written] : cases) {
        // std::hex prints the failing colour in the same form as the table.
        EXPECT_EQ(TExSVG::GetLineColor(color), written) << std::hex << "colour 0x" << color;
    }
}

TEST(ExSvg, FillColor) {
    // With fill false the colour and its alpha are ignored and the fill is none.
    const struct { TAlphaColor Color; bool Fill; std::string_view Written; } cases[] = {
        {0xFF00FF00, true,  R"( fill="#00FF00")"},
        {0x8000FF00, true,  R"( fill="#00FF00" fill-opacity="0.5")"},
        {0x00123456, true,  R"( fill="#123456" fill-opacity="0.0")"},
        {0xFF00FF00, false, R"( fill="none")"},
        {0x8000FF00, false, R"( fill="none")"},
        {0x00000000, false, R"( fill="none")"},
    };
    for (const auto& [color, fill, written] : cases) {
        EXPECT_EQ(TExSVG::GetFillColor(color, fill), written) << std::hex << "colour 0x" << color << " fill " << fill;
    }
}

TEST(ExSvg, LineStyle) {
    // Each array is written with a leading and a trailing space. Solid and values outside the
    // enumeration write nothing, so the stroke is drawn solid.
    const struct { TKELineType Type; std::string_view Written; } cases[] = {
        {TKELineType::iiSolid, ""},
        {TKELineType::ii0505,  R"( stroke-dasharray="0.5 0.5" )"},
        {TKELineType::ii11,    R"( stroke-dasharray="1" )"},
        {TKELineType::ii21,    R"( stroke-dasharray="2 1" )"},
        {TKELineType::ii12,    R"( stroke-dasharray="2 1" )"},  // the same array as ii21
        {TKELineType::ii22,    R"( stroke-dasharray="2 2" )"},
        {TKELineType::ii31,    R"( stroke-dasharray="3 1" )"},
        {TKELineType::ii33,    R"( stroke-dasharray="3 3" )"},
        {TKELineType::ii41,    R"( stroke-dasharray="4 1" )"},
        {TKELineType::ii42,    R"( stroke-dasharray="4 2" )"},
        {TKELineType::ii44,    R"( stroke-dasharray="4 4" )"},
        {TKELineType::ii411,   R"( stroke-dasharray="4 1 1 1" )"},
        {static_cast<TKELineType>(12),  ""},  // outside the enumeration: drawn solid
        {static_cast<TKELineType>(255), ""},
    };
    for (const auto& [type, written] : cases) {
        EXPECT_EQ(TExSVG::GetLineStyle(type), written) << "line type " << static_cast<int>(type);
    }
}

TEST(ExSvg, CapAndTextStyle) {
    // Round caps for true and butt caps for false, each with the same spaces around it as the dash
    // arrays.
    EXPECT_EQ(TExSVG::GetCap(true),  R"( stroke-linecap="round" )");
    EXPECT_EQ(TExSVG::GetCap(false), R"( stroke-linecap="butt" )");

    // The text opens with a quote that closes the caller's preceding attribute and leaves off its
    // own last quote, which the caller closes. The styles come in the order bold, italic,
    // underline, and with no style the text is empty.
    const struct { bool Bold, Italic, Underline; std::string_view Written; } cases[] = {
        {false, false, false, ""},
        {true,  false, false, R"(" font-weight="bold)"},
        {false, true,  false, R"(" font-style="italic)"},
        {false, false, true,  R"(" text-decoration="underline)"},
        {true,  true,  false, R"(" font-weight="bold" font-style="italic)"},
        {true,  false, true,  R"(" font-weight="bold" text-decoration="underline)"},
        {false, true,  true,  R"(" font-style="italic" text-decoration="underline)"},
        {true,  true,  true,  R"(" font-weight="bold" font-style="italic" text-decoration="underline)"},
    };
    for (const auto& [bold, italic, underline, written] : cases) {
        EXPECT_EQ(TExSVG::GetTextStyle(bold, italic, underline), written)
            << "bold " << bold << " italic " << italic << " underline " << underline;
    }
    // As a caller uses it: the family's open quote, the styles, the caller's closing quote.
    EXPECT_EQ(R"(<text font-family="Arial)" + TExSVG::GetTextStyle(true, false, true) + "\">",
              R"(<text font-family="Arial" font-weight="bold" text-decoration="underline">)");
}

TEST(ExSvg, DegAngle) {
    // Radians become degrees with one decimal, rounded to nearest. Anything that rounds to zero,
    // negative zero included, is written 0.0 with no sign, while -0.06 degrees keeps its sign as
    // -0.1 and 359.96 carries to 360.0.
    const struct { double Radians; std::string_view Written; } cases[] = {
        {0.0,                  "0.0"},
        {-0.0,                 "0.0"},
        {kPi,                  "180.0"},
        {-kPi / 2,             "-90.0"},
        {kPi / 4,              "45.0"},
        {2 * kPi,              "360.0"},
        {-3 * kPi / 2,         "-270.0"},
        {1.0,                  "57.3"},     // 57.2957...
        {-1e-9,                "0.0"},      // no "-0.0"
        {0.04 * kPi / 180,     "0.0"},
        {0.06 * kPi / 180,     "0.1"},
        {-0.04 * kPi / 180,    "0.0"},
        {-0.06 * kPi / 180,    "-0.1"},
        {359.96 * kPi / 180,   "360.0"},
        {12.34 * kPi / 180,    "12.3"},
        {12.36 * kPi / 180,    "12.4"},
    };
    // The message prints the radians, since the table writes them as expressions of kPi.
    for (const auto& [radians, written] : cases) {
        EXPECT_EQ(TExSVG::GetDegAngle(radians), written) << "radians " << radians;
    }
}

TEST(ExSvg, UnitSymbols) {
    // Unit values outside the enumeration, such as 7 or 200, fall back to the millimetre symbol.
    const struct { TKELUnits Unit; std::string_view Symbol; } symbols[] = {
        {TKELUnits::unMM, "mm"}, {TKELUnits::unINCH, "in"}, {TKELUnits::unCM, "cm"}, {TKELUnits::unDM, "dm"},
        {TKELUnits::unM, "m"},   {TKELUnits::unFt, "ft"},   {TKELUnits::unYd, "yd"},
        {static_cast<TKELUnits>(7), "mm"}, {static_cast<TKELUnits>(200), "mm"},
    };
    for (const auto& [unit, symbol] : symbols) {
        EXPECT_EQ(TExSVG::GetUnit(unit), symbol) << "unit " << static_cast<int>(unit);
    }

    // Parsing ignores case but needs an exact match: surrounding spaces, longer words and other
    // symbols all give millimetres, as does the empty text.
    const struct { std::string_view Text; TKELUnits Unit; } texts[] = {
        {"mm", TKELUnits::unMM}, {"MM", TKELUnits::unMM}, {"in", TKELUnits::unINCH}, {"In", TKELUnits::unINCH},
        {"IN", TKELUnits::unINCH}, {"cm", TKELUnits::unCM}, {"Dm", TKELUnits::unDM}, {"m", TKELUnits::unM},
        {"M", TKELUnits::unM}, {"ft", TKELUnits::unFt}, {"FT", TKELUnits::unFt}, {"yd", TKELUnits::unYd},
        {"yD", TKELUnits::unYd},
        // anything else is millimetres
        {"inch", TKELUnits::unMM}, {"", TKELUnits::unMM}, {" cm", TKELUnits::unMM}, {"cm ", TKELUnits::unMM},
        {"px", TKELUnits::unMM}, {"metre", TKELUnits::unMM}, {"\xC2\xB5m", TKELUnits::unMM},
    };
    for (const auto& [text, unit] : texts) {
        EXPECT_EQ(TExSVG::GetUnit(text), unit) << "text <" << text << ">";
    }
}

TEST(ExSvg, ValInUnit) {
    // A whole value is written with no decimals; any other gets two in millimetres and three in
    // centimetres, inches, decimetres, feet and yards. Halves round away from zero, so 0.125 mm
    // gives 0.13 and 9.999 carries to 10.00. -0.001 mm rounds to 0.00 without a sign and keeps its
    // decimals because it is not whole.
    const struct { double Value; TKELUnits Unit; std::string_view Written; } cases[] = {
        {12.5,     TKELUnits::unMM,   "12.50"},
        {12.0,     TKELUnits::unMM,   "12"},
        {0.1234,   TKELUnits::unCM,   "0.123"},
        {0.0,      TKELUnits::unMM,   "0"},
        {-0.0,     TKELUnits::unCM,   "0"},
        {-3.0,     TKELUnits::unMM,   "-3"},
        {-3.5,     TKELUnits::unMM,   "-3.50"},
        {-0.001,   TKELUnits::unMM,   "0.00"},
        {1.5,      TKELUnits::unINCH, "1.500"},
        {2.0,      TKELUnits::unM,    "2"},
        {0.00049,  TKELUnits::unDM,   "0.000"},
        {0.00051,  TKELUnits::unFt,   "0.001"},
        {-1.23456, TKELUnits::unYd,   "-1.235"},
        // rounding boundaries: halves away from zero, carries
        {0.125,    TKELUnits::unMM,   "0.13"},
        {-0.125,   TKELUnits::unMM,   "-0.13"},
        {0.0625,   TKELUnits::unINCH, "0.063"},
        {12.3449,  TKELUnits::unMM,   "12.34"},
        {12.3451,  TKELUnits::unMM,   "12.35"},
        {9.999,    TKELUnits::unMM,   "10.00"},
        {0.9995,   TKELUnits::unCM,   "1.000"},
        {12.0001,  TKELUnits::unMM,   "12.00"},  // not whole: decimals are kept
        {5.25,     static_cast<TKELUnits>(9), "5.25"},  // outside the enumeration: millimetres
    };
    for (const auto& [value, unit, written] : cases) {
        // The unit is cast to int so the message shows the number even for values outside the
        // enumeration.
        EXPECT_EQ(TExSVG::GetVal(value, unit), written) << "value " << value << " unit " << static_cast<int>(unit);
    }
}

TEST(ExSvg, ValWithFactor) {
    using enum TKELExportSVG;
    // svCurrentUnit ignores the factor and writes two decimals. svFactor and svFactorPx both write
    // value × factor, whole products without decimals: 1.234 × 2 = 2.468 gives 2.47 and 12.5 × 0
    // gives 0. svCurUnitNoMed and modes outside the enumeration write nothing.
    const struct { double Value, Factor; TKELExportSVG Mode; std::string_view Written; } cases[] = {
        {12.5,  10.0, svCurrentUnit,  "12.50"},
        {12.0,  10.0, svCurrentUnit,  "12"},
        {0.0,   10.0, svCurrentUnit,  "0"},
        {-1.5,  10.0, svCurrentUnit,  "-1.50"},
        {12.5,  10.0, svFactor,       "125"},
        {1.234,  2.0, svFactor,       "2.47"},   // 2.468
        {0.5,    3.0, svFactor,       "1.50"},
        {0.0625, 2.0, svFactor,       "0.13"},   // 0.125: the half goes up
        {2.5,   -1.0, svFactor,       "-2.50"},
        {12.5,   0.0, svFactor,       "0"},
        {12.5,  10.0, svFactorPx,     "125"},
        {1.234,  2.0, svFactorPx,     "2.47"},
        {-0.001, 1.0, svFactorPx,     "0.00"},
        {12.5,  10.0, svCurUnitNoMed, ""},
        {12.0,   1.0, svCurUnitNoMed, ""},
        {12.5,  10.0, static_cast<TKELExportSVG>(4), ""},
    };
    for (const auto& [value, factor, mode, written] : cases) {
        EXPECT_EQ(TExSVG::GetVal(value, factor, mode), written)
            << "value " << value << " factor " << factor << " mode " << static_cast<int>(mode);
    }
}

TEST(ExSvg, ValUnit) {
    using enum TKELExportSVG;
    using enum TKELUnits;
    // Decimals here depend on the unit: one for millimetres (12.25 gives 12.3) and two for inches
    // and centimetres. Only millimetres, centimetres and inches get a number in the symbol modes;
    // any other unit writes empty text there. svFactorPx writes the product for every unit, so
    // 1.25 × 3 = 3.75 stays 3.75 there but becomes 3.8mm under svFactor.
    const struct { double Value, Factor; TKELUnits Unit; TKELExportSVG Mode; std::string_view Written; } cases[] = {
        // the value itself, with symbol
        {12.5,    9.0, unMM,   svCurrentUnit,  "12.5mm"},
        {12.0,    9.0, unMM,   svCurrentUnit,  "12mm"},
        {12.25,   9.0, unMM,   svCurrentUnit,  "12.3mm"},   // exact half: away from zero
        {-12.25,  9.0, unMM,   svCurrentUnit,  "-12.3mm"},
        {-0.01,   9.0, unMM,   svCurrentUnit,  "0.0mm"},
        {1.5,     9.0, unINCH, svCurrentUnit,  "1.50in"},
        {2.346,   9.0, unCM,   svCurrentUnit,  "2.35cm"},
        {0.0,     9.0, unCM,   svCurrentUnit,  "0cm"},
        {1.0,     9.0, unDM,   svCurrentUnit,  ""},
        {1.0,     9.0, unM,    svCurrentUnit,  ""},
        {1.0,     9.0, unFt,   svCurrentUnit,  ""},
        {1.0,     9.0, unYd,   svCurrentUnit,  ""},
        // the value itself, without symbol
        {12.5,    9.0, unMM,   svCurUnitNoMed, "12.5"},
        {12.0,    9.0, unMM,   svCurUnitNoMed, "12"},
        {1.5,     9.0, unINCH, svCurUnitNoMed, "1.50"},
        {0.125,   9.0, unCM,   svCurUnitNoMed, "0.13"},
        {1.0,     9.0, unDM,   svCurUnitNoMed, ""},
        // value × factor, with symbol
        {12.5,    2.0, unMM,   svFactor,       "25mm"},
        {1.25,    3.0, unMM,   svFactor,       "3.8mm"},    // 3.75
        {1.5,     0.5, unCM,   svFactor,       "0.75cm"},
        {2.0,     0.5, unINCH, svFactor,       "1in"},
        {0.0,     5.0, unMM,   svFactor,       "0mm"},
        {-1.2,    1.0, unMM,   svFactor,       "-1.2mm"},
        {1.0,     2.0, unM,    svFactor,       ""},
        // value × factor in any unit, two decimals, no symbol
        {12.5,    2.0, unMM,   svFactorPx,     "25"},
        {1.234,   2.0, unM,    svFactorPx,     "2.47"},
        {3.0,     1.0, unFt,   svFactorPx,     "3"},
        {-1.5,    2.0, unYd,   svFactorPx,     "-3"},
        {1.25,    3.0, unMM,   svFactorPx,     "3.75"},
        {0.1,     3.0, unDM,   svFactorPx,     "0.30"},
        // outside the enumerations
        {1.5,     1.0, static_cast<TKELUnits>(9), svCurrentUnit, ""},
        {1.5,     2.0, static_cast<TKELUnits>(9), svFactorPx,    "3"},
        {1.5,     1.0, unMM, static_cast<TKELExportSVG>(9),      ""},
    };
    for (const auto& [value, factor, unit, mode, written] : cases) {
        EXPECT_EQ(TExSVG::GetValUnit(value, factor, unit, mode), written)
            << "value " << value << " factor " << factor << " unit " << static_cast<int>(unit) << " mode "
            << static_cast<int>(mode);
    }
}

TEST(ExSvg, ScapeText) {
    // Only the four characters &, <, > and " become entities, one byte at a time. Apostrophes,
    // tabs, newlines and multibyte UTF-8 are copied unchanged, and an existing entity is escaped
    // again as plain text.
    const struct { std::string_view Text, Escaped; } cases[] = {
        {R"(a<b & "c")",  R"(a&lt;b &amp; &quot;c&quot;)"},
        {"\"",            "&quot;"},
        {"&",             "&amp;"},
        {"<",             "&lt;"},
        {">",             "&gt;"},
        {"'",             "'"},                    // apostrophes stay
        {"",              ""},
        {"plain text",    "plain text"},
        {"&amp;",         "&amp;amp;"},            // text, not markup: escaped again
        {"<<>>",          "&lt;&lt;&gt;&gt;"},
        {"x > 1 && y < 2", "x &gt; 1 &amp;&amp; y &lt; 2"},
        {"tab\tnew\nline", "tab\tnew\nline"},
        // UTF-8 is copied byte for byte, also next to escaped characters
        {"Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC",              "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC"},
        {"\xC3\xA9<\xC3\xBC",                                "\xC3\xA9&lt;\xC3\xBC"},
        {"\xE6\x97\xA5\xE6\x9C\xAC&\xF0\x9F\x98\x80\"",      "\xE6\x97\xA5\xE6\x9C\xAC&amp;\xF0\x9F\x98\x80&quot;"},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(TExSVG::ScapeText(text), escaped) << "text <" << text << ">";
    }
    // An embedded NUL is an ordinary byte too.
    EXPECT_EQ(TExSVG::ScapeText(std::string_view("a\0<", 3)), std::string("a\0&lt;", 6));
}
// clang-format on

}  // namespace
