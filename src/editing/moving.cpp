// Moving and resizing the selection, by the pointer, the arrow keys or onto
// the grid. Each command is one undo step.
#include <algorithm>
#include <cstdlib>

#include "core/rounding.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "editing/commands.h"
#include "editing/eligibility.h"
#include "editing/move_bracket.h"

namespace Kel::Base {

using Types::TKELMoveOpt;

void TLVXBaseLabel::FinishMove(bool refLines, bool resized) {
    for (auto* item : fSelection)
        if (resized || DependsOnOthers(item->GetItemType())) item->CalcValues(resized ? 1 : 2);
    for (auto* link : fLinks) link->CalcValues(2);
    if (refLines) FillRefLines();
    FillSelPoints();
}

bool TLVXBaseLabel::MoveBaseSelection(std::int64_t dx, std::int64_t dy, bool refLines, bool checkBounds) {
    if (fSelection.empty()) return false;
    if (checkBounds)
        for (const auto* item : fSelection) item->CheckBaseBoundsMove(dx, dy, TKELMoveOpt::moAll);
    if (dx == 0 && dy == 0) return false;
    TOwnUpdateBracket step(*this);
    for (auto* item : fSelection) item->BaseMove(dx, dy, 0, 0, TKELMoveOpt::moAll, true);
    FinishMove(refLines, false);
    return true;
}

bool TLVXBaseLabel::MoveSelection(double dx, double dy, bool refLines, bool checkBounds) {
    if (checkBounds)
        for (const auto* item : fSelection) item->BoundsMove(dx, dy);
    // Paper millimetres to base units at the drawing scale.
    const double scale = static_cast<double>(DrawScale()) * 1000.0;
    const bool moved = MoveBaseSelection(Utils::Round(dx * scale), Utils::Round(dy * scale), refLines, false);
    if (moved) ChangeValue(Types::TKEChange::chPropItem);
    return moved;
}

bool TLVXBaseLabel::MoveBaseSize(std::int64_t dx, std::int64_t dy, std::int64_t x, std::int64_t y,
                                 TKELMoveOpt moveOp, bool refLines, bool checkBounds) {
    if (fSelection.empty()) return false;
    if (moveOp == TKELMoveOpt::moAll) return MoveBaseSelection(dx, dy, refLines, checkBounds);
    if (checkBounds)
        for (const auto* item : fSelection) item->CheckBaseBoundsMove(dx, dy, moveOp);
    if (dx == 0 && dy == 0 && x < 0 && y < 0) return false;
    TOwnUpdateBracket step(*this);
    for (auto* item : fSelection) {
        // A side or corner move records nothing by itself: the points are
        // kept first, so that the resize undoes like a move.
        TLVXElePosCmd::AddCommand(item);
        item->BaseMove(dx, dy, x, y, moveOp, true);
        item->StateUpdate();
    }
    FinishMove(refLines, true);
    return true;
}

bool TLVXBaseLabel::MoveSize(double value, TKELMoveOpt moveOp, bool refLines, bool checkBounds) {
    const std::int64_t base = Utils::Round(value * static_cast<double>(DrawScale()) * 1000.0);
    const bool horizontal = moveOp == TKELMoveOpt::moLeft || moveOp == TKELMoveOpt::moRight;
    const bool moved = MoveBaseSize(horizontal ? base : 0, horizontal ? 0 : base, -1, -1, moveOp, refLines,
                                    checkBounds);
    if (moved) ChangeValue(Types::TKEChange::chPropItem);
    return moved;
}

bool TLVXBaseLabel::MoveBaseGridSelection(std::int64_t gridX, std::int64_t gridY, bool refLines) {
    if (fSelection.empty()) return false;
    // The displacement that puts a side on the nearest grid line.
    auto toGrid = [](std::int64_t v, std::int64_t step) -> std::int64_t {
        if (step <= 0) return 0;
        const std::int64_t below = v - (((v % step) + step) % step);
        return (v - below) * 2 < step ? below - v : below + step - v;
    };
    // Per axis: nothing when any item is already on the grid, else the
    // shortest of the displacements, so that no item passes its line.
    auto common = [&](bool xAxis) -> std::int64_t {
        std::int64_t best = 0;
        bool first = true;
        for (const auto* item : fSelection) {
            const auto& b = item->BoundsRect();
            const std::int64_t d = xAxis ? toGrid(b.Left, gridX) : toGrid(b.Top, gridY);
            if (d == 0) return 0;
            if (first || std::llabs(d) < std::llabs(best)) best = d;
            first = false;
        }
        return best;
    };
    const std::int64_t dx = common(true);
    const std::int64_t dy = common(false);
    if (dx == 0 && dy == 0) return false;
    return MoveBaseSelection(dx, dy, refLines, false);
}

bool TLVXBaseLabel::MoveBasePoint(std::int32_t index, std::int64_t x, std::int64_t y) {
    if (fSelection.size() != 1) return false;
    TLVXBaseItem* item = fSelection.front();
    if (index < 1 || index > item->NumPoints()) return false;
    const auto now = item->GetPoint(index);
    if (now.bX == x && now.bY == y) return false;
    TOwnUpdateBracket step(*this);
    TLVXElePosCmd::AddCommand(item);
    item->SetBase(index, x, y);
    item->UpdatePoints();
    item->StateUpdate();
    FinishMove(false, true);
    return true;
}

}  // namespace Kel::Base
