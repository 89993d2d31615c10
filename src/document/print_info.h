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
