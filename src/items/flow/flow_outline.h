#pragma once

// The geometry of the flowchart shapes: the outline each flow type draws in
// its box, and the connection positions that link ends attach to. Pure
// functions of the type and the two corners, so that SVG export, picking and
// link attachment all see the same figure.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/export.h"
#include "core/flow_type.h"
#include "core/points.h"

namespace Kel::Base::FlowShape {

using F2d::TKELFlowType;

// The two corners as given: point 1 and the opposite point 2. Widths and
// heights are signed (x2 - x1, y2 - y1), so that a mirrored box mirrors its
// outline.
struct TFlowBox {
    std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int64_t W() const { return x2 - x1; }
    std::int64_t H() const { return y2 - y1; }
};

// One step of a path figure. Quadratic steps use c1; cubic steps c1 and c2.
enum class TFlowStep : std::uint8_t { fsMove, fsLine, fsQuad, fsCubic, fsClose };

struct TFlowSegment {
    TFlowStep step;
    Types::TKELPto to;
    Types::TKELPto c1;
    Types::TKELPto c2;
    bool operator==(const TFlowSegment&) const = default;
};

enum class TFlowFigureKind : std::uint8_t {
    fkRect,       // points: the two corners
    fkRoundRect,  // points: the two corners; radius
    fkEllipse,    // points: the centre; rx, ry
    fkPolygon,    // points: the vertices, closed
    fkPath,       // segments
    fkLine,       // points: the two ends
};

struct TFlowFigure {
    TFlowFigureKind kind;
    std::vector<Types::TKELPto> points;
    std::vector<TFlowSegment> segments;
    std::int64_t radius = 0;
    std::int64_t rx = 0;
    std::int64_t ry = 0;
};

// The figures of a flow type, back to front. A type outside the enumeration
// yields the plain rectangle.
LAVIX_API std::vector<TFlowFigure> Outline(TKELFlowType type, const TFlowBox& box);

// The point of a connection position 1 ... 16, or nothing when the type does
// not offer that position.
LAVIX_API std::optional<Types::TKELBase> LinkPosition(TKELFlowType type, std::int16_t position,
                                                      const TFlowBox& box);

// The positions a link end may snap to, in the order they are tried.
LAVIX_API std::span<const std::int16_t> CapturePositions(TKELFlowType type);

// Whether the capture rectangles of the type are w/4 x h/4 instead of w/8 x h/8.
LAVIX_API bool WideCapture(TKELFlowType type);

}  // namespace Kel::Base::FlowShape
