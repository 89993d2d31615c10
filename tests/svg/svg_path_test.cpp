/*
 * Exercises TSvgPathWriter, which turns a sequence of path command calls into one SVG path data
 * string read back through Data(). Each test builds a writer from an optional number-writing
 * callback and a TSvgPathStyle, issues commands and compares the whole string. The styles change
 * the separators (spaced pairs, arc pairs kept apart, compact) and whether repeated letters are
 * left out. Lengths go through the callback when one is given, or through a default
 * whole-or-two-decimals form; arc rotations use a form of their own. A comma-decimal locale, set
 * through a guard that restores it, must not change any of this.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <locale>
#include <string>

#include "svg/ex_svg.h"
#include "svg/svg_path.h"
#include "support/locale_guard.h"

namespace {

using Kel::Types::TPoint2D;
using Kel::Utils::TSvgPathStyle;
using Kel::Utils::TSvgPathWriter;

// Every command once, so that each spelling shows its separators in all places.
void AllCommands(TSvgPathWriter& w) {
    w.MoveTo({1, 2});
    w.LineTo({3, -4});
    w.HLineTo(5);
    w.VLineTo(6.5);
    w.CurveTo({7, 8}, {9, 10}, {11, 12});
    w.QuadTo({13, 14}, {15, 16});
    // The flags true and false are written as 1 and 0, and the rotation 30 is written as an angle,
    // not as a length.
    w.ArcTo(5, 6, 30, true, false, {17, 18});
    w.ClosePath();
    w.MoveTo({0, 0});
    w.LineTo({1, 1});
}

// One style paired with the exact string it must produce for AllCommands.
struct SpellingCase {
    const char* name;
    TSvgPathStyle style;
    const char* written;
};

TEST(SvgPathWriter, EachCommandInEachSpelling) {
    // clang-format off
    const SpellingCase cases[] = {
        {"spaced", {},
         "M 1,2 L 3,-4 H 5 V 6.50 C 7,8 9,10 11,12 Q 13,14 15,16 A 5,6 30 1,0 17,18 Z M 0,0 L 1,1"},
        {"arc apart", {.arcPairs = false},
         "M 1,2 L 3,-4 H 5 V 6.50 C 7,8 9,10 11,12 Q 13,14 15,16 A 5 6 30 1 0 17,18 Z M 0,0 L 1,1"},
        {"compact", {.compact = true},
         "M1 2L3 -4H5V6.50C7 8 9 10 11 12Q13 14 15 16A5 6 30 1 0 17 18Z M0 0L1 1"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With no number writer the expected strings show the default form: 5 stays whole, while
        // 6.5 becomes 6.50.
        TSvgPathWriter w(nullptr, c.style);
        AllCommands(w);
        EXPECT_EQ(w.Data(), c.written);
    }
}

// The expected strings show that only C and L drop a repeated letter, that each Z and M keeps its
// own, and that compact form still puts a space before an M that follows Z.
TEST(SvgPathWriter, ChainedRepeatsLeaveOutTheLetterButNeverForMovesOrCloses) {
    const SpellingCase cases[] = {
        {"spaced", {.chainRepeats = true}, "M 0,0 C 1,1 2,2 3,3 4,4 5,5 6,6 L 7,7 8,8 Z Z M 9,9 M 10,10"},
        {"compact", {.compact = true, .chainRepeats = true}, "M0 0C1 1 2 2 3 3 4 4 5 5 6 6L7 7 8 8ZZ M9 9 M10 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSvgPathWriter w(nullptr, c.style);
        w.MoveTo({0, 0});
        w.CurveTo({1, 1}, {2, 2}, {3, 3});
        w.CurveTo({4, 4}, {5, 5}, {6, 6});
        w.LineTo({7, 7});
        w.LineTo({8, 8});
        w.ClosePath();
        w.ClosePath();
        w.MoveTo({9, 9});
        w.MoveTo({10, 10});
        EXPECT_EQ(w.Data(), c.written);
    }
}

TEST(SvgPathWriter, NumbersGoThroughTheGivenWriterAndAnglesThroughTheirOwn) {
    int calls = 0;
    // The callback truncates to int and counts its calls, so the output shows which numbers went
    // through it.
    TSvgPathWriter w([&calls](double v) {
        ++calls;
        return "<" + std::to_string(static_cast<int>(v)) + ">";
    });
    EXPECT_TRUE(w.Empty());
    w.MoveTo({1, 2});
    // Radii and points are lengths; the rotation is an angle in degrees.
    w.ArcTo(3, 4, 12.25, false, true, {5, 6});
    EXPECT_FALSE(w.Empty());
    EXPECT_EQ(w.Data(), "M <1>,<2> A <3>,<4> 12.3 0,1 <5>,<6>");
    // Six calls: the two MoveTo coordinates, the two radii and the two end coordinates. The
    // rotation 12.25 bypasses the callback and comes out as 12.3, one decimal with the half
    // rounded up.
    EXPECT_EQ(calls, 6);
}

TEST(SvgPathWriter, DefaultNumbersAreWholeOrTwoDecimals) {
    struct Case {
        double value;
        const char* written;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // -2.675 gives -2.67 because its stored double lies just below the half.
    const Case cases[] = {
        {0.0, "0"},       {-0.0, "0"},    {12.0, "12"},    {12.5, "12.50"}, {-0.004, "0.00"},
        {0.125, "0.13"},  {-2.675, "-2.67"}, {1e6, "1000000"}, {nan, "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TSvgPathWriter w;
        w.HLineTo(c.value);
        EXPECT_EQ(w.Data(), std::string("H ") + c.written);
    }
    TSvgPathWriter rotations;
    // A rotation of -0.0 is written as 0, with no sign, and 90 is written whole.
    rotations.ArcTo(1, 1, -0.0, false, false, {0, 0});
    rotations.ArcTo(1, 1, 90, false, false, {0, 0});
    EXPECT_EQ(rotations.Data(), "A 1,1 0 0,0 0,0 A 1,1 90 0,0 0,0");
}

using Kel::Testing::TCommaDecimal;
using Kel::Testing::TLocaleGuard;

TEST(SvgPathWriter, ACommaLocaleChangesNeitherNumbersNorSeparators) {
    TLocaleGuard guard;
    std::locale::global(std::locale(std::locale::classic(), new TCommaDecimal));
    // Whichever of the usual comma locales the machine has; the C++ one above
    // is there in any case.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;

    TSvgPathWriter plain;
    plain.MoveTo({1234.5, -0.25});
    plain.ArcTo(1000.125, 2, 12.5, true, true, {3, 4});
    // Dots stay the decimal mark and commas stay the pair separators: 1000.125 rounds to 1000.13,
    // and the rotation 12.5 keeps one decimal.
    EXPECT_EQ(plain.Data(), "M 1234.50,-0.25 A 1000.13,2 12.5 1,1 3,4");

    // The items' lengths: paper millimetres of the export mode.
    TSvgPathWriter lengths([](double mm) {
        // The expected output traces a 2.5 factor: 1000.1 gives 2500.25 and 0.5 gives 1.25, still
        // with dot decimals.
        return Kel::Utils::TExSVG::GetVal(mm, 2.5, Kel::Types::TKELExportSVG::svFactor);
    });
    lengths.LineTo({1000.1, 0.5});
    EXPECT_EQ(lengths.Data(), "L 2500.25,1.25");
}

}  // namespace
