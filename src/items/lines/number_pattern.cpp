/*
 * Formats a value after a number pattern in two stages. Parse reduces the pattern to a prefix, a
 * suffix, digit counts and a grouping flag. FormatMeasure rounds the value, prints it in fixed
 * notation with snprintf, then trims, pads and groups the digits. A pattern with neither '0' nor
 * '#' yields the defaults: at least one whole digit and exactly two decimals.
 */
#include "items/lines/number_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace Kel::Line {

namespace {

struct TPattern {
    std::string before, after;
    int minWhole = 1;
    int minDecimals = 2;
    int maxDecimals = 2;
    bool grouped = false;
};

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

TPattern Parse(std::string_view text) {
    const auto first = text.find_first_of("0#");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_of("0#");
    TPattern p;
    p.before = std::string(text.substr(0, first));
    p.after = std::string(text.substr(last + 1));
    const std::string_view body = text.substr(first, last - first + 1);
    const auto point = body.find('.');
    const std::string_view whole = body.substr(0, point);
    p.minWhole = 0;
    for (const char c : whole) {
        if (c == '0') ++p.minWhole;
        if (c == ',') p.grouped = true;
    }
    p.minDecimals = p.maxDecimals = 0;
    if (point != std::string_view::npos)
        for (const char c : body.substr(point + 1)) {
            if (!IsPlaceholder(c)) continue;
            ++p.maxDecimals;
            // minDecimals stops at the last '0' after the point, so "0.0##" keeps one to three
            // decimals.
            if (c == '0') p.minDecimals = p.maxDecimals;
        }
    // Beyond what a double carries the digits would be noise.
    p.maxDecimals = std::min(p.maxDecimals, 15);
    p.minDecimals = std::min(p.minDecimals, p.maxDecimals);
    p.minWhole = std::min(p.minWhole, 30);
    return p;
}

}  // namespace

std::string FormatMeasure(double value, const std::string& pattern) {
    const TPattern p = Parse(pattern);
    if (!std::isfinite(value)) return p.before + "0" + p.after;
    // Half away from zero at the last decimal kept.
    const double scale = std::pow(10.0, p.maxDecimals);
    // A value that is a decimal tie (12.345) is stored a hair below or above
    // it; the nudge makes every tie go away from zero as it would on paper.
    const double scaled = std::fabs(value) * scale * (1.0 + 1e-12);
    const double rounded = std::isfinite(scaled) ? std::round(scaled) / scale : std::fabs(value);
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.*f", p.maxDecimals, rounded);
    std::string text(digits);
    std::string whole = text.substr(0, text.find('.'));
    std::string decimals = p.maxDecimals > 0 ? text.substr(text.find('.') + 1) : std::string();
    // Trailing zeros are dropped down to minDecimals: 2.5 under "0.0##" prints as 2.500 and ends
    // as 2.5.
    while (static_cast<int>(decimals.size()) > p.minDecimals && !decimals.empty() && decimals.back() == '0')
        decimals.pop_back();
    // Without a whole '0' a zero whole part is dropped, so 0.25 under "#.00" becomes ".25"; a lone
    // "0" is put back below when nothing is left.
    if (whole == "0" && p.minWhole == 0) whole.clear();
    while (static_cast<int>(whole.size()) < p.minWhole) whole.insert(whole.begin(), '0');
    if (p.grouped)
        for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<std::size_t>(i), ",");
    std::string number = whole;
    if (!decimals.empty()) number += "." + decimals;
    if (number.empty()) number = "0";
    // -0.001 under "0.00" rounds to 0.00, so it prints without a sign.
    const bool negative = value < 0 && rounded != 0.0;
    return p.before + (negative ? "-" : "") + number + p.after;
}

}  // namespace Kel::Line
