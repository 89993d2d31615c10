// Reading JSON from outside: bounded nesting, members in linear time, and
// the same values as the plain parser everywhere else.
#include <gtest/gtest.h>

#include <string>

#include "json/json.h"
#include "json/json_reader.h"

namespace {

using namespace Kel::Json;

// Wraps inner in depth openers and as many closers, so Nested(2, '[', ']') gives [[1]].
std::string Nested(std::size_t depth, char open, char close, const std::string& inner = "1") {
    return std::string(depth, open) + inner + std::string(depth, close);
}

// Each level is a one-member object under the key k, so depth 2 gives {"k":{"k":1}} and the
// reader's member path is nested, not just arrays.
std::string NestedObjects(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "{\"k\":";
    return text + "1" + std::string(depth, '}');
}

TEST(JsonReader, ReadsWhatThePlainParserReads) {
    // clang-format off
    const char* texts[] = {
        "null", "true", "-0.5e3", "18446744073709551615", "-9223372036854775808", "\"\\u00e9\\ud83d\\ude00\"",
        R"({"b":1,"a":[1,2,{"c":null}],"z":{}})",
        R"([[],{},"",0,1.25,false])",
        R"({"dup":1,"x":2,"dup":3})",
        " \n\t{ \"spaced\" : [ 1 , 2 ] }\r\n",
    };
    // clang-format on
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadJson(text).dump(), TJsonValue::parse(text).dump());
    }
}

TEST(JsonReader, ARepeatedKeyReplacesTheEarlierValueInPlace) {
    // Small objects find the earlier key by a scan, large ones by an index:
    // both must give the same order and values.
    for (int members : {3, 16, 17, 100, 5000}) {
        SCOPED_TRACE(members);
        std::string text = "{";
        for (int i = 0; i < members; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        // k1 is repeated after every numbered key, so it must keep its second place with only its
        // value changed; last is the one new key, hence members + 1 entries.
        text += "\"k1\":\"again\",\"last\":true}";
        const TJsonValue value = ReadJson(text);
        ASSERT_EQ(value.size(), static_cast<std::size_t>(members) + 1);
        EXPECT_EQ(value["k1"], "again");
        EXPECT_EQ(value.begin().key(), "k0");
        EXPECT_EQ((++value.begin()).key(), "k1");
        // Matching the plain parser's dump also pins that the later value of a repeated key wins.
        EXPECT_EQ(value.dump(), TJsonValue::parse(text).dump());
    }
}

// Text at exactly kMaxJsonDepth must read and one level more must throw EKELJsonTooDeep; the
// unclosed case is refused for depth, not reported as a missing closer.
TEST(JsonReader, NestingBeyondTheLimitIsRefusedWithoutRecursion) {
    struct TCase {
        const char* name;
        std::string text;
        bool refused;
    };
    // clang-format off
    const TCase cases[] = {
        {"arrays at the limit",        Nested(kMaxJsonDepth, '[', ']'),          false},
        {"arrays one past the limit",  Nested(kMaxJsonDepth + 1, '[', ']'),      true},
        {"objects at the limit",       NestedObjects(kMaxJsonDepth),             false},
        {"objects one past the limit", NestedObjects(kMaxJsonDepth + 1),         true},
        {"100,000 arrays",             Nested(100000, '[', ']'),                 true},
        {"100,000 objects",            NestedObjects(100000),                    true},
        {"deep and unclosed",          std::string(200000, '['),                 true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refused) {
            EXPECT_THROW(ReadJson(c.text), EKELJsonTooDeep);
            // The object layer refuses it the same way, with a message.
            try {
                // Parsing object text as an array still has to give the nesting message, so the
                // depth refusal comes before the check of the top-level type.
                TJsonArray::Parse(c.text);
                ADD_FAILURE() << "parsed";
            } catch (const EKELJsonError& e) {
                EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << e.what();
            }
        } else {
            EXPECT_NO_THROW(ReadJson(c.text));
        }
    }
    // maxDepth counts array and object levels: with 2, [[1]] has two levels and reads, [[[1]]] has
    // three and is refused.
    TJsonReadOptions shallow;
    shallow.maxDepth = 2;
    EXPECT_NO_THROW(ReadJson("[[1]]", shallow));
    EXPECT_THROW(ReadJson("[[[1]]]", shallow), EKELJsonTooDeep);
}

TEST(JsonReader, ErrorsSayWhereAndWhat) {
    // Positions count bytes read up to and including the one found wrong.
    // clang-format off
    const struct { const char* text; std::size_t position; } cases[] = {
        {"{nope", 3}, {"[1,2", 5}, {"", 1}, {"{} x", 4}, {"\"\\ud800\"", 8},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ReadJson(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const EKELJsonTooDeep&) {
            ADD_FAILURE() << "reported as nesting";
        } catch (const EKELJsonError& e) {
            EXPECT_EQ(e.Position(), c.position) << e.what();
            EXPECT_NE(std::string(e.what()).find("Invalid JSON at byte"), std::string::npos) << e.what();
        }
    }
    // Both a syntax error and nesting past the default limit give a discarded value instead of an
    // exception; 1000 levels are valid syntax, so only the depth refuses them.
    EXPECT_TRUE(ReadJsonOrDiscarded("{nope").is_discarded());
    EXPECT_TRUE(ReadJsonOrDiscarded(Nested(1000, '[', ']')).is_discarded());
    EXPECT_EQ(ReadJsonOrDiscarded("[1]").dump(), "[1]");
}

TEST(JsonReader, InexactNumbersCanBeKeptAsWritten) {
    TJsonReadOptions options;
    std::vector<std::string> seen;
    // The callback receives the nesting depth, the member key (empty for an array element) and the
    // number's text; returning a value replaces the number, nullopt keeps the parsed one, as 1.50
    // reading as 1.5 shows.
    options.onInexactNumber = [&](std::size_t depth, std::string_view key,
                                  std::string_view text) -> std::optional<TJsonValue> {
        seen.push_back(std::to_string(depth) + ":" + std::string(key) + "=" + std::string(text));
        if (key == "id") return TJsonValue("raw " + std::string(text));
        return std::nullopt;
    };
    const TJsonValue value =
        ReadJson(R"({"id":18446744073709551616,"n":7,"f":1.50,"a":[1e3],"o":{"id":2.0}})", options);
    EXPECT_EQ(value["id"], "raw 18446744073709551616");
    EXPECT_EQ(value["n"], 7);  // exact integers are not offered
    EXPECT_DOUBLE_EQ(value["f"].get<double>(), 1.5);
    EXPECT_EQ(value["o"]["id"], "raw 2.0");
    // Calls follow the text order; 7 is never offered, while the fraction and exponent forms and
    // the integer one past the unsigned 64-bit maximum are, members of the top object at depth 1.
    const std::vector<std::string> expected = {"1:id=18446744073709551616", "1:f=1.50", "2:=1e3", "2:id=2.0"};
    EXPECT_EQ(seen, expected);
}

}  // namespace
