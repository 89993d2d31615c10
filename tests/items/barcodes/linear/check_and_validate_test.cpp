/*
 * Table tests of TBarcode's static text routines: CheckSumMod computing check characters per
 * scheme, IsValidCode deciding whether a text can be encoded in a symbology under the check and
 * parentheses flags, and the character-class and text helpers. Each row is checked with EXPECT so
 * one wrong row does not stop the rest, and the failure message shows the text and the enum's
 * integer value.
 */
#include <gtest/gtest.h>

#include "items/barcodes/linear/barcode.h"

namespace Kel::Utils {
namespace {

using Types::TKELBarType;
using Types::TKELCheckType;

// Text to check, scheme to apply, and the exact string CheckSumMod must return; an empty Expected
// means no check characters come out for that text.
struct TCheckCase {
    std::string Text;
    TKELCheckType Scheme;
    std::string Expected;
};

// The expected digits fit ctMod10 weighting digits 3 and 1 alternately from the right, 3 on the
// last: for UPC-A "03600029145", 0+3+18+0+0+0+6+9+3+4+15 = 58 and 60 - 58 = 2. Rows with ctNone, a
// letter, an eight-digit UPC-E text or empty text must give an empty string rather than a digit,
// and the six-digit UPC-E text must give the same digit as its seven-digit form.
TEST(TBarcodeCheckSumMod, PublishedAndHandComputedDigits) {
    // clang-format off
    const std::vector<TCheckCase> cases = {
        {"400638133393",      TKELCheckType::ctMod10,      "1"},  // EAN-13
        {"9638507",           TKELCheckType::ctMod10,      "4"},  // EAN-8
        {"03600029145",       TKELCheckType::ctMod10,      "2"},  // UPC-A
        {"00614141123456789", TKELCheckType::ctMod10,      "0"},  // SSCC
        {"1540014128876",     TKELCheckType::ctMod10,      "3"},  // ITF-14
        {"12",                TKELCheckType::ctMod10,      "3"},  // 1*1 + 2*3
        {"12",                TKELCheckType::ctMod10Right, "5"},  // 1*3 + 2*1
        {"9638507",           TKELCheckType::ctMod10Right, "4"},  // odd length: both ends agree
        {"0425261",           TKELCheckType::ctMod10UPCE,  "4"},
        {"425261",            TKELCheckType::ctMod10UPCE,  "4"},  // number system 0 implied
        {"0654324",           TKELCheckType::ctMod10UPCE,  "0"},
        {"123-45",            TKELCheckType::ctMod11,      "5"},
        {"1234567",           TKELCheckType::ctMSI,        "4"},
        {"1234567",           TKELCheckType::ctMSI10,      "41"},
        {"0",                 TKELCheckType::ctMod10,      "0"},
        {"123",               TKELCheckType::ctNone,       ""},
        {"12A",               TKELCheckType::ctMod10,      ""},
        {"12345678",          TKELCheckType::ctMod10UPCE,  ""},
        {"",                  TKELCheckType::ctMod10,      ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TBarcode::CheckSumMod(c.Text, c.Scheme), c.Expected)
            << "\"" << c.Text << "\" scheme " << static_cast<int>(c.Scheme);
}

// Symbology, text, whether a check digit is to be added, whether parentheses are stripped first,
// and the verdict IsValidCode must give.
struct TValidCase {
    TKELBarType Type;
    std::string Text;
    bool Check;
    bool IgnoreParentheses;
    bool Valid;
};

// For EAN-13 a 12-digit text is valid only when the check flag asks for the digit to be added, a
// 13-digit text passes with either flag as long as its last digit is right, and 14 digits fail.
// "(12)3456" in set C is accepted only when parentheses are ignored, leaving six digits. The two
// long rows place the length limit at 4096 characters.
TEST(TBarcodeIsValidCode, RulesOfEachSymbology) {
    // clang-format off
    const std::vector<TValidCase> cases = {
        {TKELBarType::btEAN13,  "4006381333931",   false, false, true},
        {TKELBarType::btEAN13,  "4006381333932",   false, false, false},  // wrong check digit
        {TKELBarType::btEAN13,  "400638133393",    false, false, false},  // 12 digits without check flag
        {TKELBarType::btEAN13,  "400638133393",    true,  false, true},
        {TKELBarType::btEAN13,  "4006381333931",   true,  false, true},
        {TKELBarType::btEAN13,  "40063813339310",  true,  false, false},
        {TKELBarType::btEAN13,  "40063813339A",    true,  false, false},
        {TKELBarType::btEAN8,   "96385074",        false, false, true},
        {TKELBarType::btEAN8,   "9638507",         false, false, false},
        {TKELBarType::btUPCA,   "036000291452",    false, false, true},
        {TKELBarType::btUPCA,   "03600029145",     true,  false, true},
        {TKELBarType::btUPCE0,  "04252614",        false, false, true},
        {TKELBarType::btUPCE0,  "14252614",        false, false, false},  // number system 0 only
        {TKELBarType::btUPCE0,  "1425261",         true,  false, false},
        {TKELBarType::btCODE39, "Code 39 $%+-./",  false, false, true},   // lower case is upper-cased
        {TKELBarType::btCODE39, "*ABC*",           false, false, true},
        {TKELBarType::btCODE39, "AB*C",            false, false, false},  // "*" only delimits
        {TKELBarType::btCODE39, "***",             false, false, false},
        {TKELBarType::btCODE39, "A_B",             false, false, false},
        {TKELBarType::btCODE39EX, "any\x01\x7f",   false, false, true},
        {TKELBarType::btCODE39EX, "\x80",          false, false, false},
        {TKELBarType::btCODE93, "CODE 93",         false, false, true},
        {TKELBarType::btCODE93, "Code 93",         false, false, false},
        {TKELBarType::btCODE93, "A*B",             false, false, false},
        {TKELBarType::btCODE93EX, "Code 93\t",     false, false, true},
        {TKELBarType::btCODABAR, "12-$:/.+",       false, false, true},
        {TKELBarType::btCODABAR, "A123B",          false, false, false},
        {TKELBarType::btCODE128A, "ABC\x01",       false, false, true},
        {TKELBarType::btCODE128A, "abc",           false, false, false},
        {TKELBarType::btCODE128B, "abc~\x7f",      false, false, true},
        {TKELBarType::btCODE128B, "abc\x01",       false, false, false},
        {TKELBarType::btCODE128C, "123456",        false, false, true},
        {TKELBarType::btCODE128C, "12345",         false, false, false},  // set C holds digit pairs only
        {TKELBarType::btCODE128C, "(12)3456",      false, false, false},
        {TKELBarType::btCODE128C, "(12)3456",      false, true,  true},
        {TKELBarType::btEAN128C, "(01)12345678901231", false, true, true},
        {TKELBarType::btEAN128C, "(10)123(21)45",  false, true,  false},  // odd parts cannot be pairs
        {TKELBarType::btEAN128AUTO, "(10)abc\x01", false, true,  false},  // neither all A nor all B
        {TKELBarType::btEAN128AUTO, "(10)abc",     false, true,  true},
        {TKELBarType::btCODE128AUTO, "abc\x01\xE9\xF1", false, false, true},
        {TKELBarType::btINTER_25, "12345",         false, false, true},
        {TKELBarType::btINTER_25, "12 45",         false, false, false},
        {TKELBarType::btINDUS_25, "0123",          false, false, true},
        {TKELBarType::btMATRIX_25, "12a",          false, false, false},
        {TKELBarType::btCODE11, "12-34",           false, false, true},
        {TKELBarType::btCODE11, "12+34",           false, false, false},
        {TKELBarType::btMSI,    "80523",           true,  false, true},
        {TKELBarType::btPOSTNET, "12345",          false, false, true},
        {TKELBarType::btPOSTNET, "1234-5",         false, false, false},
        {TKELBarType::btCODE39, "",                false, false, false},  // nothing to encode
        {TKELBarType::btCODE128AUTO, "",           false, false, false},
        {TKELBarType::btCODE128AUTO, std::string(4096, '7'), false, false, true},
        {TKELBarType::btCODE128AUTO, std::string(4097, '7'), false, false, false},  // beyond any reader
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TBarcode::IsValidCode(c.Text, c.Type, c.Check, c.IgnoreParentheses), c.Valid)
            << "type " << static_cast<int>(c.Type) << " \"" << c.Text.substr(0, 40) << "\" check " << c.Check;
}

// Every character-class test accepts empty text, so emptiness has to be rejected elsewhere, as
// IsValidCode does in the rows above; the member pointers share one signature, which the braced
// list needs to deduce a single element type.
TEST(TBarcodeCharacterTests, AcceptTheEmptyText) {
    for (auto test : {&TBarcode::OnlyNumber, &TBarcode::OnlyNumberParentheses, &TBarcode::OnlyCode39,
                      &TBarcode::OnlyCode39Ex, &TBarcode::OnlyCode93, &TBarcode::OnlyCode93Ex,
                      &TBarcode::OnlyCodabar, &TBarcode::OnlyCode11, &TBarcode::OnlyEan128A,
                      &TBarcode::OnlyEan128B, &TBarcode::ValidCode128Auto})
        EXPECT_TRUE(test(""));
    // Parentheses are allowed among the digits, but a letter still fails.
    EXPECT_TRUE(TBarcode::OnlyNumberParentheses("(01)123"));
    EXPECT_FALSE(TBarcode::OnlyNumberParentheses("(01)12a"));
}

TEST(TBarcodeTextHelpers, CaseAccentsAndZeros) {
    EXPECT_EQ(TBarcode::UpperCase("abc-Xyz 9"), "ABC-XYZ 9");
    EXPECT_TRUE(TBarcode::IsLowCaseLetter('q'));
    EXPECT_FALSE(TBarcode::IsLowCaseLetter('Q'));
    // Accented letters are folded to plain ones whether written as two-byte sequences or as single
    // bytes, while the last two-byte sequence of the first text passes through unchanged.
    EXPECT_EQ(TBarcode::RemoveAccented("Canci\xC3\xB3n \xC3\x81rbol \xC3\xB1"), "Cancion Arbol \xC3\xB1");
    EXPECT_EQ(TBarcode::RemoveAccented("caf\xE9 \xDA"), "cafe U");
    // Pads on the left to the given width and never truncates: "42" to 5 gives "00042", and the
    // six-character text comes back as is.
    EXPECT_EQ(TBarcode::AdjustZero("42", 5), "00042");
    EXPECT_EQ(TBarcode::AdjustZero("123456", 5), "123456");
}

}  // namespace
}  // namespace Kel::Utils
