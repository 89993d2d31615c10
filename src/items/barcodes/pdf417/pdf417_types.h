#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Kel::Pdf417 {

// Ordinals are stored in drawing files: append only.
enum class TKELPdf417EncodeType : std::uint8_t { etText, etBinary, etNumeric };

// Sub-modes of text compaction; tmNone marks "no sub-mode chosen yet".
enum class TKELPdf417TextMode : std::uint8_t { tmAlpha, tmLower, tmMixed, tmPunct, tmNone };

// Ordinals are stored in drawing files: append only.
enum class TKELPdf417CorrectionLevel : std::uint8_t {
    Level0, Level1, Level2, Level3, Level4, Level5, Level6, Level7, Level8, Auto
};

// Why the last encoding produced no symbol.
enum class TPdf417Fault : std::uint8_t {
    None,          // a symbol was built
    EmptyText,     // nothing to encode
    DataTooLarge,  // the codewords do not fit the allowed or requested size
};

inline constexpr int kMaxColumns = 30;
inline constexpr int kMinRows = 3;
inline constexpr int kMaxRows = 90;
// A symbol carries at most 928 codewords in all (length descriptor, data,
// padding and error correction), whatever its rows and columns allow.
inline constexpr int kMaxSymbolCodeWords = 928;
inline constexpr std::size_t kCodeWordsCapacity = 2701;

inline constexpr std::uint16_t kPadCodeWord = 900;

// Slot 0 holds the symbol length descriptor; data start at slot 1.
using TCodeWords = std::array<std::uint16_t, kCodeWordsCapacity>;

}  // namespace Kel::Pdf417
