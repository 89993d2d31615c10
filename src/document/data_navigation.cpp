// The data object's sources and its walk through their records.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/errors.h"
#include "core/text_compare.h"
#include "document/base_label.h"
#include "document/data_object.h"
#include "document/messages/messages.h"
#include "document/print_info.h"
#include "labelling/csv_reader.h"
#include "labelling/json_records.h"
#include "labelling/text_encoding.h"
#include "labelling/value_format.h"

namespace Kel::Base {

namespace {

// Far beyond any label data file; refused before it is read into memory.
constexpr std::uintmax_t kMaxCsvBytes = std::uintmax_t{512} << 20;

// Looks the text up in the message table by key and falls back to the built-in English wording
// when the table answers kNotFound, so every raised error carries readable text.
std::string MessageOr(std::string_view key, const char* fallback) {
    std::string text = TLVXMsg::GetErrorValue(key);
    return text == TLVXMsg::kNotFound ? std::string(fallback) : text;
}

// Both scvNone and scvSemicolon, and any value not listed, give ';', so an unset separator reads
// semicolon-delimited text.
char SeparatorOf(TKELCsvSep sep) {
    switch (sep) {
        case TKELCsvSep::scvComma: return ',';
        case TKELCsvSep::scvTabulator: return '\t';
        case TKELCsvSep::scvSpace: return ' ';
        default: return ';';
    }
}

// scqNone, and any value not listed, is passed to ReadCsv as the character '\0'.
char QuoteOf(TKELCsvQuote quote) {
    switch (quote) {
        case TKELCsvQuote::scqQuotes: return '\'';
        case TKELCsvQuote::scqDoubleQuotes: return '"';
        default: return '\0';
    }
}

// A repeat value as the labels it prints: an integer of at least 1 (a
// record is printed once even when its count says less); text that is no
// integer counts once.
std::int32_t RepeatCount(const std::optional<std::int64_t>& value) {
    // Worked values: nullopt gives 1, 0 or -5 give 1, 3 gives 3, and 5000000000 gives 2147483647,
    // so the count always fits the int32 counters.
    if (!value) return 1;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(*value, 1, std::numeric_limits<std::int32_t>::max()));
}

// Caps a label total at the int32 maximum so fNumlabels cannot wrap when many records each repeat
// many times.
std::int32_t SaturatedLabels(std::int64_t sum) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

// Checks existence, file type and size before opening, so a directory or missing path raises the
// "NoFile" text and an oversized file is refused before any byte is read. Binary mode hands the
// raw bytes to DecodeDataText unchanged.
std::string ReadWholeFile(const std::string& fileName) {
    std::error_code ec;
    const auto status = std::filesystem::status(fileName, ec);
    if (ec || !std::filesystem::is_regular_file(status))
        throw EKELError(MessageOr("NoFile", "File does not exist") + ": '" + fileName + "'");
    const auto size = std::filesystem::file_size(fileName, ec);
    if (ec) throw EKELError(MessageOr("NoFile", "File does not exist") + ": '" + fileName + "': " + ec.message());
    if (size > kMaxCsvBytes)
        throw EKELError("'" + fileName + "' is larger than " + std::to_string(kMaxCsvBytes >> 20) + " MiB");
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EKELError(MessageOr("NoFile", "File does not exist") + ": '" + fileName + "'");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // bad() catches a read that fails part way, which the open check above cannot see.
    if (in.bad()) throw EKELError("cannot read '" + fileName + "'");
    return std::move(bytes).str();
}

// Turns a JSON repeat value into an integer. Unsigned numbers above the int64 maximum are capped,
// floats are truncated toward zero (2.9 gives 2), strings go through ParseInteger, and any other
// type gives nullopt.
std::optional<std::int64_t> IntegerOfJson(const Json::TJsonValue* value) {
    if (!value) return std::nullopt;
    if (value->is_number_integer()) {
        if (value->is_number_unsigned()) {
            const auto u = value->get<std::uint64_t>();
            return static_cast<std::int64_t>(std::min<std::uint64_t>(u, std::numeric_limits<std::int64_t>::max()));
        }
        return value->get<std::int64_t>();
    }
    if (value->is_number_float()) {
        const double d = value->get<double>();
        // Written as a negated range test so that NaN, which fails both comparisons, is rejected
        // along with values too large for int64.
        if (!(d > -9.2e18 && d < 9.2e18)) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    if (value->is_string()) return Labelling::ParseInteger(value->get<std::string>());
    return std::nullopt;
}

}  // namespace

IKELDataset::~IKELDataset() = default;

TLVXData::TLVXData(TLVXBaseLabel* owner) : fOwner(owner) {}
TLVXData::~TLVXData() = default;

// The layout's repetition from the print info, never below 1; 1 without an owner.
std::int32_t TLVXData::Repetition() const { return fOwner ? std::max(1, fOwner->PrintInfo().fRepetition) : 1; }

// CSV always uses the last CSV description, whatever fDataSel says. The other types take the first
// non-CSV description whose caption equals fDataSel, ignoring ASCII case, or nullptr.
const TLVXDatasetDesc* TLVXData::SelectedDataset() const {
    if (fType == TKELDataType::dtyCsv) return LastCsvDataset();
    for (const auto& d : fDatasets)
        if (d.fType != TKELDataType::dtyCsv && Utils::SameTextAscii(d.fCaption, fDataSel)) return &d;
    return nullptr;
}

// Positions are 1-based row numbers. With a CSV header, row 1 holds the names, so data starts at
// row 2.
std::int64_t TLVXData::FirstPos() const { return fType == TKELDataType::dtyCsv && fCsvHeader ? 2 : 1; }

std::int64_t TLVXData::LastPos() const {
    std::int64_t last = 0;
    switch (fType) {
        case TKELDataType::dtyCsv: last = static_cast<std::int64_t>(fCsvRows.size()); break;
        case TKELDataType::dtyJson: last = fJsonData ? static_cast<std::int64_t>(fJsonData->Count()) : 0; break;
        case TKELDataType::dtyDataset: last = fDataset ? static_cast<std::int64_t>(fDataset->RecordCount()) : 0; break;
        default: break;
    }
    // Never below FirstPos, so an empty source still has a one-position range. For example, a CSV
    // holding only its header line has size 1 and FirstPos 2, giving LastPos 2.
    return std::max(last, FirstPos());
}

std::int64_t TLVXData::RecordCount() const {
    std::int64_t count = 0;
    switch (fType) {
        // The header row is subtracted; an empty row list with a header gives -1, which the clamp
        // below turns into 0.
        case TKELDataType::dtyCsv: count = static_cast<std::int64_t>(fCsvRows.size()) - (fCsvHeader ? 1 : 0); break;
        case TKELDataType::dtyJson: count = fJsonData ? static_cast<std::int64_t>(fJsonData->Count()) : 0; break;
        case TKELDataType::dtyDataset:
            count = fDataset ? static_cast<std::int64_t>(fDataset->RecordCount()) : 0;
            break;
        default: break;
    }
    return std::max<std::int64_t>(count, 0);
}

// With a CSV header, fPos 2 gives record 1; without one, fPos and the record number are equal.
std::int64_t TLVXData::CurrentRecord() const { return fPos - FirstPos() + 1; }

const std::vector<std::string>& TLVXData::CsvFields() const {
    static const std::vector<std::string> kNone;
    // Outside CSV, or when fPos is off the rows, a static empty vector is returned, so callers
    // always receive a reference and can test its size. fPos - 1 indexes fCsvRows with the header
    // row included.
    if (fType != TKELDataType::dtyCsv || fPos < 1 || fPos > static_cast<std::int64_t>(fCsvRows.size())) return kNone;
    return fCsvRows[static_cast<std::size_t>(fPos - 1)];
}

// Returns a 0-based column from the last CSV description, with names compared ignoring ASCII case.
// The columns line up with fCsvRows because LoadCsv builds that description from row 0 or from the
// column count.
std::int32_t TLVXData::GetCsvPos(std::string_view name) const {
    if (const TLVXDatasetDesc* csv = LastCsvDataset()) {
        for (std::size_t i = 0; i < csv->fFields.size(); ++i)
            if (Utils::SameTextAscii(csv->fFields[i].fName, name)) return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Without a repeat field, every record prints the layout repetition. With one, a field the source
// does not know also falls back to the layout repetition. A known field whose value is missing,
// NULL or not an integer prints once.
std::int32_t TLVXData::RepeatOfCurrent() const {
    if (fFieldRepeat.empty()) return Repetition();
    switch (fType) {
        case TKELDataType::dtyCsv: {
            const auto& fields = CsvFields();
            // fPosCsvRepeat is set by Reset. It is checked before the row size, so an unknown
            // column uses the layout repetition, while a row too short for a known column prints
            // once.
            if (fPosCsvRepeat < 0) return Repetition();
            if (static_cast<std::size_t>(fPosCsvRepeat) >= fields.size()) return 1;
            return RepeatCount(Labelling::ParseInteger(fields[static_cast<std::size_t>(fPosCsvRepeat)]));
        }
        case TKELDataType::dtyJson:
            if (!fJsonData) return 1;
            // JSON has no header row, so fPos - 1 is the 0-based record index.
            if (const auto* v = fJsonData->Field(static_cast<std::size_t>(fPos - 1), fFieldRepeat))
                return RepeatCount(IntegerOfJson(v));
            return Repetition();
        case TKELDataType::dtyDataset: {
            if (!fDataset) return 1;
            const std::int32_t column = fDataset->FieldIndex(fFieldRepeat);
            if (column < 0) return Repetition();
            const auto value = fDataset->Value(static_cast<std::size_t>(fPos - 1), column);
            return RepeatCount(value ? Labelling::ParseInteger(*value) : std::nullopt);
        }
        default: return Repetition();
    }
}

// Clears the rows and fValidCsv first, so a failure leaves no half-loaded data. The in-memory text
// is used only when there is no file name and the text is not empty; otherwise the file is read,
// and an empty name then fails in ReadWholeFile.
void TLVXData::LoadCsv() {
    fPosCsvRepeat = -1;
    fValidCsv = false;
    fCsvRows.clear();
    const std::string text = Labelling::DecodeDataText(
        fCsvFileName.empty() && !fCsvText.empty() ? fCsvText : ReadWholeFile(fCsvFileName));
    const std::string notDelimited = MessageOr("NoFileNoSep", "File is not delimited by the chosen separator");
    std::vector<Labelling::TCsvRecord> rows;
    try {
        // Parse errors are raised again with the "NoFileNoSep" text and the file name in front.
        rows = Labelling::ReadCsv(text, {SeparatorOf(fCsvSep), QuoteOf(fCsvQuote)});
    } catch (const Labelling::EKELCsvError& e) {
        throw EKELError(notDelimited + ": '" + fCsvFileName + "': " + e.what());
    }
    // Every record must have the fields of the first: a shorter or longer
    // one would fill its labels from the wrong columns.
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].size() != rows[0].size())
            throw EKELError(notDelimited + ": '" + fCsvFileName + "': record " + std::to_string(i + 1) + " has " +
                            std::to_string(rows[i].size()) + " fields, the first " + std::to_string(rows[0].size()));
    // Without any rows there are 0 columns; this also decides the generated names below.
    const std::size_t columns = rows.empty() ? 0 : rows[0].size();
    const TLVXDatasetDesc* described = LastCsvDataset();
    // With a header, row 0's names become the descriptions. The existing ones, with their captions
    // and types, are kept only when count and names match exactly; this comparison is
    // case-sensitive, unlike GetCsvPos.
    if (fCsvHeader && !rows.empty()) {
        std::vector<TLVXFieldItem> fields;
        for (const auto& name : rows[0]) fields.push_back({name, name, TKELFieldType::ftString, false});
        bool same = described && described->fFields.size() == fields.size();
        for (std::size_t i = 0; same && i < fields.size(); ++i) same = described->fFields[i].fName == fields[i].fName;
        if (!same) ReplaceCsvFields(std::move(fields));
    } else if (!described || described->fFields.size() != columns) {
        // Without names of its own a column is called by its number.
        std::vector<TLVXFieldItem> fields;
        // Example: 3 columns give Field1, Field2 and Field3. A header file with no rows also ends
        // here, with 0 columns.
        for (std::size_t i = 0; i < columns; ++i) {
            const std::string name = "Field" + std::to_string(i + 1);
            fields.push_back({name, name, TKELFieldType::ftString, false});
        }
        ReplaceCsvFields(std::move(fields));
    }
    // Rows are stored only after every check has passed, and fValidCsv follows them.
    fCsvRows = std::move(rows);
    fValidCsv = true;
}

// Drops the old records before parsing. Parse errors are raised again with the "NoJson" text. When
// fDataSel selects no record array, fJsonData simply stays null without raising; CheckJson and
// Reset decide what that means.
void TLVXData::LoadJson() {
    fJsonData.reset();
    std::unique_ptr<Labelling::TJsonRecords> records;
    try {
        records = std::make_unique<Labelling::TJsonRecords>(fJson);
    } catch (const EKELError& e) {
        throw EKELError(MessageOr("NoJson", "Not a valid JSON") + ": " + e.what());
    }
    if (records->Select(fDataSel)) fJsonData = std::move(records);
}

void TLVXData::CheckJson() {
    LoadJson();
    if (!fJsonData)
        throw EKELError(MessageOr("NoJson", "Not a valid JSON") + ": no array of records under \"" + fDataSel + "\"");
}

// Parses and selects on a local object before any member changes, so a failure leaves the data
// object as it was. The parsed records are not kept: fJsonData is emptied, and Reset parses fJson
// again through LoadJson.
void TLVXData::SetJsonData(const std::string& json, const std::string& select) {
    Labelling::TJsonRecords records = [&] {
        try {
            return Labelling::TJsonRecords(json);
        } catch (const EKELError& e) {
            throw EKELError(MessageOr("NoJson", "Not a valid JSON") + ": " + e.what());
        }
    }();
    if (!records.Select(select))
        throw EKELError(MessageOr("NoJson", "Not a valid JSON") + ": no array of records under \"" + select + "\"");
    fJson = json;
    fDataSel = select;
    fType = TKELDataType::dtyJson;
    fLinkData = true;
    fJsonData.reset();
}

// Saves the CSV settings and descriptions, applies the new ones so LoadCsv reads with them, and on
// any exception puts the saved ones back before raising again.
void TLVXData::SetCsvData(const std::string& fileName, bool header, TKELCsvSep separator, TKELCsvQuote quote) {
    const std::string oldName = fCsvFileName;
    const bool oldHeader = fCsvHeader;
    const TKELCsvSep oldSep = fCsvSep;
    const TKELCsvQuote oldQuote = fCsvQuote;
    const std::vector<TLVXDatasetDesc> oldDatasets = fDatasets;
    fCsvFileName = fileName;
    fCsvHeader = header;
    fCsvSep = separator;
    fCsvQuote = quote;
    try {
        LoadCsv();
    } catch (...) {
        fCsvFileName = oldName;
        fCsvHeader = oldHeader;
        fCsvSep = oldSep;
        fCsvQuote = oldQuote;
        fDatasets = oldDatasets;
        throw;
    }
    // A file replaces any in-memory text. An empty name, as passed by SetCsvText, keeps the text
    // as the source.
    if (!fileName.empty()) fCsvText.clear();
    fType = TKELDataType::dtyCsv;
    fLinkData = true;
}

// Stores the text and clears the file name before delegating with an empty name, so LoadCsv takes
// the text branch. Both are restored if loading fails. Empty text with no file name fails with the
// "NoFile" text.
void TLVXData::SetCsvText(const std::string& text, bool header, TKELCsvSep separator, TKELCsvQuote quote) {
    const std::string oldText = fCsvText;
    const std::string oldName = fCsvFileName;
    fCsvText = text;
    fCsvFileName.clear();
    try {
        SetCsvData({}, header, separator, quote);
    } catch (...) {
        fCsvText = oldText;
        fCsvFileName = oldName;
        throw;
    }
}

void TLVXData::SetDataset(const std::string& name, std::unique_ptr<IKELDataset> dataset,
                          std::vector<TLVXFieldItem> fields) {
    // Only dtyDataset descriptions are matched, ignoring ASCII case; a missing one is appended.
    // Either way its field list is replaced and the dataset object is taken over.
    auto it = std::find_if(fDatasets.begin(), fDatasets.end(), [&](const TLVXDatasetDesc& d) {
        return d.fType == TKELDataType::dtyDataset && Utils::SameTextAscii(d.fCaption, name);
    });
    if (it == fDatasets.end()) {
        fDatasets.push_back({name, TKELDataType::dtyDataset, {}});
        it = std::prev(fDatasets.end());
    }
    it->fFields = std::move(fields);
    fDataset = std::move(dataset);
    fType = TKELDataType::dtyDataset;
    fDataSel = name;
    fLinkData = true;
}

// Rewinds and counts the labels to print. Without a link or a type, the count is the layout's
// fLabs (1 without an owner) and fHasData stays true. dtyCustom returns with fNumlabels 0. A
// repeat field that the dataset, or the first JSON record, lacks is cleared, so every record then
// uses the layout repetition.
void TLVXData::Reset() {
    fPos = 1;
    fPosRepeat = 1;
    fRecordRepeat = 1;
    fNumlabels = 0;
    fHasData = true;
    if (!fLinkData || fType == TKELDataType::dtyNone) {
        fNumlabels = fOwner ? fOwner->PrintInfo().fLabs : 1;
        return;
    }
    std::int64_t labels = 0;
    switch (fType) {
        case TKELDataType::dtyCustom: return;
        case TKELDataType::dtyDataset:
            if (!SelectedDataset() || !fDataset) {
                fHasData = false;
                return;
            }
            if (!fFieldRepeat.empty() && fDataset->FieldIndex(fFieldRepeat) < 0) fFieldRepeat.clear();
            break;
        case TKELDataType::dtyJson:
            try {
                LoadJson();
            } catch (...) {
                fHasData = false;
                throw;
            }
            if (!fJsonData) {
                fHasData = false;
                return;
            }
            if (!fFieldRepeat.empty() && !fJsonData->Field(0, fFieldRepeat)) fFieldRepeat.clear();
            break;
        case TKELDataType::dtyCsv:
            try {
                LoadCsv();
            } catch (...) {
                fHasData = false;
                throw;
            }
            if (!fFieldRepeat.empty()) fPosCsvRepeat = GetCsvPos(fFieldRepeat);
            break;
        default: break;
    }
    const std::int64_t records = RecordCount();
    const std::int64_t first = FirstPos();
    // Example without a repeat field: 10 records with repetition 3 give 30 labels. With one, the
    // loop walks fPos over every record and sums the counts: repeat values 2, "x" and 0 give 2 + 1
    // + 1 = 4. Because this moves fPos, First() at the end is needed.
    if (fFieldRepeat.empty() || (fType == TKELDataType::dtyCsv && fPosCsvRepeat < 0)) {
        labels = records * Repetition();
    } else {
        for (fPos = first; fPos < first + records; ++fPos) labels += RepeatOfCurrent();
    }
    fNumlabels = SaturatedLabels(labels);
    // A source with no records gives fHasData false even when a label count was computed.
    fHasData = records > 0 && fNumlabels > 0;
    First();
}

void TLVXData::First() {
    fPos = FirstPos();
    fPosRepeat = 1;
    // The repeat count is read only after fPos is set, because it comes from the record at fPos.
    fRecordRepeat = RepeatOfCurrent();
}

// Prints the current record fRecordRepeat times before moving on. With repeat 2, the calls step
// through (record 1, print 1), (record 1, print 2), (record 2, print 1). On the last record the
// position stays put and its prints start over, so callers stop by fNumlabels.
void TLVXData::Next() {
    if (fPosRepeat < fRecordRepeat) {
        ++fPosRepeat;
        return;
    }
    if (fPos < LastPos()) ++fPos;
    fRecordRepeat = RepeatOfCurrent();
    fPosRepeat = 1;
}

void TLVXData::SetPos(std::int64_t record) {
    const std::int64_t first = FirstPos();
    // The guard avoids signed overflow in first + record - 1 for huge requests and sends them to
    // the last record. Example with a CSV header: record 1 gives row 2, and record 0 or a negative
    // one is clamped to row 2.
    const std::int64_t wanted = record > std::numeric_limits<std::int64_t>::max() - first ? LastPos() : first + record - 1;
    fPos = std::clamp(wanted, first, LastPos());
    fPosRepeat = 1;
    fRecordRepeat = RepeatOfCurrent();
}

}  // namespace Kel::Base
