// Keeping items on the label while they move or are resized.
#include "core/rounding.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/measure.h"

namespace Kel::Base {

using Types::TKELMoveOpt;

namespace {

// A move of `edge` by `delta` that stays within [0, limit]: a move towards
// a side the edge already reached (or passed) becomes 0, a longer one stops
// at the side.
std::int64_t Clamped(std::int64_t edge, std::int64_t delta, std::int64_t limit) {
    // Example: edge 90, limit 100, delta 20 gives min(20, 10) = 10; with the edge at 100 or
    // beyond, the result is 0.
    if (delta > 0) return edge >= limit ? 0 : std::min(delta, limit - edge);
    // Example: edge 10, delta -30 gives max(-30, -10) = -10.
    if (delta < 0) return edge <= 0 ? 0 : std::max(delta, -edge);
    return 0;
}

}  // namespace

// Label width and height in base units are the limits; the option tells which edge is being
// resized, and an option that names no horizontal (or vertical) side leaves dx (or dy) unchanged.
void TLVXBaseItem::CheckBaseBoundsMove(std::int64_t& dx, std::int64_t& dy, TKELMoveOpt option) const {
    const std::int64_t w = fOwner->Measure().GetSize(Types::TKELMeasureType::mtLabelWidth, true);
    const std::int64_t h = fOwner->Measure().GetSize(Types::TKELMeasureType::mtLabelHeight, true);
    const auto& b = fBoundsRect;
    const bool left = option == TKELMoveOpt::moLeft || option == TKELMoveOpt::moTopLeft ||
                      option == TKELMoveOpt::moBotLeft;
    const bool right = option == TKELMoveOpt::moRight || option == TKELMoveOpt::moTopRight ||
                       option == TKELMoveOpt::moBotRight;
    const bool top = option == TKELMoveOpt::moTop || option == TKELMoveOpt::moTopLeft ||
                     option == TKELMoveOpt::moTopRight;
    const bool bottom = option == TKELMoveOpt::moBottom || option == TKELMoveOpt::moBotLeft ||
                        option == TKELMoveOpt::moBotRight;
    // A whole-item move clamps the box by whichever edge leads the motion.
    if (option == TKELMoveOpt::moAll) {
        ClampMoveWithin(b, dx, dy);
        return;
    }
    dx = left ? Clamped(b.Left, dx, w) : right ? Clamped(b.Right, dx, w) : dx;
    dy = top ? Clamped(b.Top, dy, h) : bottom ? Clamped(b.Bottom, dy, h) : dy;
}

// The edge checked is the one facing the motion: with Right 95, width 100 and dx 10, Right is
// tested and dx becomes 5.
void TLVXBaseItem::ClampMoveWithin(const Types::TKELRect& extent, std::int64_t& dx, std::int64_t& dy) const {
    const std::int64_t w = fOwner->Measure().GetSize(Types::TKELMeasureType::mtLabelWidth, true);
    const std::int64_t h = fOwner->Measure().GetSize(Types::TKELMeasureType::mtLabelHeight, true);
    dx = Clamped(dx > 0 ? extent.Right : extent.Left, dx, w);
    dy = Clamped(dy > 0 ? extent.Bottom : extent.Top, dy, h);
}

// The delta is converted to base units through DrawScale × 1000 and then clamped; it is written
// back only when clamping changed it, so an unclamped delta keeps its exact fractional value
// instead of the rounded one.
void TLVXBaseItem::BoundsMove(double& dx, double& dy) const {
    const double scale = static_cast<double>(fOwner->DrawScale()) * 1000.0;
    std::int64_t bx = Utils::Round(dx * scale);
    std::int64_t by = Utils::Round(dy * scale);
    const std::int64_t wantX = bx, wantY = by;
    CheckBaseBoundsMove(bx, by, TKELMoveOpt::moAll);
    if (bx != wantX) dx = static_cast<double>(bx) / scale;
    if (by != wantY) dy = static_cast<double>(by) / scale;
}

}  // namespace Kel::Base
