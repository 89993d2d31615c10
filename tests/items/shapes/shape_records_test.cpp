// JSON and binary records of the six shapes: round trips into a fresh
// document, key order, missing keys, damaged input, pasting and the undo of
// a deletion, which replays the binary record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/colors.h"
#include "json/json.h"
#include "json/json_color.h"
#include "shapes_host.h"
#include "support/read_bracket.h"

namespace {

using namespace Kel::Testing::Shapes;
using Types::TKELAngle;
using Types::TKELineType;
using Types::TKELTermType;

// One shape of each kind with every field away from its default.
struct Drawing {
    // doc is declared before the item pointers, so it is built before the constructor body creates
    // items in it.
    HostDocument doc;
    HostRectangle* rect;
    HostPolygon* polygon;
    HostCircle* circle;
    HostEllipse* ellipse;
    HostSector* sector;
    HostBezier* bezier;

    // Gives each shape the same colour, pen, back colour, fill flag and layer options, plus an ID
    // of its own. Bounds are recalculated after all the setters, so Fields compares the bounds of
    // a finished item.
    template <class T>
    void Common(T* item, const std::string& id) {
        item->SetColor(0x80102030u);
        item->SetPenWidth(0.35f);
        item->SetBackColor(0x40A0B0C0u);
        item->SetFilled(false);
        item->SetID(id);
        item->SetOptions({Types::TKELayerOp::lopVisible, Types::TKELayerOp::lopExport});
        item->UpdateBounds();
    }

    Drawing() {
        // Only the rectangle goes on the added layer; the others are made without a layer
        // argument. The layer index in Fields therefore differs between kinds, and it must come
        // back the same after reading.
        auto* layer = doc.AddLayer();
        rect = Make<HostRectangle>(doc, {{1000, 2000}, {31000, 12000}}, layer);
        rect->SetLineType(TKELineType::ii31);
        rect->SetBaseRadio(2500);
        rect->SetAngle(TKELAngle::ag180);
        Common(rect, "Frame");

        // The round trips must return these vertices unrounded, including the negative y and the
        // values 40001 and 99999.
        polygon = Make<HostPolygon>(doc, {{0, 0}, {12500, 250}, {40000, -3000}, {40001, 99999}});
        polygon->SetLineType(TKELineType::ii0505);
        Common(polygon, "Plot");

        circle = Make<HostCircle>(doc, {{-5000, -5000}, {15000, 15000}});
        circle->SetLineType(TKELineType::ii41);
        Common(circle, "Hole");

        ellipse = Make<HostEllipse>(doc, {{100, 200}, {40100, 10200}});
        ellipse->SetLineType(TKELineType::ii44);
        Common(ellipse, "Oval");

        sector = Make<HostSector>(doc, {{0, 0}, {20000, 20000}});
        sector->SetLineType(TKELineType::ii22);
        // Neither angle is a whole number of degrees, so both round trips must keep the fractions.
        sector->SetAngleStart(-37.5f);
        sector->SetAngleGap(212.25f);
        sector->SetAngle(TKELAngle::ag90);
        Common(sector, "Slice");

        // Seven points make two full cubic segments: the start, then two controls and an end for
        // each segment.
        bezier = Make<HostBezier>(doc, {{0, 0}, {10000, 0}, {20000, 10000}, {30000, 10000}, {35000, 0},
                                         {40000, -5000}, {50000, 0}});
        bezier->SetLineType(TKELineType::ii411);
        bezier->SetFromType(TKELTermType::ttFillRhombus);
        bezier->SetToType(TKELTermType::ttCross);
        bezier->SetFromColor(0x11223344u);
        bezier->SetToColor(0xFFEEDDCCu);
        // The sizes are in base units; JSON writes SizeFrom 12346 as 12.346.
        bezier->SetBaseSizeFrom(12346);
        bezier->SetBaseSizeTo(777);
        Common(bezier, "Wave");
    }

    // The order here is the order the round-trip tests write and read in, so index i pairs an
    // original with its copy.
    std::vector<TLVXBaseItem*> All() const { return {rect, polygon, circle, ellipse, sector, bezier}; }
};

using Kel::Testing::ReadBracket;

// Builds an empty item of the given kind to read into. Any other kind throws EKELError.
TLVXBaseItem* CreateOfKind(HostDocument& doc, TKELItemType type) {
    switch (type) {
        case TKELItemType::itRectangle: return doc.CreateItem<HostRectangle>();
        case TKELItemType::itPolygon: return doc.CreateItem<HostPolygon>();
        case TKELItemType::itCircle: return doc.CreateItem<HostCircle>();
        case TKELItemType::itEllipse: return doc.CreateItem<HostEllipse>();
        case TKELItemType::itSector: return doc.CreateItem<HostSector>();
        case TKELItemType::itBezier: return doc.CreateItem<HostBezier>();
        default: throw EKELError("unexpected kind");
    }
}

// Returns the bytes WriteData produces for one item. The binary tests slice the tail of this
// record and spoil single bytes in it.
std::vector<std::uint8_t> Record(const TLVXBaseItem& item) {
    Persistence::TKELWriter writer;
    item.WriteData(writer);
    return writer.Buffer();
}

// Everything a shape holds, as one text, to compare two items field by field.
std::string Fields(const TLVXBaseItem& item) {
    // The layer enters the text as its index in the owning document rather than by identity. Items
    // in two documents therefore compare equal when their layers sit at the same position. The
    // internal number is part of the text too, so a copy with a new number never matches.
    std::string s = item.GetID() + "|" + std::to_string(item.GetInID()) + "|" + std::to_string(item.GetColor()) +
                    "|" + std::to_string(item.GetBasePenWidth()) + "|" + std::to_string(int(item.GetAngle())) + "|" +
                    std::to_string(item.GetOptions().ToBits()) + "|" + std::to_string(item.Owner()->LayerIdx(item.GetLayer())) + "|";
    for (const auto& p : item.Points()) s += std::to_string(p.bX) + "," + std::to_string(p.bY) + " ";
    const auto& b = item.BoundsRect();
    s += "|" + std::to_string(b.Left) + "," + std::to_string(b.Top) + "," + std::to_string(b.Right) + "," +
         std::to_string(b.Bottom);
    // This is a reference cast, so an item that is not a 2D shape throws std::bad_cast here rather
    // than being skipped.
    const auto& shape = dynamic_cast<const TLVX2DItem&>(item);
    s += "|" + std::to_string(shape.GetFilled()) + "|" + std::to_string(shape.GetBackColor());
    // Each cast that succeeds appends its own part, so a kind matching several of these classes
    // contributes all of them.
    if (auto* r = dynamic_cast<const TLVXBaseRectangle*>(&item))
        s += "|rect " + std::to_string(int(r->GetLineType())) + " " + std::to_string(r->GetBaseRadio());
    if (auto* p = dynamic_cast<const TLVXBasePolygon*>(&item)) s += "|polygon " + std::to_string(int(p->GetLineType()));
    if (auto* r = dynamic_cast<const TLVXBaseRound*>(&item))
        s += "|round " + std::to_string(int(r->GetLineType())) + " " + std::to_string(r->GetBaseCenterX()) + " " +
             std::to_string(r->GetBaseCenterY());
    if (auto* c = dynamic_cast<const TLVXBaseCircle*>(&item)) s += " r " + std::to_string(c->GetBaseRadio());
    if (auto* e = dynamic_cast<const TLVXBaseEllipse*>(&item))
        s += " rx " + std::to_string(e->GetBaseRadioX()) + " ry " + std::to_string(e->GetBaseRadioY());
    if (auto* c = dynamic_cast<const TLVXBaseSector*>(&item))
        s += " sector " + std::to_string(c->GetBaseRadio()) + " " + std::to_string(c->GetAngleStart()) + " " +
             std::to_string(c->GetAngleGap()) + " " + std::to_string(c->GetCalcStart());
    if (auto* z = dynamic_cast<const TLVXBaseBezier*>(&item))
        s += "|bezier " + std::to_string(int(z->GetLineType())) + " " + std::to_string(int(z->GetFromType())) + " " +
             std::to_string(int(z->GetToType())) + " " + std::to_string(z->GetFromColor()) + " " +
             std::to_string(z->GetToColor()) + " " + std::to_string(z->BaseSizeFrom()) + " " +
             std::to_string(z->BaseSizeTo());
    return s;
}

// The last keys must be the kind's own, in the listed order, with Filled and FillColor right
// before them. Keys earlier in the object are not checked here.
TEST(ShapeJson, OwnKeysFollowTheCommonOnesInOrder) {
    Drawing d;
    struct Case {
        TLVXBaseItem* item;
        std::vector<std::string> own;
    };
    const Case cases[] = {
        {d.rect, {"LineType", "Radio"}},
        {d.polygon, {"LineType"}},
        {d.circle, {"LineType"}},
        {d.ellipse, {"LineType"}},
        {d.sector, {"LineType", "StartAngle", "SweepAngle"}},
        {d.bezier, {"LineType", "FromType", "SizeFrom", "FromColor", "ToType", "SizeTo", "ToColor"}},
    };
    for (const auto& c : cases) {
        const auto o = c.item->WriteJson();
        std::vector<std::string> keys;
        for (const auto& item : o.Value().items()) keys.push_back(item.key());
        ASSERT_GE(keys.size(), c.own.size() + 2);
        EXPECT_EQ(std::vector<std::string>(keys.end() - c.own.size() - 2, keys.end() - c.own.size()),
                  (std::vector<std::string>{"Filled", "FillColor"}))
            << c.item->GetID();
        EXPECT_EQ(std::vector<std::string>(keys.end() - c.own.size(), keys.end()), c.own) << c.item->GetID();
    }
    const auto rect = d.rect->WriteJson();
    // LineType is written as an ordinal. A radius of 2500 base units comes out as 2.5 in the
    // document's default unit.
    EXPECT_EQ(rect.GetInt("LineType"), 6);
    EXPECT_DOUBLE_EQ(rect.GetFloat("Radio"), 2.5);
    const auto sector = d.sector->WriteJson();
    EXPECT_DOUBLE_EQ(sector.GetFloat("StartAngle"), -37.5);
    EXPECT_DOUBLE_EQ(sector.GetFloat("SweepAngle"), 212.25);
    const auto bezier = d.bezier->WriteJson();
    EXPECT_DOUBLE_EQ(bezier.GetFloat("SizeFrom"), 12.346);
    EXPECT_EQ(bezier.GetObject("ToColor").GetInt("R"), 0xEE);
}

TEST(ShapeJson, RadiusIsWrittenInTheDocumentUnit) {
    HostDocument doc;
    doc.SetUnits(Types::TKELUnits::unCM);
    auto* rect = Make<HostRectangle>(doc, {{0, 0}, {30000, 10000}});
    rect->SetBaseRadio(1234);
    // 1234 base units is 0.1234 cm, and the written value is 0.123.
    EXPECT_DOUBLE_EQ(rect->WriteJson().GetFloat("Radio"), 0.123);
}

TEST(ShapeJson, RoundTripIntoAFreshDocumentKeepsEveryField) {
    Drawing d;
    std::vector<std::string> texts;
    for (auto* item : d.All()) texts.push_back(item->WriteJson().ToString());

    HostDocument other;
    std::vector<TLVXBaseItem*> read;
    {
        // Items are created and read inside the bracket, and once it closes the document must hold
        // no undo steps. The layer is added first so that the rectangle's layer index exists in
        // the new document.
        ReadBracket reading(other);
        other.AddLayer();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            auto* item = CreateOfKind(other, d.All()[i]->GetItemType());
            item->ReadJson(Persistence::kFormatVersion, Json::TJsonObject::Parse(texts[i]));
            read.push_back(item);
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(read[i]->WriteJson().ToString(), texts[i]);
        EXPECT_EQ(Fields(*read[i]), Fields(*d.All()[i]));
    }
    EXPECT_TRUE(other.IsUndoEmpty());
}

TEST(ShapeJson, RadiusIsReadBackWithinHalfTheHeight) {
    HostDocument doc;
    auto* rect = Make<HostRectangle>(doc, {{0, 0}, {30000, 10000}});
    rect->SetBaseRadio(8000);  // beyond half the height: only base units allow it
    const auto text = rect->WriteJson().ToString();
    HostDocument other;
    HostRectangle* copy = nullptr;
    {
        ReadBracket reading(other);
        copy = other.CreateItem<HostRectangle>();
        copy->ReadJson(Persistence::kFormatVersion, Json::TJsonObject::Parse(text));
    }
    // The height is 10000, so the radius that is read back is capped at 5000.
    EXPECT_EQ(copy->GetBaseRadio(), 5000);
}

TEST(ShapeJson, MissingKeysReadAsDefaults) {
    const TKELItemType kinds[] = {TKELItemType::itRectangle, TKELItemType::itPolygon, TKELItemType::itCircle,
                                  TKELItemType::itEllipse, TKELItemType::itSector, TKELItemType::itBezier};
    for (const auto kind : kinds) {
        HostDocument doc;
        TLVXBaseItem* item = nullptr;
        {
            ReadBracket reading(doc);
            item = CreateOfKind(doc, kind);
            // An empty object, so every key is missing.
            item->ReadJson(Persistence::kFormatVersion, Json::TJsonObject::Parse("{}"));
        }
        SCOPED_TRACE(Utils::NameItem(kind));
        const auto& shape = dynamic_cast<const TLVX2DItem&>(*item);
        EXPECT_FALSE(shape.GetFilled());
        // A missing colour object reads as the shared colour reader has it.
        EXPECT_EQ(shape.GetBackColor(), Utils::ParseJsonColor(Json::TJsonObject()));
        // With no options in the object, the item reads as not visible.
        EXPECT_FALSE(item->IsVisible());
        for (const auto& p : item->Points()) EXPECT_EQ(p, TKELPto(0, 0));
        if (auto* r = dynamic_cast<TLVXBaseRectangle*>(item)) {
            EXPECT_EQ(r->GetLineType(), TKELineType::iiSolid);
            EXPECT_EQ(r->GetBaseRadio(), 0);
        }
        if (auto* s = dynamic_cast<TLVXBaseSector*>(item)) {
            EXPECT_EQ(s->GetAngleStart(), 0.0f);
            EXPECT_EQ(s->GetAngleGap(), 0.0f);
        }
        if (auto* b = dynamic_cast<TLVXBaseBezier*>(item)) {
            EXPECT_EQ(b->NumPoints(), 0);
            EXPECT_EQ(b->GetFromType(), TKELTermType::ttNone);
            EXPECT_EQ(b->BaseSizeFrom(), 500);  // a missing size reads as 0 and is clamped
            EXPECT_EQ(b->GetToColor(), Utils::ParseJsonColor(Json::TJsonObject()));
        }
    }
}

TEST(ShapeJson, SectorAnglesAndSizesAreLimitedOnReading) {
    HostDocument doc;
    HostSector* sector = nullptr;
    HostBezier* bezier = nullptr;
    {
        ReadBracket reading(doc);
        sector = doc.CreateItem<HostSector>();
        sector->ReadJson(Persistence::kFormatVersion,
                         Json::TJsonObject::Parse(R"({"Angle": 2, "StartAngle": 500, "SweepAngle": 90})"));
        bezier = doc.CreateItem<HostBezier>();
        bezier->ReadJson(Persistence::kFormatVersion,
                         Json::TJsonObject::Parse(R"({"SizeFrom": 0.1, "SizeTo": 1e300})"));
    }
    // A start of 500 comes back as 360. The same read also leaves the sweep at 0 and the
    // calculated start at 180.
    EXPECT_EQ(sector->GetAngleStart(), 360.0f);
    EXPECT_EQ(sector->GetAngleGap(), 0.0f);
    EXPECT_EQ(sector->GetCalcStart(), 180.0f);
    EXPECT_EQ(bezier->BaseSizeFrom(), 500);
    EXPECT_EQ(bezier->BaseSizeTo(), 50000);
}

TEST(ShapeJson, BadOrdinalsAreRefusedAndLeaveTheItemAsItWas) {
    struct Case {
        const char* name;
        TKELItemType kind;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"rectangle line type", TKELItemType::itRectangle, R"({"ID": "x", "LineType": 12})"},
        {"polygon line type",   TKELItemType::itPolygon,   R"({"ID": "x", "LineType": -1})"},
        {"circle line type",    TKELItemType::itCircle,    R"({"ID": "x", "LineType": 99})"},
        {"ellipse line type",   TKELItemType::itEllipse,   R"({"ID": "x", "LineType": 12})"},
        {"sector line type",    TKELItemType::itSector,    R"({"ID": "x", "LineType": 12})"},
        {"bezier line type",    TKELItemType::itBezier,    R"({"ID": "x", "LineType": 12})"},
        {"bezier terminator",   TKELItemType::itBezier,    R"({"ID": "x", "ToType": 12})"},
    };
    // clang-format on
    for (const auto& c : cases) {
        HostDocument doc;
        auto* item = CreateOfKind(doc, c.kind);
        // The field text must be the same before and after the refused read. That covers the ID as
        // well: the "x" placed before the bad ordinal in the object is not applied either.
        const std::string before = Fields(*item);
        EXPECT_THROW(item->ReadJson(Persistence::kFormatVersion, Json::TJsonObject::Parse(c.text)), EKELError)
            << c.name;
        EXPECT_EQ(Fields(*item), before) << c.name;
    }
    HostDocument doc;
    Json::TJsonArray points;
    // The list holds 32768 points, all at the origin. Both point-list kinds refuse it and keep no
    // points.
    for (int i = 0; i < 32768; ++i) {
        Json::TJsonObject p;
        p.Set("X", 0.0);
        p.Set("Y", 0.0);
        points.Add(std::move(p));
    }
    for (const auto kind : {TKELItemType::itPolygon, TKELItemType::itBezier}) {
        Json::TJsonObject o;
        o.Set("Points", points);
        auto* item = CreateOfKind(doc, kind);
        EXPECT_THROW(item->ReadJson(Persistence::kFormatVersion, o), EKELError);
        EXPECT_EQ(item->NumPoints(), 0);
    }
}

TEST(ShapeBinary, RoundTripIntoAFreshDocumentKeepsEveryField) {
    Drawing d;
    HostDocument other;
    {
        ReadBracket reading(other);
        other.AddLayer();
    }
    for (auto* item : d.All()) {
        const auto record = Record(*item);
        // Remaining must be zero, meaning the reader consumed exactly this record. Otherwise the
        // next record in a stream would start at the wrong byte.
        Persistence::TKELReader reader(record);
        const auto made = other.CreateElementFromStream(reader, Persistence::kFormatVersion,
                                                        Types::TKELReadType::rdNormal, 1);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(reader.Remaining(), 0u) << item->GetID();
        EXPECT_EQ(Fields(*made[0]), Fields(*item));
        // Writing the copy again must give the same bytes, so no field is lost or altered on the
        // way through.
        EXPECT_EQ(Record(*made[0]), record);
    }
}

TEST(ShapeBinary, OwnFieldsFollowTheCommonRecord) {
    Drawing d;
    struct Case {
        TLVXBaseItem* item;
        std::vector<std::uint8_t> tail;
    };
    // clang-format off
    const Case cases[] = {
        {d.rect,    {6, 0, 0, 0, 0xC4, 0x09, 0, 0}},
        {d.polygon, {1, 0, 0, 0}},
        {d.circle,  {8, 0, 0, 0}},
        {d.ellipse, {10, 0, 0, 0}},
        // -37.5f is 0xC2160000, 212.25f is 0x43544000.
        {d.sector,  {5, 0, 0, 0, 0x00, 0x00, 0x16, 0xC2, 0x00, 0x40, 0x54, 0x43}},
        {d.bezier,  {11, 0, 0, 0, 8, 0, 11, 0, 0x44, 0x33, 0x22, 0x11, 0xCC, 0xDD, 0xEE, 0xFF,
                     0x3A, 0x30, 0, 0, 0x09, 0x03, 0, 0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The kind's own fields are the last bytes of the record, so each tail is matched from the
        // end. The tail sizes are 8, 4, 4, 4, 12 and 24.
        const auto record = Record(*c.item);
        ASSERT_GT(record.size(), c.tail.size());
        // Fill flag and fill colour come right before the kind's fields.
        const std::size_t own = record.size() - c.tail.size();
        EXPECT_EQ(std::vector<std::uint8_t>(record.begin() + own, record.end()), c.tail) << c.item->GetID();
        EXPECT_EQ(std::vector<std::uint8_t>(record.begin() + own - 5, record.begin() + own),
                  (std::vector<std::uint8_t>{0, 0xC0, 0xB0, 0xA0, 0x40}))
            << c.item->GetID();
    }
}

TEST(ShapeBinary, DamagedRecordsAreRefused) {
    Drawing d;
    struct Case {
        TLVXBaseItem* item;
        // Each fromEnd except the last equals its kind's tail size, so the spoiled byte is the
        // first of the kind's own fields. The second bezier row spoils the byte six into its tail.
        std::size_t fromEnd;  // offset of the byte to spoil, counted from the end
    };
    const Case cases[] = {
        {d.rect, 8}, {d.polygon, 4}, {d.circle, 4}, {d.ellipse, 4}, {d.sector, 12}, {d.bezier, 24}, {d.bezier, 18},
    };
    for (const auto& c : cases) {
        auto record = Record(*c.item);
        // Setting that one byte to 0x7F must make the read throw EKELError.
        record[record.size() - c.fromEnd] = 0x7F;
        HostDocument other;
        Persistence::TKELReader reader(record);
        EXPECT_THROW(other.CreateElementFromStream(reader, Persistence::kFormatVersion, Types::TKELReadType::rdNormal, 1),
                     EKELError)
            << c.item->GetID() << " " << c.fromEnd;
        // Cut short.
        auto cut = Record(*c.item);
        // Dropping the last byte leaves the reader short inside the kind's own fields, which must
        // also throw.
        cut.pop_back();
        Persistence::TKELReader shortReader(cut);
        EXPECT_THROW(other.CreateElementFromStream(shortReader, Persistence::kFormatVersion,
                                                   Types::TKELReadType::rdNormal, 1),
                     EKELError);
    }
}

TEST(ShapeBinary, SectorAnglesFromAStreamAreLimited) {
    HostDocument doc;
    auto* sector = Make<HostSector>(doc, {{0, 0}, {20000, 20000}});
    auto record = Record(*sector);
    // Start 400° and a sweep that is not a number.
    const std::uint8_t tail[] = {0x00, 0x00, 0xC8, 0x43, 0x00, 0x00, 0xC0, 0x7F};
    // The last 8 bytes hold the start and the sweep, and they are overwritten in place.
    std::copy(std::begin(tail), std::end(tail), record.end() - 8);
    HostDocument other;
    Persistence::TKELReader reader(record);
    auto* read = static_cast<HostSector*>(
        other.CreateElementFromStream(reader, Persistence::kFormatVersion, Types::TKELReadType::rdNormal, 1)[0]);
    // A start of 400 comes back as 360, and the sweep that is not a number comes back as 0.
    EXPECT_EQ(read->GetAngleStart(), 360.0f);
    EXPECT_EQ(read->GetAngleGap(), 0.0f);
}

TEST(ShapeBinary, PastedCopiesMoveBesideTheOriginalAndAreSelected) {
    Drawing d;
    for (auto* item : d.All()) {
        const auto record = Record(*item);
        Persistence::TKELReader reader(record);
        // Clearing the selection first means the count check below sees only the pasted copy.
        d.doc.ClearSelection(false);
        auto* copy = d.doc.CreateElementFromStream(reader, Persistence::kFormatVersion, Types::TKELReadType::rdPaste, 1)[0];
        // Every point, and the centre as well, must move by BaseMoveInc on both axes. GetPoint
        // counts from 1.
        const auto inc = d.doc.BaseMoveInc();
        ASSERT_EQ(copy->NumPoints(), item->NumPoints());
        for (std::int32_t i = 1; i <= item->NumPoints(); ++i)
            EXPECT_EQ(copy->GetPoint(i), TKELPto(item->GetPoint(i).bX + inc, item->GetPoint(i).bY + inc));
        EXPECT_EQ(AsPto(copy->CenterPoint()), TKELPto(item->CenterPoint().X + inc, item->CenterPoint().Y + inc));
        // The pasted copy gets an internal number of its own.
        EXPECT_NE(copy->GetInID(), item->GetInID());
        ASSERT_EQ(d.doc.GetSelectionCount(), 1);
        EXPECT_EQ(d.doc.GetSelection(1), copy);
    }
}

TEST(ShapeBinary, UndoOfADeletionRebuildsTheShape) {
    Drawing d;
    for (auto* item : d.All()) {
        const std::string before = Fields(*item);
        const auto number = item->GetInID();
        // The deleted item is looked up by number and must be gone. After Undo it is found by the
        // same number, so the rebuilt shape keeps that number and every field Fields lists. The
        // old pointer is not used after the deletion.
        d.doc.DeleteItem(item, true);
        ASSERT_EQ(d.doc.SearchItem(number), nullptr);
        d.doc.Undo();
        auto* rebuilt = d.doc.SearchItem(number);
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_EQ(Fields(*rebuilt), before);
    }
}

}  // namespace
