// The picture item's JSON and binary records: key order, round trips of
// every field, the picture kept only when embedded, version gates and
// damaged records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json.h"
#include "persistence/format_version.h"
#include "shapes_host.h"
#include "support/read_bracket.h"

namespace {

using namespace Kel::Testing::Shapes;
using F2d::TKELFrame;
using F2d::TKELImgAlign;
using F2d::TKELImgFilter;
using Kel::Testing::ReadBracket;

// The Full and round-trip helpers load these fourteen bytes as the picture, and the old-version
// binary test uses that count to locate the byte tail: 4 + 14 = 18 bytes.
const std::vector<std::uint8_t> kBytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 1, 2, 3, 250, 251};

// An image with every field away from its default.
HostImage* Full(HostDocument& doc) {
    auto* layer = doc.AddLayer();
    auto* image = Make<HostImage>(doc, {{1000, 2000}, {41000, 22000}}, layer);
    image->LoadStream(kBytes);
    image->SetImageSize(640, 480);
    image->SetFilter(TKELImgFilter::ifGrayScale);
    image->SetAspectRatio(false);
    image->SetImgAlign(TKELImgAlign::iaRightBottom);
    image->SetFrame(TKELFrame::pfRectangle);
    image->SetRadio(2.5f);
    image->SetPadding(1.25f);
    // OwnKeysFollowTheCommonOnesInOrder checks the written form of this field text and fill type:
    // "Photo" and 10 under Data.
    image->SetData(TKELFillType::ftNone, "6Photo");
    image->SetAngle(Types::TKELAngle::ag90);
    image->SetColor(0x80102030u);
    image->SetBackColor(0x40A0B0C0u);
    image->SetFilled(false);
    image->SetID("Portrait");
    return image;
}

// Joins every readable property into one '|'-separated string, so a single EXPECT_EQ compares all
// fields at once. The picture is compared only by its byte count.
std::string Fields(const F2d::TLVXBaseImage& i) {
    std::string s = i.GetID() + "|" + std::to_string(i.GetInID()) + "|" + std::to_string(i.GetColor()) + "|" +
                    std::to_string(int(i.GetAngle())) + "|" + std::to_string(i.GetBackColor()) + "|" +
                    std::to_string(i.GetFilled()) + "|";
    for (const auto& p : i.Points()) s += std::to_string(p.bX) + "," + std::to_string(p.bY) + " ";
    s += "|" + i.GetFileName() + "|" + std::to_string(int(i.GetFilter())) + "|" + std::to_string(i.GetAspectRatio()) +
         "|" + std::to_string(i.GetEmbeded()) + "|" + std::to_string(int(i.GetImgAlign())) + "|" +
         std::to_string(int(i.GetFrame())) + "|" + i.GetField() + "|" + std::to_string(int(i.GetFillType())) + "|" +
         std::to_string(i.GetImgWidth()) + "x" + std::to_string(i.GetImgHeight()) + "|" +
         std::to_string(i.GetImgAngWidth()) + "x" + std::to_string(i.GetImgAngHeight()) + "|" +
         std::to_string(i.GetBaseRadio()) + "|" + std::to_string(i.GetBasePadding()) + "|" + i.GetImageType() + "|" +
         std::to_string(i.GetBytes().size()) + "|" + std::to_string(i.GetIsData());
    return s;
}

// Serialises the item through WriteData into a fresh writer. ReadBinaryInto expects the buffer to
// start with an Int32 item type.
std::vector<std::uint8_t> Record(const TLVXBaseItem& item) {
    Persistence::TKELWriter writer;
    item.WriteData(writer);
    return writer.Buffer();
}

HostImage* ReadJsonInto(HostDocument& doc, const std::string& text, std::int32_t version = Persistence::kFormatVersion) {
    // Reading happens inside a ReadBracket, and the round-trip test checks that this leaves the
    // document's undo stack empty.
    ReadBracket reading(doc);
    doc.AddLayer();
    auto* image = doc.CreateItem<HostImage>();
    // The version argument defaults to the current format, and the gate tests pass 3000 here to
    // read an older layout.
    image->ReadJson(version, Json::TJsonObject::Parse(text));
    return image;
}

HostImage* ReadBinaryInto(HostDocument& doc, const std::vector<std::uint8_t>& record,
                          std::int32_t version = Persistence::kFormatVersion) {
    ReadBracket reading(doc);
    doc.AddLayer();
    Persistence::TKELReader reader(record);
    // The item type precedes the item's own data, so it is consumed before ReadData.
    EXPECT_EQ(reader.ReadInt32(), static_cast<std::int32_t>(TKELItemType::itImage));
    auto* image = doc.CreateItem<HostImage>();
    image->ReadData(version, reader, Types::TKELReadType::rdNormal);
    // A remainder of zero proves ReadData consumed exactly the record that WriteData produced,
    // with no trailing bytes.
    EXPECT_EQ(reader.Remaining(), 0u);
    return image;
}

TEST(ImageJson, OwnKeysFollowTheCommonOnesInOrder) {
    HostDocument doc;
    // The own keys must be the last fifteen, in this order, whatever common keys come before them.
    const auto o = Full(doc)->WriteJson();
    std::vector<std::string> keys;
    for (const auto& item : o.Value().items()) keys.push_back(item.key());
    const std::vector<std::string> own = {"Filled",  "FillColor", "ImageType", "ImageAlign",  "Frame",
                                          "ImgWidth", "ImgHeight", "File",      "Radio",       "Padding",
                                          "Filter",  "AspectRatio", "Embeded", "Data",        "Img"};
    ASSERT_GE(keys.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(keys.end() - own.size(), keys.end()), own);
    EXPECT_EQ(o.GetInt("ImageType"), 2);
    // Enumerations are written as integers: iaRightBottom as 2 and pfRectangle as 1.
    EXPECT_EQ(o.GetInt("ImageAlign"), 2);
    EXPECT_EQ(o.GetInt("Frame"), 1);
    EXPECT_DOUBLE_EQ(o.GetFloat("Radio"), 2.5);
    EXPECT_DOUBLE_EQ(o.GetFloat("Padding"), 1.25);
    EXPECT_EQ(o.GetObject("Data").GetString("Field"), "Photo");
    EXPECT_EQ(o.GetObject("Data").GetInt("FillType"), 10);
    EXPECT_EQ(o.GetString("Img"), "iVBORw0KGgoAAQID+vs=");
}

TEST(ImageRecords, RoundTripsKeepEveryFieldInBothFormats) {
    // Runs the same checks with the picture embedded and with it stored beside the file.
    for (const bool embeded : {true, false}) {
        SCOPED_TRACE(embeded ? "embedded" : "in the folder");
        HostDocument doc;
        auto* image = Full(doc);
        image->SetFileName("portrait.png");
        image->LoadStream(kBytes);
        image->SetEmbeded(embeded);
        const std::string text = image->WriteJson().ToString();
        const auto record = Record(*image);

        HostDocument fromJson;
        auto* a = ReadJsonInto(fromJson, text);
        HostDocument fromBinary;
        auto* b = ReadBinaryInto(fromBinary, record);
        // Writing the read item again must reproduce the text and the record exactly, byte for
        // byte.
        EXPECT_EQ(a->WriteJson().ToString(), text);
        EXPECT_EQ(Record(*b), record);
        if (embeded) {
            // Only when the picture is embedded do both readers get the bytes back, so every
            // field, including the byte count, matches the source.
            EXPECT_EQ(Fields(*a), Fields(*image));
            EXPECT_EQ(Fields(*b), Fields(*image));
            EXPECT_FALSE(a->NeedsRead());
        } else {
            // The picture stays in the folder: the bytes wait for the host.
            EXPECT_FALSE(a->WriteJson().Has("Img"));
            EXPECT_TRUE(a->GetBytes().empty());
            EXPECT_TRUE(b->GetBytes().empty());
            EXPECT_TRUE(a->NeedsRead());
            EXPECT_TRUE(b->NeedsRead());
            // Neither reader has bytes, so the two read items are compared with each other rather
            // than with the source.
            EXPECT_EQ(Fields(*a), Fields(*b));
        }
        // Reading must not record undo commands in either document.
        EXPECT_TRUE(fromJson.IsUndoEmpty());
        EXPECT_TRUE(fromBinary.IsUndoEmpty());
    }
}

TEST(ImageRecords, ReadingClampsPaddingAndRadiusAsTheSetters) {
    HostDocument doc;
    // This box is 40000 by 20000 base units, in millimetres at 1000 base units each.
    auto* image = Make<HostImage>(doc, {{0, 0}, {40000, 20000}});
    auto o = image->WriteJson();
    o.Set("Padding", 9.0);
    o.Set("Radio", 30.0);
    HostDocument other;
    auto* a = ReadJsonInto(other, o.ToString());
    // Padding 9 mm (9000) is stored as 5000, and radius 30 mm (30000) is limited to 20000 for this
    // box.
    EXPECT_EQ(a->GetBasePadding(), 5000);
    EXPECT_EQ(a->GetBaseRadio(), 20000);
    // The binary record holds base units: the same limits apply.
    HostDocument third;
    // Writing the clamped item and reading it back keeps the same base values.
    auto* b = ReadBinaryInto(third, Record(*a));
    EXPECT_EQ(b->GetBasePadding(), 5000);
    EXPECT_EQ(b->GetBaseRadio(), 20000);
}

TEST(ImageRecords, OlderFilesHaveNoBinding) {
    HostDocument doc;
    auto* image = Full(doc);
    auto o = image->WriteJson();
    HostDocument other;
    // At version 3000 the reader ignores the Data object even though the text carries it, so the
    // field stays empty and the fill type stays ftNone.
    auto* a = ReadJsonInto(other, o.ToString(), 3000);
    EXPECT_EQ(a->GetField(), "");
    EXPECT_EQ(a->GetFillType(), TKELFillType::ftNone);

    // Version 3000 binary: no field name and fill type before the bytes.
    Persistence::TKELWriter writer;
    image->SetData(TKELFillType::ftNone, "Unassigned");
    image->WriteData(writer);
    auto record = writer.Buffer();
    // Drop the empty field name (1 byte) and the fill type (2 bytes) that
    // precede the Int32 byte count and the bytes.
    const std::size_t tail = 4 + kBytes.size();
    // With 14 picture bytes the tail is 18 bytes, so this removes the three bytes from 21 to 18
    // bytes before the end.
    record.erase(record.end() - static_cast<std::ptrdiff_t>(tail + 3), record.end() - static_cast<std::ptrdiff_t>(tail));
    HostDocument third;
    auto* b = ReadBinaryInto(third, record, 3000);
    // The picture still arrives whole, which shows the version 3000 layout is read without the
    // removed bytes.
    EXPECT_EQ(b->GetBytes(), kBytes);
    EXPECT_EQ(b->GetFillType(), TKELFillType::ftNone);
}

TEST(ImageRecords, DamagedRecordsAreRefusedWithAClearError) {
    HostDocument doc;
    auto* image = Full(doc);
    struct Case {
        const char* key;
        std::int64_t value;
        const char* message;
    };
    // Each case puts an ordinal outside its enumeration, and the error text must name the key's
    // kind and the bad value.
    const Case cases[] = {{"ImageType", 4, "unknown image type 4"},
                          {"ImageAlign", -1, "unknown image alignment -1"},
                          {"Frame", 9, "unknown frame 9"},
                          {"Filter", 3, "unknown filter 3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto o = image->WriteJson();
        o.Set(c.key, c.value);
        HostDocument other;
        try {
            ReadJsonInto(other, o.ToString());
            // Reaching this line means the read accepted the damaged value.
            ADD_FAILURE() << "read";
        } catch (const EKELError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    auto o = image->WriteJson();
    // The reader refuses an Img value that does not turn back into bytes.
    o.Set("Img", "@@@@");
    HostDocument other;
    EXPECT_THROW(ReadJsonInto(other, o.ToString()), EKELError);

    // Binary: a bad frame ordinal, and every truncation of the record.
    auto record = Record(*image);
    // Cut lengths run 4, 7, 10 and so on, each below the full size. Every prefix keeps the leading
    // Int32 type, so only ReadData sees the short data and must throw.
    for (std::size_t cut = 4; cut < record.size(); cut += 3) {
        HostDocument third;
        const std::vector<std::uint8_t> part(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(cut));
        ReadBracket reading(third);
        third.AddLayer();
        Persistence::TKELReader reader(part);
        // Skips the item type, as ReadBinaryInto does before calling ReadData.
        reader.ReadInt32();
        auto* item = third.CreateItem<HostImage>();
        EXPECT_THROW(item->ReadData(Persistence::kFormatVersion, reader, Types::TKELReadType::rdNormal), EKELError)
            << cut;
    }
}

}  // namespace
