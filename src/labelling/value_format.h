#pragma once

// Formatting of the values labels print, the same on every machine (no
// locale): numbers through a number pattern, date-times through a
// date-time pattern, and the reading of numbers and ISO 8601 date-times
// from data text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kel::Labelling {

// Number pattern: '0' a digit always shown, '#' a digit shown when
// significant, ',' in the integer part groups thousands, the first '.'
// starts the decimals ('0' always shown, '#' only when not a trailing zero);
// other characters are copied, before or after the number. Rounds half away
// from zero. An empty pattern gives the shortest decimal form.
std::string FormatNumberPattern(double value, std::string_view pattern);

// A date-time as days since 1899-12-30 (the fraction is the time of day).
// Pattern letters: yyyy yy, mm m (month; minutes right after an hour), dd d,
// hh h HH H (hours), nn n (minutes), ss s, zzz (milliseconds); text in
// single or double quotes and every other character is copied.
std::string FormatDateTime(double days, std::string_view pattern);
inline constexpr std::string_view kDefaultDateTimePattern = "dd-mm-yyyy HH:nn";
inline constexpr std::string_view kDefaultDatePattern = "dd-mm-yyyy";

// "YYYY-MM-DDTHH:MM[:SS[.fff]]" (a blank instead of the T; a zone suffix
// is ignored) as days since 1899-12-30; nullopt for anything else.
std::optional<double> ParseIsoDateTime(std::string_view text);

// Whole text (blanks around allowed) as an integer or a decimal number
// with a point; nullopt otherwise.
std::optional<std::int64_t> ParseInteger(std::string_view text);
std::optional<double> ParseNumber(std::string_view text);

}  // namespace Kel::Labelling
