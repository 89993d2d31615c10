#pragma once

// Measured values as text, after a number pattern of the kind drawings
// carry ("0.00", "#,##0.0", "0.000 m"): '0' is a digit always shown, '#' a
// digit shown when significant, '.' the decimal point, ',' anywhere in the
// whole part asks for thousands separators; text before the first and
// after the last placeholder is copied. The output never depends on the
// locale: a full stop as decimal point, a comma between thousands. Values
// are rounded half away from zero; a value that rounds to zero has no sign.

#include <string>

namespace Kel::Line {

// An empty pattern, or one without placeholders, counts as "0.00".
std::string FormatMeasure(double value, const std::string& pattern);

}  // namespace Kel::Line
