#include <array>

#include "items/barcodes/linear/linear_detail.h"

namespace Kel::Barcodes::detail {

namespace {

// Code 11 digits and "-" ('2' = wide); characters are separated by a narrow
// space.
constexpr std::array<std::string_view, 11> Code11Widths = {
    "11112", "21112", "12112", "22111", "11212", "21211", "12211", "11122", "21121", "21111", "11211"};
constexpr std::string_view Code11StartStop = "11221";

// POSTNET digits as five bars, '1' = full height; two full bars per digit.
constexpr std::array<std::string_view, 10> PostnetBars = {
    "11000", "00011", "00101", "00110", "01001", "01010", "01100", "10001", "10010", "10100"};

}  // namespace

std::string PatternCode11(std::string_view text) {
    std::string out;
    AppendTwoWidthRuns(out, Code11StartStop);
    for (char c : text) {
        std::size_t index = 10;
        if (IsDigit(c)) index = static_cast<std::size_t>(c - '0');
        else if (c != '-') return {};
        out += '1';
        AppendTwoWidthRuns(out, Code11Widths[index]);
    }
    out += '1';
    AppendTwoWidthRuns(out, Code11StartStop);
    return out;
}

std::string PatternMsi(std::string_view text) {
    std::string out;
    AppendTwoWidthRuns(out, "21");
    for (char c : text) {
        if (!IsDigit(c)) return {};
        const int v = c - '0';
        // Each bit is a bar and a space: a one is wide-narrow, a zero narrow-wide.
        for (int bit = 3; bit >= 0; --bit) AppendTwoWidthRuns(out, (v >> bit) & 1 ? "21" : "12");
    }
    AppendTwoWidthRuns(out, "121");
    return out;
}

std::string PatternPostnet(std::string_view text) {
    // Full bars are 'N', half bars the marker bar '9'; the correction digit
    // that makes the digit sum a multiple of ten is always present.
    int sum = 0;
    std::string bars = "1";
    for (char c : text) {
        if (!IsDigit(c)) return {};
        sum += c - '0';
        bars += PostnetBars[static_cast<std::size_t>(c - '0')];
    }
    bars += PostnetBars[static_cast<std::size_t>((10 - sum % 10) % 10)];
    bars += '1';
    std::string out;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (i > 0) out += '1';
        out += bars[i] == '1' ? 'N' : '9';
    }
    return out;
}

}  // namespace Kel::Barcodes::detail
