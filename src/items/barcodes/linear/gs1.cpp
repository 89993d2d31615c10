#include <array>

#include "items/barcodes/linear/linear_detail.h"

namespace Kel::Barcodes::detail {

namespace {

// Application identifiers whose first two digits give an element string of
// predefined length (GS1 General Specifications): these need no FNC1
// separator. Every other element ends with one unless it is the last.
bool HasPredefinedLength(std::string_view ai) {
    static constexpr std::array<std::string_view, 22> prefixes = {
        "00", "01", "02", "03", "04", "11", "12", "13", "14", "15", "16",
        "17", "18", "19", "20", "31", "32", "33", "34", "35", "36", "41"};
    for (auto p : prefixes)
        if (ai.substr(0, 2) == p) return true;
    return false;
}

}  // namespace

std::string StripGs1Parentheses(std::string_view text) {
    // Well-formed input is "(ai)data(ai)data...": anything else only loses
    // its parentheses, with no separators guessed.
    std::string plain;
    for (char c : text)
        if (c != '(' && c != ')') plain += c;
    if (text.empty() || text.front() != '(') return plain;

    std::string out;
    std::size_t pos = 0;
    bool previousNeedsSeparator = false;
    while (pos < text.size()) {
        if (text[pos] != '(') return plain;
        const std::size_t close = text.find(')', pos);
        if (close == std::string_view::npos) return plain;
        const std::string_view ai = text.substr(pos + 1, close - pos - 1);
        if (ai.size() < 2 || ai.size() > 4) return plain;
        for (char c : ai)
            if (!IsDigit(c)) return plain;
        std::size_t next = text.find('(', close + 1);
        if (next == std::string_view::npos) next = text.size();
        const std::string_view data = text.substr(close + 1, next - close - 1);
        if (data.empty() || data.find(')') != std::string_view::npos) return plain;
        if (previousNeedsSeparator) out += '\xF1';
        out.append(ai).append(data);
        previousNeedsSeparator = !HasPredefinedLength(ai);
        pos = next;
    }
    return out;
}

}  // namespace Kel::Barcodes::detail
