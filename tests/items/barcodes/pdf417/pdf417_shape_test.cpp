// Levels, sizes and the truncated form, each read back by zxing-cpp.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/barcodes/pdf417/pdf417_symbol_support.h"

namespace Kel::Pdf417 {
namespace {

using Testing::Pdf417Symbols::BuildSymbol;
using Testing::Pdf417Symbols::Decode;
using Level = TKELPdf417CorrectionLevel;

const std::string kSample = "Lavix PDF417 sample 2026-12-12, lot 0042/B";

TEST(Pdf417Shape, EveryFixedLevelReads) {
    for (int level = 0; level <= 8; ++level) {
        const auto symbol = BuildSymbol(kSample, static_cast<Level>(level));
        ASSERT_TRUE(symbol.Ok) << "level " << level;
        EXPECT_EQ(symbol.Encoder.fErrorLevel, level);
        // Each fixed level is kept as asked and gives 2 << level check codewords: 2 at level 0,
        // 512 at level 8.
        EXPECT_EQ(symbol.Encoder.fNumErrorCWords, 2 << level);
        const auto result = Decode(symbol.Matrix);
        EXPECT_TRUE(result.Ok && result.Bytes == kSample)
            << "level " << level << ": " << Testing::Pdf417Symbols::Printable(result.Bytes) << " " << result.Error;
    }
}

// A zero in cols or rows means the encoder chooses that dimension and the test does not check it.
struct TSizeCase {
    const char* name;
    std::string text;
    int reqCols, reqRows;
    int cols, rows;  // expected shape
};

// clang-format off
const std::vector<TSizeCase> kSizes = {
    {"automatic",            kSample,              0,  0,  0,  0},
    {"columns fixed",        kSample,              2,  0,  2,  0},
    {"rows fixed",           kSample,              0, 10,  0, 10},
    {"both fixed",           kSample,              5, 12,  5, 12},
    {"one column",           "A",                  1,  0,  1,  0},
    {"thirty columns",       kSample,             30,  0, 30,  3},
    {"ninety rows",          kSample,              0, 90,  1, 90},
    {"widest and tallest",   kSample,             30, 30, 30, 30},
};
// clang-format on

TEST(Pdf417Shape, RequestedSizesReadAndHold) {
    for (const auto& c : kSizes) {
        const auto symbol = BuildSymbol(c.text, Level::Auto, c.reqCols, c.reqRows);
        ASSERT_TRUE(symbol.Ok) << c.name;
        // For the sample, thirty columns need only the minimum three rows, and ninety rows leave
        // room for a single column.
        if (c.cols) {
            EXPECT_EQ(symbol.Encoder.fCols, c.cols) << c.name;
        }
        if (c.rows) {
            EXPECT_EQ(symbol.Encoder.fRows, c.rows) << c.name;
        }
        // The matrix holds one row per symbol row; rows are only stretched when Decode hands them
        // to the reader.
        EXPECT_EQ(symbol.Matrix.fHeight, symbol.Encoder.fRows) << c.name;
        // The full width is start, left indicator, data columns, right indicator and stop, each 17
        // modules, plus one extra stop bar: 2 columns give 6 · 17 + 1 = 103.
        EXPECT_EQ(symbol.Matrix.fWidth, (symbol.Encoder.fCols + 4) * 17 + 1) << c.name;
        const auto result = Decode(symbol.Matrix);
        EXPECT_TRUE(result.Ok && result.Bytes == c.text) << c.name << ": " << result.Error;
    }
}


TEST(Pdf417Shape, TruncatedFormReadsAndIsNarrower) {
    // Letters, a long digit run and control bytes, each built at one, three and twelve columns.
    for (const std::string& text : {kSample, std::string("1234567890123456789012345"),
                                    std::string("\x01\x02\x03 binary")}) {
        for (int cols : {1, 3, 12}) {
            const auto symbol = BuildSymbol(text, Level::Auto, cols, 0, true);
            ASSERT_TRUE(symbol.Ok);
            // start, left row indicator, data, one-module stop bar
            EXPECT_EQ(symbol.Matrix.fWidth, (cols + 2) * 17 + 1);
            // The encoder's own width count must agree with the matrix: 3 columns give 5 · 17 + 1
            // = 86.
            EXPECT_EQ(symbol.Encoder.fXCount, symbol.Matrix.fWidth);
            const auto result = Decode(symbol.Matrix);
            EXPECT_TRUE(result.Ok && result.Bytes == text)
                << cols << " columns, truncated: " << result.Error;
        }
    }
}

}  // namespace
}  // namespace Kel::Pdf417
