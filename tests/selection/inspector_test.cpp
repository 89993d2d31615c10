// The property inspector: the panel description, each editable row edited
// and read back for every kind, undo of each edit, refusals that change
// nothing, groups shown once, pixel scaling and the pending edit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/errors.h"
#include "document/base_item.h"
#include "editing/json_utils.h"
#include "json/json.h"
#include "selection/selection_support.h"

namespace Kel::Testing {
namespace {

using Base::TLVXBaseItem;
using Host::THostLabel;
using Json::TJsonArray;
using Json::TJsonObject;
using Selection::Drawing;
using Types::TKELInsProp;

// One editable property taken from a row of the inspector description. A row carries N properties
// under keys numbered from 1, such as Prop1, P1 and Value1, and all of them share the row's Kind
// and Type.
struct Property {
    std::int32_t row, index;  // row in the description, property number 1..N
    TKELInsProp prop;
    std::int32_t kind, type, id;
    Json::TJsonValue value;
};

// Flattens every row into one entry per property, in row order and then by property number.
std::vector<Property> Properties(const TJsonArray& rows) {
    std::vector<Property> out;
    for (std::size_t r = 0; r < rows.Count(); ++r) {
        const TJsonObject row = rows.GetObject(r);
        for (std::int64_t i = 1; i <= row.GetInt("N"); ++i) {
            const std::string n = std::to_string(i);
            out.push_back({static_cast<std::int32_t>(r), static_cast<std::int32_t>(i),
                           static_cast<TKELInsProp>(row.GetInt("Prop" + n)), static_cast<std::int32_t>(row.GetInt("Kind")),
                           static_cast<std::int32_t>(row.GetInt("Type")), static_cast<std::int32_t>(row.GetInt("P" + n)),
                           *row.Find("Value" + n)});
        }
    }
    return out;
}

// A different value the property accepts.
Json::TJsonValue Edited(const Property& p, const TJsonObject& row) {
    const std::string n = std::to_string(p.index);
    switch (p.prop) {
        case TKELInsProp::ipText: return p.value.get<std::string>() + "x";
        case TKELInsProp::ipFloat: {
            const double v = p.value.get<double>();
            return v + 1.0 <= row.GetFloat("X" + n) ? v + 1.0 : v - 1.0;
        }
        case TKELInsProp::ipBool: return !p.value.get<bool>();
        case TKELInsProp::ipColor: return Utils::TJSONUtils::SetColor(0x80123456).Value();
        case TKELInsProp::ipList: case TKELInsProp::ipInt: {
            const std::int64_t top = row.GetInt("X" + n);
            return top == 0 ? p.value.get<std::int64_t>() : (p.value.get<std::int64_t>() + 1) % (top + 1);
        }
        default: return p.value;
    }
}

// Wraps the value in the {"Value": ...} object that UpdateProp reads.
TJsonObject ValueOf(Json::TJsonValue v) {
    TJsonObject o;
    o.Value()["Value"] = std::move(v);
    return o;
}

// The number of rows is how many rows the inspector must describe for a single selected item of
// this kind.
struct KindCase {
    const char* kind;
    std::function<TLVXBaseItem*(THostLabel&)> make;
    std::size_t rows;
};

TEST(Inspector, EveryEditableRowOfEveryKindRoundTrips) {
    // Both arrays hold X,Y pairs. The count argument given to the constructors below is one less
    // than the array's length.
    const std::int64_t tri[] = {1'000, 1'000, 9'000, 1'000, 5'000, 8'000};
    const std::int64_t curve[] = {1'000, 5'000, 3'000, 1'000, 6'000, 9'000, 9'000, 5'000};
    const KindCase cases[] = {
        {"point", [](THostLabel& d) { return d.NewPoint(5'000, 5'000); }, 4},
        {"line", [](THostLabel& d) { return d.NewLine(1'000, 1'000, 9'000, 6'000); }, 4},
        {"polyline", [&](THostLabel& d) { return d.NewPolyLine(tri, 5); }, 4},
        {"rectangle", [](THostLabel& d) { return d.NewRectangle(1'000, 1'000, 8'000, 5'000); }, 6},
        {"polygon", [&](THostLabel& d) { return d.NewPolygon(tri, 5); }, 5},
        {"circle", [](THostLabel& d) { return d.NewCircle(10'000, 10'000, 4'000); }, 6},
        {"ellipse", [](THostLabel& d) { return d.NewEllipse(10'000, 10'000, 4'000, 2'000); }, 6},
        {"sector", [](THostLabel& d) { return d.NewSector(10'000, 10'000, 4'000, 10.0f, 90.0f); }, 7},
        {"Bezier", [&](THostLabel& d) { return d.NewBezier(curve, 7); }, 5},
        {"flow shape", [](THostLabel& d) { return d.NewFlow(1'000, 1'000, 10'000, 6'000, F2d::TKELFlowType::ftProcess); }, 6},
        {"barcode", [](THostLabel& d) { return d.NewBarcode(1'000, 1'000, "LAVIX", Types::TKELBarType::btCODE128AUTO); }, 3},
        {"QR code", [](THostLabel& d) { return d.NewQRCode(1'000, 1'000, "LAVIX"); }, 4},
        {"PDF417", [](THostLabel& d) { return d.NewPDF417(1'000, 1'000, "LAVIX"); }, 4},
        {"Data Matrix", [](THostLabel& d) { return d.NewDataMatrix(1'000, 1'000, "LAVIX"); }, 4},
    };
    for (const auto& c : cases) {
        THostLabel doc;
        // An added layer gives the layer list a second choice, so the list edit really moves the
        // item.
        doc.AddLayer();
        TLVXBaseItem* item = c.make(doc);
        doc.SetSelection(item, Types::TKELItemState::isSelected);
        const std::string original = Drawing(doc);
        const TJsonArray rows = doc.JsonInspector();
        EXPECT_EQ(rows.Count(), c.rows) << c.kind << ": " << rows.ToString();
        for (const auto& p : Properties(rows)) {
            const TJsonObject row = rows.GetObject(static_cast<std::size_t>(p.row));
            const Json::TJsonValue edited = Edited(p, row);
            const std::string what = std::string(c.kind) + " " + row.GetString("Name" + std::to_string(p.index));
            const std::string before = Drawing(doc);
            // The edit is addressed by kind, group type and property id, exactly as the
            // description gave them.
            ASSERT_NO_THROW(doc.UpdateProp(p.prop, p.kind, p.type, p.id, ValueOf(edited))) << what;
            const auto now = Properties(doc.JsonInspector());
            // The property is looked up again by kind, type and id rather than by row position,
            // since the rows are rebuilt after the edit.
            const auto again = std::find_if(now.begin(), now.end(), [&](const Property& q) {
                return q.kind == p.kind && q.type == p.type && q.id == p.id;
            });
            ASSERT_NE(again, now.end()) << what;
            // Floats are compared within 0.01, because the value read back may be rounded.
            if (edited.is_number_float()) {
                EXPECT_NEAR(again->value.get<double>(), edited.get<double>(), 0.01) << what;
            } else {
                EXPECT_EQ(again->value, edited) << what;
            }
            // One undo step gives the drawing back, redo the edit again.
            const std::string after = Drawing(doc);
            doc.Undo();
            EXPECT_EQ(Selection::FirstDifference(Drawing(doc), before), "") << what << ": undo";
            doc.Redo();
            EXPECT_EQ(Selection::FirstDifference(Drawing(doc), after), "") << what << ": redo";
        }
        // After the last redo every edit stays applied, so the drawing must differ from where it
        // started.
        EXPECT_NE(Drawing(doc), original) << c.kind;
    }
}

// Each refused edit must throw EKELError with the given message text and leave the drawing exactly
// as it was.
TEST(Inspector, RefusedValuesChangeNothing) {
    using B = Types::TKELInsTypeBase;
    namespace P = Utils::InsProp;
    struct Case {
        const char* what;
        TKELInsProp prop;
        B group;
        std::int32_t id;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"pen width too wide", TKELInsProp::ipFloat, B::iyBorder, P::kPenWidth, "101", "between 0 and 100"},
        {"pen width negative", TKELInsProp::ipFloat, B::iyBorder, P::kPenWidth, "-0.5", "between 0 and 100"},
        {"pen width as text", TKELInsProp::ipFloat, B::iyBorder, P::kPenWidth, "\"2\"", "a number is needed"},
        {"colour channel", TKELInsProp::ipColor, B::iyBorder, P::kPenColor, R"({"R":256,"G":0,"B":0})", "0 and 255"},
        {"colour as a number", TKELInsProp::ipColor, B::iyBorder, P::kPenColor, "255", "colour object"},
        {"empty identifier", TKELInsProp::ipText, B::iyID, P::kID, "\"  \"", "The ID cannot be empty"},
        {"identifier taken", TKELInsProp::ipText, B::iyID, P::kID, "\"Other\"", "The ID must be unique"},
        {"no such layer", TKELInsProp::ipList, B::iyLayer, P::kLayer, "1", "between 0 and 0"},
        {"negative width", TKELInsProp::ipFloat, B::iyWidthHeight, P::kWidth, "-1", "between 0 and"},
        {"filled as a number", TKELInsProp::ipBool, B::iyBack, P::kFilled, "1", "true or false"},
        {"a group rectangles lack", TKELInsProp::ipFloat, B::iyCenter, P::kCenterX, "1", "No selected item"},
    };
    THostLabel doc;
    // This unselected item holds the ID "Other", which makes the "identifier taken" case collide.
    doc.NewRectangle(0, 0, 1'000, 1'000)->SetID("Other");
    TLVXBaseItem* a = doc.NewRectangle(1'000, 1'000, 8'000, 5'000);
    TLVXBaseItem* b = doc.NewRectangle(3'000, 3'000, 8'000, 5'000);
    doc.AddToSelection(a, false);
    doc.AddToSelection(b, false);
    const std::string before = Drawing(doc);
    for (const auto& c : cases) {
        TJsonObject value;
        value.Value()["Value"] = Json::TJsonValue::parse(c.value);
        try {
            // Kind 1 is the item kind used by every case, with each case's group passed as its
            // number.
            doc.UpdateProp(c.prop, 1, static_cast<std::int32_t>(c.group), c.id, value);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const EKELError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_EQ(Drawing(doc), before) << c.what;
    }
    // An object without a Value key is refused too; here group 3 is passed as a bare number.
    EXPECT_THROW(doc.UpdateProp(TKELInsProp::ipFloat, 1, 3, P::kPenWidth, TJsonObject()), EKELError) << "no value";
}

TEST(Inspector, AnEditReachesEverySelectedItemAsOneStep) {
    THostLabel doc;
    TLVXBaseItem* a = doc.NewRectangle(0, 0, 5'000, 5'000);
    TLVXBaseItem* b = doc.NewCircle(20'000, 20'000, 3'000);
    doc.AddToSelection(a, false);
    doc.AddToSelection(b, false);
    const std::string before = Drawing(doc);
    // A single edit applies to both selected items, and the one Undo that follows must restore
    // both of them.
    doc.UpdateProp(TKELInsProp::ipFloat, 1, static_cast<std::int32_t>(Types::TKELInsTypeBase::iyBorder),
                   Utils::InsProp::kPenWidth, ValueOf(0.5));
    EXPECT_FLOAT_EQ(a->GetPenWidth(), 0.5f);
    EXPECT_FLOAT_EQ(b->GetPenWidth(), 0.5f);
    doc.Undo();
    EXPECT_EQ(Drawing(doc), before);
}

TEST(Inspector, SharedGroupsShowOnceWithTheFirstItemsValues) {
    THostLabel doc;
    TLVXBaseItem* first = doc.NewRectangle(0, 0, 5'000, 5'000);
    TLVXBaseItem* second = doc.NewRectangle(10'000, 0, 5'000, 5'000);
    first->SetColor(0xFF112233);
    second->SetColor(0xFF445566);
    doc.AddToSelection(first, false);
    doc.AddToSelection(second, false);
    const TJsonArray rows = doc.JsonInspector();
    // PosProp gives the index of the kind-1 border row; a negative result would mean there is no
    // such row.
    const auto border = Utils::TJSONUtils::PosProp(rows, 1, static_cast<std::int32_t>(Types::TKELInsTypeBase::iyBorder));
    ASSERT_GE(border, 0);
    std::size_t borders = 0;
    for (std::size_t i = 0; i < rows.Count(); ++i)
        borders += rows.GetObject(i).GetInt("Type") == static_cast<std::int64_t>(Types::TKELInsTypeBase::iyBorder) &&
                   rows.GetObject(i).GetInt("Kind") == 1;
    EXPECT_EQ(borders, 1u);
    // Although the two items have different colours, the shared row shows the first selected
    // item's colour.
    EXPECT_EQ(Utils::TJSONUtils::GetColor(rows.GetObject(static_cast<std::size_t>(border)).GetObject("Value1")),
              0xFF112233u);
}

TEST(Inspector, TheIdentifierRowAndPixelScaling) {
    THostLabel doc;
    doc.SetSelection(doc.NewLine(0, 0, 1'000, 0), Types::TKELItemState::isSelected);
    // The row height and name width scale with DPI: 38 and 14 at 96 become 76 and 28 at 192.
    for (const auto& [dpi, height, width] : {std::tuple{96, 38, 14}, std::tuple{192, 76, 28}}) {
        // DPI is a static setting shared by every test, so it is set back to 96 at the end.
        Utils::TJSONUtils::DPI = dpi;
        const TJsonObject id = doc.JsonInspector().GetObject(0);
        EXPECT_EQ(id.GetInt("Kind"), 1);
        EXPECT_EQ(id.GetInt("Type"), 0);
        EXPECT_EQ(id.GetInt("N"), 1);
        EXPECT_EQ(id.GetInt("H"), height) << dpi;
        EXPECT_EQ(id.GetInt("Prop1"), 0);
        EXPECT_EQ(id.GetInt("P1"), 1);
        EXPECT_EQ(id.GetInt("C1"), 0);
        EXPECT_EQ(id.GetString("Name1"), "ID");
        EXPECT_EQ(id.GetInt("TV1"), width) << dpi;
        // The first row is the ID row, which shows the line's generated identifier.
        EXPECT_EQ(id.GetString("Value1"), "Line001");
    }
    Utils::TJSONUtils::DPI = 96;
}

TEST(Inspector, PendingEditNamesTheEditor) {
    THostLabel doc;
    Selection::ChangeLog log(doc);
    // No edit is applied. The call only announces a chEditInspect change carrying the property
    // kind, the number 12 and a true flag, which a host can use to open its editor.
    doc.EditInspector(TKELInsProp::ipMemo, 12);
    ASSERT_TRUE(log.Heard(Types::TKEChange::chEditInspect));
    EXPECT_EQ(log.last.fInt1, static_cast<std::int64_t>(TKELInsProp::ipMemo));
    EXPECT_EQ(log.last.fInt2, 12);
    EXPECT_TRUE(log.last.fBool);
}

}  // namespace
}  // namespace Kel::Testing
