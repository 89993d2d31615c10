#pragma once

// Small text helpers of the MCP module (ASCII case rules, as HTTP uses).

#include <initializer_list>
#include <string>
#include <string_view>

namespace Kel::Mcp::Text {

std::string Trim(std::string_view text);
std::string Lower(std::string_view text);
bool SameText(std::string_view a, std::string_view b);
bool StartsWithText(std::string_view text, std::string_view prefix);
// Compares in time that depends only on the lengths, not on where the texts differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);
// The text with every occurrence of each secret (those of 4 characters or
// more) replaced by "***", the string values of JSON members whose names
// speak of secrets ("token", "password", "secret", "api_key", "apikey",
// "authorization", "key" as a whole name) replaced the same way, and the
// word after "Bearer " too: what a log line may show of a request.
std::string MaskSecrets(std::string_view text, std::initializer_list<std::string_view> secrets);
// At most maxBytes of a text for a log line, cut at a character boundary,
// with the size of what was left out.
std::string LogExcerpt(std::string_view text, std::size_t maxBytes);
// Well-formed UTF-8: no stray continuation bytes, overlong forms,
// surrogates or code points above U+10FFFF.
bool IsValidUtf8(std::string_view text);
// A random version-4 GUID in its braced text form.
std::string NewGuid();

}  // namespace Kel::Mcp::Text
