/*
 * Runs PrepareBarcode over a table of symbologies and records the prepared text, the check
 * characters it reports in digitCtrl, and the Code 128 or GS1-128 plan it chooses.
 * Code128PlansAreShortest passes the prepared text and plan on to FillBarPattern and counts symbol
 * characters, so a plan must also give a symbol of the expected length. PolyTextEncodesTheSame
 * shows that the fifth flag leaves the prepared text and plan unchanged for one mixed text. Texts
 * that cannot be encoded must yield an empty prepared text.
 */
#include <gtest/gtest.h>

#include "items/barcodes/linear/barcode.h"

namespace Kel::Utils {
namespace {

using Types::TKEL128AutoType;
using Types::TKELBarType;
using Types::TKELCheckType;

// One PrepareBarcode call and its expected outputs; rows that leave out the last two fields expect
// at128None and use ctMod10.
struct TPrepareCase {
    TKELBarType Type;
    std::string Text;
    bool Check;
    bool IgnoreParentheses;
    std::string Prepared;
    std::string DigitCtrl;
    TKEL128AutoType Plan = TKEL128AutoType::at128None;
    TKELCheckType Scheme = TKELCheckType::ctMod10;
};

// Worked rows: Interleaved 2 of 5 "1234" gets mod-10 check 8 (4·3 + 3 + 2·3 + 1 = 22, and 30 − 22
// = 8), then a leading 0 keeps the digit count even; "123" gets check 6, which already makes four
// digits. EAN-8 "12" is padded with zeros to seven digits before its check 3 is added. Code 39
// drops the asterisks and turns the text to upper case.
TEST(TBarcodePrepare, TextsChecksAndPlans) {
    using P = TKEL128AutoType;
    // clang-format off
    const std::vector<TPrepareCase> cases = {
        {TKELBarType::btEAN13,   "400638133393", true,  false, "4006381333931", "1"},
        {TKELBarType::btEAN13,   "4006381333931", true, false, "4006381333931", ""},
        {TKELBarType::btEAN8,    "12",           true,  false, "00000123",      "3"},
        {TKELBarType::btUPCE0,   "425261",       true,  false, "04252614",      "4"},
        {TKELBarType::btCODE39,  "*code-39*",    false, false, "CODE-39",       ""},
        {TKELBarType::btCODE39,  "CODE39",       true,  false, "CODE39W",       "W"},
        {TKELBarType::btCODE39EX, "a\x01~",      true,  false, "+A$A%S+",       "+"},
        {TKELBarType::btCODE93,  "ABC",          true,  false, "ABC",           ""},  // C and K live in the pattern
        {TKELBarType::btINTER_25, "123",         false, false, "0123",          ""},
        {TKELBarType::btINTER_25, "1234",        true,  false, "012348",        "8"},
        {TKELBarType::btINTER_25, "123",         true,  false, "1236",          "6"},
        {TKELBarType::btINTER_25, "123",         true,  false, "1236",          "6", P::at128None, TKELCheckType::ctMod10Right},
        {TKELBarType::btINDUS_25, "123",         true,  false, "1236",          "6", P::at128None, TKELCheckType::ctMod11},
        {TKELBarType::btMSI,     "1234567",      true,  false, "123456741",     "41", P::at128None, TKELCheckType::ctMSI10},
        {TKELBarType::btMSI,     "1234567",      true,  false, "12345674",      "4", P::at128None, TKELCheckType::ctMod10},
        {TKELBarType::btCODE11,  "123-45",       true,  false, "123-455",       "5"},
        // GS1-128 automatic planner.
        {TKELBarType::btEAN128AUTO, "1",         false, false, "1",             "", P::at128a},
        {TKELBarType::btEAN128AUTO, "123",       false, false, "123",           "", P::at128a},
        {TKELBarType::btEAN128AUTO, "12",        false, false, "12",            "", P::at128c},
        {TKELBarType::btEAN128AUTO, "(01)12345678901231", false, true, "0112345678901231", "", P::at128c},
        {TKELBarType::btEAN128AUTO, "12345",     false, false, "12345",         "", P::at128nac},
        {TKELBarType::btEAN128AUTO, "1234567",   false, false, "1234567",       "", P::at128nac},
        {TKELBarType::btEAN128AUTO, "(10)AB12345678", false, true, "10AB12345678", "", P::at128a},
        {TKELBarType::btEAN128AUTO, "(10)abc",   false, true,  "10abc",         "", P::at128b},
        {TKELBarType::btEAN128AUTO, "(10)1234ab", false, true, "101234ab",      "", P::at128cb},
        {TKELBarType::btEAN128AUTO, "(10)ab1234", false, true, "10ab1234",      "", P::at128bc},
        {TKELBarType::btEAN128AUTO, "(10)ab123456cd", false, true, "10ab123456cd", "", P::at128bc},
        {TKELBarType::btEAN128AUTO, "(10)ab12cd", false, true, "10ab12cd",      "", P::at128b},
        {TKELBarType::btEAN128AUTO, "(10)123(21)12345", false, true, "10123\xF1" "2112345", "", P::at128nac},
        {TKELBarType::btEAN128AUTO, "(10)1234(21)12345", false, true, "101234\xF1" "2112345", "", P::at128nac},
        // Separators: none after predefined-length elements, none at the end.
        {TKELBarType::btEAN128C, "(01)12345678901231(3103)000123(10)12(21)34", false, true,
                                  "01123456789012313103000123" "1012\xF1" "2134", "", P::at128None},
        {TKELBarType::btEAN128B, "(01)12345678901231", false, false, "(01)12345678901231", "", P::at128None},
        {TKELBarType::btEAN128B, "(10)abc(", false, true, "10abc", "", P::at128None},  // malformed: parentheses only dropped
        // Automatic Code 128: the shortest symbol, and the plan that describes it.
        {TKELBarType::btCODE128AUTO, "123456",   false, false, "123456",        "", P::at128c},
        {TKELBarType::btCODE128AUTO, "123",      false, false, "123",           "", P::at128a},
        {TKELBarType::btCODE128AUTO, "12345",    false, false, "12345",         "", P::at128ac},  // Start C, as the standard rules say,
        {TKELBarType::btCODE128AUTO, "abc",      false, false, "abc",           "", P::at128b},
        {TKELBarType::btCODE128AUTO, "AB\x01",   false, false, "AB\x01",        "", P::at128a},
        {TKELBarType::btCODE128AUTO, "\x01" "123456", false, false, "\x01" "123456", "", P::at128nac},
        {TKELBarType::btCODE128AUTO, "1234abcd", false, false, "1234abcd",      "", P::at128cb},
        {TKELBarType::btCODE128AUTO, "abcd1234", false, false, "abcd1234",      "", P::at128bc},
        {TKELBarType::btCODE128AUTO, "\xE9\xE8\xE0", false, false, "\xE9\xE8\xE0", "", P::at128e},
        {TKELBarType::btCODE128AUTO, "caf\xE9",  false, false, "caf\xE9",       "", P::at128be},
        {TKELBarType::btCODE128B, "abc",         true,  false, "abc",           ""},  // mod 103 lives in the pattern
        // Invalid texts yield nothing.
        {TKELBarType::btEAN13,   "4006381333932", false, false, "",             ""},
        {TKELBarType::btCODE93,  "abc",          false, false, "",              ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Both outputs start out stale, so every row, the empty results included, proves that
        // PrepareBarcode overwrites them.
        std::string digitCtrl = "stale";
        TKEL128AutoType plan = TKEL128AutoType::at128be;
        // The fifth argument is kept false here; it is the flag that PolyTextEncodesTheSame
        // varies.
        const std::string prepared = TBarcode::PrepareBarcode(c.Text, c.Type, c.Check, c.IgnoreParentheses,
                                                              false, digitCtrl, plan, c.Scheme);
        // Failures are labelled with the enum's number and the input text.
        const std::string where = "type " + std::to_string(static_cast<int>(c.Type)) + " \"" + c.Text + "\"";
        EXPECT_EQ(prepared, c.Prepared) << where;
        EXPECT_EQ(digitCtrl, c.DigitCtrl) << where;
        EXPECT_EQ(plan, c.Plan) << where;
    }
}

// Symbols are counted in symbol characters: start, data, check and stop each
// take 11 modules, the stop 13.
int Code128Symbols(const std::string& pattern) {
    // Measured at module 1 and ratio 3, so the width is in modules: "12345678" gives start C, four
    // pairs, check and stop, which is 7·11 + 2 = 79 modules, and (79 − 2) / 11 = 7.
    return static_cast<int>((TBarcode::BarCodeWidth(pattern, 1, 3.0f, true) - 2) / 11);
}

// Each row gives the character count a shortest plan reaches; a plan that names the right code set
// but adds a switch would fail here.
TEST(TBarcodePrepare, Code128PlansAreShortest) {
    struct TLength {
        std::string Text;
        int Symbols;  // start + data + check + stop
    };
    // clang-format off
    const std::vector<TLength> cases = {
        {"12345678", 3 + 4},        // C throughout
        {"123", 3 + 3},             // A (C then A would be as long)
        {"ab1234", 3 + 2 + 1 + 2},  // B, Code C, two pairs
        {"ab123cd", 3 + 7},         // three digits stay in B
        {"a\x01" "b", 3 + 4},       // Shift instead of two switches
        {"\x01\x02" "ab", 3 + 5},   // A, Code B
        {"\xE9\xE8\xE0\xE1", 3 + 2 + 4},  // FNC4 latch
        {"\xE9" "a", 3 + 3},        // single FNC4
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string digitCtrl;
        TKEL128AutoType plan{};
        const std::string prepared = TBarcode::PrepareBarcode(c.Text, TKELBarType::btCODE128AUTO, false, false,
                                                              false, digitCtrl, plan);
        // FillBarPattern builds the symbol from both the prepared text and the plan, so the plan
        // must be the one PrepareBarcode returned.
        const std::string pattern = TBarcode::FillBarPattern(prepared, TKELBarType::btCODE128AUTO, plan, false);
        EXPECT_EQ(Code128Symbols(pattern), c.Symbols) << "\"" << c.Text << "\"";
    }
}

// Only the fifth flag differs between the two calls; the prepared texts and the plans must be
// equal.
TEST(TBarcodePrepare, PolyTextEncodesTheSame) {
    std::string d1, d2;
    TKEL128AutoType p1{}, p2{};
    EXPECT_EQ(TBarcode::PrepareBarcode("ab12345678", TKELBarType::btCODE128AUTO, false, false, true, d1, p1),
              TBarcode::PrepareBarcode("ab12345678", TKELBarType::btCODE128AUTO, false, false, false, d2, p2));
    EXPECT_EQ(p1, p2);
}

}  // namespace
}  // namespace Kel::Utils
