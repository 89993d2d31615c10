#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/export.h"
#include "items/barcodes/datamatrix/dm_types.h"

namespace Kel::Datamatrix {

// Encodes the bytes of a text as a Data Matrix ECC 200 symbol. With
// ecc200_Autosize the smallest symbol of the shape is taken, otherwise the
// requested size (whatever the shape). matrix receives rows x cols modules,
// row by row, 1 = dark, 0 = light. Raises EKELError ("MakeCodeword Error"
// when the text does not fit, "NearestSize Error" for a size or shape outside
// the enumerations); the outputs are only written on success.
LAVIX_API void CalcECC200(std::span<const std::uint8_t> data, TECC200Size size, TECC200Shape shape,
                          std::vector<std::uint8_t>& matrix, int& rows, int& cols);

}  // namespace Kel::Datamatrix

namespace Kel::Datamatrix::detail {

// The symbol for n data codewords (see CalcECC200 for the rules).
const TECC200SymbolParam& NearestSize(std::size_t n, TECC200Size size, TECC200Shape shape);

// Fills the codewords up to the symbol's data length: 129, then randomised pads.
void AddPadding(std::vector<std::uint8_t>& codewords, int dataLength);

// Data codewords followed by the interleaved error-correction codewords.
std::vector<std::uint8_t> AddErrorCorrection(std::span<const std::uint8_t> data, const TECC200SymbolParam& param);

// The check codewords of one block; "PloyMod Error" for a block that a field
// of 256 elements cannot protect.
void ReedSolomonBlock(std::span<const std::uint8_t> data, std::span<std::uint8_t> ec);

// The finished symbol (rows x cols, 1 = dark) for all codewords of a size.
std::vector<std::uint8_t> PlaceModules(std::span<const std::uint8_t> codewords, const TECC200SymbolParam& param);

}  // namespace Kel::Datamatrix::detail
