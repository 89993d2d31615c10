// The snap points shared by the segment kinds: vertices, segment midpoints
// and perpendicular feet.
#include <algorithm>
#include <cstdlib>

#include "core/geometry/draw2d.h"
#include "document/base_item.h"

namespace Kel::Base {

using Types::TKELItemType;
using Types::TKELPto;

namespace {

// True when (cx, cy) lies inside the square of half-side gap around (x, y), edges included.
bool InWindow(std::int64_t x, std::int64_t y, std::int64_t gap, std::int64_t cx, std::int64_t cy) {
    return std::llabs(x - cx) <= gap && std::llabs(y - cy) <= gap;
}

// Stores the snapped point in ref and marks it as a rectangle reference. It always returns true so
// that callers can chain it with &&.
bool Found(Types::TKELRef& ref, std::int64_t cx, std::int64_t cy) {
    ref.bX = cx;
    ref.bY = cy;
    ref.FindRef(Types::TKERefType::rtyRect);
    return true;
}

}  // namespace

// Only line, arrow-line, polyline and polygon items snap; every other kind returns false. Points
// and segments are tried in point order, and the first match wins.
bool TLVXBaseItem::CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                              Types::TKELRef& ref) const {
    using Types::TKELSnap;
    std::size_t count = fPoints.size();
    switch (fItemType) {
        case TKELItemType::itLine: case TKELItemType::itArrowLine:
            // An arrow line's further points only frame its caption.
            count = std::min<std::size_t>(count, 2);
            break;
        case TKELItemType::itPolyLine: case TKELItemType::itPolygon:
            break;
        default:
            return false;
    }
    const bool polygon = fItemType == TKELItemType::itPolygon;
    const auto& p = fPoints;
    switch (snap) {
        case TKELSnap::snEnd:
            for (std::size_t i = 0; i < count; ++i)
                if (InWindow(x, y, gap, p[i].bX, p[i].bY)) return Found(ref, p[i].bX, p[i].bY);
            return false;
        case TKELSnap::snMiddle: {
            auto middle = [&](const TKELPto& a, const TKELPto& b) {
                // The midpoint is computed as a + (b - a) / 2, which rounds toward a. From 0 to 5
                // it gives 2, and from 5 to 0 it gives 3.
                const std::int64_t cx = a.bX + (b.bX - a.bX) / 2;
                const std::int64_t cy = a.bY + (b.bY - a.bY) / 2;
                return InWindow(x, y, gap, cx, cy) && Found(ref, cx, cy);
            };
            for (std::size_t i = 1; i < count; ++i)
                if (middle(p[i - 1], p[i])) return true;
            // Only a polygon has the closing segment from the last point back to the first.
            return polygon && count >= 2 && middle(p[count - 1], p[0]);
        }
        case TKELSnap::snPerpendicular: {
            // Needs the previous point in lbX and lbY; the pair (-1, -1) is taken as no previous
            // point.
            if (ref.lbX == -1 && ref.lbY == -1) return false;
            // Worked relative to the pointer: the foot comes back in 32 bits,
            // and any foot that could match lies within gap of the pointer.
            auto foot = [&](const TKELPto& a, const TKELPto& b) {
                std::int32_t fx = 0, fy = 0;
                if (!Utils::TDraw2D::LinePerpenFromPoint(a.bX - x, a.bY - y, b.bX - x, b.bY - y, ref.lbX - x,
                                                         ref.lbY - y, true, fx, fy))
                    return false;
                // The foot comes back relative to the pointer, so the window test is made at the
                // origin and the pointer is added back before storing the point in ref.
                return InWindow(0, 0, gap, fx, fy) && Found(ref, x + fx, y + fy);
            };
            for (std::size_t i = 1; i < count; ++i)
                if (foot(p[i - 1], p[i])) return true;
            // The closing edge needs three points, since with two it would repeat the only
            // segment.
            return polygon && count >= 3 && foot(p[count - 1], p[0]);
        }
        default:
            return false;
    }
}

}  // namespace Kel::Base
