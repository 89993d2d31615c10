/*
 * Checks each stage of the Data Matrix encoder against exact values. The stages are ASCII,
 * digit-pair, upper-shift and Base 256 codewords, the look-ahead's mode choice, the Base 256
 * length field, randomising and padding, the C40/Text triplet encoder, every error message, the
 * choice of size, and one whole symbol module by module. Where codewords come from a single stage,
 * FromCodewords turns them into a symbol so the zxing reader confirms their meaning as well as
 * their values.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "items/barcodes/datamatrix/dm_encodation.h"
#include "items/barcodes/datamatrix/dm_lookahead.h"
#include "items/barcodes/datamatrix/dm_test_support.h"

namespace Kel::Testing::DataMatrixSymbols {
using namespace Kel::Datamatrix;
namespace {

using Kel::Testing::Barcodes::Describe;
using V = std::vector<std::uint8_t>;

// Calls MakeCodewords with its default mode choice, which these tests show staying with ASCII and
// Base 256.
V Codewords(const std::string& text) { return detail::MakeCodewords(AsBytes(text)); }

// A digit pair is 130 plus the two-digit number, so "12" gives 142. A single character is its byte
// + 1, so '5' gives 54 and 'D' gives 69. A byte over 127 becomes 235 followed by byte - 127, so
// 0xE9 = 233 gives 106.
TEST(DmEncodation, AsciiDigitPairsUpperShiftAndBase256) {
    struct TCase {
        const char* Name;
        std::string Text;
        V Expected;
    };
    // clang-format off
    const std::vector<TCase> cases = {
        {"digit pairs",      "123456",            {142, 164, 186}},
        {"odd digit",        "12345",             {142, 164, 54}},
        {"letters",          "DMatrix",           {69, 78, 98, 117, 115, 106, 121}},
        {"upper shift",      "\xE9",              {235, 106}},
        {"pair after letter","A00",               {66, 130}},
        // Four high bytes: the look-ahead answers Base 256; length 4 and the
        // data randomised by position.
        {"base 256",         "\xE9\xE9\xE9\xE9",  {231, 48, 170, 64, 213, 107}},
        {"empty",            "",                  {}},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(Codewords(c.Text), c.Expected) << c.Name;
}

// With the default choice, text that suits the other encoders still comes out as one ASCII
// codeword per character with no latch. When asked directly, LookAheadTest still answers Base 256
// and C40.
TEST(DmEncodation, LookAheadNeverHandsAsciiToTheOtherEncoders) {
    for (const std::string text : {"AIMAIMAIMAIMAIM", "hello world and more text", "ABC>DEF*GHI\rJKL>MNO",
                                   ".A.B.C.D.E.F.G.H.I.J.K.L"}) {
        const V codewords = Codewords(text);
        for (std::uint8_t latch : {detail::kLatchC40, detail::kLatchText, detail::kLatchX12, detail::kLatchEdifact})
            EXPECT_EQ(std::count(codewords.begin(), codewords.end(), latch), 0) << text;
        EXPECT_EQ(codewords.size(), text.size()) << text;  // one ASCII codeword per character
    }
    const std::string high = "\xC0\xC1\xC2\xC3\xC4";
    EXPECT_EQ(detail::LookAheadTest(AsBytes(high), 0, TKELEncodeMode::emASCII), TKELEncodeMode::emBase256);
    EXPECT_EQ(detail::LookAheadTest(AsBytes("AIMAIMAIM"), 0, TKELEncodeMode::emASCII), TKELEncodeMode::emC40);
    // Position 4 is past the last byte of "abcd", and from there the current mode, Text, is
    // expected back.
    EXPECT_EQ(detail::LookAheadTest(AsBytes("abcd"), 4, TKELEncodeMode::emText), TKELEncodeMode::emText);
}

TEST(DmEncodation, Base256LengthFieldAndSegmentEnd) {
    // Over 249 bytes the length takes two codewords: 300 = (1 + 249), 50.
    const std::string text(300, '\xC4');
    const V codewords = Codewords(text);
    // 303 is the latch, two length codewords and the 300 bytes. The length codewords sit at
    // positions 2 and 3, which are the positions passed to Randomize255.
    ASSERT_EQ(codewords.size(), 303u);
    EXPECT_EQ(codewords[0], detail::kLatchBase256);
    EXPECT_EQ(codewords[1], detail::Randomize255(250, 2));
    EXPECT_EQ(codewords[2], detail::Randomize255(50, 3));
    // Digits after the binary part end the segment and go back to ASCII.
    const V mixed = Codewords("\x80\x81\x82\x83\x84\x85" "12345678");
    // 12 is the latch, one length codeword for 6, six bytes and four digit pairs. No unlatch
    // codeword is counted, because the length field already ends the segment.
    ASSERT_EQ(mixed.size(), 12u);
    EXPECT_EQ(mixed[1], detail::Randomize255(6, 2));
    EXPECT_EQ(V(mixed.end() - 4, mixed.end()), (V{142, 164, 186, 208}));
}

TEST(DmEncodation, Randomisation) {
    // Both values fit value + (149 * position mod 255) + 1, minus 256 when the sum is over 255: 4
    // + 44 = 48, and 233 + 193 - 256 = 170.
    EXPECT_EQ(detail::Randomize255(4, 2), 48);
    EXPECT_EQ(detail::Randomize255(233, 3), 170);
    V codewords = {1, 2};
    // The first pad stays 129. Later pads fit 129 + (149 * position mod 253) + 1, minus 254 when
    // the sum is over 254: position 4 gives 129 + 91 = 220, and position 5 gives 369 - 254 = 115.
    detail::AddPadding(codewords, 5);
    EXPECT_EQ(codewords, (V{1, 2, 129, 220, 115}));
}

TEST(DmEncodation, TripletEncoderCompletesAndBacksOut) {
    struct TCase {
        TKELEncodeMode Mode;
        std::string Text;
        V Expected;
    };
    // clang-format off
    const std::vector<TCase> cases = {
        // The standard's example: AIM -> 14 22 26 -> 1600*14 + 40*22 + 26 + 1.
        {TKELEncodeMode::emC40,  "AIMAIMAIM", {91, 11, 91, 11, 91, 11, 254}},
        // Two values left: padded with shift 1.
        {TKELEncodeMode::emC40,  "AIMAI",     {91, 11, 90, 241, 254}},
        // One plain character left: unlatch and ASCII.
        {TKELEncodeMode::emC40,  "AIMA",      {91, 11, 254, 66}},
        // A shifted character split over two triples is taken back into ASCII.
        {TKELEncodeMode::emC40,  "ABa",       {89, 217, 254, 98}},
        {TKELEncodeMode::emText, "aim",       {91, 11, 254}},
        {TKELEncodeMode::emText, "AIM",       {12, 171, 56, 158, 254}},
    };
    // clang-format on
    for (const auto& c : cases) {
        V out;
        detail::TTripletEncoder encoder(c.Mode, out);
        for (char ch : c.Text) encoder.Encode(static_cast<std::uint8_t>(ch));
        // Finish writes the partial triple and the unlatch 254 that every expected list ends with
        // or contains.
        encoder.Finish();
        EXPECT_EQ(out, c.Expected) << c.Text;
        // Behind a latch, a reader gets the text back.
        V stream = {c.Mode == TKELEncodeMode::emC40 ? detail::kLatchC40 : detail::kLatchText};
        stream.insert(stream.end(), out.begin(), out.end());
        const auto result = Decode(FromCodewords(stream));
        ASSERT_TRUE(result.Ok) << Describe(result);
        EXPECT_EQ(result.Bytes, c.Text);
    }
}

// Passes only when action throws EKELError with exactly this message. No throw adds a failure, and
// any other exception type is not caught here.
void ExpectMessage(const std::function<void()>& action, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "no exception, expected \"" << message << "\"";
    } catch (const EKELError& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

// The size 31 and shape 2 casts are out of range for NearestSize. The triplet cases call a state
// method in the wrong state, or pass a character outside the set. 1559, 3117 and 1556 are one past
// the 144 x 144 capacity. 50 letters fit no rectangle, and four letters overflow 10 x 10.
TEST(DmErrors, EveryMessage) {
    using detail::TTripletEncoder;
    V out;
    // Each call builds a new encoder on the shared out vector and feeds it before, which puts it
    // in the state that the method under test must reject.
    const auto triplet = [&](TKELEncodeMode mode, const std::string& before) {
        auto encoder = std::make_shared<TTripletEncoder>(mode, out);
        for (char ch : before) encoder->Encode(static_cast<std::uint8_t>(ch));
        return encoder;
    };
    const auto C40 = TKELEncodeMode::emC40;
    const auto Text = TKELEncodeMode::emText;
    std::vector<std::uint8_t> matrix;
    int rows = 0;
    int cols = 0;
    // Returns a deferred CalcECC200 call. Text, size and shape are copied in, while matrix, rows
    // and cols are shared, so the checks after the loop see any write.
    const auto calc = [&](const std::string& text, TECC200Size size, TECC200Shape shape) {
        return [&matrix, &rows, &cols, text, size, shape] { CalcECC200(AsBytes(text), size, shape, matrix, rows, cols); };
    };
    struct TCase {
        std::function<void()> Action;
        std::string Message;
    };
    // clang-format off
    const std::vector<TCase> cases = {
        {[&] { V ec; detail::ReedSolomonBlock(V(3), ec); },                       "PloyMod Error"},
        {[&] { V ec(10); detail::ReedSolomonBlock(V(250), ec); },                 "PloyMod Error"},
        {calc("x", static_cast<TECC200Size>(31), TECC200Shape::ecc200_Square),   "NearestSize Error"},
        {calc("x", TECC200Size::ecc200_Autosize, static_cast<TECC200Shape>(2)),  "NearestSize Error"},
        {[&] { detail::C40Value(200); },                                          "C40Value Error"},
        {[&] { triplet(C40, "A")->EncodeFromReady('B'); },                        "C40_EncodeFromReady Error"},
        {[&] { triplet(C40, "")->EncodeFromByte1('B'); },                         "C40_EncodeFromByte1 Error"},
        {[&] { triplet(C40, "A")->EncodeFromByte2('B'); },                        "C40_EncodeFromByte2 Error"},
        {[&] { triplet(C40, "")->EncodeFromReady(0xE9); },  "C40_EncodeFromReady: Carácter no soportado en el conjunto C40"},
        {[&] { triplet(C40, "A")->EncodeFromByte1(0xE9); }, "C40_EncodeFromByte1: Carácter no soportado en el conjunto C40"},
        {[&] { triplet(C40, "AB")->EncodeFromByte2(0xE9); },"C40_EncodeFromByte2: Carácter no soportado en el conjunto C40"},
        {[&] { detail::TextValue(128); },                                         "TextValue Error"},
        {[&] { triplet(Text, "")->EncodeFromReady(0xE9); },                       "TextValue Error"},
        {[&] { triplet(Text, "a")->EncodeFromReady('b'); },                       "Text_EncodeFromReady Error"},
        {[&] { triplet(Text, "ab")->EncodeFromByte1('b'); },                      "Text_EncodeFromByte1 Error"},
        {[&] { triplet(Text, "abc")->EncodeFromByte2('b'); },                     "Text_EncodeFromByte2 Error"},
        {[&] { triplet(Text, "a")->EncodeFromByte1(0xFF); }, "Text_EncodeFromByte1: Carácter no soportado en el conjunto Text"},
        {[&] { triplet(Text, "ab")->EncodeFromByte2(0xFF); },"Text_EncodeFromByte2: Carácter no soportado en el conjunto Text"},
        {[&] { const std::uint8_t q[4] = {'A', 'B', 'a', 'C'}; detail::EDIFACT_EncodeFourBytes(q, out); },
                                                                                  "EDIFACT_EncodeFourBytes Error"},
        {[&] { detail::Base256_Encode({}, out); },                                "Base256_Encode Error"},
        {[&] { detail::Base256_Encode(V(1750), out); },                           "Base256_Encode Error"},
        {calc(std::string(1559, 'a'), TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Square),  "MakeCodeword Error"},
        {calc(std::string(3117, '1'), TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Square),  "MakeCodeword Error"},
        {calc(std::string(1556, '\xF1'), TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Square),"MakeCodeword Error"},
        {calc(std::string(50, 'a'), TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Rectangle), "MakeCodeword Error"},
        {calc("abcd", TECC200Size::ecc200_10x10, TECC200Shape::ecc200_Square),                     "MakeCodeword Error"},
        {calc(std::string(5'000'000, 'z'), TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Square), "MakeCodeword Error"},
    };
    // clang-format on
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        ExpectMessage(cases[i].Action, cases[i].Message);
    }
    // Every case above fails, so these outputs must still hold their first values: a failed
    // CalcECC200 leaves no matrix and no row count.
    EXPECT_TRUE(matrix.empty()) << "a failed encoding wrote a matrix";
    EXPECT_EQ(rows, 0);
}

TEST(DmSize, ChoiceFollowsTheRequestOrTheShape) {
    struct TCase {
        std::size_t Codewords;
        TECC200Size Size;
        TECC200Shape Shape;
        int Rows, Cols;
    };
    // clang-format off
    const std::vector<TCase> cases = {
        {0,    TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Square,    10,  10},
        {3,    TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Square,    10,  10},
        {4,    TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Square,    12,  12},
        {45,   TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Square,    32,  32},
        {1558, TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Square,   144, 144},
        {1,    TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Rectangle,  8,  18},
        {49,   TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Rectangle, 16,  48},
        {3,    TECC200Size::ecc200_16x48,    TECC200Shape::ecc200_Square,    16,  48},
        {3,    TECC200Size::ecc200_40x40,    TECC200Shape::ecc200_Rectangle, 40,  40},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The choice moves from 10 x 10 to 12 x 12 between 3 and 4 codewords, so 10 x 10 holds 3.
        // An explicit size wins over the shape, as 16 x 48 with Square and 40 x 40 with Rectangle
        // show.
        const auto& p = detail::NearestSize(c.Codewords, c.Size, c.Shape);
        EXPECT_EQ(p.Rows, c.Rows) << c.Codewords;
        EXPECT_EQ(p.Cols, c.Cols) << c.Codewords;
    }
}

// Hand-checked: the standard's example "123456" (codewords 142 164 186, check
// codewords 114 25 5 88 102), the same symbol zint draws. Left column and
// bottom row solid, top row and right column alternating.
TEST(DmGolden, SmallSymbolMatchesTheReference) {
    const std::vector<std::string> expected = {
        "1010101010",
        "1100101101",
        "1100000100",
        "1100011101",
        "1100001000",
        "1000001111",
        "1110110000",
        "1111011001",
        "1001110100",
        "1111111111",
    };
    // ToRows puts the top row first with '1' for dark, the same layout as the strings above.
    EXPECT_EQ(ToRows(Encode("123456")), expected);
}

}  // namespace
}  // namespace Kel::Testing::DataMatrixSymbols
