// Cost of parsing a long PlantUML activity diagram, and of one twice as long:
// the reader works line by line, so doubling the input should at most double
// the time (the complexity line of the report should read N). Half the
// length is timed too, and `--write-texts DIR` writes the same texts for the
// side-by-side run against PlantUML (bench/diagram_peers.sh).
#include <benchmark/benchmark.h>

#include <string>

#include "diagrams/diagram_model.h"
#include "diagrams/plantuml_parser.h"
#include "peers/write_texts.h"

namespace {

using namespace Kel::Diagramparsers;

// About aLines lines of actions, decisions with both branches, loops, notes
// and multi-line actions, nested the way real diagrams nest them.
std::string ActivityDiagram(int aLines) {
    std::string text = "@startuml\ntitle Generated\nstart\n";
    int lines = 3;
    for (int i = 0; lines < aLines; ++i) {
        const std::string n = std::to_string(i);
        text += ":Step " + n + ";\n"
                "if (Check " + n + "?) then (yes)\n"
                "  :Accept " + n + ";\n"
                "  while (More " + n + "?) is (yes)\n"
                "    :Work on item\n    number " + n + ";\n"
                "  endwhile (no)\n"
                "else (no)\n"
                "  :Reject " + n + ";\n"
                "  note right: rejected items are logged\n"
                "endif\n";
        lines += 11;
    }
    return text + "stop\n@enduml\n";
}

void BM_PlantUMLActivity(benchmark::State& state) {
    const std::string text = ActivityDiagram(static_cast<int>(state.range(0)));
    const TLVXPlantUMLParser parser;
    for (auto _ : state) {
        TLVXDiagramModel model;
        parser.Parse(text, model);
        benchmark::DoNotOptimize(model.Edges().size());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_PlantUMLActivity)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

void WriteTexts(const std::filesystem::path& aDir) {
    for (const int n : {1000, 2000, 4000})
        Kel::Bench::WriteText(aDir, "activity-" + std::to_string(n) + ".puml", ActivityDiagram(n));
}

}  // namespace

int main(int argc, char** argv) { return Kel::Bench::BenchmarkOrWriteTexts(argc, argv, WriteTexts); }
