// The title block of flow charts and drawings, built by the engine through
// the reference host's creation operations.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "document/layer.h"
#include "document/measure.h"
#include "host/host_document.h"
#include "items/text/base_text.h"

namespace Kel::Testing {
namespace {

// Collects every item's ID into a set, so the comparisons below ignore item order; because a set
// also hides a repeated ID, the tests check the item count separately to catch duplicates.
std::set<std::string> Ids(const Host::THostLabel& doc) {
    std::set<std::string> ids;
    for (const auto& item : doc.Items()) ids.insert(item->GetID());
    return ids;
}

// Looks an item up by ID and casts it to a text item. The result is null if the ID is absent or
// the item is not text, so callers here dereference it only for IDs the case expects to exist.
const Text::TLVXBaseText* TextOf(Host::THostLabel& doc, const char* id) {
    return dynamic_cast<const Text::TLVXBaseText*>(doc.SearchItem(std::string_view(id)));
}

// In the document's default editor mode, even a full rebuild is expected to add no layer and no
// item.
TEST(TitleBlock, LabellingHasNone) {
    Host::THostLabel doc;
    const auto layers = doc.GetLayersCount();
    doc.FillBoxLayer(true);
    EXPECT_EQ(doc.GetLayersCount(), layers);
    EXPECT_EQ(doc.GetItemsCount(), 0);
}

TEST(TitleBlock, FlowChartsAndDrawingsGetTheirItemsOnTheBoxLayer) {
    struct Case {
        Types::TKELEditorMode mode;
        std::int64_t scale;
        std::set<std::string> ids;
    };
    const std::set<std::string> common = {"bxIDLine1", "bxIDLine3", "bxIDFrame", "bxIDPageFrame", "bxIDTitle",
                                          "bxIDAuthor"};
    std::set<std::string> drawing = common;
    drawing.insert({"bxIDLine2", "bxIDScale"});
    // The flow chart at scale 1 gets only the common items. The drawing at scale 50 also gets the
    // second line and the scale text, which the test expects to read "1:50".
    const Case cases[] = {{Types::TKELEditorMode::emFlowChart, 1, common},
                          {Types::TKELEditorMode::emDrawing, 50, drawing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Host::THostLabel doc;
        doc.SetEditorMode(c.mode);
        doc.Measure().fWidth = 297'000;  // an A4 sheet across
        doc.Measure().fHeight = 210'000;
        doc.Measure().SetDrawScale(c.scale);
        doc.Measure().fTitle = "Pump station";
        doc.Measure().fAuthor = "R. Vega";
        doc.FillBoxLayer(false);  // no box layer yet: built as if reset
        EXPECT_EQ(Ids(doc), c.ids);
        // The box layer is fetched with an index equal to the layer count, so this test expects it
        // to be the last layer and layer indices to start at 1.
        const Base::TLVXLayer* box = doc.GetLayer(doc.GetLayersCount());
        EXPECT_TRUE(box->HasOption(Types::TKELayerOp::lopBox));
        EXPECT_FALSE(box->HasOption(Types::TKELayerOp::lopSelectable));
        for (const auto& item : doc.Items()) EXPECT_EQ(item->GetLayer(), box) << item->GetID();
        // The frame's corner: 90 and 50 mm from the label's bottom-right, at the scale.
        const auto& frame = doc.SearchItem(std::string_view("bxIDFrame"))->BoundsRect();
        const std::int64_t s = c.scale;
        // Worked number for the drawing case: Left is expected near (297000 - 90000) * 50 =
        // 10350000, within a tolerance of 1000 * 50 = 50000, which is 1 mm at that scale.
        EXPECT_NEAR(static_cast<double>(frame.Left), static_cast<double>((doc.Measure().fWidth - 90'000) * s),
                    1000.0 * s);
        EXPECT_NEAR(static_cast<double>(frame.Top), static_cast<double>((doc.Measure().fHeight - 50'000) * s),
                    1000.0 * s);
        EXPECT_EQ(TextOf(doc, "bxIDTitle")->GetText(), "Pump station");
        if (c.mode == Types::TKELEditorMode::emDrawing) EXPECT_EQ(TextOf(doc, "bxIDScale")->GetText(), "1:50");

        // Refreshed, not rebuilt: the same items with the new title.
        const auto count = doc.GetItemsCount();
        doc.Measure().fTitle = "Pump station, rev. B";
        doc.FillBoxLayer(false);
        // With the box layer already present, a fill without reset is expected to update the texts
        // in place rather than add items.
        EXPECT_EQ(doc.GetItemsCount(), count);
        EXPECT_EQ(TextOf(doc, "bxIDTitle")->GetText(), "Pump station, rev. B");
        // Rebuilt: still one of each.
        doc.FillBoxLayer(true);
        EXPECT_EQ(Ids(doc), c.ids);
        // A reset fill replaces the items, so the count and the ID set both match the first build
        // and no duplicates appear.
        EXPECT_EQ(doc.GetItemsCount(), count);
    }
}

}  // namespace
}  // namespace Kel::Testing
