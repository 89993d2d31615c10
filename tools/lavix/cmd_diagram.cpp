// lavix diagram parse FILE [--format auto|mermaid|plantuml] [--strict]
//
// Parses Mermaid or PlantUML text and prints the diagram model as JSON.

#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "commands.h"
#include "diagrams/diagram_json.h"
#include "diagrams/diagram_parse.h"

namespace {

using namespace Kel::Diagramparsers;

constexpr std::string_view kUsage =
    "usage: lavix diagram parse FILE [--format auto|mermaid|plantuml] [--strict]\n"
    "  FILE \"-\" reads standard input. Without --format the file's extension chooses\n"
    "  the parser, then the text itself.\n";

bool ReadAll(const std::string& aPath, std::string& aText) {
    if (aPath == "-") {
        aText.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream in(aPath, std::ios::binary);
    if (!in) return false;
    aText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int RunDiagram(LavixTool::CommandArgs args, std::ostream& out, std::ostream& err) {
    using namespace LavixTool;
    if (args.empty() || args[0] != "parse") {
        err << kUsage;
        return kExitUsage;
    }
    std::string file;
    TKELDiagramFormat format = TKELDiagramFormat::dgAuto;
    bool formatGiven = false;
    bool strict = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--strict") {
            strict = true;
        } else if (a == "--format" && i + 1 < args.size()) {
            const std::string& f = args[++i];
            if (f == "auto") format = TKELDiagramFormat::dgAuto;
            else if (f == "mermaid") format = TKELDiagramFormat::dgMermaid;
            else if (f == "plantuml") format = TKELDiagramFormat::dgPlantUML;
            else {
                err << "lavix diagram: unknown format '" << f << "'\n" << kUsage;
                return kExitUsage;
            }
            formatGiven = format != TKELDiagramFormat::dgAuto;
        } else if (file.empty() && (a == "-" || !a.starts_with("--"))) {
            file = a;
        } else {
            err << "lavix diagram: unexpected argument '" << a << "'\n" << kUsage;
            return kExitUsage;
        }
    }
    if (file.empty()) {
        err << kUsage;
        return kExitUsage;
    }
    std::string text;
    if (!ReadAll(file, text)) {
        err << "lavix diagram: cannot read '" << file << "'\n";
        return kExitFailure;
    }
    if (!formatGiven && file != "-") format = KELDiagramFormatFromExt(file);
    if (format == TKELDiagramFormat::dgAuto) format = KELDetectDiagramFormat(text);
    try {
        const auto model = KELParseDiagram(text, format, strict);
        out << DiagramModelToJson(*model, format).ToIndentedString() << "\n";
        return kExitOk;
    } catch (const EKELDiagramParseError& e) {
        err << e.what() << "\n";
        return kExitUsage;
    }
}

const bool kRegistered = LavixTool::RegisterCommand(
    {"diagram", "parse Mermaid or PlantUML text and print the diagram model as JSON", &RunDiagram});

}  // namespace
