// Seeded random texts over whole character ranges: the shortest-plan search
// and the full-ASCII tables meet combinations no hand-written table has.

#include <gtest/gtest.h>

#include <random>

#include "items/barcodes/decode_support.h"
#include "items/barcodes/linear/linear_support.h"

namespace Kel::Testing::Barcodes {
namespace {

using Types::TKELBarType;
using Utils::TBarcode;

// A length from 1 to maxLength is drawn, but a digit run of up to six digits can take the text up
// to five characters past it.
std::string RandomText(std::mt19937& rng, int maxLength, int lowest, int highest) {
    std::uniform_int_distribution<int> length(1, maxLength);
    std::uniform_int_distribution<int> byte(lowest, highest);
    // Runs of digits make code set C worth it now and then.
    std::uniform_int_distribution<int> digitRun(0, 3);
    std::string text;
    const int n = length(rng);
    while (static_cast<int>(text.size()) < n) {
        // About one draw in four starts a digit run of 0 to 6 digits; a run of zero adds nothing
        // and the loop draws again.
        if (digitRun(rng) == 0) {
            for (int k = byte(rng) % 7; k > 0; --k) text += static_cast<char>('0' + byte(rng) % 10);
        } else {
            int c = byte(rng);
            // Bytes 0xF1 to 0xF3 are replaced with 'x', so random texts never hold them.
            if (c >= 0xF1 && c <= 0xF3) c = 'x';  // function characters are tested elsewhere
            text += static_cast<char>(c);
        }
    }
    return text;
}

struct TRange {
    TKELBarType Type;
    int Lowest;
    int Highest;
    std::string Formats;
};

TEST(RandomRoundTrip, DecoderReadsRandomTexts) {
    // A fixed seed makes every failing text reproducible.
    std::mt19937 rng(20261212);
    // Each symbology is paired with the byte range its full-ASCII mode covers and with the
    // decoder's format name.
    const std::vector<TRange> ranges = {{TKELBarType::btCODE128AUTO, 0, 255, "Code128"},
                                        {TKELBarType::btCODE93EX, 0, 127, "Code93"},
                                        {TKELBarType::btCODE39EX, 0, 127, "Code39"}};
    for (const auto& range : ranges) {
        for (int i = 0; i < 25; ++i) {
            const std::string text = RandomText(rng, 24, range.Lowest, range.Highest);
            const TEncoded encoded = Encode(range.Type, text, false);
            ASSERT_FALSE(encoded.Pattern.empty());
            TDecodeOptions options{.PixelsPerModule = 2, .Formats = range.Formats};
            // Only Code 39 asks the decoder for its extended reading, so that the text comes back
            // as the original bytes.
            options.Code39Extended = range.Type == TKELBarType::btCODE39EX;
            const auto result = DecodeModules(PatternModules(encoded.Pattern), options);
            ASSERT_TRUE(result.Ok) << testing::PrintToString(text) << ": " << Describe(result);
            // On a mismatch the chosen plan is printed, since most random cases run through the
            // planner.
            EXPECT_EQ(result.Bytes, text) << "plan " << static_cast<int>(encoded.Plan);
        }
    }
}

// Whatever the bytes, nothing crashes, and a text is valid exactly when it
// yields a pattern.
TEST(RandomRoundTrip, AnyBytesAreHandledSafely) {
    std::mt19937 rng(7);
    // Every bar type gets 40 texts, and each text is tried with all four flag combinations: bit 0
    // asks for a check, bit 1 ignores parentheses.
    for (int type = 0; type < Types::BarTypeCount; ++type) {
        for (int i = 0; i < 40; ++i) {
            const std::string text = RandomText(rng, 16, 0, 255);
            for (int flags = 0; flags < 4; ++flags) {
                const auto t = static_cast<TKELBarType>(type);
                const bool check = flags & 1, parentheses = flags & 2;
                const TEncoded encoded = Encode(t, text, check, parentheses);
                // IsValidCode must agree with whether the same arguments produced a pattern.
                EXPECT_EQ(TBarcode::IsValidCode(text, t, check, parentheses), !encoded.Pattern.empty())
                    << "type " << type << " " << testing::PrintToString(text);
            }
        }
    }
}

}  // namespace
}  // namespace Kel::Testing::Barcodes
