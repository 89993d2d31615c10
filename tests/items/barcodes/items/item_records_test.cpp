// JSON and binary records of the barcode kinds: keys, round trips of every
// field, and refusal of records that name values outside the enumerations.
#include <gtest/gtest.h>

#include <functional>

#include "items_host.h"
#include "json/json.h"
#include "persistence/format_version.h"

namespace Kel::Testing::BarcodeItems {
namespace {

// The item's binary record is written into a fresh writer, and the writer's bytes are returned for
// byte-wise comparison.
std::vector<std::uint8_t> Record(const TLVXBaseItem& item) {
    Persistence::TKELWriter writer;
    item.WriteData(writer);
    return writer.Buffer();
}

// Only the last count keys are returned. This relies on each kind writing its own keys after the
// common record and keeping insertion order.
std::vector<std::string> OwnKeys(const Json::TJsonObject& o, std::size_t count) {
    std::vector<std::string> keys;
    for (const auto& item : o.Value().items()) keys.push_back(item.key());
    return {keys.end() - static_cast<std::ptrdiff_t>(count), keys.end()};
}

// Every field away from its default.
void Customise(TLVXBarcodeBox& item) {
    // Point, width, paddings, alignment, angle and CSV binding are all set away from their
    // defaults. A round trip that dropped any of them would therefore show up.
    item.SetBase(1, 4000, 6000);
    item.SetBarWidth(0.41);
    item.SetPaddingX(1.25);
    item.SetPaddingY(0.75);
    item.SetHorzAlign(TKELHorzAlign::haCenter);
    item.SetAngle(TKELAngle::ag270);
    item.SetData("Field1", "0000", TKELFillType::ftCsv);
}

// One barcode kind: a label for failure messages, a factory that builds a customised item in a
// given document, and the kind's own JSON keys in written order.
struct KindCase {
    const char* name;
    std::function<TLVXBarcodeBox*(HostDocument&)> make;
    std::vector<std::string> keys;
};

// The order matters: the tests reach the kinds by index, with 0 linear, 1 QR, 2 PDF417 and 3 Data
// Matrix.
std::vector<KindCase> Kinds() {
    return {
        {"linear",
         [](HostDocument& d) {
             auto* b = d.CreateItem<HostBarcode>();
             Customise(*b);
             b->SetCodeType(TKELBarType::btCODE128B);
             // Every linear setting differs from its default (Code 39, Mod10, shown number,
             // Arial), so each one's key is exercised.
             b->SetCheckType(TKELCheckType::ctMod11);
             b->SetBarHeight(12.5);
             b->SetDistance(0.5);
             b->SetFactor(2.5f);
             b->SetCode("Stra\xDF" "e 1");  // Latin-1 in the item, UTF-8 in the file
             b->SetIgnoreParentheses(true);
             b->SetCheckSum(true);
             b->SetShowNumber(false);
             b->SetFontName("DejaVu Sans");
             b->SetFontHeight(4.5);
             return b;
         },
         {"CodeType", "CheckType", "HorzAlign", "AutoType128", "BarWidth", "BarHeight", "Distance", "PaddingX",
          "PaddingY", "Factor", "Code", "IgnoreParentheses", "CheckSum", "ShowNumber", "Font", "Data"}},
        {"qrcode",
         [](HostDocument& d) {
             auto* q = d.CreateItem<HostQRCode>();
             Customise(*q);
             // The euro sign stays UTF-8 in a QR item, together with the UTF8BOM encoding.
             q->SetCode("\xE2\x82\xAC 12");
             q->SetEncoding(TQRCodeEncoding::UTF8BOM);
             q->SetBarHeight(0.35);
             q->SetFactor(1.5f);
             q->SetVertAlign(TKELVertAlign::vaBottom);
             return q;
         },
         {"Code", "Encoding", "Factor", "BarWidth", "BarHeight", "PaddingX", "PaddingY", "HorzAlign", "VertAlign",
          "Data"}},
        {"pdf417",
         [](HostDocument& d) {
             auto* p = d.CreateItem<HostPDF417>();
             Customise(*p);
             p->SetCode("PDF 417 record");
             p->SetCorrecLevel(TKELPdf417CorrectionLevel::Level4);
             p->SetBarHeight(1.1);
             p->SetTruncated(true);
             // The requested columns and rows are inside the clamps (30 and 90), so they are
             // stored as given.
             p->SetCols(4);
             p->SetRows(12);
             p->SetVertAlign(TKELVertAlign::vaCenter);
             p->SetFactor(3.0f);
             return p;
         },
         {"CorrecLevel", "BarWidth", "BarHeight", "PaddingX", "PaddingY", "HorzAlign", "VertAlign", "Factor",
          "Truncated", "Rows", "Cols", "Code", "Data"}},
        {"datamatrix",
         [](HostDocument& d) {
             auto* m = d.CreateItem<HostDataMatrix>();
             Customise(*m);
             // A Latin-1 é is used for Data Matrix, as the linear kind does with ß.
             m->SetCode("caf\xE9");
             m->SetDMSize(TECC200Size::ecc200_16x48);
             m->SetDMShape(TECC200Shape::ecc200_Rectangle);
             m->SetBarHeight(0.5);
             m->SetFactor(1.25f);
             m->SetVertAlign(TKELVertAlign::vaBottom);
             return m;
         },
         {"DMSize", "DMShape", "BarWidth", "BarHeight", "PaddingX", "PaddingY", "HorzAlign", "VertAlign", "Factor",
          "Code", "Data"}},
    };
}

TEST(BarcodeJson, OwnKeysFollowTheCommonRecordInOrder) {
    for (const auto& kind : Kinds()) {
        HostDocument doc;
        const auto o = kind.make(doc)->WriteJson();
        // The key list must match both in content and in order for each kind.
        EXPECT_EQ(OwnKeys(o, kind.keys.size()), kind.keys) << kind.name;
        const auto data = o.GetObject("Data");
        EXPECT_EQ(data.GetString("Field"), "Field1");
        EXPECT_EQ(data.GetString("Format"), "0000");
        EXPECT_EQ(data.GetInt("FillType"), static_cast<int>(TKELFillType::ftCsv));
        // BarWidth 0.41 and PaddingX 1.25 come from Customise. They are written back in the same
        // units they were set in.
        EXPECT_DOUBLE_EQ(o.GetFloat("BarWidth"), 0.41) << kind.name;
        EXPECT_DOUBLE_EQ(o.GetFloat("PaddingX"), 1.25) << kind.name;
    }
}

TEST(BarcodeJson, LinearValuesAsStored) {
    HostDocument doc;
    const auto o = Kinds()[0].make(doc)->WriteJson();
    EXPECT_EQ(o.GetInt("CodeType"), static_cast<int>(TKELBarType::btCODE128B));
    EXPECT_EQ(o.GetInt("CheckType"), static_cast<int>(TKELCheckType::ctMod11));
    // The Latin-1 byte DF stored in the item is written as the UTF-8 pair C3 9F.
    EXPECT_EQ(o.GetString("Code"), "Stra\xC3\x9F" "e 1");
    EXPECT_DOUBLE_EQ(o.GetFloat("Factor"), 2.5);
    EXPECT_DOUBLE_EQ(o.GetFloat("Distance"), 0.5);
    EXPECT_EQ(o.GetObject("Font").GetString("Name"), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(o.GetObject("Font").GetFloat("FontHeight"), 4.5);
    EXPECT_FALSE(o.GetBool("ShowNumber"));
}

TEST(BarcodeJson, EveryFieldSurvivesTheRoundTrip) {
    for (const auto& kind : Kinds()) {
        HostDocument doc;
        TLVXBarcodeBox* source = kind.make(doc);
        const auto text = source->WriteJson().ToString();
        HostDocument other;
        // Reading starts from an empty document; the loader then creates the item.
        other.BeginRead(false);
        TLVXBarcodeBox* fresh = nullptr;
        // A bare item of the same kind is created so that ReadJson can fill it. The default branch
        // covers the fourth kind, Data Matrix.
        switch (source->GetItemType()) {
            case TKELItemType::itBarcode: fresh = other.CreateItem<HostBarcode>(); break;
            case TKELItemType::itQRCode: fresh = other.CreateItem<HostQRCode>(); break;
            case TKELItemType::itPDF417: fresh = other.CreateItem<HostPDF417>(); break;
            default: fresh = other.CreateItem<HostDataMatrix>(); break;
        }
        fresh->ReadJson(Persistence::kFormatVersion, Json::TJsonObject::Parse(text));
        other.EndRead(false);
        // The rewritten text must equal the original string exactly, so key order and number
        // formatting must also survive.
        EXPECT_EQ(fresh->WriteJson().ToString(), text) << kind.name;
        EXPECT_EQ(fresh->GetCode(), source->GetCode()) << kind.name;
        EXPECT_EQ(fresh->BoundsRect(), source->BoundsRect()) << kind.name;
        EXPECT_EQ(fresh->GetBarCodeWidth(), source->GetBarCodeWidth()) << kind.name;
        EXPECT_EQ(fresh->GetBarCodeHeight(), source->GetBarCodeHeight()) << kind.name;
        // ag270 from Customise must survive the read, and so must the bounds that depend on it.
        EXPECT_EQ(fresh->GetAngle(), TKELAngle::ag270) << kind.name;
    }
}

TEST(BarcodeJson, UnknownOrdinalsAreRefused) {
    struct Case {
        std::size_t kind;
        const char* key;
    };
    const Case cases[] = {{0, "CodeType"}, {0, "CheckType"}, {1, "Encoding"}, {1, "VertAlign"},
                          {2, "CorrecLevel"}, {3, "DMSize"},  {3, "DMShape"},  {3, "HorzAlign"}};
    for (const auto& c : cases) {
        HostDocument doc;
        TLVXBarcodeBox* item = Kinds()[c.kind].make(doc);
        auto o = item->WriteJson();
        // 99 is outside each enumeration. Only the copy o is changed, so the item still holds its
        // valid values.
        o.Set(c.key, 99);
        const std::string before = item->WriteJson().ToString();
        // ReadJson must raise and leave the item exactly as it was, with no partial update of the
        // fields read before the bad key.
        EXPECT_THROW(item->ReadJson(Persistence::kFormatVersion, o), EKELError) << c.key;
        EXPECT_EQ(item->WriteJson().ToString(), before) << c.key;
    }
}

TEST(BarcodeJson, OutOfRangeLengthsAreClampedOnReading) {
    HostDocument doc;
    auto* bar = doc.CreateItem<HostBarcode>();
    auto o = bar->WriteJson();
    // Reading applies the same clamps as the setters. 0.01 and 0.5 rise to the floors of 120 and
    // 2000, 50 falls to the Code 39 cap of 3, and −3 becomes 0.
    o.Set("BarWidth", 0.01);
    o.Set("BarHeight", 0.5);
    o.Set("Factor", 50.0);
    o.Set("PaddingX", -3.0);
    bar->ReadJson(Persistence::kFormatVersion, o);
    EXPECT_EQ(bar->GetBaseBarWidth(), 120);
    EXPECT_EQ(bar->GetBaseBarHeight(), 2000);
    EXPECT_FLOAT_EQ(bar->GetFactor(), 3.0f);
    EXPECT_EQ(bar->GetBasePaddingX(), 0);
}

TEST(BarcodeBinary, EveryFieldSurvivesTheRoundTrip) {
    for (const auto& kind : Kinds()) {
        HostDocument doc;
        TLVXBarcodeBox* source = kind.make(doc);
        const auto record = Record(*source);
        HostDocument other;
        Persistence::TKELReader reader(record);
        std::vector<TLVXBaseItem*> items;
        other.BeginRead(false);
        // The stream holds exactly one record, so exactly one item must come back.
        items = other.CreateElementFromStream(reader, Persistence::kFormatVersion, Types::TKELReadType::rdNormal, 1);
        other.EndRead(false);
        ASSERT_EQ(items.size(), 1u);
        // AtEnd shows the reader consumed the whole record and nothing more.
        EXPECT_TRUE(reader.AtEnd()) << kind.name;
        // Writing the loaded item again must give the same bytes.
        EXPECT_EQ(Record(*items[0]), record) << kind.name;
        EXPECT_EQ(items[0]->WriteJson().ToString(), source->WriteJson().ToString()) << kind.name;
        EXPECT_EQ(items[0]->BoundsRect(), source->BoundsRect()) << kind.name;
    }
}

TEST(BarcodeBinary, TruncatedOrForgedRecordsRaise) {
    for (const auto& kind : Kinds()) {
        HostDocument doc;
        const auto record = Record(*kind.make(doc));
        // One cut drops only the last byte and the other halves the record. Both must raise rather
        // than yield an item.
        for (std::size_t cut : {record.size() - 1, record.size() / 2}) {
            std::vector<std::uint8_t> part(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(cut));
            HostDocument other;
            Persistence::TKELReader reader(part);
            other.BeginRead(false);
            EXPECT_THROW(other.CreateElementFromStream(reader, Persistence::kFormatVersion,
                                                       Types::TKELReadType::rdNormal, 1),
                         EKELError)
                << kind.name << " cut at " << cut;
            // EndRead is still called after the throw to close the read that BeginRead opened.
            other.EndRead(false);
        }
    }
}

}  // namespace
}  // namespace Kel::Testing::BarcodeItems
