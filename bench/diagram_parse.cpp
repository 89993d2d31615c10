// Parsing speed of large Mermaid diagrams, and how it grows with the input:
// each text is parsed at its nominal size and at two and four times that, so
// the report shows whether doubling the input at most doubles the time
// (Google Benchmark's fitted complexity is printed as well). The flowchart
// and sequence texts are also timed at half size, for the side-by-side run
// against the Mermaid library (bench/diagram_peers.sh), which gets the same
// texts from `--write-texts DIR`.
//
//   flowchart  N nodes with labels and shapes, 2N edges of mixed operators
//   sequence   N messages between 20 participants, with notes
//   mind map   N nodes ten levels deep

#include <benchmark/benchmark.h>

#include <string>

#include "diagrams/diagram_model.h"
#include "diagrams/mermaid_parser.h"
#include "peers/write_texts.h"

namespace {

using namespace Kel::Diagramparsers;

std::string Flowchart(int aNodes) {
    static const char* const kShapes[][2] = {{"[", "]"}, {"(", ")"}, {"{", "}"}, {"([", "])"},
                                             {"[(", ")]"}, {"((", "))"}, {"{{", "}}"}, {"[/", "/]"}};
    static const char* const kOperators[] = {" --> ", " -.-> ", " ==> ", " --- ", " -->|yes| ", " -- no --> "};
    std::string text = "flowchart LR\n";
    for (int i = 0; i < aNodes; ++i) {
        const auto& shape = kShapes[i % 8];
        text += "    n" + std::to_string(i) + shape[0] + "Step " + std::to_string(i) + shape[1] +
                kOperators[i % 6] + "n" + std::to_string((i * 7 + 1) % aNodes) + "\n";
        text += "    n" + std::to_string(i) + kOperators[(i + 3) % 6] + "n" +
                std::to_string((i * 13 + 5) % aNodes) + "\n";
    }
    return text;
}

std::string Sequence(int aMessages) {
    static const char* const kArrows[] = {"->>", "-->>", "->", "-->", "-x", "--)"};
    std::string text = "sequenceDiagram\n";
    for (int p = 0; p < 20; ++p)
        text += "    participant p" + std::to_string(p) + " as Service " + std::to_string(p) + "\n";
    for (int i = 0; i < aMessages; ++i) {
        text += "    p" + std::to_string(i % 20) + kArrows[i % 6] + "p" + std::to_string((i * 3 + 1) % 20) +
                ": request " + std::to_string(i) + "\n";
        if (i % 50 == 0) text += "    Note over p0,p1: checkpoint " + std::to_string(i) + "\n";
    }
    return text;
}

// The root, then chains that go nine levels further down and start again.
std::string MindMap(int aNodes) {
    std::string text = "mindmap\n  root((Topics))\n";
    for (int i = 1; i < aNodes; ++i) {
        const int depth = 1 + (i - 1) % 9;
        text += std::string(2 + 2 * static_cast<std::size_t>(depth), ' ');
        text += i % 3 == 0 ? "id" + std::to_string(i) + "[Idea " + std::to_string(i) + "]"
                           : "Idea number " + std::to_string(i);
        text += "\n";
    }
    return text;
}

template <std::string (*Make)(int)>
void ParseMermaid(benchmark::State& aState) {
    const std::string text = Make(static_cast<int>(aState.range(0)));
    const TLVXMermaidParser parser;
    std::size_t items = 0;
    for (auto _ : aState) {
        TLVXDiagramModel model;
        parser.Parse(text, model);
        items = model.Nodes().size() + model.Edges().size() + model.SeqEvents().size();
        benchmark::DoNotOptimize(items);
    }
    aState.counters["items"] = static_cast<double>(items);
    aState.SetBytesProcessed(static_cast<std::int64_t>(aState.iterations() * text.size()));
    aState.SetComplexityN(aState.range(0));
}

void WriteTexts(const std::filesystem::path& aDir) {
    for (const int n : {2500, 5000, 10000, 20000}) {
        Kel::Bench::WriteText(aDir, "flowchart-" + std::to_string(n) + ".mmd", Flowchart(n));
        Kel::Bench::WriteText(aDir, "sequence-" + std::to_string(n) + ".mmd", Sequence(n));
    }
    Kel::Bench::WriteText(aDir, "mindmap-5000.mmd", MindMap(5000));
}

}  // namespace

int main(int argc, char** argv) { return Kel::Bench::BenchmarkOrWriteTexts(argc, argv, WriteTexts); }

BENCHMARK(ParseMermaid<Flowchart>)->Name("flowchart")->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(ParseMermaid<Sequence>)->Name("sequence")->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(ParseMermaid<MindMap>)->Name("mindmap")->Arg(5000)->Arg(10000)->Arg(20000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
