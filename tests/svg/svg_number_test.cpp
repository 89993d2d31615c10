#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "svg/svg_number.h"

namespace {

using Kel::Utils::Svg::FormatFixed;
using Kel::Utils::Svg::FormatWholeOr;

struct FixedCase {
    double Value;
    int Decimals;
    const char* Written;
};

// clang-format off
const FixedCase kFixedCases[] = {
    // typical
    {12.5,        2, "12.50"},
    {0.1234,      3, "0.123"},
    {3.14159,     1, "3.1"},
    {42.0,        0, "42"},
    {7.0,         2, "7.00"},
    // zero and signs: a zero result never carries a sign
    {0.0,         2, "0.00"},
    {-0.0,        2, "0.00"},
    {-0.0,        0, "0"},
    {-0.004,      2, "0.00"},
    {-0.04,       1, "0.0"},
    {-0.06,       1, "-0.1"},
    {-12.5,       2, "-12.50"},
    // exact halves (representable in binary) go away from zero
    {0.125,       2, "0.13"},
    {-0.125,      2, "-0.13"},
    {0.375,       2, "0.38"},
    {0.25,        1, "0.3"},
    {0.75,        1, "0.8"},
    {-0.25,       1, "-0.3"},
    {0.0625,      3, "0.063"},
    {2.5,         0, "3"},
    {-2.5,        0, "-3"},
    {0.5,         0, "1"},
    // just either side of a half
    {12.3449,     2, "12.34"},
    {12.3451,     2, "12.35"},
    {0.00049,     3, "0.000"},
    {0.00051,     3, "0.001"},
    // a decimal half that is not exact in binary rounds by the stored value:
    // 2.675 is stored as 2.67499999999999982236431605997495353221893310546875
    {2.675,       2, "2.67"},
    // carries through every digit and into a new one
    {9.96,        1, "10.0"},
    {99.996,      2, "100.00"},
    {-999.9996,   3, "-1000.000"},
    {0.9995,      3, "1.000"},
    // large and tiny
    {1e15 + 0.5,  1, "1000000000000000.5"},
    {123456789.125, 2, "123456789.13"},
    {1e-300,      3, "0.000"},
    {5e-324,      2, "0.00"},
    {1e20,        0, "100000000000000000000"},
    {1e20,        2, "100000000000000000000.00"},
};
// clang-format on

TEST(SvgNumber, FormatFixedTable) {
    for (const auto& c : kFixedCases) {
        EXPECT_EQ(FormatFixed(c.Value, c.Decimals), c.Written)
            << "value " << std::to_string(c.Value) << " with " << c.Decimals << " decimals";
    }
}

TEST(SvgNumber, NonFiniteIsWrittenAsZero) {
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "0.00");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 1), "0.0");
    EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 0), "0");
    EXPECT_EQ(FormatWholeOr(std::numeric_limits<double>::quiet_NaN(), 2), "0.00");
}

TEST(SvgNumber, WholeValuesDropTheDecimals) {
    // clang-format off
    const FixedCase cases[] = {
        {12.0,      2, "12"},
        {-3.0,      3, "-3"},
        {0.0,       2, "0"},
        {-0.0,      2, "0"},
        {1e6,       2, "1000000"},
        {12.5,      2, "12.50"},
        {12.0001,   2, "12.00"},   // not whole, so decimals, even if they round to zero
        {11.999,    2, "12.00"},
        {-0.001,    2, "0.00"},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(FormatWholeOr(c.Value, c.Decimals), c.Written) << "value " << std::to_string(c.Value);
    }
}

}  // namespace
