/*
 * Keeps the data object's settings across saves, as a JSON object and as a binary stream, and
 * manages the CSV field descriptions held in fDatasets. The JSON and binary forms hold the same
 * settings, but the binary order is fixed, so WriteData and ReadData must change together. Value
 * lists and prompts are written and read only in labelling mode or without an owner; otherwise the
 * lists already in memory are left untouched. Every stored enum is range-checked on reading, and
 * CSV descriptions are replaced only when the stored list is not empty.
 */
#include "document/data_object.h"

#include <algorithm>
#include <sstream>

#include "document/base_label.h"
#include "document/messages/messages.h"
#include "labelling/json_records.h"
#include "json/json.h"
#include "persistence/binary_stream.h"

namespace Kel::Base {

namespace {
// A value outside 0..last becomes E{}, the first enumerator; for example, a stored DataType of 7
// reads as dtyNone.
template <class E>
E EnumIn(std::int64_t v, E last) {
    return (v >= 0 && v <= static_cast<std::int64_t>(last)) ? static_cast<E>(v) : E{};
}

// Binary storage keeps a list's values as one '\n'-joined string; SplitLines reads it back.
std::string JoinLines(const std::vector<std::string>& values) {
    std::string s;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) s += '\n';
        s += values[i];
    }
    return s;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    // Empty text gives no values, so an empty list survives a save and load as empty.
    if (text.empty()) return lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // Drops a trailing '\r' so text with CRLF line ends reads the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Smallest records, for checking stored counts against what is left.
constexpr std::size_t kMinFieldBytes = 1 + 1 + 2;
constexpr std::size_t kMinListBytes = 1 + 1;
constexpr std::size_t kMinAskBytes = 2 + 1 + 1;
}  // namespace

// Only the sources and loaded data go; fType, fDataSel, the descriptions, the lists and the
// prompts stay.
void TLVXData::ClearSource() {
    fLinkData = false;
    fJson.clear();
    fCsvFileName.clear();
    fCsvRows.clear();
    fCsvText.clear();
    fJsonData.reset();
    fDataset.reset();
    fHasData = false;
    fValidCsv = false;
}

// True without an owner or in the labelling editor mode; it gates lists and prompts in every save
// and load.
bool TLVXData::Labelling() const {
    return !fOwner || fOwner->GetEditorMode() == Types::TKELEditorMode::emLabelling;
}

// Searches from the end, so the most recently added CSV description wins.
const TLVXDatasetDesc* TLVXData::LastCsvDataset() const {
    for (auto it = fDatasets.rbegin(); it != fDatasets.rend(); ++it)
        if (it->fType == TKELDataType::dtyCsv) return &*it;
    return nullptr;
}

// Erases only the last CSV description; std::next(it).base() is the forward iterator to that same
// element. A new one is appended with the "CsvFile" dialog caption, so the CSV description always
// ends up last.
void TLVXData::ReplaceCsvFields(std::vector<TLVXFieldItem> fields) {
    for (auto it = fDatasets.rbegin(); it != fDatasets.rend(); ++it) {
        if (it->fType == TKELDataType::dtyCsv) {
            fDatasets.erase(std::next(it).base());
            break;
        }
    }
    TLVXDatasetDesc csv;
    csv.fCaption = TLVXMsg::GetDialogsValue("CsvFile");
    csv.fType = TKELDataType::dtyCsv;
    csv.fFields = std::move(fields);
    fDatasets.push_back(std::move(csv));
}

Json::TJsonObject TLVXData::WriteJson() const {
    Json::TJsonObject o;
    o.SetEnum("DataType", fType);
    o.Set("LinkData", fLinkData);
    o.Set("DataSource", fDataSel);
    o.Set("FieldRepeat", fFieldRepeat);
    o.Set("SaveJson", fSaveJson);
    // The JSON text is stored only when fSaveJson is set; ReadJson reads "DataJson" under the same
    // condition.
    if (fSaveJson) o.Set("DataJson", fJson);
    o.Set("CsvFileName", fCsvFileName);
    o.Set("CsvHeader", fCsvHeader);
    o.SetEnum("CsvSeparator", fCsvSep);
    o.SetEnum("CsvQuote", fCsvQuote);
    Json::TJsonArray fields;
    // Only the last CSV description is saved, and an empty array is written when there is none.
    if (const auto* csv = LastCsvDataset())
        for (const auto& f : csv->fFields) {
            Json::TJsonObject field;
            field.Set("Name", f.fName);
            field.Set("Caption", f.fCaption);
            field.SetEnum("FieldType", f.fFieldType);
            fields.Add(std::move(field));
        }
    o.Set("CsvFields", std::move(fields));
    if (Labelling()) {
        Json::TJsonArray lists;
        for (const auto& l : fListVal) {
            Json::TJsonObject list;
            list.Set("Name", l.fName);
            Json::TJsonArray values;
            for (const auto& v : l.fValues) values.Add(v);
            list.Set("Values", std::move(values));
            lists.Add(std::move(list));
        }
        o.Set("ValList", std::move(lists));
        Json::TJsonArray asks;
        for (const auto& a : fListAsk) {
            Json::TJsonObject ask;
            ask.Set("Name", a.fName);
            ask.Set("Question", a.fQuestion);
            ask.SetEnum("AskType", a.fAskType);
            asks.Add(std::move(ask));
        }
        o.Set("ListAsk", std::move(asks));
    }
    return o;
}

// The version is not used. fFloatAsDateTime is not stored and comes back false for every field
// read here.
void TLVXData::ReadJson(std::int32_t, const Json::TJsonObject& o) {
    fType = EnumIn(o.GetInt("DataType"), TKELDataType::dtyCsv);
    fLinkData = o.GetBool("LinkData");
    fDataSel = o.GetString("DataSource");
    fFieldRepeat = o.GetString("FieldRepeat");
    fSaveJson = o.GetBool("SaveJson");
    fJson = fSaveJson ? o.GetString("DataJson") : std::string();
    fCsvFileName = o.GetString("CsvFileName");
    fCsvHeader = o.GetBool("CsvHeader");
    fCsvSep = EnumIn(o.GetInt("CsvSeparator"), TKELCsvSep::scvSpace);
    fCsvQuote = EnumIn(o.GetInt("CsvQuote"), TKELCsvQuote::scqDoubleQuotes);
    const auto fields = o.GetArray("CsvFields");
    // An empty stored array keeps the descriptions already in memory instead of clearing them.
    if (fields.Count() > 0) {
        std::vector<TLVXFieldItem> read;
        for (std::size_t i = 0; i < fields.Count(); ++i) {
            const auto f = fields.GetObject(i);
            read.push_back({f.GetString("Name"), f.GetString("Caption"),
                            EnumIn(f.GetInt("FieldType"), TKELFieldType::ftBlobImg), false});
        }
        ReplaceCsvFields(std::move(read));
    }
    if (Labelling()) {
        fListVal.clear();
        const auto lists = o.GetArray("ValList");
        for (std::size_t i = 0; i < lists.Count(); ++i) {
            const auto l = lists.GetObject(i);
            TKEValList list;
            list.fName = l.GetString("Name");
            const auto values = l.GetArray("Values");
            for (std::size_t k = 0; k < values.Count(); ++k) list.fValues.push_back(values.GetString(k));
            fListVal.push_back(std::move(list));
        }
        fListAsk.clear();
        const auto asks = o.GetArray("ListAsk");
        for (std::size_t i = 0; i < asks.Count(); ++i) {
            const auto a = asks.GetObject(i);
            TKEAskField ask;
            ask.fName = a.GetString("Name");
            ask.fQuestion = a.GetString("Question");
            ask.fAskType = EnumIn(a.GetInt("AskType"), TKELAskType::atDateTime);
            fListAsk.push_back(std::move(ask));
        }
    }
}

// The field order here is the format: ReadData reads exactly this sequence, with separator and
// quote before the file name, and caption before name.
void TLVXData::WriteData(Persistence::TKELWriter& w) const {
    w.WriteInt16(static_cast<std::int16_t>(fType));
    w.WriteBool(fLinkData);
    w.WriteString(fDataSel);
    w.WriteString(fFieldRepeat);
    w.WriteBool(fSaveJson);
    if (fSaveJson) w.WriteString(fJson);
    w.WriteInt16(static_cast<std::int16_t>(fCsvSep));
    w.WriteInt16(static_cast<std::int16_t>(fCsvQuote));
    w.WriteString(fCsvFileName);
    w.WriteBool(fCsvHeader);
    const auto* csv = LastCsvDataset();
    // A count of 0 is written without a CSV description, so ReadData keeps its own descriptions.
    w.WriteInt32(csv ? static_cast<std::int32_t>(csv->fFields.size()) : 0);
    if (csv)
        for (const auto& f : csv->fFields) {
            w.WriteString(f.fCaption);
            w.WriteString(f.fName);
            w.WriteInt16(static_cast<std::int16_t>(f.fFieldType));
        }
    // Outside labelling mode the stream ends here, and ReadData stops at the same point.
    if (!Labelling()) return;
    w.WriteInt32(static_cast<std::int32_t>(fListVal.size()));
    for (const auto& l : fListVal) {
        w.WriteString(l.fName);
        w.WriteString(JoinLines(l.fValues));
    }
    w.WriteInt32(static_cast<std::int32_t>(fListAsk.size()));
    for (const auto& a : fListAsk) {
        w.WriteInt16(static_cast<std::int16_t>(a.fAskType));
        w.WriteString(a.fName);
        w.WriteString(a.fQuestion);
    }
}

void TLVXData::ReadData(std::int32_t, Persistence::TKELReader& r) {
    fType = EnumIn(r.ReadInt16(), TKELDataType::dtyCsv);
    fLinkData = r.ReadBool();
    fDataSel = r.ReadString();
    fFieldRepeat = r.ReadString();
    fSaveJson = r.ReadBool();
    fJson = fSaveJson ? r.ReadString() : std::string();
    fCsvSep = EnumIn(r.ReadInt16(), TKELCsvSep::scvSpace);
    fCsvQuote = EnumIn(r.ReadInt16(), TKELCsvQuote::scqDoubleQuotes);
    fCsvFileName = r.ReadString();
    fCsvHeader = r.ReadBool();
    // The count is read with the smallest record size, so ReadCount32 can check it against the
    // bytes left before the loop.
    const std::size_t fieldCount = r.ReadCount32(kMinFieldBytes);
    if (fieldCount > 0) {
        std::vector<TLVXFieldItem> fields;
        for (std::size_t i = 0; i < fieldCount; ++i) {
            TLVXFieldItem f;
            f.fCaption = r.ReadString();
            f.fName = r.ReadString();
            f.fFieldType = EnumIn(r.ReadInt16(), TKELFieldType::ftBlobImg);
            fields.push_back(std::move(f));
        }
        ReplaceCsvFields(std::move(fields));
    }
    if (!Labelling()) return;
    fListVal.clear();
    const std::size_t lists = r.ReadCount32(kMinListBytes);
    for (std::size_t i = 0; i < lists; ++i) {
        TKEValList list;
        list.fName = r.ReadString();
        // Splits the joined string back into separate values, one per line.
        list.fValues = SplitLines(r.ReadString());
        fListVal.push_back(std::move(list));
    }
    fListAsk.clear();
    const std::size_t asks = r.ReadCount32(kMinAskBytes);
    for (std::size_t i = 0; i < asks; ++i) {
        TKEAskField ask;
        ask.fAskType = EnumIn(r.ReadInt16(), TKELAskType::atDateTime);
        ask.fName = r.ReadString();
        ask.fQuestion = r.ReadString();
        fListAsk.push_back(std::move(ask));
    }
}

}  // namespace Kel::Base
