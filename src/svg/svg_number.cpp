#include "svg/svg_number.h"

#include <charconv>
#include <cmath>

namespace Kel::Utils::Svg {

namespace {

// The digits are written with this many more decimals than kept, then cut by hand so
// that an exact half rounds away from zero (std::to_chars would round it to even).
// A double near a halfway point of three decimals or fewer has at most 64 fraction
// bits, so its nearest distinct neighbour of a halfway point lies more than 1e-23
// away: 40 guard digits always show on which side of the half it lies.
constexpr int kGuardDigits = 40;

}  // namespace

std::string FormatFixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(value)) value = 0.0;

    // |DBL_MAX| has 309 integer digits; 512 leaves room for the guard digits.
    char buffer[512];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                         std::chars_format::fixed, decimals + kGuardDigits);
    if (ec != std::errc()) return "0";

    const std::string_view full(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t point = full.find('.');
    const std::size_t keep = decimals == 0 ? point : point + 1 + static_cast<std::size_t>(decimals);
    std::string text(full.substr(0, keep));

    if (full[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
        std::size_t i = text.size();
        while (i > 0) {
            --i;
            if (text[i] == '.') continue;
            if (text[i] != '9') {
                ++text[i];
                break;
            }
            text[i] = '0';
            if (i == 0) text.insert(text.begin(), '1');
        }
    }

    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !zero) text.insert(text.begin(), '-');
    return text;
}

std::string FormatWholeOr(double value, int decimals) {
    const bool whole = std::isfinite(value) && value == std::trunc(value);
    return FormatFixed(value, whole ? 0 : decimals);
}

}  // namespace Kel::Utils::Svg
