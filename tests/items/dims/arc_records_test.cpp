// Arcs in the JSON and binary records, the undo of every setter, and SVG.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <random>

#include "dims_host.h"
#include "editing/commands.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "support/read_bracket.h"
#include "core/numbers.h"
#include "tip_check.h"

namespace {

using namespace Kel::Testing::Dims;
using Types::TKELineType;
using Types::TKELPto;
using Types::TKELTermType;

// Angles in these tests are radians: a sweep of 2 * kPi is one full turn, and the SVG cases use
// kPi / 2 and 0.25 * kPi.
constexpr double kPi = std::numbers::pi;

// An arc with every own field away from its default.
HostArc* Styled(HostDocument& doc) {
    // The six numbers read as three points: the start (123457, 5000), a point the arc passes
    // through (60001, 77777) and the end (-3000, 42000). The arc goes on a newly added layer
    // rather than the active one.
    auto* arc = doc.CreateItem<HostArc>(doc.AddLayer(), 123457, 5000, 60001, 77777, -3000, 42000);
    arc->SetLineType(TKELineType::ii411);
    arc->SetFromType(TKELTermType::ttFillArrow);
    arc->SetToType(TKELTermType::ttRhombus);
    // The two terminator colours differ in every byte, so a swapped or truncated colour shows up
    // in the comparisons.
    arc->SetFromColor(0x80102030u);
    arc->SetToColor(0xFF405060u);
    // Sizes are held in thousandths, so 3333 is written to JSON as 3.333 and 12345 as 12.345.
    arc->SetBaseSizeFrom(3333);
    arc->SetBaseSizeTo(12345);
    arc->SetColor(0xFF00FF00u);
    arc->SetPenWidth(0.35f);
    arc->SetID("Door swing");
    return arc;
}

void ExpectSameArc(const Line::TLVXBaseArc& a, const Line::TLVXBaseArc& b) {
    EXPECT_EQ(a.GetLineType(), b.GetLineType());
    EXPECT_EQ(a.GetFromType(), b.GetFromType());
    EXPECT_EQ(a.GetToType(), b.GetToType());
    EXPECT_EQ(a.GetFromColor(), b.GetFromColor());
    EXPECT_EQ(a.GetToColor(), b.GetToColor());
    EXPECT_EQ(a.BaseSizeFrom(), b.BaseSizeFrom());
    EXPECT_EQ(a.BaseSizeTo(), b.BaseSizeTo());
    EXPECT_EQ(a.GetStartAngle(), b.GetStartAngle());
    EXPECT_EQ(a.GetEndAngle(), b.GetEndAngle());
    EXPECT_EQ(a.GetSweepAngle(), b.GetSweepAngle());
    EXPECT_EQ(a.GetClockWise(), b.GetClockWise());
    // Every field is compared exactly except points 1, 3 and 4, which get a tolerance below.
    EXPECT_EQ(a.Points(), b.Points());
    // Arc point 2 is the point drawn through until a file gives the arc
    // back from its circle; the middle is the same.
    EXPECT_EQ(a.CenterPoint().X, b.CenterPoint().X);
    EXPECT_EQ(a.CenterPoint().Y, b.CenterPoint().Y);
    // Points 1, 3 and 4 need only lie within one unit of each other, measured as straight-line
    // distance. Rounding of a rebuilt point passes, but a point that really moved fails.
    for (int i : {1, 3, 4}) EXPECT_LE(Utils::Distance(a.GetPto(i).bX, a.GetPto(i).bY, b.GetPto(i).bX, b.GetPto(i).bY), 1) << i;
    EXPECT_EQ(a.GetColor(), b.GetColor());
    EXPECT_EQ(a.GetBasePenWidth(), b.GetBasePenWidth());
    EXPECT_EQ(a.GetID(), b.GetID());
}

TEST(ArcRecords, JsonKeysInOrder) {
    HostDocument doc;
    const auto o = Styled(doc)->WriteJson();
    std::vector<std::string> keys;
    for (const auto& item : o.Value().items()) keys.push_back(item.key());
    // Only the last 11 keys belong to the arc. The keys before them are not checked here, and the
    // object must have at least 11 keys for this slice to be valid.
    const std::vector<std::string> own(keys.end() - 11, keys.end());
    EXPECT_EQ(own, (std::vector<std::string>{"FromType", "SizeFrom", "FromColor", "ToType", "SizeTo", "ToColor",
                                             "StartAngle", "EndAngle", "SweepAngle", "ClockWise", "LineType"}));
    // ttFillArrow is written as its ordinal, 4, and ii411 below as 11.
    EXPECT_EQ(o.GetInt("FromType"), 4);
    EXPECT_DOUBLE_EQ(o.GetFloat("SizeFrom"), 3.333);
    EXPECT_EQ(o.GetInt("LineType"), 11);
}

TEST(ArcRecords, RoundTripsKeepEveryField) {
    HostDocument doc;
    auto* arc = Styled(doc);
    // Each format copies into a fresh document, so nothing in the source document can fill in a
    // field the record failed to carry.
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "json");
        HostDocument other;
        // dynamic_cast yields null if the reader built some other item type, and the ASSERT stops
        // the case before that null is dereferenced.
        auto* copy = dynamic_cast<HostArc*>(binary ? BinaryCopy(*arc, other) : JsonCopy(*arc, other));
        ASSERT_NE(copy, nullptr);
        ExpectSameArc(*arc, *copy);
        // Writing the copy back out in both formats also compares fields that ExpectSameArc does
        // not read.
        EXPECT_EQ(copy->WriteJson().ToString(), arc->WriteJson().ToString());
        EXPECT_EQ(Record(*copy), Record(*arc));
    }
}

TEST(ArcRecords, DamagedInputRaisesOrIsBroughtIntoRange) {
    HostDocument doc;
    auto* arc = Styled(doc);
    auto json = arc->WriteJson();
    // 99 lies outside the terminator enumeration. The JSON reader throws EKELError for it; the
    // angle checks below show that the binary reader clamps other bad values instead.
    json.Set("FromType", 99);
    HostDocument other;
    auto* target = other.MakeEmpty(Types::TKELItemType::itArc);
    // 3200 is the file version the JSON is read as.
    EXPECT_THROW(target->ReadJson(3200, json), EKELError);

    // A record whose angles are no numbers reads them as 0; the sweep stays within a turn.
    auto record = Record(*arc);
    // The test assumes the record ends with three 8-byte doubles, then one byte, then four bytes:
    // 29 bytes in all. tail is therefore the first double, which reads back as the start angle,
    // and tail + 16 is the third, which reads back as the sweep.
    const std::size_t tail = record.size() - (8 * 3 + 1 + 4);
    const double nan = std::nan("");
    // memcpy writes the double in host byte order, which lands correctly only if the record stores
    // doubles that way.
    std::memcpy(&record[tail], &nan, 8);
    const double huge = 1e300;
    // The sweep of 1e300 comes back as exactly 2 * kPi, and the NaN start angle comes back as 0.
    std::memcpy(&record[tail + 16], &huge, 8);
    Persistence::TKELReader reader(record);
    std::vector<Base::TLVXBaseItem*> items;
    {
        // The bracket closes at the brace, so any work it does when a read ends has finished
        // before the results are checked.
        Kel::Testing::ReadBracket reading(other);
        items = other.CreateElementFromStream(reader, 3200, Types::TKELReadType::rdNormal, 1);
    }
    // at(0) throws on an empty result instead of reading past the end.
    auto* read = dynamic_cast<HostArc*>(items.at(0));
    EXPECT_EQ(read->GetStartAngle(), 0.0);
    EXPECT_EQ(read->GetSweepAngle(), 2 * kPi);

    // A terminator ordinal outside the enumeration is refused.
    auto bad = Record(*arc);
    // The byte 20 before the angles lies among the terminator fields.
    bad[tail - 20] = 77;
    Persistence::TKELReader badReader(bad);
    Kel::Testing::ReadBracket reading(other);
    // A bad binary value raises EKELBinaryError, a different exception from the one the JSON
    // reader throws.
    EXPECT_THROW(other.CreateElementFromStream(badReader, 3200, Types::TKELReadType::rdNormal, 1),
                 Persistence::EKELBinaryError);
}

// get turns the observable state into a string, so values of any type can be compared with
// ASSERT_NE and EXPECT_EQ.
struct SetterCase {
    const char* name;
    std::function<void(HostArc&)> set;
    std::function<std::string(const HostArc&)> get;
};

TEST(ArcUndo, EverySetterUndoesAndRedoes) {
    auto text = [](auto v) { return std::to_string(v); };
    // Several getters also read a value that depends on the setting: a point after an angle
    // change, the sweep after the end angle, the radius after a point move. This way undo must
    // restore the derived state as well as the field.
    const SetterCase cases[] = {
        {"LineType", [](HostArc& a) { a.SetLineType(TKELineType::ii22); }, [&](const HostArc& a) { return text(int(a.GetLineType())); }},
        {"FromType", [](HostArc& a) { a.SetFromType(TKELTermType::ttCross); }, [&](const HostArc& a) { return text(int(a.GetFromType())); }},
        {"ToType", [](HostArc& a) { a.SetToType(TKELTermType::ttArrow); }, [&](const HostArc& a) { return text(int(a.GetToType())); }},
        {"FromColor", [](HostArc& a) { a.SetFromColor(0x12345678u); }, [&](const HostArc& a) { return text(a.GetFromColor()); }},
        {"ToColor", [](HostArc& a) { a.SetToColor(0x12345678u); }, [&](const HostArc& a) { return text(a.GetToColor()); }},
        {"SizeFrom", [](HostArc& a) { a.SetSizeFrom(7.5f); }, [&](const HostArc& a) { return text(a.BaseSizeFrom()); }},
        {"SizeTo", [](HostArc& a) { a.SetSizeTo(7.5f); }, [&](const HostArc& a) { return text(a.BaseSizeTo()); }},
        {"StartAngle", [](HostArc& a) { a.SetStartAngle(-0.5); }, [&](const HostArc& a) { return text(a.GetStartAngle()) + text(a.GetPto(1).bX); }},
        {"EndAngle", [](HostArc& a) { a.SetEndAngle(2.5); }, [&](const HostArc& a) { return text(a.GetEndAngle()) + text(a.GetSweepAngle()); }},
        {"ClockWise", [](HostArc& a) { a.SetClockWise(false); }, [&](const HostArc& a) { return text(a.GetClockWise()) + text(a.GetPto(2).bY); }},
        {"PX", [](HostArc& a) { a.SetPX(2, 3.0f); }, [&](const HostArc& a) { return text(a.GetPto(2).bX) + text(a.BaseRadio()); }},
        {"PY", [](HostArc& a) { a.SetPY(1, -4.0f); }, [&](const HostArc& a) { return text(a.GetPto(1).bY) + text(a.GetStartAngle()); }},
        {"Color", [](HostArc& a) { a.SetColor(0xFF0000FFu); }, [&](const HostArc& a) { return text(a.GetColor()); }},
        {"PenWidth", [](HostArc& a) { a.SetPenWidth(1.0f); }, [&](const HostArc& a) { return text(a.GetBasePenWidth()); }},
    };
    // Each case uses a fresh document, so its undo stack holds just the one change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostDocument doc;
        // The points are (10000, 0), (0, 10000) and (-10000, 0): a half circle of radius 10000
        // about the origin through its top.
        auto* arc = doc.CreateItem<HostArc>(doc.GetActiveLayer(), 10000, 0, 0, 10000, -10000, 0);
        const auto before = c.get(*arc);
        c.set(*arc);
        const auto after = c.get(*arc);
        // Without this check, a setter that changed nothing would make the undo checks pass
        // trivially.
        ASSERT_NE(before, after);
        ASSERT_FALSE(doc.IsUndoEmpty());
        doc.Undo();
        EXPECT_EQ(c.get(*arc), before);
        doc.Redo();
        EXPECT_EQ(c.get(*arc), after);
        // A second undo after the redo shows that the redone command can be undone again.
        doc.Undo();
        EXPECT_EQ(c.get(*arc), before);
    }
}

TEST(ArcUndo, ARefusedPointMoveRecordsNothing) {
    HostDocument doc;
    auto* arc = doc.CreateItem<HostArc>(doc.GetActiveLayer(), 10000, 0, 0, 10000, -10000, 0);
    // Only the command pointer is kept; comparing it afterwards shows whether anything was pushed.
    const auto* top = doc.TopCommand();
    // With y = 0, all three points lie on one line, so no circle passes through them.
    arc->SetPY(2, 0.0f);  // onto the chord
    EXPECT_EQ(doc.TopCommand(), top);
    EXPECT_EQ(arc->GetPto(2), TKELPto(0, 10000));
}

TEST(ArcSvg, EllipticalArcCommand) {
    struct Case {
        double start, end;
        bool clockWise;
        const char* d;
    };
    // The centre is (10, 10) mm and the radius 10. From angle 0 at (20,10) to kPi / 2 at (10,20):
    // the clockwise arc is a quarter turn (large 0, sweep 1), and the other direction is three
    // quarters (large 1, sweep 0). The third case runs from kPi at (0,10) with increasing angle to
    // 2kPi + kPi/4. That is 1.25 kPi, so large-arc is 1, and the end is 10 + 10·cos(kPi/4) =
    // 17.07.
    const Case cases[] = {
        {0, kPi / 2, true, "M 20,10 A 10,10 0 0,1 10,20"},
        {0, kPi / 2, false, "M 20,10 A 10,10 0 1,0 10,20"},
        {kPi, 0.25 * kPi, true, "M 0,10 A 10,10 0 1,1 17.07,17.07"},
    };
    for (const auto& c : cases) {
        HostDocument doc;
        auto* arc = Centred(doc, 10000, 10000, 10000, c.start, c.end, c.clockWise);
        const auto body = Svg(*arc, true);
        ASSERT_EQ(body.size(), 1u);
        EXPECT_EQ(body[0], std::string("<path id=\"Arc001\" d=\"") + c.d +
                               "\" stroke=\"#000000\" fill=\"none\" stroke-width=\"0.10\"/>");
    }
}

TEST(ArcSvg, ArrowHeadsSitOnTheEndsAlongTheTangent) {
    // Rendered at 10 px/mm: every head's tip lies within a pixel of its end
    // point, and its body lies behind the tip along the arc's tangent.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> angle(0, 2 * kPi);
    // Even rounds are clockwise and odd rounds are not; the fixed seed 7 makes every run draw the
    // same angles.
    for (int round = 0; round < 12; ++round) {
        HostDocument doc;
        const bool clockWise = round % 2 == 0;
        // Ends far enough apart that the two heads do not touch.
        const double start = angle(random);
        // With the random value u in [0, 2kPi), the sweep is 0.6 + u·(2kPi − 1.2)/(2kPi). That
        // runs from 0.6 at u = 0 up to just under 2kPi − 0.6, so the ends are always at least 0.6
        // rad apart both ways round.
        const double end = start + (clockWise ? 1 : -1) * (0.6 + angle(random) * (2 * kPi - 1.2) / (2 * kPi));
        // The centre is at (40, 40) mm with a radius of 25, so the whole arc fits inside the 80 by
        // 80 mm image.
        auto* arc = Centred(doc, 40000, 40000, 25000, start, end, clockWise);
        arc->SetColor(0xFFFFFFFFu);
        // At 10 px/mm, a pen of 0.001 mm is a hundredth of a pixel, so the arc's own stroke adds
        // next to nothing to the image.
        arc->SetPenWidth(0.001f);
        arc->SetFromType(TKELTermType::ttFillArrow);
        arc->SetToType(TKELTermType::ttFillArrow);
        // 6000 thousandths is 6 mm, the head length passed to TipError below.
        arc->SetBaseSizeFrom(6000);
        arc->SetBaseSizeTo(6000);
        const auto image = Render(Svg(*arc), 80, 80, 10, "arc_heads_" + std::to_string(round));
        ASSERT_TRUE(image.error.empty()) << image.error;
        // The angles are read back from the arc rather than taken from start and end, so any
        // normalising the arc did to them is honoured.
        const double s = arc->GetStartAngle(), e = arc->GetEndAngle();
        const double sign = clockWise ? 1 : -1;
        // Travel direction at an angle; the head at the start points against it.
        auto travel = [&](double a) { return std::pair{-std::sin(a) * sign, std::cos(a) * sign}; };
        const auto [sx, sy] = travel(s);
        const auto [ex, ey] = travel(e);
        EXPECT_EQ(TipError(image, 10, {40 + 25 * std::cos(s), 40 + 25 * std::sin(s)}, {-sx, -sy}, 6.0), "")
            << "start, round " << round;
        EXPECT_EQ(TipError(image, 10, {40 + 25 * std::cos(e), 40 + 25 * std::sin(e)}, {ex, ey}, 6.0), "")
            << "end, round " << round;
    }
}

}  // namespace
