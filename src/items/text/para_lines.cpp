/*
 * Walks UTF-8 text one sequence at a time, with the lead byte giving each sequence's length, to
 * count characters and to copy out a 1-based range of them without CR or LF; both functions use
 * the same walk, so their positions agree.
 */
#include "items/text/para_lines.h"

#include <algorithm>

namespace Kel::Text::ParaLines {

namespace {

std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    // A sequence cut short by the end of the text ends at its last byte, so the walk never steps
    // past text.size().
    return std::min(length, text.size() - i);
}

}  // namespace

std::string LineCharacters(std::string_view text, std::int32_t from, std::int32_t count) {
    std::string out;
    if (count <= 0) return out;
    const std::int64_t last = static_cast<std::int64_t>(from) + count - 1;
    std::int64_t position = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        ++position;
        if (position > last) break;
        if (position >= from && text[i] != '\r' && text[i] != '\n') out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

std::int32_t CharacterCount(std::string_view text) {
    std::int32_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += SequenceLength(text, i)) ++count;
    return count;
}

}  // namespace Kel::Text::ParaLines
