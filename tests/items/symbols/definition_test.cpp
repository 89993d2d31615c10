// Symbol definitions: the builder, every element kind through the JSON
// object and the library record, the reader's messages and its limits.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/errors.h"
#include "core/guid.h"
#include "items/symbols/library/sym_display.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "symbol_samples.h"

namespace {

using Kel::Json::TJsonObject;
using Kel::Symbol::TKELSymEle;
using Kel::Symbol::TLVXLibSymbol;
using Kel::Testing::Symbols::EveryKind;

// Turns text into the JSON object that ParseJson takes.
TJsonObject Parse(const std::string& text) { return TJsonObject::Parse(text); }

// Expects ParseJson to refuse the text, and returns the message it left.
std::string ParseMessage(const std::string& text) {
    TLVXLibSymbol s;
    std::string message;
    EXPECT_FALSE(s.ParseJson(Parse(text), message)) << text;
    return message;
}

// Holds every required header key, so element tests get past the header checks and fail only on
// the element under test.
const char* kHead = R"("Version":1,"Name":"n","Category":"","ID":"{A}","Units":"mm","InsertX":0,"InsertY":0)";

// Places one element as the only entry of Def.
std::string WithDef(const std::string& element) { return std::string("{") + kHead + R"(,"Def":[)" + element + "]}"; }

// The set of element types must be as large as the enumeration count, so EveryKind holds at least
// one element of each kind. An insert X of 1.5 is held as 15000 base units, 10000 per unit, which
// matches the cm units seen in the JSON test.
TEST(SymbolDefinition, EveryKindIsBuiltAndCoversTheEnumeration) {
    const auto s = EveryKind();
    std::set<TKELSymEle> kinds;
    for (const auto& e : s->Elements()) kinds.insert(e->SymType());
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(Kel::Symbol::kSymEleCount));
    EXPECT_FALSE(s->GetOpenPath());
    EXPECT_EQ(s->GetBaseInsertX(), 15000);
    EXPECT_EQ(s->GetBaseInsertY(), -2500);
    EXPECT_FLOAT_EQ(s->GetInsertX(), 1.5f);
    // GetLink counts from 1; the same link is entry 1 of the zero-based JSON Links array.
    EXPECT_EQ(s->GetLink(2).bX, 30000);
}

TEST(SymbolDefinition, JsonRoundTripKeepsEveryElement) {
    const auto s = EveryKind();
    TLVXLibSymbol back;
    std::string message;
    // Writes the symbol as JSON text and parses it back. It then requires the same elements and
    // the same bounds.
    ASSERT_TRUE(back.ParseJson(TJsonObject::Parse(s->JsonDef()), message)) << message;
    EXPECT_TRUE(back.SameAs(*s)) << s->JsonDef() << "\n" << back.JsonDef();
    EXPECT_EQ(back.GetBounds(), s->GetBounds());
}

TEST(SymbolDefinition, LibraryRecordRoundTripKeepsEveryElement) {
    auto s = EveryKind();
    // Active is set to false so that the record shows this flag survives the round trip.
    s->SetActive(false);
    Kel::Persistence::TKELWriter w;
    s->WriteData(w);
    TLVXLibSymbol back;
    Kel::Persistence::TKELReader r(w.Buffer());
    back.ReadData(r);
    // AtEnd shows that ReadData consumes exactly what WriteData wrote.
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(back.SameAs(*s));
    EXPECT_FALSE(back.GetActive());
    // Every shorter record is refused with an error of its own.
    for (std::size_t n = 0; n < w.Size(); ++n) {
        TLVXLibSymbol cut;
        // Each prefix of the record, from empty to one byte short, must throw EKELError rather
        // than yield a partial symbol.
        Kel::Persistence::TKELReader partial(std::span(w.Buffer()).first(n));
        EXPECT_THROW(cut.ReadData(partial), Kel::EKELError) << n;
    }
}

// The keys must come in a fixed order. Links[1] is the link the builder calls 2. The last Def
// element is the sector, with a sweep of 120.
TEST(SymbolDefinition, JsonFormHasTheKeysInOrder) {
    const auto o = EveryKind()->WriteJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : o.Value().items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Version", "Name", "Category", "Note", "ID", "Units", "InsertX",
                                              "InsertY", "Def", "Links", "NotDrawScale"}));
    EXPECT_EQ(o.GetString("Units"), "cm");
    EXPECT_DOUBLE_EQ(o.GetFloat("InsertX"), 1.5);
    EXPECT_EQ(o.GetArray("Links").GetObject(1).GetInt("X"), 30000);
    const auto sector = o.GetArray("Def").GetObject(o.GetArray("Def").Count() - 1);
    EXPECT_EQ(sector.GetString("Type"), "Sector");
    EXPECT_DOUBLE_EQ(sector.GetFloat("Sweep"), 120.0);
}

// The cases add header keys one at a time, and the message names the first missing key in the
// order Version, Name, Category, ID, Units, InsertX, InsertY, Def. The Units case carries later
// keys and still reports Units, so the checks stop at the first gap.
TEST(SymbolDefinition, MissingPropertiesAreNamedInOrder) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({})", "Version property not defined"},
        {R"({"Version":1})", "Name property not defined"},
        {R"({"Version":1,"Name":"a"})", "Category property not defined"},
        {R"({"Version":1,"Name":"a","Category":""})", "ID property not defined"},
        {R"({"Version":1,"Name":"a","Category":"","ID":"x","InsertX":0,"InsertY":0,"Def":[]})",
         "Units property not defined"},
        {R"({"Version":1,"Name":"a","Category":"","ID":"x","Units":"mm"})", "InsertX property not defined"},
        {R"({"Version":1,"Name":"a","Category":"","ID":"x","Units":"mm","InsertX":0})",
         "InsertY property not defined"},
        {R"({"Version":1,"Name":"a","Category":"","ID":"x","Units":"mm","InsertX":0,"InsertY":0})",
         "Def list not defined"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseMessage(c.text), c.message) << c.text;
}

// Each element is checked by its Type. Missing keys, a wrong value type such as Y2 given as a
// string, odd point counts, out-of-range codes, and values too large to hold such as 1e300 each
// give that element's message. A sector that lacks its sweep is reported under the Circle message.
TEST(SymbolDefinition, BadElementsAreNamed) {
    const struct {
        const char* element;
        const char* message;
    } cases[] = {
        {R"({"X1":0})", "Type property not defined"},
        {R"({"Type":"Polyline","Polygon":false,"Points":[1,2,3]})", "Polyline element wrong defined"},
        {R"({"Type":"Sector","CX":0,"CY":0,"R":1,"Start":0})", "Circle element wrong defined"},
        {R"({"Type":"Circle","CX":0,"CY":0})", "Circle element wrong defined"},
        {R"({"Type":"Line","X1":0,"Y1":0,"X2":1})", "Line element wrong defined"},
        {R"({"Type":"Rectangle","X1":0,"Y1":0,"X2":1,"Y2":"1"})", "Rectangle element wrong defined"},
        {R"({"Type":"Arc","X1":0,"Y1":0,"X2":1,"Y2":1,"X3":2})", "Arc element wrong defined"},
        {R"({"Type":"Bezier","Close":true,"Points":[0,0,1]})", "Bezier element wrong defined"},
        {R"({"Type":"Text","Text":"a","X1":0,"Y1":0,"Angle":0,"AlignHorz":9,"AlignVert":0})",
         "Text element wrong defined"},
        {R"({"Type":"PenWidth"})", "PenWidth element wrong defined"},
        {R"({"Type":"LineType","LineType":12})", "LineType element wrong defined"},
        {R"({"Type":"Fill","Fill":1})", "Fill element wrong defined"},
        {R"({"Type":"ForeColor"})", "ForeColor element wrong defined"},
        {R"({"Type":"FillColor","G":1})", "FillColor element wrong defined"},
        {R"({"Type":"FontName","FontName":3})", "FontName element wrong defined"},
        {R"({"Type":"FontColor"})", "FontColor element wrong defined"},
        {R"({"Type":"FontHeight","FontHeight":-1})", "FontHeight element wrong defined"},
        {R"({"Type":"FontScale","FontScale":0})", "FontScale element wrong defined"},
        {R"({"Type":"Bold"})", "Bold element wrong defined"},
        {R"({"Type":"Italic"})", "Italic element wrong defined"},
        {R"({"Type":"Underline"})", "Underline element wrong defined"},
        {R"({"Type":"Line","X1":0,"Y1":0,"X2":1e300,"Y2":0})", "Line element wrong defined"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseMessage(WithDef(c.element)), c.message) << c.element;
}

// The five elements kept are the first line, the fore colour, the opening path, the second line
// and the closing path. R 10, G 20 and B 30, with alpha defaulting to 0xFF, give 0xFF0A141E. With
// furlong read as millimetres, InsertY 2 becomes 2000 base units, while the link Y of -7 is held
// as -7. The bounds come from the second line, (0,0) to (2,2) mm.
TEST(SymbolDefinition, ReaderIsLenientWhereTheFormatSaysSo) {
    TLVXLibSymbol s;
    std::string message;
    // Types ignore case, unknown types are skipped, colours may stand beside
    // "Type" and "A" defaults to opaque, unknown units are millimetres.
    ASSERT_TRUE(s.ParseJson(Parse(R"({"Version":1,"Name":"n","Category":"c","ID":"{X}","Units":"furlong",
        "InsertX":1,"InsertY":2,"Def":[{"Type":"line","X1":0,"Y1":0,"X2":1,"Y2":1},{"Type":"Hatch"},
        {"Type":"FORECOLOR","R":10,"G":20,"B":30},{"Type":"Path","Path":true},{"Type":"PenWidth","PenWidth":1},
        {"Type":"Line","X1":0,"Y1":0,"X2":2,"Y2":2},{"Type":"Path","Path":false}],
        "Links":[{"X":5,"Y":-7}]})"),
                            message))
        << message;
    ASSERT_EQ(s.GetCount(), 5);  // the hatch and the pen width inside the path are left out
    EXPECT_EQ(s.Elements()[0]->SymType(), TKELSymEle::syLine);
    EXPECT_EQ(static_cast<const Kel::Symbol::TLVXSymFColor&>(*s.Elements()[1]).Value(), 0xFF0A141Eu);
    EXPECT_EQ(s.GetUnits(), Kel::Types::TKELUnits::unMM);
    EXPECT_EQ(s.GetBaseInsertY(), 2000);
    EXPECT_EQ(s.GetNumLinks(), 1);
    EXPECT_EQ(s.GetLink(1).bY, -7);
    EXPECT_EQ(s.GetBounds(), Kel::Types::TKELRect(0, 0, 2000, 2000));
}

// Each base value is the number of base units in one unit, for example 25400 for an inch and
// 304800 for a foot. The insert point, the link and the line end, all set to 1, become that value.
// Unit names are read without regard to case, as "MM" shows.
TEST(SymbolDefinition, UnitsConvertValuesBothWays) {
    const struct {
        Kel::Types::TKELUnits unit;
        const char* text;
        std::int32_t base;
    } cases[] = {{Kel::Types::TKELUnits::unMM, "mm", 1000}, {Kel::Types::TKELUnits::unINCH, "in", 25400},
                 {Kel::Types::TKELUnits::unCM, "cm", 10000}, {Kel::Types::TKELUnits::unDM, "dm", 100000},
                 {Kel::Types::TKELUnits::unM, "m", 1000000}, {Kel::Types::TKELUnits::unFt, "ft", 304800},
                 {Kel::Types::TKELUnits::unYd, "yd", 914400}};
    for (const auto& c : cases) {
        TLVXLibSymbol s;
        s.SetUnits(c.unit);
        s.SetInsertX(1.0f);
        s.AddNewLink(1.0f, -1.0f);
        s.Line(0, 0, 1, 0);
        EXPECT_EQ(s.GetBaseInsertX(), c.base) << c.text;
        EXPECT_EQ(s.GetLink(1).bY, -c.base);
        EXPECT_EQ(s.Elements()[0]->Points()[1].bX, c.base);
        // GetPointX counts points from 1, so point 2 is Points()[1], converted back to 1 in the
        // symbol's unit.
        EXPECT_FLOAT_EQ(s.Elements()[0]->GetPointX(2), 1.0f);
        EXPECT_EQ(s.WriteJson().GetString("Units"), c.text);
        EXPECT_EQ(Kel::Symbol::SymUnitOf(std::string(c.text) == "mm" ? "MM" : c.text), c.unit);
    }
}

// In metres, 2e6 would be 2e12 base units and 3000 would be 3e9, both beyond a 32-bit count. A
// negative radius or width is refused too, and each refused call leaves the element count at 0.
TEST(SymbolDefinition, BuilderRefusesValuesItCannotHold) {
    TLVXLibSymbol s;
    s.SetUnits(Kel::Types::TKELUnits::unM);
    EXPECT_THROW(s.Line(0, 0, 2e6, 0), Kel::EKELArgumentOutOfRange);
    EXPECT_THROW(s.Circle(0, 0, -1), Kel::EKELArgumentOutOfRange);
    EXPECT_THROW(s.SetInsertX(3000.0f), Kel::EKELArgumentOutOfRange);
    EXPECT_THROW(s.LineWidth(-0.1), Kel::EKELArgumentOutOfRange);
    EXPECT_EQ(s.GetCount(), 0);
    // While a path is open style changes are not taken.
    s.Path(true);
    // LineWidth inside the open path is ignored, so only the path element is counted.
    s.LineWidth(2);
    EXPECT_EQ(s.GetCount(), 1);
}

TEST(SymbolDefinition, CloneIsDeepAndGuidsAreFresh) {
    const auto s = EveryKind();
    const auto copy = s->Clone();
    EXPECT_TRUE(copy->SameAs(*s));
    // Renaming the clone must leave the original named Everything, which shows the two do not
    // share the name.
    copy->SetName("other");
    EXPECT_EQ(s->GetName(), "Everything");
    std::set<std::string> guids;
    for (int i = 0; i < 200; ++i) guids.insert(Kel::Utils::NewGuid());
    EXPECT_EQ(guids.size(), 200u);
    const std::string g = *guids.begin();
    // 38 characters are the 36 of the standard text form plus braces. With the brace first, index
    // 15 is the version digit, 4 for random GUIDs, and index 20 is the variant digit, which is one
    // of 8, 9, A or B.
    ASSERT_EQ(g.size(), 38u);
    EXPECT_EQ(g[15], '4');
    EXPECT_NE(std::string("89AB").find(g[20]), std::string::npos);
    // A newly built symbol gets its own GUID, different from the sample's.
    EXPECT_TRUE(s->SameGuid(Kel::Symbol::TLVXLibSymbol().GetGuid()) == false);
}

TEST(SymbolDisplay, BoundsFollowTheGeometry) {
    TLVXLibSymbol s;
    // The circle reaches y 15, the arc spans x 0 to 20 and reaches y -10, and the sector with
    // centre (30,0) and radius 4 reaches x 34. At 1000 base units per unit, the union is
    // (0,-10000) to (34000,15000).
    s.Circle(10, 10, 5);
    s.Arc(0, 0, 10, -10, 20, 0);  // a half circle above the x axis, centre (10, 0)
    s.Sector(30, 0, 4, 0, 90);      // the quarter below and to the right
    s.UpdateBounds();
    EXPECT_EQ(s.GetBounds(), Kel::Types::TKELRect(0, -10000, 34000, 15000));
    // Turned by 90 degrees about the insertion point (0, 0): x' = -y, y' = x.
    Kel::Symbol::TSymPlacement turned;
    turned.angle = 90;
    // Under the turn, x from 0 to 34 and y from -10 to 15 map to x' from -15 to 10 and y' from 0
    // to 34, which gives the base-unit extent checked below.
    const auto extent = Kel::Symbol::DisplayExtent(Kel::Symbol::BuildDisplay(s, turned));
    EXPECT_NEAR(extent.left, -15000, 1e-6);
    EXPECT_NEAR(extent.right, 10000, 1e-6);
    EXPECT_NEAR(extent.top, 0, 1e-6);
    EXPECT_NEAR(extent.bottom, 34000, 1e-6);
}

}  // namespace
