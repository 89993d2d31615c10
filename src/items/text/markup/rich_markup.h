#pragma once

// The inline markup of rich text and its layout, apart from any document:
// parsing marked-up text into a table of distinct formats and a list of
// runs, repairing markup, mapping caret positions between the marked-up
// and the plain text, and greedy word wrap with a caller's measure.
//
// Tags: "<" [ "/" ] name [ (":" | "=") value ] ">", names without regard to
// case. B, I, U, S, FN:name, FS:size, FC:colour, BC:colour push the format
// and change it; their closing tags pop it; L, C, R set the alignment of
// what follows (their closing tags restore the paragraph's); BR breaks the
// line; other names are dropped. A "<" that no ">" follows is text.
//
// Every operation runs in time linear in its input (the format table is
// searched through an index), whatever the markup: unclosed tags, deep
// nesting or stray brackets.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/colors.h"
#include "core/enums.h"
#include "core/export.h"

namespace Kel::Text {

struct LAVIX_API TRichTextFormat {
    std::string FontName;
    std::int32_t FontSize = 0;  // base units
    Types::TAlphaColor FontColor = Types::kOpaqueBlack;
    Types::TAlphaColor BackColor = 0;  // 0: no background
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikeout = false;

    void Reset() { *this = TRichTextFormat{}; }
    void CopyFrom(const TRichTextFormat& other) { *this = other; }
    static bool Equals(const TRichTextFormat& a, const TRichTextFormat& b) { return a == b; }
    double FontMMSize() const { return FontSize / 1000.0; }
    bool operator==(const TRichTextFormat&) const = default;
};

struct LAVIX_API TRichTextParsedSegment {
    std::string Text;
    std::int32_t FormatIdx = 0;
    bool IsLineBreak = false;
    Types::TKELHorzAlign HorzAlign = Types::TKELHorzAlign::haLeft;
    bool operator==(const TRichTextParsedSegment&) const = default;
};

struct LAVIX_API TRichTextDrawSegment {
    std::string Text;
    std::int32_t FormatIdx = 0;
    std::int64_t X = 0;  // relative to the text area; Y is the line's top
    std::int64_t Y = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    Types::TKELHorzAlign HorzAlign = Types::TKELHorzAlign::haLeft;
    bool IsLineBreak = false;
};

struct LAVIX_API TRichTextSegment {
    std::string Text;
    TRichTextFormat Format;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
};

struct LAVIX_API TRichTextLine {
    std::vector<TRichTextSegment> Segments;
    Types::TKELHorzAlign HorzAlign = Types::TKELHorzAlign::haLeft;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::int64_t Ascent = 0;
    std::int64_t Descent = 0;
};

// The width of a text in base units at a format.
using TKELMeasureTextFunc = std::function<std::int64_t(std::string_view text, const TRichTextFormat& format)>;

// Largest font size a tag may set (1 m); larger values keep the current size.
inline constexpr std::int32_t kMaxRichFontSize = 1'000'000;

// A tag at pos: true, with pos after it, name upper-cased (a closing tag's
// with a leading "/") and value; false when no tag starts at pos or no ">"
// closes it. nextClose, when given, holds for every position the position
// of the next ">" (text.size() when none), which keeps repeated calls linear.
LAVIX_API bool ExtractTag(std::string_view text, std::size_t& pos, std::string& tag, std::string& value,
                          const std::vector<std::size_t>* nextClose = nullptr);

LAVIX_API void ParseRichTextInto(std::string_view text, const TRichTextFormat& base, Types::TKELHorzAlign align,
                                 std::vector<TRichTextFormat>& formats, std::vector<TRichTextParsedSegment>& segments,
                                 bool ignoreLineBreaks);

// Repaired markup: unclosed format tags closed at the end, closing tags
// without an open one dropped, a closing tag that closes an outer one first
// closes those opened inside it; well-formed markup comes back unchanged.
LAVIX_API std::string NormalizeRichText(std::string_view text);

// The runs' texts with "\n" after every run that breaks the line.
LAVIX_API std::string PlainTextOf(const std::vector<TRichTextParsedSegment>& segments);

// Caret positions (0-based, in characters) between the marked-up and the
// plain text: characters inside tags count only in the marked-up text, a
// BR tag and a line break (CR LF once) count as one plain character.
LAVIX_API std::int32_t PlainPosToRichPos(std::string_view rich, std::int32_t plainPos);
LAVIX_API std::int32_t RichPosToPlainPos(std::string_view rich, std::int32_t richPos);
// The run holding a plain position and the position inside it; false when
// the position lies beyond the text.
LAVIX_API bool SegmentAtPlainPos(const std::vector<TRichTextParsedSegment>& segments, std::int32_t plainPos,
                                 std::int32_t& segIdx, std::int32_t& posInSeg);

// Greedy word wrap of the runs into draw segments within maxWidth; stops
// before a line whose bottom would pass maxHeight.
LAVIX_API void CalcPrintLayout(const std::vector<TRichTextParsedSegment>& segments,
                               const std::vector<TRichTextFormat>& formats,
                               std::vector<TRichTextDrawSegment>& drawSegments, std::int64_t maxWidth,
                               std::int64_t maxHeight, std::int64_t lineHeight, double lineSpacing,
                               Types::TKELHorzAlign horzAlign, const TKELMeasureTextFunc& measure);

// The draw segments gathered into lines (segments of equal Y), for painters.
LAVIX_API std::vector<TRichTextLine> LinesOf(const std::vector<TRichTextDrawSegment>& drawSegments,
                                             const std::vector<TRichTextFormat>& formats, double ascentShare);

}  // namespace Kel::Text
