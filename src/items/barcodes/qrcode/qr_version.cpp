/*
 * Holds the level L block tables and alignment centres of versions 1..40 and builds a TVersion
 * from each row. Versions() creates the forty objects once, on first use, in a function-local
 * static. References and pointers returned by GetVersionForNumber and ChooseVersion therefore stay
 * valid for the rest of the program. One BCH remainder helper gives the check bits of both the
 * version and the format information.
 */
#include "items/barcodes/qrcode/qr_version.h"

#include <string>
#include <vector>

#include "core/errors.h"

namespace Kel::Qrcode {
namespace {

// clang-format off
// version, total codewords, level L: EC codewords per block, (blocks, data codewords) x 2
constexpr int kVersionTable[40][6] = {
    { 26,  7,  1,  19,  0,   0}, { 44, 10,  1,  34,  0,   0}, { 70, 15,  1,  55,  0,   0},
    {100, 20,  1,  80,  0,   0}, {134, 26,  1, 108,  0,   0}, {172, 18,  2,  68,  0,   0},
    {196, 20,  2,  78,  0,   0}, {242, 24,  2,  97,  0,   0}, {292, 30,  2, 116,  0,   0},
    {346, 18,  2,  68,  2,  69}, {404, 20,  4,  81,  0,   0}, {466, 24,  2,  92,  2,  93},
    {532, 26,  4, 107,  0,   0}, {581, 30,  3, 115,  1, 116}, {655, 22,  5,  87,  1,  88},
    {733, 24,  5,  98,  1,  99}, {815, 28,  1, 107,  5, 108}, {901, 30,  5, 120,  1, 121},
    {991, 28,  3, 113,  4, 114}, {1085, 28, 3, 107,  5, 108}, {1156, 28, 4, 116,  4, 117},
    {1258, 28, 2, 111,  7, 112}, {1364, 30, 4, 121,  5, 122}, {1474, 30, 6, 117,  4, 118},
    {1588, 26, 8, 106,  4, 107}, {1706, 28, 10, 114, 2, 115}, {1828, 30, 8, 122,  4, 123},
    {1921, 30, 3, 117, 10, 118}, {2051, 30, 7, 116,  7, 117}, {2185, 30, 5, 115, 10, 116},
    {2323, 30, 13, 115, 3, 116}, {2465, 30, 17, 115, 0,   0}, {2611, 30, 17, 115, 1, 116},
    {2761, 30, 13, 115, 6, 116}, {2876, 30, 12, 121, 7, 122}, {3034, 30, 6, 121, 14, 122},
    {3196, 30, 17, 122, 4, 123}, {3362, 30, 4, 122, 18, 123}, {3532, 30, 20, 117, 4, 118},
    {3706, 30, 19, 118, 6, 119},
};

// Row i lists the centres of version i + 1, padded with zeros; version 1 has none.
constexpr std::uint8_t kAlignment[40][7] = {
    {}, {6, 18}, {6, 22}, {6, 26}, {6, 30}, {6, 34},
    {6, 22, 38}, {6, 24, 42}, {6, 26, 46}, {6, 28, 50}, {6, 30, 54}, {6, 32, 58}, {6, 34, 62},
    {6, 26, 46, 66}, {6, 26, 48, 70}, {6, 26, 50, 74}, {6, 30, 54, 78}, {6, 30, 56, 82},
    {6, 30, 58, 86}, {6, 34, 62, 90},
    {6, 28, 50, 72, 94}, {6, 26, 50, 74, 98}, {6, 30, 54, 78, 102}, {6, 28, 54, 80, 106},
    {6, 32, 58, 84, 110}, {6, 30, 58, 86, 114}, {6, 34, 62, 90, 118},
    {6, 26, 50, 74, 98, 122}, {6, 30, 54, 78, 102, 126}, {6, 26, 52, 78, 104, 130},
    {6, 30, 56, 82, 108, 134}, {6, 34, 60, 86, 112, 138}, {6, 30, 58, 86, 114, 142},
    {6, 34, 62, 90, 118, 146},
    {6, 30, 54, 78, 102, 126, 150}, {6, 24, 50, 76, 102, 128, 154}, {6, 28, 54, 80, 106, 132, 158},
    {6, 32, 58, 84, 110, 136, 162}, {6, 26, 54, 82, 110, 138, 166}, {6, 30, 58, 86, 114, 142, 170},
};
// clang-format on

// Every codeword of the table must be a whole block codeword.
constexpr bool TableIsConsistent() {
    // Each row holds the total, the EC codewords per block, then count and data codewords for two
    // groups; for version 10, 2 * (68 + 18) + 2 * (69 + 18) = 346.
    for (const auto& row : kVersionTable)
        if (row[0] != row[2] * (row[3] + row[1]) + row[4] * (row[5] + row[1])) return false;
    return true;
}
static_assert(TableIsConsistent());

// Remainder of value * x^degree(poly) divided by poly, over GF(2).
constexpr int BchRemainder(int value, int poly, int polyDegree) {
    // The loop starts at bit 30, so value << polyDegree must fit below bit 31; the callers here
    // use at most 18 bits.
    int v = value << polyDegree;
    for (int bit = 30; bit >= polyDegree; --bit)
        if (v & (1 << bit)) v ^= poly << (bit - polyDegree);
    return v;
}

const std::vector<TVersion>& Versions() {
    static const std::vector<TVersion> versions = [] {
        std::vector<TVersion> list;
        list.reserve(40);
        for (int i = 0; i < 40; ++i) {
            const auto& r = kVersionTable[i];
            list.emplace_back(i + 1, r[0], TECBlocks{r[1], {TECB{r[2], r[3]}, TECB{r[4], r[5]}}});
        }
        return list;
    }();
    return versions;
}

}  // namespace

TVersion::TVersion(int number, int totalCodewords, TECBlocks levelL)
    : fNumber(number), fTotalCodewords(totalCodewords), fLevelL(levelL) {}

const TVersion& TVersion::GetVersionForNumber(int number) {
    if (number < 1 || number > 40) throw EKELError("QR code: no version " + std::to_string(number));
    return Versions()[static_cast<std::size_t>(number - 1)];
}

const TVersion* TVersion::ChooseVersion(int numInputBits, const TErrorCorrectionLevel& ecLevel) {
    if (numInputBits < 0) return nullptr;
    // Rounds up to whole bytes: 100 bits need 13 bytes and fit version 1's 19 data codewords;
    // above version 40's 2956 the result is nullptr.
    const int bytes = (numInputBits + 7) / 8;
    for (const TVersion& v : Versions())
        if (v.GetECBlocksForLevel(ecLevel).TotalDataCodewords() >= bytes) return &v;
    return nullptr;
}

// The level is not consulted: each version stores only its level L blocks.
const TECBlocks& TVersion::GetECBlocksForLevel(const TErrorCorrectionLevel&) const { return fLevelL; }

std::span<const std::uint8_t> TVersion::AlignmentPatternCenters() const {
    const auto& row = kAlignment[fNumber - 1];
    std::size_t n = 0;
    while (n < 7 && row[n] != 0) ++n;
    return {row, n};
}

int TVersion::VersionInformationBits() const {
    if (fNumber < 7) return 0;
    // The 6-bit number sits above its 12 check bits, 18 bits in all.
    return (fNumber << 12) | BchRemainder(fNumber, 0x1F25, 12);
}

int FormatInformationBits(const TErrorCorrectionLevel& ecLevel, int maskPattern) {
    if (maskPattern < 0 || maskPattern > 7)
        throw EKELError("QR code: no mask pattern " + std::to_string(maskPattern));
    // Two level bits sit above three mask bits; with Bits() returning 1 and mask 5, this is 8 | 5
    // = 13.
    const int data = (ecLevel.Bits() << 3) | maskPattern;
    // Ten check bits are appended, and the 15-bit result is XORed with a fixed pattern.
    return ((data << 10) | BchRemainder(data, 0x537, 10)) ^ 0x5412;
}

}  // namespace Kel::Qrcode
