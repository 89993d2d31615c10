/*
 * Checks that a document survives JSON and binary saving and loading. Helpers copy a host's save
 * and load loops, and FillDrawing moves stored fields away from their defaults. Most tests reload
 * a copy and compare its output with the original's. LoadJson and LoadBinary both wrap reading in
 * BeginRead and EndRead, and the binary reader must take the sections in the order SaveBinary
 * wrote them. Further cases cover old versions, missing keys, cut or forged streams, pasting with
 * renumbering, and counter stepping and saturation.
 */
#include <gtest/gtest.h>

#include "document/counter.h"
#include "document/data_object.h"
#include "document/dim_style.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/page_objects.h"
#include "document/print_info.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "../document/test_host.h"

namespace {

using namespace Kel::Testing;
using Json::TJsonObject;
using Types::TKELEditorMode;
using Types::TKELPto;

// The host's loading loop, as a host writes it.
void LoadJson(TestDocument& doc, const std::string& text) {
    const auto json = TJsonObject::Parse(text);
    // A full load passes false here, where the paste test passes true, and every read below
    // happens between this call and EndRead.
    doc.BeginRead(false);
    doc.ReadJson(json);
    const auto items = json.GetArray("Items");
    for (std::size_t i = 0; i < items.Count(); ++i) {
        const auto object = items.GetObject(i);
        TLVXBaseItem* item = nullptr;
        // Types other than these three take the continue branch, so item is never null when it is
        // read below.
        switch (object.GetEnum<TKELItemType>("Type")) {
            case TKELItemType::itLine: item = doc.CreateItem<TestLine>(); break;
            case TKELItemType::itPolyLine: item = doc.CreateItem<TestPolyline>(); break;
            case TKELItemType::itRectangle: item = doc.CreateItem<TestRect>(); break;
            default: continue;
        }
        // The version comes from the header read just above, so version-dependent keys such as
        // Angle are taken as the file's own version defines them.
        item->ReadJson(doc.GetReadedVer(), object);
        item->UpdateBounds();
    }
    // Closes the read that BeginRead opened; the tests then expect a document that is not marked
    // modified.
    doc.EndRead(true);
}

// The sections go out in a fixed order: header, document data, an Int32 item count, then each item
// in document order. LoadBinary must read them back in exactly this order.
std::vector<std::uint8_t> SaveBinary(const TestDocument& doc) {
    Persistence::TKELWriter w;
    doc.WriteBaseData(w);
    doc.WriteData(w);
    w.WriteInt32(doc.GetItemsCount());
    for (const auto& item : doc.Items()) item->WriteData(w);
    // Moving out of the writer hands over its buffer.
    return std::move(w).Release();
}

void LoadBinary(TestDocument& doc, const std::vector<std::uint8_t>& bytes) {
    Persistence::TKELReader r(bytes);
    doc.BeginRead(false);
    doc.ReadBaseData(r);
    doc.ReadData(r);
    // This reads back the Int32 count that SaveBinary wrote before the items.
    const std::size_t count = r.ReadCount32(4);
    doc.CreateElementFromStream(r, doc.GetReadedVer(), Types::TKELReadType::rdNormal, count);
    doc.EndRead(true);
}

// A drawing that sets every stored field to something other than its default.
void FillDrawing(TestDocument& doc) {
    // Drawing mode is needed for the drawing scale to be kept, because labels read any scale as 1.
    doc.SetEditorMode(TKELEditorMode::emDrawing);
    doc.SetUnits(Types::TKELUnits::unCM);
    auto& m = doc.Measure();
    m.SetDrawScale(50);
    m.fAuthor = "Ana";
    m.fTitle = "Plan";
    m.fPromoter = "City";
    m.fPlanNumber = 7;
    m.SetWidth(12.5f);
    m.SetMarLeft(0.25f);
    doc.Settings().fTermSize = 3000;
    doc.BackSurf().fColor = 0xFF102030u;
    doc.BackSurf().fStyle = Types::TKELBackStyle::biGradVer;
    auto* style = doc.AddDimStyle("Thin");
    style->SetHeadSize(2.0f);
    style->SetPrefix("R");
    auto* counter = doc.AddCounter();
    counter->fName = "Serial";
    counter->SetNumFrom(10);
    counter->SetNumTo(99);
    counter->fFormat = "000";
    doc.Data().fType = TKELDataType::dtyJson;
    doc.Data().fSaveJson = true;
    doc.Data().fJson = R"({"rows":[{"a":1}]})";
    doc.Data().fDataSel = "rows";
    TLVXLayer* layer = doc.AddLayer();
    layer->SetName("Walls");
    layer->SetOptions({Types::TKELayerOp::lopVisible, Types::TKELayerOp::lopImage});
    layer->fArrayB = {9, 8, 7};
    auto* line = doc.CreateItem<TestLine>();
    // In centimetres, 42 base units are 0.0042 cm. Three decimals store that as 0.004, which reads
    // back as 40, so the JSON round trip checks that loss while the binary one keeps 42.
    line->AssignPoints({{25000, -5000}, {12345670, 42}});
    line->SetColor(0x80FF0000u);
    line->SetLayer(layer);
    auto* poly = doc.CreateItem<TestPolyline>();
    poly->AssignPoints({{0, 0}, {1000, 2000}, {3000, 0}, {-7000, 5000}});
    poly->SetPenWidth(0.35f);
    poly->SetOptions({Types::TKELayerOp::lopVisible});
    auto* rect = doc.CreateItem<TestRect>();
    rect->AssignPoints({{100, 200}, {300, 400}});
    rect->SetFilled(false);
    rect->SetBackColor(0xFF00FF00u);
}

// A new document has version 3200, label mode, unit 0 and a single base layer. It writes no
// DimStyles key but does write empty Symbols, Counters and Items arrays.
TEST(Formats, NewDocumentJsonFrame) {
    TestDocument doc;
    const auto json = doc.GetJson();
    EXPECT_EQ(json.GetInt("Version"), 3200);
    EXPECT_EQ(json.GetInt("EditorMode"), 0);
    EXPECT_EQ(json.GetInt("Units"), 0);
    EXPECT_EQ(json.GetArray("Layers").Count(), 1u);
    EXPECT_FALSE(json.Has("DimStyles"));
    EXPECT_TRUE(json.GetArray("Symbols").IsEmpty());
    EXPECT_TRUE(json.GetArray("Counters").IsEmpty());
    EXPECT_TRUE(json.GetArray("Items").IsEmpty());
    // Compact output has no line breaks; the indented form uses newlines and tabs.
    EXPECT_EQ(doc.GetJsonString(true).find('\n'), std::string::npos);
    EXPECT_NE(doc.GetJsonString(false).find("\n\t\"Measures\": {\n\t\t"), std::string::npos);
}

TEST(Formats, JsonRoundTripKeepsEveryField) {
    TestDocument doc;
    FillDrawing(doc);
    const std::string text = doc.GetJsonString(false);
    TestDocument copy;
    LoadJson(copy, text);
    // Saving the reloaded copy must give the same text byte for byte, which shows that no field is
    // dropped or reformatted.
    EXPECT_EQ(copy.GetJsonString(false), text);
    EXPECT_EQ(copy.Measure().fDrawScale, 50);
    EXPECT_EQ(copy.GetItem(1)->GetPoint(2), TKELPto(12345670, 40));  // 3 decimals of a centimetre
    EXPECT_EQ(copy.GetItem(1)->GetLayer()->GetName(), "Walls");
    EXPECT_EQ(copy.GetCounterCount(), 1);
    // Two styles means the new document's own style plus the "Thin" style that FillDrawing added.
    EXPECT_EQ(copy.GetDimStylesCount(), 2);
    EXPECT_EQ(copy.Data().fJson, doc.Data().fJson);
    EXPECT_FALSE(copy.GetModified());
}

// A site plan holds true-size coordinates of hundreds of metres; three
// decimals of a millimetre are whole micrometres and must come back exactly.
TEST(Formats, JsonKeepsMicrometresOfLargeCoordinates) {
    TestDocument doc;
    doc.SetEditorMode(TKELEditorMode::emDrawing);
    auto* line = doc.CreateItem<TestLine>();
    // With the default unit of millimetres, three decimals are whole base units, so values past
    // two billion must come back without rounding.
    line->AssignPoints({{123456789, -98765431}, {2000000001, 7}});
    TestDocument copy;
    LoadJson(copy, doc.GetJsonString(true));
    EXPECT_EQ(copy.GetItem(1)->GetPoint(1), TKELPto(123456789, -98765431));
    EXPECT_EQ(copy.GetItem(1)->GetPoint(2), TKELPto(2000000001, 7));
}

TEST(Formats, BinaryRoundTripIsExact) {
    TestDocument doc;
    FillDrawing(doc);
    const auto bytes = SaveBinary(doc);
    TestDocument copy;
    LoadBinary(copy, bytes);
    // Saving the copy must give the very same bytes.
    EXPECT_EQ(SaveBinary(copy), bytes);
    EXPECT_EQ(copy.GetItem(1)->GetPoint(2), TKELPto(12345670, 42));  // binary keeps base units
    EXPECT_EQ(copy.GetJsonString(true), doc.GetJsonString(true));
}

TEST(Formats, BinaryHeaderStartsWithVersionModeUnitsAngle) {
    TestDocument doc;
    Persistence::TKELWriter w;
    doc.WriteBaseData(w);
    const auto& b = w.Buffer();
    ASSERT_GT(b.size(), 13u);
    // 0x80 0x0C is 3200 in little-endian order, followed by three zero Int32 values: mode, units
    // and angle of a new document.
    EXPECT_EQ((std::vector<std::uint8_t>(b.begin(), b.begin() + 12)),
              (std::vector<std::uint8_t>{0x80, 0x0C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(b[12], doc.Measure().fLabelName.size());  // the length-prefixed label name follows
}

TEST(Formats, BinaryVersion3000HasNoAngleAndA32BitScale) {
    TestDocument doc;
    doc.BackSurf().fColor = 0xFF123456u;
    doc.Settings().fLinkGap = 7000;
    Persistence::TKELWriter w;
    doc.WriteBaseData(w);
    const auto& current = w.Buffer();
    // Find where the drawing scale sits in the current layout.
    Persistence::TKELReader probe(current);
    // The skips follow the current layout field by field: three Int32, three strings, ten Int32,
    // one Int16 and one string. After them the reader stands at the drawing scale.
    for (int i = 0; i < 3; ++i) probe.ReadInt32();
    for (int i = 0; i < 3; ++i) probe.ReadString();
    for (int i = 0; i < 10; ++i) probe.ReadInt32();
    probe.ReadInt16();
    probe.ReadString();
    const std::size_t scaleAt = probe.Position();
    // The current layout stores the scale of a new document, 1, in eight bytes.
    ASSERT_EQ(probe.ReadInt64(), 1);
    // The old layout: version 3000, no angle, a 4-byte scale.
    std::vector<std::uint8_t> old = {0xB8, 0x0B, 0, 0};                  // 3000
    // Mode and units are copied, and bytes 8 to 12, the angle, are left out.
    old.insert(old.end(), current.begin() + 4, current.begin() + 8);     // mode, units
    old.insert(old.end(), current.begin() + 12, current.begin() + static_cast<std::ptrdiff_t>(scaleAt));
    old.insert(old.end(), {1, 0, 0, 0});                                 // scale 1 as Int32
    // The bytes after the scale are copied unchanged, so the background colour and link gap
    // checked below test that the shorter layout still lines up.
    old.insert(old.end(), current.begin() + static_cast<std::ptrdiff_t>(scaleAt) + 8, current.end());
    TestDocument copy;
    Persistence::TKELReader r(old);
    copy.ReadBaseData(r);
    // The reader must use up exactly the old layout, neither stopping short nor running past its
    // end.
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(copy.GetReadedVer(), 3000);
    EXPECT_EQ(copy.GetAngle(), Types::TKELAngle::ag0);
    EXPECT_EQ(copy.Measure().fDrawScale, 1);
    EXPECT_EQ(copy.BackSurf().fColor, 0xFF123456u);
    EXPECT_EQ(copy.Settings().fLinkGap, 7000);
}

// A new document is in label mode. Its WriteData leaves out the dimension styles, so the "Extra"
// style added here does not reach the scratch copy, which keeps only its own single style.
TEST(Formats, LabellingWritesNoDimensionStyles) {
    TestDocument doc;
    doc.AddDimStyle("Extra");
    Persistence::TKELWriter w;
    doc.WriteData(w);
    Persistence::TKELReader r(w.Buffer());
    const auto layers = r.ReadInt32();
    EXPECT_EQ(layers, 1);
    // Skip the base layer record by reading it into a scratch document.
    TestDocument scratch;
    Persistence::TKELReader again(w.Buffer());
    scratch.ReadData(again);
    EXPECT_EQ(scratch.GetDimStylesCount(), 1);
}

TEST(Formats, OldVersionsAndMissingKeys) {
    struct Case {
        const char* name;
        std::string json;
        std::function<void(TestDocument&)> check;
    };
    const std::vector<Case> cases = {
        {"version 3000 has no label angle", R"({"Version":3000,"Angle":1})",
         [](TestDocument& d) { EXPECT_EQ(d.GetAngle(), Types::TKELAngle::ag0); }},
        {"version 3100 has it", R"({"Version":3100,"Angle":1})",
         [](TestDocument& d) { EXPECT_EQ(d.GetAngle(), Types::TKELAngle::ag90); }},
        {"labels ignore a drawing scale", R"({"Version":3200,"EditorMode":0,"Measures":{"DrawScale":100}})",
         [](TestDocument& d) { EXPECT_EQ(d.Measure().fDrawScale, 1); }},
        {"drawings keep it", R"({"Version":3200,"EditorMode":2,"Measures":{"DrawScale":100}})",
         [](TestDocument& d) { EXPECT_EQ(d.Measure().fDrawScale, 100); }},
        {"an item without options is hidden", R"({"Version":3200,"Items":[{"Type":2}]})",
         [](TestDocument& d) {
             // An item with no Options key gets an empty option set, so it is hidden.
             ASSERT_EQ(d.GetItemsCount(), 1);
             EXPECT_TRUE(d.GetItem(1)->GetOptions().IsEmpty());
         }},
        {"next number continues after the highest read",
         R"({"Version":3200,"Items":[{"Type":2,"InID":4},{"Type":2,"InID":9},{"Type":2,"InID":2}]})",
         [](TestDocument& d) { EXPECT_EQ(d.CreateItem<TestLine>()->GetInID(), 10); }},
        {"a drawing without layers still has a base layer", R"({"Version":3200,"Layers":[]})",
         [](TestDocument& d) { EXPECT_EQ(d.GetLayersCount(), 1); }},
        {"a small terminator grows to half a millimetre", R"({"Settings":{"TermSize":0.1,"LinkGap":-3}})",
         [](TestDocument& d) {
             // 0.1 mm is 100 base units, which is raised to the 500 minimum, and a negative link
             // gap is clamped to 0.
             EXPECT_EQ(d.Settings().fTermSize, 500);
             EXPECT_EQ(d.Settings().fLinkGap, 0);
         }},
        {"points follow the stored unit", R"({"Version":3200,"Units":2,"Items":[{"Type":2,"Points":[{"X":2.5,"Y":1}]}]})",
         [](TestDocument& d) { EXPECT_EQ(d.GetItem(1)->GetPoint(1), TKELPto(25000, 10000)); }},
    };
    // Each case loads into a fresh document, so no case sees another's state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument doc;
        LoadJson(doc, c.json);
        c.check(doc);
    }
}

TEST(Formats, DamagedBinaryIsRejectedCleanly) {
    TestDocument doc;
    FillDrawing(doc);
    const auto bytes = SaveBinary(doc);
    // Each cut point is checked on its own, from an empty stream to one byte short. Each must
    // throw the general EKELError.
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{40}, bytes.size() / 2, bytes.size() - 1}) {
        TestDocument copy;
        EXPECT_THROW(LoadBinary(copy, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut)), EKELError)
            << "cut at " << cut;
    }
    auto forged = bytes;
    // Bytes 12 onward hold the label name's length in the header, so this forges a string length
    // far larger than the stream. The reader must throw EKELBinaryError rather than read past the
    // end.
    forged[12] = 0xFF;  // a string length far beyond the stream
    forged[13] = 0xFF;
    forged[14] = 0x7F;
    TestDocument copy;
    EXPECT_THROW(LoadBinary(copy, forged), Persistence::EKELBinaryError);
}

TEST(Formats, PasteRenumbersAndRenames) {
    TestDocument doc;
    auto* line = doc.CreateItem<TestLine>();
    for (int i = 0; i < 10; ++i) doc.NextID();
    line->SetInID(5);
    Persistence::TKELWriter w;
    line->WriteData(w);
    Persistence::TKELReader r(w.Buffer());
    // WriteData puts the item type first. The test reads it off itself before ReadData, which then
    // reads the rest of the record.
    ASSERT_EQ(r.ReadInt32(), static_cast<std::int32_t>(TKELItemType::itLine));
    doc.BeginRead(true);
    auto* pasted = doc.CreateItem<TestLine>();
    // With rdPaste the stored number 5 is not kept; the item takes a fresh number from the
    // document's sequence, which the ten NextID calls moved forward.
    pasted->ReadData(3200, r, Types::TKELReadType::rdPaste);
    doc.EndRead(false);
    EXPECT_EQ(pasted->GetInID(), 12);
    // The ID text is rebuilt from the new number, padded to three digits.
    EXPECT_EQ(pasted->GetID(), "Line012");
}

TEST(Formats, CountersAdvanceAndFormat) {
    TestDocument doc;
    auto* c = doc.AddCounter();
    c->SetNumFrom(8);
    c->SetNumTo(11);
    c->SetRepeat(2);
    c->fBefore = "N-";
    c->fFormat = "000";
    c->Reset();
    // Reset shows the first value: the prefix "N-", then 8 padded by "000" to three digits.
    EXPECT_EQ(c->fValue, "N-008");
    std::vector<std::string> seen;
    for (int i = 0; i < 9; ++i) {
        seen.push_back(c->fValue);
        c->Next();
    }
    // Each value repeats twice, and once 11 is used up the counter stays on 11 instead of
    // wrapping.
    EXPECT_EQ(seen, (std::vector<std::string>{"N-008", "N-008", "N-009", "N-009", "N-010", "N-010", "N-011",
                                              "N-011", "N-011"}));
    // 8 labels, from 4 values (8 to 11) times a repeat of 2.
    EXPECT_EQ(c->fNumLabs, 8);
    c->MoveTo(4);
    // Counting labels from 1, labels 1 and 2 show 8 and labels 3 and 4 show 9, so moving to label
    // 4 gives 9.
    EXPECT_EQ(c->fCounter, 9);
    EXPECT_EQ(FormatIntegerPattern(1234567, "#,##0"), "1,234,567");
    // The zero padding applies to the digits, and the minus sign is put in front of them.
    EXPECT_EQ(FormatIntegerPattern(-5, "00"), "-05");
    // A counter name that does not exist gives an empty string, not an error.
    EXPECT_EQ(doc.CounterValue("missing"), "");
}

// A counter read from a file may span the whole 64-bit range; the label
// count saturates rather than overflowing.
TEST(Formats, CounterOverHugeRangesSaturates) {
    TestDocument doc;
    auto* c = doc.AddCounter();
    c->SetNumFrom(INT64_MIN);
    c->SetNumTo(INT64_MAX);
    c->SetRepeat(255);
    // The full 64-bit span times a repeat of 255 is far beyond Int32, so the label count is capped
    // at INT32_MAX.
    EXPECT_EQ(c->fNumLabs, INT32_MAX);
    // A counter only counts up: a step below 1 is refused, nothing changes.
    EXPECT_THROW(c->SetStep(-1), EKELArgumentOutOfRange);
    EXPECT_EQ(c->fNumLabs, INT32_MAX);
}

}  // namespace
