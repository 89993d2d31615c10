/*
 * Character tests and small text helpers used when a typed text is checked against a symbology's
 * alphabet. Each Only... test runs one predicate over every byte, so an empty text passes;
 * preparation rejects empty texts separately. UpperCase, RemoveAccented and AdjustZero return new
 * strings and leave their input untouched.
 */
#include <algorithm>

#include "items/barcodes/linear/barcode.h"
#include "items/barcodes/linear/linear_detail.h"

namespace Kel::Utils {

using Barcodes::detail::Byte;
using Barcodes::detail::IsDigit;

namespace {

template <typename Pred>
bool All(std::string_view text, Pred pred) {
    // std::all_of is true on an empty range, so every Only... test accepts an empty text.
    return std::all_of(text.begin(), text.end(), pred);
}

bool InSet(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

std::string TBarcode::UpperCase(std::string_view text) {
    std::string out(text);
    // Only ASCII a to z change; bytes from 128 up are copied as they are.
    for (char& c : out)
        if (IsLowCaseLetter(c)) c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool TBarcode::IsLowCaseLetter(char c) { return c >= 'a' && c <= 'z'; }

std::string TBarcode::RemoveAccented(std::string_view text) {
    // Accepts the letters both as UTF-8 and as single Latin-1 bytes.
    static constexpr std::string_view accented = "\xE1\xE9\xED\xF3\xFA\xC1\xC9\xCD\xD3\xDA";
    static constexpr std::string_view plain = "aeiouAEIOU";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (Byte(c) == 0xC3 && i + 1 < text.size()) {
            // A two-byte UTF-8 sequence led by 0xC3 stands for the Latin-1 byte equal to its
            // second byte plus 0x40, so that value is looked up in the single-byte table.
            const auto pos = accented.find(static_cast<char>(Byte(text[i + 1]) + 0x40));
            // Both bytes are consumed only when the second is a real continuation byte (0x80 to
            // 0xBF) that maps to a listed letter; otherwise the lead byte falls through and is
            // handled alone.
            if (Byte(text[i + 1]) >= 0x80 && Byte(text[i + 1]) <= 0xBF && pos != std::string_view::npos) {
                out += plain[pos];
                ++i;
                continue;
            }
        }
        const auto pos = accented.find(c);
        out += pos != std::string_view::npos ? plain[pos] : c;
    }
    return out;
}

std::string TBarcode::AdjustZero(std::string_view text, std::size_t length) {
    if (text.size() >= length) return std::string(text);
    // Zeros are added on the left only, and a text already as long as length is returned
    // unchanged, never cut: "123" with length 5 gives "00123".
    return std::string(length - text.size(), '0') + std::string(text);
}

bool TBarcode::OnlyNumber(std::string_view text) { return All(text, IsDigit); }

bool TBarcode::OnlyNumberParentheses(std::string_view text) {
    return All(text, [](char c) { return IsDigit(c) || c == '(' || c == ')'; });
}

bool TBarcode::OnlyCode39(std::string_view text) {
    return All(text, [](char c) {
        // Lower-case letters pass because preparation upper-cases Code 39 text afterwards.
        return IsDigit(c) || IsUpper(c) || IsLowCaseLetter(c) || InSet(c, " $%*+-./");
    });
}

bool TBarcode::OnlyCode39Ex(std::string_view text) {
    return All(text, [](char c) { return Byte(c) < 128; });
}

bool TBarcode::OnlyCode93(std::string_view text) {
    return All(text, [](char c) { return IsDigit(c) || IsUpper(c) || InSet(c, " $%+-./"); });
}

bool TBarcode::OnlyCode93Ex(std::string_view text) { return OnlyCode39Ex(text); }

bool TBarcode::OnlyCodabar(std::string_view text) {
    return All(text, [](char c) { return IsDigit(c) || InSet(c, "$+-./:"); });
}

bool TBarcode::OnlyCode11(std::string_view text) {
    return All(text, [](char c) { return IsDigit(c) || c == '-'; });
}

bool TBarcode::OnlyEan128A(std::string_view text) {
    // Code set A's range: bytes 0 to 95.
    return All(text, [](char c) { return Byte(c) < 96; });
}

bool TBarcode::OnlyEan128B(std::string_view text) {
    return All(text, [](char c) { return Byte(c) >= 32 && Byte(c) < 128; });
}

bool TBarcode::ValidCode128Auto(std::string_view text) {
    // Codes 0-127 are in code set A or B, 0xF1-0xF3 are FNC1-FNC3, and the
    // other bytes from 128 up are extended characters reached with FNC4.
    (void)text;
    // Every text passes here; whether it can really be encoded is decided by the Code 128 encoder
    // during preparation.
    return true;
}

}  // namespace Kel::Utils
