// `lavix barcode`: texts and numbers as the messages and encoders need them.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "barcode_tool.h"
#include "items/barcodes/barcode_symbol.h"

namespace Kel::Tool::Barcode {

namespace {

// Length of the valid UTF-8 sequence at i, 0 when the byte starts none. The
// rules are the QR encoder's: overlong forms, surrogates and code points past
// U+10FFFF are not UTF-8.
std::size_t SequenceAt(std::string_view text, std::size_t i, char32_t& c) {
    // Decoding starts from the lead byte alone: below 0x80 it is ASCII and stands as one character
    // with no further checks.
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b < 0x80) {
        c = b;
        return 1;
    }
    std::size_t length = 0;
    char32_t minimum = 0;
    // Lead bytes 110xxxxx, 1110xxxx and 11110xxx give 2, 3 and 4 byte sequences and keep their
    // payload bits; a continuation byte or 0xF8 and above starts none. The minimum rejects
    // overlong forms later: C0 80 decodes to 0, below 0x80, so it returns 0.
    if ((b & 0xE0) == 0xC0) length = 2, c = b & 0x1F, minimum = 0x80;
    else if ((b & 0xF0) == 0xE0) length = 3, c = b & 0x0F, minimum = 0x800;
    else if ((b & 0xF8) == 0xF0) length = 4, c = b & 0x07, minimum = 0x10000;
    else return 0;
    // A sequence cut off by the end of the text is invalid rather than read past the end.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(text[i + k]);
        // Each following byte must be 10xxxxxx; a new lead byte inside the sequence ends it as
        // invalid.
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    // For example, ED A0 80 decodes to U+D800, a surrogate, and is refused.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

// Rounded to the nearest thousandth of a millimetre: 0.3 mm gives 300, and 0.0005 mm rounds away
// from zero to 1.
std::int32_t ToBase(double mm) { return static_cast<std::int32_t>(std::lround(mm * 1000.0)); }

std::string Millimetres(double base) { return Kel::Barcode::SvgMillimetres(base / 1000.0); }

std::string Grouped(std::size_t n) {
    std::string digits = std::to_string(n);
    // Commas go in from the right, so earlier positions do not shift: 1234567 becomes "1234,567",
    // then "1,234,567", and the loop stops at i = 1.
    for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
    return digits;
}

std::optional<std::size_t> InvalidUtf8At(std::string_view text) {
    char32_t c = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceAt(text, i, c);
        // The index is 0-based; EightBitText adds 1 for its message.
        if (n == 0) return i;
        i += n;
    }
    return std::nullopt;
}

std::u32string Characters(std::string_view text) {
    std::u32string out;
    char32_t c = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceAt(text, i, c);
        // As the QR encoder reads it: a stray byte is its Latin-1 character.
        out += n == 0 ? static_cast<char32_t>(static_cast<std::uint8_t>(text[i])) : c;
        i += n == 0 ? 1 : n;
    }
    return out;
}

std::vector<std::string_view> CharacterBytes(std::string_view text) {
    std::vector<std::string_view> out;
    char32_t c = 0;
    for (std::size_t i = 0; i < text.size();) {
        // At least one byte per step, so a stray byte is its own character and the list lines up
        // one to one with Characters.
        const std::size_t n = std::max<std::size_t>(1, SequenceAt(text, i, c));
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 60;
    static const char* const kHex = "0123456789ABCDEF";
    std::string out = "'";
    char32_t c = 0;
    std::size_t i = 0;
    // The limit counts bytes, not characters: a sequence that starts at byte 59 is still appended
    // whole.
    while (i < text.size() && i < kShown) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        const std::size_t n = SequenceAt(text, i, c);
        // Bytes a terminal would not show as they are: control and stray bytes.
        if (n == 0 || b < 0x20 || b == 0x7F) {
            out += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    // The ellipsis follows the closing quote only when bytes were left unshown.
    out += i < text.size() ? "'..." : "'";
    return out;
}

std::string EightBitText(const std::string& text, const char* kind, std::vector<std::string>& warnings) {
    // Invalid UTF-8 is checked first, so the Latin-1 conversion only ever sees valid text.
    if (const auto at = InvalidUtf8At(text)) {
        warnings.push_back("the text is not UTF-8 (byte " + std::to_string(*at + 1) + "): the " + kind +
                           " holds its bytes as they are, which readers show as Latin-1 characters");
        return text;
    }
    // Where the conversion yields no value, the text's UTF-8 bytes are kept unchanged and the
    // warning says how readers will show them.
    if (auto latin = Kel::Barcode::Utf8ToLatin1(text)) return *latin;
    warnings.push_back(std::string("characters above U+00FF have no place in the ") + kind +
                       "'s Latin-1: their UTF-8 bytes are written, which readers show as other characters");
    return text;
}

}  // namespace Kel::Tool::Barcode
