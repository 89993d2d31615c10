/*
 * Converts colours between text, packed AARRGGBB TAlphaColor values and legacy 32-bit colour
 * integers. TryParseColor reads #RRGGBB, #RRGGBBAA or a named colour after trimming blanks, and
 * ParseColor falls back to opaque white when it fails. HexToTAlphaColor instead throws on bad
 * input and reads eight digits as AARRGGBB. Legacy integers keep red in the low byte, and negative
 * ones select a system colour.
 */
#include "core/colors.h"

#include <charconv>

#include "core/errors.h"
#include "core/named_colors.h"

namespace Kel::Utils {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, std::uint8_t byte) {
    // High nibble first, in upper-case digits, so each byte writes exactly two characters.
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Exactly `digits` hexadecimal digits, nothing else (no sign, no prefix).
bool ParseHex(std::string_view text, std::size_t digits, std::uint32_t& value) {
    // The length test and the per-character test both run before from_chars, so only exactly
    // `digits` hex characters succeed; eight digits or fewer always fit in 32 bits.
    if (text.size() != digits) return false;
    for (char c : text) {
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The result is #RRGGBBAA, the form TryParseColor reads back in its nine-character branch.
std::string AlphaColorToHex(TAlphaColor color) {
    std::string out = "#";
    out.reserve(9);
    AppendHexByte(out, RedOf(color));
    AppendHexByte(out, GreenOf(color));
    AppendHexByte(out, BlueOf(color));
    AppendHexByte(out, AlphaOf(color));
    return out;
}

bool TryParseColor(std::string_view text, TAlphaColor& color) noexcept {
    // Zeroed first, so a failed parse leaves 0 rather than the caller's old value.
    color = 0;
    text = Trim(text);
    if (text.empty()) return false;
    if (text.front() == '#') {
        std::uint32_t v = 0;
        if (text.size() == 7 && ParseHex(text.substr(1), 6, v)) {
            color = 0xFF000000u | v;
            return true;
        }
        if (text.size() == 9 && ParseHex(text.substr(1), 8, v)) {
            // For example, #11223344 gives v = 0x11223344, which the rotation turns into
            // 0x44112233.
            color = (v >> 8) | (v << 24);  // RRGGBBAA -> AARRGGBB
            return true;
        }
        return false;
    }
    if (auto named = FindNamedColor(text)) {
        color = *named;
        return true;
    }
    return false;
}

TAlphaColor ParseColor(std::string_view text) noexcept {
    TAlphaColor color = 0;
    return TryParseColor(text, color) ? color : Types::kOpaqueWhite;
}

TAlphaColor HexToTAlphaColor(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    // Every '#' is dropped wherever it appears, not only a leading one.
    for (char c : text)
        if (c != '#') digits += c;
    std::uint32_t v = 0;
    if (ParseHex(digits, 6, v)) return 0xFF000000u | v;
    // Eight digits are taken as AARRGGBB as they stand, unlike TryParseColor's RRGGBBAA.
    if (ParseHex(digits, 8, v)) return v;
    throw EKELError("Formato de color inválido. Use #RRGGBB o #AARRGGBB");
}

namespace {

// System colours are stored as 0x80000000 | index. Text colours map to
// black, window and highlight-text backgrounds to white, faces and shadows
// to grey; an index we do not know maps to red so that it shows.
TAlphaColor SystemColor(std::uint32_t index) noexcept {
    switch (index) {
        case 5:   // window
        case 14:  // highlight text
        case 20:  // 3-D highlight
        case 24:  // tooltip background
            return 0xFFFFFFFFu;
        case 7:   // menu text
        case 8:   // window text
        case 9:   // caption text
        case 18:  // button text
        case 23:  // tooltip text
        case 21:  // 3-D dark shadow
            return 0xFF000000u;
        case 0: case 1: case 2: case 3: case 4: case 6: case 10: case 11: case 12:
        case 13: case 15: case 16: case 17: case 19: case 22:
            return 0xFF808080u;
        default:
            return 0xFFFF0000u;
    }
}

}  // namespace

TAlphaColor ColorToTAlphaColor(std::int32_t legacy, std::uint8_t alpha) noexcept {
    if (legacy < 0) {
        // Only the low byte of a negative value picks the system colour, and the alpha argument
        // replaces that colour's alpha.
        TAlphaColor c = SystemColor(static_cast<std::uint32_t>(legacy) & 0xFFu);
        return (c & 0x00FFFFFFu) | (TAlphaColor{alpha} << 24);
    }
    auto v = static_cast<std::uint32_t>(legacy);
    // The legacy value holds red in bits 0–7, green in 8–15 and blue in 16–23, so 0x0000FF is pure
    // red.
    return AlphaColor(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                      static_cast<std::uint8_t>(v >> 16), alpha);
}

TAlphaColor ColorToAlphaColor(std::int32_t legacy) noexcept { return ColorToTAlphaColor(legacy, 255); }

std::int32_t AlphaColorToColor(TAlphaColor color) noexcept {
    // The inverse of the non-negative case with alpha dropped; the top byte is always 0, so the
    // result is never negative.
    return static_cast<std::int32_t>(RedOf(color) | (std::uint32_t{GreenOf(color)} << 8) |
                                     (std::uint32_t{BlueOf(color)} << 16));
}

}  // namespace Kel::Utils
