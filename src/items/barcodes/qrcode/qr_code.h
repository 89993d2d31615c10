#pragma once

#include "core/export.h"
#include "items/barcodes/qrcode/qr_byte_matrix.h"
#include "items/barcodes/qrcode/qr_types.h"

namespace Kel::Qrcode {

// The result of one encoding. A default or cleared result has version 0, mask
// -1 and an empty matrix: that is what a failed encoding leaves behind.
class LAVIX_API TQRCode {
public:
    TMode Mode = TMode::qmByte;
    TErrorCorrectionLevel ECLevel;
    int Version = 0;
    int MaskPattern = -1;
    TByteMatrix Matrix;

    void Clear() { *this = TQRCode(); }
};

}  // namespace Kel::Qrcode
