// Rotations, placement in a window, slots around segments, link curve
// control points and the chord angles of partly filled circles.

#include <cmath>
#include <initializer_list>

#include "core/geometry/draw2d.h"
#include "core/geometry/draw2d_detail.h"

namespace Kel::Utils {

using namespace draw2d_detail;
using Types::TKELAngle;
using Types::TKELk;
using Types::TKELPto;
using Types::TKELRect;
using Types::TKELSPoint;
using Types::TPoint2D;
using Types::TRectF;

namespace {

// A quarter turn of (x, y) about (cx, cy); ag90 turns counter-clockwise on
// screen (y down). T is a wide integer or a floating type.
template <class T>
void QuarterTurn(T& x, T& y, T cx, T cy, TKELAngle angle) {
    // The arithmetic is exact for integer T. Example: centre (0,0) with (10,0) and ag90 gives
    // (0,-10), which is upward on screen.
    const T dx = x - cx, dy = y - cy;
    switch (angle) {
        case TKELAngle::ag90: x = cx + dy, y = cy - dx; break;
        case TKELAngle::ag180: x = cx - dx, y = cy - dy; break;
        case TKELAngle::ag270: x = cx - dy, y = cy + dx; break;
        case TKELAngle::ag0: break;
    }
}

bool CodeIn(int code, std::initializer_list<int> codes) {
    for (const int c : codes)
        if (c == code) return true;
    return false;
}

bool CodeBetween(int code, int lo, int hi) { return lo <= code && code <= hi; }

// Link position codes at which a curve should leave horizontally first:
// right side to left side, left side to right side, or a target with its own
// numbered points (51 and above).
bool HorizontalFirst(int c1, int c2) {
    constexpr int kOwnPoints = 51;
    // The first rule covers codes of the right side going to the left side, and the second covers
    // the reverse.
    if (CodeIn(c1, {0, 5, 6, 7, 8, 9}) && CodeIn(c2, {0, 1, 13, 14, 15, 16})) return true;
    if (CodeIn(c1, {1, 13, 14, 15, 16}) && CodeIn(c2, {5, 6, 7, 8, 9})) return true;
    return c1 >= kOwnPoints || c2 >= kOwnPoints;
}

// Top side to bottom side and back: the curve leaves vertically first.
bool VerticalFirst(int c1, int c2) {
    // CurvePoints consults this only after HorizontalFirst has said no.
    return (c1 <= 5 && CodeBetween(c2, 9, 13)) || (CodeBetween(c1, 9, 13) && c2 <= 5);
}

}  // namespace

// Turns two opposite corners and then re-sorts them. A quarter turn maps an axis-aligned rectangle
// onto another axis-aligned rectangle, so the result is still Left <= Right and Top <= Bottom.
void TDraw2D::Rotate(TRectF& r, const TKELSPoint& Center, TKELAngle Angle) noexcept {
    double l = r.Left, t = r.Top, rr = r.Right, b = r.Bottom;
    QuarterTurn<double>(l, t, Center.X, Center.Y, Angle);
    QuarterTurn<double>(rr, b, Center.X, Center.Y, Angle);
    r.Left = static_cast<float>(std::min(l, rr));
    r.Right = static_cast<float>(std::max(l, rr));
    r.Top = static_cast<float>(std::min(t, b));
    r.Bottom = static_cast<float>(std::max(t, b));
}

void TDraw2D::RotatePoint(TKELk& p, const TKELk& Center, TKELAngle Angle) noexcept {
    int64 x = p.bX, y = p.bY;
    QuarterTurn<int64>(x, y, Center.bX, Center.bY, Angle);
    // The turn runs in int64, so the differences cannot overflow, and SaturateInt32 narrows the
    // result back.
    p.bX = SaturateInt32(x);
    p.bY = SaturateInt32(y);
}

void TDraw2D::RotatePoint(TKELPto& p, const TKELPto& Center, TKELAngle Angle) noexcept {
    // Uses 128 bits so that differences of int64 coordinates cannot overflow before saturation.
    int128 x = p.bX, y = p.bY;
    QuarterTurn<int128>(x, y, Center.bX, Center.bY, Angle);
    p.bX = SaturateInt64(x);
    p.bY = SaturateInt64(y);
}

// A standard rotation by degrees. With y down, a positive angle turns clockwise on screen, the
// opposite of ag90. Example: (10,0) about the origin by 90 gives (0,10). A non-finite angle leaves
// the point unchanged.
void TDraw2D::RotatePoint(int32& x, int32& y, int32 aCx, int32 aCy, double aAngle) noexcept {
    if (!std::isfinite(aAngle)) return;
    const double a = aAngle * kPi / 180.0;
    const double dx = static_cast<double>(x) - aCx, dy = static_cast<double>(y) - aCy;
    x = RoundInt32(aCx + dx * std::cos(a) - dy * std::sin(a));
    y = RoundInt32(aCy + dx * std::sin(a) + dy * std::cos(a));
}

void TDraw2D::RotatePoint(float& x, float& y, float aCx, float aCy, double aAngle) noexcept {
    if (!std::isfinite(aAngle)) return;
    const double a = aAngle * kPi / 180.0;
    const double dx = static_cast<double>(x) - aCx, dy = static_cast<double>(y) - aCy;
    x = static_cast<float>(aCx + dx * std::cos(a) - dy * std::sin(a));
    y = static_cast<float>(aCy + dx * std::sin(a) + dy * std::cos(a));
}

// Scales the original size by the smaller window-to-size ratio, which keeps the aspect ratio, and
// centres the result. Example: 200x100 in window (0,0,100,100) gives s = 0.5 and the rectangle
// (0,25,100,75). Invalid sizes return the window itself.
TKELRect TDraw2D::CenteredRect(int64 OriginalWidth, int64 OriginalHeight,
                               const TKELRect& WindowRect) noexcept {
    const int64 W = WindowRect.GetWidth(), H = WindowRect.GetHeight();
    if (OriginalWidth <= 0 || OriginalHeight <= 0 || W < 0 || H < 0) return WindowRect;
    const double s = std::min(static_cast<double>(W) / static_cast<double>(OriginalWidth),
                              static_cast<double>(H) / static_cast<double>(OriginalHeight));
    const int64 w = Round(static_cast<double>(OriginalWidth) * s);
    const int64 h = Round(static_cast<double>(OriginalHeight) * s);
    const int64 left = WindowRect.Left + (W - w) / 2;
    const int64 top = WindowRect.Top + (H - h) / 2;
    return {left, top, left + w, top + h};
}

TRectF TDraw2D::CenteredRect(float OriginalWidth, float OriginalHeight,
                             const TRectF& WindowRect) noexcept {
    const double W = WindowRect.Width(), H = WindowRect.Height();
    // The negated comparisons also send NaN inputs to the early return.
    if (!(OriginalWidth > 0.0f) || !(OriginalHeight > 0.0f) || !(W >= 0.0) || !(H >= 0.0))
        return WindowRect;
    const double s = std::min(W / OriginalWidth, H / OriginalHeight);
    const double w = OriginalWidth * s, h = OriginalHeight * s;
    const double left = WindowRect.Left + (W - w) / 2.0;
    const double top = WindowRect.Top + (H - h) / 2.0;
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + w),
            static_cast<float>(top + h)};
}

// Builds a rectangle of width Diameter along the segment, with corners in the order p1+n, p2+n,
// p2-n, p1-n, and no rounded ends. A zero-length segment gives an axis-aligned square of side
// Diameter centred on p1.
TSlotPolygon TDraw2D::CalculateSlotPolygon(double x1, double y1, double x2, double y2,
                                           double Diameter) noexcept {
    const double h = Diameter / 2.0;
    TSlotPolygon slot;
    const double len = std::hypot(x2 - x1, y2 - y1);
    if (len == 0.0 || !std::isfinite(len)) {
        slot.Corners = {TPoint2D{x1 - h, y1 - h}, TPoint2D{x1 + h, y1 - h},
                        TPoint2D{x1 + h, y1 + h}, TPoint2D{x1 - h, y1 + h}};
        return slot;
    }
    const double nx = -(y2 - y1) / len * h, ny = (x2 - x1) / len * h;
    slot.Corners = {TPoint2D{x1 + nx, y1 + ny}, TPoint2D{x2 + nx, y2 + ny},
                    TPoint2D{x2 - nx, y2 - ny}, TPoint2D{x1 - nx, y1 - ny}};
    return slot;
}

// Sorts at most the first three points by x, using three compare-and-swap steps. high is the last
// index. Equal x values keep their order because only a strictly greater x swaps. With two points
// the j < count guard leaves a single comparison.
void TDraw2D::OrderPoints(std::span<TKELPto> aPoint, int high) noexcept {
    if (high < 1) return;
    const std::size_t count =
        std::min({static_cast<std::size_t>(high) + 1, aPoint.size(), std::size_t{3}});
    const auto order = [&](std::size_t i, std::size_t j) {
        if (j < count && aPoint[i].bX > aPoint[j].bX) std::swap(aPoint[i], aPoint[j]);
    };
    order(0, 1);
    order(1, 2);
    order(0, 1);
}

// Replaces the two endpoints with the control points of an elbowed link. Example: (0,0) and
// (10,20) with a horizontal-first pair give (5,0) and (5,20). When neither rule applies, the
// points stay unchanged.
void TDraw2D::CurvePoints(int32 aPos1, int32 aPos2, TKELPto& pt1, TKELPto& pt2) noexcept {
    const int64 x1 = pt1.bX, y1 = pt1.bY, x2 = pt2.bX, y2 = pt2.bY;
    if (HorizontalFirst(aPos1, aPos2)) {
        const int64 mx = x1 + (x2 - x1) / 2;
        pt1 = {mx, y1};
        pt2 = {mx, y2};
    } else if (VerticalFirst(aPos1, aPos2)) {
        const int64 my = y1 + (y2 - y1) / 2;
        pt1 = {x1, my};
        pt2 = {x2, my};
    }
}

void TDraw2D::ArcSegment(double aUPercent, bool aVert, double& angFrom,
                         double& angTo) noexcept {
    if (!std::isfinite(aUPercent)) return;
    const double p = std::clamp(aUPercent, 0.0, 1.0);
    double from = -kPi, to = 0.0;
    if (p > 0.5) {
        const double s = std::asin(2.0 * p - 1.0);
        from = s - kPi, to = -s;
    } else if (p < 0.5) {
        const double s = std::asin(1.0 - 2.0 * p);
        from = kPi - s, to = s;
    }
    if (aVert) from -= kHalfPi, to -= kHalfPi;
    angFrom = from;
    angTo = to;
}

// Returns a start angle and a signed sweep instead of two end angles. Example: p = 0.75 gives from
// = -pi/6 and move = 4pi/3, while p = 0.25 gives from = pi/6 and move = 2pi/3. aVert shifts only
// the start, and both values are converted when degrees are asked for.
void TDraw2D::AngleSegment(double aUPercent, bool aRadian, bool aVert, double& angFrom,
                           double& angMove) noexcept {
    if (!std::isfinite(aUPercent)) return;
    const double p = std::clamp(aUPercent, 0.0, 1.0);
    double from = kPi, move = -kPi;
    if (p > 0.5) {
        const double s = std::asin(2.0 * p - 1.0);
        from = -s, move = kPi + 2.0 * s;
    } else if (p < 0.5) {
        const double s = std::asin(1.0 - 2.0 * p);
        from = s, move = kPi - 2.0 * s;
    }
    if (aVert) from -= kHalfPi;
    if (!aRadian) from *= 180.0 / kPi, move *= 180.0 / kPi;
    angFrom = from;
    angMove = move;
}

}  // namespace Kel::Utils
