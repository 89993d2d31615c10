#include "document/base_item.h"
#include "document/base_label.h"

#include <limits>

namespace Kel::Base {

using Types::TKELItemType;
using Types::TKELRect;

// --------------------------------------------------------------- TLVXBasePoint

TLVXBasePoint::TLVXBasePoint(TLVXBaseLabel* document) : TLVXBaseItem(document, TKELItemType::itPoint) {
    // Only one point can be called "Point" where names are unique; the next
    // ones keep their numbered name instead of failing to be created.
    // Named directly: a point being built has no name to undo, and a
    // recorded one would precede its creation in the undo group, so that
    // undoing the creation would first free the point and then rename it.
    if (!document->GetOptions().Contains(Types::TLavixOption::loUniqueID) || !document->RepeatID("Point", this))
        fID = "Point";
}

Types::TKELBase TLVXBasePoint::CenterPoint() const {
    const auto p = GetPoint(1);
    return {p.bX, p.bY};
}

bool TLVXBasePoint::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool) {
    const auto p = GetPoint(1);
    return p.bX - gap < x && x < p.bX + gap && p.bY - gap < y && y < p.bY + gap;
}

Types::TKELBase TLVXBasePoint::LinkPoint(std::int16_t) const { return CenterPoint(); }

bool TLVXBasePoint::CheckLink(std::int64_t x, std::int64_t y, Types::TKELink& link) {
    constexpr std::int64_t kReach = 1000;  // 1 mm
    const auto p = GetPoint(1);
    if (!(p.bX - kReach < x && x < p.bX + kReach && p.bY - kReach < y && y < p.bY + kReach)) return false;
    // The record holds 32-bit coordinates.
    constexpr auto kLow = std::numeric_limits<std::int32_t>::min();
    constexpr auto kHigh = std::numeric_limits<std::int32_t>::max();
    if (p.bX < kLow || p.bX > kHigh || p.bY < kLow || p.bY > kHigh) return false;
    link.ID = fInID;
    link.SetPos(0);
    link.bX = static_cast<std::int32_t>(p.bX);
    link.bY = static_cast<std::int32_t>(p.bY);
    return true;
}

void TLVXBasePoint::UpdateBounds() {
    constexpr std::int64_t kHalfSize = 500;  // 0.5 mm around the point
    const auto p = GetPoint(1);
    fBoundsRect = TKELRect(p.bX - kHalfSize, p.bY - kHalfSize, p.bX + kHalfSize, p.bY + kHalfSize);
}

}  // namespace Kel::Base
