// `lavix render`: a drawing as an SVG document.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "commands.h"
#include "drawing_command.h"
#include "host/file_io.h"
#include "host/host_document.h"
#include "host/text_items_layout.h"
#include "host/text_layout.h"
#include "host/text_measure_ft.h"

namespace {

using namespace Kel::Tool;
using namespace Kel::Tool::Drawing;

// Printed for --help and after each argument error.
constexpr const char* kUsage =
    "usage: lavix render IN -o OUT.svg\n"
    "  Writes the drawing IN (.json or .lvx) as an SVG document sized like its label,\n"
    "  in millimetres; hidden items and layers, and layers not for export, are left out.\n"
    "  --image-folder DIR  where pictures that are not embedded are read from\n"
    "                      (default: the folder of IN)\n"
    "  --link-images       refer to those pictures by their path from OUT's folder\n"
    "                      instead of embedding their bytes\n";

// Takes exactly one positional input and a required -o; options may appear in any order around it.
// Work happens inside Guarded: open, set the picture folders, lay out texts, write the SVG.
int RunRender(CommandArgs args, std::ostream& out, std::ostream& err) {
    if (WantsHelp(args)) {
        out << kUsage;
        return kOk;
    }
    std::optional<std::string> input;
    std::optional<std::string> output;
    std::optional<std::string> imageFolder;
    bool linkImages = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-o" || arg == "--output") {
            if (i + 1 >= args.size()) return Usage("render", err, arg + " needs a file name", kUsage);
            output = args[++i];
        } else if (arg == "--image-folder") {
            if (i + 1 >= args.size()) return Usage("render", err, arg + " needs a folder", kUsage);
            imageFolder = args[++i];
        } else if (arg == "--link-images") {
            linkImages = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("render", err, "unknown argument '" + arg + "'", kUsage);
        } else if (input) {
            return Usage("render", err, "more than one input file given", kUsage);
        } else {
            input = arg;
        }
    }
    if (!input) return Usage("render", err, "no drawing file given", kUsage);
    if (!output) return Usage("render", err, "no output file (-o OUT.svg)", kUsage);
    return Guarded("render", err, [&] {
        const auto document = Kel::Host::THostLabel::Open(*input);
        const std::filesystem::path in(*input);
        // Without --image-folder, pictures come from the input's folder. For example, "d/x.json"
        // gives "d", and a bare "x.json" gives ".".
        document->SetImageFolder(imageFolder ? *imageFolder
                                             : (in.has_parent_path() ? in.parent_path().string() : std::string(".")));
        // The link folder is set only with --link-images, from the output's folder. Picture paths
        // are then written relative to where the SVG will live, e.g. output "out/a.svg" gives
        // "out".
        if (linkImages) {
            const std::filesystem::path out(*output);
            document->SetPictureLinkFolder(out.has_parent_path() ? out.parent_path().string() : std::string("."));
        }
        // The measurer must be in place before LayOutReadTexts lays out the texts read from the
        // file.
        document->SetTextLayout(Kel::Host::TextLayoutWith(Kel::Host::DefaultTextMeasurer()));
        Kel::Host::LayOutReadTexts(*document);
        // The SVG is rendered in full before WriteFileAtomically is called; the "wrote" line
        // follows only after that call returns.
        Kel::Host::WriteFileAtomically(*output, document->RenderSVG());
        out << "wrote " << *output << "\n";
        return kOk;
    });
}

const bool kRegistered = RegisterCommand({"render", "render a drawing as an SVG document", &RunRender});

}  // namespace
