#pragma once

// Colours are 32-bit ARGB values: alpha in bits 24-31, red 16-23, green
// 8-15, blue 0-7. 0xFF000000 is opaque black.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/export.h"

namespace Kel::Types {
using TAlphaColor = std::uint32_t;
inline constexpr TAlphaColor kOpaqueBlack = 0xFF000000u;
inline constexpr TAlphaColor kOpaqueWhite = 0xFFFFFFFFu;
}  // namespace Kel::Types

namespace Kel::Utils {

using Types::TAlphaColor;

constexpr TAlphaColor AlphaColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                 std::uint8_t alpha = 255) noexcept {
    return (TAlphaColor{alpha} << 24) | (TAlphaColor{red} << 16) | (TAlphaColor{green} << 8) | blue;
}
constexpr std::uint8_t AlphaOf(TAlphaColor c) noexcept { return static_cast<std::uint8_t>(c >> 24); }
constexpr std::uint8_t RedOf(TAlphaColor c) noexcept { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t GreenOf(TAlphaColor c) noexcept { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t BlueOf(TAlphaColor c) noexcept { return static_cast<std::uint8_t>(c); }

// "#RRGGBBAA": red, green, blue, then alpha, upper-case hexadecimal.
LAVIX_API std::string AlphaColorToHex(TAlphaColor color);

// Trimmed text: "#RRGGBB" (opaque), "#RRGGBBAA" (alpha last) or a CSS/SVG
// colour name in any letter case. Never raises; false (and colour 0) on failure.
LAVIX_API bool TryParseColor(std::string_view text, TAlphaColor& color) noexcept;
// TryParseColor, or opaque white when it fails.
LAVIX_API TAlphaColor ParseColor(std::string_view text) noexcept;
// Every "#" removed; 6 digits RRGGBB (opaque) or 8 digits AARRGGBB (alpha
// first). Any other text raises EKELError.
LAVIX_API TAlphaColor HexToTAlphaColor(std::string_view text);

// Legacy 24-bit BGR colours (red in the low byte). A negative legacy value
// names a system colour, mapped to a fixed grey, black, white or red.
LAVIX_API TAlphaColor ColorToAlphaColor(std::int32_t legacy) noexcept;
LAVIX_API TAlphaColor ColorToTAlphaColor(std::int32_t legacy, std::uint8_t alpha) noexcept;
LAVIX_API std::int32_t AlphaColorToColor(TAlphaColor color) noexcept;

}  // namespace Kel::Utils
