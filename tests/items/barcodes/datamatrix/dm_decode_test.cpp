// Every symbol must read back, byte for byte, with an independent decoder.
#include <gtest/gtest.h>

#include <random>

#include "items/barcodes/datamatrix/dm_encodation.h"
#include "items/barcodes/datamatrix/dm_test_support.h"

namespace Kel::Testing::DataMatrixSymbols {
using namespace Kel::Datamatrix;
namespace {

using Kel::Testing::Barcodes::Describe;

// Lower-case letters cost one ASCII codeword each and never draw Base 256.
std::string Letters(std::size_t n, int seed = 0) {
    std::string s;
    // Letter i is 'a' + (i * 7 + seed) mod 26. Because 7 shares no factor with 26, all 26 letters
    // appear before any letter repeats. With seed 0 the text starts a, h, o, v, c, where 28 mod 26
    // = 2 gives c.
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + (i * 7 + static_cast<std::size_t>(seed)) % 26);
    return s;
}

// Fills every size exactly, requested by name and found by automatic sizing.
TEST(DmDecode, EverySizeReadsBack) {
    const auto params = ECC200SymbolParams();
    // Index 0 is skipped. Each later entry is one fixed size, and its Size value is passed to
    // Encode below.
    for (std::size_t i = 1; i < params.size(); ++i) {
        const auto& p = params[i];
        SCOPED_TRACE(std::to_string(p.Rows) + "x" + std::to_string(p.Cols));
        // DataLength letters make exactly DataLength codewords, so the data fills the size with no
        // padding. The seed i changes the content from one size to the next.
        const std::string text = Letters(static_cast<std::size_t>(p.DataLength), static_cast<int>(i));
        const TSymbol requested = Encode(text, p.Size);
        // An ASSERT leaves the whole test on a mismatch, so the sizes after a failing one are not
        // checked.
        ASSERT_EQ(requested.Rows, p.Rows);
        ASSERT_EQ(requested.Cols, p.Cols);
        const auto result = Decode(requested);
        ASSERT_TRUE(result.Ok) << Describe(result);
        EXPECT_EQ(result.Bytes, text);
        const bool rectangular = p.Rows != p.Cols;
        // Automatic sizing is told only the shape that matches this size, and it must still choose
        // the same rows and columns. Equal Modules then shows that the whole symbol is identical,
        // not just its size.
        const TSymbol automatic = Encode(text, TECC200Size::ecc200_Autosize,
                                         rectangular ? TECC200Shape::ecc200_Rectangle : TECC200Shape::ecc200_Square);
        EXPECT_EQ(automatic.Rows, p.Rows);
        EXPECT_EQ(automatic.Cols, p.Cols);
        EXPECT_EQ(automatic.Modules, requested.Modules);
    }
}

TEST(DmDecode, PartlyFilledSymbolsWithPaddingReadBack) {
    // The lengths run from 1 to 1400 letters. One letter in a 10 x 10 symbol, which holds 3
    // codewords, leaves two pad codewords. 1400 stays under the 1558 codewords the largest size
    // holds.
    for (std::size_t n : {1u, 4u, 9u, 100u, 600u, 1400u}) {
        const std::string text = Letters(n, 3);
        const TSymbol s = Encode(text);
        const auto result = Decode(s);
        ASSERT_TRUE(result.Ok) << n << ": " << Describe(result);
        EXPECT_EQ(result.Bytes, text);
    }
}

TEST(DmDecode, EncodationsReadBack) {
    struct TCase {
        const char* Name;
        std::string Text;
        int Rows;
    };
    // clang-format off
    const std::vector<TCase> cases = {
        {"digit pairs",         "123456",                           10},
        {"odd digit count",     "1234567",                          12},
        {"digits and letters",  "A1B22C333D4444",                   16},
        {"upper shift",         "caf\xE9 \xFC" "ber",               16},
        {"base 256 latch",      "\xE9\xE9\xE9\xE9",                 14},
        {"base 256 then ascii", "\x80\x81\x82\x83\x84\x85 and 0123456789 text", 22},
        {"binary with nul",     std::string("\x00\xFF\x01\xFE\x02\xFD\x03\xFC", 8), 16},
        {"long base 256",       std::string(300, '\xC4'),           0},
        {"controls",            "\t\r\n\x1B\x7F",                   12},
        {"default item text",   "DMatrix",                          14},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TSymbol s = Encode(c.Text);
        // A Rows of 0 skips the size check; only the long Base 256 case uses it.
        if (c.Rows) EXPECT_EQ(s.Rows, c.Rows);
        const auto result = Decode(s);
        ASSERT_TRUE(result.Ok) << Describe(result);
        EXPECT_EQ(result.Bytes, c.Text);
    }
}

TEST(DmDecode, LargestSymbolReadsBack) {
    // Each text is exactly the 1558 data codewords of 144 x 144: 3116 digits as 1558 pairs, 1558
    // letters, or 1555 high bytes plus the Base 256 latch and two length codewords. One more
    // character gives MakeCodeword Error in the encoder tests.
    for (const std::string& text : {std::string(3116, '7'), Letters(1558, 5), std::string(1555, '\xA7')}) {
        const TSymbol s = Encode(text);
        ASSERT_EQ(s.Rows, 144);
        const auto result = Decode(s);
        ASSERT_TRUE(result.Ok) << Describe(result);
        EXPECT_EQ(result.Bytes, text);
    }
}

// The C40, Text, X12 and EDIFACT encoders are not used for symbols, but they
// must still write what a reader understands.
TEST(DmDecode, OtherEncodersReadBackWhenDriven) {
    struct TCase {
        std::string Text;
        std::uint8_t Latch;
    };
    // clang-format off
    const std::vector<TCase> cases = {
        {"AIMAIMAIM",                         detail::kLatchC40},
        {"ABCDEFGHIJKLMNOP!QRSTUVW",          detail::kLatchC40},
        {"hello world and more text",         detail::kLatchText},
        {"lower case text, Upper Case",       detail::kLatchText},
        {"***>>>***>>>***>>>",                detail::kLatchX12},
        {"A*B>C*D>E*F>G*H>",                  detail::kLatchX12},
        {"***>>>***>>>***>>>AB",              detail::kLatchX12},
        {".A.B.C.D.E.F.G.H.I.J.K.L",          detail::kLatchEdifact},
        {".A.B.C.D.E.F.G.H.I.J.K.L.M",        detail::kLatchEdifact},
        {".A.B.C.D.E.F.G.H.I.J.K.L.M.",       detail::kLatchEdifact},
        {"ABCDEFGHIJKL\xE9MNOPQRSTUVW\xE9",   detail::kLatchC40},
        {"\xE9" "ABCDEFGHIJKL",               detail::kLatchC40},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // AllModes lets the look-ahead choose the C40, Text, X12 and EDIFACT encoders. Finding the
        // expected latch codeword shows that the intended encoder actually ran.
        const auto codewords = detail::MakeCodewords(AsBytes(c.Text), detail::TModeChoice::AllModes);
        EXPECT_NE(std::find(codewords.begin(), codewords.end(), c.Latch), codewords.end());
        // FromCodewords pads, adds error correction and places the modules itself. Encode would
        // make its own codewords instead of these.
        const auto result = Decode(FromCodewords(codewords));
        ASSERT_TRUE(result.Ok) << Describe(result);
        EXPECT_EQ(result.Bytes, c.Text);
    }
}

// Random bytes of every kind and length, each must read back.
TEST(DmDecode, RandomDataReadsBack) {
    // A fixed seed gives the same 40 cases on every run, so the trace is enough to repeat a
    // failure.
    std::mt19937 random(2026);
    for (int i = 0; i < 40; ++i) {
        // The kinds are: 0 digits; 1 printable ASCII from 32 to 126; 2 any byte; 3 digits two
        // times in three, otherwise bytes 128 to 255.
        const int kind = static_cast<int>(random() % 4);
        // Cases 0, 8, 16, 24 and 32 take up to 1199 bytes and the rest up to 89. A length of 0 can
        // occur and must read back as empty.
        const std::size_t length = random() % (i % 8 == 0 ? 1200 : 90);
        std::string text;
        for (std::size_t k = 0; k < length; ++k) {
            const auto r = random();
            text += static_cast<char>(kind == 0 ? '0' + r % 10 : kind == 1 ? 32 + r % 95 : kind == 2 ? r % 256
                                                                                                   : (r % 3 ? '0' + r % 10 : 128 + r % 128));
        }
        SCOPED_TRACE("case " + std::to_string(i) + ", kind " + std::to_string(kind) + ", " + std::to_string(length) + " bytes");
        // A rectangle is asked for only in every third case and only under 20 bytes. Even 19 bytes
        // that each need an upper shift make 38 codewords, within the 49 that 16 x 48 holds.
        const TSymbol s = Encode(text, TECC200Size::ecc200_Autosize,
                                 i % 3 == 0 && length < 20 ? TECC200Shape::ecc200_Rectangle : TECC200Shape::ecc200_Square);
        const auto result = Decode(s);
        ASSERT_TRUE(result.Ok) << Describe(result);
        EXPECT_EQ(result.Bytes, text);
    }
}

}  // namespace
}  // namespace Kel::Testing::DataMatrixSymbols
