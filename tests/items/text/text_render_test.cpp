// Text kinds drawn as the host draws them: measured with real fonts, their
// SVG rendered by rsvg-convert with every glyph inside the item's bounds,
// and the measured widths compared with Pango's for the same face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "document/measure.h"
#include "host/host_document.h"
#include "host/svg_raster.h"
#include "host/text_layout.h"
#include "host/text_measure_ft.h"
#include "items/text/base_rich_text.h"
#include "items/text/base_text.h"

namespace Kel::Testing::TextItems {
namespace {

using Host::THostLabel;
using Types::TKELAngle;
using Types::TKELHorzAlign;
using Types::TKELVertAlign;

// Raster resolution: at 1000 base units per millimetre, one pixel spans 125 base units.
constexpr int kPixelsPerMm = 8;
// Side of the square label: 120000 base units, which is 120 mm.
constexpr std::int64_t kLabel = 120000;

// A named factory; the name labels the failure messages and the dump file.
struct TRenderCase {
    const char* name;
    std::function<Base::TLVXBaseItem*(THostLabel&)> make;
};

// Places a 6 mm text at 60000,60000, the label's centre, so every alignment and quarter turn stays
// on the label. Style is set before the text.
Base::TLVXBaseItem* MakeText(THostLabel& doc, const std::string& s, TKELHorzAlign h, TKELVertAlign v, TKELAngle a,
                             const std::string& font, bool bold, bool italic, float padding, float scale) {
    auto* text = dynamic_cast<Text::TLVXBaseText*>(doc.NewText(60000, 60000));
    text->SetFontName(font);
    text->SetFontHeight(6.0f);
    text->SetBold(bold);
    text->SetItalic(italic);
    text->SetPaddingX(padding);
    text->SetPaddingY(padding);
    text->SetScaleX(scale);
    text->SetHorzAlign(h);
    text->SetVertAlign(v);
    text->SetAngle(a);
    text->SetText(s);
    return text;
}

std::vector<TRenderCase> Cases() {
    using H = TKELHorzAlign;
    using V = TKELVertAlign;
    using A = TKELAngle;
    // The cases mix alignments, all three quarter turns, scales below and above 1, bold and
    // italic, and glyphs with descenders or accents. They add a wrapping paragraph, a paragraph
    // that grows to fit, and rich text with nested and per-run tags.
    return {
        {"left top", [](auto& d) { return MakeText(d, "Quick jog, fax", H::haLeft, V::vaTop, A::ag0, "Arial", false, false, 0, 1); }},
        {"centre", [](auto& d) { return MakeText(d, "gypsy & <tag>", H::haCenter, V::vaCenter, A::ag0, "Times New Roman", true, false, 1, 1); }},
        {"right bottom", [](auto& d) { return MakeText(d, "Wasserfläche", H::haRight, V::vaBottom, A::ag0, "Courier New", false, true, 0.5f, 1); }},
        {"turned 90", [](auto& d) { return MakeText(d, "Upward Jig", H::haLeft, V::vaTop, A::ag90, "Arial", true, true, 0, 1); }},
        {"turned 180", [](auto& d) { return MakeText(d, "Upside yq", H::haCenter, V::vaBottom, A::ag180, "Arial", false, false, 0, 1); }},
        {"turned 270", [](auto& d) { return MakeText(d, "Downward", H::haRight, V::vaCenter, A::ag270, "Arial", false, false, 1, 1); }},
        {"compressed", [](auto& d) { return MakeText(d, "Narrow glyphs", H::haLeft, V::vaTop, A::ag0, "Arial", false, false, 0, 0.6f); }},
        {"stretched", [](auto& d) { return MakeText(d, "Wide", H::haCenter, V::vaTop, A::ag0, "Arial", true, false, 0, 1.8f); }},
        {"paragraph", [](THostLabel& d) {
             auto* p = dynamic_cast<Text::TLVXBasePara*>(d.NewParagraph(20000, 20000, 60000, 80000));
             p->SetFontHeight(5.0f);
             p->SetPaddingX(2.0f);
             p->SetPaddingY(2.0f);
             p->SetHorzAlign(TKELHorzAlign::haCenter);
             p->SetText("A paragraph of several words that wraps in its box,\r\nwith a forced break and glyphs gjpqy.");
             return static_cast<Base::TLVXBaseItem*>(p);
         }},
        {"paragraph grows", [](THostLabel& d) {
             auto* p = dynamic_cast<Text::TLVXBasePara*>(d.NewParagraph(20000, 20000, 40000, 5000));
             p->SetIncHeight(true);
             p->SetFontName("Times New Roman");
             p->SetText("Too much text for a box of one line, so the box grows to hold it all.");
             return static_cast<Base::TLVXBaseItem*>(p);
         }},
        {"rich text", [](THostLabel& d) {
             auto* r = dynamic_cast<Text::TLVXBaseRichText*>(d.NewRichText(20000, 20000, 70000, 60000));
             r->SetFontHeight(5.0f);
             r->SetText("Plain <B>bold</B> <I>italic <FS:8>large</FS></I><BR><C><FN:Courier New>centred mono</FN></C>"
                        "<BR><R><FC:FF0000>red right</FC></R> <U>under</U> <S>struck</S> gjpqy");
             return static_cast<Base::TLVXBaseItem*>(r);
         }},
    };
}

TEST(TextRender, EveryGlyphInsideItsBounds) {
    // Without rsvg-convert nothing can be rasterized, so the test fails here instead of passing
    // unchecked.
    ASSERT_TRUE(HostDocument::HaveRenderer()) << "rsvg-convert is missing: run scripts/bootstrap.sh";
    for (const auto& c : Cases()) {
        THostLabel doc;
        // Each case gets its own label, sized so the item at the centre fits on it.
        doc.Measure().fWidth = kLabel;
        doc.Measure().fHeight = kLabel;
        // Measures with real fonts instead of fixed values, so the bounds depend on the installed
        // faces.
        doc.SetTextLayout(Host::TextLayoutWith(Host::DefaultTextMeasurer()));
        auto* item = c.make(doc);
        // CalcPending must run before BoundsRect so the bounds reflect the measured text; reading
        // them first would check stale values.
        doc.CalcPending();
        const auto b = item->BoundsRect();
        ASSERT_LT(b.Left, b.Right) << c.name;
        ASSERT_LT(b.Top, b.Bottom) << c.name;
        const std::string svg = doc.RenderSVG();
        // Setting LAVIX_DUMP_SVG keeps each case's SVG under /tmp for inspection.
        if (std::getenv("LAVIX_DUMP_SVG")) std::ofstream(std::string("/tmp/text_") + c.name + ".svg") << svg;
        const auto image = HostDocument::Render(svg, kPixelsPerMm);
        const auto grey = HostDocument::GreyOverWhite(image);
        // ink counts dark pixels and outside counts those beyond the bounds; the ink extent only
        // feeds the failure message.
        std::size_t ink = 0, outside = 0;
        double inkLeft = 1e18, inkRight = -1e18, inkTop = 1e18, inkBottom = -1e18;
        const double scale = 1000.0 / kPixelsPerMm;  // base units per pixel
        for (std::uint32_t y = 0; y < image.height; ++y)
            for (std::uint32_t x = 0; x < image.width; ++x) {
                // A grey value above 160 is treated as background.
                if (grey[static_cast<std::size_t>(y) * image.width + x] > 160) continue;
                ++ink;
                inkLeft = std::min(inkLeft, x * 1000.0 / kPixelsPerMm);
                inkRight = std::max(inkRight, (x + 1) * 1000.0 / kPixelsPerMm);
                inkTop = std::min(inkTop, y * 1000.0 / kPixelsPerMm);
                inkBottom = std::max(inkBottom, (y + 1) * 1000.0 / kPixelsPerMm);
                // Pixel centres, with one pixel of antialiasing allowed.
                const double bx = (x + 0.5) * scale, by = (y + 0.5) * scale;
                // At 125 units per pixel, pixel 480 has its centre at 60062.5. A pixel counts as
                // outside only when its centre lies more than 125 units beyond an edge.
                if (bx < b.Left - scale || bx > b.Right + scale || by < b.Top - scale || by > b.Bottom + scale)
                    ++outside;
            }
        // Requiring over 50 dark pixels guards against a case that drew nothing and so trivially
        // had none outside.
        EXPECT_GT(ink, 50u) << c.name << ": nothing drawn";
        EXPECT_EQ(outside, 0u) << c.name << ": " << outside << " of " << ink << " dark pixels outside the bounds ("
                                << b.Left << ", " << b.Top << ")-(" << b.Right << ", " << b.Bottom << "), ink (" << inkLeft
                                << ", " << inkTop << ")-(" << inkRight << ", " << inkBottom << ")";
    }
}

// The width of a text in ems as Pango lays it out (pango-view sizes its
// picture by the layout's logical width; at 1000 px to the em a pixel is a
// thousandth of it).
double PangoEms(const std::string& family, bool bold, bool italic, const std::string& text) {
    // A directory per process keeps concurrent runs from sharing files; it is removed once the
    // header has been read.
    const auto dir = std::filesystem::temp_directory_path() / ("lavix_pango_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto png = dir / "out.png";
    const auto txt = dir / "in.txt";
    std::ofstream(txt) << text;
    std::string font = family + (bold ? " Bold" : "") + (italic ? " Italic" : "") + " 1000px";
    // Hinting and metric hinting are off and subpixel positions are on, so widths are not rounded
    // to whole pixels per glyph.
    const std::string command = "pango-view -q --margin=0 --dpi=72 --hinting=none --hint-metrics=off "
                                "--subpixel-positions --font='" + font + "' -o '" + png.string() + "' '" +
                                txt.string() + "' 2>/dev/null";
    // A failed run returns -1, which the caller's ASSERT_GT rejects.
    if (std::system(command.c_str()) != 0) return -1;
    std::ifstream in(png, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    std::filesystem::remove_all(dir);
    // In a PNG the IHDR width is the big-endian 32-bit value at bytes 16 to 19, after the 8-byte
    // signature and the chunk's length and type.
    const std::uint32_t width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
    return width / 1000.0;
}

TEST(TextRender, WidthsAgreeWithPango) {
    ASSERT_EQ(std::system("command -v pango-view >/dev/null 2>&1"), 0)
        << "pango-view is missing: run scripts/bootstrap.sh";
    struct TCase {
        const char* family;
        bool bold, italic;
        const char* text;
    };
    const TCase cases[] = {
        {"Liberation Sans", false, false, "Hello World"},
        {"Liberation Sans", true, false, "The quick brown fox jumps over the lazy dog"},
        {"Liberation Serif", false, true, "Wasserfläche, Größe & Maß"},
        {"Liberation Serif", true, true, "AVATAR Type 1234567890"},
        {"Liberation Mono", false, false, "monospaced // code"},
        {"Liberation Sans", false, true, "iiiiiiii mmmmmmm WWWW"},
    };
    const auto& measurer = Host::DefaultTextMeasurer();
    for (const auto& c : cases) {
        Base::TKELFontSpec spec;
        spec.name = c.family;
        // A height of 1000000 means the measured width divided by 1e6 is a width in ems, the same
        // unit PangoEms returns.
        spec.height = 1000000;
        spec.bold = c.bold;
        spec.italic = c.italic;
        const double ours = measurer.Measure(c.text, spec).width / 1e6;
        const double pango = PangoEms(c.family, c.bold, c.italic, c.text);
        ASSERT_GT(pango, 0) << c.text;
        // Widths must agree within 1% as a ratio, so long and short strings are held to the same
        // relative limit.
        EXPECT_NEAR(ours / pango, 1.0, 0.01) << c.family << (c.bold ? " bold" : "") << (c.italic ? " italic" : "")
                                             << " \"" << c.text << "\": ours " << ours << " em, Pango " << pango;
    }
}

TEST(TextRender, MissingFamilyFallsBackWithWidth) {
    THostLabel doc;
    doc.SetTextLayout(Host::TextLayoutWith(Host::DefaultTextMeasurer()));
    auto* text = dynamic_cast<Text::TLVXBaseText*>(doc.NewText(0, 0));
    // A family that no font matches must still get a real measure. A width over 10000 base units
    // (10 mm) shows the text was not measured as empty.
    text->SetFontName("No Such Family Anywhere");
    text->SetText("still measured");
    doc.CalcPending();
    EXPECT_GT(text->GetMeasuredWidth(), 10000);
}

}  // namespace
}  // namespace Kel::Testing::TextItems
