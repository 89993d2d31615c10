/*
 * Places linear dimensions and re-fits existing ones to moved geometry. LinearDimType picks the
 * kind from the two measured points. LinearDimPoints projects both points onto a line through the
 * side point, along that kind's normal n, and derives the ends of the extension and dimension
 * lines from it. CalcDimPoints supplies it with the active style's gap and break times the drawing
 * scale. AsignDimPosition checks the new points for the dimension's kind and derives the new side
 * or arc point from the dimension's current points. Only then does it record the position command
 * and redefine the dimension, and it ends with StateUpdate.
 */
#include "items/lines/dim_placement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/errors.h"
#include "document/base_label.h"
#include "document/dim_style.h"
#include "editing/commands.h"
#include "items/lines/dim_vectors.h"

namespace Kel::Line {

using Detail::Between;
using Detail::Offset;
using Detail::TVec;
using Detail::Unit;
using Types::TKELPto;

namespace {

// The difference is halved in integers, so the result truncates toward zero: a.bX 0 and b.bX 3
// give 1, while a.bX 3 and b.bX 0 give 2.
TKELPto Middle(const TKELPto& a, const TKELPto& b) {
    return TKELPto(a.bX + (b.bX - a.bX) / 2, a.bY + (b.bY - a.bY) / 2);
}

TVec Turned(TVec v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

double Direction(TVec v) { return std::atan2(v.y, v.x); }

void RequireCount(std::span<const TKELPto> measured, std::size_t count, const char* what) {
    if (measured.size() != count)
        throw EKELArgumentOutOfRange(std::string("A dimension of ") + what + " is attached to " +
                                     std::to_string(count) + " points, not " + std::to_string(measured.size()));
}

}  // namespace

// Equal x is tested first, so two coincident points count as vertical. For example (0, 0) and (0,
// 5) is vertical, (0, 0) and (5, 0) horizontal, and (0, 0) and (5, 5) aligned.
TKEDimType LinearDimType(const TKELPto& a, const TKELPto& b) {
    if (a.bX == b.bX) return TKEDimType::dmtVert;
    return a.bY != b.bY ? TKEDimType::dmtAligned : TKEDimType::dmtHorz;
}

std::array<TKELPto, 10> LinearDimPoints(TKEDimType type, const TKELPto& a, const TKELPto& b, const TKELPto& side,
                                        std::int64_t extGap, std::int64_t dimBreak) {
    TVec n{0, 1};  // across the measured direction
    if (type == TKEDimType::dmtVert) n = {1, 0};
    if (type == TKEDimType::dmtAligned) {
        const TVec u = Unit(Between(a, b));
        n = {-u.y, u.x};
    }
    std::array<TKELPto, 10> points{};
    points[0] = a;
    points[1] = b;
    points[7] = side;
    // The dimension line passes through the side point, across n.
    auto across = [&](const TKELPto& p) { return Between(a, p).x * n.x + Between(a, p).y * n.y; };
    const double line = across(side);
    const std::array<TKELPto, 2> measured{a, b};
    for (std::size_t i = 0; i < 2; ++i) {
        // Each measured point gets its own signed offset to the line. For a horizontal kind with a
        // (0, 0), b (1000, 0) and side (500, -2000), both distances are -2000 and the sign is -1,
        // so point 5 lands at (0, -2000).
        const double distance = line - across(measured[i]);
        const double sign = distance < 0 ? -1.0 : 1.0;
        const TKELPto onLine = Offset(measured[i], n, distance);
        points[4 + i] = onLine;
        // Extension lines leave a break at the measured point and reach past
        // the dimension line by the gap.
        const double start = std::min(static_cast<double>(dimBreak), std::fabs(distance));
        // With a break of 0 the extension line starts at the measured point. With a larger break,
        // min keeps the start no farther out than the dimension line itself.
        points[2 + i] = Offset(measured[i], n, sign * start);
        points[8 + i] = Offset(onLine, n, sign * static_cast<double>(extGap));
    }
    points[6] = Middle(points[4], points[5]);
    return points;
}

TDimPoints CalcDimPoints(const Base::TLVXBaseLabel& doc, const TKELPto& a, const TKELPto& b, const TKELPto& side) {
    const auto* style = doc.GetActiveDimStyle();
    const std::int64_t scale = doc.DrawScale();
    TDimPoints result;
    result.fType = LinearDimType(a, b);
    // Without an active style the gap is 1500 and the break 0. Both values are multiplied by
    // DrawScale, so a gap of 1500 at scale 2 gives 3000 base units.
    result.fPoints = LinearDimPoints(result.fType, a, b, side, (style ? style->fExtGap : 1500) * scale,
                                     (style ? style->fDimBreak : 0) * scale);
    return result;
}

void AsignDimPosition(TLVXBaseDim& dim, std::span<const TKELPto> measured) {
    const TKEDimType type = dim.GetDimType();
    if (dim.IsLinear()) {
        RequireCount(measured, 2, "a distance");
        const TKELPto a = measured[0], b = measured[1];
        const bool level = type == TKEDimType::dmtHorz   ? a.bX == b.bX
                           : type == TKEDimType::dmtVert ? a.bY == b.bY
                                                         : a == b;
        if (level) throw EKELArgumentOutOfRange("A dimension needs two points apart in the direction it measures");
        const TKELPto p1 = dim.GetPoint(1), p2 = dim.GetPoint(2), side = dim.GetPoint(8);
        TKELPto next = side;
        if (type == TKEDimType::dmtAligned) {
            // The same distance from the measured segment, beside its middle.
            const TVec u0 = Unit(Between(p1, p2)), u1 = Unit(Between(a, b));
            const TVec n0{-u0.y, u0.x}, n1{-u1.y, u1.x};
            const TVec s = Between(Middle(p1, p2), side);
            // Example: old points (0, 0) and (1000, 0) with side (500, -2000) give -2000 along n0
            // (0, 1). New points (0, 0) and (0, 1000) have n1 (-1, 0) and middle (0, 500), so the
            // new side is (2000, 500).
            next = Offset(Middle(a, b), n1, s.x * n0.x + s.y * n0.y);
        } else {
            // Other kinds move the side point by as much as the middle moved, rounded to whole
            // units: middles (500, 0) to (600, 100) shift the side by (100, 100).
            const TVec shift = Between(Middle(p1, p2), Middle(a, b));
            next = TKELPto(side.bX + static_cast<std::int64_t>(std::llround(shift.x)),
                           side.bY + static_cast<std::int64_t>(std::llround(shift.y)));
        }
        // This is reached only after every check has passed and before the points change, so a
        // rejected call adds no command.
        Base::TLVXElePosCmd::AddCommand(&dim);
        dim.DefineLinear(a, b, next);
    } else if (dim.IsRadial()) {
        RequireCount(measured, 2, "a circle");
        if (measured[0] == measured[1]) throw EKELArgumentOutOfRange("A radial dimension needs a radius above 0");
        Base::TLVXElePosCmd::AddCommand(&dim);
        dim.DefineRadial(measured[0], measured[1]);
    } else {
        RequireCount(measured, 3, "an angle");
        const TKELPto vertex = measured[0], a = measured[1], b = measured[2];
        if (vertex == a || vertex == b) throw EKELArgumentOutOfRange("An angle dimension needs two legs of some length");
        const TVec la = Between(vertex, a), lb = Between(vertex, b);
        if (la.x * lb.y - la.y * lb.x == 0)
            throw EKELArgumentOutOfRange("An angle dimension needs two legs that are not parallel");
        // The arc keeps its radius and turns with the first leg.
        const TKELPto oldVertex = dim.GetPoint(8);
        const TVec radius = Between(oldVertex, dim.GetPoint(7));
        // Example: an old leg along (1, 0) and a new leg along (0, 1) give a turn of pi/2, so an
        // old radius (500, 0) becomes about (0, 500) from the new vertex.
        const double turn = Direction(la) - Direction(Between(oldVertex, dim.GetPoint(1)));
        const TVec r = Turned(radius, turn);
        const double length = std::hypot(r.x, r.y);
        Base::TLVXElePosCmd::AddCommand(&dim);
        dim.DefineAngle(vertex, a, b, Offset(vertex, Unit(r), length));
    }
    dim.StateUpdate();
}

}  // namespace Kel::Line
