#pragma once

// Reading a line of a paragraph back out of its text. Internal to the library.

#include <cstdint>
#include <string>
#include <string_view>

namespace Kel::Text::ParaLines {

// The count characters of a UTF-8 text from the 1-based position from,
// without line breaks; positions beyond the text are cut to it. A lead byte
// gives its sequence's length and a stray continuation byte counts as one
// character, as hosts count positions when they lay text out.
std::string LineCharacters(std::string_view text, std::int32_t from, std::int32_t count);

// The number of characters of a UTF-8 text, counted the same way.
std::int32_t CharacterCount(std::string_view text);

}  // namespace Kel::Text::ParaLines
