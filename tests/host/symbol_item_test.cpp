// The symbol item in the reference host: placed, scaled and turned it draws
// (rsvg-convert) inside its bounds; links attach to its link points; the
// drawing keeps item and definitions through JSON and binary files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>

#include "core/errors.h"
#include "document/measure.h"
#include "host/host_document.h"
#include "items/links/base_link.h"
#include "items/symbols/base_symbol.h"
#include "items/symbols/library/lib_symbol.h"
#include "svg_raster.h"

namespace {

using Kel::Base::TLVXBaseSymbol;
using Kel::Host::THostLabel;
using Kel::Symbol::TLVXLibSymbol;
using Kel::Testing::HostDocument::HaveRenderer;
using Kel::Testing::HostDocument::Render;

// A gate valve in millimetres: two triangles tip to tip, a stem and a
// hand wheel, link points at both pipe ends; insertion point at the middle.
std::unique_ptr<TLVXLibSymbol> Valve() {
    auto s = std::make_unique<TLVXLibSymbol>();
    s->SetName("Valve");
    // The insertion point (10, 5) is the middle of the 20 mm pipe run, halfway between the two
    // link points added below.
    s->SetInsertX(10);
    s->SetInsertY(5);
    s->LineWidth(0.5);
    s->ForeColor(0xFF000000);
    s->BackColor(0xFF2060C0);
    const Kel::Types::TPoint2D left[] = {{0, 0}, {10, 5}, {0, 10}}, right[] = {{20, 0}, {10, 5}, {20, 10}};
    s->Polygon(left, 3);
    s->Polygon(right, 3);
    s->Line(10, 5, 10, -3);
    s->Circle(10, -5, 2);
    s->AddNewLink(0, 5);
    s->AddNewLink(20, 5);
    // Bounds are updated only after every shape and link point has been added.
    s->UpdateBounds();
    return s;
}

// Registers the definition, makes it the current one and places an item of it with its insertion
// point at x, y in base units; the pixel checks below treat 1000 base units as one millimetre.
TLVXBaseSymbol* Place(THostLabel& doc, std::unique_ptr<TLVXLibSymbol> definition, std::int64_t x, std::int64_t y) {
    doc.SetCurrentLibSym(doc.AddSymbol(std::move(definition), true));
    return static_cast<TLVXBaseSymbol*>(doc.NewSymbol(x, y));
}

TEST(SymbolItem, PlacedScaledAndTurnedItDrawsInsideItsBounds) {
    if (!HaveRenderer()) GTEST_FAIL() << "rsvg-convert is not installed";
    THostLabel doc;
    auto* item = Place(doc, Valve(), 50'000, 40'000);
    item->SetScale(1.5);
    item->SetRotation(30);
    const auto b = item->BoundsRect();
    // The insertion point stays where it was put; the valve is about
    // 30 mm wide after scaling, turned by 30 degrees.
    EXPECT_EQ(item->GetPoint(1), Kel::Types::TKELPto(50'000, 40'000));
    // Expected width of the turned box: 30'000·cos 30° + 15'000·sin 30° ≈ 25'981 + 7'500 = 33'481
    // base units, with 4'000 of slack.
    EXPECT_NEAR(static_cast<double>(b.Right - b.Left), 30'000 * std::cos(M_PI / 6) + 15'000 * std::sin(M_PI / 6), 4'000);
    const std::string svg = doc.RenderSVG();
    std::smatch box;
    ASSERT_TRUE(std::regex_search(svg, box, std::regex("viewBox=\"([-0-9.]+) ([-0-9.]+) ([0-9.]+) ([0-9.]+)\"")));
    // The viewBox origin, in millimetres, maps pixel (0, 0) back into drawing coordinates.
    const double ox = std::stod(box[1]), oy = std::stod(box[2]);
    constexpr int kPx = 8;  // pixels per millimetre
    const auto image = Render(svg, kPx);
    int painted = 0, blue = 0;
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const auto* p = image.At(x, y);
            // Fully transparent pixels are unpainted and are not checked against the bounds.
            if (p[3] == 0) continue;
            ++painted;
            if (p[2] > 150 && p[0] < 80) ++blue;
            // Pixel centre in millimetres; e.g. pixel x = 0 lies at ox + 0.0625.
            const double mx = ox + (x + 0.5) / kPx, my = oy + (y + 0.5) / kPx;
            // Each bound is widened by one pixel, 1000 / 8 = 125 base units, so anti-aliased edge
            // pixels still pass.
            ASSERT_GE(mx * 1000 + 1000.0 / kPx, static_cast<double>(b.Left)) << x << "," << y;
            ASSERT_LE(mx * 1000 - 1000.0 / kPx, static_cast<double>(b.Right)) << x << "," << y;
            ASSERT_GE(my * 1000 + 1000.0 / kPx, static_cast<double>(b.Top)) << x << "," << y;
            ASSERT_LE(my * 1000 - 1000.0 / kPx, static_cast<double>(b.Bottom)) << x << "," << y;
        }
    EXPECT_GT(painted, 2000);
    EXPECT_GT(blue, 500);  // the filled triangles
}

TEST(SymbolItem, LinksAttachToItsLinkPoints) {
    THostLabel doc;
    auto* valve = Place(doc, Valve(), 100'000, 50'000);
    valve->SetRotation(90);
    // Turned a quarter clockwise: the left pipe end (10 mm left of the
    // insertion point) lies 10 mm above it.
    const auto left = valve->LinkPoint(TLVXBaseSymbol::kFirstLinkPosition);
    const auto right = valve->LinkPoint(TLVXBaseSymbol::kFirstLinkPosition + 1);
    EXPECT_EQ(left.X, 100'000);
    EXPECT_EQ(left.Y, 40'000);
    EXPECT_EQ(right.X, 100'000);
    EXPECT_EQ(right.Y, 60'000);
    auto* box = doc.NewFlow(20'000, 10'000, 30'000, 20'000, Kel::F2d::TKELFlowType::ftProcess);
    auto* link = static_cast<Kel::F2d::TLVXBaseLink*>(
        doc.NewLink(box->GetInID(), valve->GetInID(), 5, TLVXBaseSymbol::kFirstLinkPosition,
                    Kel::Types::TKELinkType::ltDirLine));
    link->CalcLinkPoints(true);
    // The link's point 2 is its end on the valve, which must sit on the valve's first link point.
    EXPECT_EQ(link->GetPoint(2), Kel::Types::TKELPto(100'000, 40'000));
    // The pointer near a link point finds it; far from both it finds none.
    Kel::Types::TKELink found;
    // This is 500 and 800 units away from the right link point (100'000, 60'000), so that point is
    // found, with PosFrom one past the first.
    ASSERT_TRUE(doc.SearchLink(100'500, 60'800, found));
    EXPECT_EQ(found.ID, valve->GetInID());
    EXPECT_EQ(found.PosFrom, TLVXBaseSymbol::kFirstLinkPosition + 1);
    // The insertion point is 10 mm from both link points, too far for either to be found.
    EXPECT_FALSE(doc.SearchLink(100'000, 50'000, found));
    // Moving the symbol takes the link end along.
    doc.SelectItem(valve);
    // The test selects, then fills the link list, then moves, and relies on that order for the
    // link end to follow.
    doc.FillLinkList();
    ASSERT_TRUE(doc.MoveBaseSelection(5'000, 0, false, false));
    // The link end moves 5 mm right together with the valve.
    EXPECT_EQ(link->GetPoint(2), Kel::Types::TKELPto(105'000, 40'000));
}

// Symbols and items are numbered from 1, and every item here must be a symbol item; definitions
// are compared with SameAs, items field by field.
void ExpectSameDrawing(const THostLabel& a, const THostLabel& b) {
    ASSERT_EQ(a.GetSymbolCount(), b.GetSymbolCount());
    for (std::int32_t i = 1; i <= a.GetSymbolCount(); ++i) EXPECT_TRUE(a.GetSymbol(i)->SameAs(*b.GetSymbol(i))) << i;
    ASSERT_EQ(a.GetItemsCount(), b.GetItemsCount());
    for (std::int32_t i = 1; i <= a.GetItemsCount(); ++i) {
        const auto* x = dynamic_cast<const TLVXBaseSymbol*>(a.GetItem(i));
        const auto* y = dynamic_cast<const TLVXBaseSymbol*>(b.GetItem(i));
        ASSERT_TRUE(x && y) << i;
        EXPECT_EQ(x->SymbolGuid(), y->SymbolGuid());
        EXPECT_DOUBLE_EQ(x->GetScale(), y->GetScale());
        EXPECT_DOUBLE_EQ(x->GetRotation(), y->GetRotation());
        EXPECT_EQ(x->BoundsRect(), y->BoundsRect());
        EXPECT_EQ(x->Points(), y->Points());
    }
}

TEST(SymbolItem, DrawingsKeepItemsAndDefinitionsInBothFormats) {
    THostLabel doc;
    doc.SetEditorMode(Kel::Types::TKELEditorMode::emDrawing);
    auto* a = Place(doc, Valve(), 10'000, 10'000);
    a->SetScale(0.75);
    a->SetRotation(-45.5);
    auto pump = std::make_unique<TLVXLibSymbol>();
    pump->SetName("Pump");
    pump->SetUnits(Kel::Types::TKELUnits::unCM);
    pump->SetNotDrawScale(true);
    pump->Circle(0, 0, 1);
    pump->Text(0, 0, "P", Kel::Types::TKELHorzAlign::haCenter, Kel::Types::TKELVertAlign::vaCenter, 0);
    pump->UpdateBounds();
    // The second definition is in centimetres and not tied to the drawing scale, so both unit
    // paths go through the round trips.
    Place(doc, std::move(pump), 60'000, 10'000)->SetScale(2);
    const std::string json = doc.ToJsonText(false);
    THostLabel fromJson;
    fromJson.ReadJsonText(json);
    ExpectSameDrawing(doc, fromJson);
    THostLabel fromBinary;
    // The binary is written from the JSON copy, so it checks JSON → binary as well as binary →
    // model.
    fromBinary.ReadBinary(fromJson.ToBinary());
    ExpectSameDrawing(doc, fromBinary);
    // Identical JSON from the binary copy shows the binary format loses nothing the JSON format
    // keeps.
    EXPECT_EQ(fromBinary.ToJsonText(false), json);
    // Older binary drawings without a symbol list still read.
    THostLabel plain;
    // This drawing has no symbols, so its binary form has no symbol list.
    plain.NewLine(0, 0, 1000, 1000);
    THostLabel back;
    back.ReadBinary(plain.ToBinary());
    EXPECT_EQ(back.GetItemsCount(), 1);
}

TEST(SymbolItem, AFileWithMoreDecimalsThanWeWriteReadsBackTheSameOnEverySave) {
    // A valve enlarged to 20 m and turned by an angle with five decimals:
    // its bounds move by some base units between 12.34567 and the 12.346 a
    // record keeps, so they must come from the value as it will be written.
    THostLabel doc;
    doc.SetEditorMode(Kel::Types::TKELEditorMode::emDrawing);
    auto* valve = Place(doc, Valve(), 10'000, 10'000);
    valve->SetScale(1000);
    valve->SetRotation(12);
    std::string json = doc.ToJsonText(false);
    // The item's angle and scale, which follow each other in its record.
    json = std::regex_replace(json, std::regex(R"("Angle": *12(\.0)?(,\s*"Scale": *)1000(\.0)?\b)"),
                              R"("Angle": 12.34567$2 999.9999996)");
    // Guards that the replacement matched; otherwise the test would check an unchanged file.
    ASSERT_NE(json.find("12.34567"), std::string::npos);
    THostLabel first;
    first.ReadJsonText(json);
    const auto once = first.ToBinary();
    THostLabel second;
    second.ReadBinary(once);
    // The binary written after one read must reproduce itself exactly when read and written again.
    EXPECT_EQ(second.ToBinary(), once);
    EXPECT_EQ(second.ToJsonText(false), first.ToJsonText(false));
}

TEST(SymbolItem, ReadingKeepsOnlyTheDefinitionsInUseAndTheFirst) {
    THostLabel doc;
    for (const char* name : {"First", "Unused", "Used", "Also unused"}) {
        auto s = Valve();
        s->SetName(name);
        doc.AddSymbol(std::move(s), true);
    }
    // GetSymbol is 1-based, so index 3 is "Used", the only definition an item refers to.
    doc.SetCurrentLibSym(doc.GetSymbol(3));
    doc.NewSymbol(0, 0);
    THostLabel back;
    back.ReadJsonText(doc.ToJsonText(true));
    // "First" is kept although unused, while "Unused" and "Also unused" are dropped.
    ASSERT_EQ(back.GetSymbolCount(), 2);
    EXPECT_EQ(back.GetSymbol(1)->GetName(), "First");
    EXPECT_EQ(back.GetSymbol(2)->GetName(), "Used");
}

TEST(SymbolItem, DefinitionsInUseCannotBeDeleted) {
    THostLabel doc;
    auto* item = Place(doc, Valve(), 0, 0);
    const std::string guid = item->SymbolGuid();
    EXPECT_EQ(doc.SymbolUsers(guid), 1);
    // Deleting a definition that one item still uses throws and leaves the count at 1.
    EXPECT_THROW(doc.DeleteSymbol(guid), Kel::EKELInvalidOperation);
    EXPECT_EQ(doc.GetSymbolCount(), 1);
    doc.DeleteItem(item, true);
    EXPECT_TRUE(doc.DeleteSymbol(guid));
    EXPECT_EQ(doc.GetSymbolCount(), 0);
    // Deleting the current definition also clears the current-definition pointer.
    EXPECT_EQ(doc.GetCurrentLibSym(), nullptr);
    // A second delete of the same guid finds nothing and returns false.
    EXPECT_FALSE(doc.DeleteSymbol(guid));
}

TEST(SymbolItem, PaperSizedDefinitionsFollowTheDrawingScale) {
    THostLabel doc;
    doc.SetEditorMode(Kel::Types::TKELEditorMode::emDrawing);
    doc.Measure().fDrawScale = 50;
    auto* item = Place(doc, Valve(), 0, 0);
    EXPECT_DOUBLE_EQ(item->EffectiveScale(), 1.0);
    // The flag is changed on the definition, and the test then calls UpdateBounds on the item
    // before reading its scale and bounds.
    doc.GetSymbol(1)->SetNotDrawScale(true);
    item->UpdateBounds();
    EXPECT_DOUBLE_EQ(item->EffectiveScale(), 50.0);
    // The 20 mm valve at scale 50 is about 20'000·50 = 1'000'000 base units wide, with 30'000 of
    // slack.
    EXPECT_NEAR(static_cast<double>(item->BoundsRect().Right - item->BoundsRect().Left), 20'000 * 50, 30'000);
}

TEST(SymbolItem, SettersAreUndoneAndCheckTheirValues) {
    THostLabel doc;
    auto* item = Place(doc, Valve(), 0, 0);
    // Scale 0 and a NaN angle are both rejected.
    EXPECT_THROW(item->SetScale(0), Kel::EKELArgumentOutOfRange);
    EXPECT_THROW(item->SetRotation(NAN), Kel::EKELArgumentOutOfRange);
    // BeginUpdate and EndUpdate bracket the scale change, and one Undo then restores the scale to
    // 1.
    doc.BeginUpdate();
    item->SetScale(3);
    doc.EndUpdate();
    EXPECT_DOUBLE_EQ(item->GetScale(), 3);
    doc.Undo();
    EXPECT_DOUBLE_EQ(item->GetScale(), 1);
    // A fresh label has no current definition, so placing a symbol throws.
    EXPECT_THROW(THostLabel().NewSymbol(0, 0), Kel::EKELInvalidOperation);
}

TEST(SymbolItem, AMissingDefinitionShowsAsAMarkedSquare) {
    THostLabel doc;
    doc.ReadJsonText(R"({"Items":[{"Type":24,"ID":"Symbol001","Options":{"Visible":true,"Export":true},
                         "Points":[{"X":10,"Y":10}],"Guid":"{NOT-THERE}","Angle":10,"Scale":-4}]})");
    auto* item = dynamic_cast<TLVXBaseSymbol*>(doc.GetItem(1));
    ASSERT_NE(item, nullptr);
    // The negative scale read from the file comes back as 1.
    EXPECT_DOUBLE_EQ(item->GetScale(), 1.0);
    // The missing definition gets a 5'000-unit square centred on the point (10'000, 10'000).
    EXPECT_EQ(item->BoundsRect(), Kel::Types::TKELRect(7'500, 7'500, 12'500, 12'500));
    const std::string svg = doc.RenderSVG();
    // The square is drawn dashed; rendering only has to produce a non-empty picture.
    EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos) << svg;
    if (HaveRenderer()) EXPECT_GT(Render(svg, 4).width, 0u);
}

}  // namespace
