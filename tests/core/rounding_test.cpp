/*
 * Pins three rounding rules and how each saturates on non-finite and very large inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/rounding.h"

namespace {

using namespace Kel::Utils;

// Round takes halves to even and MathRound away from zero; KERound takes positive halves up and,
// on these negative rows, gives the integer part, so -2.6 gives -2.
struct RoundCase {
    double in;
    std::int64_t round, mathRound, keRound;
};

// clang-format off
const RoundCase kCases[] = {
    //  in      Round  MathRound  KERound
    {  0.5,     0,     1,         1},
    {  1.5,     2,     2,         2},
    {  2.5,     2,     3,         3},
    { -0.5,     0,    -1,         0},
    { -1.5,    -2,    -2,        -1},
    { -2.5,    -2,    -3,        -2},
    {  2.4999,  2,     2,         2},
    { -2.6,    -3,    -3,        -2},
    {  7.0,     7,     7,         7},
};
// clang-format on

TEST(Rounding, ThreeRulesOnHalvesAndNegatives) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Round(c.in), c.round);
        EXPECT_EQ(MathRound(c.in), c.mathRound);
        EXPECT_EQ(KERound(c.in), c.keRound);
    }
}

TEST(Rounding, NonFiniteAndHugeValuesDoNotOverflow) {
    // NaN gives 0, and values out of range clamp to the int64 limits.
    EXPECT_EQ(Round(std::nan("")), 0);
    EXPECT_EQ(Round(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Round(-1e300), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(MathRound(std::numeric_limits<double>::infinity()),
              std::numeric_limits<std::int64_t>::max());
}

}  // namespace
