/*
 * Joins the encoder and the zxing reader for the Data Matrix tests. Encode runs CalcECC200 into a
 * TSymbol, and FromCodewords builds a symbol from ready codewords. ToRows writes the modules as
 * '1'/'0' strings, and Decode hands those rows to DecodeRows.
 */
#pragma once

#include <string>
#include <vector>

#include "items/barcodes/datamatrix/dm_ecc200.h"
#include "items/barcodes/datamatrix/dm_encodation.h"
#include "items/barcodes/decode_support.h"

namespace Kel::Testing::DataMatrixSymbols {
using namespace Kel::Datamatrix;

struct TSymbol {
    std::vector<std::uint8_t> Modules;
    int Rows = 0;
    int Cols = 0;
};

// The span points into text and stays valid only while text lives. Chars above 127 come out as
// bytes 128 to 255.
inline std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline TSymbol Encode(const std::string& text, TECC200Size size = TECC200Size::ecc200_Autosize,
                      TECC200Shape shape = TECC200Shape::ecc200_Square) {
    TSymbol s;
    CalcECC200(AsBytes(text), size, shape, s.Modules, s.Rows, s.Cols);
    return s;
}

// The symbol for codewords made outside CalcECC200 (automatic square size).
inline TSymbol FromCodewords(std::vector<std::uint8_t> codewords) {
    const auto& p = detail::NearestSize(codewords.size(), TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Square);
    detail::AddPadding(codewords, p.DataLength);
    // Padding must come first, because the check codewords are computed over the full DataLength
    // block.
    return {detail::PlaceModules(detail::AddErrorCorrection(codewords, p), p), p.Rows, p.Cols};
}

inline std::vector<std::string> ToRows(const TSymbol& s) {
    std::vector<std::string> rows;
    for (int r = 0; r < s.Rows; ++r) {
        std::string row;
        // Modules are row by row at r * Cols + c, and any nonzero value prints as '1'.
        for (int c = 0; c < s.Cols; ++c) row += s.Modules[static_cast<std::size_t>(r * s.Cols + c)] ? '1' : '0';
        rows.push_back(row);
    }
    return rows;
}

inline Kel::Testing::Barcodes::TDecodeResult Decode(const TSymbol& s) {
    Kel::Testing::Barcodes::TDecodeOptions options;
    options.Formats = "DataMatrix";
    options.PixelsPerModule = 3;
    options.QuietModules = 4;
    return Kel::Testing::Barcodes::DecodeRows(ToRows(s), options);
}

}  // namespace Kel::Testing::DataMatrixSymbols
