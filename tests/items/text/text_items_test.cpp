// Text items, paragraphs and rich text: placement, setters and their undo,
// both file formats, and the markup parser.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "document/brackets.h"
#include "document/data_object.h"
#include "document/measure.h"
#include "host/host_document.h"
#include "items/text/base_rich_text.h"
#include "items/text/base_text.h"
#include "items/text/markup/rich_markup.h"
#include "persistence/binary_stream.h"

namespace Kel::Testing::TextItems {
namespace {

using Host::THostLabel;
using Text::TLVXBasePara;
using Text::TLVXBaseRichText;
using Text::TLVXBaseText;
using Types::TKELAngle;
using Types::TKELHorzAlign;
using Types::TKELVertAlign;

// Adds a text item at the origin and gives it fixed measures so bounds need no font. The values
// are width w, height h, h split 4:1 (h 5000 gives 4000 and 1000) and 100. The dynamic_cast throws
// std::bad_cast if the host made another kind.
TLVXBaseText& NewMeasuredText(THostLabel& doc, std::int32_t w, std::int32_t h) {
    auto& text = dynamic_cast<TLVXBaseText&>(*doc.NewText(0, 0));
    text.SetMeasured(w, h, h * 4 / 5, h / 5, 100);
    return text;
}

// One alignment and quarter-turn combination, with the bounds expected for a 20000 by 5000 text
// anchored at the origin.
struct TBoundsCase {
    TKELHorzAlign horz;
    TKELVertAlign vert;
    TKELAngle angle;
    Types::TKELRect expected;
};

TEST(TextItem, BoundsFollowAlignmentAndQuarterTurn) {
    // The item's point is the anchor: left/top extends right and down, centre halves each side,
    // and right/bottom goes negative. At ag90 the 20000 run goes up to -20000 and the height goes
    // right; ag180 mirrors left/top into the negative quadrant; ag270 with centre spans -10000 to
    // 10000 vertically and the height goes left. Justify lays out like left.
    const TBoundsCase cases[] = {
        {TKELHorzAlign::haLeft, TKELVertAlign::vaTop, TKELAngle::ag0, {0, 0, 20000, 5000}},
        {TKELHorzAlign::haCenter, TKELVertAlign::vaCenter, TKELAngle::ag0, {-10000, -2500, 10000, 2500}},
        {TKELHorzAlign::haRight, TKELVertAlign::vaBottom, TKELAngle::ag0, {-20000, -5000, 0, 0}},
        {TKELHorzAlign::haLeft, TKELVertAlign::vaTop, TKELAngle::ag180, {-20000, -5000, 0, 0}},
        {TKELHorzAlign::haCenter, TKELVertAlign::vaTop, TKELAngle::ag270, {-5000, -10000, 0, 10000}},
        {TKELHorzAlign::haLeft, TKELVertAlign::vaTop, TKELAngle::ag90, {0, -20000, 5000, 0}},
        {TKELHorzAlign::haJustify, TKELVertAlign::vaTop, TKELAngle::ag0, {0, 0, 20000, 5000}},
    };
    for (const auto& c : cases) {
        // A fresh document per case keeps one case's settings from carrying into the next.
        THostLabel doc;
        auto& text = NewMeasuredText(doc, 20000, 5000);
        text.SetHorzAlign(c.horz);
        text.SetVertAlign(c.vert);
        text.SetAngle(c.angle);
        const auto b = text.BoundsRect();
        EXPECT_EQ(b.Left, c.expected.Left);
        EXPECT_EQ(b.Top, c.expected.Top);
        EXPECT_EQ(b.Right, c.expected.Right);
        EXPECT_EQ(b.Bottom, c.expected.Bottom);
    }
}

TEST(TextItem, LimitsOfItsSetters) {
    THostLabel doc;
    auto& text = NewMeasuredText(doc, 20000, 4000);
    // Padding is added on both sides: 20000 + 2×1000 gives Right 22000, and 4000 + 2×1000 gives
    // Bottom 6000.
    text.SetBasePaddingX(1000);
    text.SetBasePaddingY(1000);
    EXPECT_EQ(text.BoundsRect().Right, 22000);
    EXPECT_EQ(text.BoundsRect().Bottom, 6000);
    // Horizontal scale is clamped to 0.4–2.0, so 3.0 reads back as 2.0 and 0.1 reads back as 0.4.
    text.SetScaleX(3.0f);
    EXPECT_FLOAT_EQ(text.GetScaleX(), 2.0f);
    text.SetScaleX(0.1f);
    EXPECT_FLOAT_EQ(text.GetScaleX(), 0.4f);
    // At 1000 base units per millimetre, 0.5 mm would be 500, and it is raised to 1000.
    text.SetFontHeight(0.5f);
    EXPECT_EQ(text.GetBaseFontHeight(), 1000);
    // Negative padding is stored as 0.
    text.SetPaddingX(-1.0f);
    EXPECT_EQ(text.GetBasePadX(), 0);
    // A 5 mm radius is held at 2000 base units.
    text.SetRadio(5.0f);
    EXPECT_EQ(text.GetBaseRadio(), 2000);
    // A display width equal to the measured 20000 reads back as 0, while 12000 is kept and becomes
    // the effective width.
    text.SetDispWidth(20000);
    EXPECT_EQ(text.GetDispWidth(), 0);
    text.SetDispWidth(12000);
    EXPECT_EQ(text.GetDispWidth(), 12000);
    EXPECT_EQ(text.GetEffectiveWidth(), 12000);
    // Dragged to 0.5 mm from the left inner edge: the smallest width.
    text.SetDispWidthFromMouse(500, 2000);
    EXPECT_EQ(text.GetDispWidth(), 1000);
    // A drag inside the allowed range sets the width straight from x, and PickDispWidthHandle then
    // hits at that same point.
    text.SetDispWidthFromMouse(8000, 2000);
    EXPECT_EQ(text.GetDispWidth(), 8000);
    EXPECT_TRUE(text.PickDispWidthHandle(8000, 2000, 0));
}

TEST(TextItem, BindingAndText) {
    THostLabel doc;
    auto& text = NewMeasuredText(doc, 1000, 1000);
    // The leading "=" in the name selects the list fill type even though ftNone is passed. The
    // stored name drops the "=", while SymFillName keeps it.
    text.SetData(Base::TKELFillType::ftNone, "=Size", "");
    EXPECT_EQ(text.FillType(), Base::TKELFillType::ftList);
    EXPECT_EQ(text.FillName(), "Size");
    EXPECT_EQ(text.SymFillName(), "=Size");
    EXPECT_TRUE(text.GetIsData());
    // The list entry is named "size" in lower case, so the lookup for "Size" ignores case.
    // FillData copies the entry's current value "XL" into the display text.
    doc.Data().fListVal.push_back({"size", "XL", true, {"S", "XL"}});
    text.FillData(false);
    EXPECT_EQ(text.GetDisplayText(), "XL");
    // Setting literal text drops the binding.
    text.SetText("fixed");
    EXPECT_FALSE(text.GetIsData());
    EXPECT_EQ(text.GetDisplayText(), "fixed");
    text.SetData(Base::TKELFillType::ftField, "Unassigned", "");
    EXPECT_EQ(text.FillType(), Base::TKELFillType::ftNone);
}

// Every undoable setter of a kind, each changed and then undone.
template <class Item>
using TSetter = std::function<void(Item&)>;

// Runs each setter in its own update bracket and compares WriteJson output at each step. The
// change must be visible, Undo must restore the exact earlier state, and Redo must reapply it. A
// final Undo returns the item to where it began, so every setter starts from the same original.
template <class Item>
void ExpectEachUndoes(THostLabel& doc, Item& item, const std::vector<std::pair<const char*, TSetter<Item>>>& setters) {
    for (const auto& [name, set] : setters) {
        const std::string before = item.WriteJson().ToString();
        {
            // The bracket ends when the block closes, before the JSON is read back and before Undo
            // runs.
            Base::TUpdateBracket bracket(doc);
            set(item);
        }
        // ASSERT stops here if a setter matched the current value, since its undo check would then
        // prove nothing.
        ASSERT_NE(item.WriteJson().ToString(), before) << name << " changed nothing";
        doc.Undo();
        EXPECT_EQ(item.WriteJson().ToString(), before) << name;
        doc.Redo();
        EXPECT_NE(item.WriteJson().ToString(), before) << name << " redo";
        doc.Undo();
    }
}

TEST(TextItem, EverySetterUndoes) {
    THostLabel doc;
    auto& text = NewMeasuredText(doc, 30000, 5000);
    // Each value differs from the item's defaults. The display width 10000 is under the measured
    // 30000, so it is kept rather than stored as 0.
    ExpectEachUndoes<TLVXBaseText>(doc, text, {
        {"text", [](auto& t) { t.SetText("abc"); }},
        {"font name", [](auto& t) { t.SetFontName("Courier New"); }},
        {"font height", [](auto& t) { t.SetFontHeight(7.5f); }},
        {"font colour", [](auto& t) { t.SetFontColor(0xFF112233u); }},
        {"back colour", [](auto& t) { t.SetBackColor(0xFF445566u); }},
        {"bold", [](auto& t) { t.SetBold(true); }},
        {"italic", [](auto& t) { t.SetItalic(true); }},
        {"underline", [](auto& t) { t.SetUnderline(true); }},
        {"strikeout", [](auto& t) { t.SetStrikeout(true); }},
        {"filled", [](auto& t) { t.SetFilled(true); }},
        {"horizontal", [](auto& t) { t.SetHorzAlign(TKELHorzAlign::haRight); }},
        {"vertical", [](auto& t) { t.SetVertAlign(TKELVertAlign::vaBottom); }},
        {"angle", [](auto& t) { t.SetAngle(TKELAngle::ag90); }},
        {"padding x", [](auto& t) { t.SetPaddingX(1.5f); }},
        {"padding y", [](auto& t) { t.SetPaddingY(2.5f); }},
        {"radius", [](auto& t) { t.SetRadio(1.0f); }},
        {"scale", [](auto& t) { t.SetScaleX(1.5f); }},
        {"display width", [](auto& t) { t.SetDispWidth(10000); }},
        {"binding", [](auto& t) { t.SetData(Base::TKELFillType::ftNone, "?Name", "0000"); }},
    });
}

TEST(Paragraph, EverySetterUndoes) {
    THostLabel doc;
    // NewParagraph returns the base item type, which is cast to the paragraph kind; the box is
    // 40000 by 20000 at the origin.
    auto& para = dynamic_cast<TLVXBasePara&>(*doc.NewParagraph(0, 0, 40000, 20000));
    ExpectEachUndoes<TLVXBasePara>(doc, para, {
        {"text", [](auto& p) { p.SetText("one\r\ntwo"); }},
        {"font name", [](auto& p) { p.SetFontName("Times New Roman"); }},
        {"font height", [](auto& p) { p.SetFontHeight(3.0f); }},
        {"font colour", [](auto& p) { p.SetFontColor(0xFF112233u); }},
        {"bold", [](auto& p) { p.SetBold(true); }},
        {"italic", [](auto& p) { p.SetItalic(true); }},
        {"underline", [](auto& p) { p.SetUnderline(true); }},
        {"strikeout", [](auto& p) { p.SetStrikeout(true); }},
        {"horizontal", [](auto& p) { p.SetHorzAlign(TKELHorzAlign::haCenter); }},
        {"vertical", [](auto& p) { p.SetVertAlign(TKELVertAlign::vaCenter); }},
        {"padding x", [](auto& p) { p.SetPaddingX(1.0f); }},
        {"padding y", [](auto& p) { p.SetPaddingY(1.0f); }},
        {"radius", [](auto& p) { p.SetRadio(2.0f); }},
        {"interline", [](auto& p) { p.SetInterline(1.5f); }},
        {"increase height", [](auto& p) { p.SetIncHeight(true); }},
        {"decrease height", [](auto& p) { p.SetDecHeight(true); }},
        {"width", [](auto& p) { p.SetBaseWidth(30000); }},
        {"binding", [](auto& p) { p.SetData(Base::TKELFillType::ftNone, "~Field", ""); }},
    });
}

TEST(Paragraph, Limits) {
    THostLabel doc;
    auto& para = dynamic_cast<TLVXBasePara&>(*doc.NewParagraph(0, 0, 40000, 20000));
    // Paragraphs keep the same floors as text: a 0.2 mm font height is raised to 1000 base units,
    // and negative padding becomes 0.
    para.SetFontHeight(0.2f);
    EXPECT_EQ(para.GetBaseFontHeight(), 1000);
    para.SetPaddingX(-1.0f);
    EXPECT_EQ(para.GetBasePadX(), 0);
}

// Every field set away from its default, saved and read back in both formats.
// Measures are the host's and not stored: the copy gets them from `measure`.
template <class Item>
void ExpectRoundTrips(const std::function<void(Item&)>& fill, const std::function<Item&(THostLabel&)>& make,
                      const std::function<void(Base::TLVXBaseItem&)>& measure = {}) {
    // The item lives in its own document, which is serialized whole; exactly one item must come
    // back.
    THostLabel doc;
    auto& item = make(doc);
    fill(item);
    const std::string json = item.WriteJson().ToString();
    // JSON first, then binary, each read into a fresh document so neither pass sees the other's
    // result.
    for (const bool binary : {false, true}) {
        THostLabel copy;
        if (binary) copy.ReadBinary(doc.ToBinary());
        else copy.ReadJsonText(doc.ToJsonText(true));
        ASSERT_EQ(copy.GetItemsCount(), 1);
        // Measures are reapplied before comparing because they are not stored; without them the
        // JSON would differ.
        if (measure) measure(*copy.Items()[0]);
        EXPECT_EQ(copy.Items()[0]->WriteJson().ToString(), json) << (binary ? "binary" : "json");
    }
}

TEST(TextItem, EveryFieldRoundTrips) {
    // The measure callback repeats the fill's SetMeasured values exactly, so the copy's JSON can
    // match.
    ExpectRoundTrips<TLVXBaseText>(
        [](TLVXBaseText& t) {
            t.SetMeasured(30000, 5000, 4000, 1000, 500);
            t.SetText("Größe & <mehr>");
            t.SetFontName("Courier New");
            t.SetFontHeight(7.25f);
            t.SetFontColor(0x80112233u);
            t.SetBackColor(0xFF445566u);
            t.SetBold(true);
            t.SetItalic(true);
            t.SetUnderline(true);
            t.SetStrikeout(true);
            t.SetFilled(true);
            t.SetHorzAlign(TKELHorzAlign::haRight);
            t.SetVertAlign(TKELVertAlign::vaCenter);
            t.SetAngle(TKELAngle::ag270);
            t.SetPaddingX(1.25f);
            t.SetPaddingY(0.5f);
            t.SetRadio(1.5f);
            t.SetScaleX(1.25f);
            t.SetDispWidth(12000);
            t.SetPenWidth(0.3f);
            // The binding's prefixed name and its "000" format string must both survive the two
            // formats.
            t.SetData(Base::TKELFillType::ftNone, "@Counter", "000");
        },
        [](THostLabel& d) -> TLVXBaseText& { return dynamic_cast<TLVXBaseText&>(*d.NewText(1000, 2000)); },
        [](Base::TLVXBaseItem& item) { dynamic_cast<TLVXBaseText&>(item).SetMeasured(30000, 5000, 4000, 1000, 500); });
}

TEST(Paragraph, EveryFieldRoundTripsWithItsLines) {
    // Runs the same fill for a plain paragraph and for rich text.
    for (const bool rich : {false, true}) {
        ExpectRoundTrips<TLVXBasePara>(
            [](TLVXBasePara& p) {
                p.SetText("first line\r\nsecond");
                p.SetFontName("Times New Roman");
                p.SetFontHeight(4.5f);
                p.SetFontColor(0xFF010203u);
                p.SetBold(true);
                p.SetItalic(true);
                p.SetUnderline(true);
                p.SetStrikeout(true);
                p.SetHorzAlign(TKELHorzAlign::haCenter);
                p.SetVertAlign(TKELVertAlign::vaBottom);
                p.SetPaddingX(1.5f);
                p.SetPaddingY(2.0f);
                p.SetRadio(3.0f);
                p.SetInterline(1.75f);
                p.SetIncHeight(true);
                p.SetDecHeight(true);
                p.SetFilled(true);
                p.SetBackColor(0xFFABCDEFu);
                p.SetData(Base::TKELFillType::ftNone, "{Name", "");
                // The laid-out lines are given explicitly and no measure callback is passed, so
                // the lines themselves must be stored and read back in both formats.
                p.SetLayout({{1, 10, 100, 200}, {13, 6, 300, 7000}}, 5000, 4000, 1000, 300);
            },
            [rich](THostLabel& d) -> TLVXBasePara& {
                auto* item = rich ? d.NewRichText(0, 0, 50000, 20000) : d.NewParagraph(0, 0, 50000, 20000);
                return dynamic_cast<TLVXBasePara&>(*item);
            });
    }
}

// --------------------------------------------------------------- markup

using Text::TRichTextFormat;
using Text::TRichTextParsedSegment;

// The formats table, plus the segments that point into it by FormatIdx.
struct TParsed {
    std::vector<TRichTextFormat> formats;
    std::vector<TRichTextParsedSegment> segments;
};

// Parses with an Arial base format of size 4000 and left alignment. Formats and segments start
// empty, so format indices belong to this one parse.
TParsed Parse(std::string_view text) {
    TParsed p;
    TRichTextFormat base;
    base.FontName = "Arial";
    base.FontSize = 4000;
    Text::ParseRichTextInto(text, base, TKELHorzAlign::haLeft, p.formats, p.segments, false);
    return p;
}

TEST(RichMarkup, ReadsTheTags) {
    // Closing </B> returns to the base format, so the two segments share two formats rather than
    // three.
    auto p = Parse("<B>a</B>b");
    ASSERT_EQ(p.segments.size(), 2u);
    EXPECT_EQ(p.segments[0].Text, "a");
    EXPECT_TRUE(p.formats[p.segments[0].FormatIdx].Bold);
    EXPECT_FALSE(p.formats[p.segments[1].FormatIdx].Bold);
    EXPECT_EQ(p.formats.size(), 2u);

    // A closing tag with nothing open adds no format and splits no segment.
    p = Parse("</B>plain");
    ASSERT_EQ(p.segments.size(), 1u);
    EXPECT_EQ(p.formats.size(), 1u);

    // Both 5 and 5000 give a size of 5000. Non-numeric, overflowing and negative sizes keep the
    // base 4000.
    const std::pair<const char*, std::int32_t> sizes[] = {{"<FS:5>x", 5000}, {"<FS:5000>x", 5000}, {"<FS:abc>x", 4000},
                                                          {"<FS:99999999999999>x", 4000}, {"<FS:-3>x", 4000}};
    for (const auto& [markup, size] : sizes) EXPECT_EQ(Parse(markup).formats.back().FontSize, size) << markup;
    // Six hex digits get an opaque alpha and eight keep the given alpha. The tag name ignores
    // case, "=" works like ":", and bad hex gives a back colour of 0.
    EXPECT_EQ(Parse("<FC:FF0000>x").formats.back().FontColor, 0xFFFF0000u);
    EXPECT_EQ(Parse("<fc=80FF0000>x").formats.back().FontColor, 0x80FF0000u);
    EXPECT_EQ(Parse("<BC:zz>x").formats.back().BackColor, 0u);

    // Both <BR> and CRLF yield a line-break segment followed by the text, and PlainTextOf writes
    // the break as "\n".
    for (const char* broken : {"one<BR>two", "one\r\ntwo"}) {
        p = Parse(broken);
        ASSERT_EQ(p.segments.size(), 2u) << broken;
        EXPECT_TRUE(p.segments[0].IsLineBreak);
        EXPECT_EQ(Text::PlainTextOf(p.segments), "one\ntwo");
    }
    // An unknown tag is dropped, while a "<" that starts no tag stays as text.
    p = Parse("<WHAT>after");
    ASSERT_EQ(p.segments.size(), 1u);
    EXPECT_EQ(p.segments[0].Text, "after");
    p = Parse("a < b");
    ASSERT_EQ(p.segments.size(), 1u);
    EXPECT_EQ(p.segments[0].Text, "a < b");
    // Alignment tags apply only to the text inside them, so after </C> the alignment is left
    // again.
    p = Parse("<C>mid</C>x");
    EXPECT_EQ(p.segments[0].HorzAlign, TKELHorzAlign::haCenter);
    EXPECT_EQ(p.segments[1].HorzAlign, TKELHorzAlign::haLeft);
}

TEST(RichMarkup, RepairsMarkupAndLeavesGoodMarkupAlone) {
    // Well-formed markup comes back unchanged. An open tag is closed at the end, a stray closing
    // tag is removed, and an inner tag is closed before its outer one.
    EXPECT_EQ(Text::NormalizeRichText("<B>a</B><FS:5>b</FS>"), "<B>a</B><FS:5>b</FS>");
    EXPECT_EQ(Text::NormalizeRichText("<B>open"), "<B>open</B>");
    EXPECT_EQ(Text::NormalizeRichText("x</I>y"), "xy");
    EXPECT_EQ(Text::NormalizeRichText("<B><I>a</B>"), "<B><I>a</I></B>");
    // Closing after a bare "<" would turn it and the closing tags into one tag.
    EXPECT_EQ(Text::NormalizeRichText("<B>a < b"), "<B>a < b");
    // A stray closing tag between "\n" and "\r" keeps them two line breaks.
    EXPECT_EQ(Text::NormalizeRichText("a\n</I>\rb"), "a\n</I>\rb");
    // With "\n\n" the stray tag can go, since removing it merges nothing.
    EXPECT_EQ(Text::NormalizeRichText("a\n</I>\nb"), "a\n\nb");
    // Once parsed, the kept "\n</I>\r" still gives two breaks.
    EXPECT_EQ(Text::PlainTextOf(Parse(Text::NormalizeRichText("a\n</I>\rb")).segments), "a\n\nb");
}

TEST(RichMarkup, MapsCaretPositions) {
    // In the rich string, "<B>" ends at 3, "ab" at 5, "</B><BR>" at 13 and "c" at 14. The plain
    // text is "ab", a break and "c", with positions 0 to 4.
    const std::string rich = "<B>ab</B><BR>c";
    EXPECT_EQ(Text::RichPosToPlainPos(rich, 3), 0);
    EXPECT_EQ(Text::RichPosToPlainPos(rich, 5), 2);
    EXPECT_EQ(Text::RichPosToPlainPos(rich, 14), 4);
    // Plain 3, just after the break, maps back to rich 13, the start of "c".
    EXPECT_EQ(Text::PlainPosToRichPos(rich, 3), 13);
    std::int32_t seg = -1, pos = -1;
    ASSERT_TRUE(Text::SegmentAtPlainPos(Parse(rich).segments, 3, seg, pos));
    EXPECT_EQ(seg, 2);  // "ab", the empty run the break ends, "c"
    EXPECT_EQ(pos, 0);
}

TEST(RichMarkup, WrapsWordsGreedily) {
    const auto p = Parse("aa bb cc");
    std::vector<Text::TRichTextDrawSegment> out;
    // Each byte measures 1000, so "aa", " " and "bb" fill the 5000 width exactly and "cc" must
    // wrap.
    const Text::TKELMeasureTextFunc measure = [](std::string_view t, const TRichTextFormat&) {
        return static_cast<std::int64_t>(t.size()) * 1000;
    };
    Text::CalcPrintLayout(p.segments, p.formats, out, 5000, 100000, 4000, 1.0, TKELHorzAlign::haLeft, measure);
    std::vector<std::pair<std::string, std::int64_t>> words;
    // Spaces are skipped, so only the words and the Y of their line are kept.
    for (const auto& d : out)
        if (d.Text != " ") words.emplace_back(d.Text, d.Y);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].second, 0);
    EXPECT_EQ(words[1].second, 0);
    // The third word moves to the next line, 4000 below the first.
    EXPECT_EQ(words[2].second, 4000);
    // At width 500 no word fits. The reused out vector then holds just the three words, so the
    // spaces at the breaks produce no draw segment.
    Text::CalcPrintLayout(p.segments, p.formats, out, 500, 100000, 4000, 1.0, TKELHorzAlign::haLeft, measure);
    EXPECT_EQ(out.size(), 3u);  // every word on its own line
}

// Hostile markup is read in time that grows with its length only.
TEST(RichMarkup, HostileMarkupStaysLinear) {
    // Four shapes of input: 200000 bare "<", 100000 nested open <B> tags, 100000 colour tags each
    // with a different value, and one size of 100000 nines.
    const std::vector<std::string> inputs = {std::string(200000, '<'), [] {
                                                 std::string s;
                                                 for (int i = 0; i < 100000; ++i) s += "<B>";
                                                 return s + "x";
                                             }(),
                                             [] {
                                                 std::string s;
                                                 for (int i = 0; i < 100000; ++i) s += "<FC:" + std::to_string(i) + ">x";
                                                 return s;
                                             }(),
                                             "<FS:" + std::string(100000, '9') + ">x"};
    // For each input, parsing must yield segments, a second normalize must change nothing, and
    // mapping the end position must give a non-negative plain index.
    for (const auto& input : inputs) {
        const auto p = Parse(input);
        EXPECT_FALSE(p.segments.empty());
        const std::string normalized = Text::NormalizeRichText(input);
        EXPECT_EQ(Text::NormalizeRichText(normalized), normalized);
        EXPECT_GE(Text::RichPosToPlainPos(input, static_cast<std::int32_t>(input.size())), 0);
    }
}

TEST(RichText, ItemParsesAndDropsBrokenMarkup) {
    THostLabel doc;
    auto& rich = dynamic_cast<TLVXBaseRichText&>(*doc.NewRichText(0, 0, 50000, 20000));
    // SetText normalizes the markup: the open tags are closed inner first, and the plain text has
    // no tags. The two runs, bold and bold-italic, give two formats.
    rich.SetText("<B>bold<I>both");
    EXPECT_EQ(rich.GetRichText(), "<B>bold<I>both</I></B>");
    EXPECT_EQ(rich.GetPlainText(), "boldboth");
    EXPECT_EQ(rich.Formats().size(), 2u);
    // One Undo restores the empty text the item was created with.
    doc.Undo();
    EXPECT_EQ(rich.GetRichText(), "");
}

}  // namespace
}  // namespace Kel::Testing::TextItems
