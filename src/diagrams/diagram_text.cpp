/*
 * Helpers that the diagram parsers share for cutting text into numbered lines, trimming, ASCII
 * case handling, cleaning labels and checking or repairing UTF-8. SplitLines, Trim and TrimLeft
 * return views into the caller's text, which must outlive them. IsValidUtf8 and SanitizeUtf8 use
 * the same sequence check, so sanitised text always passes validation.
 */
#include "diagrams/diagram_text.h"

#include <cstdint>

#include "core/text_compare.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers::detail {

// For "a\r\nb\n\nc" the lines are 1 "a", 2 "b", 3 "" and 4 "c". Empty text gives no lines.
std::vector<TSourceLine> SplitLines(std::string_view aText) {
    std::vector<TSourceLine> lines;
    std::size_t start = 0;
    int number = 1;
    for (std::size_t i = 0; i < aText.size(); ++i) {
        const char c = aText[i];
        if (c != '\r' && c != '\n') continue;
        lines.push_back({number++, aText.substr(start, i - start)});
        if (c == '\r' && i + 1 < aText.size() && aText[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < aText.size()) lines.push_back({number, aText.substr(start)});
    return lines;
}

namespace {
// Every byte up to 0x20 counts, control characters included. Bytes of multi-byte UTF-8 are all
// 0x80 or above, so they are never trimmed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }
}  // namespace

std::string_view TrimLeft(std::string_view aText) {
    std::size_t b = 0;
    while (b < aText.size() && IsBlank(aText[b])) ++b;
    return aText.substr(b);
}

std::string_view Trim(std::string_view aText) {
    aText = TrimLeft(aText);
    std::size_t e = aText.size();
    while (e > 0 && IsBlank(aText[e - 1])) --e;
    return aText.substr(0, e);
}

std::string ToLowerAscii(std::string_view aText) {
    std::string result(aText);
    for (char& c : result) c = Kel::Utils::ToLowerAscii(c);
    return result;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return Kel::Utils::SameTextAscii(a, b); }

bool StartsWithNoCase(std::string_view aText, std::string_view aPrefix) {
    return aText.size() >= aPrefix.size() && EqualsNoCase(aText.substr(0, aPrefix.size()), aPrefix);
}

std::string CleanLabel(std::string_view aText) {
    static const TRegex kBreak(R"(<br\s*/?>|\\n)", TRegex::IgnoreCase);
    static const TRegex kQuot("&quot;", TRegex::IgnoreCase);
    static const TRegex kAmp("&amp;", TRegex::IgnoreCase);
    std::string_view text = Trim(aText);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    std::string result(text);
    if (result.find('<') != std::string::npos || result.find('\\') != std::string::npos)
        result = kBreak.ReplaceAll(result, "\r\n");
    if (result.find('&') != std::string::npos) {
        // &quot; is decoded before &amp;, so each entity is decoded only once: "&amp;quot;" ends
        // as the literal text "&quot;".
        result = kQuot.ReplaceAll(result, "\"");
        result = kAmp.ReplaceAll(result, "&");
    }
    // The second trim also drops breaks at the ends: "a<br>" becomes "a\r\n" and then "a".
    return std::string(Trim(result));
}

namespace {

// Length of the valid UTF-8 sequence at aText[aPos], or 0 when it is not one.
std::size_t ValidSequenceLength(std::string_view aText, std::size_t aPos) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(aText[aPos + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t cp = 0;
    // Leads 0xC0 and 0xC1 could only encode values below 0x80, so leaving them out already rejects
    // overlong two-byte forms. Bytes 0x80–0xBF, and leads above 0xF4, give 0 when they appear as
    // leads.
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; cp = lead & 0x1Fu; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; cp = lead & 0x0Fu; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; cp = lead & 0x07u; }
    else return 0;
    if (aPos + length > aText.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (byte(k) & 0x3Fu);
    }
    if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000)) return 0;  // overlong
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view aText) {
    for (std::size_t i = 0; i < aText.size();) {
        const std::size_t n = ValidSequenceLength(aText, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string SanitizeUtf8(std::string_view aText) {
    std::string result;
    result.reserve(aText.size());
    for (std::size_t i = 0; i < aText.size();) {
        const std::size_t n = ValidSequenceLength(aText, i);
        if (n == 0) {
            // These are the three bytes of U+FFFD. Only one byte is skipped, so a truncated "E2
            // 82" at the end becomes two replacement characters, one for each byte.
            result.append("\xEF\xBF\xBD");
            ++i;
        } else {
            result.append(aText.substr(i, n));
            i += n;
        }
    }
    return result;
}

}  // namespace Kel::Diagramparsers::detail
