// Every item kind of the host, one table: creation, both file formats,
// the clipboard, and painting checked by rsvg-convert.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "document/layer.h"
#include "host/drawing_summary.h"
#include "host/host_document.h"
#include "host/host_errors.h"
#include "host_fixtures.h"
#include "items/links/base_link.h"
#include "svg_raster.h"

namespace {

using namespace Kel;
using Kel::Testing::HostDocument::KindCase;
using Kel::Testing::HostDocument::KindCases;
using Kel::Testing::HostDocument::MakeOneOf;
using Kel::Host::THostLabel;

// For each kind in the table, two paths are checked on active layer 2: the table's creator and
// NewItemOfKind. The kind's name must also match the one the summary uses.
TEST(HostKinds, EachKindIsCreatedOnTheActiveLayer) {
    for (const auto& c : KindCases()) {
        SCOPED_TRACE(c.name);
        THostLabel doc;
        Base::TLVXLayer* second = doc.AddLayer();
        doc.SetActiveLayer(2);
        // IsKindAvailable is static and is asked before any item exists.
        EXPECT_TRUE(THostLabel::IsKindAvailable(c.kind));
        auto* item = c.make(doc);
        EXPECT_EQ(item->GetItemType(), c.kind);
        EXPECT_EQ(item->GetLayer(), second);
        EXPECT_EQ(Utils::NameItem(item->GetItemType()), c.name);
        const auto count = doc.GetItemsCount();
        // NewItemOfKind takes the kind's integer value and must add exactly one item of that kind.
        auto* empty = doc.NewItemOfKind(static_cast<std::int32_t>(c.kind));
        EXPECT_EQ(empty->GetItemType(), c.kind);
        EXPECT_EQ(doc.GetItemsCount(), count + 1);
    }
}

// Both formats read back losslessly, and the copy's summary is the original's.
TEST(HostKinds, EachKindSurvivesBothFormats) {
    for (const auto& c : KindCases()) {
        SCOPED_TRACE(c.name);
        const auto doc = MakeOneOf(c);
        // Both trips and their byte checks happen inside the helper. The copy it returns is the
        // one read from binary.
        const auto copy = Kel::Testing::HostDocument::ExpectLosslessTrips(*doc);
        // The summary tells the version read; the original was never read.
        auto expected = Host::DrawingSummary(*doc);
        // The original was never read, so its summary's version differs. Putting in the copy's
        // GetReadedVer lets the rest be compared as whole strings.
        expected.Set("version", std::int64_t{copy->GetReadedVer()});
        EXPECT_EQ(Host::DrawingSummary(*copy).ToString(), expected.ToString());
        EXPECT_EQ(Host::DrawingSummary(*copy).GetObject("items").GetInt(c.name), 1);
    }
}

TEST(HostKinds, EachKindPastesAsANewItem) {
    for (const auto& c : KindCases()) {
        SCOPED_TRACE(c.name);
        THostLabel doc;
        // The link case also creates two flow shapes, so the count is taken after making the item,
        // not assumed to be 1.
        auto* original = c.make(doc);
        const auto count = doc.GetItemsCount();
        doc.SelectItem(original);
        doc.CopyToClipboard();
        doc.PasteSelection();
        ASSERT_EQ(doc.GetItemsCount(), count + 1);
        // Items count from 1, and the paste appends, so the copy sits right after the last
        // original.
        const auto* copy = doc.GetItem(count + 1);
        EXPECT_EQ(copy->GetItemType(), c.kind);
        EXPECT_NE(copy->GetID(), original->GetID());
        EXPECT_NE(copy->GetInID(), original->GetInID());
    }
}

// The renderer draws the item inside its box and nothing elsewhere.
TEST(HostKinds, EachKindRendersInsideItsBox) {
    // GTEST_FAIL reports a failure instead of skipping, so a machine without the converter cannot
    // pass silently.
    if (!Kel::Testing::HostDocument::HaveRenderer()) GTEST_FAIL() << "rsvg-convert is not installed";
    for (const auto& c : KindCases()) {
        SCOPED_TRACE(c.name);
        auto doc = MakeOneOf(c);
        const std::string svg = doc->RenderSVG();
        EXPECT_NE(svg.find(c.element), std::string::npos) << svg;
        const Kel::Testing::HostDocument::TImage image = Kel::Testing::HostDocument::Render(svg);
        // A 60 mm by 35 mm label renders to 60 by 35 pixels, one pixel per millimetre. Coordinates
        // are in thousandths of a millimetre, so 10'000 is 10 mm.
        ASSERT_EQ(image.width, 60u);
        ASSERT_EQ(image.height, 35u);
        std::size_t inside = 0;
        for (std::uint32_t y = 0; y < image.height; ++y) {
            for (std::uint32_t x = 0; x < image.width; ++x) {
                // Alpha 0 marks an unpainted pixel.
                if (image.At(x, y)[3] == 0) continue;
                // The box the table's creators keep to is (10, 10) to (40, 30) mm. One extra pixel
                // on each side allows for stroke width and edge smoothing.
                const bool inBox = x >= 9 && x <= 41 && y >= 9 && y <= 31;
                EXPECT_TRUE(inBox) << "painted at " << x << ", " << y << "\n" << svg;
                // The first stray pixel ends the test, so the output shows one message and not one
                // per pixel.
                if (!inBox) return;
                ++inside;
            }
        }
        // More than 20 painted pixels, so a render that draws almost nothing still fails.
        EXPECT_GT(inside, 20u) << svg;
    }
}

// A drawing of every kind: any cut of its item records is refused, and any
// single damaged byte in them either reads or is refused, never worse.
TEST(HostKinds, DamagedRecordsOfEveryKindAreRefused) {
    THostLabel all;
    // One item of every kind in one drawing, so the tail holds one record of each.
    for (const auto& c : KindCases()) c.make(all);
    const auto good = all.ToBinary();
    // ItemRecordBytes sums each item's WriteData size. The binary form ends with these records, so
    // first is the offset where they begin.
    const std::size_t first = good.size() - Kel::Testing::HostDocument::ItemRecordBytes(all);
    // Every length from there up to, but not including, the full size must throw and leave no
    // items. A read either takes all items or none.
    for (std::size_t n = first; n < good.size(); ++n) {
        THostLabel doc;
        EXPECT_THROW(doc.ReadBinary(std::span(good.data(), n)), EKELError) << n << " bytes";
        EXPECT_EQ(doc.GetItemsCount(), 0);
    }
    // Sets each record byte to 0xFF in turn. Each damaged form must either read or be refused with
    // an empty document.
    Kel::Testing::HostDocument::ExpectByteDamageIsHarmless(good, first, {0xFF});
}

// The flow shape asks the document's text layout for its placements when
// it is created and whenever a change needs them anew (at the end of the
// update bracket around the change).
TEST(HostTextLayout, FlowShapesAskTheDocumentsLayout) {
    THostLabel doc;
    int calls = 0;
    // This layout counts its calls and places the whole text as one run, from position 1 to the
    // text's length, at the first point's x and the second point's y.
    doc.SetTextLayout([&](Base::TLVXBaseItem& item) {
        ++calls;
        auto& flow = dynamic_cast<Base::TLVXBaseFlow&>(item);
        const auto length = static_cast<std::int32_t>(flow.GetText().size());
        flow.SetTextPoints({{1, length, flow.GetPoint(1).bX, flow.GetPoint(2).bY}});
    });
    auto* flow = static_cast<Base::TLVXBaseFlow*>(doc.NewFlow(0, 0, 20'000, 10'000, F2d::TKELFlowType::ftProcess));
    EXPECT_GE(calls, 1);
    const int before = calls;
    // The change is bracketed so the layout is asked again when EndUpdate closes the bracket.
    doc.BeginUpdate(true);
    flow->SetText("Stop");
    doc.EndUpdate();
    EXPECT_GT(calls, before);
    ASSERT_EQ(flow->TextPoints().size(), 1u);
    // "Stop" has 4 characters, so the run ends at position 4.
    EXPECT_EQ(flow->TextPoints()[0].ToPos, 4);
    EXPECT_NE(doc.RenderSVG().find(">Stop</text>"), std::string::npos);
    // Without a layout the placements stay as they are.
    THostLabel plain;
    // This document has no layout, so changing the text leaves its placements empty.
    auto* quiet = static_cast<Base::TLVXBaseFlow*>(plain.NewFlow(0, 0, 20'000, 10'000, F2d::TKELFlowType::ftProcess));
    plain.BeginUpdate(true);
    quiet->SetText("Go");
    plain.EndUpdate();
    EXPECT_TRUE(quiet->TextPoints().empty());
}

// Scans items in order and returns the first link, or nullptr if there is none.
const F2d::TLVXBaseLink* FirstLink(const THostLabel& doc) {
    for (const auto& item : doc.Items())
        if (const auto* link = dynamic_cast<const F2d::TLVXBaseLink*>(item.get())) return link;
    return nullptr;
}

// A link read back from either format is attached to its shapes again and
// follows the one that moves.
TEST(HostLinks, LinksStayAttachedThroughFilesAndFollowTheirShapes) {
    const auto cases = KindCases();
    const auto linkCase = std::find_if(cases.begin(), cases.end(), [](const KindCase& c) { return c.kind == Types::TKELItemType::itLink; });
    ASSERT_NE(linkCase, cases.end());
    const auto original = MakeOneOf(*linkCase);
    THostLabel fromJson;
    fromJson.ReadJsonText(original->ToJsonText(true));
    THostLabel fromBinary;
    fromBinary.ReadBinary(original->ToBinary());
    for (THostLabel* doc : {&fromJson, &fromBinary}) {
        const auto* link = FirstLink(*doc);
        ASSERT_NE(link, nullptr);
        // Both ends are resolved after reading, so the link found its shapes again from the stored
        // numbers.
        ASSERT_NE(link->FromItem(), nullptr);
        ASSERT_NE(link->ToItem(), nullptr);
        const auto end = link->EndPoint();
        // Selects the shape the link ends at and moves it 5'000 (5 mm) in x. The link's end must
        // follow by exactly that much.
        doc->SelectItem(doc->SearchItem(link->GetToID()));
        ASSERT_TRUE(doc->MoveBaseSelection(5'000, 0, true, false));
        EXPECT_EQ(link->EndPoint().bX, end.bX + 5'000);
    }
}

TEST(HostKinds, CreationRefusesValuesNoDrawingHolds) {
    THostLabel doc;
    // Each call below goes past kMaxCoordinate, passes a negative size or an unknown enum value,
    // or names an item the drawing lacks.
    EXPECT_THROW(doc.NewFlow(0, 0, Host::kMaxCoordinate + 1, 10, F2d::TKELFlowType::ftProcess), EKELArgumentOutOfRange);
    EXPECT_THROW(doc.NewFlow(0, 0, 10, 10, static_cast<F2d::TKELFlowType>(200)), EKELArgumentOutOfRange);
    EXPECT_THROW(doc.NewRectangle(Host::kMaxCoordinate, 0, 1, 1), EKELArgumentOutOfRange);
    EXPECT_THROW(doc.NewCircle(0, 0, -1), EKELArgumentOutOfRange);
    EXPECT_THROW(doc.NewEllipse(0, 0, 5, -1), EKELArgumentOutOfRange);
    EXPECT_THROW(doc.NewSector(-Host::kMaxCoordinate, 0, 10), EKELArgumentOutOfRange);
    const std::int64_t xy[] = {0, 0, 10, 10, 20};
    EXPECT_THROW(doc.NewPolygon(xy, 4), EKELArgumentOutOfRange);
    EXPECT_THROW(doc.NewBezier(nullptr, 7), EKELArgumentOutOfRange);
    // The document is empty, so it holds no item 7 to link from.
    EXPECT_THROW(doc.NewLink(7, 0, 0, 0, Types::TKELinkType::ltDirLine), EKELArgumentOutOfRange);
    EXPECT_THROW(doc.NewLink(0, 0, 0, 0, static_cast<Types::TKELinkType>(99)), EKELArgumentOutOfRange);
    // 40'000 points passed with last index size - 1. The point count alone is refused.
    std::vector<std::int64_t> tooMany(2 * 40'000, 0);
    EXPECT_THROW(doc.NewBezier(tooMany.data(), static_cast<std::int32_t>(tooMany.size() - 1)), EKELArgumentOutOfRange);
    // No refused call added an item.
    EXPECT_EQ(doc.GetItemsCount(), 0);
}

}  // namespace
