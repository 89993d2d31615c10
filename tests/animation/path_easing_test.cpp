// Easing curves against hand-computed values, and their inverses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/path_easing.h"

namespace {

using namespace Kel::PathAnimation;

// One hand-computed point on one curve: the curve, the input time and the expected output.
struct EasingCase {
    TPathEasing Easing;
    double T;
    double Expected;
};

// clang-format off
const std::vector<EasingCase> kEasingCases = {
    {TPathEasing::peLinear,     0.3,   0.3},
    {TPathEasing::peEaseIn,     0.5,   0.25},
    {TPathEasing::peEaseIn,     0.1,   0.01},
    {TPathEasing::peEaseOut,    0.5,   0.75},
    {TPathEasing::peEaseOut,    0.9,   0.99},
    {TPathEasing::peEaseInOut,  0.25,  0.125},
    {TPathEasing::peEaseInOut,  0.5,   0.5},
    {TPathEasing::peEaseInOut,  0.75,  0.875},
    {TPathEasing::peSmoothStep, 0.25,  0.15625},
    {TPathEasing::peSmoothStep, 0.5,   0.5},
    {TPathEasing::peSmoothStep, 0.75,  0.84375},
    // Inputs are clamped to [0, 1] first.
    {TPathEasing::peLinear,     -1.0,  0.0},
    {TPathEasing::peLinear,     2.0,   1.0},
    {TPathEasing::peEaseOut,    -0.5,  0.0},
    {TPathEasing::peEaseInOut,  1.5,   1.0},
    {TPathEasing::peSmoothStep, 3.0,   1.0},
};
// clang-format on

TEST(PathEasing, MatchesTheCurves) {
    // Worked values: ease-in is t², so 0.5 gives 0.25; ease-out at 0.9 gives 1 − 0.1² = 0.99;
    // smooth step at 0.25 gives 3·0.0625 − 2·0.015625 = 0.15625.
    for (const EasingCase& c : kEasingCases) {
        EXPECT_NEAR(ApplyEasing(c.Easing, c.T), c.Expected, 1e-15)
            << "easing " << int(c.Easing) << " at " << c.T;
    }
}

constexpr TPathEasing kAllEasings[] = {TPathEasing::peLinear, TPathEasing::peEaseIn,
                                       TPathEasing::peEaseOut, TPathEasing::peEaseInOut,
                                       TPathEasing::peSmoothStep};

// Every curve must hit 0 and 1 exactly and rise strictly at each of 1000 even steps; the ASSERT
// ends the test at the first step that fails to rise.
TEST(PathEasing, EveryCurveRunsFromZeroToOneAndRises) {
    for (const TPathEasing easing : kAllEasings) {
        EXPECT_EQ(ApplyEasing(easing, 0.0), 0.0) << int(easing);
        EXPECT_EQ(ApplyEasing(easing, 1.0), 1.0) << int(easing);
        double previous = 0.0;
        for (int i = 1; i <= 1000; ++i) {
            const double value = ApplyEasing(easing, i / 1000.0);
            ASSERT_GT(value, previous) << "easing " << int(easing) << " at " << i / 1000.0;
            previous = value;
        }
    }
}

// A round trip through the inverse and then the curve must give back each of 201 evenly spaced
// outputs within 1e-13.
TEST(PathEasing, InverseUndoesTheCurve) {
    for (const TPathEasing easing : kAllEasings) {
        for (int i = 0; i <= 200; ++i) {
            const double p = i / 200.0;
            const double t = InverseEasing(easing, p);
            EXPECT_NEAR(ApplyEasing(easing, t), p, 1e-13) << "easing " << int(easing) << " at " << p;
        }
    }
}

TEST(PathEasing, InverseOfKnownValues) {
    // Since ease-in is t², the inverse of 0.25 is the square root, 0.5.
    EXPECT_NEAR(InverseEasing(TPathEasing::peEaseIn, 0.25), 0.5, 1e-14);
    EXPECT_NEAR(InverseEasing(TPathEasing::peEaseOut, 0.99), 0.9, 1e-14);
    EXPECT_NEAR(InverseEasing(TPathEasing::peEaseInOut, 0.875), 0.75, 1e-14);
    EXPECT_NEAR(InverseEasing(TPathEasing::peSmoothStep, 0.84375), 0.75, 1e-14);
}

// The linear inverse returns its input exactly and clamps inputs outside the range to 0 and 1;
// ease-in clamps the same way, to within 1e-14.
TEST(PathEasing, LinearInverseIsExactAndClamped) {
    EXPECT_EQ(InverseEasing(TPathEasing::peLinear, 0.3), 0.3);
    EXPECT_EQ(InverseEasing(TPathEasing::peLinear, -4.0), 0.0);
    EXPECT_EQ(InverseEasing(TPathEasing::peLinear, 4.0), 1.0);
    EXPECT_NEAR(InverseEasing(TPathEasing::peEaseIn, 7.0), 1.0, 1e-14);
    EXPECT_NEAR(InverseEasing(TPathEasing::peEaseIn, -7.0), 0.0, 1e-14);
}

}  // namespace
