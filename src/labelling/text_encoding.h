#pragma once

// The bytes of a data file as UTF-8 text. Files from spreadsheets come in two
// encodings in practice: UTF-8 (with or without a byte-order mark) and the
// Western Windows code page. Which one is decided from the bytes alone, so
// that the same file reads the same on every machine.

#include <string>
#include <string_view>

namespace Kel::Labelling {

bool IsValidUtf8(std::string_view bytes);

// Every byte as its Windows-1252 character; the five bytes that code page
// leaves unassigned become the C1 controls of the same number.
std::string Windows1252ToUtf8(std::string_view bytes);

// With the byte-order mark EF BB BF: the rest, as UTF-8 (invalid sequences
// become U+FFFD). Without it: the bytes when they are valid UTF-8, else
// their Windows-1252 reading.
std::string DecodeDataText(std::string_view bytes);

}  // namespace Kel::Labelling
