#pragma once

// The objects that describe the page of every document: settings of links,
// the background surface. The measure has its own header.

#include <cstdint>
#include <string>

#include "core/colors.h"
#include "core/enums.h"
#include "core/export.h"

namespace Kel::Base {

class TLVXBaseLabel;

// The look of link terminals and the gap kept between links and shapes.
class LAVIX_API TLVXSettings {
public:
    explicit TLVXSettings(TLVXBaseLabel* owner) : fOwner(owner) {}
    void Assign(const TLVXSettings& other);

    TLVXBaseLabel* fOwner;
    Types::TAlphaColor fTermColor = Types::kOpaqueBlack;
    Types::TAlphaColor fFillTermColor = Types::kOpaqueWhite;
    std::int32_t fTermSize = 2500;  // base units
    std::int32_t fLinkGap = 5000;   // base units
};

// The background painted behind the label.
class LAVIX_API TLVXBackSurf {
public:
    explicit TLVXBackSurf(TLVXBaseLabel* owner, bool createImage = true)
        : fOwner(owner), fCreateImage(createImage) {}
    void Assign(const TLVXBackSurf& other);

    TLVXBaseLabel* fOwner;
    Types::TKELBackStyle fStyle = Types::TKELBackStyle::biNone;
    Types::TAlphaColor fColor = Types::kOpaqueWhite;
    Types::TAlphaColor fToColor = Types::kOpaqueWhite;
    Types::TAlphaColor fAlignColor = 0xFFFF0000u;
    std::string fFileName;
    std::int32_t fAlignLeft = 0;
    std::int32_t fAlignTop = 0;
    bool fShowAlign = false;
    bool fPrint = false;
    bool fChangingAlign = false;
    bool fDrawAlign = false;
    bool fNeedPaint = false;
    bool fCreateImage = true;
};

}  // namespace Kel::Base
