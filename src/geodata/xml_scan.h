#pragma once

// The little XML reading both geodata parsers need: a scanner that walks the
// tags of a text once, from left to right, and helpers for attribute values
// and element texts. It does not validate and never expands entities other
// than the predefined ones and character references, so no entity
// declaration can make it grow (and a DOCTYPE is merely stepped over).
//
// Every step moves forward, and no search starts again behind a position it
// already passed: the scan is linear in the text whatever the text holds.
// A tag, comment or CDATA section left open at the end ends the scan.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "diagrams/regex.h"

namespace Kel::Geodata {

struct TXmlTag {
    enum class TKind : std::uint8_t { tkOpen, tkClose, tkEmpty };
    TKind fKind = TKind::tkOpen;
    std::string_view fLocalName;   // the name without its namespace prefix
    std::string_view fAttributes;  // the text between the name and the tag's end
    std::size_t fStart = 0;        // offset of '<'
    std::size_t fEnd = 0;          // offset just after '>'

    bool IsOpen() const { return fKind != TKind::tkClose; }
    bool Is(std::string_view localName) const;  // ASCII case-insensitive
};

class TXmlTagScanner {
public:
    // Scans aText[aFrom, aTo).
    explicit TXmlTagScanner(std::string_view aText, std::size_t aFrom = 0,
                            std::size_t aTo = std::string_view::npos);
    bool Next(TXmlTag& aTag);

private:
    bool SkipPast(std::string_view aTerminator, std::size_t aFrom);
    std::string_view fText;
    std::size_t fPos;
};

// The last tag "</prefix:name>" in aText at or after aFrom, as the offset of
// its '<'; npos when there is none. Walks backwards once.
std::size_t FindLastCloseTag(std::string_view aText, std::string_view aLocalName, std::size_t aFrom);

// The value of the attribute a pattern made by AttributePattern finds in
// a tag's attribute text, entities decoded and trimmed; false when absent.
bool FindAttribute(const Diagramparsers::detail::TRegex& aPattern, std::string_view aAttributes,
                   std::string& aValue);
// The pattern of an attribute: its name at a word boundary, optional
// blanks, "=", a value in single or double quotes.
std::string AttributePattern(std::string_view aName);

// The text of an element's content: CDATA sections taken literally, the
// rest with its entities decoded, the whole trimmed.
std::string ElementText(std::string_view aContent);
// The predefined entities (&amp; last, so "&amp;lt;" stays "&lt;") and
// numeric character references; anything else is left as written.
std::string DecodeEntities(std::string_view aText);
std::string_view Trim(std::string_view aText);

// A decimal number written with "." (optionally signed, with an exponent),
// surrounding blanks allowed; false for anything else and for values that
// are not finite.
bool ParseInvariantDouble(std::string_view aText, double& aValue);

}  // namespace Kel::Geodata
