/*
 * Turns a flow type and a box into the figures that draw it, and into the numbered connection
 * points that links attach to. Outline returns one or more figures (polygon, rect, round rect,
 * ellipse, line or closed path) built from integer fractions of the box's width and height.
 * LinkPosition maps a position number to a point, or to nothing when the type does not offer it.
 * CapturePositions gives the order in which a pointer test tries positions, and WideCapture
 * chooses the size of each capture rectangle. All coordinates are base units, and every division
 * truncates.
 */
#include "items/flow/flow_outline.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/rounding.h"

namespace Kel::Base::FlowShape {

using Types::TKELBase;
using Types::TKELPto;

namespace {

using enum TKELFlowType;

// The figure's vertex list holds the polygon's corners in drawing order, and its segment list
// stays empty.
TFlowFigure Polygon(std::vector<TKELPto> vertices) {
    TFlowFigure f{TFlowFigureKind::fkPolygon, std::move(vertices), {}};
    return f;
}

// Holds two corners (rect, round rect) or two endpoints (line); segments stay empty.
TFlowFigure TwoPoints(TFlowFigureKind kind, TKELPto a, TKELPto b) {
    TFlowFigure f{kind, {a, b}, {}};
    return f;
}

// Builds a closed path figure step by step.
class TPathBuilder {
public:
    // Every path opens with a move to its start point. Line, Quad and Cubic each append one
    // segment whose destination is stored before its control points, and return the builder so
    // calls chain.
    explicit TPathBuilder(TKELPto start) { Add(TFlowStep::fsMove, start); }
    TPathBuilder& Line(TKELPto to) { return Add(TFlowStep::fsLine, to); }
    TPathBuilder& Quad(TKELPto c, TKELPto to) { return Add(TFlowStep::fsQuad, to, c); }
    TPathBuilder& Cubic(TKELPto c1, TKELPto c2, TKELPto to) { return Add(TFlowStep::fsCubic, to, c1, c2); }
    // The close step takes no point. The segments are moved out into the figure, so the builder
    // cannot be used again after Close.
    TFlowFigure Close() {
        Add(TFlowStep::fsClose, {});
        TFlowFigure f{TFlowFigureKind::fkPath, {}, std::move(fSegments)};
        return f;
    }

private:
    TPathBuilder& Add(TFlowStep step, TKELPto to, TKELPto c1 = {}, TKELPto c2 = {}) {
        fSegments.push_back({step, to, c1, c2});
        return *this;
    }
    std::vector<TFlowSegment> fSegments;
};

// The document's wave along the y2 edge, ending at xEnd, then up to yTop
// and back along it.
TFlowFigure DocumentWave(const TFlowBox& b, std::int64_t xEnd, std::int64_t yTop) {
    // Two quadratic halves form an S: the first control lies h/6 below y2, outside the box, and
    // the second lies h/6 above it. The second control stays at x2 - w/4 even when xEnd is
    // shorter. With x1 = 0, w = 1200, h = 600 and y2 = 600, the controls are (300, 700) and (900,
    // 500), and the wave passes through (600, 600).
    const std::int64_t w = b.W(), h = b.H();
    return TPathBuilder({b.x1, b.y2})
        .Quad({b.x1 + w / 4, b.y2 + h / 6}, {b.x1 + w / 2, b.y2})
        .Quad({b.x2 - w / 4, b.y2 - h / 6}, {xEnd, b.y2})
        .Line({xEnd, yTop})
        .Line({b.x1, yTop})
        .Close();
}

}  // namespace

std::vector<TFlowFigure> Outline(TKELFlowType type, const TFlowBox& b) {
    const std::int64_t w = b.W(), h = b.H();
    const std::int64_t x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2;
    switch (type) {
        case ftTerminator: {
            auto f = TwoPoints(TFlowFigureKind::fkRoundRect, {x1, y1}, {x2, y2});
            // A radius of half the height gives fully rounded ends.
            f.radius = h / 2;
            return {f};
        }
        case ftDocument:
            return {DocumentWave(b, x2, y1)};
        case ftMultiDocument: {
            // The sheet offsets follow the width in both directions, so the
            // stack keeps its look on flat boxes.
            const std::int64_t d = w / 30;
            return {Polygon({{x1 + 2 * d, y1}, {x2, y1}, {x2, y2 - 2 * d}, {x2 - d, y2 - 2 * d}, {x2 - d, y1 + d},
                             {x1 + 2 * d, y1 + d}}),
                    Polygon({{x1 + d, y1 + d}, {x2 - d, y1 + d}, {x2 - d, y2 - d}, {x2 - 2 * d, y2 - d},
                             {x2 - 2 * d, y1 + 2 * d}, {x1 + d, y1 + 2 * d}}),
                    DocumentWave(b, x2 - 2 * d, y1 + 2 * d)};
        }
        case ftDecision:
            return {Polygon({{x1 + w / 2, y1}, {x2, y1 + h / 2}, {x1 + w / 2, y2}, {x1, y1 + h / 2}})};
        case ftData:
            return {Polygon({{x1 + w / 8, y1}, {x2, y1}, {x2 - w / 8, y2}, {x1, y2}})};
        case ftDatabase: {
            // The end curves' controls lie e = h/20 outside the top and bottom edges, so the top
            // and bottom bulge while the sides stay straight.
            const std::int64_t e = h / 20;
            return {TPathBuilder({x1, y2 - e})
                        .Line({x1, y1 + e})
                        .Quad({x1 + w / 2, y1 - e}, {x2, y1 + e})
                        .Line({x2, y2 - e})
                        .Quad({x1 + w / 2, y2 + e}, {x1, y2 - e})
                        .Close()};
        }
        case ftPredefined:
            // A rectangle plus two vertical lines set in w/15 from each side; these are the two
            // inner lines that the SVG export also writes.
            return {TwoPoints(TFlowFigureKind::fkRect, {x1, y1}, {x2, y2}),
                    TwoPoints(TFlowFigureKind::fkLine, {x1 + w / 15, y1}, {x1 + w / 15, y2}),
                    TwoPoints(TFlowFigureKind::fkLine, {x2 - w / 15, y1}, {x2 - w / 15, y2})};
        case ftManualInput:
            return {Polygon({{x1, y1 + h / 8}, {x2, y1}, {x2, y2}, {x1, y2}})};
        case ftManualOperation:
            return {Polygon({{x1, y1}, {x2, y1}, {x2 - w / 8, y2}, {x1 + w / 8, y2}})};
        case ftPreparation:
            return {Polygon({{x1 + w / 4, y1}, {x2 - w / 4, y1}, {x2, y1 + h / 2}, {x2 - w / 4, y2}, {x1 + w / 4, y2},
                             {x1, y1 + h / 2}})};
        case ftEllipse: {
            TFlowFigure f{TFlowFigureKind::fkEllipse, {{x1 + w / 2, y1 + h / 2}}, {}};
            // One vertex holds the centre. The radii take absolute values, so reversed corners
            // (negative width or height) still give positive radii.
            f.rx = std::llabs(w / 2);
            f.ry = std::llabs(h / 2);
            return {f};
        }
        case ftStart: {
            // Three sides are straight with a point on the right, and the left side is a cubic
            // bulge whose controls sit on x1 at a quarter height from each end.
            const std::int64_t a = w / 8, bq = h / 4;
            return {TPathBuilder({x1 + a, y1})
                        .Line({x2 - a, y1})
                        .Line({x2, y1 + h / 2})
                        .Line({x2 - a, y2})
                        .Line({x1 + a, y2})
                        .Cubic({x1, y2 - bq}, {x1, y1 + bq}, {x1 + a, y1})
                        .Close()};
        }
        case ftStep:
            return {Polygon({{x1, y1}, {x2 - w / 8, y1}, {x2, y1 + h / 2}, {x2 - w / 8, y2}, {x1, y2},
                             {x1 + w / 8, y1 + h / 2}})};
        case ftEnd: {
            const std::int64_t a = w / 8, bq = h / 4;
            return {TPathBuilder({x1, y1})
                        .Line({x2 - a, y1})
                        .Cubic({x2, y1 + bq}, {x2, y2 - bq}, {x2 - a, y2})
                        .Line({x1, y2})
                        .Line({x1 + a, y1 + h / 2})
                        .Close()};
        }
        case ftProcess:
        default:
            // ftProcess, and any type not listed above, is drawn as a plain rectangle.
            return {TwoPoints(TFlowFigureKind::fkRect, {x1, y1}, {x2, y2})};
    }
}

namespace {

// Types whose connection points are the sixteen perimeter positions of BoxPosition.
bool BoxLike(TKELFlowType type) {
    switch (type) {
        case ftTerminator:
        case ftProcess:
        case ftDocument:
        case ftMultiDocument:
        case ftDatabase:
        case ftPredefined:
        case ftManualInput:
        case ftManualOperation:
        case ftPreparation:
            return true;
        default:
            return false;
    }
}

// The sixteen positions run clockwise from the top-left corner: corners at 1, 5, 9 and 13, edge
// midpoints at 3, 7, 11 and 15, and quarter points between them. With x1 = 0 and w = 400, position
// 2 lies at x 100 and position 4 at x 300.
std::optional<TKELBase> BoxPosition(std::int16_t position, const TFlowBox& b) {
    const std::int64_t w = b.W(), h = b.H();
    switch (position) {
        case 1: return TKELBase{b.x1, b.y1};
        case 2: return TKELBase{b.x1 + w / 4, b.y1};
        case 3: return TKELBase{b.x1 + w / 2, b.y1};
        case 4: return TKELBase{b.x2 - w / 4, b.y1};
        case 5: return TKELBase{b.x2, b.y1};
        case 6: return TKELBase{b.x2, b.y1 + h / 4};
        case 7: return TKELBase{b.x2, b.y1 + h / 2};
        case 8: return TKELBase{b.x2, b.y2 - h / 4};
        case 9: return TKELBase{b.x2, b.y2};
        case 10: return TKELBase{b.x2 - w / 4, b.y2};
        case 11: return TKELBase{b.x1 + w / 2, b.y2};
        case 12: return TKELBase{b.x1 + w / 4, b.y2};
        case 13: return TKELBase{b.x1, b.y2};
        case 14: return TKELBase{b.x1, b.y2 - h / 4};
        case 15: return TKELBase{b.x1, b.y1 + h / 2};
        case 16: return TKELBase{b.x1, b.y1 + h / 4};
        default: return std::nullopt;
    }
}

std::optional<TKELBase> EllipsePosition(std::int16_t position, const TFlowBox& b) {
    const std::int64_t w = b.W(), h = b.H();
    const std::int64_t cx = b.x1 + w / 2, cy = b.y1 + h / 2;
    // The diagonal positions lie on the curve at ±45 and ±135 degrees. Since y grows downward
    // here, -135 gives the upper left. With x1 = y1 = 0 and w = h = 2000, position 4 is (1000 +
    // Round(707.1), 1000 + Round(-707.1)).
    auto onCurve = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        return TKELBase{cx + Utils::Round(static_cast<double>(w / 2) * std::cos(a)),
                        cy + Utils::Round(static_cast<double>(h / 2) * std::sin(a))};
    };
    switch (position) {
        case 2: return onCurve(-135.0);
        case 3: return TKELBase{cx, b.y1};
        case 4: return onCurve(-45.0);
        case 7: return TKELBase{b.x2, cy};
        case 10: return onCurve(45.0);
        case 11: return TKELBase{cx, b.y2};
        case 12: return onCurve(135.0);
        case 15: return TKELBase{b.x1, cy};
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<TKELBase> LinkPosition(TKELFlowType type, std::int16_t position, const TFlowBox& b) {
    if (BoxLike(type)) return BoxPosition(position, b);
    const std::int64_t w = b.W(), h = b.H();
    switch (type) {
        case ftDecision:
            // The odd positions are the four vertices of the diamond and the midpoints of its four
            // edges.
            switch (position) {
                case 1: return TKELBase{b.x1 + w / 4, b.y1 + h / 4};
                case 3: return TKELBase{b.x1 + w / 2, b.y1};
                case 5: return TKELBase{b.x2 - w / 4, b.y1 + h / 4};
                case 7: return TKELBase{b.x2, b.y1 + h / 2};
                case 9: return TKELBase{b.x2 - w / 4, b.y2 - h / 4};
                case 11: return TKELBase{b.x1 + w / 2, b.y2};
                case 13: return TKELBase{b.x1 + w / 4, b.y2 - h / 4};
                case 15: return TKELBase{b.x1, b.y1 + h / 2};
                default: return std::nullopt;
            }
        case ftData:
            switch (position) {
                case 2: return TKELBase{b.x1 + w / 8, b.y1};
                // Top and bottom points sit at the midpoints of the slanted parallelogram's edges:
                // the top edge runs from w/8 to w, so its midpoint is 9w/16, and 15 lies at w/16,
                // halfway along the left slant.
                case 3: return TKELBase{b.x1 + 9 * w / 16, b.y1};
                case 5: return TKELBase{b.x2, b.y1};
                case 7: return TKELBase{b.x2 - w / 16, b.y1 + h / 2};
                case 10: return TKELBase{b.x2 - w / 8, b.y2};
                case 11: return TKELBase{b.x1 + 7 * w / 16, b.y2};
                case 13: return TKELBase{b.x1, b.y2};
                case 15: return TKELBase{b.x1 + w / 16, b.y1 + h / 2};
                default: return std::nullopt;
            }
        case ftEllipse:
            return EllipsePosition(position, b);
        case ftStep:
        case ftEnd:
            // Positions 4 and 10 mark where the right point or curve begins, and 15 sits at the
            // left notch at x1 + w/8.
            switch (position) {
                case 1: return TKELBase{b.x1, b.y1};
                case 3: return TKELBase{b.x1 + w / 2, b.y1};
                case 4: return TKELBase{b.x2 - w / 8, b.y1};
                case 7: return TKELBase{b.x2, b.y1 + h / 2};
                case 10: return TKELBase{b.x2 - w / 8, b.y2};
                case 11: return TKELBase{b.x1 + w / 2, b.y2};
                case 13: return TKELBase{b.x1, b.y2};
                case 15: return TKELBase{b.x1 + w / 8, b.y1 + h / 2};
                default: return std::nullopt;
            }
        case ftStart:
            // Positions 2 and 12 sit where the left cubic meets the straight top and bottom edges.
            switch (position) {
                case 2: return TKELBase{b.x1 + w / 8, b.y1};
                case 3: return TKELBase{b.x1 + w / 2, b.y1};
                case 4: return TKELBase{b.x2 - w / 8, b.y1};
                case 7: return TKELBase{b.x2, b.y1 + h / 2};
                case 10: return TKELBase{b.x2 - w / 8, b.y2};
                case 11: return TKELBase{b.x1 + w / 2, b.y2};
                case 12: return TKELBase{b.x1 + w / 8, b.y2};
                case 15: return TKELBase{b.x1, b.y1 + h / 2};
                default: return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

namespace {

// The order of each list is the tie order in CheckLink. Some types are tested on fewer positions
// than LinkPosition gives them: the document types leave out 10 and 12, and ftTerminator leaves
// out the corners.
constexpr std::int16_t kAll[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr std::int16_t kDocument[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 14, 15, 16};
constexpr std::int16_t kTerminator[] = {2, 3, 4, 7, 10, 11, 12, 15};
constexpr std::int16_t kDatabase[] = {2, 3, 6, 7, 8, 11, 14, 15, 16};
// Only three of the eight positions LinkPosition gives ftStart are tried by a pointer test,
// although HasLinkPosition and LinkPoint accept all eight.
constexpr std::int16_t kStart[] = {3, 7, 15};
constexpr std::int16_t kData[] = {2, 3, 5, 15, 7, 13, 11, 10};
constexpr std::int16_t kStep[] = {1, 3, 4, 7, 10, 11, 13, 15};
constexpr std::int16_t kEllipse[] = {3, 7, 11, 15, 2, 4, 10, 12};
constexpr std::int16_t kDecision[] = {1, 3, 5, 7, 9, 11, 13, 15};

}  // namespace

std::span<const std::int16_t> CapturePositions(TKELFlowType type) {
    switch (type) {
        case ftTerminator:
        case ftPreparation: return kTerminator;
        case ftProcess:
        case ftPredefined:
        case ftManualInput:
        case ftManualOperation: return kAll;
        case ftDocument:
        case ftMultiDocument: return kDocument;
        case ftDatabase: return kDatabase;
        case ftStart: return kStart;
        case ftData: return kData;
        case ftStep:
        case ftEnd: return kStep;
        case ftEllipse: return kEllipse;
        case ftDecision: return kDecision;
        default: return {};
    }
}

// False selects the narrower capture rectangles (an eighth of the bounds) for the types whose
// positions lie closer together. Any other type, including an unlisted one, gets the wider
// quarter.
bool WideCapture(TKELFlowType type) {
    switch (type) {
        case ftData:
        case ftStep:
        case ftEnd:
        case ftEllipse:
        case ftDecision: return false;
        default: return true;
    }
}

}  // namespace Kel::Base::FlowShape
