#pragma once

// The data object of a document: where data-bound items take their values
// from (a dataset, JSON or CSV source), the named value lists and the
// prompts asked before printing, and the position in the records while
// labels are printed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "core/export.h"

namespace Kel::Json {
class TJsonObject;
}
namespace Kel::Persistence {
class TKELWriter;
class TKELReader;
}

namespace Kel::Labelling {
class TJsonRecords;
}

namespace Kel::Base {

class TLVXBaseLabel;
enum class TKELFillType : std::uint8_t;

// Stored in files by ordinal: append only.
enum class TKELDataType : std::uint8_t { dtyNone, dtyCustom, dtyDataset, dtyJson, dtyCsv };
enum class TKELCsvSep : std::uint8_t { scvNone, scvSemicolon, scvComma, scvTabulator, scvSpace };
enum class TKELCsvQuote : std::uint8_t { scqNone, scqQuotes, scqDoubleQuotes };
enum class TKELFieldType : std::uint8_t {
    ftString, ftBool, ftInt, ftInt64, ftFloat, ftDateTimeFloat, ftBase64, ftBlobImg
};
enum class TKELAskType : std::uint8_t { atText, atInteger, atNumber, atDateTime };

struct TLVXFieldItem {
    std::string fName;
    std::string fCaption;
    TKELFieldType fFieldType = TKELFieldType::ftString;
    bool fFloatAsDateTime = false;
};

struct TLVXDatasetDesc {
    std::string fCaption;
    TKELDataType fType = TKELDataType::dtyNone;
    std::vector<TLVXFieldItem> fFields;
};

struct TKEValList {
    std::string fName;
    std::string fAnsText;
    bool fActive = false;
    std::vector<std::string> fValues;
};

struct TKEAskField {
    std::string fName;
    std::string fQuestion;
    std::string fAnsText;
    std::int32_t fAnsInt = 0;
    double fAnsDT = 0;
    double fAnsNumber = 0;
    TKELAskType fAskType = TKELAskType::atText;
    bool fActive = false;
};

// The host's database rows behind dtyDataset: a table it has already read
// (the engine only walks rows and looks fields up by name).
class LAVIX_API IKELDataset {
public:
    virtual ~IKELDataset();
    virtual std::size_t RecordCount() const = 0;
    // The column of a field (names compared without regard to case), or -1.
    virtual std::int32_t FieldIndex(std::string_view name) const = 0;
    // The value of a row (0-based) and column as text; nullopt for SQL NULL
    // or a position outside the table.
    virtual std::optional<std::string> Value(std::size_t record, std::int32_t field) const = 0;
};

class LAVIX_API TLVXData {
public:
    explicit TLVXData(TLVXBaseLabel* owner);
    ~TLVXData();
    TLVXData(const TLVXData&) = delete;
    TLVXData& operator=(const TLVXData&) = delete;

    // Drops the data link and the sources (JSON text, CSV file name).
    void ClearSource();
    void ClearValueLists() { fListVal.clear(); }
    void ClearAskList() { fListAsk.clear(); }
    // The field descriptions of the last CSV dataset, or nullptr.
    const TLVXDatasetDesc* LastCsvDataset() const;

    Json::TJsonObject WriteJson() const;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object);
    void WriteData(Persistence::TKELWriter& writer) const;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader);

    // ------------------------------------------------------------ sources
    // Links a JSON source: the text and the key of its record array. Raises
    // EKELError (the "NoJson" text and why) when the text is not JSON or
    // has no such array; nothing changes then.
    void SetJsonData(const std::string& json, const std::string& select);
    // Parses fJson anew and selects fDataSel; raises as SetJsonData.
    void CheckJson();
    // Links a CSV file: read and checked whole first (raises the "NoFile"
    // or "NoFileNoSep" texts and why; nothing changes then); with a header
    // line its names become the field descriptions.
    void SetCsvData(const std::string& fileName, bool header, TKELCsvSep separator, TKELCsvQuote quote);
    // The same for CSV text given whole (UTF-8), kept in memory instead of
    // a file; the drawing stores no file name for it.
    void SetCsvText(const std::string& text, bool header, TKELCsvSep separator, TKELCsvQuote quote);
    // Links the host's dataset under a name (its description must exist or
    // is added, typed dtyDataset) and selects it.
    void SetDataset(const std::string& name, std::unique_ptr<IKELDataset> dataset,
                    std::vector<TLVXFieldItem> fields);
    const IKELDataset* Dataset() const { return fDataset.get(); }

    // ---------------------------------------------------------- navigation
    // To the start of the source, counting the labels its records fill
    // (fNumlabels). Raises EKELError for a CSV file that is missing or not
    // delimited text, or JSON text that cannot be read; fHasData is false then.
    void Reset();
    void First();
    void Next();
    // To data record `record` (1-based; with a CSV header line record 1 is
    // line 2), within the records, at its first print.
    void SetPos(std::int64_t record);
    // The number of records of the source (0 without one).
    std::int64_t RecordCount() const;
    // The current record, 1-based among the data records.
    std::int64_t CurrentRecord() const;

    // -------------------------------------------------------------- values
    // The named field of the current record as text; numbers through the
    // number pattern format, date-times through a date-time pattern
    // ("dd-mm-yyyy HH:nn" when none is given). Empty without one.
    std::string DataValue(std::string_view name, std::string_view format) const;
    std::optional<std::int64_t> DataIntValue(std::string_view name) const;
    std::optional<double> DataNumValue(std::string_view name) const;
    // The prompt's answer by its type; an unknown prompt gives the name.
    std::string DataAsk(std::string_view name, std::string_view format) const;
    // The chosen value of the list (names without regard to case), or the name.
    std::string DataList(std::string_view name) const;
    bool IsValidData(TKELFillType fillType, std::string_view name) const;
    // The column of a CSV field, or -1.
    std::int32_t GetCsvPos(std::string_view name) const;
    // The fields of the current CSV record (empty outside CSV).
    const std::vector<std::string>& CsvFields() const;

    // ----------------------------------------------------- lists and prompts
    TKEValList* AddListVal(const std::string& name);
    TKEAskField* AddAskVal(const std::string& name);
    void DeleteList(std::int32_t index);  // 0-based; out of range does nothing
    void DeleteAsk(std::int32_t index);
    TKEValList* GetListVal(std::string_view name);
    TKEValList* GetListVal(std::int32_t index);
    TKEAskField* GetAskField(std::string_view name);
    TKEAskField* GetAskField(std::int32_t index);
    bool NameListExists(std::string_view name) const;
    bool NameAskExists(std::string_view name) const;
    std::int32_t GetNumListVal() const { return static_cast<std::int32_t>(fListVal.size()); }
    std::int32_t GetNumQuestions() const { return static_cast<std::int32_t>(fListAsk.size()); }
    // Clears the usage marks of every list and prompt.
    void ResetListAsk();

    TLVXBaseLabel* fOwner;
    std::vector<TLVXDatasetDesc> fDatasets;
    std::string fJson;
    TKELDataType fType = TKELDataType::dtyNone;
    bool fLinkData = false;
    bool fSaveJson = false;
    std::string fDataSel;
    std::string fFieldRepeat;
    std::string fCsvFileName;
    TKELCsvSep fCsvSep = TKELCsvSep::scvNone;
    bool fCsvHeader = false;
    TKELCsvQuote fCsvQuote = TKELCsvQuote::scqNone;
    std::vector<TKEValList> fListVal;
    std::vector<TKEAskField> fListAsk;

    // Navigation state.
    std::int64_t fPos = 1;
    std::int32_t fPosRepeat = 1;
    std::int32_t fRecordRepeat = 1;
    std::int32_t fNumlabels = 0;
    bool fValidCsv = false;
    bool fHasList = false;
    bool fHasQuest = false;
    bool fHasData = false;
    std::int32_t fPosCsvRepeat = -1;

private:
    bool Labelling() const;
    void ReplaceCsvFields(std::vector<TLVXFieldItem> fields);
    const TLVXDatasetDesc* SelectedDataset() const;
    std::int32_t Repetition() const;
    // The prints of the record at fPos, from the repeat field or the layout.
    std::int32_t RepeatOfCurrent() const;
    std::int64_t FirstPos() const;
    std::int64_t LastPos() const;
    void LoadCsv();
    void LoadJson();
    // The current record's field as raw text and whether it is a number or
    // a date-time, or nullopt when the record has no such field.
    struct TFieldValue;
    std::optional<TFieldValue> FieldOfCurrent(std::string_view name) const;

    std::vector<std::vector<std::string>> fCsvRows;
    std::string fCsvText;  // CSV given as text, when there is no file
    std::unique_ptr<Labelling::TJsonRecords> fJsonData;
    std::unique_ptr<IKELDataset> fDataset;
};

// A data reference with the mark of its kind in front ("~Name" a field,
// "@" a counter, "{" JSON, "^" CSV, "?" a prompt, "=" a value list).
LAVIX_API std::string IncSymData(const std::string& name, TKELFillType fillType);

}  // namespace Kel::Base
