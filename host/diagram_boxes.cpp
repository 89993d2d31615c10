// Sizing boxes to their text, and choosing connection positions by side.
#include "host/diagram_boxes.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "host/text_layout.h"
#include "items/flow/flow_outline.h"

namespace Kel::Host::DiagramBoxes {

namespace {

using F2d::TKELFlowType;

// Room between the text and the part of the outline nearest to it.
constexpr double kPadX = 3000;
// Each pad is added on both sides of the text in SizedBox, so the outline gets 2 * kPadX of width
// and 2 * kPadY of height beyond the text.
constexpr double kPadY = 2000;
// SizedBox raises a box that has text to at least these sizes, so a one-word node is never smaller
// than 24000 x 10000.
constexpr std::int64_t kMinNodeWidth = 24000;
constexpr std::int64_t kMinNodeHeight = 10000;
// Shapes without text (the start and stop of an activity) stay small.
constexpr std::int64_t kBareWidth = 14000;
// These are used instead of the minimums only when the broken text has no lines.
constexpr std::int64_t kBareHeight = 8000;

// The outline size stays in doubles until Up rounds it, so the factors below lose nothing to
// truncation.
struct TSize {
    double w;
    double h;
};

// The outline box whose inside holds a w x h rectangle centred in it; the
// factors follow from where each outline cuts into its box.
TSize OutlineFor(TKELFlowType shape, double w, double h) {
    switch (shape) {
        case TKELFlowType::ftTerminator: return {w + h, h};  // ends of radius h/2
        // Bands of w/15 at each end: a 26000-wide text gives 26000 / (13/15) = 30000.
        case TKELFlowType::ftPredefined: return {w / (1.0 - 2.0 / 15.0), h};
        case TKELFlowType::ftDocument: return {w, h / (1.0 - 2.0 / 12.0)};  // the wave swings h/12
        case TKELFlowType::ftMultiDocument: {
            const double width = w / (1.0 - 4.0 / 30.0);  // two sheets of w/30 each side
            // The height first takes in the two sheets' offsets of width/30 each, then the wave;
            // with w = 26000 the width is 30000 and 4000 is added to h.
            return {width, (h + 4.0 * width / 30.0) / (1.0 - 2.0 / 12.0)};
        }
        // Corners of the text on the diamond: w/W + h/H = 1 with W = 1.8 w.
        case TKELFlowType::ftDecision: return {1.8 * w, 2.25 * h};
        case TKELFlowType::ftData:
        case TKELFlowType::ftManualOperation:
        case TKELFlowType::ftStart:
        case TKELFlowType::ftStep:
        // With w = 30000 the box is 30000 / 0.75 = 40000 wide, leaving 5000 for each slant.
        case TKELFlowType::ftEnd: return {w / (1.0 - 2.0 / 8.0), h};  // w/8 slants at each end
        case TKELFlowType::ftManualInput: return {w, h / (1.0 - 2.0 / 8.0)};
        case TKELFlowType::ftPreparation: return {1.5 * w, 1.5 * h};
        // Scaling by sqrt(2) puts the text's corners on the ellipse: (1/sqrt(2))^2 + (1/sqrt(2))^2
        // = 1.
        case TKELFlowType::ftEllipse: return {std::sqrt(2.0) * w, std::sqrt(2.0) * h};
        case TKELFlowType::ftDatabase: return {w, h / (1.0 - 4.0 / 20.0)};  // caps of h/20 bulge both ways
        // A process box, and any shape not listed, is just the padded text size.
        case TKELFlowType::ftProcess: break;
    }
    return {w, h};
}

// Rounds up, so the integer box is never smaller than the outline needs.
std::int64_t Up(double v) { return static_cast<std::int64_t>(std::ceil(v)); }

}  // namespace

TDiagramBox SizedBox(const Base::ITextMeasurer& measurer, const std::string& text, F2d::TKELFlowType shape,
                     TBoxRole role, bool opaqueLabel) {
    TDiagramBox box;
    box.text = text;
    // Labels are drawn as plain rectangles whatever shape the caller passes.
    box.shape = role == TBoxRole::brLabel ? TKELFlowType::ftProcess : shape;
    box.font.height = role == TBoxRole::brLabel ? kLabelFont : kNodeFont;
    const std::int64_t wrap = role == TBoxRole::brLabel               ? kLabelWrap
                              : shape == TKELFlowType::ftDecision ? kDecisionWrap
                                                                      : kNodeWrap;
    const TTextBlock block = BreakText(measurer, text, box.font, wrap, 1.0);
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (role == TBoxRole::brLabel) {
        // Labels get a fixed margin of 800 on each side and 400 above and below; no outline factor
        // or minimum applies.
        width = block.width + 1600;
        height = block.height + 800;
        box.outline = false;
        box.pen = kTransparent;
        box.filled = opaqueLabel;
        box.fill = Types::kOpaqueWhite;
    } else {
        const bool decision = box.shape == TKELFlowType::ftDecision;
        // A diamond gets smaller padding because OutlineFor already nearly doubles its size.
        const double w = static_cast<double>(block.width) + (decision ? 2000.0 : 2 * kPadX);
        const double h = static_cast<double>(block.height) + (decision ? 1000.0 : 2 * kPadY);
        const TSize size = OutlineFor(box.shape, w, h);
        const bool bare = block.lines.empty();
        width = std::max(Up(size.w), bare ? kBareWidth : kMinNodeWidth);
        height = std::max(Up(size.h), bare ? kBareHeight : kMinNodeHeight);
        box.fill = role == TBoxRole::brNote ? kNoteFill : kNodeFill;
        box.pen = role == TBoxRole::brNote ? kNotePen : kNodePen;
    }
    box.x2 = width;
    box.y2 = height;
    // The leftover room is split evenly to centre the text; e.g. width 40000 with text 30000 gives
    // padX 5000, and an odd remainder is rounded down.
    box.padX = (width - block.width) / 2;
    box.padY = (height - block.height) / 2;
    return box;
}

void CentreBox(TDiagramBox& box, std::int64_t cx, std::int64_t cy) {
    // The size is read before x1 and y1 move; with w = 5 and cx = 10, x1 becomes 8 and x2 becomes
    // 13.
    const std::int64_t w = box.W();
    const std::int64_t h = box.H();
    box.x1 = cx - w / 2;
    box.y1 = cy - h / 2;
    box.x2 = box.x1 + w;
    box.y2 = box.y1 + h;
}

std::int16_t SidePosition(const TDiagramBox& box, TSide side) {
    // Indexed in TSide's order top, right, bottom, left.
    static constexpr std::int16_t kMiddle[] = {3, 7, 11, 15};
    const std::int16_t wanted = kMiddle[static_cast<int>(side)];
    const Base::FlowShape::TFlowBox fb{box.x1, box.y1, box.x2, box.y2};
    if (Base::FlowShape::LinkPosition(box.shape, wanted, fb)) return wanted;
    // The offered position nearest to the middle of the side.
    const std::int64_t cx = box.x1 + box.W() / 2;
    const std::int64_t cy = box.y1 + box.H() / 2;
    // The point to come near is the middle of the wanted side, on its edge.
    const std::int64_t ix = side == TSide::sdRight ? box.x2 : side == TSide::sdLeft ? box.x1 : cx;
    const std::int64_t iy = side == TSide::sdBottom ? box.y2 : side == TSide::sdTop ? box.y1 : cy;
    return NearestPosition(box, ix, iy);
}

std::int16_t NearestPosition(const TDiagramBox& box, std::int64_t x, std::int64_t y) {
    const Base::FlowShape::TFlowBox fb{box.x1, box.y1, box.x2, box.y2};
    // If the shape offers no position at all, the result stays 3.
    std::int16_t best = 3;
    double bestDistance = std::numeric_limits<double>::max();
    // Positions 1 to 16 are tried in order; the strict comparison keeps the lowest-numbered one on
    // a tie.
    for (std::int16_t p = 1; p <= 16; ++p) {
        const auto point = Base::FlowShape::LinkPosition(box.shape, p, fb);
        if (!point) continue;
        const double d = std::hypot(static_cast<double>(point->X - x), static_cast<double>(point->Y - y));
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

TSide SideOf(const TDiagramBox& box, const Types::TKELPto& p) {
    // A half size of at least 1 keeps the division defined for a box of zero width or height.
    const double hw = std::max<double>(1.0, static_cast<double>(box.W()) / 2.0);
    const double hh = std::max<double>(1.0, static_cast<double>(box.H()) / 2.0);
    const double dx = (static_cast<double>(p.bX) - static_cast<double>(box.x1) - hw) / hw;
    const double dy = (static_cast<double>(p.bY) - static_cast<double>(box.y1) - hh) / hh;
    // Offsets are scaled to the box, so a flat box still finds side hits; e.g. box 0..40000 x
    // 0..10000 and point (40000, 9000) give dx = 1 and dy = 0.8, hence right, and a tie goes to
    // top or bottom.
    if (std::abs(dy) >= std::abs(dx)) return dy < 0 ? TSide::sdTop : TSide::sdBottom;
    return dx < 0 ? TSide::sdLeft : TSide::sdRight;
}

}  // namespace Kel::Host::DiagramBoxes
