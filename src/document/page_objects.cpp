#include "document/page_objects.h"

namespace Kel::Base {

void TLVXSettings::Assign(const TLVXSettings& other) {
    fTermColor = other.fTermColor;
    fFillTermColor = other.fFillTermColor;
    fTermSize = other.fTermSize;
    fLinkGap = other.fLinkGap;
}

void TLVXBackSurf::Assign(const TLVXBackSurf& other) {
    TLVXBaseLabel* owner = fOwner;
    const bool createImage = fCreateImage;
    *this = other;
    fOwner = owner;  // an assigned surface stays with its own document
    fCreateImage = createImage;
}

}  // namespace Kel::Base
