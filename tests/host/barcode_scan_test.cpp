// Barcodes in a drawing scan: the host's whole SVG document is drawn by
// rsvg-convert and read back by zxing-cpp, upright and turned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_document.h"
#include "items/barcodes/barcode_box.h"
#include "items/barcodes/decode_support.h"
#include "svg_raster.h"

namespace {

using namespace Kel;
using Kel::Testing::Barcodes::DecodeGrey;
using Kel::Testing::Barcodes::Describe;
using Kel::Testing::Barcodes::TDecodeOptions;
using Kel::Host::THostLabel;

// The picture turned a quarter clockwise, so that a symbol the drawing
// turned the other way is upright again for the decoder (which reads it
// without trying rotations).
std::vector<std::uint8_t> TurnedClockwise(const std::vector<std::uint8_t>& grey, std::uint32_t width,
                                          std::uint32_t height) {
    // Source pixel (x, y) moves to row x, column height-1-y of a picture that is height wide and
    // width tall. In a picture 4 wide and 2 tall, (0, 0) goes to index 0*2+1 = 1.
    std::vector<std::uint8_t> turned(grey.size());
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            turned[static_cast<std::size_t>(x) * height + (height - 1 - y)] = grey[static_cast<std::size_t>(y) * width + x];
    return turned;
}

// make builds the symbol in the given document and returns it as a base item, which the test then
// casts to TLVXBarcodeBox.
struct ScanCase {
    const char* format;  // as zxing names it
    std::string text;
    Base::TLVXBaseItem* (*make)(THostLabel&, const std::string&);
};

TEST(HostBarcodes, SymbolsInARenderedDrawingScan) {
    // If the renderer is missing the test fails rather than being skipped.
    if (!Kel::Testing::HostDocument::HaveRenderer()) GTEST_FAIL() << "rsvg-convert is not installed";
    const std::vector<ScanCase> cases = {
        {"Code128", "Lavix-128",
         [](THostLabel& doc, const std::string& text) {
             return doc.NewBarcode(5'000, 5'000, text, Types::TKELBarType::btCODE128AUTO);
         }},
        {"EAN13", "4006381333931",
         [](THostLabel& doc, const std::string& text) {
             return doc.NewBarcode(5'000, 5'000, text, Types::TKELBarType::btEAN13);
         }},
        {"QRCode", "https://lavix.example/q?1",
         [](THostLabel& doc, const std::string& text) { return doc.NewQRCode(5'000, 5'000, text); }},
        {"PDF417", "Lavix PDF417 host",
         [](THostLabel& doc, const std::string& text) { return doc.NewPDF417(5'000, 5'000, text); }},
        {"DataMatrix", "Lavix DM 2026",
         [](THostLabel& doc, const std::string& text) { return doc.NewDataMatrix(5'000, 5'000, text); }},
    };
    for (const auto& c : cases) {
        for (const auto angle : {Types::TKELAngle::ag0, Types::TKELAngle::ag90}) {
            SCOPED_TRACE(std::string(c.format) + (angle == Types::TKELAngle::ag0 ? " upright" : " turned"));
            THostLabel doc;
            // No label size: the document frames what it holds.
            doc.ReadJsonText(R"({"Measures":{"LabelWidth":0,"LabelHeight":0}})");
            auto* item = c.make(doc, c.text);
            // A dynamic_cast to a reference throws std::bad_cast if make returned something other
            // than a barcode box.
            dynamic_cast<Base::TLVXBarcodeBox&>(*item).SetBarWidth(0.4);
            item->SetAngle(angle);
            const auto image = Kel::Testing::HostDocument::Render(doc.RenderSVG(), 10);
            TDecodeOptions options;
            // Limiting the decoder to the one expected format and setting Pure to false make it
            // search the whole page, instead of assuming the picture holds nothing but the symbol.
            options.Formats = c.format;
            options.Pure = false;
            const auto grey = Kel::Testing::HostDocument::GreyOverWhite(image);
            const bool upright = angle == Types::TKELAngle::ag0;
            // The turned picture is height wide and width tall, hence the swapped sizes.
            const auto result =
                upright ? DecodeGrey(static_cast<int>(image.width), static_cast<int>(image.height), grey, options)
                        : DecodeGrey(static_cast<int>(image.height), static_cast<int>(image.width),
                                     TurnedClockwise(grey, image.width, image.height), options);
            EXPECT_TRUE(result.Ok) << Describe(result);
            // The decoded text must match the input exactly.
            EXPECT_EQ(result.Text, c.text);
        }
    }
}

}  // namespace
