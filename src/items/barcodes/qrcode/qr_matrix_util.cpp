/*
 * Builds a QR symbol in a matrix that is first cleared to kEmpty. Finder, separator, timing and
 * alignment patterns go in first, then format and version information, and EmbedDataBits last
 * fills every cell still kEmpty. That order matters because the data pass recognises reserved
 * cells only by their being non-empty. BuildMatrix and EmbedBasicPatterns check the matrix size,
 * and a bad mask or a bit stream too long for the free cells raises EKELError.
 */
#include "items/barcodes/qrcode/qr_matrix_util.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/errors.h"
#include "items/barcodes/qrcode/qr_mask_util.h"

namespace Kel::Qrcode {
namespace {

// Format-information cells of the copy around the upper left finder, bit 0
// (least significant) first, as (x, y).
constexpr int kTypeInfoCoordinates[15][2] = {
    {8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
    {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8},
};

void EmbedFinder(int left, int top, TByteMatrix& m) {
    const int n = m.Width();
    // The 7 x 7 pattern and its one-module light separator, clipped to the symbol.
    for (int dy = -1; dy <= 7; ++dy)
        for (int dx = -1; dx <= 7; ++dx) {
            const int x = left + dx;
            const int y = top + dy;
            if (x < 0 || y < 0 || x >= n || y >= n) continue;
            // ring is the larger of the x and y distances from the centre (3, 3). Rings 0 and 1
            // form the dark 3 x 3 core, ring 2 is light, ring 3 is the dark border and ring 4 is
            // the light separator.
            const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
            m.Set(x, y, ring != 2 && ring != 4);
        }
}

// A dark centre, a light ring 1 and a dark ring 2, written without a bounds test.
void EmbedAlignment(int cx, int cy, TByteMatrix& m) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            m.Set(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
}

void CheckSize(const TVersion& version, const TByteMatrix& matrix) {
    const int n = version.DimensionForVersion();
    if (matrix.Width() != n || matrix.Height() != n)
        throw EKELError("QR code: a version " + std::to_string(version.VersionNumber()) +
                        " symbol needs a " + std::to_string(n) + " x " + std::to_string(n) + " matrix");
}

}  // namespace

void TMatrixUtil::BuildMatrix(const TBitArray& dataBits, const TErrorCorrectionLevel& ecLevel,
                              const TVersion& version, int maskPattern, TByteMatrix& matrix) {
    CheckSize(version, matrix);
    ClearMatrix(matrix);
    EmbedBasicPatterns(version, matrix);
    EmbedTypeInfo(ecLevel, maskPattern, matrix);
    MaybeEmbedVersionInfo(version, matrix);
    EmbedDataBits(dataBits, maskPattern, matrix);
}

void TMatrixUtil::EmbedBasicPatterns(const TVersion& version, TByteMatrix& matrix) {
    CheckSize(version, matrix);
    const int n = matrix.Width();
    EmbedFinder(0, 0, matrix);
    EmbedFinder(n - 7, 0, matrix);
    EmbedFinder(0, n - 7, matrix);
    // The dark module at column 8, row n - 8, is set before the data pass so that it stays
    // reserved.
    matrix.Set(8, n - 8, true);
    const auto centres = version.AlignmentPatternCenters();
    for (int cy : centres)
        for (int cx : centres)
            // Positions on a finder are already taken and get no pattern.
            if (matrix.Get(cx, cy) == TByteMatrix::kEmpty) EmbedAlignment(cx, cy, matrix);
    // Timing runs between the separators, dark on even indices, and skips cells that alignment
    // patterns already took; for n = 21 it covers i = 8..12.
    for (int i = 8; i < n - 8; ++i) {
        if (matrix.Get(i, 6) == TByteMatrix::kEmpty) matrix.Set(i, 6, (i & 1) == 0);
        if (matrix.Get(6, i) == TByteMatrix::kEmpty) matrix.Set(6, i, (i & 1) == 0);
    }
}

void TMatrixUtil::EmbedTypeInfo(const TErrorCorrectionLevel& ecLevel, int maskPattern, TByteMatrix& matrix) {
    const int bits = FormatInformationBits(ecLevel, maskPattern);
    for (int i = 0; i < 15; ++i) {
        const bool bit = (bits >> i) & 1;
        TCell first{};
        TCell second{};
        TypeInfoCells(matrix.Width(), i, first, second);
        matrix.Set(first.X, first.Y, bit);
        matrix.Set(second.X, second.Y, bit);
    }
}

void TMatrixUtil::TypeInfoCells(int dimension, int bit, TCell& first, TCell& second) {
    if (bit < 0 || bit > 14) throw EKELError("QR code: no format bit " + std::to_string(bit));
    first = {kTypeInfoCoordinates[bit][0], kTypeInfoCoordinates[bit][1]};
    // Bits 0..7 run right to left along row 8 below the upper right finder, and bits 8..14 run
    // down column 8; for n = 21, bit 0 is (20, 8) and bit 14 is (8, 20).
    second = bit < 8 ? TCell{dimension - 1 - bit, 8} : TCell{8, dimension - 15 + bit};
}

void TMatrixUtil::MaybeEmbedVersionInfo(const TVersion& version, TByteMatrix& matrix) {
    if (version.VersionNumber() < 7) return;
    const int bits = version.VersionInformationBits();
    const int n = matrix.Width();
    for (int i = 0; i < 18; ++i) {
        const bool bit = (bits >> i) & 1;
        // Bit i goes to row i / 3, column n - 11 + i % 3, and is mirrored by swapping x and y; for
        // version 7 (n = 45), bit 0 is (34, 0) and (0, 34).
        const int a = n - 11 + i % 3;
        const int b = i / 3;
        matrix.Set(a, b, bit);
        matrix.Set(b, a, bit);
    }
}

void TMatrixUtil::EmbedDataBits(const TBitArray& dataBits, int maskPattern, TByteMatrix& matrix) {
    if (maskPattern != kNoMask && (maskPattern < 0 || maskPattern > 7))
        throw EKELError("QR code: no mask pattern " + std::to_string(maskPattern));
    const int n = matrix.Width();
    int bitIndex = 0;
    for (int right = n - 1; right >= 1; right -= 2) {
        if (right == 6) right = 5;  // the vertical timing pattern column is skipped whole
        // Pairs alternate direction, starting upward at the right edge; for n = 21, pairs 20 ... 8
        // go up, down, ..., up, then 5, 3, 1 go down, up, down.
        const bool upward = ((right + 1) & 2) == 0;
        for (int step = 0; step < n; ++step) {
            const int y = upward ? n - 1 - step : step;
            for (int x = right; x >= right - 1; --x) {
                // Reserved cells consume no data bit.
                if (matrix.Get(x, y) != TByteMatrix::kEmpty) continue;
                bool bit = false;
                // Once dataBits runs out, the remaining free cells get 0, which is still masked
                // below.
                if (bitIndex < dataBits.Size()) bit = dataBits.Get(bitIndex++);
                if (maskPattern != kNoMask && TMaskUtil::GetDataMaskBit(maskPattern, x, y)) bit = !bit;
                matrix.Set(x, y, bit);
            }
        }
    }
    if (bitIndex != dataBits.Size())
        throw EKELError("QR code: " + std::to_string(dataBits.Size()) + " data bits do not fit the symbol");
}

}  // namespace Kel::Qrcode
