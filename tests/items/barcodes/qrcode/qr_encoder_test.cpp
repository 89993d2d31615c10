/*
 * Checks the QR encoder one stage at a time: mode choice and content filtering, bit packing for
 * each mode, header with terminator and padding, version choice, and failure past version 40. It
 * also checks mask choice against fully built matrices, the four penalty rules on small drawn
 * pictures, and that encoding on several threads gives the same results. Capacity is defined
 * outside the anonymous namespace, so the decoding tests use it too to reach version limits.
 */
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "core/errors.h"
#include "items/barcodes/qrcode/qr_mask_util.h"
#include "items/barcodes/qrcode/qr_matrix_util.h"
#include "items/barcodes/qrcode/qr_test_support.h"

namespace Kel::Testing::QrSymbols {
using namespace Kel::Qrcode;

// Counts the bits left after the 4-bit mode indicator and the count field, then turns them into
// characters. In numeric mode 10 bits carry 3 digits, a 7-bit tail holds 2 and a 4-bit tail 1. In
// alphanumeric mode 11 bits carry 2 characters and a 6-bit tail 1. Bytes take 8 bits each. With 19
// data codewords: 152 − 4 − 10 = 138 bits, which is 13 groups of 3 plus 2 digits from the 8 left
// over, 41 digits.
int Capacity(TMode mode, int version) {
    const int bits = 8 * TVersion::GetVersionForNumber(version).GetECBlocksForLevel({}).TotalDataCodewords() - 4 -
                     CharacterCountBits(mode, version);
    switch (mode) {
        case TMode::qmNumeric: return bits / 10 * 3 + (bits % 10 >= 7 ? 2 : bits % 10 >= 4 ? 1 : 0);
        case TMode::qmAlphanumeric: return bits / 11 * 2 + (bits % 11 >= 6 ? 1 : 0);
        default: return bits / 8;
    }
}

namespace {

// Reads a bit array back as its byte string, so results compare as text.
std::string Bytes(const TBitArray& bits) { return {bits.Bytes().begin(), bits.Bytes().end()}; }

// Automatic picks numeric for digits only and alphanumeric for the 45-character set. Otherwise it
// picks byte mode, with ISO88591 while every character is at most U+00FF, and UTF8NoBOM beyond
// that or for empty text.
TEST(QrMode, AutomaticPicksTheNarrowestModeAndResolvesTheEncoding) {
    struct TCase {
        std::string Text;
        TMode Mode;
        TQRCodeEncoding Encoding;
    };
    // clang-format off
    const std::vector<TCase> cases = {
        {"12345",           TMode::qmNumeric,      TQRCodeEncoding::Automatic},
        {"HELLO WORLD",     TMode::qmAlphanumeric, TQRCodeEncoding::Automatic},
        {"A-1.5%",          TMode::qmAlphanumeric, TQRCodeEncoding::Automatic},
        {"hello",           TMode::qmByte,         TQRCodeEncoding::ISO88591},
        {"\xC3\xBF",        TMode::qmByte,         TQRCodeEncoding::ISO88591},   // U+00FF still fits a byte
        {"\xC4\x80",        TMode::qmByte,         TQRCodeEncoding::UTF8NoBOM},  // U+0100 does not
        {"",                TMode::qmByte,         TQRCodeEncoding::UTF8NoBOM},
    };
    // clang-format on
    for (const auto& c : cases) {
        TQRCodeEncoding encoding = TQRCodeEncoding::Automatic;
        EXPECT_EQ(TEncoder::ChooseMode(c.Text, encoding), c.Mode) << c.Text;
        EXPECT_EQ(encoding, c.Encoding) << c.Text;
    }
    // A forced encoding fixes its mode even for text it cannot carry, and ChooseMode leaves the
    // encoding as it was given.
    for (auto [encoding, mode] : {std::pair{TQRCodeEncoding::Numeric, TMode::qmNumeric},
                                  std::pair{TQRCodeEncoding::Alphanumeric, TMode::qmAlphanumeric},
                                  std::pair{TQRCodeEncoding::ISO88591, TMode::qmByte},
                                  std::pair{TQRCodeEncoding::UTF8NoBOM, TMode::qmByte},
                                  std::pair{TQRCodeEncoding::UTF8BOM, TMode::qmByte}}) {
        const TQRCodeEncoding before = encoding;
        EXPECT_EQ(TEncoder::ChooseMode("abc", encoding), mode);
        EXPECT_EQ(encoding, before);
    }
}

TEST(QrMode, FilterDropsWhatTheModeCannotCarry) {
    // Filtering drops what the mode cannot carry: letters under numeric, lower case under
    // alphanumeric, and characters beyond U+00FF under ISO88591, which still keeps é as its UTF-8
    // bytes. UTF8BOM keeps everything.
    EXPECT_EQ(TEncoder::FilterContent("a0b1 9", TMode::qmNumeric, TQRCodeEncoding::Numeric), "019");
    EXPECT_EQ(TEncoder::FilterContent("abc0 DEF0", TMode::qmAlphanumeric, TQRCodeEncoding::Alphanumeric), "0 DEF0");
    EXPECT_EQ(TEncoder::FilterContent("a\xC3\xA9\xE2\x82\xAC", TMode::qmByte, TQRCodeEncoding::ISO88591), "a\xC3\xA9");
    EXPECT_EQ(TEncoder::FilterContent("a\xE2\x82\xAC", TMode::qmByte, TQRCodeEncoding::UTF8BOM), "a\xE2\x82\xAC");
}

TEST(QrMode, ByteEncodingsWriteTheirExactSequences) {
    struct TCase {
        TQRCodeEncoding Encoding;
        std::string Text;
        std::string Bytes;
    };
    // clang-format off
    const std::vector<TCase> cases = {
        {TQRCodeEncoding::ISO88591,  "A\xC3\xA9",       "A\xE9"},
        {TQRCodeEncoding::UTF8NoBOM, "A\xC3\xA9",       "\xEF\xBB\xBF" "A\xC3\xA9"},
        {TQRCodeEncoding::UTF8BOM,   "A\xC3\xA9",       "A\xC3\xA9"},
        {TQRCodeEncoding::UTF8BOM,   "\xE9",            "\xC3\xA9"},  // a stray Latin-1 byte is read as its letter
        {TQRCodeEncoding::UTF8NoBOM, "",                "\xEF\xBB\xBF"},
    };
    // clang-format on
    for (const auto& c : cases) {
        TBitArray bits;
        // The returned count is the number of bytes written, any BOM included: 3 for empty text
        // under UTF8NoBOM.
        const int count = TEncoder::Append8BitBytes(c.Text, c.Encoding, bits);
        EXPECT_EQ(Bytes(bits), c.Bytes);
        EXPECT_EQ(count, static_cast<int>(c.Bytes.size()));
    }
}

TEST(QrMode, NumericAndAlphanumericGroupsFollowTheStandard) {
    TBitArray numeric;
    TEncoder::AppendNumericBytes("01234567", numeric);  // 012 345 67 -> 10 + 10 + 7 bits
    ASSERT_EQ(numeric.Size(), 27);
    // The 27 bits fill four bytes; the last holds three data bits followed by zeros.
    EXPECT_EQ(Bytes(numeric), std::string("\x03\x15\x98\x60", 4));
    TBitArray alnum;
    // In the 45-character table A = 10, C = 12, - = 41, 4 = 4 and 2 = 2, giving 462 and 1849 in 11
    // bits each, then 2 in 6 bits.
    TEncoder::AppendAlphanumericBytes("AC-42", alnum);  // (10*45+12) (41*45+4) 2 -> 11 + 11 + 6 bits
    ASSERT_EQ(alnum.Size(), 28);
    EXPECT_EQ(Bytes(alnum), std::string("\x39\xDC\xE4\x20", 4));
}

TEST(QrEncode, HeaderAndPaddingOfASmallSymbol) {
    // "01234567" at version 1-L: mode 0001, count 0000001000, data, terminator,
    // then 0xEC 0x11 ... up to 19 data codewords (the standard's worked example).
    TBitArray bits;
    bits.AppendBits(1, 4);
    bits.AppendBits(8, 10);
    TEncoder::AppendNumericBytes("01234567", bits);
    // Adds the terminator and zero-fills to a byte boundary, then alternates 0xEC and 0x11 until
    // there are 19 codewords.
    TEncoder::TerminateBits(19, bits);
    const std::string expected("\x10\x20\x0C\x56\x61\x80\xEC\x11\xEC\x11\xEC\x11\xEC\x11\xEC\x11\xEC\x11\xEC", 19);
    EXPECT_EQ(Bytes(bits), expected);
    TBitArray full;
    full.AppendBits(0xABCDEF, 24);
    // 24 bits already exceed the 16 bits of two codewords, so terminating to 2 throws.
    EXPECT_THROW(TEncoder::TerminateBits(2, full), EKELError);
}

// The two-pass choice must always land on the smallest version that really
// holds the text with its own count-field width.
TEST(QrEncode, TwoPassVersionChoiceIsTheSmallestThatFits) {
    // For each mode, both the shortest text past the previous version's capacity and the text at
    // full capacity must land on the version itself. For version 1 the shorter length is 1.
    for (TMode mode : {TMode::qmNumeric, TMode::qmAlphanumeric, TMode::qmByte}) {
        // Around the two changes of the count-field width, and the ends.
        for (int version : {1, 2, 8, 9, 10, 11, 25, 26, 27, 28, 40}) {
            const int cap = Capacity(mode, version);
            const int previous = version == 1 ? 0 : Capacity(mode, version - 1);
            for (int length : {previous + 1, cap}) {
                // One repeated character that belongs only to the wanted mode, so the automatic
                // choice picks that mode.
                const std::string text(static_cast<std::size_t>(length), mode == TMode::qmNumeric ? '7' : mode == TMode::qmAlphanumeric ? 'Q' : 'q');
                const TQRCode code = EncodeText(text);
                ASSERT_EQ(code.Mode, mode);
                EXPECT_EQ(code.Version, version) << "length " << length;
            }
        }
    }
}

TEST(QrEncode, TextBeyondVersion40GivesNoMatrix) {
    for (TMode mode : {TMode::qmNumeric, TMode::qmAlphanumeric, TMode::qmByte}) {
        const char unit = mode == TMode::qmNumeric ? '5' : mode == TMode::qmAlphanumeric ? 'K' : 'k';
        TQRCode code = EncodeText("1");  // a previous symbol must not survive
        // One character past version 40's capacity, in each mode.
        const std::string text(static_cast<std::size_t>(Capacity(mode, 40)) + 1, unit);
        EXPECT_THROW(TEncoder::Encode(text, TQRCodeEncoding::Automatic, {}, code), EKELError);
        EXPECT_TRUE(code.Matrix.IsEmpty());
        EXPECT_EQ(code.Version, 0);
        EXPECT_EQ(code.MaskPattern, -1);
    }
    TQRCode code;
    // A million bytes also throws, here into a default-constructed code.
    EXPECT_THROW(TEncoder::Encode(std::string(1'000'000, 'x'), TQRCodeEncoding::UTF8BOM, {}, code), EKELError);
    EXPECT_TRUE(code.Matrix.IsEmpty());
}

TEST(QrEncode, DroppedCharactersAndOddInputStillGiveASymbol) {
    // Every character filtered out: an empty segment, still a valid symbol.
    const TQRCode empty = EncodeText("abc", TQRCodeEncoding::Numeric);
    EXPECT_EQ(empty.Version, 1);
    // Malformed UTF-8 bytes under UTF8BOM still encode, at version 1.
    const TQRCode invalid = EncodeText(std::string("\xC3\x28\xFF\xF0\x9F", 5), TQRCodeEncoding::UTF8BOM);
    EXPECT_EQ(invalid.Version, 1);
    TQRCode code;
    // 99 is not one of the encodings, so Encode throws.
    EXPECT_THROW(TEncoder::Encode("x", static_cast<TQRCodeEncoding>(99), {}, code), EKELError);
}

TEST(QrEncode, DefaultTextIsAVersionOneSymbol) {
    // Two alphanumeric characters give the smallest symbol, 21 × 21 modules.
    const TQRCode code = EncodeText("QR");
    EXPECT_EQ(code.Mode, TMode::qmAlphanumeric);
    EXPECT_EQ(code.Version, 1);
    EXPECT_EQ(code.Matrix.Width(), 21);
    EXPECT_EQ(code.Matrix.Height(), 21);
}

// The chosen mask is the first with the lowest penalty of the four rules as
// computed on the fully built symbol.
TEST(QrMask, ChosenMaskHasTheLowestPenaltyOfTheBuiltSymbols) {
    // Texts run from two characters to 1200 digits, so both small and large versions are checked.
    for (const std::string& text : std::vector<std::string>{"QR", "12345", "hello world", std::string(300, 'z'), std::string(1200, '8')}) {
        const TQRCode code = EncodeText(text);
        const TVersion& version = TVersion::GetVersionForNumber(code.Version);
        // Rebuild the codeword stream the way Encode does, then every masked symbol.
        TQRCodeEncoding encoding = TQRCodeEncoding::Automatic;
        const TMode mode = TEncoder::ChooseMode(text, encoding);
        TBitArray bits;
        // The stream is rebuilt the way Encode builds it: mode indicator, count in the field width
        // of the chosen version, packed data, terminator and padding to the data codeword total,
        // then interleaving with the error-correction bytes.
        bits.AppendBits(static_cast<std::uint32_t>(ModeBits(mode)), 4);
        TBitArray data;
        const int count = TEncoder::AppendBytes(TEncoder::FilterContent(text, mode, encoding), mode, encoding, data);
        bits.AppendBits(static_cast<std::uint32_t>(count), CharacterCountBits(mode, code.Version));
        bits.AppendBitArray(data);
        const auto& blocks = version.GetECBlocksForLevel({});
        TEncoder::TerminateBits(blocks.TotalDataCodewords(), bits);
        const TBitArray final = TEncoder::InterleaveWithECBytes(bits, version.TotalCodewords(), blocks.TotalDataCodewords(), blocks);
        TByteMatrix scratch;
        // MaskPenalties scores all eight masks using a shared scratch matrix. Each score must
        // equal the full penalty of the matrix that BuildMatrix draws with that mask.
        const auto fast = TEncoder::MaskPenalties(final, {}, version, scratch);
        int best = 0;
        int bestPenalty = 0;
        for (int mask = 0; mask < 8; ++mask) {
            TByteMatrix m(version.DimensionForVersion(), version.DimensionForVersion());
            TMatrixUtil::BuildMatrix(final, {}, version, mask, m);
            const int penalty = TEncoder::CalculateMaskPenalty(m);
            EXPECT_EQ(fast[static_cast<std::size_t>(mask)], penalty) << "mask " << mask;
            // The strict less-than keeps the earliest mask on a tie, so best ends as the first
            // mask with the lowest penalty.
            if (mask == 0 || penalty < bestPenalty) {
                best = mask;
                bestPenalty = penalty;
            }
            // The matrix drawn with the encoder's chosen mask must match its output module for
            // module.
            if (mask == code.MaskPattern) EXPECT_EQ(m, code.Matrix);
        }
        EXPECT_EQ(code.MaskPattern, best) << text;
    }
}

// The field tables and generator cache are shared: symbols made at the same
// time on several threads must equal those made one by one.
TEST(QrEncode, ConcurrentEncodingGivesTheSameSymbols) {
    std::vector<std::string> texts;
    // Eight texts of repeated letters a to h, with lengths 40, 190, ... up to 1090.
    for (int i = 0; i < 8; ++i) texts.push_back(std::string(static_cast<std::size_t>(40 + 150 * i), static_cast<char>('a' + i)));
    std::vector<TQRCode> alone;
    for (const auto& t : texts) alone.push_back(EncodeText(t));
    // Sized before any thread starts, so each thread writes only its own slot and nothing is
    // reallocated while threads run.
    std::vector<TQRCode> together(texts.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < texts.size(); ++i)
        threads.emplace_back([&, i] { together[i] = EncodeText(texts[i]); });
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(together[i].Matrix, alone[i].Matrix) << i;
}

// '#' marks a dark module and anything else a light one; the width is taken from the first row.
TByteMatrix FromArt(const std::vector<std::string>& rows) {
    TByteMatrix m(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x) m.Set(x, y, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#');
    return m;
}

// In "runs" the two rows share six all-dark 2 × 2 blocks, four at the left and two at the right,
// so rule 2 gives 6 × 3. In "finder squeezed" the doubled outer dark modules break the 1:1:3:1:1
// ratio, so rule 3 finds nothing. In "under a quarter", rule 1's 15 comes from five light runs of
// five modules (four columns and the bottom row) at 3 each.
TEST(QrMask, PenaltyRulesScoreAsDefined) {
    struct TCase {
        const char* Name;
        std::vector<std::string> Art;
        int Rule1, Rule2, Rule3, Rule4;
    };
    // clang-format off
    const std::vector<TCase> cases = {
        // 7 light in each of 7 rows and columns: 14 runs of 7 -> 14 x 5; 36 blocks; all light -> 1.
        {"all light", std::vector<std::string>(7, "......."), 70, 108, 0, 1},
        // A run of exactly 5 scores 3, of 6 scores 4; runs of 4 nothing.
        {"runs", {"#####.####", "######.###"}, 3 + 4, 6 * 3, 0, 1},
        // The finder-like run with light beyond both edges counts once, per row.
        {"finder in row", {"#.###.#"}, 0, 0, 40, 0},
        {"finder with light after", {"#.###.#....#"}, 0, 0, 40, 0},
        {"finder squeezed", {"##.###.##"}, 0, 0, 0, 1},
        {"finder dark before", {"#.#.###.#...."}, 0, 0, 40, 0},
        // Half dark is the best balance; exactly a quarter rounds to 0 (half to even).
        {"quarter dark", {"#...", "#...", "#...", "#..."}, 0, 6 * 3, 0, 0},
        {"under a quarter", {"#....", "#....", "#....", "#....", "....."}, 15, 12 * 3, 0, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TByteMatrix m = FromArt(c.Art);
        EXPECT_EQ(TMaskUtil::ApplyMaskPenaltyRule1(m), c.Rule1);
        EXPECT_EQ(TMaskUtil::ApplyMaskPenaltyRule2(m), c.Rule2);
        EXPECT_EQ(TMaskUtil::ApplyMaskPenaltyRule3(m), c.Rule3);
        EXPECT_EQ(TMaskUtil::ApplyMaskPenaltyRule4(m), c.Rule4);
    }
}

}  // namespace
}  // namespace Kel::Testing::QrSymbols
