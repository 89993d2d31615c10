// The handles of one item, by kind: what the host draws on a selected item
// and what the editor grabs to reshape it.
#include "document/base_item.h"

namespace Kel::Base {

using Types::TKELItemType;
using Types::TKELSelType;

// Appends this item's handles to the list without clearing it, since FillSelPoints gathers every
// selected item into one list. Each handle records the item, a position and a value. For vertex
// handles that value is the 1-based point index, which PickHandle passes on to the move.
void TLVXBaseItem::FillHandles(std::vector<Types::TKESelectionValue>& handles, bool single) const {
    auto add = [&](TKELSelType type, std::int64_t x, std::int64_t y, std::int64_t value = 0) {
        // The handle stores a non-const item pointer so the editor can change the item later.
        handles.push_back({type, const_cast<TLVXBaseItem*>(this), x, y, value, 0});
    };
    auto vertex = [&](TKELSelType type, std::int32_t i) { add(type, GetPoint(i).bX, GetPoint(i).bY, i); };
    const auto& b = fBoundsRect;
    // The centre is half the span from the left edge. Left 10 and Right 31 give cx 20.
    const std::int64_t cx = b.Left + (b.Right - b.Left) / 2;
    const std::int64_t cy = b.Top + (b.Bottom - b.Top) / 2;
    switch (fItemType) {
        case TKELItemType::itPoint: case TKELItemType::itSymbol:
            vertex(TKELSelType::stPoint, 1);
            return;
        case TKELItemType::itLine: case TKELItemType::itArrowLine: case TKELItemType::itPolyText:
        case TKELItemType::itDim: case TKELItemType::itBarcode: case TKELItemType::itPDF417:
        case TKELItemType::itDataMatrix: case TKELItemType::itQRCode:
            vertex(TKELSelType::stPoint, 1);
            vertex(TKELSelType::stPoint, 2);
            return;
        case TKELItemType::itPolyLine: case TKELItemType::itPolygon: case TKELItemType::itLink:
            for (std::int32_t i = 1; i <= NumPoints(); ++i) vertex(TKELSelType::stPolyPoint, i);
            return;
        case TKELItemType::itBezier:
            // A curve's start, then two control points and an end per segment.
            for (std::int32_t i = 1; i <= NumPoints(); ++i)
                vertex((i - 1) % 3 == 0 ? TKELSelType::stBezier : TKELSelType::stBezierCtrl, i);
            return;
        case TKELItemType::itArc: case TKELItemType::itEllipse:
            add(TKELSelType::stCenter, cx, cy);
            // With several items selected, arcs and ellipses offer only their centre, which moves
            // the selection.
            if (!single) return;
            add(TKELSelType::stRadioX, b.Right, cy);
            add(TKELSelType::stRadioY, cx, b.Bottom);
            return;
        case TKELItemType::itCircle: case TKELItemType::itLevel: case TKELItemType::itSector:
            add(TKELSelType::stCenter, cx, cy);
            if (single) add(TKELSelType::stRadio, b.Right, cy);
            return;
        case TKELItemType::itText:
            // Text handles sit on the corners of its bounds, indexed 1 and 2 like vertices.
            add(TKELSelType::stPoint, b.Left, b.Top, 1);
            add(TKELSelType::stPoint, b.Right, b.Bottom, 2);
            return;
        default:
            break;
    }
    // With several items selected, the four corners are fixed handles. MoveOfHandle maps these to
    // a whole-selection move, so they cannot resize the item.
    if (!single) {
        add(TKELSelType::stFixedRect, b.Left, b.Top);
        add(TKELSelType::stFixedRect, b.Right, b.Top);
        add(TKELSelType::stFixedRect, b.Left, b.Bottom);
        add(TKELSelType::stFixedRect, b.Right, b.Bottom);
        return;
    }
    // A lone item gets eight sizing handles for MoveBaseSize, plus a centre handle that drags it
    // whole.
    add(TKELSelType::stSizeRectNW, b.Left, b.Top);
    add(TKELSelType::stSizeRectN, cx, b.Top);
    add(TKELSelType::stSizeRectNE, b.Right, b.Top);
    add(TKELSelType::stSizeRectW, b.Left, cy);
    add(TKELSelType::stSizeRectE, b.Right, cy);
    add(TKELSelType::stSizeRectSW, b.Left, b.Bottom);
    add(TKELSelType::stSizeRectS, cx, b.Bottom);
    add(TKELSelType::stSizeRectSE, b.Right, b.Bottom);
    add(TKELSelType::stRect, cx, cy);
}

}  // namespace Kel::Base
