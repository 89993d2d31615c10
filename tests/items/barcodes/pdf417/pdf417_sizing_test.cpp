// Error-correction level choice, the four sizing requests and the capacity
// limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "items/barcodes/pdf417/pdf417_symbol_support.h"

namespace Kel::Pdf417 {
namespace {

using Level = TKELPdf417CorrectionLevel;

// Data counts up to 40 give level 2, 41 to 160 level 3, 161 to 320 level 4, and above that level
// 5. The pairs sit on both sides of each edge.
TEST(Pdf417Sizing, AutomaticLevelFollowsTheDataCount) {
    // clang-format off
    const std::vector<std::pair<int, int>> cases = {
        {1, 2}, {40, 2}, {41, 3}, {160, 3}, {161, 4}, {320, 4}, {321, 5}, {900, 5},
    };
    // clang-format on
    for (const auto& [count, level] : cases) {
        TPDF417 encoder;
        // Only the data count is set, since that is what GetCorrecLevel reads for Auto.
        encoder.fUsedCWords = count;
        EXPECT_EQ(encoder.GetCorrecLevel(Level::Auto), level) << count << " data codewords";
    }
    TPDF417 encoder;
    encoder.fUsedCWords = 500;
    // A fixed level passes through unchanged even with 500 data codewords. A value outside the
    // levels falls back to the automatic choice, which is 5 for 500.
    for (int level = 0; level <= 8; ++level)
        EXPECT_EQ(encoder.GetCorrecLevel(static_cast<Level>(level)), level);
    EXPECT_EQ(encoder.GetCorrecLevel(static_cast<Level>(200)), 5) << "out of range reads as Auto";
}

TEST(Pdf417Sizing, AutomaticLevelOnRealTexts) {
    // 78 upper-case letters pack into 39 codewords; with the length descriptor 40.
    const auto at40 = Testing::Pdf417Symbols::BuildSymbol(std::string(78, 'Q'));
    ASSERT_TRUE(at40.Ok);
    EXPECT_EQ(at40.Encoder.fUsedCWords, 40);
    EXPECT_EQ(at40.Encoder.fNumErrorCWords, 8);
    // The 41st data codeword moves Auto from level 2, with 8 check codewords, to level 3, with 16.
    const auto at41 = Testing::Pdf417Symbols::BuildSymbol(std::string(80, 'Q'));
    ASSERT_TRUE(at41.Ok);
    EXPECT_EQ(at41.Encoder.fUsedCWords, 41);
    EXPECT_EQ(at41.Encoder.fNumErrorCWords, 16);
}

// ok is what AdjustSize must return. cols and rows are what it must write, and both are 0 on
// failure.
struct TAdjustCase {
    const char* name;
    int errors, data, reqCols, reqRows;
    bool ok;
    int cols, rows;
};

// Worked cases: 8 + 10 = 18 codewords fill 3 × 6 exactly. With 2 columns fixed the rows become 10,
// not 9, yet 2 × 9 given in full is accepted. 64 + 864 = 928 becomes 29 × 32. 30 × 90 is cut to 30
// rows, because 30 × 31 = 930 passes 928. 2 × 8 = 16 is less than 18, so that case fails.
TEST(Pdf417Sizing, AdjustSizeRequests) {
    // clang-format off
    const std::vector<TAdjustCase> cases = {
        // name                          E    D   reqC reqR  ok     C   R
        {"automatic, small",             2,   8,   0,   0, true,   2,  5},
        {"automatic, exact fit",         8,  10,   0,   0, true,   3,  6},
        {"automatic, one codeword",      2,   1,   0,   0, true,   1,  3},
        {"automatic, 928 codewords",    64, 864,   0,   0, true,  29, 32},
        {"columns fixed, strictly more", 8,  10,   2,   0, true,   2, 10},
        {"columns fixed, minimum rows",  2,   1,   5,   0, true,   5,  3},
        {"rows fixed, strictly more",    8,  10,   0,   5, true,   4,  5},
        {"rows fixed, kept as asked",    8,  10,   0,  40, true,   1, 40},
        {"both fixed",                   8,  10,   3,   6, true,   3,  6},
        {"both fixed, exact fit",        8,  10,   2,   9, true,   2,  9},
        {"columns clamp to 30",          8,  10,  35,   0, true,  30,  3},
        {"rows clamp to 90",             8,  10,   0, 100, true,   1, 90},
        {"rows below 3 become 3",        2,   1,   1,   1, true,   1,  3},
        {"beyond 928 loses rows",        8,  10,  30,  90, true,  30, 30},
        {"both fixed, too small",        8,  10,   2,   8, false,  0,  0},
        {"one column cannot hold it",   64, 100,   1,   0, false,  0,  0},
        {"three rows cannot hold it",   64, 900,   0,   3, false,  0,  0},
        {"more than 928 in all",        64, 865,   0,   0, false,  0,  0},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Starting both at −1 shows that AdjustSize writes both outputs, even when it fails.
        int cols = -1;
        int rows = -1;
        EXPECT_EQ(TPDF417::AdjustSize(cols, rows, c.errors, c.data, c.reqCols, c.reqRows), c.ok)
            << c.name;
        EXPECT_EQ(cols, c.cols) << c.name;
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

// Every data count is tried with the check counts of levels 0, 2, 5 and 8 (2, 8, 64, 512), as long
// as the total stays within kMaxSymbolCodeWords. The automatic shape must hold the data and stay
// inside every limit.
TEST(Pdf417Sizing, AutomaticSizeNeverLeavesTheLimits) {
    for (int errors : {2, 8, 64, 512}) {
        for (int data = 1; data + errors <= kMaxSymbolCodeWords; ++data) {
            int cols = 0;
            int rows = 0;
            ASSERT_TRUE(TPDF417::AdjustSize(cols, rows, errors, data, 0, 0)) << data;
            // Capacity minus the check codewords must cover the data; any surplus is filled with
            // padding.
            EXPECT_GE(cols * rows - errors, data);
            EXPECT_LE(cols * rows, kMaxSymbolCodeWords);
            EXPECT_TRUE(cols >= 1 && cols <= kMaxColumns && rows >= kMinRows && rows <= kMaxRows);
        }
    }
}

// The longest run of 0xA5 bytes that fits a symbol at the given level.
std::size_t LongestBinary(Level level) {
    // Binary search with lo a length that builds and hi one that fails, assuming 1 byte fits and
    // 3000 bytes do not. It stops at hi = lo + 1, so lo is the longest length that fits.
    std::size_t lo = 1;
    std::size_t hi = 3000;
    while (lo + 1 < hi) {
        const std::size_t mid = (lo + hi) / 2;
        // A fresh encoder and codeword array are made on every try, so each try starts from
        // nothing.
        TPDF417 encoder;
        TCodeWords words{};
        (encoder.Build(words, std::string(mid, '\xA5'), level) ? lo : hi) = mid;
    }
    return lo;
}

TEST(Pdf417Sizing, CapacityBoundaryReadsAndOneMoreFails) {
    for (Level level : {Level::Level0, Level::Auto, Level::Level8}) {
        const std::size_t longest = LongestBinary(level);
        const auto full = Testing::Pdf417Symbols::BuildSymbol(std::string(longest, '\xA5'), level);
        ASSERT_TRUE(full.Ok);
        EXPECT_LE(full.Encoder.fCols, kMaxColumns);
        EXPECT_LE(full.Encoder.fRows, kMaxRows);
        EXPECT_LE(full.Encoder.fCols * full.Encoder.fRows, kMaxSymbolCodeWords);
        // Used plus check codewords above kMaxSymbolCodeWords − 6 leaves fewer than six codewords
        // spare, so the limit reached is the codeword count.
        EXPECT_GT(full.Encoder.fUsedCWords + full.Encoder.fNumErrorCWords, kMaxSymbolCodeWords - 6)
            << "the boundary is where the codewords run out";
        const auto result = Testing::Pdf417Symbols::Decode(full.Matrix);
        EXPECT_TRUE(result.Ok && result.Bytes == std::string(longest, '\xA5'))
            << longest << " bytes at level " << full.Encoder.fErrorLevel << ": " << result.Error;

        // One byte more must fail, leaving only the fault, with no shape and no codewords.
        const auto over = Testing::Pdf417Symbols::BuildSymbol(std::string(longest + 1, '\xA5'), level);
        EXPECT_FALSE(over.Ok);
        EXPECT_EQ(over.Encoder.fFault, TPdf417Fault::DataTooLarge);
        EXPECT_FALSE(over.Encoder.FaultText().empty());
        EXPECT_EQ(over.Encoder.fCols, 0);
        EXPECT_EQ(over.Encoder.fRows, 0);
        EXPECT_TRUE(std::all_of(over.CodeWords.begin(), over.CodeWords.end(),
                                [](std::uint16_t w) { return w == kPadCodeWord; }))
            << "a failed build leaves no codewords behind";
    }
}

// Digits, letters and control bytes far past capacity. BuildSymbol lays out modules only after
// Build succeeds, so the matrix stays empty.
TEST(Pdf417Sizing, OverlongTextsFailWithoutASymbol) {
    for (const std::string& text : {std::string(5000, '9'), std::string(100000, 'x'),
                                    std::string(2000, '\x01')}) {
        const auto symbol = Testing::Pdf417Symbols::BuildSymbol(text);
        EXPECT_FALSE(symbol.Ok);
        EXPECT_EQ(symbol.Encoder.fFault, TPdf417Fault::DataTooLarge);
        EXPECT_TRUE(symbol.Matrix.fModules.empty());
    }
}

TEST(Pdf417Sizing, RequestedSizeTooSmallIsAFault) {
    // 200 letters cannot fit in 2 × 3 = 6 codewords. A requested shape that is too small reports
    // the same DataTooLarge fault as an overlong text.
    const auto symbol = Testing::Pdf417Symbols::BuildSymbol(std::string(200, 'a'), Level::Auto, 2, 3);
    EXPECT_FALSE(symbol.Ok);
    EXPECT_EQ(symbol.Encoder.fFault, TPdf417Fault::DataTooLarge);
}

TEST(Pdf417Sizing, EmptyTextIsAFault) {
    const auto symbol = Testing::Pdf417Symbols::BuildSymbol("");
    EXPECT_FALSE(symbol.Ok);
    EXPECT_EQ(symbol.Encoder.fFault, TPdf417Fault::EmptyText);
}

TEST(Pdf417Sizing, SymbolLengthDescriptorAndPadding) {
    const auto symbol = Testing::Pdf417Symbols::BuildSymbol("AB", Level::Level0, 4, 5);
    ASSERT_TRUE(symbol.Ok);
    // 20 codewords, 2 of them error correction: descriptor 18.
    EXPECT_EQ(symbol.CodeWords[0], 18);
    // In text compaction A is 0 and B is 1, and a pair packs as 30 · first + second: 0 · 30 + 1 =
    // 1.
    EXPECT_EQ(symbol.CodeWords[1], 0 * 30 + 1);
    // Positions 2 to 17 hold padding, since the descriptor counts itself, the data and the
    // padding.
    for (int i = 2; i < 18; ++i) EXPECT_EQ(symbol.CodeWords[i], kPadCodeWord) << i;
}

}  // namespace
}  // namespace Kel::Pdf417
