/*
 * Places a text's box from its anchor, size, alignment and quarter turn, and finds snap points on
 * the placed box. AxesOf gives the turned reading and down unit vectors. Place steps back from the
 * anchor along those vectors by the alignment offsets to reach the unturned top-left corner, steps
 * forward by the size to the opposite corner, and orders the two corners into left, top, right and
 * bottom. Both AdjustRect overloads run Place, one in integers and one in doubles.
 */
#include "items/text/text_box.h"

#include <cstdlib>

namespace Kel::Utils {

namespace {

using Types::TKELAngle;
using Types::TKELHorzAlign;
using Types::TKELVertAlign;

// How far along the reading direction the anchor lies from the start of the
// text (0, half or all of w), and along "down" from the top (0, half, all).
template <class T>
T AlongRead(TKELHorzAlign horz, T w) {
    switch (horz) {
        // In the integer overload, halving truncates, so a width of 5 gives 2.
        case TKELHorzAlign::haCenter: return w / 2;
        case TKELHorzAlign::haRight: return w;
        default: return 0;
    }
}
template <class T>
T AlongDown(TKELVertAlign vert, T h) {
    switch (vert) {
        case TKELVertAlign::vaCenter: return h / 2;
        case TKELVertAlign::vaBottom: return h;
        default: return 0;
    }
}

// The turned box with the anchor at (ax, ay): the text's unturned top-left
// corner is anchor − a·read − d·down, the box spans w along read and h along down.
template <class T>
void Place(T ax, T ay, T w, T h, TKELHorzAlign horz, TKELVertAlign vert, TKELAngle angle, T& left, T& top, T& right,
           T& bottom) {
    const TTextAxes axes = AxesOf(angle);
    const T a = AlongRead(horz, w), d = AlongDown(vert, h);
    // For example, with ag90 the axes are read (0, -1) and down (1, 0); an anchor of (100, 100)
    // with w 40, h 10, haRight and vaTop gives a 40 and d 0, origin (100, 140) and far corner
    // (110, 100), so the box spans 100–110 across and 100–140 down.
    const T ox = ax - a * axes.readX - d * axes.downX;
    const T oy = ay - a * axes.readY - d * axes.downY;
    const T cx = ox + w * axes.readX + h * axes.downX;
    const T cy = oy + w * axes.readY + h * axes.downY;
    left = ox < cx ? ox : cx;
    right = ox < cx ? cx : ox;
    top = oy < cy ? oy : cy;
    bottom = oy < cy ? cy : oy;
}

}  // namespace

TTextAxes AxesOf(TKELAngle angle) {
    switch (angle) {
        case TKELAngle::ag90: return {0, -1, 1, 0};
        case TKELAngle::ag180: return {-1, 0, 0, -1};
        case TKELAngle::ag270: return {0, 1, -1, 0};
        // ag0 and any other value keep the unturned axes: reading along +x and down along +y.
        default: return {};
    }
}

Types::TKELRect AdjustRect(const Types::TKELRect& rect, TKELHorzAlign horz, TKELVertAlign vert, TKELAngle angle) {
    Types::TKELRect r;
    Place<std::int64_t>(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top, horz, vert, angle, r.Left,
                        r.Top, r.Right, r.Bottom);
    return r;
}

TRectF AdjustRect(const TRectF& rect, TKELHorzAlign horz, TKELVertAlign vert, TKELAngle angle) {
    TRectF r;
    Place<double>(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top, horz, vert, angle, r.Left,
                  r.Top, r.Right, r.Bottom);
    return r;
}

bool TextBoxSnap(const Types::TKELRect& box, std::int64_t anchorX, std::int64_t anchorY, std::int64_t x,
                 std::int64_t y, std::int64_t gap, Types::TKELSnap snap, Types::TKELRef& ref) {
    auto near = [&](std::int64_t cx, std::int64_t cy, Types::TKERefType marker) {
        // The test is inclusive on each axis, so a point exactly gap away still snaps.
        if (std::llabs(x - cx) > gap || std::llabs(y - cy) > gap) return false;
        ref.bX = cx;
        ref.bY = cy;
        ref.FindRef(marker);
        return true;
    };
    using Types::TKELSnap;
    using Types::TKERefType;
    switch (snap) {
        case TKELSnap::snPoint: return near(anchorX, anchorY, TKERefType::rtyRect);
        case TKELSnap::snCenter:
            return near(box.Left + (box.Right - box.Left) / 2, box.Top + (box.Bottom - box.Top) / 2,
                        TKERefType::rtyCircle);
        case TKELSnap::snEnd:
            // Corners are tried in the order top-left, top-right, bottom-right, bottom-left, and
            // the first one within gap sets ref.
            return near(box.Left, box.Top, TKERefType::rtyRect) || near(box.Right, box.Top, TKERefType::rtyRect) ||
                   near(box.Right, box.Bottom, TKERefType::rtyRect) || near(box.Left, box.Bottom, TKERefType::rtyRect);
        default: return false;
    }
}

}  // namespace Kel::Utils
