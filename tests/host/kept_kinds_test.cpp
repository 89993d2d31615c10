// Drawings that hold item kinds this build does not implement yet: they
// load, keep what belongs to those kinds byte for byte through every
// conversion, use the common record, draw nothing for them, and refuse
// damaged records with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/item_kinds.h"
#include "document/kept_item.h"
#include "document/layer.h"
#include "document/print_info.h"
#include "host/drawing_summary.h"
#include "host/host_document.h"
#include "host/host_errors.h"
#include "json/base64.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "host_fixtures.h"

namespace {

using namespace Kel;
using Kel::Testing::HostDocument::ExpectRefused;
using Kel::Host::THostLabel;
using Types::TKELItemType;
using json = nlohmann::ordered_json;

// One drawing item of a kind this build keeps without drawing: a name for traces, its kind, how
// many points it carries, its own JSON keys as text, and the binary bytes it owns. An empty record
// means the item has no bytes of its own, and KeptItem then writes no record key at all.
struct KeptCase {
    const char* name;
    TKELItemType kind;
    int points;
    const char* ownKeys;                // the kind's own JSON keys, in file order
    std::vector<std::uint8_t> record;   // the kind's own binary bytes, if any
};

// The cases cover non-ASCII text and escapes, nested objects and arrays, nulls, ten points, empty
// key sets and bytes from 0 to 0xFF. Table, nutrition score and package each appear more than
// once, so KeptOf finds only the first of them in document order; rank, polytext and level appear
// once each.
std::vector<KeptCase> KeptCases() {
    return {
        {"rank", TKELItemType::itRank, 2,
         R"({"Text":"Grüße, 世界","Font":{"Name":"DejaVu Sans","Size":12.5,"Bold":true},"Align":2})", {}},
        {"polytext", TKELItemType::itPolyText, 2, R"({"Text":"first line\nsecond \"line\"","Width":40.25,"Spacing":[1,1.5]})",
         {}},
        {"table with its own bytes", TKELItemType::itTable, 3, R"({"Terminators":[1,0]})", {1, 2, 3, 0, 0xFF, 0x80, 7}},
        {"level with ten points", TKELItemType::itLevel, 10, R"({"Style":0,"Text":"<> mm","Lines":[[1,2],[3,null]]})", {}},
        {"nutrition score, fill keys and all", TKELItemType::itNutriScore, 2,
         R"({"Filled":true,"FillColor":{"R":200,"G":200,"B":200,"A":128},"FileName":"logo.png","Embedded":true,"Data":"iVBORw0KGgo="})",
         {}},
        {"table with a GUID and a scale", TKELItemType::itTable, 2,
         R"({"Stars":4,"Symbol":"{6B29FC40-CA47-1067-B31D-00DD010662DA}","Scale":1.5})", {}},
        {"nutri-score with its own bytes only", TKELItemType::itNutriScore, 2, "{}", {'{', '\\', 'r', 't', 'f', '1', '}'}},
        {"package with keys of its own", TKELItemType::itPackage, 2, R"({"ArrowSize":2.5})", {}},
        {"table", TKELItemType::itTable, 2, R"({"Cells":[["a","b"],["c",""]],"Header":true})", {}},
        {"package without own values", TKELItemType::itPackage, 2, "{}", {}},
    };
}

// An item object in the writer's own form: the common keys in their order,
// then the kind's keys, then its binary bytes.
json KeptItem(const KeptCase& c, std::int64_t number, std::int64_t layer) {
    // The json type is ordered_json, so keys keep the order they are set in here, and the round
    // trip test compares that text character for character.
    json item;
    item["Type"] = static_cast<int>(c.kind);
    item["TypeName"] = Utils::NameItem(c.kind);
    item["InID"] = number;
    item["ID"] = Utils::NameItem(c.kind) + std::to_string(number);
    item["Layer"] = layer;
    // None of the cases is itSymbol, so every item built here carries angle, colour and pen width.
    if (c.kind != TKELItemType::itSymbol) {
        item["Angle"] = 1;
        // With alpha in the top byte these channels read back as 0xFF0A141E (A 255, R 10 = 0x0A, G
        // 20 = 0x14, B 30 = 0x1E), the value TheCommonRecordIsReadAndUsed expects.
        item["Color"] = {{"R", 10}, {"G", 20}, {"B", 30}, {"A", 255}};
        item["PenWidth"] = 0.35;
    }
    item["Options"] = {{"Visible", true}, {"Print", false}, {"Selectable", true}, {"Export", true}};
    item["Points"] = json::array();
    // Point k lies at X = 12.5 + 3k and Y = 20, or 27.25 for odd k: two points give (12.5, 20) and
    // (15.5, 27.25), and ten points reach X = 39.5.
    for (int k = 0; k < c.points; ++k)
        item["Points"].push_back({{"X", 12.5 + 3.0 * k}, {"Y", 20.0 + (k % 2 ? 7.25 : 0.0)}});
    const json own = json::parse(c.ownKeys);
    // Own keys follow the common ones in parsed order; a key that repeated a common key would
    // replace that value in its place instead of adding a second entry.
    for (const auto& [key, value] : own.items()) item[key] = value;
    // The record goes last, Base64-encoded, and only when the case has bytes.
    if (!c.record.empty()) item[Base::TLVXKeptItem::kRecordKey] = Json::EncodeBase64(c.record);
    return item;
}

// A drawing of a line and a rectangle, on two layers, with the kept items
// placed between them, as the writer would have written it.
std::string Drawing(const std::vector<KeptCase>& kept) {
    // The built line and rectangle come from the host itself, so their JSON is exactly what its
    // writer produces.
    THostLabel doc;
    doc.SetEditorMode(Types::TKELEditorMode::emDrawing);
    doc.AddLayer()->SetName("Notes");
    doc.NewLine(10'000, 10'000, 50'000, 10'000);
    doc.NewRectangle(5'000, 5'000, 50'000, 40'000);
    // The host's own output is the starting point and only the kept items are spliced in, so
    // everything else stays as the writer gave it.
    json root = json::parse(doc.ToJsonText(true));
    json& items = root["Items"];
    std::int64_t number = 10;
    for (const auto& c : kept) {
        // Each item is inserted at index 1, right after the line, so the kept items end up between
        // line and rectangle in reverse case order: for three cases, line, third, second, first,
        // rectangle. Item numbers start at 10, and Layer alternates with their parity, 0 for even
        // and 1 for odd.
        items.insert(items.begin() + 1, KeptItem(c, number, number % 2));
        ++number;
    }
    // Every round trip compares the host's output to this string, so it serves as both input and
    // expected output and must match the writer's text form exactly.
    return Json::TJsonObject(root).ToIndentedString();
}

std::vector<std::uint8_t> ToBytes(const std::string& text) { return {text.begin(), text.end()}; }

// std::search returns the start for an empty needle, so an empty needle would count as found in
// any non-empty haystack; the caller checks only non-empty records.
bool Contains(const std::vector<std::uint8_t>& haystack, const std::vector<std::uint8_t>& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// Returns the first kept item of the kind in document order, or nullptr; the dynamic_cast skips
// every built item.
Base::TLVXKeptItem* KeptOf(THostLabel& doc, TKELItemType kind) {
    for (const auto& item : doc.Items())
        if (auto* kept = dynamic_cast<Base::TLVXKeptItem*>(item.get()); kept && kept->GetItemType() == kind) return kept;
    return nullptr;
}

// Each case alone, and then all of them together, must survive JSON to JSON, JSON to binary to
// JSON, binary to binary, and binary to JSON to binary, each compared exactly.
TEST(HostKeptKinds, EveryRoundTripGivesTheSameBytes) {
    std::vector<std::pair<std::string, std::vector<KeptCase>>> drawings;
    for (const auto& c : KeptCases()) drawings.push_back({c.name, {c}});
    drawings.push_back({"all kinds mixed", KeptCases()});
    for (const auto& [name, kept] : drawings) {
        SCOPED_TRACE(name);
        const std::string text = Drawing(kept);
        THostLabel fromJson;
        fromJson.ReadJsonText(text);
        // Two built items plus one per kept case; a kind dropped on load fails here, before any
        // text comparison.
        ASSERT_EQ(fromJson.GetItemsCount(), static_cast<std::int32_t>(2 + kept.size()));
        EXPECT_EQ(fromJson.ToJsonText(false), text) << "JSON -> JSON";

        const auto binary = fromJson.ToBinary();
        for (const auto& c : kept)
            if (!c.record.empty()) EXPECT_TRUE(Contains(binary, c.record)) << "own bytes written as they were";
        THostLabel fromBinary;
        fromBinary.ReadBinary(binary);
        // Reading the binary back must give the original JSON text, so nothing kept may be lost or
        // reordered by the binary form.
        EXPECT_EQ(fromBinary.ToJsonText(false), text) << "JSON -> binary -> JSON";
        EXPECT_EQ(fromBinary.ToBinary(), binary) << "binary -> binary";

        THostLabel again;
        // The JSON is written with true here and false elsewhere; the test expects this form, too,
        // to load back to identical binary.
        again.ReadJsonText(fromBinary.ToJsonText(true));
        EXPECT_EQ(again.ToBinary(), binary) << "binary -> JSON -> binary";
    }
}

// With no kept items the binary must keep the plain layout: a 4-byte item count followed directly
// by each item's WriteData bytes.
TEST(HostKeptKinds, DrawingsOfBuiltKindsKeepTheirPlainBinaryLayout) {
    THostLabel doc;
    doc.ReadJsonText(Drawing({}));
    const auto binary = doc.ToBinary();
    // The item count, 2, directly before the two records that end the file.
    Persistence::TKELWriter records;
    for (const auto& item : doc.Items()) item->WriteData(records);
    // The records end the file, so the 4-byte count starts that many bytes before them; checking
    // its first byte for 2 relies on the low byte coming first.
    const std::size_t countAt = binary.size() - records.Size() - 4;
    EXPECT_EQ(binary[countAt], 2);
    // The records follow the count back to back, with no length or key fields between them.
    EXPECT_TRUE(std::equal(records.Buffer().begin(), records.Buffer().end(), binary.begin() + countAt + 4));
}

TEST(HostKeptKinds, TheCommonRecordIsReadAndUsed) {
    const auto cases = KeptCases();
    THostLabel doc;
    doc.ReadJsonText(Drawing(cases));
    // Rank is the first case, so it carries number 10 and JSON Layer 0, which the test expects as
    // GetLayer(1).
    auto* text = KeptOf(doc, TKELItemType::itRank);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetInID(), 10);
    EXPECT_EQ(text->GetID(), "Rank10");
    EXPECT_EQ(text->GetLayer(), doc.GetLayer(1));
    EXPECT_EQ(text->GetColor(), 0xFF0A141Eu);
    // Angle 1 in the JSON is expected to read as ag90.
    EXPECT_EQ(text->GetAngle(), Types::TKELAngle::ag90);
    EXPECT_FALSE(text->GetOptions().Contains(Types::TKELayerOp::lopPrint));
    EXPECT_TRUE(text->GetOptions().Contains(Types::TKELayerOp::lopVisible));
    // Coordinates are the JSON values times 1000: points (12.5, 20) and (15.5, 27.25) give Left 12
    // 500, Right 15 500 and Bottom 27 250.
    EXPECT_EQ(text->BoundsRect().Left, 12'500);
    EXPECT_EQ(text->BoundsRect().Right, 15'500);
    EXPECT_EQ(text->BoundsRect().Bottom, 27'250);
    auto* paragraph = KeptOf(doc, TKELItemType::itPolyText);
    ASSERT_NE(paragraph, nullptr);
    // Polytext is the second case, so it carries number 11 and JSON Layer 1, expected as
    // GetLayer(2).
    EXPECT_EQ(paragraph->GetLayer(), doc.GetLayer(2));
    // Every stored point stays, whatever count the kind would have.
    auto* dimension = KeptOf(doc, TKELItemType::itLevel);
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(dimension->NumPoints(), 10);
    // Point 9 lies at X = 12.5 + 27 = 39.5, hence 12 500 + 27 000.
    EXPECT_EQ(dimension->BoundsRect().Right, 12'500 + 27'000);
    // Numbering continues after the highest number read.
    EXPECT_GT(doc.NewLine(0, 0, 1, 1)->GetInID(), 10 + static_cast<std::int32_t>(cases.size()) - 1);

    // The summary must list every kept item, the first with the not-drawn status, and give exactly
    // one warning with that status per item.
    const auto summary = Host::DrawingSummary(doc);
    const auto kept = summary.GetArray("kept");
    ASSERT_EQ(kept.Count(), cases.size());
    EXPECT_EQ(kept.GetObject(0).GetString("status"), "kept, not drawn");
    std::size_t warned = 0;
    const auto warnings = summary.GetArray("warnings");
    for (std::size_t i = 0; i < warnings.Count(); ++i)
        warned += warnings.GetString(i).find("kept, not drawn") != std::string::npos;
    EXPECT_EQ(warned, cases.size());
}

TEST(HostKeptKinds, SvgLeavesThemOut) {
    THostLabel mixed;
    mixed.ReadJsonText(Drawing(KeptCases()));
    THostLabel builtOnly;
    builtOnly.ReadJsonText(Drawing({}));
    // The kept items draw nothing: the SVG with all of them equals the SVG of the same drawing
    // without them.
    EXPECT_EQ(mixed.RenderSVG(), builtOnly.RenderSVG());
}

TEST(HostKeptKinds, DeletingOneAndUndoingBringsItBackWhole) {
    // Kinds that appear once among the cases, so that each is found again.
    for (const auto kind : {TKELItemType::itRank, TKELItemType::itPolyText, TKELItemType::itLevel}) {
        SCOPED_TRACE(Utils::NameItem(kind));
        THostLabel doc;
        doc.ReadJsonText(Drawing(KeptCases()));
        auto* kept = KeptOf(doc, kind);
        ASSERT_NE(kept, nullptr);
        // The item's whole JSON before deletion is the yardstick for what undo must bring back.
        const std::string before = kept->WriteJson().ToString();
        const auto count = doc.GetItemsCount();
        doc.DeleteItem(kept, true);
        ASSERT_EQ(doc.GetItemsCount(), count - 1);
        doc.Undo();
        ASSERT_EQ(doc.GetItemsCount(), count);
        auto* back = KeptOf(doc, kind);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->WriteJson().ToString(), before);
    }
}

TEST(HostKeptKinds, CopyingOneIsRefusedAndCopiesNothing) {
    THostLabel doc;
    doc.ReadJsonText(Drawing(KeptCases()));
    // GetItem(1) is the line here; copying it sets the clipboard that the refused copy below must
    // leave untouched.
    doc.SelectItem(doc.GetItem(1));
    doc.CopyToClipboard();
    const auto clipboard = doc.Clipboard();
    doc.SelectItem(KeptOf(doc, TKELItemType::itRank));
    try {
        // Copying a kept item must throw EHostKindError naming the item; reaching FAIL means it
        // was copied.
        doc.CopyToClipboard();
        FAIL() << "copied";
    } catch (const Host::EHostKindError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot copy Rank10"), std::string::npos) << e.what();
    }
    EXPECT_EQ(doc.Clipboard(), clipboard);
}

// A clipboard stream written by this build may end with a kept record: the
// stream's end is the record's end. Anywhere else its end cannot be found.
TEST(HostKeptKinds, StreamsKeepOnlyTheirLastRecord) {
    THostLabel doc;
    doc.ReadJsonText(Drawing({KeptCases()[2]}));  // line, table (own bytes), rectangle
    // The stream is an 8-byte count followed by the chosen items' records in the given order, with
    // no length before any record.
    auto stream = [&](std::initializer_list<std::int32_t> order) {
        Persistence::TKELWriter w;
        w.WriteInt64(static_cast<std::int64_t>(order.size()));
        for (const std::int32_t i : order) doc.GetItem(i)->WriteData(w);
        return std::move(w).Release();
    };
    THostLabel target;
    // Line then table: the kept table is the last record, so the stream's end marks its end and it
    // pastes with its own bytes intact.
    target.SetClipboard(stream({1, 2}));
    target.PasteSelection();
    ASSERT_EQ(target.GetItemsCount(), 2);
    auto* pasted = KeptOf(target, KeptCases()[2].kind);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->OwnRecord(), KeptCases()[2].record);

    THostLabel refused;
    // Table then line: the kept record is followed by another, so its end cannot be found, and
    // paste must fail with nothing added.
    refused.SetClipboard(stream({2, 1}));
    try {
        refused.PasteSelection();
        FAIL() << "pasted";
    } catch (const Host::EHostKindError& e) {
        EXPECT_NE(std::string(e.what()).find("no length"), std::string::npos) << e.what();
    }
    EXPECT_EQ(refused.GetItemsCount(), 0);
}

// ------------------------------------------------------------ damaged files

struct Frame {
    std::vector<std::uint8_t> record;
    std::string keys;
    // With -1 the record's true size is written; any other value is written as given, cut to 32
    // bits, to fake a damaged length.
    std::int64_t length = -1;  // the record's own length unless set
};

// Header and body of an empty drawing, then the framed item layout.
std::vector<std::uint8_t> Framed(const std::vector<Frame>& frames, std::int32_t count = -1) {
    THostLabel empty;
    empty.SetEditorMode(Types::TKELEditorMode::emDrawing);
    empty.AddLayer();
    auto bytes = empty.ToBinary();
    // Drops the empty drawing's trailing 4-byte item count so the framed layout can take its
    // place.
    bytes.resize(bytes.size() - 4);  // its item count, 0
    Persistence::TKELWriter w;
    // INT32_MIN stands where the plain layout's count would be, and the real count follows it.
    w.WriteInt32(std::numeric_limits<std::int32_t>::min());
    // A negative count argument means the number of frames; a value of 0 or more is written as
    // given, to fake an impossible count.
    w.WriteInt32(count >= 0 ? count : static_cast<std::int32_t>(frames.size()));
    for (const auto& f : frames) {
        // Each frame is a 32-bit length, then the record bytes, then the keys written as a string.
        w.WriteInt32(static_cast<std::int32_t>(f.length >= 0 ? f.length : static_cast<std::int64_t>(f.record.size())));
        w.WriteRaw(f.record);
        w.WriteString(f.keys);
    }
    bytes.insert(bytes.end(), w.Buffer().begin(), w.Buffer().end());
    return bytes;
}

// One item's bytes as the plain layout writes them, with no framing.
std::vector<std::uint8_t> RecordOf(const Base::TLVXBaseItem& item) {
    Persistence::TKELWriter w;
    item.WriteData(w);
    return std::move(w).Release();
}

TEST(HostKeptKinds, DamagedBinaryRecordsAreRefusedClearly) {
    THostLabel source;
    // With one case in the drawing, GetItem(1) is the line and GetItem(2) the rank item.
    source.ReadJsonText(Drawing({KeptCases()[0]}));  // line, text (own keys), rectangle
    const auto line = RecordOf(*source.GetItem(1));
    const auto text = RecordOf(*source.GetItem(2));
    const std::string textKeys = KeptOf(source, TKELItemType::itRank)->OwnKeys().ToString();

    // The frames as written load: the cases below differ from it in one thing.
    THostLabel good;
    // The line frame has empty keys and the rank frame its own keys; this well-formed pair must
    // load and give the rank item back with its JSON unchanged.
    good.ReadBinary(Framed({{line, ""}, {text, textKeys}}));
    EXPECT_EQ(good.GetItem(2)->WriteJson().ToString(), source.GetItem(2)->WriteJson().ToString());

    auto withKind = [](std::vector<std::uint8_t> record, std::int32_t kind) {
        // Overwrites the record's first 4 bytes, low byte first, where its kind field lies.
        for (int i = 0; i < 4; ++i) record[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(kind >> (8 * i));
        return record;
    };
    auto longer = line;
    // Three bytes past what a line record holds, which the refusal message must count.
    longer.insert(longer.end(), {1, 2, 3});
    // Each case differs from the good frames in one thing: a length past the file; a length of 2,
    // below the 4-byte kind; 0xFFFFFFFB, which passes the length check and becomes -5 as a 32-bit
    // value; a rank record cut to 12 bytes; a line with 3 extra bytes; keys on a built kind; keys
    // that do not parse or are no object; kind 99; and a count of 1000 for one frame.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"record length beyond the file", Framed({{line, "", 1'000'000}}), "record length of 1000000"},
        // A good frame after the damaged one, so that the count is plausible.
        {"record length shorter than a kind", Framed({{{10, 0}, "", 2}, {line, ""}}), "record length of 2"},
        {"negative record length", Framed({{line, "", 0xFFFFFFFB}}), "record length of -5"},
        {"kept record cut inside its common part",
         Framed({{std::vector<std::uint8_t>(text.begin(), text.begin() + 12), ""}, {line, ""}}),
         "damaged record"},
        {"built record longer than its kind reads", Framed({{longer, ""}}), "3 bytes more"},
        {"JSON keys on a built kind", Framed({{line, R"({"Text":"x"})"}}), "carries JSON keys"},
        {"JSON keys that are no JSON", Framed({{text, "{oops"}}), "damaged JSON keys"},
        {"JSON keys that are no object", Framed({{text, "[1]"}}), "damaged JSON keys"},
        {"kind outside the table", Framed({{withKind(text, 99), ""}}), "unknown item kind 99"},
        {"count beyond the file", Framed({{line, ""}}, 1000), "impossible count"},
    };
    for (const auto& c : cases) ExpectRefused(c.bytes, c.name, c.message);

    // A plain layout gives no record length, so a kind this build lacks
    // cannot be kept there, wherever it stands.
    THostLabel builtOnly;
    builtOnly.ReadJsonText(Drawing({}));
    const auto plain = builtOnly.ToBinary();
    // The file ends with the two records, so subtracting both sizes lands on the start of the
    // line's record.
    const std::size_t firstKind = plain.size() - RecordOf(*builtOnly.GetItem(1)).size() -
                                  RecordOf(*builtOnly.GetItem(2)).size();
    // Start of the rectangle's record, the last in the file.
    const std::size_t lastKind = plain.size() - RecordOf(*builtOnly.GetItem(2)).size();
    for (const std::size_t at : {firstKind, lastKind}) {
        auto patched = plain;
        // Only the kind's low byte is overwritten below; the assert checks that the byte above it
        // is 0, as it is for a kind below 256.
        ASSERT_EQ(patched[at + 1], 0);
        patched[at] = static_cast<std::uint8_t>(TKELItemType::itRank);
        ExpectRefused(patched, "text in a plain layout at byte " + std::to_string(at), "no length");
    }
}

TEST(HostKeptKinds, EveryTruncationOfAFramedDrawingIsRefused) {
    const auto cases = KeptCases();
    THostLabel doc;
    // Rank carries its own keys, the first table its own bytes, and the nutrition score its fill
    // keys.
    doc.ReadJsonText(Drawing({cases[0], cases[2], cases[4]}));  // own keys, own bytes, 2-D keys
    const auto bytes = doc.ToBinary();
    // Every prefix shorter than the whole file, from 0 bytes up, must throw EKELError and leave
    // the document with no items, so no partly read item may stay behind.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        THostLabel cut;
        EXPECT_THROW(cut.ReadBinary(std::span<const std::uint8_t>(bytes.data(), n)), EKELError) << n << " bytes";
        EXPECT_EQ(cut.GetItemsCount(), 0) << n << " bytes";
    }
}

TEST(HostKeptKinds, DamagedJsonItemsAreRefusedClearly) {
    // A minimal drawing of version 3200 whose Items array holds just the given item.
    auto withItem = [](const std::string& item) { return R"({"Version":3200,"Items":[)" + item + "]}"; };
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        // Kinds no one builds yet: table (19), polytext (20), rank (21).
        {"own bytes that are no Base64", withItem(R"({"Type":19,"KeptRecord":"@@@"})"), "KeptRecord"},
        {"own bytes as a number", withItem(R"({"Type":19,"KeptRecord":5})"), "KeptRecord is not a text"},
        {"points of a kept kind not an array", withItem(R"({"Type":19,"Points":5})"), "Points is not an array"},
        {"negative pen of a kept kind", withItem(R"({"Type":21,"PenWidth":-1})"), "PenWidth"},
        {"absurd number among its own keys", withItem(R"({"Type":20,"Width":1e300})"), "absurd number"},
        {"repetition of no print", R"({"PrintInfo":{"Repetition":0}})", "Repetition"},
        {"unknown printer orientation", R"({"PrintInfo":{"PrinterOrientation":2}})", "PrinterOrientation"},
        {"negative label count", R"({"PrintInfo":{"NumLabels":-1}})", "NumLabels"},
    };
    // Each case must throw EKELError holding the given text, and the failed load must leave no
    // items behind.
    for (const auto& c : cases) {
        THostLabel doc;
        try {
            doc.ReadJsonText(c.text);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const EKELError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
        EXPECT_EQ(doc.GetItemsCount(), 0) << c.name;
    }
}

// ---------------------------------------------------------- print settings

TEST(HostPrintInfo, SurvivesJsonLoadAndConversionToBinary) {
    THostLabel written;
    written.PrintInfo().fLabs = 12;
    written.PrintInfo().fRepetition = 3;
    written.PrintInfo().fOrient = Base::TKELPrinterOrientation::poLandscape;
    // The writer's JSON serves both as input and as expected output below.
    const std::string text = written.ToJsonText(false);

    THostLabel fromJson;
    fromJson.ReadJsonText(text);
    EXPECT_EQ(fromJson.PrintInfo().fLabs, 12);
    EXPECT_EQ(fromJson.PrintInfo().fRepetition, 3);
    EXPECT_EQ(fromJson.PrintInfo().fOrient, Base::TKELPrinterOrientation::poLandscape);
    EXPECT_EQ(fromJson.ToJsonText(false), text);

    THostLabel fromBinary;
    fromBinary.ReadBinary(fromJson.ToBinary());
    // After the binary read the test checks repetition and orientation; the label count is checked
    // only after the JSON load.
    EXPECT_EQ(fromBinary.PrintInfo().fRepetition, 3);
    EXPECT_EQ(fromBinary.PrintInfo().fOrient, Base::TKELPrinterOrientation::poLandscape);

    // A file without print settings keeps the defaults.
    THostLabel bare;
    // No PrintInfo object at all, so every print setting must keep its default.
    bare.ReadJsonText(R"({"Version":3200})");
    EXPECT_EQ(bare.PrintInfo().fLabs, 1);
    EXPECT_EQ(bare.PrintInfo().fRepetition, 1);
}

}  // namespace
