// The host's creation operations reached through the engine's document, as
// the editor reaches them; and item SVG written through the item base.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/not_available.h"
#include "document/kept_item.h"
#include "host/host_document.h"

namespace {

using namespace Kel;
using Kel::Host::THostLabel;

// Each creation call goes through a reference to the engine's base document type. A non-null
// dynamic_cast shows the host answered with its own line, polygon and sector classes.
TEST(HostCreation, TheEngineReachesTheHostsKinds) {
    THostLabel host;
    Base::TLVXBaseLabel& doc = host;
    // Three x,y pairs stored flat. The count argument given with such arrays is the last index,
    // not the number of points: these 6 values give 3 points, passed as 5.
    const std::int64_t flat[] = {0, 0, 5000, 0, 5000, 5000};
    EXPECT_NE(dynamic_cast<Host::THostLine*>(doc.NewLine(0, 0, 1000, 1000)), nullptr);
    EXPECT_NE(dynamic_cast<Host::THostPolygon*>(doc.NewPolygon(flat, 5)), nullptr);
    EXPECT_NE(dynamic_cast<Host::THostSector*>(doc.NewSector(5000, 5000, 1000)), nullptr);
    // One item for each successful creation: line, polygon and sector make 3.
    EXPECT_EQ(doc.GetItemsCount(), 3);
}

TEST(HostCreation, KindsNotBuiltYetFailOnlyWhenAskedFor) {
    // Each case pairs a kind's name, used in failure messages, with a creator that calls that
    // kind's own New method on the base reference.
    struct Case {
        const char* kind;
        std::function<Base::TLVXBaseItem*(Base::TLVXBaseLabel&)> create;
    };
    const Case cases[] = {
        {"Rank", [](Base::TLVXBaseLabel& d) { return d.NewRank(0, 0, 10, 10); }},
        {"Polytext", [](Base::TLVXBaseLabel& d) { return d.NewPolyText(0, 0); }},
        {"Table", [](Base::TLVXBaseLabel& d) { return d.NewTable(0, 0, 10, 10); }},
        {"Package", [](Base::TLVXBaseLabel& d) { return d.NewPackage(0, 0, 10, 10); }},
    };
    for (const auto& c : cases) {
        // A fresh document for each case, so one case's items never count in another's.
        THostLabel doc;
        doc.NewLine(0, 0, 1000, 1000);
        Kel::Testing::ExpectNotAvailable(c.kind, [&] { c.create(doc); });
        // Only the line from the line above remains, so the refused creation left no partial item
        // behind.
        EXPECT_EQ(doc.GetItemsCount(), 1) << c.kind;
        // The drawing goes on: the same document still creates and renders.
        doc.NewRectangle(0, 0, 1000, 1000);
        // Searching for "<rect" proves the rectangle made after the refusal reaches the rendered
        // SVG.
        EXPECT_NE(doc.RenderSVG().find("<rect"), std::string::npos) << c.kind;
    }
}

TEST(HostCreation, EveryItemWritesItsSvgThroughTheItemBase) {
    THostLabel doc;
    const Base::TLVXBaseItem* point = doc.NewPoint(1000, 2000);
    // CreateItem builds a kept item under the text kind, beside a normal point, so both go through
    // the same WriteSVG call of the item base.
    const Base::TLVXBaseItem* kept = doc.CreateItem<Base::TLVXKeptItem>(Types::TKELItemType::itText);
    std::vector<std::string> defs, body;
    point->WriteSVG(defs, body, Types::TKELExportSVG::svFactorPx, 1.0, true);
    ASSERT_EQ(body.size(), 1u);
    // rfind with start position 0 can only match at the beginning, so comparing with 0 tests that
    // body[0] starts with a circle element.
    EXPECT_EQ(body[0].rfind("<circle id=\"", 0), 0u) << body[0];
    kept->WriteSVG(defs, body, Types::TKELExportSVG::svFactorPx, 1.0, true);
    // The body still holds only the point's circle, and defs stays empty, so the kept item
    // appended nothing to either vector.
    EXPECT_EQ(body.size(), 1u);  // kept, not drawn
    EXPECT_TRUE(defs.empty());
}

}  // namespace
