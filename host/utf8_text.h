#pragma once

// Walking UTF-8 text character by character, counting characters the way
// the flow shape counts its text positions: the lead byte gives the length
// (cut at the end of the text), and a stray continuation byte is one
// character of its own. Malformed sequences give U+FFFD.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace Kel::Host {

struct TUtf8Char {
    char32_t code = 0;
    std::size_t offset = 0;  // byte offset in the text
    std::size_t length = 0;  // bytes
};

inline TUtf8Char DecodeUtf8At(std::string_view text, std::size_t offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    std::size_t length = 1;
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    length = std::min(length, text.size() - offset);
    TUtf8Char c{U'\uFFFD', offset, length};
    if (lead < 0x80) {
        c.code = lead;
        return c;
    }
    if (lead < 0xC0 || length < 2 || lead >= 0xF8) return c;
    char32_t code = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[offset + i]);
        if ((next & 0xC0) != 0x80) return c;
        code = (code << 6) | (next & 0x3F);
    }
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return c;
    c.code = code;
    return c;
}

template <class Visit>
void ForEachCodePoint(std::string_view text, Visit&& visit) {
    for (std::size_t i = 0; i < text.size();) {
        const TUtf8Char c = DecodeUtf8At(text, i);
        visit(c.code);
        i += c.length;
    }
}

}  // namespace Kel::Host
