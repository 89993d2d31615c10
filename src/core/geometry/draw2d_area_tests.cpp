// Area tests of TDraw2D: does a segment, an arc or an ellipse touch a rectangle.

#include <cmath>
#include <utility>

#include "core/geometry/draw2d.h"
#include "core/geometry/draw2d_detail.h"

namespace Kel::Utils {

using namespace draw2d_detail;
using Types::TKELRect;

namespace {

// Rectangles are inclusive on all sides and may come with their corners in
// either order.
struct Box {
    double left, top, right, bottom;

    // Orders each pair of corners, so a rectangle with Left 10 and Right 2 becomes left 2, right
    // 10, and every later test can assume left <= right and top <= bottom.
    explicit Box(const TKELRect& r)
        : left(static_cast<double>(std::min(r.Left, r.Right))),
          top(static_cast<double>(std::min(r.Top, r.Bottom))),
          right(static_cast<double>(std::max(r.Left, r.Right))),
          bottom(static_cast<double>(std::max(r.Top, r.Bottom))) {}

    // Inclusive on every side, so a point lying on an edge or a corner counts as inside.
    bool Contains(double x, double y) const {
        return left <= x && x <= right && top <= y && y <= bottom;
    }
};

// Returns the two values in ascending order, so the slab tests below need not know which way the
// segment runs.
std::pair<double, double> Sorted(double a, double b) {
    return a <= b ? std::pair{a, b} : std::pair{b, a};
}

}  // namespace

// Reports true when the segment touches the box. An end inside the box decides at once. Vertical
// and horizontal segments take their own branches because the slab division below would divide by
// zero.
bool TDraw2D::RectangleIntersectLine(int64 x1, int64 y1, int64 x2, int64 y2,
                                     const TKELRect& aRect) noexcept {
    const Box box(aRect);
    const double ax = static_cast<double>(x1), ay = static_cast<double>(y1);
    const double bx = static_cast<double>(x2), by = static_cast<double>(y2);
    if (box.Contains(ax, ay) || box.Contains(bx, by)) return true;
    // A vertical segment touches when its x lies within the box and its y-range overlaps the box's
    // y-range.
    if (x1 == x2) {
        const auto [lo, hi] = Sorted(ay, by);
        return box.left <= ax && ax <= box.right && lo <= box.bottom && hi >= box.top;
    }
    // A horizontal segment mirrors the vertical case with the axes swapped.
    if (y1 == y2) {
        const auto [lo, hi] = Sorted(ax, bx);
        return box.top <= ay && ay <= box.bottom && lo <= box.right && hi >= box.left;
    }
    // Clip: the parameter intervals where the line is within the x and y slabs.
    const auto [tx0, tx1] = Sorted((box.left - ax) / (bx - ax), (box.right - ax) / (bx - ax));
    // The parameters where the infinite line crosses the top and bottom edges, in ascending order.
    const auto [ty0, ty1] = Sorted((box.top - ay) / (by - ay), (box.bottom - ay) / (by - ay));
    // The line is inside both slabs only from the later entry to the earlier exit. For example
    // (0,0) to (10,10) against a box 4..6 on both axes gives 0.4 for both entries and 0.6 for both
    // exits.
    const double enter = std::max(tx0, ty0);
    const double leave = std::min(tx1, ty1);
    // Both conditions hold together only when the shared interval is non-empty and overlaps the
    // segment's own range [0, 1].
    return enter <= leave && enter <= 1.0 && leave >= 0.0;
}

// Reports true when an arc end lies in the box or a side of the box crosses the circle at an angle
// that lies on the arc.
bool TDraw2D::ArcIntersectsRect(double CenterX, double CenterY, double Radius,
                                double StartAngle, double EndAngle,
                                const TKELRect& Rect) noexcept {
    const Box box(Rect);
    const double start = NormalizeAngle(StartAngle);
    const double end = NormalizeAngle(EndAngle);
    for (const double a : {start, end})
        if (box.Contains(CenterX + Radius * std::cos(a), CenterY + Radius * std::sin(a)))
            return true;

    // When the normalized end is below the start, the arc passes through angle zero, so the end is
    // lifted one turn. For example start 5.5 and end 0.5 give 0.5 + 2 pi.
    const double endUnwrapped = end < start ? end + kTwoPi : end;
    // Angles below the start are lifted one turn, so 0.2 compares as 0.2 + 2 pi against the span
    // from start to the unwrapped end.
    const auto onArc = [&](double a) {
        a = NormalizeAngle(a);
        if (a < start) a += kTwoPi;
        return start <= a && a <= endUnwrapped;
    };
    // The first corner is repeated at the end so that corners[i + 1] closes the fourth side.
    const double corners[5][2] = {{box.left, box.top},
                                  {box.right, box.top},
                                  {box.right, box.bottom},
                                  {box.left, box.bottom},
                                  {box.left, box.top}};
    for (int i = 0; i < 4; ++i) {
        const double sx = corners[i][0], sy = corners[i][1];
        const double dx = corners[i + 1][0] - sx, dy = corners[i + 1][1] - sy;
        // Coefficients of |S + t D - C|^2 = R^2, whose roots with t in [0, 1] are where the side
        // meets the circle.
        const double a = dx * dx + dy * dy;
        if (a == 0.0) continue;  // a degenerate rectangle's side of no length
        const double fx = sx - CenterX, fy = sy - CenterY;
        const double b = 2.0 * (fx * dx + fy * dy);
        const double c = fx * fx + fy * fy - Radius * Radius;
        const double disc = b * b - 4.0 * a * c;
        // A negative discriminant means the side's line misses the circle entirely.
        if (disc < 0.0) continue;
        const double root = std::sqrt(disc);
        for (const double t : {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)}) {
            if (t < 0.0 || t > 1.0) continue;
            if (onArc(std::atan2(sy + t * dy - CenterY, sx + t * dx - CenterX))) return true;
        }
    }
    return false;
}

bool TDraw2D::EllipseIntersectsRect(int64 CenterX, int64 CenterY, double RadiusX,
                                    double RadiusY, const TKELRect& Rect) noexcept {
    // The negated comparisons also reject NaN radii, because every comparison with NaN is false.
    if (!(RadiusX >= 0.0) || !(RadiusY >= 0.0)) return false;
    const Box box(Rect);
    const double cx = static_cast<double>(CenterX), cy = static_cast<double>(CenterY);
    // With both radii zero the ellipse is a single point.
    if (RadiusX == 0.0 && RadiusY == 0.0) return box.Contains(cx, cy);

    // Quick rejection by a padded bounding box. For example cx 10 and RadiusX 2.5 give eLeft 8 and
    // eRight 13.
    const double eLeft = cx - std::floor(RadiusX), eRight = cx + std::ceil(RadiusX);
    const double eTop = cy - std::floor(RadiusY), eBottom = cy + std::ceil(RadiusY);
    if (eRight < box.left || eLeft > box.right || eBottom < box.top || eTop > box.bottom)
        return false;

    // The rectangle's point nearest the centre decides.
    const double qx = std::clamp(cx, box.left, box.right);
    const double qy = std::clamp(cy, box.top, box.bottom);
    // A zero x-radius makes the ellipse a vertical segment, which the nearest point must meet at
    // the centre's x.
    if (RadiusX == 0.0) return qx == cx && std::fabs(qy - cy) <= RadiusY;
    if (RadiusY == 0.0) return qy == cy && std::fabs(qx - cx) <= RadiusX;
    // For example a centre at (0,0) with radii 4 and 2 and a box x 3..5, y 1..3 gives q = (3,1),
    // and 0.5625 + 0.25 <= 1, so the result is true.
    return Sq((qx - cx) / RadiusX) + Sq((qy - cy) / RadiusY) <= 1.0;
}

}  // namespace Kel::Utils
