// `lavix convert`: a drawing from JSON to binary or back, chosen by the
// file names' extensions.
#include <ostream>
#include <string>
#include <vector>

#include "commands.h"
#include "drawing_command.h"
#include "host/host_document.h"

namespace {

using namespace Kel::Tool;
using namespace Kel::Tool::Drawing;

constexpr const char* kUsage =
    "usage: lavix convert IN OUT\n"
    "  Reads the drawing IN and writes it to OUT; each file's format follows its\n"
    "  extension (.json for JSON, .lvx for binary). OUT is written whole or not at all.\n";

// Takes exactly two names, input then output. Only arguments longer than one character that start
// with '-' are refused, so a lone "-" counts as a file name.
int RunConvert(CommandArgs args, std::ostream& out, std::ostream& err) {
    if (WantsHelp(args)) {
        out << kUsage;
        return kOk;
    }
    std::vector<std::string> files;
    for (const auto& arg : args) {
        if (arg.size() > 1 && arg[0] == '-') return Usage("convert", err, "unknown argument '" + arg + "'", kUsage);
        files.push_back(arg);
    }
    if (files.size() != 2) return Usage("convert", err, "expected an input and an output file", kUsage);
    return Guarded("convert", err, [&] {
        // The output's format comes from its name alone. A name that maps to JSON is saved as
        // JSON, and every other result is saved as binary. The input is opened by its own name, so
        // its format can differ from the output's.
        const auto format = Kel::Host::FormatOfFileName(files[1]);
        const auto document = Kel::Host::THostLabel::Open(files[0]);
        document->SaveToFile(files[1], format == Kel::Host::TDrawingFormat::dfJson ? Kel::Types::TKELExt::lfJSON
                                                                                    : Kel::Types::TKELExt::lfBin);
        out << "wrote " << files[1] << "\n";
        return kOk;
    });
}

// The command is registered during static initialisation; the flag's value is not read in this
// file.
const bool kRegistered = RegisterCommand({"convert", "convert a drawing between JSON and binary", &RunConvert});

}  // namespace
