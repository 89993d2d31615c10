#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text handling of the QR encoder: the item's text is UTF-8 and the modes
// work on characters (code points).
namespace Kel::Qrcode::detail {

// The code points of a UTF-8 text. A byte that does not start a valid
// sequence is taken as the Latin-1 character of that byte, so texts written
// in Latin-1 by mistake keep their letters instead of failing.
std::u32string DecodeUtf8(std::string_view text);

void AppendUtf8(char32_t c, std::string& out);
std::string EncodeUtf8(std::u32string_view text);

// The value of a character in the 45-character alphanumeric set, or -1.
int AlphanumericCode(char32_t c);

}  // namespace Kel::Qrcode::detail
