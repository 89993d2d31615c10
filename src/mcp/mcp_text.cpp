/*
 * Text helpers for the server: ASCII-only case folding and comparison, trimming, UTF-8 checking,
 * log excerpts, secret masking, a comparison whose time does not depend on content, and GUID
 * strings. Case handling folds only A to Z, so bytes at or above 0x80 always compare exactly.
 * MaskSecrets works in three passes in a fixed order: literal secret values, then JSON name/value
 * pairs whose name looks secret, then bearer credentials. The only state is the per-thread random
 * engine in NewGuid.
 */
#include "mcp/mcp_text.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace Kel::Mcp::Text {

namespace {
// Only A to Z are folded, so UTF-8 bytes pass through unchanged and never match a different byte.
char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// "key" must match exactly, while the other words match anywhere in the lowered name:
// "accessToken" and "x-api-key" are secret, "monkey" is not.
bool SecretName(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower == "key") return true;
    for (const char* word : {"token", "password", "passwd", "secret", "api_key", "apikey", "api-key", "authorization"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// The end (one past the closing quote) of the JSON string starting at
// `open`, or npos when it does not end.
std::size_t StringEnd(std::string_view text, std::size_t open) {
    // A backslash skips the byte after it, so an escaped quote inside the string does not end it.
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '"') return i + 1;
    }
    return std::string_view::npos;
}

}  // namespace

std::string MaskSecrets(std::string_view text, std::initializer_list<std::string_view> secrets) {
    std::string out(text);
    for (std::string_view secret : secrets) {
        // A secret shorter than 4 bytes, including an empty one, is skipped, so short values do
        // not blank out ordinary text.
        if (secret.size() < 4) continue;
        // The search resumes just past the inserted "***", so the replacement itself is never
        // searched again.
        for (std::size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 3))
            out.replace(at, secret.size(), "***");
    }
    // "name": "value" where the name speaks of a secret.
    std::string masked;
    masked.reserve(out.size());
    std::size_t i = 0;
    while (i < out.size()) {
        if (out[i] != '"') {
            masked += out[i++];
            continue;
        }
        // An unterminated string stops this pass; the remaining text is copied unchanged after the
        // loop.
        const std::size_t nameEnd = StringEnd(out, i);
        if (nameEnd == std::string::npos) break;
        masked.append(out, i, nameEnd - i);
        const std::string_view name(out.data() + i + 1, nameEnd - i - 2);
        i = nameEnd;
        std::size_t j = i;
        while (j < out.size() && (out[j] == ' ' || out[j] == '\t')) ++j;
        // A string not followed by a colon is a value, not a name, and is copied as it is; the
        // scan goes on after it, so value text is never taken for a name.
        if (j >= out.size() || out[j] != ':' || !SecretName(name)) continue;
        ++j;
        while (j < out.size() && (out[j] == ' ' || out[j] == '\t')) ++j;
        // Only a string value is masked: {"password": "abc"} becomes {"password": "***"}, but
        // {"token": 42} stays as it was.
        if (j >= out.size() || out[j] != '"') continue;
        const std::size_t valueEnd = StringEnd(out, j);
        if (valueEnd == std::string::npos) break;
        masked.append(out, i, j - i);
        masked += "\"***\"";
        i = valueEnd;
    }
    if (i < out.size()) masked.append(out, i, std::string::npos);
    // Bearer credentials, wherever they were written.
    std::string result;
    result.reserve(masked.size());
    // "bearer " is matched in any case, and the credential after it runs up to a quote, space, CR,
    // LF or comma: "Authorization: Bearer abc123" becomes "Authorization: Bearer ***".
    for (std::size_t k = 0; k < masked.size();) {
        if (!StartsWithText(std::string_view(masked).substr(k), "bearer ")) {
            result += masked[k++];
            continue;
        }
        result.append(masked, k, 7);
        k += 7;
        const std::size_t start = k;
        while (k < masked.size() && masked[k] != '"' && masked[k] != ' ' && masked[k] != '\r' && masked[k] != '\n' &&
               masked[k] != ',')
            ++k;
        // A "bearer " with nothing after it gets no "***".
        if (k > start) result += "***";
    }
    masked = std::move(result);
    return masked;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        // The lead byte gives the number of continuation bytes (n) and the first payload bits; a
        // stray continuation byte (10xxxxxx) or a byte of 0xF8 and above is rejected.
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is invalid: E2 82 as the last two bytes gives
        // i + 2 == size.
        if (i + n >= text.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // Overlong forms are rejected through the least code point for each length (C0 80 decodes
        // to 0, below 0x80), and so are values above U+10FFFF and UTF-16 surrogates.
        if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

std::string LogExcerpt(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes in all)";
}

std::string Trim(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;

    return std::string(text.substr(first, last - first));
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerChar(c);
    return out;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerChar(a[i]) != LowerChar(b[i])) return false;
    return true;
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // Every byte of the longer text is visited whatever the content.
    const std::size_t n = std::max(a.size(), b.size());
    // A length difference alone already makes the result false; the shorter text is padded with
    // zero bytes so the loop still runs over the full longer length.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

std::string NewGuid() {
    thread_local std::mt19937_64 random{std::random_device{}()};
    // The masks fix the version and variant fields of a random UUID: the third group always starts
    // with 4, the fourth with 8, 9, A or B.
    const std::uint64_t hi = (random() & 0xFFFFFFFFFFFF0FFFull) | 0x4000ull;
    const std::uint64_t lo = (random() & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    char text[40];
    // Braced, uppercase hex, 38 characters plus the terminator, which fits the 40-byte buffer.
    std::snprintf(text, sizeof(text), "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return text;
}

}  // namespace Kel::Mcp::Text
