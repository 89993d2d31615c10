#include "document/base_item.h"

namespace Kel::Base {

using Types::TKELItemType;
using Types::TKELRect;

// --------------------------------------------------------------- TLVXBasePoint

TLVXBasePoint::TLVXBasePoint(TLVXBaseLabel* document) : TLVXBaseItem(document, TKELItemType::itPoint) {
    SetID("Point");
}

Types::TKELBase TLVXBasePoint::CenterPoint() const {
    const auto p = GetPoint(1);
    return {p.bX, p.bY};
}

bool TLVXBasePoint::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool) {
    const auto p = GetPoint(1);
    return p.bX - gap < x && x < p.bX + gap && p.bY - gap < y && y < p.bY + gap;
}

void TLVXBasePoint::UpdateBounds() {
    constexpr std::int64_t kHalfSize = 500;  // 0.5 mm around the point
    const auto p = GetPoint(1);
    fBoundsRect = TKELRect(p.bX - kHalfSize, p.bY - kHalfSize, p.bX + kHalfSize, p.bY + kHalfSize);
}

}  // namespace Kel::Base
