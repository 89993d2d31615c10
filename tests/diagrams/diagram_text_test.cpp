/*
 * Checks the text helpers shared by the diagram parsers. TRegex and TRegexMatch give match groups,
 * case and dot-all options, Unicode classes, searches from an offset and literal replacement. They
 * throw on bad patterns, refuse invalid UTF-8, give up on runaway backtracking and serve several
 * threads at once. SplitLines, CleanLabel, SanitizeUtf8 and IsValidUtf8 are checked on tables of
 * input and expected output.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "diagrams/diagram_text.h"
#include "diagrams/regex.h"

namespace {

using namespace Kel::Diagramparsers::detail;

// An unset group reports Matched false and Group ""; an index beyond the pattern's groups does the
// same instead of failing. Start and End are byte offsets: "42" runs from 4 to 6.
TEST(DiagramRegex, CapturesGroupsAndReportsUnsetOnes) {
    const TRegex re(R"(^(\w+)(?:-(\d+))?(x)?$)");
    TRegexMatch m;
    ASSERT_TRUE(re.Search("abc-42", &m));
    EXPECT_EQ(m.Group(0), "abc-42");
    EXPECT_EQ(m.Group(1), "abc");
    EXPECT_EQ(m.Group(2), "42");
    EXPECT_FALSE(m.Matched(3));
    EXPECT_EQ(m.Group(3), "");
    EXPECT_EQ(m.Start(2), 4u);
    EXPECT_EQ(m.End(2), 6u);
    ASSERT_TRUE(re.Search("abc", &m));  // a reused match object holds no stale groups
    EXPECT_FALSE(m.Matched(2));
    EXPECT_FALSE(m.Matched(9));
    EXPECT_FALSE(re.IsMatch("a b"));
}

// \w covers letters of every script, so the two-byte "ö" and "ß" stay inside the word. \x{...}
// ranges match whole code points, so the three-byte box characters match one by one.
TEST(DiagramRegex, OptionsAndUnicode) {
    EXPECT_TRUE(TRegex("^graph$", TRegex::IgnoreCase).IsMatch("GRAPH"));
    EXPECT_FALSE(TRegex("^graph$").IsMatch("GRAPH"));
    EXPECT_TRUE(TRegex("a.b", TRegex::DotAll).IsMatch("a\nb"));
    EXPECT_FALSE(TRegex("a.b").IsMatch("a\nb"));
    // Words of every script are words.
    TRegexMatch m;
    ASSERT_TRUE(TRegex(R"(^(\w+)\b)").Search("Größe -->", &m));
    EXPECT_EQ(m.Group(1), "Größe");
    EXPECT_TRUE(TRegex(R"(^[\x{2500}-\x{257F}]+$)").IsMatch("├──"));
}

// The search begins at byte 5, which skips the first "after a", yet \b still looks at the byte
// before the offset: at offset 1 the preceding 'x' makes "after" part of a word. An offset past
// the end simply finds nothing.
TEST(DiagramRegex, SearchFromAnOffsetSeesTheTextBefore) {
    const TRegex word(R"(\bafter\s+(\w+))");
    TRegexMatch m;
    ASSERT_TRUE(word.Search("x after a, after b", &m, 5));
    EXPECT_EQ(m.Group(1), "b");
    EXPECT_FALSE(word.Search("xafter a", &m, 1));  // no word boundary inside "xafter"
    EXPECT_FALSE(word.Search("after a", &m, 99));
}

// The replacement is copied verbatim, so "$1\\" is not a group reference. An empty match inserts
// once before each character and once at the end. It steps over whole characters: the two-byte "ä"
// gets one insert, not two.
TEST(DiagramRegex, ReplaceAllIsLiteralAndStepsOverEmptyMatches) {
    EXPECT_EQ(TRegex("<br>", TRegex::IgnoreCase).ReplaceAll("a<BR>b<br>", "$1\\"), "a$1\\b$1\\");
    EXPECT_EQ(TRegex("x*").ReplaceAll("ab", "-"), "-a-b-");
    EXPECT_EQ(TRegex("x*").ReplaceAll("äb", "-"), "-ä-b-");
    EXPECT_EQ(TRegex("q").ReplaceAll("", "-"), "");
}

// A malformed pattern throws std::logic_error at construction, not at first use.
TEST(DiagramRegex, BadPatternIsAProgrammingError) {
    EXPECT_THROW(TRegex("(unclosed"), std::logic_error);
}

// Invalid bytes at the start make Search return false without throwing, while a stray byte after
// the matched part leaves the earlier match intact.
TEST(DiagramRegex, InvalidUtf8NeverMatchesButDoesNotFail) {
    const TRegex re(R"(^(\w+)\s*-->)");
    TRegexMatch m;
    EXPECT_FALSE(re.Search("\xFF\xFE -->", &m));
    ASSERT_TRUE(re.Search("ab --> \xC0", &m));
    EXPECT_EQ(m.Group(1), "ab");
}

TEST(DiagramRegex, RunawayPatternGivesUpInsteadOfHanging) {
    // Nested quantifiers over a text that almost matches: exponential without
    // the match limit.
    const TRegex evil(R"(^(a+)+$)");
    // Sixty-four a's and a "!" would need exponential backtracking; when the limit is reached,
    // IsMatch reports false, just as for a plain mismatch.
    EXPECT_FALSE(evil.IsMatch(std::string(64, 'a') + "!"));
}

// The compiled pattern is shared and static, while each thread keeps its own TRegexMatch and its
// own slot in wrong, so the only shared object is the regex. Identifiers t*1000+i with i below 500
// never collide across threads.
TEST(DiagramRegex, OneCompiledPatternServesSeveralThreads) {
    static const TRegex re(R"(^(\w+)\s*(-->|---)\s*(\w+)$)");
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                const std::string from = "n" + std::to_string(t * 1000 + i);
                TRegexMatch m;
                if (!re.Search(from + " --> end", &m) || m.Group(1) != from) ++wrong[t];
            }
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

// \n, \r\n and a lone \r each end a line. "\n\r" counts as two ends, and "\r\r\n" likewise, but a
// final line end adds no empty last line. Number counts from 1.
TEST(DiagramText, SplitsLinesAtEveryLineEnd) {
    struct TCase {
        const char* Text;
        std::vector<std::string> Lines;
    };
    const TCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"\n\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const TCase& c : cases) {
        const auto lines = SplitLines(c.Text);
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].Number, static_cast<int>(i + 1));
            texts.emplace_back(lines[i].Text);
        }
        EXPECT_EQ(texts, c.Lines) << c.Text;
    }
}

// Surrounding blanks are trimmed. One pair of enclosing quotes is removed, and the inside is
// trimmed again; a lone or unmatched quote stays. Any form of <br> and a literal backslash-n
// become CR LF, and breaks at either end vanish with the trim. Entities are decoded in one pass,
// case-insensitively: "&AMP;amp;" gives "&amp;", not "&".
TEST(DiagramText, CleansLabels) {
    struct TCase {
        const char* Raw;
        const char* Clean;
    };
    // clang-format off
    const TCase cases[] = {
        {"  plain  ", "plain"},
        {"\"quoted\"", "quoted"},
        {"\" spaced inside \"", "spaced inside"},
        {"\"", "\""},
        {"\"\"", ""},
        {"\"open", "\"open"},
        {"a<br>b", "a\r\nb"},
        {"a<BR/>b", "a\r\nb"},
        {"a<br />b", "a\r\nb"},
        {"a\\nb", "a\r\nb"},
        {"<br>edge<br>", "edge"},
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&AMP;amp;", "&amp;"},
        {"say &quot;hi&quot;", "say \"hi\""},
        {"\t x \r\n", "x"},
    };
    // clang-format on
    for (const TCase& c : cases) EXPECT_EQ(CleanLabel(c.Raw), c.Clean) << c.Raw;
}

// Each byte that cannot start or continue a valid sequence becomes one U+FFFD (EF BF BD). An
// overlong form, a surrogate and a code point above U+10FFFF therefore give one replacement per
// byte, and the cut-off "\xE2\x82" gives two.
TEST(DiagramText, RepairsInvalidUtf8WithReplacementCharacters) {
    struct TCase {
        const char* Raw;
        const char* Repaired;
    };
    // clang-format off
    const TCase cases[] = {
        {"plain",             "plain"},
        {"caf\xC3\xA9",       "caf\xC3\xA9"},
        {"\xF0\x9F\x98\x80",  "\xF0\x9F\x98\x80"},
        {"a\xFF" "b",         "a\xEF\xBF\xBD" "b"},
        {"\xC3",              "\xEF\xBF\xBD"},
        {"\xC0\xAF",          "\xEF\xBF\xBD\xEF\xBF\xBD"},          // overlong "/"
        {"\xED\xA0\x80",      "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"\xF4\x90\x80\x80",  "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
        {"\xE2\x82" "x",      "\xEF\xBF\xBD\xEF\xBF\xBD" "x"},
    };
    // clang-format on
    for (const TCase& c : cases) {
        EXPECT_EQ(SanitizeUtf8(c.Raw), c.Repaired) << c.Raw;
        // IsValidUtf8 holds exactly when sanitising would change nothing.
        EXPECT_EQ(IsValidUtf8(c.Raw), std::string(c.Raw) == c.Repaired) << c.Raw;
        EXPECT_TRUE(IsValidUtf8(SanitizeUtf8(c.Raw)));
    }
}

}  // namespace
