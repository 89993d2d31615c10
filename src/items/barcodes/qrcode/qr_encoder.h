#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/export.h"
#include "items/barcodes/common/galois_field.h"
#include "items/barcodes/common/reed_solomon.h"
#include "items/barcodes/qrcode/qr_bit_array.h"
#include "items/barcodes/qrcode/qr_byte_matrix.h"
#include "items/barcodes/qrcode/qr_code.h"
#include "items/barcodes/qrcode/qr_types.h"
#include "items/barcodes/qrcode/qr_version.h"

namespace Kel::Qrcode {

using Kel::Barcode::TGenericGF;
using Kel::Barcode::TGenericGFPoly;
using Kel::Barcode::TReedSolomonEncoder;

// GF(256) on x^8 + x^4 + x^3 + x^2 + 1 (0x11D) with generator base 0.
LAVIX_API TGenericGF CreateQRCodeField256();

// The data and error-correction codewords of one block.
struct TBlockPair {
    std::vector<std::uint8_t> DataBytes;
    std::vector<std::uint8_t> ErrorCorrectionBytes;
};

// The QR Code pipeline. Texts are UTF-8; see TQRCodeEncoding for how their
// characters become bytes. Stateless: one encoder can serve any number of
// symbols, also from several threads.
class LAVIX_API TEncoder {
public:
    // Encodes content into qrCode. When the text does not fit version 40 at
    // the level, qrCode is left cleared (no matrix) and EKELError is raised.
    static void Encode(std::string_view content, TQRCodeEncoding encoding,
                       const TErrorCorrectionLevel& ecLevel, TQRCode& qrCode);

    // The mode the text is written in; Automatic resolves the encoding to
    // ISO88591 or UTF8NoBOM when the text needs byte mode.
    static TMode ChooseMode(std::string_view content, TQRCodeEncoding& encoding);

    // The content without the characters the mode (and, in byte mode, the
    // encoding) cannot carry.
    static std::string FilterContent(std::string_view content, TMode mode, TQRCodeEncoding encoding);

    // The data bits of already filtered content in a mode; returns the value
    // of the character-count field (characters, or bytes in byte mode).
    static int AppendBytes(std::string_view content, TMode mode, TQRCodeEncoding encoding, TBitArray& bits);
    static int AppendNumericBytes(std::string_view content, TBitArray& bits);
    static int AppendAlphanumericBytes(std::string_view content, TBitArray& bits);
    static int Append8BitBytes(std::string_view content, TQRCodeEncoding encoding, TBitArray& bits);

    // Terminator, bit padding and the alternating pad codewords 0xEC, 0x11 up
    // to numDataBytes bytes.
    static void TerminateBits(int numDataBytes, TBitArray& bits);

    // Splits data into the version's blocks, adds each block's error
    // correction and interleaves data codewords then error-correction codewords.
    static TBitArray InterleaveWithECBytes(const TBitArray& bits, int numTotalBytes, int numDataBytes,
                                           const TECBlocks& blocks);
    static std::vector<std::uint8_t> GenerateECBytes(const std::vector<std::uint8_t>& dataBytes,
                                                     int numECBytesInBlock);

    // The mask 0..7 with the lowest penalty, the first one on a tie.
    static int ChooseMaskPattern(const TBitArray& bits, const TErrorCorrectionLevel& ecLevel,
                                 const TVersion& version, TByteMatrix& matrix);
    // The penalty of every mask, as ChooseMaskPattern weighs them.
    static std::vector<int> MaskPenalties(const TBitArray& bits, const TErrorCorrectionLevel& ecLevel,
                                          const TVersion& version, TByteMatrix& matrix);
    static int CalculateMaskPenalty(const TByteMatrix& matrix);
};

}  // namespace Kel::Qrcode
