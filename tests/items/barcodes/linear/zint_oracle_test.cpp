// Symbologies zxing cannot read are compared element by element with zint's
// symbol for the same text (zint runs as a separate program).

#include <gtest/gtest.h>

#include "items/barcodes/linear/linear_support.h"

namespace Kel::Testing::Barcodes {
namespace {

using Types::TKELBarType;
using Types::TKELCheckType;

// Wraps Encode with parentheses kept and returns only the bar pattern.
std::string Pattern(TKELBarType type, const std::string& text, bool check,
                    TKELCheckType checkType = TKELCheckType::ctMod10) {
    return Encode(type, text, check, false, checkType).Pattern;
}

struct TZintCase {
    TKELBarType Type;
    std::string Text;
    bool Check;
    TKELCheckType CheckType;
    int ZintSymbology;
    std::string ZintOptions;
};

// Lets gtest print a parameter case readably when it fails.
std::ostream& operator<<(std::ostream& os, const TZintCase& c) {
    return os << "type " << static_cast<int>(c.Type) << " text \"" << c.Text << "\" zint " << c.ZintOptions;
}

// clang-format off
const std::vector<TZintCase> ZintCases = {
    {TKELBarType::btCODE11,    "0123456789-",  false, TKELCheckType::ctNone,  1,  "--vers=2"},
    {TKELBarType::btCODE11,    "123-45",       true,  TKELCheckType::ctMod11, 1,  "--vers=1"},
    {TKELBarType::btCODE11,    "9-9-9",        true,  TKELCheckType::ctMod10, 1,  "--vers=1"},
    {TKELBarType::btCODE11,    "12345678901",  true,  TKELCheckType::ctMod11, 1,  ""},
    {TKELBarType::btCODE11,    "98765432109-87", true, TKELCheckType::ctMod11, 1, ""},
    {TKELBarType::btMSI,       "0123456789",   false, TKELCheckType::ctNone,  47, ""},
    {TKELBarType::btMSI,       "1234567",      true,  TKELCheckType::ctMSI,   47, "--vers=1"},
    {TKELBarType::btMSI,       "80523",        true,  TKELCheckType::ctMSI10, 47, "--vers=2"},
    {TKELBarType::btINDUS_25,  "0123456789",   false, TKELCheckType::ctNone,  7,  ""},
    {TKELBarType::btINDUS_25,  "1234567",      true,  TKELCheckType::ctMod10, 7,  "--vers=1"},
    {TKELBarType::btMATRIX_25, "0123456789",   false, TKELCheckType::ctNone,  2,  ""},
    {TKELBarType::btMATRIX_25, "87654321",     true,  TKELCheckType::ctMod10, 2,  "--vers=1"},
    {TKELBarType::btINTER_25,  "0123456789",   false, TKELCheckType::ctNone,  3,  ""},
};
// clang-format on

class ZintOracle : public testing::TestWithParam<TZintCase> {};

// Compares narrow/wide element sequences, not modules, so the two programs' wide-to-narrow ratios
// do not have to agree; only zint's first row is used.
TEST_P(ZintOracle, ElementsMatchZint) {
    const TZintCase& c = GetParam();
    const auto rows = ZintRows(c.ZintSymbology, c.Text, c.ZintOptions);
    // A missing zint fails the test rather than skipping it.
    if (!rows) GTEST_FAIL() << "zint is not available";
    const std::string ours = Pattern(c.Type, c.Text, c.Check, c.CheckType);
    ASSERT_FALSE(ours.empty());
    EXPECT_EQ(NarrowWide(ours), NarrowWideOfModules(rows->front())) << "pattern " << ours;
}

INSTANTIATE_TEST_SUITE_P(TwoWidthSymbologies, ZintOracle, testing::ValuesIn(ZintCases));

// zint gives POSTNET as two rows; each pattern character is one module, N is a tall bar, 9 is a
// short bar, and anything else is a space.
TEST(ZintOracleTest, PostnetBarsMatchZint) {
    for (const std::string text : {"12345", "555551237", "12345678901", "0"}) {
        const auto rows = ZintRows(40, text);
        if (!rows) GTEST_FAIL() << "zint is not available";
        ASSERT_EQ(rows->size(), 2u);
        const std::string ours = Pattern(TKELBarType::btPOSTNET, text, false);
        std::string tall, all;
        for (char c : ours) {
            tall += c == 'N' ? '1' : '0';
            // Tall bars appear in both rows and short bars only in the second, so the pattern's
            // length must equal zint's row length.
            all += c == 'N' || c == '9' ? '1' : '0';
        }
        EXPECT_EQ(tall, (*rows)[0]) << text;
        EXPECT_EQ(all, (*rows)[1]) << text;
    }
}

// The automatic plan must never be longer than zint's Code 128, which
// follows the standard's rules for the shortest symbol.
TEST(ZintOracleTest, AutomaticCode128IsNeverLongerThanZint) {
    // Only the lengths are compared, so any plan that is as short as zint's or shorter passes.
    for (const std::string text : {"123456", "123", "12345", "Hello World", "ab123456cd", "1234abcd",
                                   "abcd12345", "ABC12345678", "A1B2C3D4", "0000a00000b000", "12345678901234567a",
                                   "a1234567b123456789012c"}) {
        const auto rows = ZintRows(20, text);
        if (!rows) GTEST_FAIL() << "zint is not available";
        // PatternModules uses its defaults of one module per narrow unit and ratio 3.
        const std::string modules = PatternModules(Pattern(TKELBarType::btCODE128AUTO, text, false));
        EXPECT_LE(modules.size(), rows->front().size()) << text;
    }
}

}  // namespace
}  // namespace Kel::Testing::Barcodes
