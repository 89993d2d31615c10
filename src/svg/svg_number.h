#pragma once

#include <string>

namespace Kel::Utils::Svg {

// `value` as fixed-point text with exactly `decimals` digits after a "." (none and no
// point for 0), whatever the locale: the nearest such decimal, a value exactly halfway
// going away from zero (12.125 gives "12.13", as a format pattern "0.00" does). A
// result of zero is written without sign; a value that is not finite is written as 0.
std::string FormatFixed(double value, int decimals);

// Whole values without decimals, others with `decimals`: the "0" / "0.00" pair of
// formats the SVG attributes use for lengths.
std::string FormatWholeOr(double value, int decimals);

}  // namespace Kel::Utils::Svg
