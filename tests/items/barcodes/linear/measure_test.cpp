/*
 * Checks how TBarcode measures linear symbols: FillBarData maps each pattern character to a width
 * class and a bar kind, ElementWidth and BarCodeWidth turn classes and patterns into lengths for a
 * module width and a wide-to-narrow ratio, and Ean13Pos and its relatives place the printed digit
 * groups. The size table takes each text through PrepareBarcode and then FillBarPattern, so the
 * whole path from text to width is held to the standards' module counts. Each expected value is
 * the module width times a module count.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "items/barcodes/linear/barcode.h"

namespace Kel::Utils {
namespace {

using Types::TKEL128AutoType;
using Types::TKELBarType;
using Types::TKELDrawBar;
using Types::TKELDrawWidth;

TEST(TBarcodeFillBarData, PatternAlphabet) {
    struct TRow {
        char Char;
        TKELDrawWidth Width;
        TKELDrawBar Bar;
    };
    using W = TKELDrawWidth;
    using K = TKELDrawBar;
    // clang-format off
    const std::vector<TRow> rows = {
        {'N', W::dw1, K::dbB},  {'M', W::dw1F, K::dbB},  {'D', W::dw2, K::dbB},  {'T', W::dw3, K::dbB},
        {'W', W::dw4, K::dbB},  {'F', W::dw32, K::dbB},  {'A', W::dw1, K::dbB2}, {'B', W::dw1F, K::dbB2},
        {'C', W::dw2, K::dbB2}, {'1', W::dw1, K::dbW},   {'5', W::dw1, K::dbW},  {'6', W::dw1F, K::dbW},
        {'2', W::dw2, K::dbW},  {'3', W::dw3, K::dbW},   {'8', W::dw3, K::dbW},  {'4', W::dw4, K::dbEW},
        {'7', W::dw32, K::dbW}, {'9', W::dw1, K::dbEB},  {'e', W::dw1, K::dbEW},
    };
    // clang-format on
    for (const auto& row : rows) {
        // Value-initialised so that a row passes only because FillBarData wrote both outputs.
        TKELDrawWidth width{};
        TKELDrawBar bar{};
        ASSERT_TRUE(TBarcode::FillBarData(row.Char, width, bar)) << row.Char;
        EXPECT_EQ(width, row.Width) << row.Char;
        EXPECT_EQ(bar, row.Bar) << row.Char;
    }
    // Shared by all the rejected characters, because only the false return is checked for them,
    // not what is left in the outputs.
    TKELDrawWidth width{};
    TKELDrawBar bar{};
    for (char skipped : {'0', 'n', ' ', 'E', '\0'}) EXPECT_FALSE(TBarcode::FillBarData(skipped, width, bar));
}

TEST(TBarcodeWidth, ElementClassesAndPatterns) {
    // At module 300 and ratio 3, dw1F is 900 (module times ratio) and dw4 is 1200 (four modules),
    // while the two 2.5 cases fix how a half is rounded.
    EXPECT_EQ(TBarcode::ElementWidth(TKELDrawWidth::dw1F, 300, 3.0f), 900);
    EXPECT_EQ(TBarcode::ElementWidth(TKELDrawWidth::dw1F, 301, 2.5f), 752);  // 752.5, half to even
    EXPECT_EQ(TBarcode::ElementWidth(TKELDrawWidth::dw1F, 303, 2.5f), 758);  // 757.5
    EXPECT_EQ(TBarcode::ElementWidth(TKELDrawWidth::dw32, 301, 3.0f), 451);
    EXPECT_EQ(TBarcode::ElementWidth(TKELDrawWidth::dw4, 300, 3.0f), 1200);
    // With the last flag set the widths add up as the alphabet table gives them at ratio 2: N 300,
    // M 600, 1 300, 6 600, and 'x' adds nothing; with the flag cleared the expected width is 60
    // modules of 300 instead.
    EXPECT_EQ(TBarcode::BarCodeWidth("NM16x", 300, 2.0f, true), 300 + 600 + 300 + 600);
    EXPECT_EQ(TBarcode::BarCodeWidth("NM16", 300, 2.0f, false), 60 * 300);

    // Symbol widths in modules, as the standards give them.
    struct TSize {
        TKELBarType Type;
        std::string Text;
        std::int64_t Modules;
    };
    // Code 128 "Hello" is 5 data, start, check and stop at 11 modules each, plus 2 for the longer
    // stop; Code 93 "AB" is 2 data, start, two checks and stop at 9 each, plus a 1-module bar.
    const std::vector<TSize> sizes = {
        {TKELBarType::btEAN13, "4006381333931", 95},
        {TKELBarType::btUPCA, "036000291452", 95},
        {TKELBarType::btEAN8, "96385074", 67},
        {TKELBarType::btUPCE0, "04252614", 51},
        {TKELBarType::btCODE128B, "Hello", 11 * (5 + 3) + 2},
        {TKELBarType::btCODE93, "AB", 9 * (2 + 4) + 1},
        {TKELBarType::btCODE39, "AB", 4 * 16 - 1},  // ratio 3: 16 modules a character with its gap
    };
    for (const auto& s : sizes) {
        std::string digitCtrl;
        TKEL128AutoType plan{};
        const auto prepared = TBarcode::PrepareBarcode(s.Text, s.Type, false, false, false, digitCtrl, plan);
        // The width must not depend on showNumber: guard bars change from N to A, and both are
        // dw1.
        for (bool showNumber : {false, true}) {
            const auto pattern = TBarcode::FillBarPattern(prepared, s.Type, plan, showNumber);
            EXPECT_EQ(TBarcode::BarCodeWidth(pattern, 250, 3.0f, true), s.Modules * 250) << s.Text;
        }
    }
}

TEST(TBarcodeWidth, GuardBarsOnlyWithTheNumberShown) {
    const std::string shown = TBarcode::FillBarPattern("4006381333931", TKELBarType::btEAN13, {}, true);
    const std::string hidden = TBarcode::FillBarPattern("4006381333931", TKELBarType::btEAN13, {}, false);
    // With the number shown the start, centre and end guards each draw their two bars as A.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 'A'), 6);  // 2 + 2 + 2 guard bars
    EXPECT_EQ(std::count(hidden.begin(), hidden.end(), 'A'), 0);
    EXPECT_EQ(shown.substr(0, 3), "A1A");
    EXPECT_EQ(hidden.substr(0, 3), "N1N");
}

// At 300 per module the lead digit runs from -8 to -1 modules, left of the symbol; t1 covers
// modules 3 to 45, after the 3-module start guard; t2 covers 50 to 92, after the 5-module centre
// guard.
TEST(TBarcodeTextPos, DigitGroupsOfEanAndUpc) {
    TBarTextPos t1, t2, t3;
    TBarTextPos lead = TBarcode::Ean13Pos("4006381333931", 300, t1, t2);
    EXPECT_EQ(lead.Text, "4");
    EXPECT_EQ(lead.Left, -2400);
    EXPECT_EQ(lead.Right, -300);
    EXPECT_EQ(t1.Text, "006381");
    EXPECT_EQ(t1.Left, 900);
    EXPECT_EQ(t1.Right, 13500);
    EXPECT_EQ(t2.Text, "333931");
    EXPECT_EQ(t2.Left, 15000);
    EXPECT_EQ(t2.Right, 27600);

    lead = TBarcode::Ean8Pos("96385074", 100, t1, t2);
    EXPECT_TRUE(lead.Text.empty());
    EXPECT_EQ(t1.Text, "9638");
    EXPECT_EQ(t2.Text, "5074");
    // 6400 at 100 per module is 64 modules: 3 + 28 + 5 + 28.
    EXPECT_EQ(t2.Right, 6400);

    lead = TBarcode::UPCAPos("036000291452", 100, t1, t2, t3);
    EXPECT_EQ(lead.Text + "|" + t1.Text + "|" + t2.Text + "|" + t3.Text, "0|36000|29145|2");
    // 96 modules, so the last UPC-A digit starts just past the 95-module symbol; likewise 52 for
    // UPC-E, past its 51.
    EXPECT_EQ(t3.Left, 9600);

    lead = TBarcode::UPCEPos("04252614", 100, t1, t2);
    EXPECT_EQ(lead.Text + "|" + t1.Text + "|" + t2.Text, "0|425261|4");
    EXPECT_EQ(t2.Left, 5200);

    // Twelve digits have no check digit, so no group is placed.
    lead = TBarcode::Ean13Pos("400638133393", 300, t1, t2);  // incomplete: nothing to place
    EXPECT_TRUE(lead.Text.empty() && t1.Text.empty() && t2.Text.empty());
}

}  // namespace
}  // namespace Kel::Utils
