#pragma once

// Page objects every document owns and saves whose behaviour belongs to the
// labelling and dimensioning modules. They start here with their identity;
// their fields and records grow with those modules.

#include <cstdint>
#include <string>

#include "core/colors.h"
#include "core/export.h"

namespace Kel::Base {

class TLVXBaseLabel;

// A named dimension style; the document's first style is its base style.
class LAVIX_API TLVXDimStyle {
public:
    TLVXDimStyle(TLVXBaseLabel* owner, std::string name, Types::TAlphaColor color)
        : fOwner(owner), fName(std::move(name)), fDimColor(color), fFillColor(color) {}

    TLVXBaseLabel* fOwner;
    std::int32_t fID = 0;
    std::string fName;
    Types::TAlphaColor fDimColor;
    Types::TAlphaColor fFillColor;
};

// A counter that advances per label.
class LAVIX_API TLVXCounter {
public:
    explicit TLVXCounter(TLVXBaseLabel* owner) : fOwner(owner) {}
    TLVXBaseLabel* fOwner;
};

// The data object: where data-bound items take their values from.
class LAVIX_API TLVXData {
public:
    explicit TLVXData(TLVXBaseLabel* owner) : fOwner(owner) {}
    // Drops the data link and the sources (JSON text, CSV file name).
    void ClearSource();
    void ClearValueLists() {}
    void ClearAskList() {}

    TLVXBaseLabel* fOwner;
    bool fLinkData = false;
    std::string fJson;
    std::string fCsvFileName;
};

// How labels are printed: repetition, orientation, copies.
class LAVIX_API TLVXBasePrintInfo {
public:
    explicit TLVXBasePrintInfo(TLVXBaseLabel* owner) : fOwner(owner) {}
    TLVXBaseLabel* fOwner;
    std::int32_t fNumLabels = 0;
    std::int32_t fRepetition = 1;
    std::uint8_t fPrinterOrientation = 0;
    std::int32_t fCopies = 1;
};

}  // namespace Kel::Base
