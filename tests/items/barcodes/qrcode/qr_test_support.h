/*
 * Helpers that turn a QR symbol into text rows, encode a string at the default error-correction
 * level and pass the rows to the shared barcode decoder, so tests can compare or round-trip
 * symbols.
 */
#pragma once

#include <string>
#include <vector>

#include "items/barcodes/decode_support.h"
#include "items/barcodes/qrcode/qr_byte_matrix.h"
#include "items/barcodes/qrcode/qr_encoder.h"

namespace Kel::Testing::QrSymbols {
using namespace Kel::Qrcode;

inline std::vector<std::string> ToRows(const TByteMatrix& m) {
    std::vector<std::string> rows;
    for (int y = 0; y < m.Height(); ++y) {
        std::string row;
        // Only a cell equal to 1 prints '1'; any other value, empty included, prints '0'.
        for (int x = 0; x < m.Width(); ++x) row += m.Get(x, y) == 1 ? '1' : '0';
        rows.push_back(row);
    }
    return rows;
}

inline TQRCode EncodeText(const std::string& text, TQRCodeEncoding encoding = TQRCodeEncoding::Automatic) {
    TQRCode code;
    TEncoder::Encode(text, encoding, TErrorCorrectionLevel{}, code);
    return code;
}

inline Kel::Testing::Barcodes::TDecodeResult Decode(const TQRCode& code) {
    Kel::Testing::Barcodes::TDecodeOptions options;
    options.Formats = "QRCode";
    // Two pixels per module and a four-module quiet zone around the rows.
    options.PixelsPerModule = 2;
    options.QuietModules = 4;
    return Kel::Testing::Barcodes::DecodeRows(ToRows(code.Matrix), options);
}

// Largest number of characters (bytes in byte mode) of a mode that fit a
// version at level L.
int Capacity(TMode mode, int version);

}  // namespace Kel::Testing::QrSymbols
