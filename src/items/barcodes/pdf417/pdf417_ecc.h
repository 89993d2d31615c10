#pragma once

#include <cstdint>
#include <span>

// Reed–Solomon error correction of PDF417, over the prime field GF(929).
namespace Kel::Pdf417::detail {

inline constexpr int kFieldSize = 929;
inline constexpr int kMaxErrorLevel = 8;

// 2^(level + 1) for levels 0 to 8.
constexpr int ErrorCodeWordCount(int level) { return 2 << level; }

// Coefficients of the generator polynomial (x - 3)(x - 3^2)...(x - 3^k) for
// the level's k codewords, lowest degree first, the leading 1 left out.
std::span<const std::uint16_t> GeneratorCoefficients(int level);

// Fills ecc (its size is the level's codeword count) with the error-correction
// codewords of the data, in symbol order.
void ComputeErrorCorrection(std::span<const std::uint16_t> data, int level,
                            std::span<std::uint16_t> ecc);

}  // namespace Kel::Pdf417::detail
