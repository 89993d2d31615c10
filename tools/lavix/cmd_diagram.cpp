// lavix diagram parse FILE [--format auto|mermaid|plantuml] [--strict]
// lavix diagram render FILE [--format auto|mermaid|plantuml] -o OUT.svg|OUT.json|OUT.lvx
//
// Parses Mermaid or PlantUML text and prints the diagram model as JSON, or
// lays it out as a drawing and writes that as SVG or as a drawing file.

#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "commands.h"
#include "diagrams/diagram_json.h"
#include "diagrams/diagram_parse.h"
#include "host/diagram_layout.h"
#include "host/diagram_loader.h"
#include "host/file_io.h"
#include "host/host_document.h"
#include "host/text_layout.h"
#include "host/text_measure_ft.h"

namespace {

using namespace Kel::Diagramparsers;

constexpr std::string_view kUsage =
    "usage: lavix diagram parse FILE [--format auto|mermaid|plantuml] [--strict]\n"
    "       lavix diagram render FILE [--format auto|mermaid|plantuml] -o OUT.svg|OUT.json|OUT.lvx\n"
    "  parse   prints the diagram model as JSON; --strict fails on the first warning.\n"
    "  render  lays the diagram out (Graphviz; sequence diagrams in columns) and writes\n"
    "          it as SVG, or as a drawing file (.json or .lvx). Warnings go to stderr\n"
    "          and do not stop it; a diagram with nothing to draw exits 2.\n"
    "  FILE \"-\" reads standard input. Without --format the file's extension chooses\n"
    "  the parser, then the text itself.\n";

// The diagram loader serves every document the tool opens.
const bool kLoaderRegistered = (Kel::Host::RegisterDiagramLoader(), true);

// Reads the whole file, or all of standard input for "-", as raw bytes. Returns false when the
// file cannot be opened or the stream reports a hard error; reaching end of file is the normal
// end.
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

// format stays dgAuto unless --format names a parser, and formatGiven records that so the file's
// extension does not override an explicit choice.
struct TOptions {
    std::string file;
    std::string output;
    TKELDiagramFormat format = TKELDiagramFormat::dgAuto;
    bool formatGiven = false;
    bool strict = false;
};

// Reads the options after the subcommand; false (usage printed) when they are wrong.
bool ReadOptions(Kel::Tool::CommandArgs args, bool render, TOptions& o, std::ostream& err) {
    // Starts at 1 because args[0] is the subcommand. --strict is taken only for parse, and
    // -o/--output only for render when a value follows; in the other subcommand they fall through
    // to the unexpected-argument branch. The first argument that is "-" or does not start with '-'
    // is the file, and a second such argument is unexpected.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--strict" && !render) {
            o.strict = true;
        } else if ((a == "-o" || a == "--output") && render && i + 1 < args.size()) {
            o.output = args[++i];
        } else if (a == "--format" && i + 1 < args.size()) {
            const std::string& f = args[++i];
            if (f == "auto") o.format = TKELDiagramFormat::dgAuto;
            else if (f == "mermaid") o.format = TKELDiagramFormat::dgMermaid;
            else if (f == "plantuml") o.format = TKELDiagramFormat::dgPlantUML;
            else {
                err << "lavix diagram: unknown format '" << f << "'\n" << kUsage;
                return false;
            }
            // Naming auto clears formatGiven again, so "--format mermaid --format auto" leaves the
            // choice to the extension and the text.
            o.formatGiven = o.format != TKELDiagramFormat::dgAuto;
        } else if (o.file.empty() && (a == "-" || !a.starts_with("-"))) {
            o.file = a;
        } else {
            err << "lavix diagram: unexpected argument '" << a << "'\n" << kUsage;
            return false;
        }
    }
    // Both subcommands need a file, and render also needs -o. Only the usage text is printed here.
    if (o.file.empty() || (render && o.output.empty())) {
        err << kUsage;
        return false;
    }
    return true;
}

// The text and the format it is in; false (message printed) when unreadable.
bool ReadText(TOptions& o, std::string& text, std::ostream& err) {
    if (!ReadAll(o.file, text)) {
        err << "lavix diagram: cannot read '" << o.file << "'\n";
        return false;
    }
    // The parser is chosen in this order: an explicit --format, then the file's extension
    // (standard input has none), then detection from the text when the extension still gives
    // dgAuto.
    if (!o.formatGiven && o.file != "-") o.format = KELDiagramFormatFromExt(o.file);
    if (o.format == TKELDiagramFormat::dgAuto) o.format = KELDetectDiagramFormat(text);
    return true;
}

int RunParse(const TOptions& o, const std::string& text, std::ostream& out, std::ostream& err) {
    using namespace Kel::Tool;
    try {
        // With o.strict the parser is asked to fail on the first warning. A parse error of either
        // kind is printed and ends with kExitUsage.
        const auto model = KELParseDiagram(text, o.format, o.strict);
        out << DiagramModelToJson(*model, o.format).ToIndentedString() << "\n";
        return kExitOk;
    } catch (const EKELDiagramParseError& e) {
        err << e.what() << "\n";
        return kExitUsage;
    }
}

void PrintDiagnostics(const TLVXDiagramModel& model, std::ostream& err) {
    for (const auto& d : model.Diagnostics()) {
        // Entries below warning severity are skipped. A Line of 0 carries no position, so " at
        // line N" is left out of the message.
        if (d.Severity < TKELDiagramDiagnosticSeverity::dsWarning) continue;
        err << "lavix diagram: " << (d.Severity == TKELDiagramDiagnosticSeverity::dsError ? "error" : "warning");
        if (d.Line > 0) err << " at line " << d.Line;
        err << ": " << d.Code << ": " << d.MessageText << "\n";
    }
}

int RunRender(const TOptions& o, const std::string& text, std::ostream& out, std::ostream& err) {
    using namespace Kel::Tool;
    // The output name is checked before any parsing or layout, and it is compared as written, so
    // "OUT.SVG" is refused.
    const std::string ext = Kel::Host::FileExtension(o.output);
    if (ext != ".svg" && ext != ".json" && ext != ".lvx") {
        err << "lavix diagram: the output must end in .svg, .json or .lvx, not '" << o.output << "'\n" << kUsage;
        return kExitUsage;
    }
    // Parsed without strict mode: warnings are printed and the render goes on.
    const auto model = KELParseDiagram(text, o.format);
    PrintDiagnostics(*model, err);
    try {
        Kel::Host::THostLabel document;
        document.SetTextLayout(Kel::Host::TextLayoutWith(Kel::Host::DefaultTextMeasurer()));
        // Diagnostics present before the layout; any that LoadDiagramModel appends after this
        // index are printed below as notes.
        const std::size_t known = model->Diagnostics().size();
        // A false result is the "nothing to draw" case, which exits with kExitUsage.
        if (!Kel::Host::LoadDiagramModel(document, *model)) {
            err << "lavix diagram: '" << o.file << "' has nothing to draw\n";
            return kExitUsage;
        }
        // How the layout was made, when it was not the usual way.
        for (std::size_t i = known; i < model->Diagnostics().size(); ++i)
            err << "lavix diagram: note: " << model->Diagnostics()[i].MessageText << "\n";
        // SVG output is rendered and written through WriteFileAtomically. .json and .lvx go
        // through SaveToFile: JSON for .json, binary for .lvx.
        if (ext == ".svg") Kel::Host::WriteFileAtomically(o.output, document.RenderSVG());
        else document.SaveToFile(o.output, ext == ".json" ? Kel::Types::TKELExt::lfJSON : Kel::Types::TKELExt::lfBin);
    } catch (const Kel::Host::EDiagramLayoutError& e) {
        // Beyond what can be laid out: the input's fault, not the tool's.
        err << "lavix diagram: " << e.what() << "\n";
        return kExitUsage;
    } catch (const Kel::EKELError& e) {
        err << "lavix diagram: " << e.what() << "\n";
        return kExitFailure;
    }
    out << "wrote " << o.output << "\n";
    return kExitOk;
}

int RunDiagram(Kel::Tool::CommandArgs args, std::ostream& out, std::ostream& err) {
    using namespace Kel::Tool;
    // Help is recognised only as the first argument; anywhere later, ReadOptions reports it as
    // unexpected.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return kExitOk;
    }
    const bool render = !args.empty() && args[0] == "render";
    if (args.empty() || (args[0] != "parse" && !render)) {
        err << kUsage;
        return kExitUsage;
    }
    TOptions options;
    if (!ReadOptions(args, render, options, err)) return kExitUsage;
    std::string text;
    // Bad options exit with kExitUsage; an unreadable input exits with kExitFailure.
    if (!ReadText(options, text, err)) return kExitFailure;
    return render ? RunRender(options, text, out, err) : RunParse(options, text, out, err);
}

// The command is registered during static initialisation; the flag's value is not read in this
// file.
const bool kRegistered = Kel::Tool::RegisterCommand(
    {"diagram", "parse Mermaid or PlantUML text (model as JSON) or render it as a drawing", &RunDiagram});

}  // namespace
