// Paragraph layout with the host's FreeType measurer against Pango laying
// out the same texts at the same width, in one run; and the SVG writing of
// a drawing of 100,000 text items against one of 100,000 lines (bytes per
// second).
#include <benchmark/benchmark.h>

#include <pango/pangoft2.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/enums.h"
#include "host/host_document.h"
#include "host/text_layout.h"
#include "host/text_measure_ft.h"
#include "items/text/base_text.h"

namespace Kel::Bench {
namespace {

// Every iteration of both paragraph benchmarks lays out all 10,000 paragraphs of 60 words, so
// items processed counts paragraphs, not iterations.
constexpr int kParagraphs = 10000;
constexpr int kWords = 60;
constexpr std::int64_t kWidth = 80000;  // 80 mm
constexpr std::int64_t kEm = 4000;      // 4 mm
// Paragraph i is set in family i % 3 in both benchmarks, so each paragraph gets the same font in
// both of them.
const char* const kFamilies[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};

const std::vector<std::string>& Paragraphs() {
    // Built once, on the first call, from a fixed seed, so every run and both benchmarks lay out
    // identical texts; some words carry accented letters, so the texts are not pure ASCII.
    static const std::vector<std::string> paragraphs = [] {
        const char* words[] = {"label",  "drawing", "engine", "text",   "measure", "paragraph", "wraps",  "into",
                               "lines",  "at",      "a",      "fixed",  "width",   "with",      "fonts",  "from",
                               "the",    "host",    "Größe",  "façade", "naïve",   "quick",     "brown",  "fox",
                               "jumps",  "over",    "lazy",   "dog",    "1234",    "item",      "layout", "glyph"};
        std::mt19937 random(7);
        std::vector<std::string> out;
        for (int p = 0; p < kParagraphs; ++p) {
            std::string text;
            for (int w = 0; w < kWords; ++w) {
                if (w) text += ' ';
                text += words[random() % std::size(words)];
            }
            out.push_back(std::move(text));
        }
        return out;
    }();
    return paragraphs;
}

void BM_ParagraphLayoutOurs(benchmark::State& state) {
    const auto& measurer = Host::DefaultTextMeasurer();
    const auto& paragraphs = Paragraphs();
    std::size_t lines = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            Base::TKELFontSpec font;
            font.name = kFamilies[i % 3];
            font.height = kEm;
            // Summing the line counts and handing the total to DoNotOptimize keeps the layout
            // calls from being dropped as unused.
            lines += Host::BreakText(measurer, paragraphs[i], font, kWidth, 1.0).lines.size();
        }
    }
    benchmark::DoNotOptimize(lines);
    state.SetItemsProcessed(state.iterations() * kParagraphs);
}
BENCHMARK(BM_ParagraphLayoutOurs)->Unit(benchmark::kMillisecond);

// Pango with its FreeType font map, unhinted, at 1 base unit per Pango
// unit's 1/1024 scaled so that the em and the width match ours.
void BM_ParagraphLayoutPango(benchmark::State& state) {
    PangoFontMap* map = pango_ft2_font_map_new();
    // At 72 dpi a point is one pixel, so the absolute sizes below are in pixels.
    pango_ft2_font_map_set_resolution(PANGO_FT2_FONT_MAP(map), 72, 72);
    PangoContext* context = pango_font_map_create_context(map);
    const auto& paragraphs = Paragraphs();
    // Pango units: 1/1024 point; at 72 dpi a point is a pixel. Lay out at
    // 100 pixels to the em: the width scales alike.
    constexpr int kPixelsPerEm = 100;
    // 80,000 × 100 / 4,000 = 2,000 pixels, times PANGO_SCALE (1,024) = 2,048,000 Pango units; the
    // width is 20 ems, as in the layout with the host's measurer (80 mm at a 4 mm em).
    const int width = static_cast<int>(kWidth * kPixelsPerEm / kEm) * PANGO_SCALE;
    // One layout per family is built before timing, so only setting the text and laying it out is
    // measured.
    std::vector<PangoLayout*> layouts;
    for (const char* family : kFamilies) {
        PangoLayout* layout = pango_layout_new(context);
        PangoFontDescription* desc = pango_font_description_from_string(family);
        pango_font_description_set_absolute_size(desc, kPixelsPerEm * PANGO_SCALE);
        pango_layout_set_font_description(layout, desc);
        // The layout keeps its own copy of the description, so it can be freed here.
        pango_font_description_free(desc);
        pango_layout_set_width(layout, width);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        layouts.push_back(layout);
    }
    std::size_t lines = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            PangoLayout* layout = layouts[i % 3];
            pango_layout_set_text(layout, paragraphs[i].data(), static_cast<int>(paragraphs[i].size()));
            // Asking for the line count makes Pango lay out the new text; setting the text alone
            // does not.
            lines += static_cast<std::size_t>(pango_layout_get_line_count(layout));
        }
    }
    benchmark::DoNotOptimize(lines);
    state.SetItemsProcessed(state.iterations() * kParagraphs);
    // Released after timing: the layouts first, then the context, then the font map.
    for (auto* layout : layouts) g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(map);
}
BENCHMARK(BM_ParagraphLayoutPango)->Unit(benchmark::kMillisecond);

void BM_SvgOf100kTexts(benchmark::State& state) {
    Host::THostLabel doc;
    std::mt19937 random(11);
    for (int i = 0; i < 100000; ++i) {
        auto* text = dynamic_cast<Text::TLVXBaseText*>(doc.NewText(random() % 200000, random() % 200000));
        // The '&' and '<' in every text make the SVG writer escape characters in each item.
        text->SetText("Text item " + std::to_string(i) + " & <more>");
        // The measured values are set directly and are the same for every item.
        text->SetMeasured(30000, 5000, 4000, 1000, 400);
        text->SetBold(i % 2 == 0);
        // The angle cycles through the first four values of the enumeration.
        text->SetAngle(static_cast<Types::TKELAngle>(i % 4));
    }
    std::size_t bytes = 0;
    // Bytes are summed over all iterations, so SetBytesProcessed reports the writing rate per
    // second.
    for (auto _ : state) bytes += doc.RenderSVG().size();
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_SvgOf100kTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same for 100,000 lines, the figure the texts are set beside.
void BM_SvgOf100kLines(benchmark::State& state) {
    Host::THostLabel doc;
    // The same seed as the text drawing, and the same 0 to 199,999 range for the start points.
    std::mt19937 random(11);
    for (int i = 0; i < 100000; ++i) {
        const std::int64_t x = random() % 200000, y = random() % 200000;
        // Each line reaches up to 29,999 units right and 4,999 units up from its start.
        doc.NewLine(x, y, x + static_cast<std::int64_t>(random() % 30000), y + static_cast<std::int64_t>(random() % 5000));
    }
    std::size_t bytes = 0;
    for (auto _ : state) bytes += doc.RenderSVG().size();
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
// A fixed count of 3 iterations, since each one writes the whole 100,000-item drawing.
BENCHMARK(BM_SvgOf100kLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace Kel::Bench
