// What the data object answers for a name: fields of the current record,
// prompts, value lists, and whether a binding can be answered at all.
#include <algorithm>
#include <charconv>

#include "core/text_compare.h"
#include "document/base_label.h"
#include "document/data_object.h"
#include "document/print_info.h"
#include "labelling/json_records.h"
#include "labelling/value_format.h"

namespace Kel::Base {

// One field of the current record as text, plus type hints. `number` is set only for JSON numbers
// and for dataset int, int64 and float fields. `dateTime` is set only when a JSON string, or a
// dataset date-time-float field, parses as ISO date/time. CSV fields never get either hint.
struct TLVXData::TFieldValue {
    std::string text;
    bool number = false;               // the source typed it as a number
    std::optional<double> dateTime;    // days since 1899-12-30
};

// Returns nullopt when no link data is set, no record is loaded, the name is unknown, or the
// source type is not handled. `fPos` counts records from 1, so JSON and dataset lookups use `fPos
// - 1` as the record index.
std::optional<TLVXData::TFieldValue> TLVXData::FieldOfCurrent(std::string_view name) const {
    if (!fLinkData || !fHasData) return std::nullopt;
    switch (fType) {
        case TKELDataType::dtyCsv: {
            const std::int32_t column = GetCsvPos(name);
            const auto& fields = CsvFields();
            // A negative column means the name is unknown. A column past the end means the current
            // row is short. Either way the result is "no field" rather than an out-of-range read.
            if (column < 0 || static_cast<std::size_t>(column) >= fields.size()) return std::nullopt;
            // CSV text carries no type, so the value stays untyped here. `DataValue` parses it
            // only when a format is given.
            return TFieldValue{fields[static_cast<std::size_t>(column)], false, std::nullopt};
        }
        case TKELDataType::dtyJson: {
            if (!fJsonData) return std::nullopt;
            const auto* value = fJsonData->Field(static_cast<std::size_t>(fPos - 1), name);
            if (!value) return std::nullopt;
            TFieldValue field{Labelling::JsonValueText(*value), value->is_number(), std::nullopt};
            // Only JSON strings are tried as dates. If parsing fails, `dateTime` stays empty and
            // the value is treated as plain text.
            if (value->is_string()) field.dateTime = Labelling::ParseIsoDateTime(field.text);
            return field;
        }
        case TKELDataType::dtyDataset: {
            if (!fDataset) return std::nullopt;
            const std::int32_t column = fDataset->FieldIndex(name);
            if (column < 0) return std::nullopt;
            auto value = fDataset->Value(static_cast<std::size_t>(fPos - 1), column);
            // A known column with no value yields an empty string. It still counts as a field,
            // unlike an unknown name.
            TFieldValue field{value ? std::move(*value) : std::string(), false, std::nullopt};
            // Type hints come from the selected dataset's descriptors, matched by name ignoring
            // ASCII case. With no dataset selected or no matching descriptor, the field stays
            // untyped.
            if (const TLVXDatasetDesc* d = SelectedDataset())
                for (const auto& f : d->fFields)
                    if (Utils::SameTextAscii(f.fName, name)) {
                        field.number = f.fFieldType == TKELFieldType::ftInt ||
                                       f.fFieldType == TKELFieldType::ftInt64 ||
                                       f.fFieldType == TKELFieldType::ftFloat;
                        if (f.fFieldType == TKELFieldType::ftDateTimeFloat)
                            field.dateTime = Labelling::ParseIsoDateTime(field.text);
                    }
            return field;
        }
        default: return std::nullopt;
    }
}

// Returns an empty string for an unknown field. A date field is always formatted, using
// `kDefaultDateTimePattern` when no format is given. Any other field is returned as raw text
// unless a format is given.
std::string TLVXData::DataValue(std::string_view name, std::string_view format) const {
    auto field = FieldOfCurrent(name);
    if (!field) return {};
    if (field->dateTime)
        return Labelling::FormatDateTime(*field->dateTime,
                                         format.empty() ? Labelling::kDefaultDateTimePattern : format);
    if (format.empty()) return std::move(field->text);
    // Text sources carry no types: a value that reads as a number is one.
    if (const auto number = Labelling::ParseNumber(field->text)) return Labelling::FormatNumberPattern(*number, format);
    if (const auto when = Labelling::ParseIsoDateTime(field->text)) return Labelling::FormatDateTime(*when, format);
    return std::move(field->text);
}

// The integer parse comes first so that exact 64-bit values are not rounded through a double. The
// fallback truncates toward zero: "2.9" gives 2 and "-2.9" gives -2. The ±9.2e18 bounds keep the
// cast inside the int64 range, so "1e19" gives nullopt.
std::optional<std::int64_t> TLVXData::DataIntValue(std::string_view name) const {
    const auto field = FieldOfCurrent(name);
    if (!field) return std::nullopt;
    if (const auto i = Labelling::ParseInteger(field->text)) return i;
    if (const auto d = Labelling::ParseNumber(field->text); d && *d > -9.2e18 && *d < 9.2e18)
        return static_cast<std::int64_t>(*d);
    return std::nullopt;
}

std::optional<double> TLVXData::DataNumValue(std::string_view name) const {
    const auto field = FieldOfCurrent(name);
    // No type check is made: nullopt comes back for an unknown field or for text that
    // `ParseNumber` rejects.
    return field ? Labelling::ParseNumber(field->text) : std::nullopt;
}

// Looks up a prompt by name, ignoring ASCII case. An unknown name returns the name itself. An
// integer answer without a format is printed plainly. A number answer goes through
// `FormatNumberPattern` even with an empty format. A date falls back to `kDefaultDatePattern`, not
// the date-time pattern that `DataValue` uses.
std::string TLVXData::DataAsk(std::string_view name, std::string_view format) const {
    const auto it = std::find_if(fListAsk.begin(), fListAsk.end(),
                                 [&](const TKEAskField& a) { return Utils::SameTextAscii(a.fName, name); });
    if (it == fListAsk.end()) return std::string(name);
    switch (it->fAskType) {
        case TKELAskType::atInteger:
            return format.empty() ? std::to_string(it->fAnsInt)
                                  : Labelling::FormatNumberPattern(it->fAnsInt, format);
        case TKELAskType::atNumber: return Labelling::FormatNumberPattern(it->fAnsNumber, format);
        case TKELAskType::atDateTime:
            return Labelling::FormatDateTime(it->fAnsDT, format.empty() ? Labelling::kDefaultDatePattern : format);
        default: return it->fAnsText;
    }
}

// The first list whose name matches, ignoring ASCII case, supplies the answer. An unknown name
// returns the name itself.
std::string TLVXData::DataList(std::string_view name) const {
    for (const auto& list : fListVal)
        if (Utils::SameTextAscii(list.fName, name)) return list.fAnsText;
    return std::string(name);
}

// The record fill types are valid whenever a record is loaded; the field name is not checked.
// Prompts and lists need an entry with that name. A counter needs an owner whose print layout uses
// one of the four counter fill types. Any other fill type is invalid.
bool TLVXData::IsValidData(TKELFillType fillType, std::string_view name) const {
    switch (fillType) {
        case TKELFillType::ftField:
        case TKELFillType::ftJson:
        case TKELFillType::ftCsv:
        case TKELFillType::ftImg64: return fHasData;
        case TKELFillType::ftAsk: return NameAskExists(name);
        case TKELFillType::ftList: return NameListExists(name);
        case TKELFillType::ftCounter: {
            if (!fOwner) return false;
            const TKELFillType layout = fOwner->PrintInfo().fFillType;
            return layout == TKELFillType::ftCounter || layout == TKELFillType::ftFieldCount ||
                   layout == TKELFillType::ftJsonCount || layout == TKELFillType::ftCsvCount;
        }
        default: return false;
    }
}

// ------------------------------------------------------- lists and prompts

TKEValList* TLVXData::AddListVal(const std::string& name) {
    // Adding through this method never creates a second entry whose name differs only in ASCII
    // case. The returned pointer points into the vector, so a later add or delete can invalidate
    // it.
    if (TKEValList* existing = GetListVal(name)) return existing;
    fListVal.push_back({name, {}, false, {}});
    return &fListVal.back();
}

TKEAskField* TLVXData::AddAskVal(const std::string& name) {
    if (TKEAskField* existing = GetAskField(name)) return existing;
    // The prompt is default-constructed, so every member except its name keeps its default.
    TKEAskField ask;
    ask.fName = name;
    fListAsk.push_back(std::move(ask));
    return &fListAsk.back();
}

void TLVXData::DeleteList(std::int32_t index) {
    // An out-of-range index is ignored. Entries after the erased one shift down by one, so indices
    // held by callers change.
    if (index >= 0 && index < GetNumListVal()) fListVal.erase(fListVal.begin() + index);
}

void TLVXData::DeleteAsk(std::int32_t index) {
    if (index >= 0 && index < GetNumQuestions()) fListAsk.erase(fListAsk.begin() + index);
}

// Returns nullptr when no list matches, ignoring ASCII case. The same matching is used by
// `NameListExists` and `AddListVal`.
TKEValList* TLVXData::GetListVal(std::string_view name) {
    for (auto& list : fListVal)
        if (Utils::SameTextAscii(list.fName, name)) return &list;
    return nullptr;
}

TKEValList* TLVXData::GetListVal(std::int32_t index) {
    // Returns nullptr for an out-of-range index rather than reading past the vector.
    return index >= 0 && index < GetNumListVal() ? &fListVal[static_cast<std::size_t>(index)] : nullptr;
}

TKEAskField* TLVXData::GetAskField(std::string_view name) {
    for (auto& ask : fListAsk)
        if (Utils::SameTextAscii(ask.fName, name)) return &ask;
    return nullptr;
}

TKEAskField* TLVXData::GetAskField(std::int32_t index) {
    // Returns nullptr for an out-of-range index rather than reading past the vector.
    return index >= 0 && index < GetNumQuestions() ? &fListAsk[static_cast<std::size_t>(index)] : nullptr;
}

bool TLVXData::NameListExists(std::string_view name) const {
    return std::any_of(fListVal.begin(), fListVal.end(),
                       [&](const TKEValList& l) { return Utils::SameTextAscii(l.fName, name); });
}

bool TLVXData::NameAskExists(std::string_view name) const {
    return std::any_of(fListAsk.begin(), fListAsk.end(),
                       [&](const TKEAskField& a) { return Utils::SameTextAscii(a.fName, name); });
}

// Marks every list and prompt inactive and clears both flags. The entries, their names and their
// answers are kept.
void TLVXData::ResetListAsk() {
    for (auto& list : fListVal) list.fActive = false;
    for (auto& ask : fListAsk) ask.fActive = false;
    fHasList = false;
    fHasQuest = false;
}

// Prefixes a name with the marker for its fill type; all four counter variants share "@". For
// example, `ftCsv` with "Price" gives "^Price". Other fill types return the name unchanged.
std::string IncSymData(const std::string& name, TKELFillType fillType) {
    switch (fillType) {
        case TKELFillType::ftField: return "~" + name;
        case TKELFillType::ftJson: return "{" + name;
        case TKELFillType::ftCsv: return "^" + name;
        case TKELFillType::ftAsk: return "?" + name;
        case TKELFillType::ftList: return "=" + name;
        case TKELFillType::ftCounter:
        case TKELFillType::ftFieldCount:
        case TKELFillType::ftJsonCount:
        case TKELFillType::ftCsvCount: return "@" + name;
        default: return name;
    }
}

}  // namespace Kel::Base
