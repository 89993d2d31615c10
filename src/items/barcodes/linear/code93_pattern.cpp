#include <array>

#include "items/barcodes/linear/linear_detail.h"

namespace Kel::Barcodes::detail {

namespace {

// Module widths (bar, space, bar, space, bar, space) of the 47 Code 93
// characters in value order (43-46 are the shifts ($), (%), (/), (+)),
// then the start/stop character.
// clang-format off
constexpr std::array<std::string_view, 48> Code93Widths = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211", "111141"};
// clang-format on
constexpr int StartStop = 47;

// Code 93's native characters in value order; the full-ASCII expansion
// writes its shifts as "$", "%", "/" and "+", which map to values 43-46.
constexpr std::string_view Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

int CheckValue(const std::vector<int>& values, int maxWeight) {
    int sum = 0;
    int weight = 1;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        sum += *it * weight;
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum % 47;
}

}  // namespace

std::string PatternCode93(std::string_view text, bool fullAscii) {
    std::vector<int> values;
    if (fullAscii) {
        for (char c : text)
            if (Byte(c) > 127) return {};
        for (char c : ExpandCode39Ascii(text)) {
            switch (c) {
            case '$': values.push_back(43); break;
            case '%': values.push_back(44); break;
            case '/': values.push_back(45); break;
            case '+': values.push_back(46); break;
            default: values.push_back(static_cast<int>(Alphabet.find(c))); break;
            }
        }
    } else {
        for (char c : text) {
            const auto pos = Alphabet.find(c);
            if (pos == std::string_view::npos) return {};
            values.push_back(static_cast<int>(pos));
        }
    }
    // Both check characters are mandatory: C over the data, K over data and C.
    values.push_back(CheckValue(values, 20));
    values.push_back(CheckValue(values, 15));
    std::string out;
    out.reserve((values.size() + 2) * 6 + 1);
    AppendModuleRuns(out, Code93Widths[StartStop]);
    for (int v : values) AppendModuleRuns(out, Code93Widths[static_cast<std::size_t>(v)]);
    AppendModuleRuns(out, Code93Widths[StartStop]);
    out += 'N';  // termination bar
    return out;
}

}  // namespace Kel::Barcodes::detail
