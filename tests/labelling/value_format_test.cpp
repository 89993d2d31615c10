// Number and date-time patterns, and reading numbers and ISO dates from
// data text, the same whatever the machine's locale.
#include <gtest/gtest.h>

#include "labelling/value_format.h"

namespace Kel::Testing {
namespace {

using namespace Labelling;

TEST(ValueFormat, NumberPatterns) {
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    // As the cases show, 0 forces a digit and # allows one, a comma groups thousands, halves round
    // away from zero (2.5 and -2.5 give 3 and -3), quoted text is copied literally, so '#' prints
    // a hash, and an empty pattern gives the plain shortest form.
    const Case cases[] = {
        {7, "000", "007"},         {42, "0000", "0042"},         {1234567, "#,##0", "1,234,567"},
        {3.14159, "0.00", "3.14"}, {2.5, "0", "3"},              {-2.5, "0", "-3"},
        {0.5, "#.##", ".5"},       {1.5, "0.0#", "1.5"},         {1.256, "0.0#", "1.26"},
        {12, "0.00 kg", "12.00 kg"}, {9.99, "EUR 0.00", "EUR 9.99"}, {-0.001, "0.00", "0.00"},
        {0.25, "", "0.25"},
        {42, "'Lot '0000", "Lot 0042"}, {5, "0 \"pcs.\"", "5 pcs."}, {3, "'#'0", "#3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(FormatNumberPattern(c.value, c.pattern), c.text);
    }
    // Far beyond the range of any integer type: still every digit, no overflow.
    EXPECT_EQ(FormatNumberPattern(1e20, "0").size(), 21u);
}

TEST(ValueFormat, DateTimePatterns) {
    // Dereferenced unchecked because a valid ISO text has to parse.
    const double when = *ParseIsoDateTime("2024-02-29T13:05:09");
    struct Case {
        const char* pattern;
        const char* text;
    };
    // Here mm is the month beside date parts but minutes after hh, nn is minutes, hh and HH both
    // give 24-hour hours, and single letters drop the leading zero, as d.m.yy gives 29.2.24.
    const Case cases[] = {
        {"dd-mm-yyyy HH:nn", "29-02-2024 13:05"},
        {"yyyy/mm/dd", "2024/02/29"},
        {"d.m.yy", "29.2.24"},
        {"hh:mm:ss", "13:05:09"},
        {"'Day' dd", "Day 29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(FormatDateTime(when, c.pattern), c.text);
    }
    // Day 0 of the date-time scale.
    EXPECT_EQ(FormatDateTime(0, "yyyy-mm-dd"), "1899-12-30");
}

TEST(ValueFormat, ReadsNumbersAndDatesOnlyWhenWhole) {
    // Surrounding spaces and a plus sign are allowed, but trailing junk, a value past the 64-bit
    // range, a comma decimal and inf are refused.
    EXPECT_EQ(ParseInteger(" 42 "), 42);
    EXPECT_EQ(ParseInteger("+7"), 7);
    EXPECT_FALSE(ParseInteger("4x"));
    EXPECT_FALSE(ParseInteger("99999999999999999999"));
    EXPECT_EQ(ParseNumber("2.5"), 2.5);
    EXPECT_FALSE(ParseNumber("2,5"));
    EXPECT_FALSE(ParseNumber("inf"));
    // An ISO text needs at least hours and minutes and may add seconds, a fraction and Z; a date
    // alone, month 13 or trailing junk fails.
    EXPECT_TRUE(ParseIsoDateTime("2024-01-02 03:04"));
    EXPECT_TRUE(ParseIsoDateTime("2024-01-02T03:04:05.250Z"));
    EXPECT_FALSE(ParseIsoDateTime("2024-01-02"));
    EXPECT_FALSE(ParseIsoDateTime("2024-13-02T00:00"));
    EXPECT_FALSE(ParseIsoDateTime("2024-01-02T00:00junk"));
}

}  // namespace
}  // namespace Kel::Testing
