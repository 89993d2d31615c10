/*
 * Turns INI text into section, name and value triples line by line, carrying the current section
 * forward from each header. It also formats values so that the parser returns them unchanged.
 */
#include "document/messages/ini_text.h"

#include <cstdint>

namespace Kel::Messages {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Every control byte and the space count as blank; bytes of 0x80 and above do not, so multi-byte
// UTF-8 is never trimmed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool IsQuoted(std::string_view s) { return s.size() >= 2 && s.front() == '"' && s.back() == '"'; }

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<std::uint8_t>(s[i]);
        std::size_t length = 0;
        // For example, lead byte E0 needs a second byte from A0 up, which rejects overlong forms,
        // and ED stops at 9F, which rejects surrogates.
        std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (b0 < 0x80) {
            ++i;
            continue;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            // Stray continuation bytes and the lead bytes C0, C1 and F5 to FF end up here.
            return false;
        }
        // A sequence cut off at the end of the line makes the whole line invalid.
        if (s.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<std::uint8_t>(s[i + k]);
            const std::uint8_t min = k == 1 ? lo : 0x80;
            const std::uint8_t max = k == 1 ? hi : 0xBF;
            if (b < min || b > max) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

std::vector<TIniPair> ParseIniText(std::string_view text) {
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    std::vector<TIniPair> pairs;
    std::string section;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            // Checking the next byte lets a CRLF pair be consumed as one line end instead of
            // yielding an extra empty line.
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (crlf ? 2 : 1));
        }

        line = Trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (!IsValidUtf8(line)) continue;
        if (line.front() == '[') {
            // A header without its closing bracket is skipped, and the previous section stays
            // current.
            if (line.back() == ']') section = Trim(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view name = Trim(line.substr(0, eq));
        if (name.empty()) continue;
        std::string_view value = Trim(line.substr(eq + 1));
        // Only one pair is stripped, so a quoted empty value gives an empty string and doubled
        // outer quotes keep one pair.
        if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
        pairs.push_back({section, std::string(name), std::string(value)});
    }
    return pairs;
}

std::string FormatIniValue(std::string_view value) {
    // An empty value needs no quotes; a value already enclosed in quotes gets another pair, so
    // parsing strips only the outer pair.
    const bool needsQuotes =
        !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value));
    if (!needsQuotes) return std::string(value);
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    quoted += value;
    quoted += '"';
    return quoted;
}

}  // namespace Kel::Messages
