// `lavix print`: a label design with its data laid out on sheets, written as
// one PDF document or one SVG document per page.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands.h"
#include "document/data_object.h"
#include "document/print_info.h"
#include "drawing_command.h"
#include "host/file_io.h"
#include "host/host_document.h"
#include "host/label_sheets.h"
#include "host/pdf_pages.h"
#include "host/sqlite_dataset.h"
#include "host/text_items_layout.h"
#include "host/text_layout.h"
#include "host/text_measure_ft.h"
#include "print_options.h"

namespace {

using namespace Kel::Tool;
using namespace Kel::Tool::Drawing;
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: lavix print DESIGN [data] [options] -o OUT.pdf | -o DIR/\n"
    "  Prints the label design DESIGN (.json or .lvx) on sheets of labels: one PDF\n"
    "  document of all pages, or (OUT ending in / or an existing folder) one SVG\n"
    "  document per page, page-0001.svg and on. Nothing is written when it fails.\n"
    "  data (one source; without one the design's own source, if any):\n"
    "    --csv FILE [--separator ,|;|tab|space] [--no-header]\n"
    "                         delimited text (RFC 4180 quotes; UTF-8, or Windows-1252\n"
    "                         when not valid UTF-8); the first line names the fields\n"
    "    --json FILE --select KEY   the array of records under KEY\n"
    "    --sqlite FILE --query SQL  the rows of a query (the database is only read)\n"
    "    --repeat-field NAME  the field giving the number of labels of each record\n"
    "  --answer NAME=VALUE    the answer to the design's prompt NAME\n"
    "  --choose LIST=VALUE    the value chosen from the design's value list LIST\n"
    "  --labels N             labels to print without a data source\n"
    "  --repetition N         labels per record or counter value\n"
    "  --first-row R, --first-column C   where the first label sits on the first sheet\n"
    "  --copies N             the whole run N times\n"
    "  --pages A-B            only pages A to B (or one page A)\n"
    "  --image-folder DIR     where pictures are read from (default: DESIGN's folder)\n"
    "  --progress             report pages done on stderr even when it is no terminal\n";

// ParsePrintOptions fills TPrintOptions and returns a problem text on failure. The design is then
// opened and prepared: image folder, text layout, texts laid out, options applied. Next the sheets
// are planned, and finally every page goes to either an SVG folder or one PDF. The summary line
// uses the plan's page and label counts.
int RunPrint(CommandArgs args, std::ostream& out, std::ostream& err) {
    if (WantsHelp(args)) {
        out << kUsage;
        return kOk;
    }
    TPrintOptions options;
    if (const auto problem = ParsePrintOptions(args, options)) return Usage("print", err, *problem, kUsage);
    return Guarded("print", err, [&] {
        const auto document = Kel::Host::THostLabel::Open(options.design);
        const fs::path design(options.design);
        // Without --image-folder, pictures come from the design's own folder. For example,
        // "work/a.lvx" gives "work", while a bare "a.lvx" has no parent and gives ".".
        document->SetImageFolder(options.imageFolder ? *options.imageFolder
                                                     : (design.has_parent_path() ? design.parent_path().string()
                                                                                 : std::string(".")));
        // The measurer is installed before LayOutReadTexts so that the texts read from the file
        // are laid out with it.
        document->SetTextLayout(Kel::Host::TextLayoutWith(Kel::Host::DefaultTextMeasurer()));
        Kel::Host::LayOutReadTexts(*document);
        // Options are applied after layout but before PlanSheets, which plans from the document
        // and options.run.
        ApplyPrintOptions(*document, options);

        const Kel::Host::TSheetPlan plan = Kel::Host::PlanSheets(*document, options.run);
        // A trailing slash selects SVG pages even for a folder that does not exist yet; otherwise
        // only an existing directory does. Any other output becomes a PDF.
        const bool toFolder = options.output.back() == '/' || fs::is_directory(options.output);
        // Progress is on when asked for, or when stderr is a terminal.
        const bool progress = options.progress || ::isatty(STDERR_FILENO);
        const auto started = std::chrono::steady_clock::now();
        bool reported = false;
        // Reports nothing during the first second, so short runs stay quiet. After the first
        // report, every later page reports. Each report starts with "\r" to overwrite the same
        // stderr line. For example, a run finishing in 0.4 s never reports and leaves reported
        // false.
        auto report = [&](std::int32_t index, std::int32_t total) {
            if (!progress) return;
            if (!reported && std::chrono::steady_clock::now() - started < std::chrono::seconds(1)) return;
            reported = true;
            std::cerr << "\rlavix print: page " << index << " of " << total << std::flush;
        };
        if (toFolder) {
            // The folder is told the planned page count up front. Each page's SVG is added by its
            // index, and Finish is called after the last page.
            TSvgPageFolder folder(options.output, plan.pages);
            Kel::Host::PrintSheets(*document, plan, options.run.copies,
                                   [&](std::int32_t index, std::int32_t total, const std::string& svg) {
                                       folder.Add(index, svg);
                                       report(index, total);
                                   });
            folder.Finish();
        } else {
            // PDF pages take the document's paper width and height. Each sheet arrives as SVG and
            // is added as one page, then Finish completes the file.
            const auto paper = Kel::Host::PaperOf(*document);
            Kel::Host::TPdfPages pdf(options.output, paper.width, paper.height);
            Kel::Host::PrintSheets(*document, plan, options.run.copies,
                                   [&](std::int32_t index, std::int32_t total, const std::string& svg) {
                                       pdf.AddPage(svg);
                                       report(index, total);
                                   });
            pdf.Finish();
        }
        // Ends the progress line on stderr so later output starts on a fresh line; it is skipped
        // when nothing was reported.
        if (reported) std::cerr << "\n";
        out << "wrote " << options.output << ": " << plan.pages << " page(s), " << plan.labels << " label(s)\n";
        return kOk;
    });
}

const bool kRegistered = RegisterCommand({"print", "print a label design with its data on sheets (PDF or SVG pages)", &RunPrint});

}  // namespace
