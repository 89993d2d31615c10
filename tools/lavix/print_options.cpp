/*
 * Turns the print command's arguments into TPrintOptions, applies them to a loaded host document,
 * and writes SVG pages into a folder. ParsePrintOptions returns the first problem as a message
 * instead of throwing. ApplyPrintOptions throws EKELError when the design lacks a named prompt or
 * list, or when an answer does not fit its prompt. TSvgPageFolder writes each page into a hidden
 * folder of its own inside the output folder and moves the pages into place only in Finish; if the
 * object is destroyed before Finish has completed, the staged pages are removed.
 */
#include "print_options.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/errors.h"
#include "core/text_compare.h"
#include "document/data_object.h"
#include "document/print_info.h"
#include "host/file_io.h"
#include "host/host_document.h"
#include "host/sqlite_dataset.h"
#include "labelling/value_format.h"

namespace Kel::Tool {

namespace fs = std::filesystem;

namespace {

// The upper bound for --labels and for both page numbers of --pages.
constexpr std::int32_t kMaxCount = 10'000'000;

std::optional<std::int32_t> Count(const std::string& text, std::int32_t limit) {
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars must consume the whole text, so "12x", " 12", "+5" and the empty string are
    // refused, as is any value below 1 or above limit; input outside the int32 range sets ec.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < 1 || value > limit)
        return std::nullopt;
    return value;
}

std::optional<std::pair<std::string, std::string>> Assignment(const std::string& text) {
    const auto eq = text.find('=');
    // A leading '=' is refused because the name would be empty. The value may be empty, and it may
    // hold '=' itself, since only the first one splits: "a=b=c" gives ("a", "b=c").
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    return std::make_pair(text.substr(0, eq), text.substr(eq + 1));
}

}  // namespace

std::optional<std::string> ParsePrintOptions(CommandArgs args, TPrintOptions& o) {
    std::optional<std::string> design;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // value() moves i past the option's argument, so the loop never takes that argument for
        // the design file; at the end of args it returns null and leaves i where it is.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        auto count = [&](std::optional<std::int32_t>& into, std::int32_t limit) -> std::optional<std::string> {
            const std::string* v = value();
            if (!v) return arg + " needs a number";
            into = Count(*v, limit);
            if (!into) return arg + " needs a whole number from 1 to " + std::to_string(limit) + ", not '" + *v + "'";
            return std::nullopt;
        };
        auto text = [&](std::optional<std::string>& into, const char* what) -> std::optional<std::string> {
            const std::string* v = value();
            if (!v) return arg + " needs " + what;
            into = *v;
            return std::nullopt;
        };
        std::optional<std::string> problem;
        if (arg == "-o" || arg == "--output") {
            std::optional<std::string> output;
            problem = text(output, "a file or folder name");
            // o.output is a plain string rather than an optional, so it is written only when a
            // value actually came.
            if (output) o.output = *output;
        } else if (arg == "--csv") {
            problem = text(o.csv, "a file name");
        } else if (arg == "--separator") {
            const std::string* v = value();
            if (!v) return arg + " needs , ; tab or space";
            if (*v == ",") o.separator = ',';
            else if (*v == ";") o.separator = ';';
            else if (*v == "tab") o.separator = '\t';
            else if (*v == "space") o.separator = ' ';
            else return "--separator takes , ; tab or space, not '" + *v + "'";
        } else if (arg == "--no-header") {
            o.header = false;
        } else if (arg == "--json") {
            problem = text(o.json, "a file name");
        } else if (arg == "--select") {
            problem = text(o.select, "a key");
        } else if (arg == "--sqlite") {
            problem = text(o.sqlite, "a file name");
        } else if (arg == "--query") {
            problem = text(o.query, "an SQL query");
        } else if (arg == "--repeat-field") {
            problem = text(o.repeatField, "a field name");
        } else if (arg == "--image-folder") {
            problem = text(o.imageFolder, "a folder");
        } else if (arg == "--answer" || arg == "--choose") {
            const std::string* v = value();
            // Repeated --answer and --choose options are all kept in order, so for a repeated name
            // the last value given is the one that remains after ApplyPrintOptions.
            const auto pair = v ? Assignment(*v) : std::nullopt;
            if (!pair) return arg + " needs NAME=VALUE";
            (arg == "--answer" ? o.answers : o.choices).push_back(*pair);
        } else if (arg == "--labels") {
            problem = count(o.labels, kMaxCount);
        } else if (arg == "--repetition") {
            problem = count(o.repetition, 100'000);
        } else if (arg == "--first-row") {
            problem = count(o.firstRow, 100'000);
        } else if (arg == "--first-column") {
            problem = count(o.firstColumn, 100'000);
        } else if (arg == "--copies") {
            std::optional<std::int32_t> copies;
            problem = count(copies, 1000);
            if (copies) o.run.copies = *copies;
        } else if (arg == "--pages") {
            const std::string* v = value();
            if (!v) return arg + " needs A-B or A";
            const auto dash = v->find('-');
            // "A" alone sets both ends to A; with a dash, both sides must parse. E.g. "3-7" sets
            // pages 3 to 7, while "7-3", "-3" and "3-" are refused.
            const auto a = Count(v->substr(0, dash), kMaxCount);
            const auto b = dash == std::string::npos ? a : Count(v->substr(dash + 1), kMaxCount);
            if (!a || !b || *b < *a) return "--pages needs A-B with 1 <= A <= B, not '" + *v + "'";
            o.run.firstPage = *a;
            o.run.lastPage = *b;
        } else if (arg == "--progress") {
            o.progress = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown argument '" + arg + "'";
        } else if (design) {
            return "more than one design given";
        } else {
            design = arg;
        }
        // problem is set only by the text and count helpers; the other branches return their own
        // messages directly.
        if (problem) return problem;
    }
    if (!design) return std::string("no design file given");
    if (o.output.empty()) return std::string("no output (-o OUT.pdf or -o DIR/)");
    // These checks run after the loop, so they see every option whatever its position: at most one
    // data source is allowed, and --json with --select and --sqlite with --query must each come as
    // a pair.
    const int sources = (o.csv ? 1 : 0) + (o.json ? 1 : 0) + (o.sqlite ? 1 : 0);
    if (sources > 1) return std::string("--csv, --json and --sqlite exclude each other");
    if (o.json.has_value() != o.select.has_value()) return std::string("--json and --select go together");
    if (o.sqlite.has_value() != o.query.has_value()) return std::string("--sqlite and --query go together");
    o.design = *design;
    return std::nullopt;
}

void ApplyPrintOptions(Kel::Host::THostLabel& document, const TPrintOptions& o) {
    Base::TLVXData& data = document.Data();
    Base::TLVXBasePrintInfo& info = document.PrintInfo();
    // Sources are tried in the order csv, json, sqlite; parsing has already made sure at most one
    // is set. With none of them, a relative CSV path stored in the design is resolved against the
    // design's folder instead of the working directory, while an absolute path or another data
    // type is left alone.
    if (o.csv) {
        // Any separator other than comma, tab or space maps to semicolon.
        const Base::TKELCsvSep sep = o.separator == ',' ? Base::TKELCsvSep::scvComma
                                     : o.separator == '\t' ? Base::TKELCsvSep::scvTabulator
                                     : o.separator == ' ' ? Base::TKELCsvSep::scvSpace
                                                          : Base::TKELCsvSep::scvSemicolon;
        data.SetCsvData(*o.csv, o.header, sep, Base::TKELCsvQuote::scqDoubleQuotes);
    } else if (o.json) {
        const auto bytes = Host::ReadWholeFile(*o.json);
        data.SetJsonData(std::string(bytes.begin(), bytes.end()), *o.select);
    } else if (o.sqlite) {
        // The field list is taken before the dataset is moved into SetDataset, because the
        // moved-from pointer is empty afterwards.
        auto dataset = std::make_unique<Host::TSqliteDataset>(*o.sqlite, *o.query);
        auto fields = dataset->Fields();
        data.SetDataset("query", std::move(dataset), std::move(fields));
    } else if (data.fType == Base::TKELDataType::dtyCsv && !data.fCsvFileName.empty() &&
               fs::path(data.fCsvFileName).is_relative()) {
        // The design's own CSV file lies beside it, as its pictures do.
        data.fCsvFileName = (fs::path(o.design).parent_path() / data.fCsvFileName).string();
    }
    if (o.repeatField) data.fFieldRepeat = *o.repeatField;
    for (const auto& [name, value] : o.answers) {
        Base::TKEAskField* ask = data.GetAskField(name);
        if (!ask) throw EKELError("the design has no prompt '" + name + "'");
        // The raw text is stored for every prompt type; integer, number and date prompts also get
        // their typed answer, and every other type keeps only the text.
        ask->fAnsText = value;
        switch (ask->fAskType) {
            case Base::TKELAskType::atInteger: {
                const auto v = Labelling::ParseInteger(value);
                // The parsed value is checked against the int32 range before it is narrowed into
                // fAnsInt.
                if (!v || *v < INT32_MIN || *v > INT32_MAX)
                    throw EKELError("the prompt '" + name + "' asks for a whole number, not '" + value + "'");
                ask->fAnsInt = static_cast<std::int32_t>(*v);
                break;
            }
            case Base::TKELAskType::atNumber: {
                const auto v = Labelling::ParseNumber(value);
                if (!v) throw EKELError("the prompt '" + name + "' asks for a number, not '" + value + "'");
                ask->fAnsNumber = *v;
                break;
            }
            case Base::TKELAskType::atDateTime: {
                auto v = Labelling::ParseIsoDateTime(value);
                // A bare date, YYYY-MM-DD, fails the first parse and is retried with "T00:00"
                // appended, which means midnight.
                if (!v) v = Labelling::ParseIsoDateTime(value + "T00:00");
                if (!v)
                    throw EKELError("the prompt '" + name + "' asks for a date (YYYY-MM-DD[THH:MM]), not '" + value +
                                    "'");
                ask->fAnsDT = *v;
                break;
            }
            default: break;
        }
    }
    for (const auto& [name, value] : o.choices) {
        Base::TKEValList* list = data.GetListVal(name);
        if (!list) throw EKELError("the design has no value list '" + name + "'");
        // An empty value list accepts any answer; otherwise the choice must equal one of the
        // list's values exactly.
        if (!list->fValues.empty() &&
            std::find(list->fValues.begin(), list->fValues.end(), value) == list->fValues.end())
            throw EKELError("'" + value + "' is not one of the values of the list '" + name + "'");
        list->fAnsText = value;
    }
    // Each print setting changes only when its option was given; otherwise the design's own value
    // stays.
    if (o.labels) info.SetLabs(*o.labels);
    if (o.repetition) info.SetRepetition(*o.repetition);
    if (o.firstRow) info.SetFirstRow(*o.firstRow);
    if (o.firstColumn) info.SetFirstCol(*o.firstColumn);
}

// ------------------------------------------------------------- SVG pages

TSvgPageFolder::TSvgPageFolder(const std::string& folder, std::int32_t pages) : fFolder(folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories does not fail on a folder that already exists, and the is_directory check
    // catches a path that exists but is not a folder.
    if (ec || !fs::is_directory(folder)) throw EKELError("cannot create the folder '" + folder + "'");
    // The staging folder sits inside the output folder, so the later renames stay within one file
    // system. It is named by process id so that concurrent runs do not share it, and a leftover
    // folder with the same name is cleared first.
    fStaging = (fs::path(folder) / (".lavix-print-" + std::to_string(::getpid()))).string();
    fs::remove_all(fStaging, ec);
    if (!fs::create_directory(fStaging, ec) || ec) throw EKELError("cannot write into the folder '" + folder + "'");
    // Page numbers are zero-padded to at least 4 digits, or to as many digits as the page count
    // has; e.g. 120 pages give page-0007.svg for index 7, and 25000 pages give page-00007.svg.
    fDigits = std::max<std::size_t>(4, std::to_string(pages).size());
}

TSvgPageFolder::~TSvgPageFolder() {
    std::error_code ec;
    // Without Finish completing, the staged pages are deleted; pages that a failed Finish had
    // already moved stay in the output folder.
    if (!fFinished) fs::remove_all(fStaging, ec);
}

std::string TSvgPageFolder::PageName(std::int32_t index) const {
    std::string number = std::to_string(index);
    if (number.size() < fDigits) number.insert(0, fDigits - number.size(), '0');
    return "page-" + number + ".svg";
}

void TSvgPageFolder::Add(std::int32_t index, const std::string& svg) {
    const std::string name = PageName(index);
    std::ofstream file(fs::path(fStaging) / name, std::ios::binary);
    file << svg;
    file.close();
    // The stream is checked after close so that write errors which appear only when the buffer is
    // flushed are caught as well.
    if (!file) throw EKELError("cannot write the page '" + name + "' into '" + fFolder + "'");
    fNames.push_back(name);
}

void TSvgPageFolder::Finish() {
    for (const auto& name : fNames) {
        std::error_code ec;
        // Pages move one at a time, in the order they were added; a page of the same name already
        // in the folder is replaced.
        fs::rename(fs::path(fStaging) / name, fs::path(fFolder) / name, ec);
        if (ec) throw EKELError("cannot move the page '" + name + "' into '" + fFolder + "': " + ec.message());
    }
    std::error_code ec;
    fs::remove_all(fStaging, ec);
    // This is set only after every move and the cleanup have succeeded, so when a throw happens
    // above, the destructor still clears the staging folder.
    fFinished = true;
}

}  // namespace Kel::Tool
