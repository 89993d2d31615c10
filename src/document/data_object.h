#pragma once

// The data object of a document: where data-bound items take their values
// from (a dataset, JSON or CSV source), the named value lists and the
// prompts asked before printing. Record navigation comes with printing;
// this holds what the drawing stores.

#include <cstdint>
#include <string>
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

namespace Kel::Base {

class TLVXBaseLabel;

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

class LAVIX_API TLVXData {
public:
    explicit TLVXData(TLVXBaseLabel* owner) : fOwner(owner) {}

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

private:
    bool Labelling() const;
    void ReplaceCsvFields(std::vector<TLVXFieldItem> fields);
};

}  // namespace Kel::Base
