/*
 * Checks ParseIniText, which turns INI text into section, name and value triples, and
 * FormatIniValue, which writes a value so that parsing gives it back. One table of parse cases
 * covers line endings, a leading byte-order mark, trimming, quotes, comments, malformed lines and
 * UTF-8 validation. A second table writes each value, checks the exact text written, then parses
 * it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "document/messages/ini_text.h"

namespace {

using Kel::Messages::FormatIniValue;
using Kel::Messages::ParseIniText;
using Kel::Messages::TIniPair;

// Prints one pair per line, with brackets around each part, so blanks at the ends of names and
// values show up in a failure message.
std::string Show(const std::vector<TIniPair>& pairs) {
    std::string s;
    for (const auto& p : pairs) s += "[" + p.Section + "] <" + p.Name + "> = <" + p.Value + ">\n";
    return s;
}

// Name labels the case in failure output. Expected lists the pairs in the order their lines
// appear.
struct ParseCase {
    std::string_view Name;
    std::string_view Text;
    std::vector<TIniPair> Expected;
};

// clang-format off
const ParseCase kParseCases[] = {
    {"plain LF",            "[Error]\nerrA=x\nerrB=y\n",          {{"Error", "errA", "x"}, {"Error", "errB", "y"}}},
    {"CRLF lines",          "[Error]\r\nerrA=x\r\nerrB=y\r\n",    {{"Error", "errA", "x"}, {"Error", "errB", "y"}}},
    {"CR-only lines",       "[Error]\rerrA=x\rerrB=y",            {{"Error", "errA", "x"}, {"Error", "errB", "y"}}},
    {"no final newline",    "[Info]\ninfA=last",                  {{"Info", "infA", "last"}}},
    {"byte-order mark",     "\xEF\xBB\xBF[Info]\ninfA=x\n",       {{"Info", "infA", "x"}}},
    {"mark only at start",  "[Info]\n\xEF\xBB\xBFinfA=x\n",       {{"Info", "\xEF\xBB\xBFinfA", "x"}}},
    {"blanks trimmed",      "  [ Info ]  \n\t infA \t=  x y  \n", {{"Info", "infA", "x y"}}},
    {"value keeps '='",     "[Info]\ninfA=a=b=c\n",               {{"Info", "infA", "a=b=c"}}},
    {"empty value",         "[Info]\ninfA=\n",                    {{"Info", "infA", ""}}},
    {"quotes removed",      "[Info]\ninfA=\"  padded \"\n",       {{"Info", "infA", "  padded "}}},
    {"one quote kept",      "[Info]\ninfA=\"open\n",              {{"Info", "infA", "\"open"}}},
    {"inner quotes kept",   "[Info]\ninfA=say \"hi\"\n",          {{"Info", "infA", "say \"hi\""}}},
    {"before any section",  "infA=x\n[Info]\ninfB=y\n",           {{"", "infA", "x"}, {"Info", "infB", "y"}}},
    {"comments skipped",    "; c\n# c\n[Info]\n;infA=x\ninfB=y\n", {{"Info", "infB", "y"}}},
    {"no '=' skipped",      "[Info]\njust words\ninfB=y\n",       {{"Info", "infB", "y"}}},
    {"empty name skipped",  "[Info]\n=orphan\n  =x\ninfB=y\n",    {{"Info", "infB", "y"}}},
    {"bad header skipped",  "[Info]\n[Error\ninfB=y\n",           {{"Info", "infB", "y"}}},
    {"later section wins",  "[Info]\n[Error]\nerrA=x\n",          {{"Error", "errA", "x"}}},
    {"UTF-8 kept",          "[Info]\ninfA=Capa nueva \xC3\xB1 \xE2\x82\xAC \xF0\x9F\x98\x80\n",
                                                                  {{"Info", "infA", "Capa nueva \xC3\xB1 \xE2\x82\xAC \xF0\x9F\x98\x80"}}},
    {"Latin-1 byte skipped","[Info]\ninfA=Espa\xF1" "a\ninfB=y\n", {{"Info", "infB", "y"}}},
    {"overlong skipped",    "[Info]\ninfA=\xC0\xAF\ninfB=y\n",    {{"Info", "infB", "y"}}},
    {"surrogate skipped",   "[Info]\ninfA=\xED\xA0\x80\ninfB=y\n", {{"Info", "infB", "y"}}},
    {"truncated skipped",   "[Info]\ninfB=y\ninfA=\xE2\x82",      {{"Info", "infB", "y"}}},
    {"empty text",          "",                                   {}},
    {"only blank lines",    "\n\r\n  \n",                         {}},
};
// clang-format on

TEST(IniText, ParseTable) {
    // From the table: a byte-order mark is removed only at the very start of the text. Lines with
    // no '=', an empty name, a broken header or invalid UTF-8 are dropped, and the lines after
    // them are still read. A header with no lines still changes the section, and only a matching
    // outer pair of quotes is removed.
    for (const auto& c : kParseCases) {
        // Whole vectors are compared, so the order, the count and every field must match.
        const auto got = ParseIniText(c.Text);
        EXPECT_EQ(got, c.Expected) << "case '" << c.Name << "'\nexpected:\n"
                                   << Show(c.Expected) << "got:\n"
                                   << Show(got);
    }
}

// A value is quoted only when parsing would otherwise change it. That means leading or trailing
// blanks, which would be trimmed, or a quote at each end, which would be stripped. A lone quote
// and "half are written unchanged because the parser keeps an unpaired quote.
TEST(IniText, FormatValueRoundTrips) {
    // clang-format off
    const struct { std::string_view Value, Written; } cases[] = {
        {"Plain text",        "Plain text"},
        {"",                  ""},
        {" lead",             "\" lead\""},
        {"trail\t",           "\"trail\t\""},
        {"\"quoted\"",        "\"\"quoted\"\""},
        {"\"",                "\""},
        {"\"half",            "\"half"},
        {"a=b; #c",           "a=b; #c"},
        {"Fl\xC3\xA4" "che",  "Fl\xC3\xA4" "che"},
    };
    // clang-format on
    for (const auto& [value, written] : cases) {
        // Both the exact written form and the round trip are checked. '=', ';' and '#' inside a
        // value need no quoting.
        EXPECT_EQ(FormatIniValue(value), written) << "value <" << value << ">";
        // Each value is placed in a one-line section [S] and must come back as the only pair, with
        // the same value.
        const auto parsed = ParseIniText("[S]\nk=" + FormatIniValue(value) + "\n");
        ASSERT_EQ(parsed.size(), 1u) << "value <" << value << ">";
        EXPECT_EQ(parsed[0].Value, value) << "value <" << value << "> written as <" << written << ">";
    }
}

}  // namespace
