// What render_preview costs on a busy drawing: 1,000 items (rectangles,
// circles, lines, texts and barcodes) drawn as SVG by the host, then
// rasterised to a PNG by librsvg at the preview's default and largest sizes.
// The SVG step alone is measured too, so that the picture's share shows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "document/measure.h"
#include "host/host_document.h"
#include "host/svg_raster.h"

namespace {

std::unique_ptr<Kel::Host::THostLabel> BusyDrawing() {
    auto label = std::make_unique<Kel::Host::THostLabel>();
    label->Measure().SetWidth(400);
    label->Measure().SetHeight(300);
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t x = (i % 40) * 10000, y = (i / 40) * 12000;
        switch (i % 5) {
            case 0: label->NewRectangle(x, y, 8000, 6000); break;
            case 1: label->NewCircle(x + 4000, y + 4000, 3000); break;
            case 2: label->NewLine(x, y, x + 9000, y + 9000); break;
            case 3: label->NewBarcode(x, y, "A" + std::to_string(i), Kel::Types::TKELBarType::btCODE128AUTO); break;
            default: label->NewQRCode(x, y, "item " + std::to_string(i)); break;
        }
    }
    return label;
}

void BM_PreviewSvg(benchmark::State& state) {
    auto label = BusyDrawing();
    for (auto _ : state) benchmark::DoNotOptimize(label->RenderSVG());
}
BENCHMARK(BM_PreviewSvg)->Unit(benchmark::kMillisecond);

void BM_PreviewPng(benchmark::State& state) {
    auto label = BusyDrawing();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto raster = Kel::Host::RasterizeSVG(label->RenderSVG(), static_cast<int>(state.range(0)));
        bytes = raster.png.size();
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PreviewPng)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
