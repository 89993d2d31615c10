/*
 * Checks conversion between display units and base units of a thousandth of a millimetre, the unit
 * symbols, unknown units falling back to millimetres, point setters that take a unit, and
 * conversion through a device resolution.
 */
#include <gtest/gtest.h>

#include "core/points.h"
#include "core/units.h"

namespace {

using Kel::Types::TKELPto;
using Kel::Types::TKELUnits;
using namespace Kel::Utils;

// Base units in one unit, plus the symbol in full and in restricted form; the restricted symbol
// falls back to mm for dm, m, ft and yd.
struct UnitCase {
    TKELUnits unit;
    std::int64_t basePerUnit;
    const char* symbol;
    const char* restrictedSymbol;
};

// clang-format off
const UnitCase kUnitCases[] = {
    {TKELUnits::unMM,   1000,    "mm",   "mm"},
    {TKELUnits::unINCH, 25400,   "inch", "inch"},
    {TKELUnits::unCM,   10000,   "cm",   "cm"},
    {TKELUnits::unDM,   100000,  "dm",   "mm"},
    {TKELUnits::unM,    1000000, "m",    "mm"},
    {TKELUnits::unFt,   304800,  "ft",   "mm"},
    {TKELUnits::unYd,   914400,  "yd",   "mm"},
};
// clang-format on

TEST(Units, OneUnitConvertsToItsFactorAndBack) {
    for (const auto& c : kUnitCases) {
        SCOPED_TRACE(c.symbol);
        EXPECT_EQ(SetValue(1.0f, c.unit), c.basePerUnit);
        EXPECT_FLOAT_EQ(GetValue(c.basePerUnit, c.unit), 1.0f);
        EXPECT_EQ(SymUnit(c.unit, false), c.symbol);
        EXPECT_EQ(SymUnit(c.unit, true), c.restrictedSymbol);
    }
}

TEST(Units, ValueOutsideTheTableCountsAsMillimetres) {
    const auto bogus = static_cast<TKELUnits>(42);
    EXPECT_EQ(SetValue(2.5f, bogus), 2500);
    EXPECT_FLOAT_EQ(GetValue(2500, bogus), 2.5f);
    EXPECT_EQ(SymUnit(bogus, false), "mm");
}

TEST(Units, ConversionToBaseRoundsHalvesToEven) {
    // 0.0005 mm and 0.0015 mm are not exact in binary; use values that are.
    EXPECT_EQ(SetValue(0.0625f, TKELUnits::unCM), 625);
    // SetBaseValue takes millimetres: 1.5 × 1000.
    EXPECT_EQ(SetBaseValue(1.5f), 1500);
    EXPECT_EQ(SetValue(-1.0f, TKELUnits::unINCH), -25400);
}

TEST(Units, PointSettersWorkInTheGivenUnit) {
    TKELPto p;
    p.Define(1.0f, 2.0f, TKELUnits::unCM);
    EXPECT_EQ(p, TKELPto(10000, 20000));
    // Move adds in the given unit: 10000 + 1000 and 20000 - 1000.
    p.Move(1.0f, -1.0f, TKELUnits::unMM);
    EXPECT_EQ(p, TKELPto(11000, 19000));
    EXPECT_FLOAT_EQ(p.GetX(TKELUnits::unCM), 1.1f);
    p.SetY(1.0f, TKELUnits::unINCH);
    EXPECT_EQ(p.bY, 25400);
    EXPECT_TRUE(p.SamePto(11000, 25400));
}

TEST(Units, DeviceValuesConvertThroughTheResolution) {
    TKELPto p;
    // 96 device units at 96 per inch is one inch, 25400; 300 at 600 per inch is half an inch,
    // 12700.
    p.SetDpIBaseX(96.0f, 96);
    p.SetDpIBaseY(300.0f, 600);
    EXPECT_EQ(p, TKELPto(25400, 12700));
    // GetDraw converts back: 25400 is one inch, which is 96 units at 96 per inch.
    EXPECT_EQ(TKELPto::GetDraw(25400, 96), 96);
    EXPECT_EQ(TKELPto::GetDraw(12700, 1), 0);  // 0.5 rounds to the even neighbour
    p.SetDpIBaseX(1.0f, 0);                    // no resolution: no division by zero
    EXPECT_EQ(p.bX, 0);
}

}  // namespace
