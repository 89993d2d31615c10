#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "diagrams/diagram_parse.h"
#include "plantuml_summary.h"

// Realistic PlantUML files, each beside a sidecar "<name>.expected" holding
// the summary lines its model must show (see plantuml_summary.h): always the
// kind and counts, and for the small files every node and edge.
namespace {

namespace fs = std::filesystem;
using namespace Kel::Diagramparsers;

std::string ReadFile(const fs::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> ExpectedLines(const fs::path& aPath) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(aPath));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && !line.starts_with('#')) lines.push_back(line);
    }
    return lines;
}

TEST(PlantUMLCorpus, EveryFileGivesItsExpectedModel) {
    const fs::path folder = fs::path(LAVIX_TEST_DATA) / "diagrams" / "plantuml";
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".puml") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no corpus in " << folder;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        fs::path expected = file;
        expected.replace_extension(".expected");
        ASSERT_TRUE(fs::exists(expected)) << "missing " << expected;
        // Through the public entry point, so the format is detected too.
        const auto model = KELParseDiagram(ReadFile(file), TKELDiagramFormat::dgAuto);
        EXPECT_TRUE(Kel::Testing::PlantUml::MatchesSummary(*model, ExpectedLines(expected)));
    }
}

}  // namespace
