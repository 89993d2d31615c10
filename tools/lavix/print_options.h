#pragma once

// The command line of `lavix print` and what it does to the design before
// the sheets are laid out; the folder of SVG pages it may write.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "host/label_sheets.h"

namespace Kel::Host {
class THostLabel;
}

namespace Kel::Tool {

struct TPrintOptions {
    std::string design;
    std::string output;
    std::optional<std::string> csv, json, select, sqlite, query, repeatField, imageFolder;
    char separator = ',';
    bool header = true;
    std::vector<std::pair<std::string, std::string>> answers;
    std::vector<std::pair<std::string, std::string>> choices;
    std::optional<std::int32_t> labels, repetition, firstRow, firstColumn;
    Kel::Host::TSheetRun run;
    bool progress = false;
};

// The problem with the command line, or nothing.
std::optional<std::string> ParsePrintOptions(CommandArgs args, TPrintOptions& options);

// Links the data source, answers the prompts, chooses from the lists and
// sets the print layout. Raises EKELError for a source that cannot be read,
// a prompt or list the design does not have, or an answer of the wrong type.
void ApplyPrintOptions(Kel::Host::THostLabel& document, const TPrintOptions& options);

// Pages written into a hidden folder inside the target folder and moved
// into place only when all are written; removed otherwise.
class TSvgPageFolder {
public:
    TSvgPageFolder(const std::string& folder, std::int32_t pages);
    ~TSvgPageFolder();
    TSvgPageFolder(const TSvgPageFolder&) = delete;
    TSvgPageFolder& operator=(const TSvgPageFolder&) = delete;
    void Add(std::int32_t index, const std::string& svg);
    void Finish();

private:
    std::string PageName(std::int32_t index) const;
    std::string fFolder;
    std::string fStaging;
    std::size_t fDigits = 4;
    std::vector<std::string> fNames;
    bool fFinished = false;
};

}  // namespace Kel::Tool
