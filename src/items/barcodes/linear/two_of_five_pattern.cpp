#include <array>

#include "items/barcodes/linear/linear_detail.h"

namespace Kel::Barcodes::detail {

namespace {

// Narrow/wide pattern of the five elements of each digit in the 2 of 5 family.
constexpr std::array<std::string_view, 10> Digit25 = {
    "11221", "21112", "12112", "22111", "11212", "21211", "12211", "11122", "21121", "12121"};
// Matrix 2 of 5 writes the same five elements as three bars and two spaces,
// followed by a narrow gap.

std::string Interleaved(std::string_view digits) {
    if (digits.size() % 2 != 0) return {};
    std::string out;
    AppendTwoWidthRuns(out, "1111");
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const auto bars = Digit25[static_cast<std::size_t>(digits[i] - '0')];
        const auto spaces = Digit25[static_cast<std::size_t>(digits[i + 1] - '0')];
        std::string pair;
        for (std::size_t k = 0; k < 5; ++k) pair.append(1, bars[k]).append(1, spaces[k]);
        AppendTwoWidthRuns(out, pair);
    }
    AppendTwoWidthRuns(out, "211");
    return out;
}

// Industrial 2 of 5: information in the bars only, narrow spaces between.
std::string Industrial(std::string_view digits) {
    std::string out;
    AppendTwoWidthRuns(out, "212111");
    for (char d : digits) {
        std::string pair;
        for (char w : Digit25[static_cast<std::size_t>(d - '0')]) pair.append(1, w).append(1, '1');
        AppendTwoWidthRuns(out, pair);
    }
    AppendTwoWidthRuns(out, "21112");
    return out;
}

std::string Matrix(std::string_view digits) {
    // Start and stop open with a bar four modules wide.
    std::string out = "W1N1N1";
    for (char d : digits) {
        AppendTwoWidthRuns(out, Digit25[static_cast<std::size_t>(d - '0')]);
        out += '1';
    }
    out += "W1N1N";
    return out;
}

}  // namespace

std::string PatternTwoOfFive(std::string_view text, Types::TKELBarType type) {
    for (char c : text)
        if (!IsDigit(c)) return {};
    switch (type) {
    case Types::TKELBarType::btINTER_25: return Interleaved(text);
    case Types::TKELBarType::btINDUS_25: return Industrial(text);
    case Types::TKELBarType::btMATRIX_25: return Matrix(text);
    default: return {};
    }
}

}  // namespace Kel::Barcodes::detail
