#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kel::Messages {

// One name=value line of an INI text, with the section it stands in ("" before the
// first section header).
struct TIniPair {
    std::string Section;
    std::string Name;
    std::string Value;

    friend bool operator==(const TIniPair&, const TIniPair&) = default;
};

// Reads INI text the way language files are written by hand:
// - a UTF-8 byte-order mark at the start is dropped; lines end with LF, CRLF or CR;
// - each line is trimmed; empty lines and lines starting with ';' or '#' are comments;
// - "[name]" opens a section (the name trimmed; callers compare section names
//   without regard to ASCII case, as INI readers do);
// - "name=value" splits at the first '='; name and value are trimmed, and one pair of
//   double quotes around the whole value is removed (so a value may keep outer blanks);
// - anything else — no '=', an empty name, a '[' without its ']', bytes that are not
//   UTF-8 — is skipped: a translator's typo costs one line, never the file.
std::vector<TIniPair> ParseIniText(std::string_view text);

// The value as it must be written after "name=" for ParseIniText to give it back
// unchanged: quoted when it has outer blanks or is itself enclosed in quotes.
std::string FormatIniValue(std::string_view value);

}  // namespace Kel::Messages
