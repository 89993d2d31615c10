/*
 * Formats numbers and date-times by patterns, and parses integers, decimals and ISO date-times
 * from text. A date-time is a count of days from 1899-12-30 with the time of day as its fraction.
 * It is converted to and from civil dates through CivilFromDays and DaysFromCivil, shifted by
 * kDelphiToUnixDays. FormatNumberPattern first turns quoted text into literal marks, then splits
 * the pattern at the first unquoted dot into an integer part and a fraction part.
 */
#include "labelling/value_format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Kel::Labelling {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string Shortest(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A comma goes before each position whose count of remaining digits is a multiple of three:
// "1234567" gives "1,234,567".
std::string Grouped(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string Padded(std::int64_t value, std::size_t width) {
    std::string s = std::to_string(value);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

// Days since 1970-01-01 to the civil date (proleptic Gregorian).
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    // The subtraction before dividing makes the division round down for negative counts, so days
    // before 1970 also give correct dates.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
}

std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Subtracts 1 for January and February, the inverse of the ++y at the end of CivilFromDays.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::int64_t kDelphiToUnixDays = 25569;  // 1899-12-30 to 1970-01-01

}  // namespace

std::string FormatNumberPattern(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return Shortest(value);
    if (pattern.empty()) return Shortest(value);
    // Text in single or double quotes is copied as it is, marks and all.
    struct TMark {
        char c;
        bool literal;
    };
    std::vector<TMark> marks;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // An unterminated quote takes the rest of the pattern as literal. A closing quote is
        // skipped by the loop's ++i after i is set to it.
        if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            for (std::size_t k = i + 1; k < end; ++k) marks.push_back({pattern[k], true});
            i = end;
            continue;
        }
        marks.push_back({c, false});
    }
    std::size_t dot = marks.size();
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (!marks[i].literal && marks[i].c == '.') {
            dot = i;
            break;
        }
    std::string prefix, middle, suffix;
    std::size_t minDigits = 0;
    bool grouping = false, seenDigit = false;
    for (std::size_t i = 0; i < dot; ++i) {
        const auto [c, literal] = marks[i];
        if (!literal && (c == '0' || c == '#')) {
            if (c == '0') ++minDigits;
            seenDigit = true;
        } else if (!literal && c == ',') {
            grouping = true;
        } else {
            (seenDigit ? middle : prefix) += c;
        }
    }
    std::size_t required = 0, optional = 0;
    bool decimalsEnded = false;
    for (std::size_t i = dot + 1; i < marks.size(); ++i) {
        const auto [c, literal] = marks[i];
        // A 0 counts as a required decimal only before the first #; from then on every 0 or # is
        // optional. The first other mark ends the decimals and starts suffix.
        if (!literal && !decimalsEnded && c == '0' && optional == 0) {
            ++required;
        } else if (!literal && !decimalsEnded && (c == '#' || c == '0')) {
            ++optional;
        } else {
            decimalsEnded = true;
            suffix += c;
        }
    }
    // Capped at 17 decimals. If scaling overflows to infinity, the unrounded magnitude is
    // formatted instead.
    const std::size_t decimals = std::min<std::size_t>(required + optional, 17);
    // Half away from zero, then fixed notation without the locale.
    const double scale = std::pow(10.0, static_cast<double>(decimals));
    double rounded = std::round(std::fabs(value) * scale) / scale;
    if (!std::isfinite(rounded)) rounded = std::fabs(value);
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, static_cast<int>(decimals));
    std::string text = result.ec == std::errc() ? std::string(buffer, result.ptr) : Shortest(rounded);
    std::string digits = text.substr(0, text.find('.'));
    std::string fraction = text.find('.') == std::string::npos ? std::string() : text.substr(text.find('.') + 1);
    while (fraction.size() > required && !fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // With no 0 in the integer part a zero integer is omitted, so "#.##" formats 0.5 as ".5".
    if (digits == "0" && minDigits == 0) digits.clear();
    if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    if (grouping) digits = Grouped(digits);
    // A negative value that rounds to zero prints without a sign: -0.004 with "0.00" gives "0.00".
    const bool negative = value < 0 && (rounded != 0.0);
    std::string out = prefix + (negative ? "-" : "") + digits;
    if (!fraction.empty()) out += "." + fraction;
    return out + middle + suffix;
}

std::string FormatDateTime(double days, std::string_view pattern) {
    // Non-finite values and magnitudes over 3.0e6 days give an empty string before llround is
    // reached.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6) return {};
    const auto totalMs = static_cast<std::int64_t>(std::llround(days * 86400000.0));
    std::int64_t day = totalMs / 86400000;
    std::int64_t ms = totalMs % 86400000;
    // The division truncates toward zero, so for negative times the remainder is moved into a
    // whole day and the day is stepped back: -0.25 days gives the previous day at 18:00.
    if (ms < 0) {
        ms += 86400000;
        --day;
    }
    std::int64_t year;
    unsigned month, dayOfMonth;
    CivilFromDays(day - kDelphiToUnixDays, year, month, dayOfMonth);
    const std::int64_t hour = ms / 3600000, minute = ms / 60000 % 60, second = ms / 1000 % 60, milli = ms % 1000;
    std::string out;
    bool afterHour = false;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end == pattern.size() ? end : end + 1;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + run])) == std::tolower(static_cast<unsigned char>(c))) ++run;
        switch (std::tolower(static_cast<unsigned char>(c))) {
            // Three or more y give the four-digit year; one or two give its last two digits, kept
            // non-negative for years below 0.
            case 'y': out += run >= 3 ? Padded(year, 4) : Padded(((year % 100) + 100) % 100, 2); break;
            case 'm':
                // Minutes when an h run came earlier with only unrecognised characters or quoted
                // text between, as in "hh:mm"; otherwise the month.
                if (afterHour) out += Padded(minute, run >= 2 ? 2 : 1);
                else out += Padded(month, run >= 2 ? 2 : 1);
                afterHour = false;
                break;
            case 'd': out += Padded(dayOfMonth, run >= 2 ? 2 : 1); break;
            // continue skips the reset below, so afterHour survives until the next recognised
            // letter.
            case 'h': out += Padded(hour, run >= 2 ? 2 : 1); afterHour = true; i += run; continue;
            case 'n': out += Padded(minute, run >= 2 ? 2 : 1); break;
            case 's': out += Padded(second, run >= 2 ? 2 : 1); break;
            case 'z': out += Padded(milli, 3); break;
            // Unrecognised characters such as ':' or '/' are copied, and continuing here leaves
            // afterHour as it is.
            default: out.append(pattern.substr(i, run)); i += run; continue;
        }
        if (std::tolower(static_cast<unsigned char>(c)) != 'm') afterHour = false;
        i += run;
    }
    return out;
}

std::optional<double> ParseIsoDateTime(std::string_view text) {
    text = Trimmed(text);
    auto number = [&](std::size_t at, std::size_t width, int& value) {
        if (at + width > text.size()) return false;
        value = 0;
        for (std::size_t k = at; k < at + width; ++k) {
            if (text[k] < '0' || text[k] > '9') return false;
            value = value * 10 + (text[k] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, s = 0;
    // Requires at least YYYY-MM-DDTHH:MM, with a space allowed in place of the T. The size test
    // comes before the separator indexes; number() checks its own bounds.
    if (!number(0, 4, y) || text.size() < 16 || text[4] != '-' || !number(5, 2, mo) || text[7] != '-' ||
        !number(8, 2, d) || (text[10] != 'T' && text[10] != ' ') || !number(11, 2, h) || text[13] != ':' ||
        !number(14, 2, mi))
        return std::nullopt;
    std::size_t at = 16;
    double fraction = 0;
    if (at < text.size() && text[at] == ':') {
        if (!number(at + 1, 2, s)) return std::nullopt;
        at += 3;
        if (at < text.size() && text[at] == '.') {
            double weight = 0.1;
            // Any number of fractional digits is accepted, each worth a tenth of the one before.
            for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, weight /= 10)
                fraction += (text[at] - '0') * weight;
        }
    }
    const std::string_view zone = text.substr(at);
    // The zone must be empty, Z, or six characters with a sign first and a colon fourth; its
    // offset is not added to the result.
    if (!zone.empty() && zone != "Z" && !(zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':'))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) + kDelphiToUnixDays;
    // For example, 1970-01-01T12:00 gives 25569.5.
    return static_cast<double>(days) + (h * 3600 + mi * 60 + s + fraction) / 86400.0;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars must consume the whole trimmed text, so "12a", an empty string or a value outside
    // int64 gives nullopt.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", so non-finite results are refused here as well;
    // out-of-range input such as 1e400 fails through ec.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace Kel::Labelling
