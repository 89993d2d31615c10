// Every symbol is read back by zxing-cpp: the round trip is the proof that
// compaction, error correction, row indicators, clusters and layout follow
// the standard.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "items/barcodes/pdf417/pdf417_symbol_support.h"

namespace Kel::Pdf417 {
namespace {

using Testing::Pdf417Symbols::BuildSymbol;
using Testing::Pdf417Symbols::Decode;
using Testing::Pdf417Symbols::Printable;
using Level = TKELPdf417CorrectionLevel;

// One named input for the round trip; the name labels failures.
struct TTextCase {
    const char* name;
    std::string text;
};

// The values wrap past 0xFF back to 0, so Binary(0, 256) holds every byte value exactly once.
std::string Binary(int from, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s.push_back(static_cast<char>((from + i) & 0xFF));
    return s;
}

// clang-format off
const std::vector<TTextCase> kTexts = {
    {"default item text",        "PdfCode"},
    {"single character",         "A"},
    {"upper only",               "HELLO WORLD"},
    {"lower latch",              "Hello world"},
    {"alpha shift from lower",   "aBc dEf gHi"},
    {"alpha latch from lower",   "abcDEFGhij"},
    {"mixed latch and back",     "AB12CD34ef56"},
    {"punct shift from alpha",   "ABC;DEF@GHI"},
    {"punct shift from lower",   "abc;def"},
    {"punct latch",              "AB;<>@[\\]_`~!\"|(){}?'CD"},
    {"punct shift from mixed",   "12!34"},
    {"punct latch from mixed",   "12!!34"},
    {"mixed or punct characters","A,B.C:D-E$F/G*H"},
    {"all printable ASCII",      [] { std::string s; for (int c = 32; c < 127; ++c) s.push_back(char(c)); return s; }()},
    {"control text characters",  "line1\r\nline2\ttab"},
    {"13 digits stay text",      "1234567890123"},
    {"14 digits go numeric",     "12345678901234"},
    {"44 digits, one group",     std::string(44, '7')},
    {"45 digits, two groups",    "1" + std::string(44, '0')},
    {"leading zeros numeric",    "00000000000000000001"},
    {"text then numeric",        "Order 123456789012345678 shipped"},
    {"numeric then text",        "98765432109876543210 ABC"},
    {"short text before digits", "AB12345678901234567"},
    {"binary 6-byte multiple",   Binary(0x80, 12)},
    {"binary with remainder",    Binary(0x80, 7)},
    {"binary single byte",       Binary(0xFF, 1)},
    {"all byte values",          Binary(0, 256)},
    {"text binary text",         "Hello\x01\x02\x03World"},
    {"binary then text tail",    "\x80\x81" "AB"},
    {"UTF-8 text",               "Caf\xC3\xA9 na\xC3\xAFve \xE2\x82\xAC 10"},
    {"zero byte inside",         std::string("AB\0CD", 5)},
    {"URL",                      "https://example.com/items?id=42&lang=en#top"},
};
// clang-format on

TEST(Pdf417Decode, TextsRoundTripThroughAReader) {
    // Each text is built into a symbol, read back, and must return the same bytes; Printable makes
    // control and high bytes visible in the messages.
    for (const auto& c : kTexts) {
        const auto symbol = BuildSymbol(c.text);
        ASSERT_TRUE(symbol.Ok) << c.name << ": " << symbol.Encoder.FaultText();
        const auto result = Decode(symbol.Matrix);
        EXPECT_TRUE(result.Ok) << c.name << " \"" << Printable(c.text) << "\": " << result.Error;
        EXPECT_EQ(result.Bytes, c.text) << c.name << ": read \"" << Printable(result.Bytes) << "\"";
    }
}

// Mixed texts drawn from pools that force every kind of switch: sub-mode
// shifts and latches next to each other, short and long digit runs, bytes
// between text. A fixed seed keeps failures reproducible.
TEST(Pdf417Decode, RandomMixedTextsRoundTrip) {
    // Seven pools: upper case, lower case, digits, punctuation, mixed-mode signs, control
    // characters, and bytes that include 0x00 and values above 0x7F.
    const std::string pools[] = {
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", "0123456789",
        ";<>@[\\]_`~!\"|(){}?'", "&#+%=^,:-.$/* ", "\r\n\t", std::string("\x00\x7F\x80\xC3\xFF\x1B", 6),
    };
    std::mt19937 random(417);
    for (int round = 0; round < 150; ++round) {
        std::string text;
        // Each text is made of 1 to 8 pieces, and each piece is drawn from one pool.
        const int pieces = 1 + static_cast<int>(random() % 8);
        for (int p = 0; p < pieces; ++p) {
            const std::string& pool = pools[random() % std::size(pools)];
            // Digit runs sometimes long enough for numeric compaction.
            const int length = 1 + static_cast<int>(random() % (pool.size() == 10 ? 30 : 6));
            for (int i = 0; i < length; ++i) text += pool[random() % pool.size()];
        }
        // The correction level is one of the enum's first ten values, so the error-correction path
        // varies with the text.
        const auto level = static_cast<Level>(random() % 10);
        const auto symbol = BuildSymbol(text, level);
        ASSERT_TRUE(symbol.Ok) << Printable(text);
        const auto result = Decode(symbol.Matrix);
        // One expectation covers both reading and bytes, and on failure it prints the text, what
        // was read and the reader's error.
        EXPECT_TRUE(result.Ok && result.Bytes == text)
            << "\"" << Printable(text) << "\" read as \"" << Printable(result.Bytes) << "\" "
            << result.Error;
    }
}

}  // namespace
}  // namespace Kel::Pdf417
