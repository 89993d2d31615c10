// Drags of the editor: the selection, a side or corner, one handle, and
// the keyboard's steps. A pointer drag, from its press to its release, is
// one undo step however many moves it takes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/numbers.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "editing/actions.h"
#include "editing/commands.h"
#include "editing/move_bracket.h"

namespace Kel::Base {

using Types::TKEChange;
using Types::TKELEdAction;
using Types::TKELItemType;
using Types::TKELMoveOpt;
using Types::TKELMoveType;
using Types::TKELSelType;
using Utils::TAct;

namespace {

// Maps the eight compass moves of a side or corner handle to the side that MoveBaseSize resizes.
// Any other move returns false and leaves option untouched, which sends DragBy on to its switch
// over point, object and radius moves.
bool SideOf(TKELMoveType type, TKELMoveOpt& option) {
    switch (type) {
        case TKELMoveType::mtNW: option = TKELMoveOpt::moTopLeft; return true;
        case TKELMoveType::mtN: option = TKELMoveOpt::moTop; return true;
        case TKELMoveType::mtNE: option = TKELMoveOpt::moTopRight; return true;
        case TKELMoveType::mtW: option = TKELMoveOpt::moLeft; return true;
        case TKELMoveType::mtE: option = TKELMoveOpt::moRight; return true;
        case TKELMoveType::mtSW: option = TKELMoveOpt::moBotLeft; return true;
        case TKELMoveType::mtS: option = TKELMoveOpt::moBottom; return true;
        case TKELMoveType::mtSE: option = TKELMoveOpt::moBotRight; return true;
        default: return false;
    }
}

// Turns the kind of handle under the pointer into the move a drag will make. Plain and size points
// both move a vertex. Centre, rectangle and fixed handles drag the whole selection. A kind with no
// move gives mtNone, which PickHandle skips so that a handle beneath it can still be taken.
TKELMoveType MoveOfHandle(TKELSelType type) {
    switch (type) {
        case TKELSelType::stPoint: case TKELSelType::stSizePoint: return TKELMoveType::mtPoint;
        case TKELSelType::stPolyPoint: return TKELMoveType::mtPolyPoint;
        case TKELSelType::stBezier: return TKELMoveType::mtBezier;
        case TKELSelType::stBezierCtrl: return TKELMoveType::mtBezierCtrl;
        case TKELSelType::stSizeRectNW: return TKELMoveType::mtNW;
        case TKELSelType::stSizeRectN: return TKELMoveType::mtN;
        case TKELSelType::stSizeRectNE: return TKELMoveType::mtNE;
        case TKELSelType::stSizeRectW: return TKELMoveType::mtW;
        case TKELSelType::stSizeRectE: return TKELMoveType::mtE;
        case TKELSelType::stSizeRectSW: return TKELMoveType::mtSW;
        case TKELSelType::stSizeRectS: return TKELMoveType::mtS;
        case TKELSelType::stSizeRectSE: return TKELMoveType::mtSE;
        case TKELSelType::stRadio: return TKELMoveType::mtRadio;
        case TKELSelType::stRadioX: return TKELMoveType::mtRadioX;
        case TKELSelType::stRadioY: return TKELMoveType::mtRadioY;
        case TKELSelType::stArc: return TKELMoveType::mtArc;
        case TKELSelType::stArcLink: return TKELMoveType::mtLinkCurve;
        case TKELSelType::stDispWidth: return TKELMoveType::mtDispWidth;
        case TKELSelType::stCenter: case TKELSelType::stCenterCircle: case TKELSelType::stRect:
        case TKELSelType::stFixedRect: case TKELSelType::stFixedPoint:
            return TKELMoveType::mtObjects;
        default:
            return TKELMoveType::mtNone;
    }
}

// Kinds whose points 1 and 2 are opposite corners of a box around a centre, which is what lets
// DragRadius rebuild them from a centre and radii.
bool IsRoundKind(TKELItemType t) {
    return t == TKELItemType::itCircle || t == TKELItemType::itEllipse || t == TKELItemType::itSector ||
           t == TKELItemType::itLevel;
}

// Limits v to ±2^53, the range in which every integer is exact in a double, then rounds half away
// from zero. So 3.5 gives 4, and an infinite distance gives 2^53 instead of overflowing the
// conversion.
std::int64_t Clamp(double v) {
    constexpr double kMax = static_cast<double>(std::int64_t{1} << 53);
    return static_cast<std::int64_t>(std::llround(std::clamp(v, -kMax, kMax)));
}

}  // namespace

// The hit test is a square, not a circle: with gap 3, a press at (8, 14) takes a handle at (10,
// 12). It works only on an editable document in the selection action.
bool TLVXBaseLabel::PickHandle(std::int64_t x, std::int64_t y, std::int64_t gap) {
    FocusActions();
    if (!fEditable || TAct::CurAction() != TKELEdAction::eaSelection) return false;
    // The handle drawn last lies on top.
    for (auto it = fSelPoint.rbegin(); it != fSelPoint.rend(); ++it) {
        if (std::llabs(it->X - x) > gap || std::llabs(it->Y - y) > gap) continue;
        const TKELMoveType type = MoveOfHandle(it->SelType);
        if (type == TKELMoveType::mtNone) continue;
        // Value1 (the point index of a vertex handle) is clamped to 0..32767 to fit the 16-bit
        // move position.
        fInfo = TAct::SetMove(type, static_cast<std::int16_t>(std::clamp<std::int64_t>(it->Value1, 0, 32767)));
        ResetMultiDragState();
        // The drag is seeded with the handle's own position rather than the pointer's, so DragBy's
        // deltas carry the handle from where it stands.
        fMultiDragLastX = it->X;
        fMultiDragLastY = it->Y;
        ChangeValue(TKEChange::chCursor);
        FireInfoEvent(false);
        return true;
    }
    return false;
}

// A radius handle dragged to (x, y): the round item keeps its centre, its
// radii follow the pointer (never below one base unit).
bool TLVXBaseLabel::DragRadius(std::int64_t x, std::int64_t y) {
    // Only a lone selected item can be resized by its radius.
    if (fSelection.size() != 1) return false;
    TLVXBaseItem* item = fSelection.front();
    if (!IsRoundKind(item->GetItemType()) || item->NumPoints() < 2) return false;
    const auto p1 = item->GetPoint(1), p2 = item->GetPoint(2);
    // Centre and radii come from the box of points 1 and 2, with integer halving. For example, p1
    // (0, 0) and p2 (10, 6) give centre (5, 3), rx 5 and ry 3.
    const std::int64_t cx = p1.bX + (p2.bX - p1.bX) / 2, cy = p1.bY + (p2.bY - p1.bY) / 2;
    std::int64_t rx = std::llabs(p2.bX - p1.bX) / 2, ry = std::llabs(p2.bY - p1.bY) / 2;
    const double dx = static_cast<double>(x - cx), dy = static_cast<double>(y - cy);
    // RadioX takes only the horizontal distance, RadioY only the vertical one, and a plain radius
    // the straight distance. With the pointer at (8, 7) and centre (5, 3), dx is 3, dy is 4 and
    // the radius is 5.
    switch (TAct::MoveType()) {
        case TKELMoveType::mtRadioX: rx = Clamp(std::fabs(dx)); break;
        case TKELMoveType::mtRadioY: ry = Clamp(std::fabs(dy)); break;
        default: rx = ry = Clamp(std::hypot(dx, dy)); break;
    }
    // Every kind but the ellipse is forced back to rx in both axes, so on those kinds a RadioY
    // drag leaves the size unchanged.
    if (item->GetItemType() != TKELItemType::itEllipse) ry = rx;
    rx = std::max<std::int64_t>(rx, 1);
    ry = std::max<std::int64_t>(ry, 1);
    const std::vector<Types::TKELPto> box = {Types::TKELPto(cx - rx, cy - ry), Types::TKELPto(cx + rx, cy + ry)};
    // An unchanged box returns before anything is recorded, so DragBy counts no move.
    if (box[0] == p1 && box[1] == p2) return false;
    TOwnUpdateBracket step(*this);
    // The position command is added while the item still holds its old box.
    TLVXElePosCmd::AddCommand(item);
    item->AssignPoints(box);
    item->UpdateBounds();
    item->StateUpdate();
    // Handles are rebuilt because the radius handle sits on the new bounds.
    FillSelPoints();
    return true;
}

// Applies one pointer step of a drag. Resize and selection moves take the delta, while point and
// radius moves take the absolute position reached.
void TLVXBaseLabel::DragBy(std::int64_t dx, std::int64_t dy, std::int64_t grX, std::int64_t grY, bool refLines) {
    // The moves of one drag join the undo group of its first move: nothing
    // else records in between, so the group is still on top.
    const TLVXCmd* top = TopCommand();
    // The group is reused only while its command is still on top and no undo or redo is running.
    // An undo between two moves changes the top, so the next move opens a new group.
    if (fDragUndoGroup >= 0 && top && top->UndRedID() == fDragUndoGroup && !fUndoing && !fRedoing)
        fUnReID = fDragUndoGroup;
    // The position is accumulated from the last one, not from the item. Steps of 5 and then 3 put
    // x at the start plus 8.
    const std::int64_t x = fMultiDragLastX + dx;
    const std::int64_t y = fMultiDragLastY + dy;
    const TKELMoveType type = TAct::MoveType();
    TKELMoveOpt side = TKELMoveOpt::moAll;
    bool moved = false;
    {
        // The bracket closes at the brace, before the undo group is read back from the top
        // command.
        TOwnUpdateBracket step(*this);
        if (SideOf(type, side)) {
            moved = MoveBaseSize(dx, dy, -1, -1, side, refLines, true);
        } else {
            switch (type) {
                case TKELMoveType::mtObjects: case TKELMoveType::mtText:
                    moved = MoveBaseSelection(dx, dy, refLines, true);
                    // Grid snapping follows the free move when either grid step is positive. The
                    // drag counts as moved if either call moved.
                    if (grX > 0 || grY >= 1) moved = MoveBaseGridSelection(grX, grY, refLines) || moved;
                    break;
                case TKELMoveType::mtPoint: case TKELMoveType::mtPolyPoint: case TKELMoveType::mtBezier:
                case TKELMoveType::mtBezierCtrl: case TKELMoveType::mtArc:
                    moved = MoveBasePoint(TAct::Pos1(), x, y);
                    break;
                case TKELMoveType::mtRadio: case TKELMoveType::mtRadioX: case TKELMoveType::mtRadioY:
                    moved = DragRadius(x, y);
                    break;
                default:
                    break;
            }
        }
    }
    // The last position advances even when nothing moved, so a refused step does not pile up into
    // the next one.
    fMultiDragLastX = x;
    fMultiDragLastY = y;
    fMultiDragHasLast = true;
    // The group is taken from the command this move recorded, so the drag's later moves join it.
    if (moved && TopCommand()) fDragUndoGroup = TopCommand()->UndRedID();
    if (moved) ChangeValue(TKEChange::chPropItem);
}

// A keyboard step moves the selection at once. A pointer step acts only in the move and move-text
// actions, through DragBy. A zero step does nothing.
void TLVXBaseLabel::MoveEditor(std::int64_t dx, std::int64_t dy, std::int64_t grX, std::int64_t grY, bool refLines,
                               bool fromKeyboard) {
    FocusActions();
    if ((dx == 0 && dy == 0) || !fEditable) return;
    if (fromKeyboard) {
        // The keyboard hands its step over negated.
        bool moved = false;
        const TLVXBaseItem* first = Select();
        if ((grX > 0 || grY >= 1) && first) {
            const auto& b = first->BoundsRect();
            // With a grid, the selection moves by the distance from the first selected item's left
            // or top edge to the value AdjustGrid gives, with the direction flag taken from the
            // sign of the step. An axis with no step or no grid stays put.
            const std::int64_t gx = dx != 0 && grX > 0 ? Utils::AdjustGrid(b.Left, grX, dx < 0) - b.Left : 0;
            const std::int64_t gy = dy != 0 && grY > 0 ? Utils::AdjustGrid(b.Top, grY, dy < 0) - b.Top : 0;
            moved = MoveBaseSelection(gx, gy, refLines, true);
        } else {
            // Without a grid, the negated step is turned back into the real one.
            moved = MoveBaseSelection(-dx, -dy, refLines, true);
        }
        if (moved) ChangeValue(TKEChange::chPropItem);
        return;
    }
    const TKELEdAction action = TAct::CurAction();
    if (action != TKELEdAction::eaMove && action != TKELEdAction::eaMoveText) return;
    DragBy(dx, dy, grX, grY, refLines);
}

void TLVXBaseLabel::MoveGridEditor(std::int64_t grX, std::int64_t grY, bool refLines) {
    FocusActions();
    // ChangeValue fires only when the snap moved something.
    if (fEditable && MoveBaseGridSelection(grX, grY, refLines)) ChangeValue(TKEChange::chPropItem);
}

}  // namespace Kel::Base
