// Reed–Solomon over GF(929): the codewords of every level form a multiple of
// the generator polynomial, and a reader repairs damage up to the level's
// strength with the codewords we computed.

#include <gtest/gtest.h>

#include <string>

#include "items/barcodes/pdf417/pdf417_ecc.h"
#include "items/barcodes/pdf417/pdf417_error.h"
#include "items/barcodes/pdf417/pdf417_symbol_support.h"

namespace Kel::Pdf417 {
namespace {

using Level = TKELPdf417CorrectionLevel;

// Value at x of the polynomial whose first coefficient is the highest degree.
int Evaluate(const std::uint16_t* words, int count, int x) {
    long long value = 0;
    // Horner's rule, reduced modulo 929 at every step so the value stays a residue before the next
    // multiply: for words {1, 2} at x = 3 it gives 1, then 1·3 + 2 = 5.
    for (int i = 0; i < count; ++i) value = (value * x + words[i]) % 929;
    return static_cast<int>(value);
}

// Each level's full block of cols·rows codewords, data and check alike, is read as one polynomial
// and must be zero at 3^1 through 3^k, where k is that level's count of check codewords.
TEST(Pdf417Ecc, EveryLevelVanishesAtTheGeneratorRoots) {
    for (int level = 0; level <= 8; ++level) {
        const auto symbol = Testing::Pdf417Symbols::BuildSymbol("Reed-Solomon check 0123", static_cast<Level>(level));
        ASSERT_TRUE(symbol.Ok) << level;
        const int total = symbol.Encoder.fCols * symbol.Encoder.fRows;
        int root = 1;
        for (int i = 1; i <= symbol.Encoder.fNumErrorCWords; ++i) {
            // Powers of 3 are built one step at a time (3, 9, 27, ...), the same roots the level-0
            // generator below is made of.
            root = root * 3 % 929;
            ASSERT_EQ(Evaluate(symbol.CodeWords.data(), total, root), 0)
                << "level " << level << ", root 3^" << i;
        }
    }
}

TEST(Pdf417Ecc, ReaderRepairsDamagedCodewords) {
    const std::string text = "Damage me: 4711 0815 ABCDEF";
    const auto symbol = Testing::Pdf417Symbols::BuildSymbol(text, Level::Level4);  // 32 check codewords
    ASSERT_TRUE(symbol.Ok);
    const int total = symbol.Encoder.fCols * symbol.Encoder.fRows;
    // Twelve changed codewords already use 24 of the 32 check codewords, since each error at an
    // unknown place costs two.
    for (int damaged : {1, 5, 12}) {
        TCodeWords words = symbol.CodeWords;
        for (int k = 0; k < damaged; ++k) {
            // Positions step by 7 from 1 (1, 8, 15, ...). Each value moves by 100 + k modulo 929,
            // so it changes but stays a legal codeword value.
            const int at = (k * 7 + 1) % total;
            words[static_cast<std::size_t>(at)] = static_cast<std::uint16_t>((words[static_cast<std::size_t>(at)] + 100 + k) % 929);
        }
        TPdf417Matrix matrix;
        // The damaged codewords are laid out again with the encoder's own shape and level, in the
        // full form, so they are the only thing that differs from the clean symbol.
        LayoutSymbol(words.data(), symbol.Encoder.fCols, symbol.Encoder.fRows,
                     symbol.Encoder.fErrorLevel, false, matrix);
        const auto result = Testing::Pdf417Symbols::Decode(matrix);
        EXPECT_TRUE(result.Ok && result.Bytes == text) << damaged << " damaged: " << result.Error;
    }
}

TEST(Pdf417Ecc, GeneratorOfLevelZero) {
    // (x - 3)(x - 9) = x^2 - 12x + 27
    const auto g = detail::GeneratorCoefficients(0);
    // The two coefficients are stored lowest degree first, with the leading 1 left out; −12 is
    // kept as its residue, 929 − 12 = 917.
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0], 27);
    EXPECT_EQ(g[1], 929 - 12);
}

// The level must lie in 0..8 and the count must be positive. A count of 500 together with level
// 8's 512 check codewords passes 928.
TEST(Pdf417Ecc, RejectsImpossibleRequests) {
    TCodeWords words{};
    EXPECT_THROW(TPDF417::CalculateECC(words, 10, 9), EPdf417Error);
    EXPECT_THROW(TPDF417::CalculateECC(words, 10, -1), EPdf417Error);
    EXPECT_THROW(TPDF417::CalculateECC(words, 500, 8), EPdf417Error);
    EXPECT_THROW(TPDF417::CalculateECC(words, 0, 2), EPdf417Error);
}

TEST(Pdf417Ecc, LayoutRejectsShapesNoSymbolHas) {
    TCodeWords words{};
    // Every codeword holds a legal value, so each throw below comes from the shape, the level or
    // the one value later set to 929.
    words.fill(900);
    TPdf417Matrix matrix;
    // 31 columns exceed 30, 2 rows are under 3, 30 × 31 = 930 codewords exceed 928, and level 9 is
    // out of range.
    EXPECT_THROW(LayoutSymbol(words.data(), 31, 3, 2, false, matrix), EPdf417Error);
    EXPECT_THROW(LayoutSymbol(words.data(), 1, 2, 2, false, matrix), EPdf417Error);
    EXPECT_THROW(LayoutSymbol(words.data(), 30, 31, 2, false, matrix), EPdf417Error);
    EXPECT_THROW(LayoutSymbol(words.data(), 2, 3, 9, false, matrix), EPdf417Error);
    // 929 is one past the largest codeword value, 928.
    words[3] = 929;
    EXPECT_THROW(LayoutSymbol(words.data(), 2, 3, 2, false, matrix), EPdf417Error);
}

}  // namespace
}  // namespace Kel::Pdf417
