/*
 * Checks the numeric helpers: grid snapping, integer and float distance, range and tolerance
 * tests, rounded MulDiv, scaling by a resolution relative to 96, the median of a vector, and
 * strict unsigned parsing that throws EKELError.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/errors.h"
#include "core/numbers.h"

namespace {

using namespace Kel::Utils;

// Expected results for one value: snapped from the two-argument call, down and up from the calls
// whose third argument is false and true.
struct GridCase {
    std::int64_t v, grid, snapped, down, up;
};

// clang-format off
const GridCase kGridCases[] = {
    // v    grid  snapped  down  up
    {  7,   5,    5,       5,    10},
    {  8,   5,    10,      5,    10},
    {  5,   10,   0,       0,    10},
    { -8,   5,    -5,      0,    0},
    { 10,   5,    10,      5,    15},
    {  2,   5,    0,       0,    5},
    {  0,   5,    0,       0,    5},
};
// clang-format on

TEST(Numbers, AdjustGrid) {
    for (const auto& c : kGridCases) {
        SCOPED_TRACE(::testing::Message() << c.v << " on " << c.grid);
        EXPECT_EQ(AdjustGrid(c.v, c.grid), c.snapped);
        EXPECT_EQ(AdjustGrid(c.v, c.grid, false), c.down);
        EXPECT_EQ(AdjustGrid(c.v, c.grid, true), c.up);
    }
    EXPECT_EQ(AdjustGrid(7, 0), 7);  // no grid, no division by zero
}

TEST(Numbers, DistanceIsExactAlongAnAxis) {
    EXPECT_EQ(Distance(std::int64_t{0}, 0, 0, -7), 7);
    EXPECT_EQ(Distance(std::int64_t{3}, 0, 0, 0), 3);
    EXPECT_EQ(Distance(std::int64_t{0}, 0, 3, 4), 5);
    EXPECT_EQ(Distance(std::int64_t{0}, 0, 1, 1), 1);  // 1.414 rounds down
    // The squares, 1.6e19 and 9e18, exceed the int64 range, so this holds only if the squares are
    // not formed in 64-bit integers.
    EXPECT_EQ(Distance(std::int64_t{0}, 0, 4'000'000'000LL, 3'000'000'000LL), 5'000'000'000LL);
    EXPECT_FLOAT_EQ(Distance(0.0f, 0.0f, 0.25f, 0.0f), 0.25f);
    EXPECT_FLOAT_EQ(Distance(0.0f, 0.0f, 1.0f, 1.0f), 1.0f);
}

TEST(Numbers, SmallHelpers) {
    EXPECT_TRUE(ValInRange(std::int64_t{5}, 10, 0));
    EXPECT_FALSE(ValInRange(std::int64_t{11}, 10, 0));
    // The tolerance therefore lies between 5e-5 and 1e-3.
    EXPECT_TRUE(SamePoint(1.00005f, 1.0f));
    EXPECT_FALSE(SamePoint(1.001f, 1.0f));
    EXPECT_EQ(MulDiv(5, 3, 2), 8);    // 7.5 half away from zero
    EXPECT_EQ(MulDiv(-5, 3, 2), -8);
    EXPECT_EQ(MulDiv(1, 2, 0), -1);
    // ScalePos scales by dpi/96: 100·144/96 = 150, and RevScalePos divides it back out; at 96 the
    // value is unchanged.
    EXPECT_EQ(ScalePos(100, 144), 150);
    EXPECT_EQ(RevScalePos(150, 144), 100);
    EXPECT_EQ(ScalePos(7, 96), 7);
    EXPECT_FLOAT_EQ(ScalePos(1.0f, 120), 1.25f);
}

TEST(Numbers, Median) {
    std::vector<double> odd{5, 1, 3};
    std::vector<double> even{4, 1, 3, 2};
    EXPECT_DOUBLE_EQ(Median(odd), 3.0);
    EXPECT_DOUBLE_EQ(Median(even), 2.5);
    EXPECT_EQ(odd[0], 5);  // sorts a copy
    EXPECT_DOUBLE_EQ(Median({}), 0.0);
}

TEST(Numbers, StrToCardinal) {
    EXPECT_EQ(StrToCardinal("4294967295"), 4294967295u);
    EXPECT_EQ(StrToCardinal(" 12 "), 12u);
    for (const char* bad : {"4294967296", "-1", "abc", "", "12x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(StrToCardinal(bad), Kel::EKELError);
    }
    // Repeats an out-of-range input in order to check the text of the exception's message.
    try {
        StrToCardinal("4294967296");
    } catch (const Kel::EKELError& e) {
        EXPECT_STREQ(e.what(), "StrToCardinal invalid value");
    }
}

}  // namespace
