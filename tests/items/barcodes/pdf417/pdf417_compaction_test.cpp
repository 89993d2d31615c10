// Compaction decisions and packing, checked against the worked examples of
// the standard and against the mode each decision must pick.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/barcodes/pdf417/pdf417_encoder.h"
#include "items/barcodes/pdf417/pdf417_error.h"

namespace Kel::Pdf417 {
namespace {

// The data codewords of a text (length descriptor slot left out).
std::vector<std::uint16_t> DataOf(std::string_view text) {
    TPDF417 encoder;
    TCodeWords words{};
    EXPECT_TRUE(encoder.Encode(words, text)) << text;
    return {words.begin() + 1, words.begin() + encoder.fUsedCWords};
}

using CW = std::vector<std::uint16_t>;

TEST(Pdf417Compaction, WorkedExamples) {
    // Text: P D F (alpha), latch mixed, 4 1 7, padded with a punctuation shift.
    EXPECT_EQ(DataOf("PDF417"), (CW{453, 178, 121, 239}));
    // Numeric: 15 digits become one base-900 group behind latch 902.
    EXPECT_EQ(DataOf("000213298174000"), (CW{902, 1, 624, 434, 632, 282, 200}));
}

TEST(Pdf417Compaction, DigitRunsOf14AndMoreAreNumeric) {
    EXPECT_EQ(DataOf("12345678901234").front(), 902);
    const CW thirteen = DataOf("1234567890123");
    EXPECT_LT(thirteen.front(), 900) << "13 digits stay in text compaction, without latch";
    EXPECT_EQ(thirteen.size(), 7u) << "mixed latch + 13 digits = 14 text values = 7 codewords";
}

TEST(Pdf417Compaction, LatchesBetweenSegments) {
    // byte segment first, then text: the text needs latch 900.
    const CW words = DataOf("\x80\x81" "ABCDEFG");
    ASSERT_GE(words.size(), 4u);
    EXPECT_EQ(words[0], 901);
    EXPECT_EQ(words[1], 0x80);
    EXPECT_EQ(words[2], 0x81);
    EXPECT_EQ(words[3], 900);
    // A byte count that is a multiple of 6 uses the other byte latch.
    EXPECT_EQ(DataOf(std::string(6, '\xF0')).front(), 924);
    EXPECT_EQ(DataOf(std::string(6, '\xF0')).size(), 6u);
    // Text in front of a long digit run: no latch for the text, 902 for the digits.
    const CW mixed = DataOf("ABCDEF12345678901234");
    EXPECT_EQ(mixed[0], 0 * 30 + 1);
    EXPECT_EQ(mixed[3], 902);
}

struct TDecisionCase {
    const char* text;
    std::size_t pos;
    bool numeric;
    bool asText;
    std::size_t textRun;
};

TEST(Pdf417Compaction, SegmentDecisions) {
    // clang-format off
    const std::vector<TDecisionCase> cases = {
        {"12345678901234",      0, true,  false, 0},
        {"1234567890123",       0, false, true,  13},
        {"ABCDE\x80",           0, false, false, 5},
        {"ABCDEF\x80",          0, false, true,  6},
        {"AB",                  0, false, true,  2},   // reaches the end
        {"\x80" "AB",           1, false, true,  2},
        {"AB12345678901234",    0, false, false, 2},   // stops before the digits
        {"\x80",                0, false, false, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::size_t run = 99;
        EXPECT_EQ(TPDF417::ValidNumeric(c.text, c.pos, run), c.numeric) << c.text;
        EXPECT_EQ(TPDF417::ValidText(c.text, c.pos, run), c.asText) << c.text;
        EXPECT_EQ(run, c.textRun) << c.text;
    }
}

TEST(Pdf417Compaction, FilterKeepsPrintableAsciiOnly) {
    EXPECT_EQ(TPDF417::GetValid("A\tB\x7F" "C\xC3\xA9 ~"), "ABC ~");
}

TEST(Pdf417Compaction, EmptyTextEncodesNothing) {
    TPDF417 encoder;
    TCodeWords words{};
    EXPECT_FALSE(encoder.Encode(words, ""));
    EXPECT_EQ(encoder.fUsedCWords, 0);
    EXPECT_EQ(encoder.fFault, TPdf417Fault::EmptyText);
}

TEST(Pdf417Compaction, OverflowLeavesOnlyPadCodewords) {
    TPDF417 encoder;
    TCodeWords words;
    words.fill(kPadCodeWord);
    // 2000 bytes need about 1670 codewords: far past the 928 of a symbol.
    EXPECT_FALSE(encoder.Encode(words, std::string(2000, '\x01')));
    EXPECT_EQ(encoder.fFault, TPdf417Fault::DataTooLarge);
    EXPECT_EQ(encoder.fUsedCWords, 0);
    for (std::size_t i = 0; i < words.size(); ++i) ASSERT_EQ(words[i], kPadCodeWord) << i;
}

TEST(Pdf417Compaction, StepsRejectWhatTheyCannotEncode) {
    TCodeWords words{};
    TCodeWordWriter out(words);
    EXPECT_THROW(TPDF417::EncodeText("AB\x80", false, out), EPdf417Error);
    std::uint16_t group[15];
    EXPECT_THROW(TPDF417::NumToBase900("12a4", group), EPdf417Error);
    EXPECT_THROW(TPDF417::NumToBase900(std::string(45, '1'), group), EPdf417Error);
    EXPECT_THROW(TPDF417::NumToBase900("", group), EPdf417Error);
}

TEST(Pdf417Compaction, BytesToBase900IsTheBase900FormOf48Bits) {
    const unsigned char bytes[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::uint16_t out[5];
    ASSERT_EQ(TPDF417::BytesToBase900(bytes, out), 5);
    // 2^48 - 1 = 281474976710655 = 347*900^4 + 151*900^3 + 834*900^2 + 827*900 + 455
    std::uint64_t value = 0;
    for (std::uint16_t d : out) {
        EXPECT_LT(d, 900);
        value = value * 900 + d;
    }
    EXPECT_EQ(value, 281474976710655ull);
}

}  // namespace
}  // namespace Kel::Pdf417
