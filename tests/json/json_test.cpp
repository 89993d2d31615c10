/*
 * Exercises TJsonObject and TJsonArray as the rest of the program uses them: typed getters that
 * fall back to zero, empty or false on a missing key or wrong type, chained setters that keep
 * insertion order, compact and tab-indented writing, locale-independent rounded numbers, and parse
 * errors that carry a byte position.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>

#include "json/json.h"

namespace {

using namespace Kel::Json;

// The underlying type is uint8_t, so the number 2 reads as sThird and a failed read gives the
// first value, sFirst.
enum class TSample : std::uint8_t { sFirst, sSecond, sThird };

TEST(Json, MissingKeysAndWrongTypesReadAsEmptyValues) {
    // Each key holds the wrong type for the getter used on it, for example "o" is an array read as
    // an object and "a" an object read as an array.
    const auto o = TJsonObject::Parse(R"({"n":"text","s":5,"b":1,"o":[],"a":{}})");
    for (const char* key : {"missing", "n", "o"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(o.GetInt(key), 0);
        EXPECT_EQ(o.GetFloat(key), 0.0);
        EXPECT_EQ(o.GetEnum<TSample>(key), TSample::sFirst);
    }
    EXPECT_EQ(o.GetString("s"), "");
    EXPECT_FALSE(o.GetBool("b"));  // a number is not a boolean
    EXPECT_TRUE(o.GetObject("o").IsEmpty());
    EXPECT_TRUE(o.GetArray("a").IsEmpty());
    EXPECT_TRUE(o.GetArray("missing").IsEmpty());
}

TEST(Json, TypedValuesReadBack) {
    const auto o = TJsonObject::Parse(
        R"({"i":-42,"f":2.5,"fi":2.5e0,"big":18446744073709551615,"t":true,"s":"ñ","e":2,
            "obj":{"k":1},"arr":[1,"x",{"y":2}]})");
    EXPECT_EQ(o.GetInt("i"), -42);
    EXPECT_DOUBLE_EQ(o.GetFloat("f"), 2.5);
    EXPECT_EQ(o.GetInt("fi"), 2);  // a float read as integer rounds halves to even
    // The unsigned 64-bit maximum saturates at INT64_MAX instead of wrapping to a negative number.
    EXPECT_EQ(o.GetInt("big"), INT64_MAX);
    EXPECT_DOUBLE_EQ(o.GetFloat("i"), -42.0);
    EXPECT_TRUE(o.GetBool("t"));
    EXPECT_EQ(o.GetString("s"), "ñ");
    EXPECT_EQ(o.GetEnum<TSample>("e"), TSample::sThird);
    EXPECT_EQ(o.GetObject("obj").GetInt("k"), 1);
    const auto arr = o.GetArray("arr");
    ASSERT_EQ(arr.Count(), 3u);
    EXPECT_EQ(arr.GetInt(0), 1);
    EXPECT_EQ(arr.GetString(1), "x");
    EXPECT_EQ(arr.GetObject(2).GetInt("y"), 2);
    // An index past the end reads as 0, like a missing key.
    EXPECT_EQ(arr.GetInt(99), 0);
}

TEST(Json, SettersKeepInsertionOrderAndReplaceInPlace) {
    TJsonObject o;
    o.Set("Zeta", 1).Set("Alpha", "a").Set("Mid", true);
    // Setting Zeta again keeps its first position and changes only the value, as the expected text
    // shows.
    o.Set("Zeta", 2);
    o.SetEnum("E", TSample::sSecond);
    TJsonArray list;
    list.Add(1).Add(0.5).Add("s").Add(TJsonObject().Set("k", false));
    o.Set("List", std::move(list));
    o.SetNull("Nothing");
    EXPECT_EQ(o.ToString(),
              R"({"Zeta":2,"Alpha":"a","Mid":true,"E":1,"List":[1,0.5,"s",{"k":false}],"Nothing":null})");
    // Remove reports whether the key was present, so a second removal returns false.
    EXPECT_TRUE(o.Remove("Mid"));
    EXPECT_FALSE(o.Remove("Mid"));
}

TEST(Json, IndentedOutputUsesOneTabPerLevelAndLf) {
    TJsonObject inner;
    inner.Set("b", 1);
    TJsonObject o;
    o.Set("a", std::move(inner)).Set("c", TJsonArray().Add(1).Add(2)).Set("d", TJsonArray());
    // Empty arrays stay as [] on one line, and members take ": " with a space, unlike the compact
    // form.
    EXPECT_EQ(o.ToIndentedString(),
              "{\n\t\"a\": {\n\t\t\"b\": 1\n\t},\n\t\"c\": [\n\t\t1,\n\t\t2\n\t],\n\t\"d\": []\n}");
}

// Tries comma-decimal locales in turn; the number must still be written with a dot, and the test
// is skipped, not passed, when none is installed.
TEST(Json, NumbersUseADotWhateverTheLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    bool haveCommaLocale = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "es_ES.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) {
            haveCommaLocale = true;
            break;
        }
    }
    TJsonObject o;
    o.Set("x", 1.25);
    const std::string text = o.ToString();
    // The saved locale is restored before any expectation so later tests run in it whatever the
    // outcome.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text, R"({"x":1.25})");
    if (!haveCommaLocale) GTEST_SKIP() << "no comma-decimal locale installed";
}

TEST(Json, NonFiniteNumbersAreWrittenAsZero) {
    TJsonObject o;
    o.Set("nan", std::nan(""));
    // NaN has no JSON form, so it is written as 0.0, keeping the decimal point of a float.
    EXPECT_EQ(o.ToString(), R"({"nan":0.0})");
}

// A value, the number of decimals to round it to, and the exact text that ToString must write.
struct RoundCase {
    double in;
    int decimals;
    const char* written;
};

// clang-format off
const RoundCase kRoundCases[] = {
    {0.1 + 0.2,      3, "0.3"},
    {1.23456,        3, "1.235"},
    {-1.23449,       3, "-1.234"},
    {2.0,            3, "2.0"},
    {-0.0001,        3, "0.0"},       // no negative zero in files
    {41.123456789,   8, "41.12345679"},
    {-3.000000004,   8, "-3.0"},
};
// clang-format on

TEST(Json, RoundingHelpersGiveTheShortDecimal) {
    // 0.1 + 0.2 is not exactly 0.3 as a double, yet rounded to 3 decimals it must print as 0.3;
    // whole values keep .0, and -0.0001 loses its sign.
    for (const auto& c : kRoundCases) {
        SCOPED_TRACE(c.in);
        TJsonObject o;
        o.Set("v", RoundToDecimals(c.in, c.decimals));
        EXPECT_EQ(o.ToString(), std::string(R"({"v":)") + c.written + "}");
    }
    // The fixed forms: 1.0004 to 3 places is 1.0, and 0.123456789 to 8 places is 0.12345679.
    EXPECT_DOUBLE_EQ(RoundTo3(1.0004), 1.0);
    EXPECT_DOUBLE_EQ(RoundTo8(0.123456789), 0.12345679);
}

TEST(Json, ParseErrorsCarryThePosition) {
    try {
        // Byte 9 is the second comma, since {"a": 1, fills bytes 1 to 8.
        TJsonObject::Parse(R"({"a": 1,, })");
        FAIL() << "no exception";
    } catch (const EKELJsonError& e) {
        EXPECT_EQ(e.Position(), 9u);
        EXPECT_NE(std::string(e.what()).find("byte 9"), std::string::npos) << e.what();
    }
    // Parse also checks the top-level type, so a valid array is refused as an object and an empty
    // object as an array.
    EXPECT_THROW(TJsonObject::Parse("[1,2]"), EKELJsonError);  // not an object
    EXPECT_THROW(TJsonArray::Parse("{}"), EKELJsonError);
    // Empty text is only required to throw the base EKELError.
    EXPECT_THROW(TJsonObject::Parse(""), Kel::EKELError);
}

TEST(Json, InvalidUtf8IsReplacedOnOutput) {
    TJsonObject o;
    o.Set("s", std::string("a\xff" "b"));
    // The one invalid byte is replaced by the replacement character while the bytes around it are
    // kept.
    EXPECT_EQ(o.ToString(), "{\"s\":\"a\xEF\xBF\xBD" "b\"}");
}

}  // namespace
