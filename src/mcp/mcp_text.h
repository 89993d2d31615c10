#pragma once

// Small text helpers of the MCP module (ASCII case rules, as HTTP uses).

#include <string>
#include <string_view>

namespace Kel::Mcp::Text {

std::string Trim(std::string_view text);
std::string Lower(std::string_view text);
bool SameText(std::string_view a, std::string_view b);
bool StartsWithText(std::string_view text, std::string_view prefix);
// Compares in time that depends only on the lengths, not on where the texts differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);
// A random version-4 GUID in its braced text form.
std::string NewGuid();

}  // namespace Kel::Mcp::Text
