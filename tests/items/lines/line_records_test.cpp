// JSON and binary records: round trips, layout, missing keys, damaged input,
// pasting and the undo of a deletion, which replays the binary record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json.h"
#include "lines_host.h"
#include "support/read_bracket.h"

namespace {

using namespace Kel::Testing::Lines;
using Types::TKELineType;
using Types::TKELPto;
using Types::TKELTermType;

using Points = std::vector<TKELPto>;

// A line and a polyline with every field away from its default.
struct Drawing {
    HostDocument doc;
    HostLine* line;
    HostPolyLine* poly;

    Drawing() {
        // The line goes on the layer added here, while the polyline at 39 is created without a
        // layer argument.
        auto* layer = doc.AddLayer();
        line = doc.CreateItem<HostLine>(layer);
        // Coordinates are held in thousandths: JSON reads "X": 1 as 1000, and the SVG export
        // writes 10000 as 10 mm.
        line->AssignPoints(Points{{1234, 5678}, {-9000, 70000}});
        line->SetLineType(TKELineType::ii411);
        line->SetColor(0x80102030u);
        line->SetPenWidth(0.35f);
        line->SetAngle(Types::TKELAngle::ag270);
        line->SetID("Leader");
        // Bounds are refreshed after the points change so that the round trips can compare
        // BoundsRect with this source.
        line->UpdateBounds();

        // Created second, the polyline is item 2, which the undo test fetches with GetItem(2); it
        // keeps its default name, counted as Polyline002 in the binary size check.
        poly = doc.CreateItem<HostPolyLine>();
        poly->AssignPoints(Points{{0, 0}, {12500, 250}, {40000, -3000}, {40001, 99999}});
        poly->SetLineType(TKELineType::ii0505);
        poly->SetFromType(TKELTermType::ttFillRhombus);
        poly->SetToType(TKELTermType::ttCross);
        poly->SetFromColor(0x11223344u);
        poly->SetToColor(0xFFEEDDCCu);
        // 12346 is written to JSON as 12.346 and to the binary record as the little-endian bytes
        // 3A 30 00 00.
        poly->SetBaseSizeFrom(12346);
        poly->SetBaseSizeTo(777);
        poly->SetOptions({Types::TKELayerOp::lopVisible, Types::TKELayerOp::lopExport});
        poly->Update();
    }
};

using Kel::Testing::ReadBracket;

// Creates an item and lets it read one item object, as a loader does.
template <class T>
T* ReadItem(HostDocument& doc, const std::string& text) {
    // The item starts empty and ReadJson fills it at the current format version; whether a read
    // bracket is open around this is left to the caller.
    auto* item = doc.CreateItem<T>();
    item->ReadJson(Persistence::kFormatVersion, Json::TJsonObject::Parse(text));
    return item;
}

template <class T>
T* ReadJsonInto(HostDocument& doc, const std::string& text) {
    // The bracket stays open until the function returns, so it covers the whole read of the item.
    ReadBracket reading(doc);
    return ReadItem<T>(doc, text);
}

// Serialises one item into a fresh writer and returns the bytes written, which the binary tests
// compare, slice and damage.
std::vector<std::uint8_t> Record(const TLVXBaseItem& item) {
    Persistence::TKELWriter writer;
    item.WriteData(writer);
    return writer.Buffer();
}

TEST(LineJson, KeysOfThePolylineInOrder) {
    Drawing d;
    const auto o = d.poly->WriteJson();
    std::vector<std::string> keys;
    for (const auto& item : o.Value().items()) keys.push_back(item.key());
    // The polyline's own keys come last, after the common item keys, so the final seven are taken;
    // this needs at least seven keys in the object.
    const std::vector<std::string> own(keys.end() - 7, keys.end());
    EXPECT_EQ(own, (std::vector<std::string>{"LineType", "FromType", "SizeFrom", "FromColor", "ToType", "SizeTo",
                                             "ToColor"}));
    // The expected ordinals are 1 for ii0505, 8 for ttFillRhombus and 11 for ttCross, and at 93,
    // 11 for ii411.
    EXPECT_EQ(o.GetInt("LineType"), 1);
    EXPECT_EQ(o.GetInt("FromType"), 8);
    EXPECT_EQ(o.GetInt("ToType"), 11);
    // Sizes go out divided by 1000: 12346 becomes 12.346 and 777 becomes 0.777.
    EXPECT_DOUBLE_EQ(o.GetFloat("SizeFrom"), 12.346);
    EXPECT_DOUBLE_EQ(o.GetFloat("SizeTo"), 0.777);
    // A colour becomes an object of four channels, so 0x11223344 splits into A 0x11, R 0x22, G
    // 0x33 and B 0x44.
    const auto from = o.GetObject("FromColor");
    EXPECT_EQ(from.GetInt("A"), 0x11);
    EXPECT_EQ(from.GetInt("R"), 0x22);
    EXPECT_EQ(from.GetInt("G"), 0x33);
    EXPECT_EQ(from.GetInt("B"), 0x44);
    EXPECT_EQ(d.line->WriteJson().GetInt("LineType"), 11);
}

TEST(LineJson, RoundTripKeepsEveryField) {
    Drawing d;
    const std::string lineText = d.line->WriteJson().ToString();
    const std::string polyText = d.poly->WriteJson().ToString();

    // Reading the written text into a second document must reproduce it exactly, so every field
    // survives JSON in both directions.
    HostDocument other;
    HostLine* line = nullptr;
    HostPolyLine* poly = nullptr;
    {
        // The bracket closes at the end of this block, before any comparison, so whatever it
        // completes on closing has already run.
        ReadBracket reading(other);
        other.AddLayer();
        line = ReadItem<HostLine>(other, lineText);
        poly = ReadItem<HostPolyLine>(other, polyText);
    }
    EXPECT_EQ(line->WriteJson().ToString(), lineText);
    EXPECT_EQ(poly->WriteJson().ToString(), polyText);

    EXPECT_EQ(line->GetLineType(), TKELineType::ii411);
    EXPECT_EQ(line->GetColor(), 0x80102030u);
    EXPECT_EQ(line->GetAngle(), Types::TKELAngle::ag270);
    // The other document gets one layer added, as the Drawing did, and the line's layer must
    // resolve to its layer 2.
    EXPECT_EQ(line->GetLayer(), other.GetLayer(2));
    EXPECT_EQ(line->Points(), d.line->Points());
    EXPECT_EQ(line->BoundsRect(), d.line->BoundsRect());

    EXPECT_EQ(poly->GetLineType(), TKELineType::ii0505);
    EXPECT_EQ(poly->GetFromType(), TKELTermType::ttFillRhombus);
    EXPECT_EQ(poly->GetToType(), TKELTermType::ttCross);
    EXPECT_EQ(poly->GetFromColor(), 0x11223344u);
    EXPECT_EQ(poly->GetToColor(), 0xFFEEDDCCu);
    EXPECT_EQ(poly->BaseSizeFrom(), 12346);
    EXPECT_EQ(poly->BaseSizeTo(), 777);
    EXPECT_EQ(poly->GetOptions(), d.poly->GetOptions());
    EXPECT_EQ(poly->Points(), d.poly->Points());
    EXPECT_EQ(poly->BoundsRect(), d.poly->BoundsRect());
    // A read inside a bracket must leave no undo steps behind.
    EXPECT_TRUE(other.IsUndoEmpty());
}

// Read sizes are clamped to 500..50000, that is 0.5 to 50 in JSON. For example, 0.1 gives 100,
// which is raised to 500, and 80 gives 80000, which is cut to 50000. The values -4 and 1e300 land
// on the same two bounds. 3.0004 rounds to 3000, and 49.9999 gives 49999.9, which rounds to 50000.
// A string or null reads as 0 and becomes 500.
TEST(LineJson, SizesAreClampedOnReading) {
    struct Case {
        const char* sizes;
        std::int32_t from, to;
    };
    // clang-format off
    const Case cases[] = {
        {R"("SizeFrom": 0.1, "SizeTo": 80)", 500, 50000},
        {R"("SizeFrom": -4, "SizeTo": 1e300)", 500, 50000},
        {R"("SizeFrom": 3.0004, "SizeTo": 49.9999)", 3000, 50000},
        {R"("SizeFrom": "wide", "SizeTo": null)", 500, 500},
    };
    // clang-format on
    for (const auto& c : cases) {
        HostDocument doc;
        // Only "Type" and the two sizes are given, and every other field comes from the defaults.
        auto* poly = ReadJsonInto<HostPolyLine>(doc, std::string(R"({"Type": 4, )") + c.sizes + "}");
        EXPECT_EQ(poly->BaseSizeFrom(), c.from) << c.sizes;
        EXPECT_EQ(poly->BaseSizeTo(), c.to) << c.sizes;
    }
}

TEST(LineJson, MissingKeysReadAsDefaults) {
    HostDocument doc;
    // "X": 1 becomes 1000, and the second point has no "Y", which reads as 0, giving (3000, 0).
    auto* poly = ReadJsonInto<HostPolyLine>(doc, R"({"Type": 4, "Points": [{"X": 1, "Y": 2}, {"X": 3}]})");
    EXPECT_EQ(poly->GetLineType(), TKELineType::iiSolid);
    EXPECT_EQ(poly->GetFromType(), TKELTermType::ttNone);
    EXPECT_EQ(poly->GetToType(), TKELTermType::ttNone);
    EXPECT_EQ(poly->BaseSizeFrom(), 500);  // a missing size reads as 0, clamped
    EXPECT_EQ(poly->BaseSizeTo(), 500);
    EXPECT_EQ(poly->Points(), (Points{{1000, 2000}, {3000, 0}}));
    // The bounds span the extremes of both points: x from 1000 to 3000 and y from 0 to 2000.
    EXPECT_EQ(poly->BoundsRect(), Types::TKELRect(1000, 0, 3000, 2000));
    EXPECT_FALSE(poly->IsVisible());  // no "Options": no flag set

    auto* line = ReadJsonInto<HostLine>(doc, R"({"Type": 2})");
    EXPECT_EQ(line->GetLineType(), TKELineType::iiSolid);
    // A line read without "Points" still reports two points.
    EXPECT_EQ(line->NumPoints(), 2);
}

// Line type 12 and terminator 12 are one past the largest accepted ordinal, 11, and negative
// values are refused too. Each read must throw EKELError, and the item's JSON must equal what it
// was before, so a refused read changes no field, not even the "ID" given alongside.
TEST(LineJson, UnknownOrdinalsAreRefusedAndLeaveTheItemAlone) {
    struct Case {
        const char* text;
        bool line;
    };
    // clang-format off
    const Case cases[] = {
        {R"({"Type": 2, "ID": "L", "LineType": 12})", true},
        {R"({"Type": 2, "ID": "L", "LineType": -1})", true},
        {R"({"Type": 4, "ID": "P", "LineType": 99})", false},
        {R"({"Type": 4, "ID": "P", "FromType": 12})", false},
        {R"({"Type": 4, "ID": "P", "ToType": -3})", false},
    };
    // clang-format on
    for (const auto& c : cases) {
        HostDocument doc;
        TLVXBaseItem* item = c.line ? static_cast<TLVXBaseItem*>(doc.CreateItem<HostLine>())
                                    : doc.CreateItem<HostPolyLine>(std::int32_t{2});
        // Captured before the read so that any partial change would show in the comparison.
        const std::string before = item->WriteJson().ToString();
        EXPECT_THROW(item->ReadJson(Persistence::kFormatVersion, Json::TJsonObject::Parse(c.text)), EKELError)
            << c.text;
        EXPECT_EQ(item->WriteJson().ToString(), before) << c.text;
    }
}

TEST(LineJson, MoreVerticesThanARecordHoldsAreRefused) {
    // Only the count matters: bare numbers keep the document small.
    std::string points;
    // Runs kMaxVertices + 1 times, one vertex over the limit.
    for (std::int32_t i = 0; i <= TLVXBasePolyLine::kMaxVertices; ++i) points += "0,";
    // Drops the trailing comma.
    points.pop_back();
    HostDocument doc;
    auto* poly = doc.CreateItem<HostPolyLine>(std::int32_t{2});
    // The format version 3200 is passed directly here rather than through kFormatVersion.
    EXPECT_THROW(poly->ReadJson(3200, Json::TJsonObject::Parse(R"({"Type": 4, "Points": [)" + points + "]}")),
                 EKELError);
    // The refused read leaves the item's existing two points in place.
    EXPECT_EQ(poly->NumPoints(), 2);
}

// ------------------------------------------------------------------ binary

TEST(LineBinary, RoundTripKeepsEveryField) {
    Drawing d;
    // Each item is written, rebuilt from its binary record in a fresh document and written again,
    // and the bytes must match.
    for (TLVXBaseItem* source : {static_cast<TLVXBaseItem*>(d.line), static_cast<TLVXBaseItem*>(d.poly)}) {
        const auto record = Record(*source);
        HostDocument other;
        Persistence::TKELReader reader(record);
        std::vector<TLVXBaseItem*> items;
        {
            ReadBracket reading(other);
            other.AddLayer();
            items = other.CreateElementFromStream(reader, Persistence::kFormatVersion, Types::TKELReadType::rdNormal, 1);
        }
        ASSERT_EQ(items.size(), 1u);
        // The reader must be at its end, so the rebuilt item consumed exactly its own record, no
        // more and no less.
        EXPECT_TRUE(reader.AtEnd());
        EXPECT_EQ(Record(*items[0]), record) << source->GetID();
        EXPECT_EQ(items[0]->GetID(), source->GetID());
        EXPECT_EQ(items[0]->BoundsRect(), source->BoundsRect());
        EXPECT_EQ(items[0]->WriteJson().ToString(), source->WriteJson().ToString());
    }
}

TEST(LineBinary, OwnFieldsFollowTheCommonRecord) {
    Drawing d;
    const auto lineRecord = Record(*d.line);
    // A line's own field is its line type, a little-endian Int32 at the very end: 11 for ii411.
    const std::vector<std::uint8_t> lineTail(lineRecord.end() - 4, lineRecord.end());
    EXPECT_EQ(lineTail, (std::vector<std::uint8_t>{11, 0, 0, 0}));

    // The whole polyline record is 128 bytes. The common part takes 4+4+12+2+4+4+4+4+2, with the
    // name as one byte plus its 11 characters. Four points take 16 bytes each, and the own fields
    // take 24.
    const auto polyRecord = Record(*d.poly);
    const std::vector<std::uint8_t> polyTail(polyRecord.end() - 24, polyRecord.end());
    // clang-format off
    const std::vector<std::uint8_t> expected = {
        1, 0, 0, 0,                 // line type ii0505, Int32
        8, 0,                       // start terminator ttFillRhombus, 16-bit
        11, 0,                      // end terminator ttCross, 16-bit
        0x44, 0x33, 0x22, 0x11,     // start colour, ARGB little-endian
        0xCC, 0xDD, 0xEE, 0xFF,     // end colour
        0x3A, 0x30, 0, 0,           // start size 12346
        0x09, 0x03, 0, 0,           // end size 777
    };
    // clang-format on
    EXPECT_EQ(polyTail, expected);
    // kind, number, "Polyline002", layer, colour, pen, angle, options, count, 4 points, own fields
    EXPECT_EQ(polyRecord.size(), 4u + 4u + (1u + 11u) + 2u + 4u + 4u + 4u + 4u + 2u + 4u * 16u + 24u);
}

TEST(LineBinary, DamagedRecordsRaise) {
    Drawing d;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> record;
    };
    auto record = Record(*d.poly);
    auto truncated = record;
    // Drops the last byte, cutting the end size short.
    truncated.pop_back();
    auto badTerminator = record;
    // The start terminator sits 4 bytes into the 24-byte tail, and 12 is one past ttCross at 11.
    badTerminator[record.size() - 24 + 4] = 12;
    auto badLineType = Record(*d.line);
    // Sets the low byte of the line's type to 255.
    badLineType[badLineType.size() - 4] = 0xFF;
    const Case cases[] = {
        {"truncated polyline", truncated},
        {"unknown terminator", badTerminator},
        {"unknown line type", badLineType},
    };
    for (const auto& c : cases) {
        HostDocument other;
        Persistence::TKELReader reader(c.record);
        // The bracket lives inside the loop, so each case reads into its own fresh document.
        ReadBracket reading(other);
        EXPECT_THROW(other.CreateElementFromStream(reader, 3200, Types::TKELReadType::rdNormal, 1),
                     Persistence::EKELBinaryError)
            << c.name;
    }
}

TEST(LineBinary, OutOfRangeSizesAreClamped) {
    Drawing d;
    auto record = Record(*d.poly);
    // The start size sits 8 bytes from the end, just before the 4-byte end size.
    const std::size_t sizeFrom = record.size() - 8;
    // FF FF FF 7F little-endian is 2147483647, the largest Int32, which must be clamped down to
    // 50000.
    record[sizeFrom] = 0xFF, record[sizeFrom + 1] = 0xFF, record[sizeFrom + 2] = 0xFF, record[sizeFrom + 3] = 0x7F;
    HostDocument other;
    Persistence::TKELReader reader(record);
    const auto items = other.CreateElementFromStream(reader, 3200, Types::TKELReadType::rdNormal, 1);
    EXPECT_EQ(static_cast<HostPolyLine*>(items[0])->BaseSizeFrom(), 50000);
}

TEST(LineBinary, PasteMovesSelectsAndRenumbers) {
    Drawing d;
    for (TLVXBaseItem* source : {static_cast<TLVXBaseItem*>(d.line), static_cast<TLVXBaseItem*>(d.poly)}) {
        SCOPED_TRACE(source->GetID());
        const auto record = Record(*source);
        HostDocument target;
        // Eleven numbers are drawn, so the next one handed out is 12.
        for (int i = 0; i < 11; ++i) target.NextID();  // the next number is 12
        Persistence::TKELReader reader(record);
        target.BeginRead(true);
        // With rdPaste the item is renumbered and moved, which the checks below require.
        const auto items = target.CreateElementFromStream(reader, 3200, Types::TKELReadType::rdPaste, 1);
        target.EndRead(false);
        ASSERT_EQ(items.size(), 1u);
        auto* pasted = items[0];
        EXPECT_EQ(pasted->GetInID(), 12);
        // The name is the type's name with the number padded to three digits, replacing the
        // source's ID, the line's "Leader" included.
        EXPECT_EQ(pasted->GetID(), Utils::NameItem(source->GetItemType()) + "012");
        ASSERT_EQ(pasted->NumPoints(), source->NumPoints());
        for (std::int32_t i = 1; i <= source->NumPoints(); ++i)
            EXPECT_EQ(pasted->GetPoint(i), TKELPto(source->GetPoint(i).bX + 2000, source->GetPoint(i).bY + 2000));
        auto bounds = source->BoundsRect();
        // The bounds must move by the same offset as the points.
        bounds.Offset(2000, 2000);
        EXPECT_EQ(pasted->BoundsRect(), bounds);
        // After the paste, the pasted item is the only selection.
        ASSERT_EQ(target.GetSelectionCount(), 1);
        EXPECT_EQ(target.GetSelection(1), pasted);
    }
}

TEST(LineBinary, UndoingADeletionRebuildsThePolyline) {
    Drawing d;
    const std::string before = d.poly->WriteJson().ToString();
    // Deleting leaves only the line.
    d.doc.DeleteItem(d.poly, true);
    ASSERT_EQ(d.doc.GetItemsCount(), 1);
    d.doc.Undo();
    // Undo restores the count of two, and the restored object must be a HostPolyLine whose JSON
    // equals the text captured before the deletion.
    ASSERT_EQ(d.doc.GetItemsCount(), 2);
    auto* rebuilt = dynamic_cast<HostPolyLine*>(d.doc.GetItem(2));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->WriteJson().ToString(), before);
    // Older commands on the polyline now act on the rebuilt object.
    d.doc.Undo();
    // 2500 differs from the 777 that Drawing set, so the earlier command was reverted on the
    // rebuilt object.
    EXPECT_EQ(rebuilt->BaseSizeTo(), 2500);
}

}  // namespace
