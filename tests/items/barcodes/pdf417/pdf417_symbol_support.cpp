/*
 * Wraps the encoder and the shared reader for the PDF417 tests. BuildSymbol runs Build into a
 * fresh TBuiltSymbol and lays out modules only when Build succeeds, so a failed build keeps an
 * empty matrix. Decode turns the matrix into boolean rows and passes them to DecodeMatrix as
 * PDF417, at 2 pixels per module with a 4-module quiet zone.
 */
#include "items/barcodes/pdf417/pdf417_symbol_support.h"

namespace Kel::Testing::Pdf417Symbols {
using namespace Kel::Pdf417;

TBuiltSymbol BuildSymbol(std::string_view text, TKELPdf417CorrectionLevel level, int cols,
                         int rows, bool truncated) {
    TBuiltSymbol symbol;
    symbol.Ok = symbol.Encoder.Build(symbol.CodeWords, text, level, cols, rows, truncated);
    if (symbol.Ok) symbol.Encoder.Modules(symbol.CodeWords, truncated, symbol.Matrix);
    return symbol;
}

std::vector<std::vector<bool>> ToModuleRows(const TPdf417Matrix& matrix, int rowHeight) {
    std::vector<std::vector<bool>> rows;
    for (int y = 0; y < matrix.fHeight; ++y) {
        std::vector<bool> line(static_cast<std::size_t>(matrix.fWidth));
        for (int x = 0; x < matrix.fWidth; ++x) line[static_cast<std::size_t>(x)] = matrix.Bar(x, y);
        // The same line is pushed rowHeight times, so each symbol row becomes that many modules
        // tall: 10 symbol rows at the default 3 give 30 rows.
        for (int k = 0; k < rowHeight; ++k) rows.push_back(line);
    }
    return rows;
}

Testing::Barcodes::TDecodeResult Decode(const TPdf417Matrix& matrix) {
    Testing::Barcodes::TDecodeOptions options;
    options.Formats = "PDF417";
    options.PixelsPerModule = 2;
    options.QuietModules = 4;
    return Testing::Barcodes::DecodeMatrix(ToModuleRows(matrix), options);
}

std::string Printable(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // Bytes below space, or from 127 up, are written as \x and two upper-case hex digits, high
        // nibble first: byte 1 becomes \x01.
        if (c < 32 || c >= 127) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace Kel::Testing::Pdf417Symbols
