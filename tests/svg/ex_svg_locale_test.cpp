/*
 * Checks that the SVG number writers put a dot before decimals and no thousands separators, even
 * when the global locale uses a comma. The first test installs a C++ locale with the comma facet.
 * The second installs a comma-decimal system locale when one is installed. Both run one shared set
 * of expectations, and the guard restores both locales when the test ends.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <numbers>
#include <string>

#include "svg/ex_svg.h"
#include "support/locale_guard.h"

namespace {

using Kel::Types::TKELExportSVG;
using Kel::Types::TKELineType;
using Kel::Types::TKELUnits;
using Kel::Utils::TExSVG;

using Kel::Testing::TCommaDecimal;
using Kel::Testing::TLocaleGuard;

// Every number-writing function once, with values that need decimals and thousands.
void ExpectDotDecimals() {
    EXPECT_EQ(TExSVG::GetLineColor(0x80FF0000), R"( stroke="#FF0000" stroke-opacity="0.5")");
    EXPECT_EQ(TExSVG::GetFillColor(0x8000FF00, true), R"( fill="#00FF00" fill-opacity="0.5")");
    EXPECT_EQ(TExSVG::GetLineStyle(TKELineType::ii0505), R"( stroke-dasharray="0.5 0.5" )");
    EXPECT_EQ(TExSVG::GetDegAngle(-std::numbers::pi / 2), "-90.0");
    EXPECT_EQ(TExSVG::GetVal(12.5, TKELUnits::unMM), "12.50");
    EXPECT_EQ(TExSVG::GetVal(1234.5678, TKELUnits::unCM), "1234.568");
    EXPECT_EQ(TExSVG::GetVal(1234567.0, TKELUnits::unMM), "1234567");
    EXPECT_EQ(TExSVG::GetVal(1.234, 1000.0, TKELExportSVG::svFactor), "1234");
    EXPECT_EQ(TExSVG::GetVal(1.2345, 1000.0, TKELExportSVG::svFactorPx), "1234.50");
    EXPECT_EQ(TExSVG::GetValUnit(1234.5, 1.0, TKELUnits::unMM, TKELExportSVG::svCurrentUnit), "1234.5mm");
    EXPECT_EQ(TExSVG::GetValUnit(1.5, 1.0, TKELUnits::unINCH, TKELExportSVG::svFactor), "1.50in");
}

TEST(ExSvgLocale, CommaDecimalCxxLocale) {
    TLocaleGuard guard;
    std::locale::global(std::locale(std::locale::classic(), new TCommaDecimal));
    // Proves the facet took effect before the writers are tried.
    ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
    ExpectDotDecimals();
}

TEST(ExSvgLocale, CommaDecimalSystemLocale) {
    TLocaleGuard guard;
    const char* installed = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
        // setlocale returns null for a locale that is not installed, so the first name it accepts
        // is used.
        if (std::setlocale(LC_ALL, name)) {
            installed = name;
            break;
        }
    }
    if (!installed) GTEST_SKIP() << "no comma-decimal locale is installed (scripts/bootstrap.sh builds de_DE.UTF-8)";
    // The C++ global locale is switched too, so streams and printf-style calls both see the comma.
    std::locale::global(std::locale(installed));

    // The locale really writes commas, so dots below prove independence.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5") << "locale " << installed;

    ExpectDotDecimals();
}

}  // namespace
