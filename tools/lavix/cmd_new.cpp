// `lavix new`: an empty drawing in the mode and unit asked for.
#include <optional>
#include <ostream>
#include <string>

#include "commands.h"
#include "drawing_command.h"
#include "host/drawing_summary.h"
#include "host/host_document.h"

namespace {

using namespace Kel::Tool;
using namespace Kel::Tool::Drawing;

constexpr const char* kUsage =
    "usage: lavix new [--mode labelling|flowchart|drawing|interactive] [--units mm|inch|cm|dm|m|ft|yd] -o FILE\n"
    "  Writes an empty drawing; FILE ending in .json is written as JSON, .lvx as binary.\n"
    "  --mode    editor mode (default labelling)\n"
    "  --units   document unit (default mm); dm, m, ft and yd only in drawing and interactive modes\n"
    "  -o FILE   the file to write\n";

// Every argument must be an option followed by its value; there are no positional arguments. The
// mode starts as labelling and the unit as millimetres, so only -o is required.
int RunNew(CommandArgs args, std::ostream& out, std::ostream& err) {
    if (WantsHelp(args)) {
        out << kUsage;
        return kOk;
    }
    auto mode = Kel::Types::TKELEditorMode::emLabelling;
    auto units = Kel::Types::TKELUnits::unMM;
    std::optional<std::string> output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--mode" || arg == "--units" || arg == "-o" || arg == "--output";
        // A bare word, such as a file name given without -o, is reported as an unknown argument.
        if (!takesValue) return Usage("new", err, "unknown argument '" + arg + "'", kUsage);
        // The value check comes before the option is told apart, so "-o" as the last argument is
        // refused rather than read past the end.
        if (i + 1 >= args.size()) return Usage("new", err, arg + " needs a value", kUsage);
        const std::string& value = args[++i];
        if (arg == "--mode") {
            const auto parsed = Kel::Host::ModeFromName(value);
            if (!parsed) return Usage("new", err, "unknown mode '" + value + "'", kUsage);
            mode = *parsed;
        } else if (arg == "--units") {
            const auto parsed = Kel::Host::UnitFromName(value);
            if (!parsed) return Usage("new", err, "unknown units '" + value + "'", kUsage);
            units = *parsed;
        } else {
            // Both -o and --output land here; if one is given more than once, the last wins.
            output = value;
        }
    }
    if (!output) return Usage("new", err, "no output file (-o FILE)", kUsage);
    // Larger units are limited to drawing and interactive modes. For example, --mode flowchart
    // --units m is refused with a message naming the unit, and nothing is written.
    const bool drawingMode =
        mode == Kel::Types::TKELEditorMode::emDrawing || mode == Kel::Types::TKELEditorMode::emInteractive;
    if (!drawingMode && (units == Kel::Types::TKELUnits::unDM || units == Kel::Types::TKELUnits::unM ||
                         units == Kel::Types::TKELUnits::unFt || units == Kel::Types::TKELUnits::unYd))
        return Usage("new", err,
                     "units " + Kel::Host::UnitName(units) + " are only available in drawing and interactive modes",
                     kUsage);
    // Mode and unit are set on the empty document before SaveAs, so the saved file carries them.
    // The usage text says the file ending picks JSON or binary.
    return Guarded("new", err, [&] {
        Kel::Host::THostLabel document;
        document.SetEditorMode(mode);
        document.SetUnits(units);
        document.SaveAs(*output);
        out << "wrote " << *output << "\n";
        return kOk;
    });
}

// Evaluated during static initialisation, which adds "new" to the command list before main looks
// it up.
const bool kRegistered = RegisterCommand({"new", "write an empty drawing (JSON or binary)", &RunNew});

}  // namespace
