// Dimension values: a seeded table of random geometries whose captions must
// show the distance, radius, diameter or angle computed here, at drawing
// scales 1:1, 1:50 and 1:2000 and in every unit; the style's format,
// prefix and suffix; the style's limits.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <sstream>

#include "dims_host.h"
#include "document/dim_style.h"
#include "document/measure.h"

namespace {

using namespace Kel::Testing::Dims;
using Line::TKEDimType;
using Types::TKELPto;
using Types::TKELUnits;

// Micrometres per unit, written out here rather than taken from the library.
long long Factor(TKELUnits unit) {
    // For example, an inch is 25400 micrometres, so 50800 micrometres read 2.00 inches.
    switch (unit) {
        case TKELUnits::unMM: return 1000;
        case TKELUnits::unINCH: return 25400;
        case TKELUnits::unCM: return 10000;
        case TKELUnits::unDM: return 100000;
        case TKELUnits::unM: return 1000000;
        case TKELUnits::unFt: return 304800;
        case TKELUnits::unYd: return 914400;
    }
    return 1;
}

// Two decimals, halves away from zero: exactly for a whole number of
// micrometres, in long double otherwise.
std::string Exact(long long micrometres, long long factor) {
    // This is floor(m * 100 / f + 1/2) in integers: 12345 micrometres in millimetres gives
    // (2469000 + 1000) / 2000 = 1235, shown as 12.35.
    const long long hundredths = static_cast<long long>((static_cast<__int128>(micrometres) * 200 + factor) / (2 * factor));
    std::ostringstream out;
    // Hundredths below 10 get a leading zero, so 1205 is written 12.05.
    out << hundredths / 100 << "." << (hundredths % 100 < 10 ? "0" : "") << hundredths % 100;
    return out.str();
}

std::string Approx(long double value) {
    // Rounds halves upward by flooring after adding one half, e.g. 2.345 becomes 235 hundredths.
    const long long hundredths = static_cast<long long>(std::floor(value * 100 + 0.5L));
    std::ostringstream out;
    out << hundredths / 100 << "." << (hundredths % 100 < 10 ? "0" : "") << hundredths % 100;
    return out.str();
}

// A length between two points in the unit: exact when it is a whole number
// of micrometres.
std::string Length(long long dx, long long dy, long long factor) {
    // The square is summed in 128 bits: a doubled leg at 1:2000 can reach 3.2e9, and its square,
    // about 1.02e19, is beyond the range of long long.
    const __int128 square = static_cast<__int128>(dx) * dx + static_cast<__int128>(dy) * dy;
    const long double length = std::sqrt(static_cast<long double>(square));
    const long long root = std::llround(length);
    // A 3000 by 4000 offset has the whole root 5000 and takes the exact path; any other offset is
    // divided in long double.
    if (static_cast<__int128>(root) * root == square) return Exact(root, factor);
    return Approx(length / factor);
}

const TKELUnits kUnits[] = {TKELUnits::unMM, TKELUnits::unINCH, TKELUnits::unCM, TKELUnits::unDM,
                            TKELUnits::unM,  TKELUnits::unFt,   TKELUnits::unYd};
// These are the drawing scales 1:1, 1:50 and 1:2000.
const long long kScales[] = {1, 50, 2000};

// For angles, `expected` also carries the second leg's point after a '|', which Make strips off.
struct Geometry {
    TKEDimType type;
    TKELPto a, b, side;
    std::string expected;
};

// Draws until the geometry is usable; the coordinate range of ±400000 times the scale keeps the
// figure about 400 mm across on the sheet at every scale.
Geometry Random(std::mt19937_64& random, TKEDimType type, long long factor, long long scale) {
    // Drawings at a larger scale hold larger things.
    std::uniform_int_distribution<long long> coordinate(-400000 * scale, 400000 * scale);
    for (;;) {
        const TKELPto a(coordinate(random), coordinate(random));
        TKELPto b(coordinate(random), coordinate(random));
        const TKELPto side(coordinate(random), coordinate(random));
        const long long dx = b.bX - a.bX, dy = b.bY - a.bY;
        // Coincident points give no length or direction, so they are drawn again.
        if (dx == 0 && dy == 0) continue;
        Geometry g{type, a, b, side, {}};
        switch (type) {
            case TKEDimType::dmtHorz: g.expected = Exact(std::llabs(dx), factor); break;
            case TKEDimType::dmtVert: g.expected = Exact(std::llabs(dy), factor); break;
            case TKEDimType::dmtAligned: g.expected = Length(dx, dy, factor); break;
            case TKEDimType::dmtRadial1:
            case TKEDimType::dmtRadial2: g.expected = "R" + Length(dx, dy, factor); break;
            case TKEDimType::dmtDiameter1: g.expected = "\xC3\x98" + Length(dx, dy, factor); break;
            // Diameter2 is expected to show twice the a to b distance; doubling dx and dy before
            // the root keeps whole lengths on the exact path.
            case TKEDimType::dmtDiameter2: g.expected = "\xC3\x98" + Length(2 * dx, 2 * dy, factor); break;
            case TKEDimType::dmtAngle: {
                // The legs from a through b and from a through side... here:
                // vertex a, legs through b and through a third point, the side
                // a fourth one; the angle is the one of the sector holding the side.
                const TKELPto c(coordinate(random), coordinate(random));
                const long long ex = c.bX - a.bX, ey = c.bY - a.bY;
                const long long sx = side.bX - a.bX, sy = side.bY - a.bY;
                const long double cross = static_cast<long double>(dx) * ey - static_cast<long double>(dy) * ex;
                // Parallel legs, or a side or second point on the vertex, give no sector to
                // measure, so the geometry is drawn again.
                if (cross == 0 || (ex == 0 && ey == 0) || (sx == 0 && sy == 0)) continue;
                auto angleOf = [](long double x, long double y) { return std::atan2(y, x); };
                // Of the four rays, the two that bound the side's sector.
                const long double s = angleOf(sx, sy);
                long double best = 0;
                bool found = false;
                for (int i = 0; i < 2 && !found; ++i)
                    for (int j = 0; j < 2 && !found; ++j) {
                        const long double r1 = angleOf(i ? -dx : dx, i ? -dy : dy);
                        const long double r2 = angleOf(j ? -ex : ex, j ? -ey : ey);
                        auto turn = [](long double from, long double to) {
                            // turn is the counter-clockwise angle from `from` to `to`, brought
                            // into [0, 2*pi).
                            long double t = std::fmod(to - from, 2 * std::numbers::pi_v<long double>);
                            return t < 0 ? t + 2 * std::numbers::pi_v<long double> : t;
                        };
                        const long double sweep = turn(r1, r2);
                        if (sweep < std::numbers::pi_v<long double> && turn(r1, s) <= sweep) best = sweep, found = true;
                        const long double back = turn(r2, r1);
                        if (!found && back < std::numbers::pi_v<long double> && turn(r2, s) <= back)
                            best = back, found = true;
                    }
                // If no sector qualifies, the geometry is drawn again rather than guessed.
                if (!found) continue;
                g.expected = Approx(best * 180 / std::numbers::pi_v<long double>) + "\xC2\xB0";
                g.b = b;
                g.side = side;
                g.a = a;
                // The second leg travels in `expected`'s companion field.
                g.expected += "|" + std::to_string(c.bX) + "," + std::to_string(c.bY);
                break;
            }
        }
        return g;
    }
}

// For angles this parses the point after '|' and cuts `expected` back to the caption. This changes
// g, so each Geometry goes through Make only once.
HostDim* Make(HostDocument& doc, Geometry& g) {
    auto* dim = doc.CreateItem<HostDim>(doc.GetActiveLayer(), g.type);
    if (g.type == TKEDimType::dmtAngle) {
        const auto bar = g.expected.find('|');
        const auto comma = g.expected.find(',', bar);
        const TKELPto c(std::stoll(g.expected.substr(bar + 1, comma - bar - 1)), std::stoll(g.expected.substr(comma + 1)));
        g.expected.resize(bar);
        dim->DefineAngle(g.a, g.b, c, g.side);
    } else if (dim->IsLinear()) {
        dim->DefineLinear(g.a, g.b, g.side);
    } else {
        dim->DefineRadial(g.a, g.b);
    }
    return dim;
}

TEST(DimValues, RandomGeometriesAtEveryScaleAndUnit) {
    // The fixed seed draws the same table on every run, so a failure can be replayed from its
    // printed points.
    std::mt19937_64 random(15);
    int checked = 0;
    for (const long long scale : kScales)
        for (const TKELUnits unit : kUnits)
            for (int t = 0; t <= static_cast<int>(TKEDimType::dmtAngle); ++t)
                for (int round = 0; round < 12; ++round) {
                    HostDocument doc;
                    doc.SetEditorMode(Types::TKELEditorMode::emDrawing);
                    // The expected caption is computed from model coordinates without the scale,
                    // so a dimension must show its true size at any drawing scale.
                    doc.Measure().SetDrawScale(scale);
                    doc.SetUnits(unit);
                    auto g = Random(random, static_cast<TKEDimType>(t), Factor(unit), scale);
                    auto* dim = Make(doc, g);
                    ASSERT_EQ(dim->GetDisplayText(), g.expected)
                        << "scale 1:" << scale << ", unit " << int(unit) << ", type " << t << ", points "
                        << g.a.bX << "," << g.a.bY << " " << g.b.bX << "," << g.b.bY << " side " << g.side.bX << ","
                        << g.side.bY;
                    ++checked;
                }
    // That is 3 scales by 7 units by 8 kinds by 12 rounds, 2016 captions; the count catches a loop
    // that stopped early.
    EXPECT_EQ(checked, 3 * 7 * 8 * 12);
}

TEST(DimValues, SymbolsPrefixSuffixAndFormat) {
    HostDocument doc;
    auto* radial = doc.CreateItem<HostDim>(doc.GetActiveLayer(), TKEDimType::dmtRadial1);
    radial->DefineRadial({0, 0}, {12340, 0});
    EXPECT_EQ(radial->GetDisplayText(), "R12.34");
    auto* diameter = doc.CreateItem<HostDim>(doc.GetActiveLayer(), TKEDimType::dmtDiameter2);
    diameter->DefineRadial({0, 0}, {12340, 0});
    // Diameter2 shows twice the radius of 12340, which is 24.68.
    EXPECT_EQ(diameter->GetDisplayText(), "\xC3\x98" "24.68");
    auto* angle = doc.CreateItem<HostDim>(doc.GetActiveLayer(), TKEDimType::dmtAngle);
    // With legs along +x and +y and the side point in between, the angle is the quarter turn.
    angle->DefineAngle({0, 0}, {10000, 0}, {0, 5000}, {3000, 3000});
    EXPECT_EQ(angle->GetDisplayText(), "90.00\xC2\xB0");

    auto* style = doc.GetActiveDimStyle();
    style->SetPrefix("~");
    style->SetSuffix(" mm");
    style->SetFormat("#,##0.000");
    auto* linear = doc.CreateItem<HostDim>(doc.GetActiveLayer(), TKEDimType::dmtHorz);
    // Only the horizontal offset of 1234567 counts for this kind; the format groups thousands and
    // keeps three decimals.
    linear->DefineLinear({0, 0}, {1234567, 999}, {0, -5000});
    EXPECT_EQ(linear->GetDisplayText(), "~1,234.567 mm");
    // Dimensions made before the style change are recalculated explicitly to pick up the prefix,
    // suffix and format.
    radial->CalcValues(0);
    EXPECT_EQ(radial->GetDisplayText(), "~12.340 mm");  // the prefix replaces the symbol
    angle->CalcValues(0);
    // The angle gets the same prefix and suffix, in place of its own symbols.
    EXPECT_EQ(angle->GetDisplayText(), "~90.000 mm");

    // With the measure turned off, the caption is the free text alone, with no prefix or suffix.
    linear->SetTextMeasure(false);
    linear->SetText("typ.");
    EXPECT_EQ(linear->GetDisplayText(), "typ.");

    // Degenerate input: coincident points measure 0 and draw without raising.
    auto* zero = doc.CreateItem<HostDim>(doc.GetActiveLayer(), TKEDimType::dmtAligned);
    zero->DefineLinear({500, 500}, {500, 500}, {500, 500});
    EXPECT_EQ(zero->GetDisplayText(), "~0.000 mm");
    EXPECT_FALSE(Svg(*zero).empty());
    auto* flat = doc.CreateItem<HostDim>(doc.GetActiveLayer(), TKEDimType::dmtAngle);
    flat->DefineAngle({0, 0}, {0, 0}, {0, 0}, {0, 0});
    // An angle with every point on the vertex measures 0, and its SVG must still be written.
    EXPECT_EQ(flat->GetDisplayText(), "~0.000 mm");
    EXPECT_NO_THROW(Svg(*flat));
}

// Out-of-range settings are clamped: an extension size of 1.5 is stored as 2000, an opening of 30
// as 22, and a head size of 0.1 as 500.
TEST(DimStyle, Limits) {
    HostDocument doc;
    auto* style = doc.GetActiveDimStyle();
    style->SetExtSize(1.5f);
    EXPECT_EQ(style->fExtSize, 2000);
    EXPECT_EQ(style->fExtGap, 1000);
    style->SetArrowOpen(30);
    EXPECT_EQ(style->fArrowOpen, 22);
    style->SetHeadSize(0.1f);
    EXPECT_EQ(style->fHeadSize, 500);
}

TEST(DimGeometry, LinearConstructionPoints) {
    HostDocument doc;
    doc.SetEditorMode(Types::TKELEditorMode::emDrawing);
    doc.Measure().SetDrawScale(50);
    auto* style = doc.GetActiveDimStyle();
    style->SetDimBreak(1.0f);
    auto* dim = doc.CreateItem<HostDim>(doc.GetActiveLayer(), TKEDimType::dmtHorz);
    dim->DefineLinear({0, 0}, {4000000, 300000}, {1000000, -1000000});
    // The dimension line runs at the side point's Y, -1000000, from above the first point to below
    // the second.
    EXPECT_EQ(dim->GetPoint(5), TKELPto(0, -1000000));
    EXPECT_EQ(dim->GetPoint(6), TKELPto(4000000, -1000000));
    // Extension lines: a 1 mm break at 1:50, past the line by the 1.5 mm gap.
    EXPECT_EQ(dim->GetPoint(3), TKELPto(0, -50000));
    // The extension line ends 75000 beyond the dimension line, 1.5 mm at 1:50.
    EXPECT_EQ(dim->GetPoint(9), TKELPto(0, -1075000));
    EXPECT_EQ(dim->GetPoint(4), TKELPto(4000000, 250000));
    EXPECT_EQ(dim->GetPoint(7), TKELPto(2000000, -1000000));
    // 4000000 micrometres read 4000.00 in millimetres.
    EXPECT_EQ(dim->GetDisplayText(), "4000.00");
    // A pick 40 units off the line lies within a tolerance of 50; one 100000 off does not.
    EXPECT_TRUE(dim->Pick(2000000, -1000040, 50, false));
    EXPECT_FALSE(dim->Pick(2000000, -900000, 50, false));
    Types::TKELRef ref;
    // A point within 20 of the second end, snapped to ends, returns that end's exact X.
    ASSERT_TRUE(dim->CheckPoint(3999990, 299995, 20, Types::TKELSnap::snEnd, ref));
    EXPECT_EQ(ref.bX, 4000000);
}

}  // namespace
