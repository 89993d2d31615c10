// Line breaking and placement, with a measurer whose every character is
// 1 mm wide, so that the tables read in characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/text_layout.h"
#include "host/utf8_text.h"
#include "items/flow/base_flow.h"

namespace {

using Kel::Host::TTextLine;
using Kel::Types::TKELHorzAlign;
using Kel::Types::TKELVertAlign;

// Every code point except CR and LF adds 1000, so line breaks take no width. A two-byte UTF-8
// letter counts as 1 mm, like an ASCII one.
class TOneMillimetre final : public Kel::Base::ITextMeasurer {
public:
    Kel::Base::TKELTextExtent Measure(std::string_view text, const Kel::Base::TKELFontSpec&) const override {
        Kel::Base::TKELTextExtent e{0, 800, 200, 100};
        Kel::Host::ForEachCodePoint(text, [&](char32_t c) {
            if (c != U'\r' && c != U'\n') e.width += 1000;
        });
        return e;
    }
};

TEST(TextLayout, BreaksAtLineBreaksSpacesAndInsideLongWords) {
    struct Case {
        const char* text;
        std::int64_t maxWidth;
        std::vector<TTextLine> lines;
    };
    // Each expected line is {first, last, width}, with positions counted from 1 in code points.
    // maxWidth 0 means no wrapping. A run of spaces at a break belongs to no line. Leading spaces
    // stay, trailing ones go, and CR LF counts as one break. An empty line ends one position
    // before it starts, as in {3, 2, 0}. A word wider than the limit is cut at the limit. A line
    // always takes at least one character, even one wider than the limit, as "x" at 1 shows.
    const Case cases[] = {
        {"aaa bbb ccc", 7000, {{1, 7, 7000}, {9, 11, 3000}}},
        {"aaa bbb ccc", 0, {{1, 11, 11000}}},
        {"aa   bb", 3000, {{1, 2, 2000}, {6, 7, 2000}}},
        {"a\r\nb", 0, {{1, 1, 1000}, {4, 4, 1000}}},
        {"a\nb", 5000, {{1, 1, 1000}, {3, 3, 1000}}},
        {"a\rb", 5000, {{1, 1, 1000}, {3, 3, 1000}}},
        {"a\n\nb", 0, {{1, 1, 1000}, {3, 2, 0}, {4, 4, 1000}}},
        {"abcdefghij", 4000, {{1, 4, 4000}, {5, 8, 4000}, {9, 10, 2000}}},
        {"ab cdefghij", 4000, {{1, 2, 2000}, {4, 7, 4000}, {8, 11, 4000}}},
        {"  ab", 0, {{1, 4, 4000}}},
        {"ab  ", 0, {{1, 2, 2000}}},
        {"\xC3\xA4\xC3\xB6 \xC3\xBC", 2000, {{1, 2, 2000}, {4, 4, 1000}}},
        {"x", 1, {{1, 1, 1000}}},
    };
    const TOneMillimetre measurer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto block = Kel::Host::BreakText(measurer, c.text, {}, c.maxWidth, 1.0);
        EXPECT_EQ(block.lines, c.lines);
    }
    // Empty text gives no lines at all, not one empty line.
    EXPECT_TRUE(Kel::Host::BreakText(measurer, "", {}, 5000, 1.0).lines.empty());
}

// The spacing factor applies only between lines. For "a\nb\nc" at 1.5 this gives 1000 for the
// first line plus 2 × 1500. The width is the widest line: "abc def" at 3 mm gives two 3000-wide
// lines.
TEST(TextLayout, BlockHeightCountsInterlineBetweenLinesOnly) {
    const TOneMillimetre measurer;
    EXPECT_EQ(Kel::Host::BreakText(measurer, "a", {}, 0, 2.0).height, 1000);
    EXPECT_EQ(Kel::Host::BreakText(measurer, "a\nb\nc", {}, 0, 1.5).height, 1000 + 2 * 1500);
    EXPECT_EQ(Kel::Host::BreakText(measurer, "abc def", {}, 3000, 1.0).width, 3000);
}

TEST(TextLayout, PlacesBaselinesByAlignmentInsideThePadding) {
    const TOneMillimetre measurer;
    // Two lines, 4 mm and 2 mm wide, in a 20 x 10 mm box with 1 mm padding.
    const auto block = Kel::Host::BreakText(measurer, "abcd\nef", {}, 0, 2.0);
    struct Case {
        TKELHorzAlign horz;
        TKELVertAlign vert;
        std::int64_t x1, x2, y1;
    };
    // The block is 3000 high: 1000 + 1 × 2000. Top: baseline = 1000 padding + 800 = 1800. Centre:
    // (10000 − 3000) / 2 + 800 = 4300. Bottom: 10000 − 1000 − 3000 + 800 = 6800. Horizontal
    // centre: (20000 − 4000) / 2 = 8000, and 9000 for the 2 mm line. Right: 20000 − 1000 − 4000 =
    // 15000. Justify places these lines like left.
    const Case cases[] = {
        {TKELHorzAlign::haLeft, TKELVertAlign::vaTop, 1000, 1000, 1800},
        {TKELHorzAlign::haJustify, TKELVertAlign::vaTop, 1000, 1000, 1800},
        {TKELHorzAlign::haCenter, TKELVertAlign::vaCenter, 8000, 9000, 4300},
        {TKELHorzAlign::haRight, TKELVertAlign::vaBottom, 15000, 17000, 6800},
    };
    for (const auto& c : cases) {
        // This labels each case by its two enum values, as horz × 10 + vert.
        SCOPED_TRACE(static_cast<int>(c.horz) * 10 + static_cast<int>(c.vert));
        Kel::Host::TTextBox box{0, 0, 20000, 10000, 1000, 1000, c.horz, c.vert, 2.0};
        const auto placed = Kel::Host::PlaceText(block, box);
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_EQ(placed[0], (Kel::Base::TxtLines{1, 4, c.x1, c.y1}));
        EXPECT_EQ(placed[1], (Kel::Base::TxtLines{6, 7, c.x2, c.y1 + 2000}));
    }
}

TEST(TextLayout, EmptyLinesTakeSpaceButGetNoPlacement) {
    const TOneMillimetre measurer;
    const auto block = Kel::Host::BreakText(measurer, "a\n\nb", {}, 0, 1.0);
    const auto placed = Kel::Host::PlaceText(block, {0, 0, 10000, 10000, 0, 0, TKELHorzAlign::haLeft,
                                                     TKELVertAlign::vaTop, 1.0});
    ASSERT_EQ(placed.size(), 2u);
    // The blank middle line takes space but gets no entry, so b sits two 1000 line heights below
    // a.
    EXPECT_EQ(placed[1].BaseY - placed[0].BaseY, 2000);
}

}  // namespace
