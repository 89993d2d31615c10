// Bounds, picking, the centre and the terminators of a link.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/geometry/draw2d.h"
#include "document/base_label.h"
#include "document/page_objects.h"
#include "items/links/base_link.h"
#include "items/links/link_sides.h"

namespace Kel::F2d {

using Types::TKELPto;
using Utils::TDraw2D;

namespace {

// Converts the degrees kept in fStart and fEnd to radians, so that Pick can compare them with the
// angle atan2 gives.
constexpr double kRadians = std::numbers::pi / 180.0;
// Arrow heads open by pi / 8 to each side of the line, as on every line kind.
constexpr float kArrowSlices = 8.0f;

// PointInLine takes a 32-bit tolerance, so the gap is clamped into [0, INT32_MAX]: a negative gap
// becomes 0, and 5000000000 becomes 2147483647.
std::int32_t Tolerance(std::int64_t gap) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(gap, 0, std::numeric_limits<std::int32_t>::max()));
}

bool OnBezier(const TKELPto& p0, const TKELPto& p1, const TKELPto& p2, const TKELPto& p3, std::int64_t x,
              std::int64_t y, std::int64_t gap) {
    // Unpacks the four vertices of one cubic segment; used for the ltCurve path and for each piece
    // of an ltRoundCorner path.
    return TDraw2D::PointInBezier(p0.bX, p0.bY, p1.bX, p1.bY, p2.bX, p2.bY, p3.bX, p3.bY, x, y, gap);
}

// The quarter turn an arrow head takes to point along an axis direction.
Types::TKELAngle QuarterTurn(int dx, int dy) {
    // The x direction wins: (1, 0) gives ag0 and (-1, 0) gives ag180. With dx 0, a negative dy
    // gives ag90, and any other dy, 0 included, gives ag270.
    if (dx > 0) return Types::TKELAngle::ag0;
    if (dx < 0) return Types::TKELAngle::ag180;
    return dy < 0 ? Types::TKELAngle::ag90 : Types::TKELAngle::ag270;
}

}  // namespace

void TLVXBaseLink::UpdateBounds() {
    // While the owner reports reading, the ends are not refreshed, so the bounds come from the
    // stored start and end points. The bounds span the path vertices only, without the pen width
    // or the curve's controls, unlike CheckFit.
    if (!fOwner->IsReading()) RefreshEnds();
    fBoundsRect = Types::TKELRect::ExtentOf(PathPoints());
}

// Widens running extremes that the caller passes in, where -1 in any of them means not set yet.
// Each vertex counts half the pen width to each side, with integer halving: a pen of 5 widens by
// 2.
void TLVXBaseLink::CheckFit(std::int64_t& minX, std::int64_t& maxX, std::int64_t& minY, std::int64_t& maxY) const {
    auto path = PathPoints();
    // A cubic Bézier lies inside the hull of its four points, so adding the two controls keeps the
    // whole curve inside the extremes.
    if (fLinkType == TKELinkType::ltCurve) {
        TKELPto c1, c2;
        CurveControls(c1, c2);
        path.push_back(c1);
        path.push_back(c2);
    }
    const std::int64_t half = fPenWidth / 2;
    for (const auto& p : path) {
        if (minX == -1 || p.bX - half < minX) minX = p.bX - half;
        if (maxX == -1 || p.bX + half > maxX) maxX = p.bX + half;
        if (minY == -1 || p.bY - half < minY) minY = p.bY - half;
        if (maxY == -1 || p.bY + half > maxY) maxY = p.bY + half;
    }
}

bool TLVXBaseLink::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) {
    // The base item's test must pass first; a false there ends the pick.
    if (!TLVXBaseItem::Pick(x, y, gap, flag)) return false;
    const auto path = PathPoints();
    switch (fLinkType) {
        case TKELinkType::ltCurve: {
            TKELPto c1, c2;
            CurveControls(c1, c2);
            return OnBezier(path.front(), c1, c2, path.back(), x, y, gap);
        }
        case TKELinkType::ltRoundCorner:
            // Only a path of exactly 16 vertices (14 plus start and end), as RouteRoundCorner
            // builds it, is tested as five cubics sharing their ends, starting at vertices 0, 3,
            // 6, 9 and 12. Any other count is tested as straight pieces.
            if (path.size() == static_cast<std::size_t>(kRoundCornerPoints) + 2) {
                for (std::size_t k = 0; k + 3 < path.size(); k += 3)
                    if (OnBezier(path[k], path[k + 1], path[k + 2], path[k + 3], x, y, gap)) return true;
                return false;
            }
            break;
        case TKELinkType::ltArc:
            // A radius of 0 marks three collinear points, so the path is tested as straight
            // pieces.
            if (fRadio > 0) {
                if (!TDraw2D::PointOnCircle(fCx, fCy, fRadio, x, y, gap)) return false;
                // The hit must lie on the circle and within the sweep, measured from the start in
                // the arc's direction. The 1e-6 lets a point exactly at the end count.
                const double at = std::atan2(static_cast<double>(y - fCy), static_cast<double>(x - fCx));
                const double start = fStart * kRadians;
                return TDraw2D::ArcParam(start, 0.0, fClockWise, at) <=
                       TDraw2D::ArcSweep(start, fEnd * kRadians, fClockWise) + 1e-6;
            }
            break;
        default:
            break;
    }
    // Each piece is shifted so that the picked point is the origin, and then tested against (0,
    // 0).
    const auto tolerance = Tolerance(gap);
    for (std::size_t k = 0; k + 1 < path.size(); ++k)
        if (TDraw2D::PointInLine(path[k].bX - x, path[k].bY - y, path[k + 1].bX - x, path[k + 1].bY - y, 0, 0,
                                 tolerance))
            return true;
    return false;
}

Types::TKELBase TLVXBaseLink::CenterPoint() const {
    const auto path = PathPoints();
    if (fLinkType == TKELinkType::ltCurve) {
        // The curve at t = 1/2.
        TKELPto c1, c2;
        CurveControls(c1, c2);
        const auto& s = path.front();
        const auto& e = path.back();
        // This is B(1/2) = (P0 + 3P1 + 3P2 + P3) / 8. With x values 0, 0, 80 and 80 it gives (0 +
        // 0 + 240 + 80) / 8 = 40.
        return {(s.bX + 3 * c1.bX + 3 * c2.bX + e.bX) / 8, (s.bY + 3 * c1.bY + 3 * c2.bY + e.bY) / 8};
    }
    const std::size_t n = path.size();
    // An odd vertex count gives the middle vertex: with 3 vertices, index 1. An even count gives
    // the midpoint of the two middle ones: a plain two-point link gives halfway between its start
    // and end.
    if (n % 2 == 1) return {path[n / 2].bX, path[n / 2].bY};
    const auto& a = path[n / 2 - 1];
    const auto& b = path[n / 2];
    return {a.bX + (b.bX - a.bX) / 2, a.bY + (b.bY - a.bY) / 2};
}

TKELinkArrow TLVXBaseLink::Arrow(bool atEnd) const {
    // The head length in base units is the terminator size setting times the draw scale.
    const std::int64_t size = static_cast<std::int64_t>(fOwner->Settings().fTermSize) * fOwner->DrawScale();
    const auto path = PathPoints();
    TKELinkArrow arrow;
    arrow.tip = atEnd ? path.back() : path.front();
    const std::int16_t position = atEnd ? fToIndex : fFromIndex;
    const bool attached = (atEnd ? fToItem : fFromItem) != nullptr;

    // The neighbouring vertex the path comes from (skipping vertices on the tip).
    TKELPto previous = arrow.tip;
    if (fLinkType == TKELinkType::ltCurve) {
        TKELPto c1, c2;
        CurveControls(c1, c2);
        // On a curve, the head direction comes from that end's control point rather than from a
        // path vertex.
        previous = atEnd ? c2 : c1;
    }
    // Walks inward past vertices that coincide with the tip. If every vertex equals the tip,
    // previous stays the tip.
    for (std::size_t k = 1; k < path.size() && previous == arrow.tip; ++k)
        previous = atEnd ? path[path.size() - 1 - k] : path[k];

    double ux = 0, uy = 0;  // unit direction of the head, toward the tip
    // At an end attached to a side position, the head is square to that side whatever the path
    // does. FacingSide gives the outward direction, so it is negated to point into the side.
    if (attached && LinkSides::OnSide(position)) {
        // The head enters the side square to it.
        const auto out = LinkSides::FacingSide(position, arrow.tip, previous);
        TDraw2D::DrawArrow(arrow.tip.bX, arrow.tip.bY, size, QuarterTurn(-out.dx, -out.dy), arrow.barb1.bX,
                           arrow.barb1.bY, arrow.barb2.bX, arrow.barb2.bY, kArrowSlices);
        ux = -out.dx, uy = -out.dy;
    } else if (fLinkType == TKELinkType::ltArc && fRadio > 0) {
        // Along the arc: at the end in the arc's direction, at the start
        // against it.
        const bool turn = atEnd ? fClockWise : !fClockWise;
        TDraw2D::DrawArrowArc(fCx, fCy, arrow.tip.bX, arrow.tip.bY, size, arrow.barb1.bX, arrow.barb1.bY,
                              arrow.barb2.bX, arrow.barb2.bY, turn, kArrowSlices);
        // The tangent at the tip is the radius angle turned by a quarter, either forward or back
        // depending on turn.
        const double theta = std::atan2(static_cast<double>(arrow.tip.bY - fCy), static_cast<double>(arrow.tip.bX - fCx)) +
                             (turn ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2);
        ux = std::cos(theta), uy = std::sin(theta);
    } else {
        const double vx = static_cast<double>(arrow.tip.bX - previous.bX);
        const double vy = static_cast<double>(arrow.tip.bY - previous.bY);
        const double length = std::hypot(vx, vy);
        // The unit vector toward the tip. A zero-length direction falls back to +x.
        if (length > 0) ux = vx / length, uy = vy / length;
        else ux = 1;  // a path of one point: along x
        // DrawArrow takes two points, so a point 1000000 units behind the tip along the unit
        // direction is used. This keeps the direction precise despite rounding to integer
        // coordinates.
        TDraw2D::DrawArrow(arrow.tip.bX - std::llround(ux * 1e6), arrow.tip.bY - std::llround(uy * 1e6), arrow.tip.bX,
                           arrow.tip.bY, size, arrow.barb1.bX, arrow.barb1.bY, arrow.barb2.bX, arrow.barb2.bY,
                           kArrowSlices);
    }
    // from lies one head length behind the tip, on the head's axis.
    arrow.from = {arrow.tip.bX - std::llround(ux * static_cast<double>(size)),
                  arrow.tip.bY - std::llround(uy * static_cast<double>(size))};
    return arrow;
}

}  // namespace Kel::F2d
