// Every symbol must read back, byte for byte, with an independent decoder.
#include <gtest/gtest.h>

#include <random>

#include "core/errors.h"
#include "items/barcodes/qrcode/qr_test_support.h"

namespace Kel::Testing::QrSymbols {
using namespace Kel::Qrcode;
namespace {

using Kel::Testing::Barcodes::Describe;

// Whole units are appended until the length is reached, then the surplus is cut off: "abc" to
// length 7 gives "abcabca".
std::string Repeat(const std::string& unit, std::size_t length) {
    std::string s;
    while (s.size() < length) s += unit;
    s.resize(length);
    return s;
}

// Mode and Version are what EncodeText must choose for Text under Encoding. Name labels the trace.
struct TRoundTrip {
    const char* Name;
    std::string Text;
    TQRCodeEncoding Encoding;
    TMode Mode;
    int Version;
    std::string Bytes;  // what the symbol carries
};

// The UTF-8 byte order mark. The table expects it in front for text beyond Latin-1 under Automatic
// or UTF8NoBOM, and for empty text, but not under UTF8BOM.
const std::string kBom = "\xEF\xBB\xBF";

// clang-format off
const std::vector<TRoundTrip> kRoundTrips = {
    {"numeric",            "12345",        TQRCodeEncoding::Automatic,    TMode::qmNumeric,      1, "12345"},
    {"numeric with zeros", "0000000000",   TQRCodeEncoding::Automatic,    TMode::qmNumeric,      1, "0000000000"},
    {"alphanumeric",       "HELLO WORLD",  TQRCodeEncoding::Automatic,    TMode::qmAlphanumeric, 1, "HELLO WORLD"},
    {"alnum all 45",       "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:", TQRCodeEncoding::Automatic,
                                                                          TMode::qmAlphanumeric, 2, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:"},
    {"latin-1 auto",       "hello",        TQRCodeEncoding::Automatic,    TMode::qmByte,         1, "hello"},
    {"latin-1 accents",    "Canci\xC3\xB3n \xC3\xB1", TQRCodeEncoding::Automatic, TMode::qmByte, 1, "Canci\xF3n \xF1"},
    {"beyond latin-1",     "\xE2\x82\xAC 5",  TQRCodeEncoding::Automatic, TMode::qmByte,         1, kBom + "\xE2\x82\xAC 5"},
    {"utf8 no bom name",   "\xE2\x82\xAC 5",  TQRCodeEncoding::UTF8NoBOM, TMode::qmByte,         1, kBom + "\xE2\x82\xAC 5"},
    {"utf8 bom name",      "\xE2\x82\xAC 5",  TQRCodeEncoding::UTF8BOM,   TMode::qmByte,         1, "\xE2\x82\xAC 5"},
    {"forced iso drops",   "a\xE2\x82\xAC" "b", TQRCodeEncoding::ISO88591, TMode::qmByte,        1, "ab"},
    {"forced numeric",     "A1b2 3",       TQRCodeEncoding::Numeric,      TMode::qmNumeric,      1, "123"},
    {"forced alnum",       "abc0 DEF0",    TQRCodeEncoding::Alphanumeric, TMode::qmAlphanumeric, 1, "0 DEF0"},
    {"digits as bytes",    "12345",        TQRCodeEncoding::UTF8BOM,      TMode::qmByte,         1, "12345"},
    {"empty",              "",             TQRCodeEncoding::Automatic,    TMode::qmByte,         1, kBom},
    {"emoji",              "\xF0\x9F\x98\x80", TQRCodeEncoding::Automatic, TMode::qmByte,        1, kBom + "\xF0\x9F\x98\x80"},
    {"url",                "https://example.com/label?id=42&lot=A7", TQRCodeEncoding::Automatic,
                                                                          TMode::qmByte,         3, "https://example.com/label?id=42&lot=A7"},
};
// clang-format on

TEST(QrDecode, TextsOfEveryModeAndEncodingReadBack) {
    // Each case checks the chosen mode and version, then that the reader returns exactly the
    // carried bytes. Accented UTF-8 input under Automatic comes back as single Latin-1 bytes.
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(c.Name);
        const TQRCode code = EncodeText(c.Text, c.Encoding);
        EXPECT_EQ(code.Mode, c.Mode);
        EXPECT_EQ(code.Version, c.Version);
        const auto result = Decode(code);
        ASSERT_TRUE(result.Ok) << Describe(result);
        EXPECT_EQ(result.Bytes, c.Bytes) << Describe(result);
    }
}

// A text of exactly a version's capacity takes that version; one more
// character takes the next. Covers the ends of every character-count width.
TEST(QrDecode, VersionBoundariesReadBack) {
    // Each unit holds only characters of its own mode, so repeating it never forces a wider mode.
    struct TMode3 {
        TMode Mode;
        std::string Unit;
    };
    const std::vector<TMode3> modes = {
        {TMode::qmNumeric, "3141592653"}, {TMode::qmAlphanumeric, "AB-12:XY Z"}, {TMode::qmByte, "qr label ~"}};
    for (const auto& m : modes)
        for (int version : {1, 2, 6, 7, 9, 10, 26, 27, 39}) {
            for (int extra : {0, 1}) {
                // Capacity is the most characters of the mode that the version holds, so one extra
                // must spill into version + 1.
                const int length = Capacity(m.Mode, version) + extra;
                SCOPED_TRACE("mode " + std::to_string(static_cast<int>(m.Mode)) + " length " + std::to_string(length));
                const std::string text = Repeat(m.Unit, static_cast<std::size_t>(length));
                const TQRCode code = EncodeText(text);
                EXPECT_EQ(code.Mode, m.Mode);
                EXPECT_EQ(code.Version, version + extra);
                const auto result = Decode(code);
                ASSERT_TRUE(result.Ok) << Describe(result);
                EXPECT_EQ(result.Bytes, text);
            }
        }
}

// Fills each version to its byte capacity. The side must be 17 + 4 · version modules: 21 for
// version 1, 177 for version 40.
TEST(QrDecode, EveryVersionReadsBack) {
    for (int version = 1; version <= 40; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        std::string text;
        // Only lower-case letters, so the automatic choice stays in byte mode. The version shifts
        // the letter pattern from one version to the next.
        for (int i = 0; i < Capacity(TMode::qmByte, version); ++i) text += static_cast<char>('a' + (i * 7 + version) % 26);
        const TQRCode code = EncodeText(text);
        ASSERT_EQ(code.Version, version);
        ASSERT_EQ(code.Matrix.Width(), 17 + 4 * version);
        const auto result = Decode(code);
        ASSERT_TRUE(result.Ok) << Describe(result);
        EXPECT_EQ(result.Bytes, text);
    }
}

TEST(QrDecode, FullestSymbolsOfEachModeReadBack) {
    const std::vector<std::pair<TMode, std::string>> units = {
        {TMode::qmNumeric, "9876543210"}, {TMode::qmAlphanumeric, "LAVIX 2026/"}, {TMode::qmByte, "label\x01~"}};
    for (const auto& [mode, unit] : units) {
        const std::string text = Repeat(unit, static_cast<std::size_t>(Capacity(mode, 40)));
        // Under UTF8BOM the symbol carries the text's bytes with no prefix, so a full byte text
        // still fits version 40 exactly.
        const TQRCode code = EncodeText(text, mode == TMode::qmByte ? TQRCodeEncoding::UTF8BOM : TQRCodeEncoding::Automatic);
        ASSERT_EQ(code.Version, 40);
        const auto result = Decode(code);
        ASSERT_TRUE(result.Ok) << Describe(result);
        EXPECT_EQ(result.Bytes, text);
    }
}

// Random texts of every kind and length, each must read back.
TEST(QrDecode, RandomTextsReadBack) {
    // A fixed seed draws the same 40 cases on every run.
    std::mt19937 random(2026);
    const std::string alphabets[] = {"0123456789", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:",
                                     "abcdefghijklmnopqrstuvwxyz !?&=#", "\xC3\xA9\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80xyz"};
    for (int i = 0; i < 40; ++i) {
        const std::string& alphabet = alphabets[random() % 4];
        // Every eighth case may reach 1499 characters; the others stay under 120.
        const std::size_t length = random() % (i % 8 == 0 ? 1500 : 120);
        std::string text;
        // Characters are drawn byte by byte, so the last alphabet can produce broken UTF-8
        // sequences as well as whole ones.
        for (std::size_t k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
        // Draws encoding values 0 to 5 by casting a number.
        const auto encoding = static_cast<TQRCodeEncoding>(random() % 6);
        SCOPED_TRACE("case " + std::to_string(i) + ", encoding " + std::to_string(static_cast<int>(encoding)));
        TQRCode code;
        try {
            TEncoder::Encode(text, encoding, {}, code);
        } catch (const EKELError&) {
            // Encode throws for text past version 40, and those cases are skipped without a read.
            continue;  // beyond version 40
        }
        const auto result = Decode(code);
        ASSERT_TRUE(result.Ok) << Describe(result);
        // The expected result is rebuilt through the encoder's own steps. For byte mode it is the
        // packed bytes, including any BOM or Latin-1 conversion; for the other modes it is the
        // filtered text, which is what the reader returns.
        TQRCodeEncoding resolved = encoding;
        const TMode mode = TEncoder::ChooseMode(text, resolved);
        TBitArray expected;
        TEncoder::AppendBytes(TEncoder::FilterContent(text, mode, resolved), mode, resolved, expected);
        if (mode == TMode::qmByte)
            EXPECT_EQ(result.Bytes, std::string(expected.Bytes().begin(), expected.Bytes().end()));
        else
            EXPECT_EQ(result.Bytes, TEncoder::FilterContent(text, mode, resolved));
    }
}

}  // namespace
}  // namespace Kel::Testing::QrSymbols
