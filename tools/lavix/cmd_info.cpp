// `lavix info`: what a drawing file holds, as JSON.
#include <ostream>
#include <string>

#include "commands.h"
#include "drawing_command.h"
#include "host/drawing_summary.h"
#include "host/host_document.h"
#include "host/print_summary.h"

namespace {

using namespace Kel::Tool;
using namespace Kel::Tool::Drawing;

constexpr const char* kUsage =
    "usage: lavix info FILE\n"
    "  Prints a JSON summary of the drawing FILE (.json or .lvx): format version, mode,\n"
    "  units, label size in millimetres, layers and item counts by kind. Items of kinds\n"
    "  this build does not implement are listed under \"kept\" as \"kept, not drawn\".\n"
    "  A label design also shows its print settings under \"print\": the sheet, the\n"
    "  counters, the data source, the value lists and the prompts.\n";

int RunInfo(CommandArgs args, std::ostream& out, std::ostream& err) {
    if (WantsHelp(args)) {
        out << kUsage;
        return kOk;
    }
    std::string input;
    // Takes exactly one file. Any dash argument longer than one character is refused, a second
    // name is an error, and a lone "-" counts as a name.
    for (const auto& arg : args) {
        if (arg.size() > 1 && arg[0] == '-') return Usage("info", err, "unknown argument '" + arg + "'", kUsage);
        if (!input.empty()) return Usage("info", err, "more than one file given", kUsage);
        input = arg;
    }
    if (input.empty()) return Usage("info", err, "no drawing file given", kUsage);
    return Guarded("info", err, [&] {
        const auto document = Kel::Host::THostLabel::Open(input);
        Kel::Json::TJsonObject summary = Kel::Host::DrawingSummary(*document);
        // The format is judged from the file's name, not from its content.
        summary.Set("format", Kel::Host::FormatOfFileName(input) == Kel::Host::TDrawingFormat::dfJson ? "json" : "binary");
        // Print settings are added only for a drawing in labelling mode.
        if (document->GetEditorMode() == Kel::Types::TKELEditorMode::emLabelling)
            summary.Set("print", Kel::Host::PrintSummary(*document));
        out << summary.ToIndentedString() << "\n";
        return kOk;
    });
}

// The command is registered during static initialisation; the flag's value is not read in this
// file.
const bool kRegistered = RegisterCommand({"info", "summarise a drawing file as JSON", &RunInfo});

}  // namespace
