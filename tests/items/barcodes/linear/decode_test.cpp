// Every symbology zxing reads: prepare, build the pattern, rasterise and
// decode; the decoder's content must be exactly the data we meant.

#include <gtest/gtest.h>

#include "items/barcodes/decode_support.h"
#include "items/barcodes/linear/linear_support.h"

namespace Kel::Testing::Barcodes {
namespace {

using Types::TKELBarType;
using Types::TKELCheckType;
using Utils::TBarcode;

// One parameter row: Type, Text and the two flags feed both IsValidCode and Encode, Formats limits
// what the decoder looks for, and Expected is the exact byte content it must report, which may
// differ from Text: check digits are appended, Code 39 is upper-cased and loses its delimiters,
// GS1 parentheses vanish, and byte 0xF1 comes back as 0x1d except where it acts as the application
// indicator. For EAN-13 "123" the text is zero-filled to twelve digits and the check digit is 10 -
// (3*3 + 2*1 + 1*3 = 14) % 10 = 6, giving "0000000001236".
struct TDecodeCase {
    TKELBarType Type;
    std::string Text;
    bool Check;
    bool IgnoreParentheses;
    std::string Formats;
    std::string Expected;      // decoded content bytes
    std::string SymbologyId;   // empty: not checked
    // Wide-to-narrow width ratio handed to PatternModules; a non-whole value changes the module
    // and pixel scale the test uses.
    float Ratio = 3.0f;
    // Scheme Encode uses for the check digit when Check is set.
    TKELCheckType CheckType = TKELCheckType::ctMod10;
};

// Lets gtest name a failing row by type number and text instead of dumping raw bytes; it sits in
// the row's namespace so argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const TDecodeCase& c) {
    return os << "type " << static_cast<int>(c.Type) << " text \"" << c.Text << "\"";
}

// clang-format off
const std::vector<TDecodeCase> DecodeCases = {
    // EAN/UPC: check digit computed, or supplied and kept.
    {TKELBarType::btEAN13, "400638133393", true, false, "EAN13", "4006381333931", "]E0"},
    {TKELBarType::btEAN13, "4006381333931", false, false, "EAN13", "4006381333931", "]E0"},
    {TKELBarType::btEAN13, "5901234123457", true, false, "EAN13", "5901234123457", "]E0"},
    {TKELBarType::btEAN13, "123", true, false, "EAN13", "0000000001236", "]E0"},
    {TKELBarType::btEAN8, "9638507", true, false, "EAN8", "96385074", "]E4"},
    {TKELBarType::btEAN8, "55123457", false, false, "EAN8", "55123457", "]E4"},
    {TKELBarType::btUPCA, "03600029145", true, false, "UPCA", "036000291452", ""},
    {TKELBarType::btUPCA, "725272730706", false, false, "UPCA", "725272730706", ""},
    {TKELBarType::btUPCE0, "0425261", true, false, "UPCE", "04252614", ""},
    {TKELBarType::btUPCE0, "01234565", false, false, "UPCE", "01234565", ""},
    {TKELBarType::btUPCE0, "0123453", true, false, "UPCE", "01234531", ""},
    {TKELBarType::btUPCE0, "0654324", true, false, "UPCE", "06543240", ""},
    {TKELBarType::btUPCE0, "0123457", true, false, "UPCE", "01234572", ""},
    // Code 39, narrow/wide 1:3 and 1:2.
    {TKELBarType::btCODE39, "CODE 39-$/+%.", false, false, "Code39", "CODE 39-$/+%.", ""},
    {TKELBarType::btCODE39, "abc123", false, false, "Code39", "ABC123", ""},
    {TKELBarType::btCODE39, "*WIKIPEDIA*", false, false, "Code39", "WIKIPEDIA", "", 2.0f},
    {TKELBarType::btCODE39EX, "Hello, World! {~}\x01\x7f", false, false, "Code39", "Hello, World! {~}\x01\x7f", ""},
    {TKELBarType::btCODE39EX, std::string("a\0b", 3), false, false, "Code39", std::string("a\0b", 3), ""},
    // Code 93 and its mandatory C and K checks (the decoder verifies them).
    {TKELBarType::btCODE93, "CODE 93-$/+%.", false, false, "Code93", "CODE 93-$/+%.", ""},
    {TKELBarType::btCODE93, "TEST93", false, false, "Code93", "TEST93", ""},
    {TKELBarType::btCODE93EX, "code93 Ext!\x01\x7f@[`", false, false, "Code93", "code93 Ext!\x01\x7f@[`", ""},
    {TKELBarType::btCODABAR, "1234-$:/.+", false, false, "Codabar", "1234-$:/.+", "", 2.5f},
    {TKELBarType::btCODABAR, "40156", false, false, "Codabar", "40156", ""},
    // Code 128: every code set, shift, switch, FNC4 and the automatic plans.
    {TKELBarType::btCODE128A, "ABC\x01\x1f 09_", false, false, "Code128", "ABC\x01\x1f 09_", "]C0"},
    {TKELBarType::btCODE128B, "Hello ~\x7f{}", false, false, "Code128", "Hello ~\x7f{}", "]C0"},
    {TKELBarType::btCODE128C, "0123456789", false, false, "Code128", "0123456789", "]C0"},
    {TKELBarType::btCODE128AUTO, "123456", false, false, "Code128", "123456", "]C0"},
    {TKELBarType::btCODE128AUTO, "123", false, false, "Code128", "123", "]C0"},
    {TKELBarType::btCODE128AUTO, "12345", false, false, "Code128", "12345", "]C0"},
    {TKELBarType::btCODE128AUTO, "Hello World", false, false, "Code128", "Hello World", "]C0"},
    {TKELBarType::btCODE128AUTO, "HELLO\tWORLD", false, false, "Code128", "HELLO\tWORLD", "]C0"},
    {TKELBarType::btCODE128AUTO, "abc\x01" "def", false, false, "Code128", "abc\x01" "def", "]C0"},
    {TKELBarType::btCODE128AUTO, "\x01\x02" "abc\x03\x04xy\x05", false, false, "Code128", "\x01\x02" "abc\x03\x04xy\x05", "]C0"},
    {TKELBarType::btCODE128AUTO, "ab123456cd", false, false, "Code128", "ab123456cd", "]C0"},
    {TKELBarType::btCODE128AUTO, "1234abcd", false, false, "Code128", "1234abcd", "]C0"},
    {TKELBarType::btCODE128AUTO, "abcd12345", false, false, "Code128", "abcd12345", "]C0"},
    {TKELBarType::btCODE128AUTO, "ABC12345678\x01", false, false, "Code128", "ABC12345678\x01", "]C0"},
    {TKELBarType::btCODE128AUTO, "x\xE9t\xE9", false, false, "Code128", "x\xE9t\xE9", "]C0"},
    {TKELBarType::btCODE128AUTO, "\xE9\xE8\xE0\xF9\xFC", false, false, "Code128", "\xE9\xE8\xE0\xF9\xFC", "]C0"},
    {TKELBarType::btCODE128AUTO, "\xC0\xC1\xC2" "abc\xC3\xC4\xC5" "12345678\x81\x82", false, false, "Code128", "\xC0\xC1\xC2" "abc\xC3\xC4\xC5" "12345678\x81\x82", "]C0"},
    {TKELBarType::btCODE128AUTO, "\xE0\x81\xE1\x82\xE2", false, false, "Code128", "\xE0\x81\xE1\x82\xE2", "]C0"},
    {TKELBarType::btCODE128AUTO, "ab12\xF1" "34", false, false, "Code128", "ab12\x1d" "34", "]C0"},
    // FNC1 after two digits is the AIM application indicator.
    {TKELBarType::btCODE128AUTO, "12\xF1" "34ab", false, false, "Code128", "1234ab", "]C2"},
    {TKELBarType::btCODE128AUTO, "\xF1" "0112345678901231", false, false, "Code128", "0112345678901231", "]C1"},
    // GS1-128: FNC1 first, separators after variable-length elements only.
    {TKELBarType::btEAN128C, "(01)12345678901231", false, true, "Code128", "0112345678901231", "]C1"},
    {TKELBarType::btEAN128C, "(00)006141411234567890", false, true, "Code128", "00006141411234567890", "]C1"},
    {TKELBarType::btEAN128A, "(01)12345678901231(10)ABC123", false, true, "Code128", "0112345678901231" "10ABC123", "]C1"},
    {TKELBarType::btEAN128B, "(10)abc(21)xyz", false, true, "Code128", "10abc\x1d" "21xyz", "]C1"},
    {TKELBarType::btEAN128AUTO, "(01)12345678901231(10)ABC(21)123", false, true, "Code128", "0112345678901231" "10ABC\x1d" "21123", "]C1"},
    {TKELBarType::btEAN128AUTO, "(10)abc1234(21)xyz", false, true, "Code128", "10abc1234\x1d" "21xyz", "]C1"},
    {TKELBarType::btEAN128AUTO, "(10)123(21)12345", false, true, "Code128", "10123\x1d" "2112345", "]C1"},
    {TKELBarType::btEAN128AUTO, "(01)98898765432106(3202)012345(15)991231", false, true, "Code128", "0198898765432106" "3202012345" "15991231", "]C1"},
    {TKELBarType::btEAN128AUTO, "123", false, false, "Code128", "123", "]C1"},
    {TKELBarType::btEAN128AUTO, "12345", false, false, "Code128", "12345", "]C1"},
    {TKELBarType::btEAN128AUTO, "10abcd", false, false, "Code128", "10abcd", "]C1"},
    {TKELBarType::btEAN128AUTO, "abcd1234", false, false, "Code128", "abcd1234", "]C1"},
    // ITF: leading zero for an odd count, GS1 check digit (verified by the decoder).
    {TKELBarType::btINTER_25, "1234567890", false, false, "ITF", "1234567890", ""},
    {TKELBarType::btINTER_25, "12345", false, false, "ITF", "012345", ""},
    {TKELBarType::btINTER_25, "1540014128876", true, false, "ITF", "15400141288763", ""},
    {TKELBarType::btINTER_25, "0061414112345", true, false, "ITF", "00614141123452", "", 2.0f},
};
// clang-format on

class LinearDecode : public testing::TestWithParam<TDecodeCase> {};

// Validates, encodes with showNumber on, expands the pattern to modules, decodes, and compares the
// content and, where given, the AIM symbology identifier.
TEST_P(LinearDecode, DecoderReadsWhatWasEncoded) {
    const TDecodeCase& c = GetParam();
    // The row must pass validation first, so a failure further on points at encoding or decoding
    // rather than at the input.
    ASSERT_TRUE(TBarcode::IsValidCode(c.Text, c.Type, c.Check, c.IgnoreParentheses));
    const std::string pattern = Encode(c.Type, c.Text, c.Check, c.IgnoreParentheses, c.CheckType, true).Pattern;
    ASSERT_FALSE(pattern.empty());
    // Whole ratios such as 3.0 use one module per narrow unit and 3 pixels per module; 2.5 differs
    // from its truncation 2, so it gets two modules per narrow unit and 2 pixels per module.
    const bool integralRatio = c.Ratio == static_cast<float>(static_cast<int>(c.Ratio));
    const int m = integralRatio ? 1 : 2;
    TDecodeOptions options{.Formats = c.Formats};
    options.PixelsPerModule = integralRatio ? 3 : 2;
    // The extended rows expect full ASCII back, so the Code 39 full-ASCII reading is switched on
    // for btCODE39EX only.
    options.Code39Extended = c.Type == TKELBarType::btCODE39EX;
    // ITF check verification is asked for only where a check digit was added; the other ITF rows
    // end in an ordinary data digit that need not satisfy it.
    options.ValidateITFCheck = c.Check && c.Type == TKELBarType::btINTER_25;
    const TDecodeResult result = DecodeModules(PatternModules(pattern, m, c.Ratio), options);
    ASSERT_TRUE(result.Ok) << "pattern " << pattern << ": " << Describe(result);
    // Bytes are compared exactly, including the embedded NUL of the rows built with
    // std::string(..., 3), whose length argument keeps the NUL at which a plain literal would end.
    EXPECT_EQ(result.Bytes, c.Expected) << Describe(result);
    if (!c.SymbologyId.empty()) {
        EXPECT_EQ(result.SymbologyId, c.SymbologyId);
    }
}

// Runs DecoderReadsWhatWasEncoded once per DecodeCases row, printing each with the operator<<
// above.
INSTANTIATE_TEST_SUITE_P(Symbologies, LinearDecode, testing::ValuesIn(DecodeCases));

// The optional Code 39 modulo-43 character, checked by the decoder itself.
TEST(LinearDecode, Code39CheckCharacterIsVerifiedByTheReader) {
    // Encode with the check flag must add exactly one character for both Code 39 kinds; these
    // options do not switch on full-ASCII decoding.
    for (const auto type : {TKELBarType::btCODE39, TKELBarType::btCODE39EX}) {
        for (const std::string text : {"CODE39", "WIKIPEDIA", "A-1 $/+%.", "Z"}) {
            const TEncoded encoded = Encode(type, text, true);
            ASSERT_EQ(encoded.DigitCtrl.size(), 1u) << text;
            TDecodeOptions options{.Formats = "Code39"};
            options.ValidateCode39Check = true;
            const auto result = DecodeModules(PatternModules(encoded.Pattern), options);
            ASSERT_TRUE(result.Ok) << text << ": " << Describe(result);
            // The reader strips a check character it has verified.
            const std::string& prepared = encoded.Prepared;
            // Plain Code 39 reads back as the original text, while for btCODE39EX the reader
            // returns the characters actually encoded, which is Prepared without its trailing
            // check character.
            EXPECT_EQ(result.Bytes, type == TKELBarType::btCODE39 ? text : prepared.substr(0, prepared.size() - 1));
        }
    }
}

// Long texts and every single character of code sets A and B, and every
// pair of set C, pass through the automatic plan.
TEST(LinearDecode, EveryCode128CharacterRoundTrips) {
    // setA holds bytes 0 to 95, starting with a NUL that std::string keeps, setB bytes 32 to 127,
    // and setC the pairs "00" to "99", 200 characters; each fixed set is tried in two halves (48
    // characters for A and B, 100 for C), and the automatic plan gets all 192 characters of A
    // followed by B.
    std::string setA, setB, setC;
    for (int c = 0; c < 96; ++c) setA += static_cast<char>(c);
    for (int c = 32; c < 128; ++c) setB += static_cast<char>(c);
    for (int c = 0; c < 100; ++c) setC += std::to_string(c / 10) + std::to_string(c % 10);
    const std::vector<std::pair<TKELBarType, std::string>> cases = {
        {TKELBarType::btCODE128A, setA.substr(0, 48)}, {TKELBarType::btCODE128A, setA.substr(48)},
        {TKELBarType::btCODE128B, setB.substr(0, 48)}, {TKELBarType::btCODE128B, setB.substr(48)},
        {TKELBarType::btCODE128C, setC.substr(0, 100)}, {TKELBarType::btCODE128C, setC.substr(100)},
        {TKELBarType::btCODE128AUTO, setA + setB}};
    for (const auto& [type, text] : cases) {
        const auto result = DecodeModules(PatternModules(Encode(type, text, false).Pattern),
                                          {.PixelsPerModule = 2, .Formats = "Code128"});
        ASSERT_TRUE(result.Ok) << Describe(result);
        EXPECT_EQ(result.Bytes, text);
    }
}

}  // namespace
}  // namespace Kel::Testing::Barcodes
