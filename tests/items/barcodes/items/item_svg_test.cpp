// SVG fragments of the barcode kinds, and the proof that they scan: each
// family is rendered by rsvg-convert and read back by zxing-cpp.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "items/barcodes/barcode_symbol.h"
#include "items/barcodes/decode_support.h"
#include "items_host.h"
#include "png_picture.h"

namespace Kel::Testing::BarcodeItems {
namespace {

using Kel::Testing::Barcodes::DecodeGrey;
using Kel::Testing::Barcodes::Describe;
using Kel::Testing::Barcodes::TDecodeOptions;

std::vector<std::string> Fragment(const TLVXBarcodeBox& item, bool withIds = false) {
    std::vector<std::string> defs, body;
    // The SVG is written in the current unit at scale 1. Barcode items must not add defs;
    // everything goes in the body.
    item.WriteSVG(defs, body, TKELExportSVG::svCurrentUnit, 1.0, withIds);
    EXPECT_TRUE(defs.empty());
    return body;
}

int Count(const std::vector<std::string>& body, const std::string& prefix) {
    int n = 0;
    // rfind with position 0 only matches at the start, so this counts the elements that begin with
    // prefix.
    for (const auto& e : body) n += e.rfind(prefix, 0) == 0;
    return n;
}

TEST(BarcodeSvg, MatrixRowsBecomeOnePathEach) {
    HostDocument doc;
    auto* qr = doc.CreateItem<HostQRCode>();
    const auto body = Fragment(*qr);
    int darkRows = 0;
    // Only rows holding at least one dark module produce a path.
    for (const auto& row : qr->GetDataQR()) darkRows += std::find(row.begin(), row.end(), true) != row.end();
    EXPECT_EQ(Count(body, "<path "), darkRows);
    EXPECT_EQ(body.front(), "<g transform=\"translate(0 0)\">");
    // The background rect spans the whole 10300 box, 10.30 mm in both directions.
    EXPECT_EQ(body[1], "<rect x=\"0\" y=\"0\" width=\"10.30\" height=\"10.30\" fill=\"#FFFFFF\"/>");
    EXPECT_EQ(body.back(), "</g>");
    // The first row of a QR symbol: finder, gap, timing-free data, finder.
    // Runs are merged: 7 dark modules from the quiet zone are one rectangle.
    EXPECT_NE(body[2].find("M2 2H4.10V2.30H2Z"), std::string::npos) << body[2];
}

TEST(BarcodeSvg, RunsOfTheMatrixAreMerged) {
    // The second row is all light, so it yields no path. That is why three rows give two paths.
    const Kel::Barcode::TModuleRows rows = {{1, 1, 0, 1}, {0, 0, 0, 0}, {1, 0, 1, 1}};
    // The origin is 0,0 with modules 1000 wide and 2000 tall, converted from base units to
    // millimetres. The run of modules 0–1 becomes H2, and the third row starts at y = 2 × 2 = 4.
    const auto paths = Kel::Barcode::MatrixRowPaths(
        rows, 0, 0, 1000, 2000, [](double v) { return Kel::Barcode::SvgMillimetres(v / 1000); }, "");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], "<path d=\"M0 0H2V2H0Z M3 0H4V2H3Z\"/>");
    EXPECT_EQ(paths[1], "<path d=\"M0 4H1V6H0Z M2 4H4V6H2Z\"/>");
}

TEST(BarcodeSvg, NoFillNoBackground) {
    HostDocument doc;
    auto* dm = doc.CreateItem<HostDataMatrix>();
    // Without fill, the background rect is left out and only the 14 row paths of the 14 × 14
    // symbol remain.
    dm->SetFilled(false);
    EXPECT_EQ(Count(Fragment(*dm), "<rect"), 0);
    EXPECT_EQ(Count(Fragment(*dm), "<path"), 14);
}

TEST(BarcodeSvg, QuarterTurnsTurnTheGroup) {
    struct Case {
        TKELAngle angle;
        const char* transform;
    };
    // A 8.2 mm square Data Matrix at (10 mm, 20 mm).
    const Case cases[] = {
        {TKELAngle::ag0, "translate(10 20)"},
        {TKELAngle::ag90, "translate(10 28.20) rotate(-90)"},
        {TKELAngle::ag180, "translate(18.20 28.20) rotate(180)"},
        {TKELAngle::ag270, "translate(18.20 20) rotate(90)"},
    };
    for (const auto& c : cases) {
        HostDocument doc;
        auto* dm = doc.CreateItem<HostDataMatrix>();
        dm->SetBase(1, 10000, 20000);
        dm->SetAngle(c.angle);
        dm->UpdatePoints();
        EXPECT_EQ(Fragment(*dm).front(), std::string("<g transform=\"") + c.transform + "\">");
    }
}

TEST(BarcodeSvg, IdGoesOnTheGroup) {
    HostDocument doc;
    auto* pdf = doc.CreateItem<HostPDF417>();
    pdf->SetID("Pdf Label");
    // The space in the ID is dropped in the id attribute, and the id goes before the transform on
    // the opening group.
    EXPECT_EQ(Fragment(*pdf, true).front().rfind("<g id=\"PdfLabel\" transform=", 0), 0u);
}

TEST(BarcodeSvg, LinearBarsAreRectanglesWithTheTextUnder) {
    HostDocument doc;
    auto* bar = doc.CreateItem<HostBarcode>();
    bar->SetCodeType(TKELBarType::btCODE128B);
    bar->SetCode("A&B");
    const auto body = Fragment(*bar);
    // Width of all bars = the dark modules of the pattern.
    const auto layout = bar->Layout();
    // The bar widths are summed to show the layout has dark modules.
    std::int64_t dark = 0;
    for (const auto& b : layout.Bars) dark += b.W;
    EXPECT_GT(Count(body, "<rect"), 10);
    ASSERT_EQ(layout.Captions.size(), 1u);
    // "A&B" in Code 128B has 5 × 11 + 13 = 68 modules: 20400 + 6000 = 26400 wide, centred at
    // 13200.
    EXPECT_EQ(layout.Captions[0].X, bar->GetBarCodeWidth() / 2);
    // The caption baseline sits at bar height plus ascent, 12716, which is printed as 12.72.
    EXPECT_EQ(layout.Captions[0].Y, 10000 + 2716);
    // The text element is second to last, just before the closing </g>.
    const std::string& text = body[body.size() - 2];
    EXPECT_EQ(layout.Captions[0].X, 13200);
    // The ampersand must be escaped as &amp;, and the font height of 3000 is written as font-size
    // 3.
    EXPECT_EQ(text, "<text x=\"13.20\" y=\"12.72\" text-anchor=\"middle\" font-family=\"Arial\" font-size=\"3\" "
                        "fill=\"#000000\">A&amp;B</text>");
    EXPECT_GT(dark, 0);
}

TEST(BarcodeSvg, EanDigitGroupsStandWhereTheStandardPutsThem) {
    HostDocument doc;
    auto* bar = doc.CreateItem<HostBarcode>();
    bar->SetCodeType(TKELBarType::btEAN13);
    bar->SetCode("4006381333931");
    ASSERT_TRUE(bar->GetIsValid());
    const auto layout = bar->Layout();
    // EAN-13 splits its caption into the lone first digit left of the symbol and the two six-digit
    // halves.
    ASSERT_EQ(layout.Captions.size(), 3u);
    const std::int64_t m = 300;
    const std::int64_t start = 3000;  // first bar after the quiet zone
    EXPECT_EQ(layout.Captions[0].Text, "4");
    EXPECT_LT(layout.Captions[0].X, start);
    EXPECT_EQ(layout.Captions[1].Text, "006381");
    // Each half must lie between its guard bars, measured in modules from the first bar at 3000.
    EXPECT_GT(layout.Captions[1].X, start + 3 * m);
    EXPECT_LT(layout.Captions[1].X, start + 45 * m);
    EXPECT_EQ(layout.Captions[2].Text, "333931");
    EXPECT_GT(layout.Captions[2].X, start + 50 * m);
    EXPECT_LT(layout.Captions[2].X, start + 92 * m);
    // Guard bars run down beside the digits; the others stop above them.
    std::int64_t tallest = 0, shortest = INT64_MAX;
    for (const auto& b : layout.Bars) {
        tallest = std::max(tallest, b.H);
        shortest = std::min(shortest, b.H);
    }
    // The data bars stop at the 10000 bar height, while the guard bars run longer, down beside the
    // digits.
    EXPECT_EQ(shortest, 10000);
    EXPECT_GT(tallest, 10000);
}

TEST(BarcodeSvg, NumbersDoNotFollowTheLocale) {
    // setlocale returns null when the German locale is missing. Then nothing is changed or
    // restored, and the test runs under the current locale.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    HostDocument doc;
    auto* qr = doc.CreateItem<HostQRCode>();
    const auto body = Fragment(*qr);
    if (previous) std::setlocale(LC_NUMERIC, "C");
    // Under a comma-decimal locale, any locale-aware number formatting would show up as a comma.
    for (const auto& e : body) EXPECT_EQ(e.find(','), std::string::npos) << e;
}

// ------------------------------------------------------------- end to end

class Rendered : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the converter, each rendered test fails instead of passing unchecked.
        if (std::system("rsvg-convert --version > /dev/null 2>&1") != 0) GTEST_FAIL() << "rsvg-convert missing";
        // The process id keeps parallel runs from sharing one temporary directory.
        fDir = std::filesystem::temp_directory_path() / ("lavix_barcode_items_" + std::to_string(::getpid()));
        std::filesystem::create_directories(fDir);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form keeps a failed cleanup from throwing out of TearDown.
        std::filesystem::remove_all(fDir, ec);
    }

    // The fragment as the host would place it on a page, rendered at 10
    // pixels per millimetre and read back.
    Kel::Testing::Barcodes::TDecodeResult Scan(const TLVXBarcodeBox& item, const std::string& formats) {
        // The base sizes become millimetres. Width, height and viewBox use the same numbers, so
        // one user unit is one millimetre, matching the fragment's coordinates.
        const double w = item.GetBarCodeWidth() / 1000.0;
        const double h = item.GetBarCodeHeight() / 1000.0;
        const std::string ws = Kel::Barcode::SvgMillimetres(w);
        const std::string hs = Kel::Barcode::SvgMillimetres(h);
        std::ofstream svg(fDir / "item.svg");
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << ws << "mm\" height=\"" << hs
            << "mm\" viewBox=\"0 0 " << ws << " " << hs << "\">\n";
        for (const auto& e : Fragment(item)) svg << e << "\n";
        svg << "</svg>\n";
        svg.close();
        const std::string png = (fDir / "item.png").string();
        // 254 dots per inch is 10 pixels per millimetre. The white background keeps transparent
        // areas from being read as dark.
        const std::string command = "rsvg-convert -d 254 -p 254 -b white -o '" + png + "' '" +
                                    (fDir / "item.svg").string() + "'";
        // Only Error is set on the failure paths, so callers see the reason through Describe.
        Kel::Testing::Barcodes::TDecodeResult failed;
        if (std::system(command.c_str()) != 0) {
            failed.Error = "rsvg-convert failed";
            return failed;
        }
        const auto picture = ReadPngGrey(png);
        if (!picture.Error.empty()) {
            failed.Error = picture.Error;
            return failed;
        }
        TDecodeOptions options;
        options.Formats = formats;
        // Pure is off, so the decoder searches the whole picture rather than expecting it to hold
        // nothing but an aligned symbol.
        options.Pure = false;
        return DecodeGrey(picture.Width, picture.Height, picture.Pixels, options);
    }

    std::filesystem::path fDir;
};

TEST_F(Rendered, LinearSymbolsScan) {
    struct Case {
        TKELBarType type;
        const char* text;
        const char* formats;
        const char* expected;
    };
    const Case cases[] = {
        {TKELBarType::btCODE128B, "Lavix-42", "Code128", "Lavix-42"},
        {TKELBarType::btEAN13, "4006381333931", "EAN13", "4006381333931"},
        {TKELBarType::btCODE39, "LAVIX 39", "Code39", "LAVIX 39"},
    };
    for (const auto& c : cases) {
        HostDocument doc;
        auto* bar = doc.CreateItem<HostBarcode>();
        bar->SetCodeType(c.type);
        bar->SetCode(c.text);
        // A text the symbology rejects would render nothing, so validity is required before
        // scanning.
        ASSERT_TRUE(bar->GetIsValid()) << c.text;
        const auto result = Scan(*bar, c.formats);
        EXPECT_TRUE(result.Ok) << c.text << ": " << Describe(result);
        EXPECT_EQ(result.Text, c.expected);
    }
}

TEST_F(Rendered, QRCodeScansAfterAQuarterTurn) {
    HostDocument doc;
    auto* qr = doc.CreateItem<HostQRCode>();
    qr->SetCode("https://example.org/lavix?q=1");
    // The symbol is turned a quarter turn, and the decoder must still read it.
    qr->SetAngle(TKELAngle::ag90);
    qr->UpdatePoints();
    const auto result = Scan(*qr, "QRCode");
    EXPECT_TRUE(result.Ok) << Describe(result);
    EXPECT_EQ(result.Text, "https://example.org/lavix?q=1");
}

TEST_F(Rendered, PDF417Scans) {
    HostDocument doc;
    auto* pdf = doc.CreateItem<HostPDF417>();
    // The mixed letters, punctuation and digits are expected to read back unchanged.
    pdf->SetCode("PDF417 from Lavix, 1234567890123456");
    const auto result = Scan(*pdf, "PDF417");
    EXPECT_TRUE(result.Ok) << Describe(result);
    EXPECT_EQ(result.Text, "PDF417 from Lavix, 1234567890123456");
}

TEST_F(Rendered, DataMatrixScans) {
    HostDocument doc;
    auto* dm = doc.CreateItem<HostDataMatrix>();
    // The text mixes letters and a run of digits, and it must read back unchanged.
    dm->SetCode("Data Matrix 0123456789");
    const auto result = Scan(*dm, "DataMatrix");
    EXPECT_TRUE(result.Ok) << Describe(result);
    EXPECT_EQ(result.Text, "Data Matrix 0123456789");
}

}  // namespace
}  // namespace Kel::Testing::BarcodeItems
