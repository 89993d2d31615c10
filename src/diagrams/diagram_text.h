#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text handling shared by the diagram parsers: how a text is cut into lines,
// trimmed, and how labels are cleaned.
namespace Kel::Diagramparsers::detail {

// A line of the source and its 1-based number in the whole text.
struct TSourceLine {
    int Number = 0;
    std::string_view Text;
};

// Lines end at CR LF, CR or LF; a terminator at the very end opens no new line.
std::vector<TSourceLine> SplitLines(std::string_view aText);

// Removes spaces and control characters at both ends.
std::string_view Trim(std::string_view aText);
std::string_view TrimLeft(std::string_view aText);

std::string ToLowerAscii(std::string_view aText);
bool StartsWithNoCase(std::string_view aText, std::string_view aPrefix);
bool EqualsNoCase(std::string_view a, std::string_view b);

// The cleaning applied to every label: trim, drop one pair of surrounding
// double quotes, turn <br>, <br/> and a literal backslash-n into CR LF,
// decode &quot; and &amp;, trim again.
std::string CleanLabel(std::string_view aText);

// Invalid UTF-8 sequences (bad lead or continuation bytes, overlong forms,
// surrogates, code points above U+10FFFF, truncated sequences) each become
// U+FFFD, so every later step sees valid text.
std::string SanitizeUtf8(std::string_view aText);
bool IsValidUtf8(std::string_view aText);

}  // namespace Kel::Diagramparsers::detail
