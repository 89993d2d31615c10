/*
 * Overlap and union of base-unit rectangles write into an out-parameter and report whether the
 * result has area. Intersect, Union and the * and + operators wrap them by value. ExtentOf builds
 * a bounding box from a point array.
 */
#include "core/rect.h"

#include <algorithm>

namespace Kel::Types {

bool TKELRect::IntersectRect(TKELRect& result, const TKELRect& a, const TKELRect& b) noexcept {
    // Example: (0,0,10,10) and (5,5,20,20) give (5,5,10,10), while (0,0,5,5) and (5,0,9,5) give
    // Left = Right = 5, so rectangles that only share an edge collapse to all zeros.
    result = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
              std::min(a.Bottom, b.Bottom)};
    if (result.IsEmpty()) {
        result = Empty();
        return false;
    }
    return true;
}

bool TKELRect::UnionRect(TKELRect& result, const TKELRect& a, const TKELRect& b) noexcept {
    // An empty a is not skipped: its corners still widen the result when b has area.
    result = a;
    if (!b.IsEmpty()) {
        result.Left = std::min(result.Left, b.Left);
        result.Top = std::min(result.Top, b.Top);
        result.Right = std::max(result.Right, b.Right);
        result.Bottom = std::max(result.Bottom, b.Bottom);
    }
    if (result.IsEmpty()) {
        result = Empty();
        return false;
    }
    return true;
}

TKELRect TKELRect::Intersect(const TKELRect& a, const TKELRect& b) noexcept {
    TKELRect r;
    IntersectRect(r, a, b);
    return r;
}

TKELRect TKELRect::ExtentOf(std::span<const TKELPto> points) noexcept {
    if (points.empty()) return EmptyRect();
    // Seeding with the first point keeps an all-negative point set from being widened to include
    // 0.
    TKELRect r(points[0].bX, points[0].bY, points[0].bX, points[0].bY);
    for (const auto& p : points) {
        r.Left = std::min(r.Left, p.bX);
        r.Top = std::min(r.Top, p.bY);
        r.Right = std::max(r.Right, p.bX);
        r.Bottom = std::max(r.Bottom, p.bY);
    }
    return r;
}

TKELRect TKELRect::Union(const TKELRect& a, const TKELRect& b) noexcept {
    TKELRect r;
    UnionRect(r, a, b);
    return r;
}

}  // namespace Kel::Types
