// JSON and binary records: keys, byte layout, round trips, resolution of the
// ends after reading (also of ends that name no item) and damaged input.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <span>
#include <string>
#include <vector>

#include "json/json.h"
#include "link_host.h"

namespace {

using namespace Kel::Testing::Links;

// Two boxes and an arc link with every own field away from its default.
struct Drawing {
    // The document owns both boxes and the link; the three pointers point into its items and live
    // only as long as it does.
    HostDocument doc;
    HostFlow* a;
    HostFlow* b;
    HostLink* link;

    // The link is created after both boxes, so it is the last item in the document's item list,
    // which the binary round trip relies on when it moves the last record to the front.
    Drawing() {
        a = MakeBox(doc, {0, 0}, {40000, 20000});
        b = MakeBox(doc, {80000, 40000}, {120000, 60000});
        link = MakeLink(doc, a, 7, b, 15, TKELinkType::ltArc);
        link->SetFromType(TKELTermType::ttFillCircle);
        link->SetToType(TKELTermType::ttFillArrow);
        link->SetLineType(Types::TKELineType::ii22);
        link->SetFromColor(0xFF112233u);
        link->SetToColor(0x80445566u);
    }
};

// Serialises one item through its own WriteData into a fresh writer, so tests can compare whole
// records byte for byte.
std::vector<std::uint8_t> Record(const TLVXBaseItem& item) {
    Persistence::TKELWriter writer;
    item.WriteData(writer);
    return writer.Buffer();
}

// Every item's record, as a file holds them.
std::vector<std::vector<std::uint8_t>> Records(const HostDocument& doc) {
    // One record per item, in the document's item order; for a Drawing that is a, b, then the
    // link.
    std::vector<std::vector<std::uint8_t>> records;
    for (const auto& item : doc.Items()) records.push_back(Record(*item));
    return records;
}

void ReadRecords(HostDocument& doc, const std::vector<std::vector<std::uint8_t>>& records) {
    // Everything is read inside one ReadBracket, so links read before their items still get their
    // ends resolved once the bracket closes.
    ReadBracket reading(doc);
    for (const auto& r : records) {
        Persistence::TKELReader reader(r);
        doc.CreateElementFromStream(reader, Persistence::kFormatVersion, Types::TKELReadType::rdNormal, 1);
    }
}

// Returns the first item that is a HostLink, or nullptr if the document has none.
HostLink* LinkOf(const HostDocument& doc) {
    for (const auto& item : doc.Items())
        if (auto* link = dynamic_cast<HostLink*>(item.get())) return link;
    return nullptr;
}

// ---------------------------------------------------------------------- JSON

TEST(LinkJson, OwnKeysInOrderWithTheirValues) {
    Drawing d;
    const auto o = d.link->WriteJson();
    std::vector<std::string> keys;
    for (const auto& item : o.Value().items()) keys.push_back(item.key());
    // The link's own keys come last; any keys before them belong to the item's base part.
    const std::vector<std::string> own(keys.end() - 18, keys.end());
    EXPECT_EQ(own, (std::vector<std::string>{"LinkType", "LineType", "FromID", "FromIndex", "FromType", "FromColor",
                                             "ToID", "ToIndex", "ToType", "ToColor", "Radio", "Cx", "Cy", "Start",
                                             "End", "Sweep", "ClockWise", "LinkPoints"}));
    // These ordinals match the binary layout test: 4 is ltArc, 5 is ii22, 2 is ttFillCircle and 4
    // is ttFillArrow.
    EXPECT_EQ(o.GetInt("LinkType"), 4);
    EXPECT_EQ(o.GetInt("LineType"), 5);
    EXPECT_EQ(o.GetInt("FromID"), d.a->GetInID());
    EXPECT_EQ(o.GetInt("FromIndex"), 7);
    EXPECT_EQ(o.GetInt("FromType"), 2);
    // Colours are written as objects of channels: 0xFF112233 gives B = 0x33, and 0x80445566 gives
    // A = 0x80.
    EXPECT_EQ(o.GetObject("FromColor").GetInt("B"), 0x33);
    EXPECT_EQ(o.GetInt("ToID"), d.b->GetInID());
    EXPECT_EQ(o.GetInt("ToIndex"), 15);
    EXPECT_EQ(o.GetInt("ToType"), 4);
    EXPECT_EQ(o.GetObject("ToColor").GetInt("A"), 0x80);
    EXPECT_EQ(o.GetInt("Radio"), d.link->GetRadio());
    EXPECT_EQ(o.GetInt("Cx"), d.link->GetCx());
    EXPECT_EQ(o.GetBool("ClockWise"), d.link->GetClockWise());
    // The arc's middle point is at the mid x of the ends (40, 10) and (80, 50) mm, which is 60,
    // and at the larger y less the 5 mm gap, 50 - 5 = 45.
    EXPECT_EQ(o.GetArray("LinkPoints").ToString(), R"([{"BaseX":60000,"BaseY":45000}])");
}

TEST(LinkJson, RoundTripResolvesTheEndsAfterReading) {
    Drawing d;
    // The link first: its ends name items that do not exist yet while it
    // is read.
    const std::string linkText = d.link->WriteJson().ToString();
    // Both boxes are written now, before the reading starts.
    const std::string aText = d.a->WriteJson().ToString();
    const std::string bText = d.b->WriteJson().ToString();
    HostDocument other;
    HostLink* link = nullptr;
    {
        ReadBracket reading(other);
        link = other.CreateItem<HostLink>();
        link->ReadJson(Persistence::kFormatVersion, Json::TJsonObject::Parse(linkText));
        EXPECT_EQ(link->FromItem(), nullptr);
        for (const auto& text : {aText, bText})
            other.CreateItem<HostFlow>()->ReadJson(Persistence::kFormatVersion, Json::TJsonObject::Parse(text));
    }
    // Once the bracket has closed, the re-read link writes the same JSON, and its ends point at
    // the boxes that were read after it.
    EXPECT_EQ(link->WriteJson().ToString(), linkText);
    ASSERT_NE(link->FromItem(), nullptr);
    ASSERT_NE(link->ToItem(), nullptr);
    EXPECT_EQ(link->FromItem()->LinkItemID(), d.a->GetInID());
    EXPECT_EQ(link->ToItem()->LinkItemID(), d.b->GetInID());
    EXPECT_EQ(link->BoundsRect(), d.link->BoundsRect());
    // Reading inside a bracket leaves no undo steps.
    EXPECT_TRUE(other.IsUndoEmpty());
}

TEST(LinkJson, EndsNamingNoItemStayUnresolvedWithoutError) {
    HostDocument doc;
    HostLink* link = nullptr;
    {
        ReadBracket reading(doc);
        auto* line = doc.CreateItem<HostLine>();
        // The line takes number 4, so the link's ToID names an existing item of a kind that links
        // cannot attach to.
        line->ReadJson(Persistence::kFormatVersion,
                       Json::TJsonObject::Parse(R"({"Type": 5, "InID": 4, "ID": "Line004", "LineType": 0})"));
        link = doc.CreateItem<HostLink>();
        // 77 is nobody; 4 is a line, which links cannot attach to.
        EXPECT_NO_THROW(link->ReadJson(Persistence::kFormatVersion, Json::TJsonObject::Parse(R"({
            "Type": 18, "InID": 9, "ID": "Link009", "FromID": 77, "FromIndex": 3, "ToID": 4, "ToIndex": 1,
            "Points": [{"X": 1, "Y": 2}, {"X": 30, "Y": 40}]})")));
    }
    EXPECT_EQ(link->GetFromID(), 77);
    EXPECT_EQ(link->GetToID(), 4);
    EXPECT_EQ(link->FromItem(), nullptr);
    EXPECT_EQ(link->ToItem(), nullptr);
    // Unresolved ends keep the points they were saved with.
    EXPECT_EQ(link->StartPoint(), (TKELPto{1000, 2000}));
    EXPECT_EQ(link->EndPoint(), (TKELPto{30000, 40000}));
    // With both ends unresolved, recalculating keeps the saved ends, and the bounds span exactly
    // them.
    link->CalcLinkPoints(true);
    EXPECT_EQ(link->BoundsRect(), (Types::TKELRect{1000, 2000, 30000, 40000}));
}

TEST(LinkJson, MissingKeysLeaveTheDefaults) {
    HostDocument doc;
    // The terminator colour default is set before the link is created; neither colour key is
    // present, so both colours keep that value.
    doc.Settings().fFillTermColor = 0xFF00FF00u;
    auto* link = doc.CreateItem<HostLink>();
    link->ReadJson(Persistence::kFormatVersion, Json::TJsonObject::Parse(R"({"Type": 18})"));
    EXPECT_EQ(link->GetLinkType(), TKELinkType::ltDirLine);
    EXPECT_EQ(link->GetFromType(), TKELTermType::ttNone);
    EXPECT_EQ(link->GetFromColor(), 0xFF00FF00u);
    EXPECT_EQ(link->GetToColor(), 0xFF00FF00u);
    EXPECT_EQ(link->GetNumLinkPoints(), 0);
}

TEST(LinkJson, UnknownOrdinalsAreRefusedAndLeaveTheItem) {
    // Each text holds exactly one ordinal outside its enumeration.
    for (const char* text : {R"({"Type": 18, "LinkType": 8})", R"({"Type": 18, "FromType": 12})",
                             R"({"Type": 18, "ToType": -1})", R"({"Type": 18, "LineType": 99})"}) {
        SCOPED_TRACE(text);
        // Each case starts from a new Drawing, so one refused read cannot affect the next case.
        Drawing d;
        const std::string before = d.link->WriteJson().ToString();
        EXPECT_THROW(d.link->ReadJson(Persistence::kFormatVersion, Json::TJsonObject::Parse(text)), EKELError);
        // The read is refused before any field changes, so the item writes the same JSON as
        // before.
        EXPECT_EQ(d.link->WriteJson().ToString(), before);
    }
}

// -------------------------------------------------------------------- binary

TEST(LinkBinary, FieldsFollowTheItemBlockInOrder) {
    Drawing d;
    const HostLink& l = *d.link;
    Persistence::TKELWriter expected;
    // The base item block comes first, then the link's fields in the order below.
    l.TLVXBaseItem::WriteData(expected);
    expected.WriteByte(4);  // ltArc
    expected.WriteInt32(d.a->GetInID());
    expected.WriteInt32(d.b->GetInID());
    expected.WriteInt16(7);
    expected.WriteInt16(15);
    expected.WriteByte(2);  // ttFillCircle
    expected.WriteByte(4);  // ttFillArrow
    expected.WriteByte(5);  // ii22
    expected.WriteUInt32(0xFF112233u);
    expected.WriteUInt32(0x80445566u);
    expected.WriteInt32(l.GetRadio());
    expected.WriteInt32(l.GetCx());
    expected.WriteInt32(l.GetCy());
    // The three angles are floats, written as their raw 32-bit patterns.
    expected.WriteUInt32(std::bit_cast<std::uint32_t>(l.GetStart()));
    expected.WriteUInt32(std::bit_cast<std::uint32_t>(l.GetEnd()));
    expected.WriteUInt32(std::bit_cast<std::uint32_t>(l.GetSweep()));
    expected.WriteBool(l.GetClockWise());
    // The point count, then each point as two Int64 base units.
    expected.WriteInt32(1);
    expected.WriteInt64(60000);
    expected.WriteInt64(45000);
    EXPECT_EQ(Record(l), expected.Buffer());
}

TEST(LinkBinary, RoundTripResolvesTheEnds) {
    Drawing d;
    // A round-corner route gives the link its largest set of points to carry through the round
    // trip.
    d.link->SetLinkType(TKELinkType::ltRoundCorner);
    d.link->CalcLinkPoints(true);
    auto records = Records(d.doc);
    // The link first, as in the JSON case.
    std::rotate(records.begin(), records.end() - 1, records.end());
    HostDocument other;
    ReadRecords(other, records);
    auto* link = LinkOf(other);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(Record(*link), Record(*d.link));
    ASSERT_NE(link->FromItem(), nullptr);
    ASSERT_NE(link->ToItem(), nullptr);
    EXPECT_EQ(link->PathPoints(), d.link->PathPoints());
}

TEST(LinkBinary, EndsNamingNoItemStayUnresolvedWithoutError) {
    Drawing d;
    d.link->SetToID(1234);
    HostDocument other;
    // Only the link's record is read, so the document holds no item for the start's number either,
    // and both ends stay unresolved.
    ASSERT_NO_THROW(ReadRecords(other, {Record(*d.link)}));
    auto* link = LinkOf(other);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->FromItem(), nullptr);
    EXPECT_EQ(link->ToItem(), nullptr);
    EXPECT_EQ(link->GetToID(), 1234);
    // The end keeps the point it was written with.
    EXPECT_EQ(link->EndPoint(), d.link->EndPoint());
}

TEST(LinkBinary, DamagedRecordsAreRefused) {
    Drawing d;
    const auto good = Record(*d.link);
    // The link's own fields take 69 bytes with one point: 1 + 8 for the IDs + 4 for the indexes +
    // 3 + 8 for the colours + 12 + 12 for the arc + 1 + 4 + 16. tail is where they start, so tail
    // + 13 is the start terminator and tail + 15 the line type.
    const std::size_t tail = good.size() - (1 + 4 + 4 + 2 + 2 + 1 + 1 + 1 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 1 + 4 + 16);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    auto with = [&good](std::size_t at, std::uint8_t value) {
        auto bytes = good;
        bytes[at] = value;
        return bytes;
    };
    auto truncated = good;
    truncated.resize(good.size() - 3);
    auto hugeCount = good;
    // Dropping the 16 point bytes leaves the count as the last four bytes; its last byte is then
    // raised.
    hugeCount.resize(good.size() - 16);
    hugeCount[hugeCount.size() - 1] = 0x7F;  // 2^31 - ... points announced, none there
    const Case cases[] = {
        {"link type", with(tail, 8)},
        {"start terminator", with(tail + 13, 12)},
        {"line type", with(tail + 15, 200)},
        {"truncated", truncated},
        {"point count", hugeCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostDocument other;
        // ReadData is given the record from its fifth byte on, and must throw EKELError for each
        // damaged case.
        Persistence::TKELReader reader(std::span<const std::uint8_t>(c.bytes).subspan(4));
        auto* link = other.CreateItem<HostLink>();
        EXPECT_THROW(link->ReadData(Persistence::kFormatVersion, reader, Types::TKELReadType::rdNormal), EKELError);
    }
}

TEST(LinkBinary, UndoneDeletionBringsTheLinksBackAttached) {
    Drawing d;
    // One undo step, as the editor's delete makes it.
    d.doc.BeginUpdate(true);
    d.doc.DeleteItem(d.a, true);
    d.doc.EndUpdate();
    // Only b is left: deleting a also took its link.
    EXPECT_EQ(d.doc.GetItemsCount(), 1);
    d.doc.Undo();
    ASSERT_EQ(d.doc.GetItemsCount(), 3);
    auto* link = LinkOf(d.doc);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->FromItem(), nullptr);
    ASSERT_NE(link->ToItem(), nullptr);
    // The rebuilt shape drives the link's start again.
    auto* restored = dynamic_cast<HostFlow*>(d.doc.SearchItem(link->GetFromID()));
    ASSERT_NE(restored, nullptr);
    d.doc.SelectItem(restored);
    // Moving A down by 10 mm moves its right-middle position from (40, 10) to (40, 20) mm, and the
    // link's start follows.
    d.doc.MoveBaseSelection(0, 10000, false, false);
    EXPECT_EQ(link->StartPoint(), (TKELPto{40000, 20000}));
}

}  // namespace
