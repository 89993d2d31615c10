// Realistic Mermaid diagrams, one per file in data/diagrams/mermaid, each with
// a sidecar NAME.expected that lists what the model must hold:
//   kind, direction, title, counts, diagnostics   (always)
//   nodes, edges, participants, events            (for the small ones)
// in the notation of mermaid_test_support.h. Lines the sidecar leaves out are
// not compared. With LAVIX_WRITE_EXPECTED=1 in the environment the sidecars
// are rewritten from the parser's output, to be reviewed by hand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "mermaid_test_support.h"

namespace {

using namespace Kel::Testing::Mermaid;
namespace fs = std::filesystem;

// Files of up to this many nodes and events list them in full.
constexpr std::size_t kListedUpTo = 12;

std::map<std::string, std::string> Summary(const TLVXDiagramModel& aModel) {
    std::ostringstream counts;
    counts << "nodes=" << aModel.Nodes().size() << " edges=" << aModel.Edges().size()
           << " participants=" << aModel.Participants().size() << " events=" << aModel.SeqEvents().size();
    return {{"kind", std::string(DiagramKindName(aModel.Kind()))},
            {"direction", std::string(FlowDirectionName(aModel.Direction()))},
            {"title", Shown(aModel.Title())},
            {"counts", counts.str()},
            {"diagnostics", DiagnosticsOf(aModel)},
            {"nodes", NodesOf(aModel)},
            {"edges", EdgesOf(aModel)},
            {"participants", ParticipantsOf(aModel)},
            {"events", EventsOf(aModel)}};
}

std::string ReadFile(const fs::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteExpected(const fs::path& aPath, const TLVXDiagramModel& aModel) {
    const auto summary = Summary(aModel);
    std::ofstream out(aPath, std::ios::binary);
    for (const char* key : {"kind", "direction", "title", "counts", "diagnostics"})
        out << key << " " << summary.at(key) << "\n";
    if (aModel.Nodes().size() + aModel.SeqEvents().size() <= kListedUpTo) {
        for (const char* key : {"nodes", "edges", "participants", "events"})
            if (!summary.at(key).empty()) out << key << " " << summary.at(key) << "\n";
    }
}

TEST(MermaidCorpus, EveryDiagramGivesItsExpectedModel) {
    const fs::path folder = fs::path(LAVIX_TEST_DATA) / "diagrams" / "mermaid";
    const bool write = std::getenv("LAVIX_WRITE_EXPECTED") != nullptr;
    int diagrams = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".mmd") continue;
        ++diagrams;
        SCOPED_TRACE(entry.path().filename().string());
        const auto model = ParseMermaid(ReadFile(entry.path()));
        fs::path expectedPath = entry.path();
        expectedPath.replace_extension(".expected");
        if (write) WriteExpected(expectedPath, *model);
        std::istringstream expected(ReadFile(expectedPath));
        ASSERT_TRUE(fs::exists(expectedPath));
        const auto summary = Summary(*model);
        std::string line;
        while (std::getline(expected, line)) {
            const std::size_t blank = line.find(' ');
            const std::string key = line.substr(0, blank);
            const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
            ASSERT_TRUE(summary.contains(key)) << "unknown key " << key;
            EXPECT_EQ(summary.at(key), value) << key;
        }
    }
    EXPECT_GE(diagrams, 25);
}

}  // namespace
