// The assembled SVG document, checked by a real renderer: rsvg-convert
// draws it at one pixel per millimetre and the pixels are looked at.
#include <gtest/gtest.h>

#include <string>

#include "host/host_document.h"
#include "host_fixtures.h"
#include "svg_raster.h"

namespace {

using Kel::Testing::HostDocument::HaveRenderer;
using Kel::Testing::HostDocument::Render;
using Kel::Testing::HostDocument::TImage;
using Kel::Host::THostLabel;

TEST(HostSvg, RendererDrawsTheVisibleItemsWhereTheyAre) {
    if (!HaveRenderer()) GTEST_FAIL() << "rsvg-convert is not installed";
    auto doc = Kel::Testing::HostDocument::MakeSample();
    const std::string svg = doc->RenderSVG();
    EXPECT_NE(svg.find("width=\"60mm\" height=\"35mm\" viewBox=\"0 0 60 35\""), std::string::npos) << svg;
    const TImage image = Render(svg);
    ASSERT_EQ(image.width, 60u);
    ASSERT_EQ(image.height, 35u);
    // The red line runs along y = 10 mm from x = 10 to 50 mm.
    const auto* onLine = image.At(30, 9);
    const auto* below = image.At(30, 10);
    EXPECT_TRUE((onLine[0] > 100 && onLine[3] > 100) || (below[0] > 100 && below[3] > 100));
    EXPECT_LT(onLine[1] + below[1], 100);
    // The blue diagonal sits on a hidden layer: no blue anywhere.
    for (std::size_t i = 0; i < image.rgba.size(); i += 4)
        ASSERT_FALSE(image.rgba[i + 2] > 128 && image.rgba[i] < 64 && image.rgba[i + 3] > 128) << "blue pixel " << i / 4;
    // Far from every item, nothing is painted.
    EXPECT_EQ(image.At(55, 32)[3], 0);
}

TEST(HostSvg, HiddenAndNonExportedItemsAreLeftOut) {
    THostLabel doc;
    doc.NewLine(0, 0, 1000, 1000);
    auto* quiet = doc.NewLine(0, 0, 2000, 2000);
    auto options = quiet->GetOptions();
    options.Set(Kel::Types::TKELayerOp::lopExport, false);
    quiet->SetOptions(options);
    const std::string svg = doc.RenderSVG();
    EXPECT_NE(svg.find(doc.GetItem(1)->GetID()), std::string::npos);
    EXPECT_EQ(svg.find(quiet->GetID()), std::string::npos);
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

TEST(HostSvg, DrawingWithoutALabelSizeFramesItsItems) {
    THostLabel doc;
    doc.ReadJsonText(R"({"Items":[{"Type":2,"ID":"a\"b","Options":{"Visible":true,"Export":true},
                         "Points":[{"X":100,"Y":50},{"X":120,"Y":70}]}]})");
    const std::string svg = doc.RenderSVG();
    EXPECT_NE(svg.find("viewBox=\"95 45 30 30\""), std::string::npos) << svg;
    // An identifier XML would misread is not written.
    EXPECT_EQ(svg.find("a\"b"), std::string::npos) << svg;
    if (HaveRenderer()) EXPECT_EQ(Render(svg).width, 30u);
}

}  // namespace
