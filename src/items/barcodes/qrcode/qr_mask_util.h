#pragma once

#include "core/export.h"
#include "items/barcodes/qrcode/qr_byte_matrix.h"

namespace Kel::Qrcode {

// The eight mask conditions and the penalty rules that pick among them.
class LAVIX_API TMaskUtil {
public:
    // True where mask pattern 0..7 inverts the data module at column x, row y.
    static bool GetDataMaskBit(int maskPattern, int x, int y);

    // Runs of five or more modules of one colour, rows and columns separately:
    // 3 for a run of five plus 1 for each further module.
    static int ApplyMaskPenaltyRule1(const TByteMatrix& matrix);
    // 3 for each 2 x 2 block of one colour, overlapping blocks counted apart.
    static int ApplyMaskPenaltyRule2(const TByteMatrix& matrix);
    // 40 for each dark-light-dark-dark-dark-light-dark run in a row or column
    // that has four light modules before it or after it. Beyond the edge of
    // the symbol lies the light quiet zone, so cells outside count as light.
    static int ApplyMaskPenaltyRule3(const TByteMatrix& matrix);
    // round(|p - 50| / 50) with halves to even, p the dark share in percent:
    // 1 when fewer than a quarter or more than three quarters are dark, else 0.
    static int ApplyMaskPenaltyRule4(const TByteMatrix& matrix);
};

}  // namespace Kel::Qrcode
