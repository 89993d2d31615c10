#pragma once

#include "core/export.h"
#include "items/barcodes/qrcode/qr_bit_array.h"
#include "items/barcodes/qrcode/qr_byte_matrix.h"
#include "items/barcodes/qrcode/qr_types.h"
#include "items/barcodes/qrcode/qr_version.h"

namespace Kel::Qrcode {

// Lays out a symbol: function patterns, format and version information, and
// the codeword bits in the two-module-wide zigzag from the lower right corner.
class LAVIX_API TMatrixUtil {
public:
    static constexpr int kNoMask = -1;

    static void ClearMatrix(TByteMatrix& matrix) { matrix.Clear(TByteMatrix::kEmpty); }

    // The whole symbol for the final codewords and a mask (0..7). The matrix
    // must be square with the version's dimension.
    static void BuildMatrix(const TBitArray& dataBits, const TErrorCorrectionLevel& ecLevel,
                            const TVersion& version, int maskPattern, TByteMatrix& matrix);

    // Finder patterns with separators, the dark module, alignment and timing
    // patterns.
    static void EmbedBasicPatterns(const TVersion& version, TByteMatrix& matrix);
    static void EmbedTypeInfo(const TErrorCorrectionLevel& ecLevel, int maskPattern, TByteMatrix& matrix);
    static void MaybeEmbedVersionInfo(const TVersion& version, TByteMatrix& matrix);
    // Fills every still empty cell with the next data bit (0 once the bits
    // run out), inverted where the mask says; kNoMask leaves the bits as they are.
    static void EmbedDataBits(const TBitArray& dataBits, int maskPattern, TByteMatrix& matrix);

    // The two cells (x, y) that carry bit 0..14 of the format information in
    // a symbol of the given dimension: near the upper left finder, then the
    // copy split between the other two finders.
    struct TCell {
        int X;
        int Y;
    };
    static void TypeInfoCells(int dimension, int bit, TCell& first, TCell& second);
};

}  // namespace Kel::Qrcode
