// The label tools of `lavix mcp serve`: counters, the data source (CSV or
// JSON text, or a file inside --files-dir) and the export of the whole
// document (PDF sheets, SVG, JSON or binary) into --files-dir.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "cmd_mcp_tools.h"
#include "core/cancellation.h"
#include "core/errors.h"
#include "document/counter.h"
#include "document/data_object.h"
#include "host/file_io.h"
#include "host/host_document.h"
#include "host/label_sheets.h"
#include "host/pdf_pages.h"
#include "mcp_tool_support.h"

namespace Kel::Tool::Mcp {

namespace {

using Kel::Base::TLVXBaseLabel;
namespace fs = std::filesystem;

// Registers two tools that change the label document: add_counter, which checks a counter's range,
// step and repeat and then stores a new counter, and set_data_source, which links CSV or JSON
// records given inline or as a file reached through the shared TFileAccess. Each tool reads and
// checks all its arguments first, rejecting unknown keys and out-of-range values with
// TBadArgument. Only after that does it call BeginUpdate, change the label and mark it modified.
// It then answers with a short text and structured numbers read back from the document. The size
// limits below serve both the JSON schemas and the runtime checks.
constexpr std::size_t kMaxNameChars = 256;
constexpr std::size_t kMaxDataChars = 16u << 20;
constexpr std::size_t kMaxPathChars = 1024;
// The position of each name is the kind index used below: 0 is CSV and 1 is JSON.
constexpr std::string_view kKinds[] = {"csv", "json"};
// This order must match the seps array in set_data_source, because the index found here picks the
// TKELCsvSep value.
constexpr std::string_view kSeparators[] = {"comma", "semicolon", "tab", "space"};

}  // namespace

// The file access is captured by value in the set_data_source handler, so it must stay usable for
// as long as the server holds the tool.
void RegisterLabelTools(Kel::Mcp::TLVXMCPServer& server, TFileAccess files) {
    server.RegisterTool(
        "add_counter",
        "Adds a counter that numbers labels: from, to, step (at least 1), repeat (labels per value), a number "
        "pattern (0 a digit always shown, # when significant), and text before and after. Texts and barcodes show "
        "it when bound to '@name'.",
        Schema({{"name", TextProp("the counter's name", kMaxNameChars)},
                {"from", {{"type", "integer"}}},
                {"to", {{"type", "integer"}}},
                {"step", {{"type", "integer"}, {"minimum", 1}}},
                {"repeat", {{"type", "integer"}, {"minimum", 1}, {"maximum", 32767}}},
                {"format", TextProp("number pattern, e.g. 0000", 64)},
                {"before", TextProp("text before the number", kMaxNameChars)},
                {"after", TextProp("text after the number", kMaxNameChars)}},
               {"name"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            // Any key not in this list makes the call fail, so a misspelt option is reported
            // instead of ignored.
            OnlyKnown(args, {"name", "from", "to", "step", "repeat", "format", "before", "after"});
            const std::string name = RequiredText(args, "name", kMaxNameChars);
            if (name.empty()) throw TBadArgument{"argument 'name' must not be empty"};
            // Counter names must be unique in the label; a duplicate is refused before anything
            // changes.
            if (label.FindCounter(name)) throw TBadArgument{"a counter named '" + name + "' exists already"};
            const std::int64_t from = OptionalInteger(args, "from").value_or(1);
            // When 'to' is missing, the range reaches 100 unless 'from' is already higher. For
            // example, from 5 gives to 100, and from 150 gives to 150, which is a single value.
            const std::int64_t to = OptionalInteger(args, "to").value_or(std::max<std::int64_t>(from, 100));
            const std::int64_t step = OptionalInteger(args, "step").value_or(1);
            const std::int64_t repeat = OptionalInteger(args, "repeat").value_or(1);
            if (to < from) throw TBadArgument{"'to' must not be below 'from'"};
            // The bounds match the target types, so the int32 and int16 casts below cannot
            // truncate.
            if (step < 1 || step > INT32_MAX) throw TBadArgument{"'step' must be from 1 to 2147483647"};
            if (repeat < 1 || repeat > INT16_MAX) throw TBadArgument{"'repeat' must be from 1 to 32767"};
            const auto format = OptionalText(args, "format", 64);
            const auto before = OptionalText(args, "before", kMaxNameChars);
            const auto after = OptionalText(args, "after", kMaxNameChars);
            // Every check that can throw has already run, so a refused call leaves the label
            // untouched.
            label.BeginUpdate();
            Kel::Base::TLVXCounter* counter = label.AddCounter();
            counter->fName = name;
            counter->SetNumTo(to);
            counter->SetNumFrom(from);
            counter->SetStep(static_cast<std::int32_t>(step));
            counter->SetRepeat(static_cast<std::int16_t>(repeat));
            counter->fFormat = format.value_or("");
            counter->fBefore = before.value_or("");
            counter->fAfter = after.value_or("");
            // Reset runs after all fields are set. The label count and first value in the result
            // are read only after it.
            counter->Reset();
            label.SetModified(true);
            // The answer reports the counter's label count and its first value as the counter
            // holds them.
            TJsonValue result = {{"name", name}, {"labels", counter->fNumLabs}, {"first", counter->fValue}};
            return Structured("added counter " + name + " (" + std::to_string(counter->fNumLabs) + " labels)", result);
        }));

    server.RegisterTool(
        "set_data_source",
        "Links the labels' data: kind csv (text with a header line naming the fields; separator comma, semicolon, "
        "tab or space) or json (records under the key 'select'), given as 'text' or as a file 'path' inside the "
        "files folder. Texts and barcodes bound to a field show the record of each label.",
        Schema({{"kind", EnumProp(kKinds, "csv or json")},
                {"text", TextProp("the data itself", kMaxDataChars)},
                {"path", TextProp("a file inside the files folder", kMaxPathChars)},
                {"separator", EnumProp(kSeparators, "CSV separator (default comma)")},
                {"select", TextProp("JSON: the key of the array of records", kMaxNameChars)},
                {"repeat_field", TextProp("field giving how many labels each record prints", kMaxNameChars)}},
               {"kind"}),
        Tool([files](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"kind", "text", "path", "separator", "select", "repeat_field"});
            // Gives 0 for csv and 1 for json, following the order of kKinds.
            const std::size_t kind = NameIndex(RequiredText(args, "kind", 16), kKinds, "kind");
            const auto text = OptionalText(args, "text", kMaxDataChars);
            const auto path = OptionalText(args, "path", kMaxPathChars);
            // Having both or neither of 'text' and 'path' is refused.
            if (text.has_value() == path.has_value()) throw TBadArgument{"give exactly one of 'text' and 'path'"};
            const auto separatorName = OptionalText(args, "separator", 16);
            // With no separator given, index 0 is used, which is comma.
            const std::size_t separator = separatorName ? NameIndex(*separatorName, kSeparators, "separator") : 0;
            const auto select = OptionalText(args, "select", kMaxNameChars);
            const auto repeat = OptionalText(args, "repeat_field", kMaxNameChars);
            // This check comes before any use of *select in either the inline or the file branch,
            // so the optional is never read while empty.
            if (kind == 1 && !select) throw TBadArgument{"a JSON source needs 'select'"};
            using Kel::Base::TKELCsvSep;
            // Indexed by the position in kSeparators, so the two lists must keep the same order.
            const TKELCsvSep seps[] = {TKELCsvSep::scvComma, TKELCsvSep::scvSemicolon, TKELCsvSep::scvTabulator,
                                       TKELCsvSep::scvSpace};
            Kel::Base::TLVXData& data = label.Data();
            // A file source is first resolved against the files folder and then read inside
            // withFile. CSV passes the resolved path to the data object, while JSON reads the
            // whole file into a string first.
            auto link = [&](const std::string& given) {
                const fs::path file = files.inside(given);
                files.withFile(file, given, [&] {
                    if (kind == 0) {
                        data.SetCsvData(file.string(), true, seps[separator], Kel::Base::TKELCsvQuote::scqDoubleQuotes);
                    } else {
                        // The file's bytes are copied into a std::string unchanged, with no
                        // conversion of text encoding.
                        const auto bytes = Kel::Host::ReadWholeFile(file.string());
                        data.SetJsonData(std::string(bytes.begin(), bytes.end()), *select);
                    }
                });
            };
            // The data object refuses a source it cannot read and keeps the
            // one it had.
            label.BeginUpdate();
            // A path takes the file route for either kind. Otherwise the text is handed over
            // directly as CSV text or JSON.
            if (path) {
                link(*path);
            } else if (kind == 0) {
                data.SetCsvText(*text, true, seps[separator], Kel::Base::TKELCsvQuote::scqDoubleQuotes);
            } else {
                data.SetJsonData(*text, *select);
            }
            // With no repeat_field given, an empty field name is stored, replacing any earlier
            // one.
            data.fFieldRepeat = repeat.value_or("");
            data.Reset();
            label.SetModified(true);
            // The record count and label count are read after Reset, as the data object reports
            // them for the new source.
            TJsonValue result = {{"records", data.RecordCount()}, {"labels", data.fNumlabels}};
            return Structured("linked " + std::to_string(data.RecordCount()) + " records filling " +
                                  std::to_string(data.fNumlabels) + " labels",
                              result);
        }));
}

}  // namespace Kel::Tool::Mcp
