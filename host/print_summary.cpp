/*
 * Turns a label document's print settings into one JSON object with five parts: the sheet (layout,
 * labels, copies, orientation), the counters, the data source, the value lists and the prompts.
 * Enum values become names through fixed tables, and each part is read straight from the
 * document's accessors.
 */
#include "host/print_summary.h"

#include <array>
#include <string_view>

#include "document/counter.h"
#include "document/data_object.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "host/host_document.h"

namespace Kel::Host {

namespace {

// Looks up the name by the enum's number; an out-of-range value falls back to the first entry, so
// value 7 in kSources gives "none".
template <std::size_t N, class E>
std::string NameOf(const std::array<std::string_view, N>& names, E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < N ? std::string(names[i]) : std::string(names[0]);
}

constexpr std::array<std::string_view, 5> kSources = {"none", "custom", "dataset", "json", "csv"};
// Values 0 and 1 both give ";".
constexpr std::array<std::string_view, 5> kSeparators = {";", ";", ",", "tab", "space"};
constexpr std::array<std::string_view, 3> kQuotes = {"none", "'", "\""};
constexpr std::array<std::string_view, 4> kAskTypes = {"text", "integer", "number", "date-time"};

}  // namespace

Json::TJsonObject PrintSummary(const THostLabel& document) {
    const auto& info = document.PrintInfo();
    const auto& measure = document.Measure();
    Json::TJsonObject print;
    Json::TJsonObject sheet;
    sheet.Set("rows", std::int64_t{measure.fNuHor});
    sheet.Set("columns", std::int64_t{measure.fNuVer});
    sheet.Set("first_row", std::int64_t{info.fFirstRow});
    sheet.Set("first_column", std::int64_t{info.fFirstCol});
    sheet.Set("labels", std::int64_t{info.fLabs});
    sheet.Set("repetition", std::int64_t{info.fRepetition});
    sheet.Set("copies", std::int64_t{info.fCopies});
    sheet.Set("orientation", info.fOrient == Base::TKELPrinterOrientation::poLandscape ? "landscape" : "portrait");
    print.Set("sheet", std::move(sheet));

    Json::TJsonArray counters;
    // Counters are numbered from 1 to GetCounterCount(), both included.
    for (std::int32_t i = 1; i <= document.GetCounterCount(); ++i) {
        const Base::TLVXCounter* c = document.GetCounter(i);
        Json::TJsonObject counter;
        counter.Set("name", c->fName);
        counter.Set("from", c->fNumFrom);
        counter.Set("to", c->fNumTo);
        counter.Set("step", std::int64_t{c->fStep});
        counter.Set("repeat", std::int64_t{c->fRepeat});
        counter.Set("format", c->fFormat);
        counter.Set("before", c->fBefore);
        counter.Set("after", c->fAfter);
        counter.Set("labels", std::int64_t{c->fNumLabs});
        counters.Add(std::move(counter));
    }
    print.Set("counters", std::move(counters));

    const auto& data = document.Data();
    Json::TJsonObject source;
    source.Set("type", NameOf(kSources, data.fType));
    source.Set("linked", data.fLinkData);
    // A CSV source reports its file, header, separator and quote; any other source reports its
    // selection only when that is not empty.
    if (data.fType == Base::TKELDataType::dtyCsv) {
        source.Set("file", data.fCsvFileName);
        source.Set("header", data.fCsvHeader);
        source.Set("separator", NameOf(kSeparators, data.fCsvSep));
        source.Set("quote", NameOf(kQuotes, data.fCsvQuote));
    } else if (!data.fDataSel.empty()) {
        source.Set("select", data.fDataSel);
    }
    if (!data.fFieldRepeat.empty()) source.Set("repeat_field", data.fFieldRepeat);
    // Present only when the data holds a CSV dataset; its field names are listed in order.
    if (const auto* csv = data.LastCsvDataset()) {
        Json::TJsonArray fields;
        for (const auto& f : csv->fFields) fields.Add(f.fName);
        source.Set("csv_fields", std::move(fields));
    }
    print.Set("data", std::move(source));

    Json::TJsonArray lists;
    // Each value list becomes a name with its values in stored order.
    for (const auto& l : data.fListVal) {
        Json::TJsonObject list;
        list.Set("name", l.fName);
        Json::TJsonArray values;
        for (const auto& v : l.fValues) values.Add(v);
        list.Set("values", std::move(values));
        lists.Add(std::move(list));
    }
    print.Set("value_lists", std::move(lists));
    Json::TJsonArray prompts;
    // Each prompt gives its name, question and answer type, the type named through kAskTypes.
    for (const auto& a : data.fListAsk) {
        Json::TJsonObject prompt;
        prompt.Set("name", a.fName);
        prompt.Set("question", a.fQuestion);
        prompt.Set("type", NameOf(kAskTypes, a.fAskType));
        prompts.Add(std::move(prompt));
    }
    print.Set("prompts", std::move(prompts));
    return print;
}

}  // namespace Kel::Host
