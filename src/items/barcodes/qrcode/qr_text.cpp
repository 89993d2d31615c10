/*
 * Converts between UTF-8 bytes and code points, and maps characters to alphanumeric values.
 * DecodeUtf8 never fails: a malformed sequence yields its first byte as one character, and
 * decoding resumes at the next byte. Encoding that result can therefore differ from the input
 * bytes.
 */
#include "items/barcodes/qrcode/qr_text.h"

#include <cstdint>

namespace Kel::Qrcode::detail {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::uint8_t b = byte(i);
        int length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (b < 0x80) { out += b; ++i; continue; }
        if ((b & 0xE0) == 0xC0) { length = 2; c = b & 0x1F; minimum = 0x80; }
        else if ((b & 0xF0) == 0xE0) { length = 3; c = b & 0x0F; minimum = 0x800; }
        else if ((b & 0xF8) == 0xF0) { length = 4; c = b & 0x07; minimum = 0x10000; }
        // The length test keeps continuation reads inside text; bytes 0x80..0xBF and 0xF8 and up
        // leave length 0 and are invalid.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const std::uint8_t next = byte(i + static_cast<std::size_t>(k));
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // minimum rejects overlong forms such as C0 80; surrogates and values above U+10FFFF are
        // rejected too.
        valid = valid && c >= minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (valid) {
            out += c;
            i += static_cast<std::size_t>(length);
        } else {
            // 0xE9 followed by 'x' is not a complete sequence, so it yields U+00E9, then 'x'.
            out += static_cast<char32_t>(b);
            ++i;
        }
    }
    return out;
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Two bytes carry 11 bits: U+00E9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    // Each code point takes at least one byte, so text.size() is a lower bound.
    out.reserve(text.size());
    for (char32_t c : text) AppendUtf8(c, out);
    return out;
}

int AlphanumericCode(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    // Upper case only gives 10..35; 'a' returns -1.
    if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A') + 10;
    switch (c) {
        case ' ': return 36;
        case '$': return 37;
        case '%': return 38;
        case '*': return 39;
        case '+': return 40;
        case '-': return 41;
        case '.': return 42;
        case '/': return 43;
        case ':': return 44;
        default: return -1;
    }
}

}  // namespace Kel::Qrcode::detail
