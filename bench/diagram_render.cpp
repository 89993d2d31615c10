// A generated Mermaid flowchart of 1,000 nodes and 2,000 edges rendered to
// SVG end to end, timed step by step: parsing, layout (text measurement and
// Graphviz's dot), building the items, and writing the SVG.
//
// Each step runs on the previous step's result, prepared once outside the
// timed loops; the sum of the steps is the whole road. Graphviz's layout of
// a graph this size takes on the order of a minute, so it runs once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "diagrams/diagram_parse.h"
#include "host/diagram_boxes.h"
#include "host/diagram_layout.h"
#include "host/diagram_loader.h"
#include "host/host_document.h"
#include "host/text_measure_ft.h"

namespace {

using namespace Kel::Diagramparsers;

constexpr int kNodes = 1000;
constexpr int kEdges = 2000;

// A chain through every node plus forward edges to nodes a little further
// on (as processes are drawn), every tenth with a text; every seventh node
// a decision. Deterministic.
std::string Flowchart() {
    std::string text = "flowchart TD\n";
    for (int i = 0; i < kNodes; ++i) {
        const std::string id = "n" + std::to_string(i);
        if (i % 7 == 3) text += "  " + id + "{Check " + std::to_string(i) + "?}\n";
        else text += "  " + id + "[Step " + std::to_string(i) + " of the process]\n";
    }
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int e = 0; e < kEdges; ++e) {
        int from = 0;
        int to = 0;
        if (e < kNodes - 1) {
            from = e;
            to = e + 1;
        } else {
            from = static_cast<int>(next() % (kNodes - 2));
            to = std::min(kNodes - 1, from + 2 + static_cast<int>(next() % 12));
        }
        text += "  n" + std::to_string(from) + (e % 10 == 0 ? " -->|edge " + std::to_string(e) + "| " : " --> ") + "n" +
                std::to_string(to) + "\n";
    }
    return text;
}

const std::string& Text() {
    static const std::string text = Flowchart();
    return text;
}

void Parse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(KELParseDiagram(Text(), TKELDiagramFormat::dgMermaid));
}

void Layout(benchmark::State& state) {
    const auto model = KELParseDiagram(Text(), TKELDiagramFormat::dgMermaid);
    for (auto _ : state) benchmark::DoNotOptimize(Kel::Host::LayoutDiagram(*model, Kel::Host::DefaultTextMeasurer()));
    state.counters["nodes"] = static_cast<double>(model->Nodes().size());
    state.counters["edges"] = static_cast<double>(model->Edges().size());
}

// The text measurement inside the layout, on its own: sizing every node's box.
void MeasureTexts(benchmark::State& state) {
    const auto model = KELParseDiagram(Text(), TKELDiagramFormat::dgMermaid);
    for (auto _ : state)
        for (const auto& node : model->Nodes())
            benchmark::DoNotOptimize(Kel::Host::DiagramBoxes::SizedBox(Kel::Host::DefaultTextMeasurer(), node.Text,
                                                                       node.Shape,
                                                                       Kel::Host::DiagramBoxes::TBoxRole::brNode));
}

// The parsed model and its layout, made once for the steps after them.
struct TPrepared {
    std::unique_ptr<TLVXDiagramModel> model = KELParseDiagram(Text(), TKELDiagramFormat::dgMermaid);
    Kel::Host::TDiagramLayout layout = Kel::Host::LayoutDiagram(*model, Kel::Host::DefaultTextMeasurer());
};
TPrepared& Prepared() {
    static TPrepared prepared;
    return prepared;
}

void Build(benchmark::State& state) {
    auto& [model, layout] = Prepared();
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Kel::Host::THostLabel>();
        state.ResumeTiming();
        Kel::Host::BuildDiagram(*document, layout, model.get());
        state.PauseTiming();
        state.counters["items"] = document->GetItemsCount();
        document.reset();
        state.ResumeTiming();
    }
}

void WriteSvg(benchmark::State& state) {
    Kel::Host::THostLabel document;
    Kel::Host::BuildDiagram(document, Prepared().layout, nullptr);
    std::size_t bytes = 0;
    for (auto _ : state) bytes = document.RenderSVG().size();
    state.counters["svg_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(Parse)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MeasureTexts)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Layout)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Build)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WriteSvg)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
