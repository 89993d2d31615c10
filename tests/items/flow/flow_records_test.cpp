// JSON and binary records: key order, byte layout, round trips, missing
// keys, damaged input and the undo of a deletion, which replays the record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_host.h"
#include "json/json.h"
#include "support/read_bracket.h"

namespace {

using namespace Kel::Testing::Flow;
using Types::TKELHorzAlign;
using Types::TKELineType;
using Types::TKELVertAlign;

// A shape with every own field away from its default.
struct Drawing {
    HostDocument doc;
    HostFlow* flow;

    // Each setter picks a value the defaults do not have, so the JSON and binary tests see every
    // field written. The values are ftData, paddings of 2 mm and 3 mm, a shadow offset of +1.5 and
    // -1.5 mm, an 8 mm font and an interline of 2.5. The placement's negative BaseY exercises
    // signed writing, and the back colour comes from the item base.
    Drawing() {
        flow = MakeFlow(doc, TKELFlowType::ftData, {1000, 2000}, {49000, 26000});
        flow->SetLineType(TKELineType::ii22);
        flow->SetHorzAlign(TKELHorzAlign::haRight);
        flow->SetVertAlign(TKELVertAlign::vaBottom);
        flow->SetBasePaddingX(2000);
        flow->SetBasePaddingY(3000);
        flow->SetShadowColor(0x80112233u);
        flow->SetBaseShadowDX(1500);
        flow->SetBaseShadowDY(-1500);
        flow->SetGradient(TKELGradient::grVertical);
        flow->SetGradColor(0xFF00FF00u);
        flow->SetBaseFontHeight(8000);
        flow->SetBold(true);
        flow->SetUnderline(true);
        flow->SetFontName("Sans");
        flow->SetFontColor(0xFF0000FFu);
        flow->SetScaleX(2.5f);
        flow->SetText("Go");
        flow->SetTextPoints({{1, 2, 1000, -6000}});
        flow->SetBackColor(0xFFFFEE00u);
    }
};

using Kel::Testing::ReadBracket;

// The bracket stays alive while the item is created and read, and ends on return.
// RoundTripKeepsEveryField checks that reading this way leaves the undo list empty.
HostFlow* ReadJsonInto(HostDocument& doc, const std::string& text) {
    ReadBracket reading(doc);
    auto* flow = doc.CreateItem<HostFlow>();
    flow->ReadJson(Persistence::kFormatVersion, Json::TJsonObject::Parse(text));
    return flow;
}

// Returns the whole binary record, with the common item fields first and the flow's own fields
// last, as the binary tests read it.
std::vector<std::uint8_t> Record(const TLVXBaseItem& item) {
    Persistence::TKELWriter writer;
    item.WriteData(writer);
    return writer.Buffer();
}

// ---------------------------------------------------------------------- JSON

TEST(FlowJson, OwnKeysInOrderWithTheirValues) {
    Drawing d;
    const auto o = d.flow->WriteJson();
    std::vector<std::string> keys;
    for (const auto& item : o.Value().items()) keys.push_back(item.key());
    // The last 15 keys are the flow's own; the keys before them belong to the item base.
    const std::vector<std::string> own(keys.end() - 15, keys.end());
    EXPECT_EQ(own, (std::vector<std::string>{"FlowType", "LineType", "HorzAlign", "VertAlign", "PaddingX", "PaddingY",
                                             "ShadowColor", "ShadowDX", "ShadowDY", "Gradient", "GradColor", "Font",
                                             "Interline", "Text", "TextPos"}));
    // Enums are written as integer ordinals, and lengths in the display unit, millimetres here, so
    // a base padding of 2000 becomes 2.0.
    EXPECT_EQ(o.GetInt("FlowType"), 5);
    EXPECT_EQ(o.GetInt("LineType"), 5);
    EXPECT_EQ(o.GetInt("HorzAlign"), 2);
    EXPECT_EQ(o.GetInt("VertAlign"), 2);
    EXPECT_DOUBLE_EQ(o.GetFloat("PaddingX"), 2.0);
    EXPECT_DOUBLE_EQ(o.GetFloat("PaddingY"), 3.0);
    EXPECT_DOUBLE_EQ(o.GetFloat("ShadowDY"), -1.5);
    EXPECT_EQ(o.GetInt("Gradient"), 2);
    // Colours are objects with one key per channel: the green of 0xFF00FF00 is 255, and the alpha
    // of 0x80112233 is 0x80.
    EXPECT_EQ(o.GetObject("GradColor").GetInt("G"), 255);
    EXPECT_EQ(o.GetObject("ShadowColor").GetInt("A"), 0x80);
    const auto font = o.GetObject("Font");
    EXPECT_EQ(font.GetString("Name"), "Sans");
    EXPECT_TRUE(font.GetBool("Bold"));
    EXPECT_FALSE(font.GetBool("Italic"));
    EXPECT_TRUE(font.GetBool("Underline"));
    EXPECT_FALSE(font.GetBool("Strikeout"));
    EXPECT_DOUBLE_EQ(font.GetFloat("FontHeight"), 8.0);
    EXPECT_EQ(font.GetObject("FontColor").GetInt("B"), 255);
    EXPECT_DOUBLE_EQ(o.GetFloat("Interline"), 2.5);
    EXPECT_EQ(o.GetString("Text"), "Go");
    // TextPos holds one object per placement, in base units with no conversion.
    EXPECT_EQ(o.GetArray("TextPos").ToString(), R"([{"FromPos":1,"ToPos":2,"BaseX":1000,"BaseY":-6000}])");
}

TEST(FlowJson, LengthsAreInTheDisplayUnitRoundedToThreeDecimals) {
    // In centimetres, a base font height of 3500 is written as 0.35, and base 12345 is cut to
    // three decimals.
    HostDocument doc;
    doc.SetUnits(Types::TKELUnits::unCM);
    auto* flow = doc.CreateItem<HostFlow>();
    flow->SetBasePaddingX(12345);
    flow->SetBaseFontHeight(3500);
    const auto o = flow->WriteJson();
    EXPECT_DOUBLE_EQ(o.GetFloat("PaddingX"), 1.235);  // 1.2345 cm
    EXPECT_DOUBLE_EQ(o.GetObject("Font").GetFloat("FontHeight"), 0.35);
}

// Writing, reading into a second document and writing again gives identical text. The corners,
// bounds and back colour also come back, and reading records no undo step.
TEST(FlowJson, RoundTripKeepsEveryField) {
    Drawing d;
    const std::string text = d.flow->WriteJson().ToString();
    HostDocument other;
    auto* flow = ReadJsonInto(other, text);
    EXPECT_EQ(flow->WriteJson().ToString(), text);
    EXPECT_EQ(flow->GetFlowType(), TKELFlowType::ftData);
    EXPECT_EQ(flow->TextPoints(), d.flow->TextPoints());
    EXPECT_EQ(flow->Points(), d.flow->Points());
    EXPECT_EQ(flow->BoundsRect(), d.flow->BoundsRect());
    EXPECT_EQ(flow->GetBackColor(), 0xFFFFEE00u);
    EXPECT_TRUE(other.IsUndoEmpty());
}

// JSON lengths here are in millimetres and become base units times 1000, each key going to its own
// field: 2 gives 2000 and 3 gives 3000.
TEST(FlowJson, PaddingsAreReadSeparately) {
    HostDocument doc;
    auto* flow = ReadJsonInto(doc, R"({"Type": 17, "PaddingX": 2, "PaddingY": 3})");
    EXPECT_EQ(flow->GetBasePadX(), 2000);
    EXPECT_EQ(flow->GetBasePadY(), 3000);
}

// Values beyond int32 stop at its bounds: 1e300 gives 2147483647 and -1e300 gives -2147483648. The
// placement's FromPos and ToPos saturate the same way, while BaseX and BaseY keep 1 and 2.
TEST(FlowJson, OversizedNumbersSaturate) {
    HostDocument doc;
    auto* flow = ReadJsonInto(doc, R"({"Type": 17, "PaddingX": 1e300, "ShadowDY": -1e300,
        "TextPos": [{"FromPos": 99999999999, "ToPos": -99999999999, "BaseX": 1, "BaseY": 2}]})");
    EXPECT_EQ(flow->GetBasePadX(), 2147483647);
    EXPECT_EQ(flow->GetBaseShadowDY(), -2147483647 - 1);
    ASSERT_EQ(flow->TextPoints().size(), 1u);
    EXPECT_EQ(flow->TextPoints()[0], (TxtLines{2147483647, -2147483647 - 1, 1, 2}));
}

// An item whose fields were changed inside the bracket is read from JSON that holds only Bold.
// Every other field returns to its default, so reading does not merge into old state.
TEST(FlowJson, MissingKeysLeaveTheDefaults) {
    HostDocument doc;
    // Whatever the item held before: reading starts from the defaults.
    HostFlow* flow = nullptr;
    {
        ReadBracket reading(doc);  // the bracket clears the document first
        flow = doc.CreateItem<HostFlow>();
        flow->SetFlowType(TKELFlowType::ftEnd);
        flow->SetScaleX(3.0f);
        flow->SetBaseFontHeight(9000);
        flow->SetText("old");
        flow->SetTextPoints({{1, 3, 0, 0}});
        flow->ReadJson(Persistence::kFormatVersion,
                       Json::TJsonObject::Parse(R"({"Type": 17, "Font": {"Bold": true}})"));
    }
    EXPECT_EQ(flow->GetFlowType(), TKELFlowType::ftTerminator);
    EXPECT_FLOAT_EQ(flow->GetInterline(), 1.0f);
    EXPECT_EQ(flow->GetBaseFontHeight(), 5000);
    EXPECT_EQ(flow->GetFontName(), "Arial");
    EXPECT_TRUE(flow->GetBold());
    EXPECT_EQ(flow->GetShadowColor(), 0xFFC0C0C0u);
    EXPECT_EQ(flow->GetFontColor(), 0xFF000000u);
    EXPECT_EQ(flow->GetHorzAlign(), TKELHorzAlign::haCenter);
    EXPECT_TRUE(flow->GetText().empty());
    EXPECT_TRUE(flow->TextPoints().empty());
}

// The JSON interline goes through the same 0.2 to 4.0 clamp as the setter. 9 gives 4.0, 0 and -1
// give 0.2, 1.75 is kept, and a string value ends at 0.2.
TEST(FlowJson, InterlineIsClampedOnReading) {
    struct Case {
        const char* value;
        float stored;
    };
    const Case cases[] = {{"9", 4.0f}, {"0", 0.2f}, {"-1", 0.2f}, {"1.75", 1.75f}, {"\"wide\"", 0.2f}};
    for (const auto& c : cases) {
        HostDocument doc;
        auto* flow = ReadJsonInto(doc, std::string(R"({"Type": 17, "Interline": )") + c.value + "}");
        EXPECT_FLOAT_EQ(flow->GetInterline(), c.stored) << c.value;
    }
}

// An ordinal outside its enum throws EKELError, and the item's JSON afterwards equals its JSON
// before, so the item shows no partial read. FlowType 15 lies past the fifteen types of kAllTypes.
TEST(FlowJson, UnknownOrdinalsAreRefusedAndLeaveTheItemAlone) {
    const char* cases[] = {
        R"({"Type": 17, "ID": "F", "FlowType": 15})",  R"({"Type": 17, "ID": "F", "FlowType": -1})",
        R"({"Type": 17, "ID": "F", "LineType": 12})",  R"({"Type": 17, "ID": "F", "HorzAlign": 4})",
        R"({"Type": 17, "ID": "F", "VertAlign": 3})",  R"({"Type": 17, "ID": "F", "Gradient": 3})",
    };
    for (const char* text : cases) {
        Drawing d;
        const std::string before = d.flow->WriteJson().ToString();
        EXPECT_THROW(d.flow->ReadJson(Persistence::kFormatVersion, Json::TJsonObject::Parse(text)), EKELError)
            << text;
        EXPECT_EQ(d.flow->WriteJson().ToString(), before) << text;
    }
}

// -------------------------------------------------------------------- binary

TEST(FlowBinary, OwnFieldsFollowTheTwoDimensionalRecord) {
    // The flow's own bytes are compared from the end of the record. Integers are little-endian,
    // lengths and colours 32-bit, placement coordinates 64-bit, and strings carry a one-byte
    // length. For example, 2000 is 0x07D0, stored D0 07 00 00, -1500 is 0xFFFFFA24, and 2.5f has
    // the bit pattern 0x40200000. The block totals 81 bytes.
    Drawing d;
    const auto record = Record(*d.flow);
    // clang-format off
    const std::vector<std::uint8_t> expected = {
        5, 5, 2, 2,                           // flow type, line type, alignments: one byte each
        0xD0, 0x07, 0, 0,                     // padding x 2000
        0xB8, 0x0B, 0, 0,                     // padding y 3000
        0x33, 0x22, 0x11, 0x80,               // shadow colour
        0xDC, 0x05, 0, 0,                     // shadow dx 1500
        0x24, 0xFA, 0xFF, 0xFF,               // shadow dy -1500
        2,                                    // gradient
        0x00, 0xFF, 0x00, 0xFF,               // gradient colour
        0x40, 0x1F, 0, 0,                     // font height 8000
        1, 0, 1, 0,                           // bold, italic, underline, strikeout
        4, 'S', 'a', 'n', 's',                // font name
        0xFF, 0x00, 0x00, 0xFF,               // font colour
        0x00, 0x00, 0x20, 0x40,               // interline 2.5 as a 32-bit float
        2, 'G', 'o',                          // text
        1, 0, 0, 0,                           // one placement
        1, 0, 0, 0, 2, 0, 0, 0,               // from, to
        0xE8, 0x03, 0, 0, 0, 0, 0, 0,         // base x 1000
        0x90, 0xE8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // base y -6000
    };
    // clang-format on
    ASSERT_GT(record.size(), expected.size());
    const std::vector<std::uint8_t> tail(record.end() - static_cast<std::ptrdiff_t>(expected.size()), record.end());
    EXPECT_EQ(tail, expected);
    // What precedes them is the filled flag and the back colour.
    const std::size_t at = record.size() - expected.size();
    EXPECT_EQ(record[at - 5], 1);
    EXPECT_EQ(std::vector<std::uint8_t>(record.begin() + static_cast<std::ptrdiff_t>(at) - 4,
                                        record.begin() + static_cast<std::ptrdiff_t>(at)),
              (std::vector<std::uint8_t>{0x00, 0xEE, 0xFF, 0xFF}));
}

// Reading the record back through CreateElementFromStream yields one item and consumes every byte.
// That item writes the identical bytes and JSON again and has equal bounds.
TEST(FlowBinary, RoundTripKeepsEveryField) {
    Drawing d;
    const auto record = Record(*d.flow);
    HostDocument other;
    Persistence::TKELReader reader(record);
    std::vector<TLVXBaseItem*> items;
    {
        ReadBracket reading(other);
        items = other.CreateElementFromStream(reader, Persistence::kFormatVersion, Types::TKELReadType::rdNormal, 1);
    }
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(Record(*items[0]), record);
    EXPECT_EQ(items[0]->WriteJson().ToString(), d.flow->WriteJson().ToString());
    EXPECT_EQ(items[0]->BoundsRect(), d.flow->BoundsRect());
}

// Each case corrupts one spot and must throw EKELError. The own block starts 81 bytes from the
// end; offsets 0 to 3 are the four one-byte ordinals, and 24 is the gradient byte after six 4-byte
// fields.
TEST(FlowBinary, DamagedRecordsRaise) {
    Drawing d;
    const auto record = Record(*d.flow);
    // Own fields start after the common record; find them from the end.
    const std::size_t own = record.size() - 81;
    auto at = [&](std::size_t offset, std::uint8_t value) {
        auto r = record;
        r[own + offset] = value;
        return r;
    };
    auto truncated = record;
    // Dropping the last byte cuts the final placement's BaseY short.
    truncated.pop_back();
    auto hugeCount = record;
    // The count of 1 sits in the four bytes starting at size - 28. Setting the second of them
    // makes it 0xFF01 = 65281 placements of 24 bytes each.
    hugeCount[record.size() - 27] = 0xFF;  // placement count far beyond the bytes left
    struct Case {
        const char* name;
        std::vector<std::uint8_t> record;
    };
    const Case cases[] = {
        {"truncated", truncated},       {"flow type", at(0, 15)},     {"line type", at(1, 12)},
        {"horizontal", at(2, 4)},       {"vertical", at(3, 3)},       {"gradient", at(24, 3)},
        {"placement count", hugeCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostDocument other;
        Persistence::TKELReader reader(c.record);
        ReadBracket reading(other);
        EXPECT_THROW(other.CreateElementFromStream(reader, 3200, Types::TKELReadType::rdNormal, 1), EKELError);
    }
}

// Deleting the selected shape and undoing rebuilds it from its stored record, and the rebuilt
// item's JSON matches the original. Items are numbered from 1 here.
TEST(FlowBinary, UndoingADeletionRebuildsTheShape) {
    Drawing d;
    const std::string before = d.flow->WriteJson().ToString();
    d.doc.SelectItem(d.flow);
    d.doc.DeleteSelection();
    ASSERT_EQ(d.doc.GetItemsCount(), 0);
    d.doc.Undo();
    ASSERT_EQ(d.doc.GetItemsCount(), 1);
    EXPECT_EQ(d.doc.GetItem(1)->WriteJson().ToString(), before);
}

}  // namespace
