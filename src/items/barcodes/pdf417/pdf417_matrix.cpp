#include "items/barcodes/pdf417/pdf417_matrix.h"

#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "items/barcodes/pdf417/pdf417_error.h"
#include "items/barcodes/pdf417/pdf417_patterns.h"
#include "items/barcodes/pdf417/pdf417_types.h"

namespace Kel::Pdf417 {

namespace {

// Each byte value spread over eight module bytes, leftmost module first, so
// that a pattern goes out eight modules per copy.
using TByteSpread = std::array<std::uint64_t, 256>;

constexpr TByteSpread MakeByteSpread() {
    TByteSpread spread{};
    for (unsigned value = 0; value < 256; ++value) {
        std::uint8_t modules[8] = {};
        for (int bit = 0; bit < 8; ++bit) modules[bit] = (value >> (7 - bit)) & 1u;
        std::uint64_t packed = 0;
        // Byte order in memory must match the module order: build it the
        // way memcpy will lay it down.
        for (int bit = 7; bit >= 0; --bit) {
            packed <<= 8;
            packed |= std::endian::native == std::endian::little ? modules[bit] : modules[7 - bit];
        }
        spread[value] = packed;
    }
    return spread;
}

constexpr TByteSpread kByteSpread = MakeByteSpread();

std::uint8_t* PutPattern(std::uint8_t* out, std::uint32_t pattern, int modules) {
    int bit = modules;
    for (; bit >= 8; bit -= 8) {
        std::memcpy(out, &kByteSpread[(pattern >> (bit - 8)) & 0xFFu], 8);
        out += 8;
    }
    for (--bit; bit >= 0; --bit) *out++ = static_cast<std::uint8_t>((pattern >> bit) & 1u);
    return out;
}

// The row indicators tell a reader the row number (in the 30 * (row / 3)
// part) and, spread over three consecutive rows, the row count, the column
// count and the error-correction level; which of the three a row carries
// depends on its cluster and on the side.
struct TIndicatorParts {
    int rows;    // (rows - 1) / 3
    int level;   // level * 3 + (rows - 1) mod 3
    int columns; // columns - 1
};

int LeftIndicator(int row, const TIndicatorParts& p) {
    const int base = 30 * (row / 3);
    switch (row % 3) {
        case 0: return base + p.rows;
        case 1: return base + p.level;
        default: return base + p.columns;
    }
}

int RightIndicator(int row, const TIndicatorParts& p) {
    const int base = 30 * (row / 3);
    switch (row % 3) {
        case 0: return base + p.columns;
        case 1: return base + p.rows;
        default: return base + p.level;
    }
}

void CheckShape(const std::uint16_t* codeWords, int cols, int rows, int level) {
    auto fail = [](const std::string& what) { throw EPdf417Error("PDF417 layout: " + what); };
    if (cols < 1 || cols > kMaxColumns)
        fail("the column count " + std::to_string(cols) + " is outside 1 to 30");
    if (rows < kMinRows || rows > kMaxRows)
        fail("the row count " + std::to_string(rows) + " is outside 3 to 90");
    if (cols * rows > kMaxSymbolCodeWords)
        fail(std::to_string(cols) + " columns by " + std::to_string(rows) +
             " rows exceed 928 codewords");
    if (level < 0 || level > 8)
        fail("the error-correction level " + std::to_string(level) + " is outside 0 to 8");
    for (int i = 0; i < cols * rows; ++i)
        if (codeWords[i] >= detail::kCodewordValues)
            fail("codeword " + std::to_string(i) + " has the value " +
                 std::to_string(codeWords[i]) + ", above 928");
}

}  // namespace

void LayoutSymbol(const std::uint16_t* aCodeWords, int aCols, int aRows, int aErrorLevel,
                  bool aTruncated, TPdf417Matrix& aMatrix) {
    using namespace detail;
    CheckShape(aCodeWords, aCols, aRows, aErrorLevel);
    const int indicatorColumns = aTruncated ? 1 : 2;
    const int stopModules = aTruncated ? kTruncatedStopModules : kStopModules;
    const std::uint32_t stop = aTruncated ? kTruncatedStopPattern : kStopPattern;

    aMatrix.fWidth = kStartModules + (aCols + indicatorColumns) * kCodewordModules + stopModules;
    aMatrix.fHeight = aRows;
    aMatrix.fModules.resize(static_cast<std::size_t>(aMatrix.fWidth) * aRows);

    const TIndicatorParts parts{(aRows - 1) / 3, aErrorLevel * 3 + (aRows - 1) % 3, aCols - 1};
    std::uint8_t* out = aMatrix.fModules.data();
    for (int row = 0; row < aRows; ++row) {
        const std::uint32_t* cluster = kCodewordPatterns[row % 3];
        out = PutPattern(out, kStartPattern, kStartModules);
        out = PutPattern(out, cluster[LeftIndicator(row, parts)], kCodewordModules);
        const std::uint16_t* data = aCodeWords + static_cast<std::size_t>(row) * aCols;
        for (int col = 0; col < aCols; ++col)
            out = PutPattern(out, cluster[data[col]], kCodewordModules);
        if (!aTruncated)
            out = PutPattern(out, cluster[RightIndicator(row, parts)], kCodewordModules);
        out = PutPattern(out, stop, stopModules);
    }
}

}  // namespace Kel::Pdf417
