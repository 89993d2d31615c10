// Delimited text: the RFC 4180 cases, the separators and quote characters a
// design can choose, and text that is not delimited text.
#include <gtest/gtest.h>

#include "labelling/csv_reader.h"

namespace Kel::Testing {
namespace {

using Labelling::EKELCsvError;
using Labelling::ReadCsv;
using Labelling::TCsvOptions;
using Records = std::vector<std::vector<std::string>>;

TEST(CsvReader, SplitsRecordsAndFields) {
    struct Case {
        const char* name;
        std::string text;
        TCsvOptions options;
        Records expected;
    };
    // TCsvOptions is {separator, quote}; a quote of '\0' turns quoting off, so quote characters
    // stay in the data.
    const Case cases[] = {
        {"comma, LF", "a,b\nc,d\n", {',', '"'}, {{"a", "b"}, {"c", "d"}}},
        {"CR LF, no final break", "a,b\r\nc,d", {',', '"'}, {{"a", "b"}, {"c", "d"}}},
        {"lone CR ends a record", "a\rb", {',', '"'}, {{"a"}, {"b"}}},
        {"quoted separator", "\"x,y\",z\n", {',', '"'}, {{"x,y", "z"}}},
        {"doubled quote", "\"say \"\"hi\"\"\",2\n", {',', '"'}, {{"say \"hi\"", "2"}}},
        {"line breaks inside quotes", "\"one\r\ntwo\nthree\",x\n", {',', '"'}, {{"one\r\ntwo\nthree", "x"}}},
        {"empty fields", ",,\n", {',', '"'}, {{"", "", ""}}},
        {"separator before the end", "a,", {',', '"'}, {{"a", ""}}},
        {"quoted empty field", "\"\"\n", {',', '"'}, {{""}}},
        {"blank lines are no records", "\n\na\r\n\r\nb\n\n", {',', '"'}, {{"a"}, {"b"}}},
        {"semicolon", "1;2,5;x\n", {';', '"'}, {{"1", "2,5", "x"}}},
        {"tab", "a b\tc\n", {'\t', '"'}, {{"a b", "c"}}},
        {"space", "a b  c", {' ', '"'}, {{"a", "b", "", "c"}}},
        {"single quotes", "'a;b';'it''s'\n", {';', '\''}, {{"a;b", "it's"}}},
        {"no quoting", "\"a\",b\"c\n", {',', '\0'}, {{"\"a\"", "b\"c"}}},
        {"quote inside a field is data", "ab\"c,d\n", {',', '"'}, {{"ab\"c", "d"}}},
        {"UTF-8 kept", "Gr\xC3\xBC\xC3\x9F" "e,\xE2\x82\xAC\n", {',', '"'}, {{"Gr\xC3\xBC\xC3\x9F" "e", "\xE2\x82\xAC"}}},
        {"nothing", "", {',', '"'}, {}},
    };
    // Blank lines give no records and empty text none at all, but a trailing separator or two
    // adjacent separators, two spaces included, give empty fields.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadCsv(c.text, c.options), c.expected);
    }
}

TEST(CsvReader, RefusesTextThatIsNotDelimitedNamingTheLine) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t line;
    };
    const Case cases[] = {
        {"unterminated quote", "a,b\nc,\"open\nmore\n", 2},
        {"text after the closing quote", "a\n\"x\"y,z\n", 2},
        {"quote closed, then text, after a break inside", "\"a\nb\"c\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadCsv(c.text, {',', '"'});
            ADD_FAILURE() << "no error";
        } catch (const EKELCsvError& e) {
            // Lines count from 1, and the number also has to appear in the message as "line N".
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Kel::Testing
