/*
 * Checks how base units map to device units: 25400 base units make an inch, and the result is
 * multiplied by dpi and divided by the drawing scale. Print values round to the nearest integer
 * with halves to even, and a scale below one acts as one.
 */
#include <gtest/gtest.h>

#include "core/base_draw.h"
#include "core/points.h"
#include "core/refs.h"

namespace {

using namespace Kel::Types;
using namespace Kel::Utils;

// Both axes get the same resolution.
TLVXBaseDraw Surface(std::int32_t dpi, std::int64_t scale) {
    TLVXBaseDraw d;
    d.fDpix = dpi;
    d.fDpiy = dpi;
    d.fDrawScale = scale;
    return d;
}

TEST(BaseDraw, OneInchAtScreenResolution) {
    const auto d = Surface(96, 1);
    const TKELPto p(25400, 12700);
    EXPECT_FLOAT_EQ(p.DrawX(d), 96.0f);
    EXPECT_EQ(p.PrintX(d), 96);
    EXPECT_FLOAT_EQ(p.DrawY(d), 48.0f);
    EXPECT_FLOAT_EQ(DrawFromBaseX(25400, d), 96.0f);
    EXPECT_FLOAT_EQ(p.DrawGapX(25400, d), 192.0f);
}

TEST(BaseDraw, DrawingScaleDividesTheMapping) {
    const auto d = Surface(96, 100);
    const TKELPto p(100'000'000, 0);  // 100 m at 1:100 is a metre of paper
    // 100,000,000 / 25400 × 96 / 100 = 3779.53, which the print forms round to 3780.
    EXPECT_NEAR(p.DrawX(d), 3779.53f, 0.01f);
    EXPECT_EQ(p.PrintX(d), 3780);
    EXPECT_EQ(PrintFromBaseX(100'000'000, d), 3780);
}

TEST(BaseDraw, PrintRoundsHalvesToEven) {
    const auto d = Surface(1, 1);
    // At 1 dpi, 12700 is half an inch, so these are exact halves.
    EXPECT_EQ(PrintFromBaseX(12700, d), 0);  // 0.5
    EXPECT_EQ(PrintFromBaseX(38100, d), 2);  // 1.5
    EXPECT_EQ(PrintFromBaseY(-12700, d), 0);
}

TEST(BaseDraw, MillimetreSizes) {
    const auto screen = Surface(96, 1);
    EXPECT_FLOAT_EQ(screen.DrawBasePtoX(0.1f), 1.0f);  // 0.378 is raised to one device unit
    EXPECT_NEAR(screen.BasePtoX(0.1f), 0.378f, 0.001f);
    EXPECT_FLOAT_EQ(BasePtoY(0.1f, screen), 1.0f);
    const auto printer = Surface(600, 1);
    // 0.1 mm at 600 dpi is 2.36 device units, which prints as 2.
    EXPECT_EQ(printer.PrintBasePtoX(0.1f), 2);
    EXPECT_EQ(printer.PrintBasePtoY(0.0f), 0);
}

TEST(BaseDraw, ScaleBelowOneIsMappedAsOne) {
    const auto zero = Surface(96, 0);
    EXPECT_FLOAT_EQ(zero.GetDrawX(25400), 96.0f);
    EXPECT_EQ(PrintFromBaseX(25400, zero), 96);
}

TEST(BaseDraw, ReferenceLineEnds) {
    const auto d = Surface(96, 1);
    TKELRefLine l;
    l.SetBase1(25400, 0);
    l.SetBase2(0, 50800);
    EXPECT_FLOAT_EQ(l.DrawX1(d), 96.0f);
    EXPECT_FLOAT_EQ(l.DrawY2(d), 192.0f);
}

}  // namespace
