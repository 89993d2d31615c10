#pragma once

#include <cstddef>
#include <cstdint>

// Bar and space patterns of the symbol: the codeword clusters and the start
// and stop patterns. Patterns are module strings packed into an integer, the
// leftmost module in the most significant used bit, a bar (dark module) = 1.
namespace Kel::Pdf417::detail {

inline constexpr std::size_t kClusterCount = 3;
inline constexpr std::size_t kCodewordValues = 929;
inline constexpr int kCodewordModules = 17;

// Row r of a symbol uses cluster r mod 3 (clusters 0, 3 and 6 of the standard).
extern const std::uint32_t kCodewordPatterns[kClusterCount][kCodewordValues];

// 81111113: eight modules of bar, then alternating single modules.
inline constexpr std::uint32_t kStartPattern = 0b11111111010101000;
inline constexpr int kStartModules = 17;
// 711311121: one module wider than a codeword, ending on a bar.
inline constexpr std::uint32_t kStopPattern = 0b111111101000101001;
inline constexpr int kStopModules = 18;
// The truncated form closes each row with a single bar module instead.
inline constexpr std::uint32_t kTruncatedStopPattern = 0b1;
inline constexpr int kTruncatedStopModules = 1;

}  // namespace Kel::Pdf417::detail
