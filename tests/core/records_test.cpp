/*
 * Exercises the small value records: rounding arithmetic on base points and their validity flag,
 * 64-bit points, millimetres of a base at a scale, resets of snap-reference and link state,
 * drawing configuration defaults, quarter-turn angles and enum sets built on ordinals.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "core/draw_conf.h"
#include "core/enums.h"
#include "core/points.h"
#include "core/refs.h"

namespace {

using namespace Kel::Types;

TEST(Records, BPointArithmeticRoundsAndKeepsValidity) {
    TKELBPoint p = TKELBPoint::Valid(10, -3);
    EXPECT_EQ(p * 0.25f, TKELBPoint(2, -1));  // 2.5 -> 2, -0.75 -> -1
    EXPECT_EQ(0.5f * p, TKELBPoint(5, -2));   // -1.5 -> -2 (even)
    EXPECT_EQ(p / 0.0f, p);                   // no division by zero
    EXPECT_EQ(p / 2.0f, TKELBPoint(5, -2));
    EXPECT_EQ(-p, TKELBPoint(-10, 3));
    // Assigning from a TKELk marks the point valid; InValid clears the flag.
    TKELBPoint from = TKELk{4, 5};
    EXPECT_TRUE(from.IsValid);
    from.InValid();
    EXPECT_FALSE(from.IsValid);
    EXPECT_TRUE(TKELBPoint(1'000'000'000'000, 0) == TKELBPoint(1'000'000'000'000, 0));
    EXPECT_FALSE(TKELBPoint(1, 0) == TKELBPoint(2, 0));
}

TEST(Records, Pto64DistanceAngleAndCircle) {
    const TKELPto64 a(3, 4);
    EXPECT_DOUBLE_EQ(a.Distance(TKELPto64::Zero()), 5.0);
    // The angle of (0, 10) taken about the origin: atan2(10, 0) = pi/2.
    EXPECT_FLOAT_EQ(TKELPto64(0, 10).Angle(TKELPto64(0, 0)), static_cast<float>(std::numbers::pi / 2));
    // Inclusive: a lies exactly 5 from the origin.
    EXPECT_TRUE(TKELPto64::PointInCircle(a, {0, 0}, 5));
    EXPECT_FALSE(TKELPto64::PointInCircle(a, {0, 0}, 4));
    EXPECT_EQ(a + TKELPto64(1, 1) - TKELPto64(4, 5), TKELPto64::Zero());
}

TEST(Records, BaseMillimetresAtAScale) {
    // Base values are thousandths of a millimetre: 100,000,000 is 100,000 mm, which is 1000 mm at
    // scale 100; 5000 at scale 1 is 5 mm.
    const TKELBase b{100'000'000, 5000};
    EXPECT_DOUBLE_EQ(b.MMX(100), 1000.0);  // 100 m at 1:100 is a metre of paper
    EXPECT_DOUBLE_EQ(b.MMY(1), 5.0);
}

TEST(Records, SnapReferenceRemembersTheLastPoint) {
    TKELRef r;
    r.draw = true;
    r.Reset(false);
    EXPECT_TRUE(r.draw);  // kept unless all
    EXPECT_EQ(r.bX, -1);
    EXPECT_EQ(r.lpX, -1);
    r.Reset(true);
    EXPECT_FALSE(r.draw);

    r.bX = 10, r.bY = 20;
    // A new point sets draw and link and copies bX into lbX.
    r.FindRef(TKERefType::rtyCircle);
    EXPECT_TRUE(r.draw);
    EXPECT_TRUE(r.link);
    EXPECT_EQ(r.lbX, 10);
    r.draw = false;
    r.FindRef(TKERefType::rtyCross);  // same point: only type and flag
    EXPECT_FALSE(r.draw);
    EXPECT_EQ(r.fType, TKERefType::rtyCross);

    EXPECT_FALSE(r.SamePoint());
    r.pX = 3, r.pY = 4;
    // SetLast sets drawed and copies fType into oType, after which SamePoint reports a match.
    r.SetLast();
    EXPECT_TRUE(r.drawed);
    EXPECT_EQ(r.oType, TKERefType::rtyCross);
    EXPECT_TRUE(r.SamePoint());
}

TEST(Records, LinkEndFillsFromThenTo) {
    TKELink l;
    // The first SetPos fills PosFrom, the second fills PosTo.
    l.SetPos(3);
    l.SetPos(7);
    EXPECT_EQ(l.PosFrom, 3);
    EXPECT_EQ(l.PosTo, 7);
    l.ID = 9, l.draw = true;
    // With both flags false only ID is cleared; with both true the positions go back to -1 and
    // draw is cleared as well.
    l.Reset(false, false);
    EXPECT_EQ(l.ID, 0);
    EXPECT_EQ(l.PosFrom, 3);
    EXPECT_TRUE(l.draw);
    l.Reset(true, true);
    EXPECT_EQ(l.PosFrom, -1);
    EXPECT_FALSE(l.draw);
}

TEST(Records, DrawConfDefaultsAndIni) {
    TKELDrawConf c;
    c.fRound = true;
    c.fPath = true;
    // Besides colours, line type and width, Ini clears fRound and fPath, which were set just
    // before.
    c.Ini(0xFF112233, 0xFF445566, false, TKELineType::ii22, 0.5f);
    EXPECT_FALSE(c.fRound);
    EXPECT_FALSE(c.fPath);
    EXPECT_EQ(c.fLinType, TKELineType::ii22);
    c.Reset();
    EXPECT_EQ(c.fFColor, 0xFF000000u);
    EXPECT_EQ(c.fBColor, 0xFFFFFFFFu);
    EXPECT_TRUE(c.fFill);
    EXPECT_FLOAT_EQ(c.fPenWidth, 0.1f);
    EXPECT_EQ(c.fFontName, "Arial");
    EXPECT_FLOAT_EQ(c.fFontHeight, 5.0f);
}

TEST(Records, QuarterTurns) {
    // Quarter turns come out negative, in degrees and in radians alike.
    EXPECT_DOUBLE_EQ(Kel::Utils::DegAngle(TKELAngle::ag270), -270.0);
    EXPECT_DOUBLE_EQ(Kel::Utils::PrintAngle(TKELAngle::ag90), -std::numbers::pi / 2);
}

TEST(Records, EnumSetsAreBitsByOrdinal) {
    TLavixStates s{TLavixState::lsModified, TLavixState::lsReading};
    // The two members sit at bits 0 and 5. The ordinal checks below pin enum positions, so
    // reordering those enums fails here.
    EXPECT_EQ(s.ToBits(), 0b100001u);
    EXPECT_TRUE(s.Contains(TLavixState::lsReading));
    s.Exclude(TLavixState::lsReading);
    EXPECT_EQ(s, TLavixStates{TLavixState::lsModified});
    EXPECT_EQ(static_cast<int>(TKEChange::chSelSymbol), 20);
    EXPECT_EQ(static_cast<int>(TKELClear::cleBaseStyle), 12);
    EXPECT_EQ(static_cast<int>(TKELEditorOption::eoResizeDataText), 11);
}

}  // namespace
