#pragma once

#include <cstdint>
#include <string>

#include "core/colors.h"
#include "core/export.h"

namespace Kel::Json {
class TJsonObject;
}

namespace Kel::Base {

class TLVXBaseLabel;

// How label contents vary from label to label. Stored: append only.
enum class TKELFillType : std::uint8_t {
    ftNone, ftField, ftCounter, ftJson, ftCsv, ftAsk, ftList, ftFieldCount, ftJsonCount, ftCsvCount, ftImg64
};

enum class TKELPrinterOrientation : std::uint8_t { poPortrait, poLandscape };

// The arrangement of labels on printed sheets. Lengths are paper base units.
class LAVIX_API TLVXBasePrintInfo {
public:
    explicit TLVXBasePrintInfo(TLVXBaseLabel* owner) : fOwner(owner) {}

    Json::TJsonObject WriteJson() const;
    // Hosts that want the stored print settings back read them with this.
    void ReadJson(std::int32_t version, const Json::TJsonObject& object);

    // ------------------------------------------------------ sheet arithmetic
    // The sheet of the document's measure: rows and columns of labels.
    // Raise EKELInvalidOperation for a sheet without rows or columns, before
    // anything divides by them.
    std::int32_t Rows() const;
    std::int32_t Columns() const;
    std::int32_t LabelsPerPage() const;
    // The labels from the starting position to the end of the first sheet.
    std::int32_t FirstPageLabels() const;
    // The position (1-based, row by row) of the first label on a page.
    std::int32_t FirstPosition(std::int32_t page) const;
    // The current page while labels get their content, else 0.
    std::int32_t GetPage() const;

    // Below 1 becomes 1; a change of the repetition marks the document modified.
    void SetLabs(std::int32_t n);
    void SetRepetition(std::int32_t n);
    // Values outside the sheet are refused (EKELArgumentOutOfRange).
    void SetFirstRow(std::int32_t row);
    void SetFirstCol(std::int32_t col);
    void SetCopies(std::int32_t n);
    // Stores a new index and lets the host select that printer.
    void SetPrinterIndex(std::int32_t index);
    // Margins and paper size in the document's unit (restricted mode).
    float GetMaLeft() const;
    float GetMaTop() const;
    float GetMaRight() const;
    float GetMaBottom() const;
    float GetWidth() const;
    float GetHeight() const;
    void SetMaLeft(float value);
    void SetMaTop(float value);
    void SetMaRight(float value);
    void SetMaBottom(float value);
    void SetWidth(float value);
    void SetHeight(float value);

    TLVXBaseLabel* fOwner;
    std::int32_t fMaLeft = 15000;
    std::int32_t fMaTop = 10000;
    std::int32_t fMaRight = 10000;
    std::int32_t fMaBottom = 15000;
    Types::TAlphaColor fColor = 0xFFFF0000u;
    std::int32_t fWidth = 21000;
    std::int32_t fHeight = 29700;
    std::int32_t fLabs = 1;
    std::int32_t fRepetition = 1;
    std::int32_t fFirstRow = 1;
    std::int32_t fFirstCol = 1;
    std::int32_t fFirstLab = 1;
    std::int32_t fLastLab = 0;
    std::int32_t fCopies = 1;
    std::int32_t fPagesToPrint = 0;
    std::int32_t fLabelsToPrint = 0;
    std::int32_t fLastPageFill = 0;
    bool fFindDetail = false;
    std::int32_t fCurrentPage = 0;
    std::int32_t fCurrentLabel = 0;
    TKELFillType fFillType = TKELFillType::ftNone;
    TKELPrinterOrientation fOrient = TKELPrinterOrientation::poPortrait;
    std::string fPrinterName;
    std::int32_t fPrinterIndex = -99;
};

}  // namespace Kel::Base
