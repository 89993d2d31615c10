/*
 * Builds the bar patterns of Code 39 and Codabar. Each character's narrow/wide string is looked
 * up, written as bar and space letters by AppendTwoWidthRuns, and characters are joined by a
 * narrow space in WithGaps. Code 39 wraps the text in '*' and Codabar in 'A'; any character that
 * cannot be encoded makes the whole result empty.
 */
#include <array>

#include "items/barcodes/linear/linear_detail.h"

namespace Kel::Barcodes::detail {

namespace {

// Code 39 characters in the order of Code39Alphabet, then the start/stop "*";
// '2' marks a wide element.
// clang-format off
constexpr std::array<std::string_view, 44> Code39Widths = {
    "111221211", "211211112", "112211112", "212211111", "111221112", "211221111", "112221111", "111211212",
    "211211211", "112211211", "211112112", "112112112", "212112111", "111122112", "211122111", "112122111",
    "111112212", "211112211", "112112211", "111122211", "211111122", "112111122", "212111121", "111121122",
    "211121121", "112121121", "111111222", "211111221", "112111221", "111121221", "221111112", "122111112",
    "222111111", "121121112", "221121111", "122121111", "121111212", "221111211", "122111211", "121212111",
    "121211121", "121112121", "111212121", "121121211"};

// The first 16 characters are data; A to D are the start/stop letters. Positions match
// CodabarWidths.
constexpr std::string_view CodabarAlphabet = "0123456789-$:/.+ABCD";
constexpr std::array<std::string_view, 20> CodabarWidths = {
    "1111122", "1111221", "1112112", "2211111", "1121121", "2111121", "1211112", "1211211", "1221111", "2112111",
    "1112211", "1122111", "2111212", "2121112", "2121211", "1121212", "1122121", "1212112", "1112122", "1112221"};
// clang-format on

// Characters separated by a narrow space.
template <typename Lookup>
std::string WithGaps(std::string_view text, Lookup lookup) {
    std::string out;
    // Ten pattern letters per character covers Code 39 (nine elements plus a gap) and Codabar.
    out.reserve(text.size() * 10);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view widths = lookup(text[i]);
        // An empty width string means the lookup rejected the character; nothing partial is
        // returned.
        if (widths.empty()) return {};
        // '1' is the narrow space in the two-width alphabet.
        if (i > 0) out += '1';
        AppendTwoWidthRuns(out, widths);
    }
    return out;
}

}  // namespace

std::string PatternCode39(std::string_view text) {
    return WithGaps("*" + std::string(text) + "*", [](char c) -> std::string_view {
        // '*' is not in Code39Alphabet, so it gets the start/stop entry directly.
        if (c == '*') return Code39Widths[43];
        const auto pos = Code39Alphabet.find(c);
        // A character outside the alphabet, e.g. lowercase 'a', gives an empty view and so an
        // empty pattern.
        return pos == std::string_view::npos ? std::string_view() : Code39Widths[pos];
    });
}

// The check must run first: the lambda below uses find without testing for npos, and A to D are
// refused inside the text.
std::string PatternCodabar(std::string_view text) {
    // The text carries no start/stop letters; A opens and closes the symbol.
    for (char c : text)
        if (CodabarAlphabet.substr(0, 16).find(c) == std::string_view::npos) return {};
    return WithGaps("A" + std::string(text) + "A", [](char c) {
        // find always succeeds here, since 'A' sits at position 16.
        return CodabarWidths[CodabarAlphabet.find(c)];
    });
}

}  // namespace Kel::Barcodes::detail
