// Extending a segment to a boundary, trimming it at an arc and joining two
// lines at their crossing: the geometry of the editor's extend, trim and
// join commands.

#include <cmath>

#include "core/geometry/draw2d.h"
#include "core/geometry/draw2d_detail.h"
#include "core/numbers.h"

namespace Kel::Utils {

using namespace draw2d_detail;
using Types::TKELPto;

namespace {

using int64 = std::int64_t;
using LD = long double;

// Roots at or this close to the moving end do not extend anything.
constexpr double kMinCircleRoot = 1e-10;
constexpr double kMinPolylineRoot = 1e-6;
// Below these an ellipse ray is degenerate or tangent.
constexpr double kMinEllipseQuadratic = 1e-18;
constexpr double kEllipseTangentDisc = 1e-12;
// Edges this close to parallel with the ray are skipped.
constexpr double kParallelDet = 1e-10;
// Crossings may sit this far outside the segment's parameter range.
constexpr double kTrimParamSlack = 1e-10;
// A crossing whose angle misses the arc by this much still lies on it: the
// arc's ends are rounded points.
constexpr double kTrimAngleSlack = 0.001;
constexpr double kArcAngleSlack = 1e-9;
// New polyline ends must stay on the drawing's positive side.
constexpr int64 kMinPolylineCoordinate = 1;

// The segment split into the end that moves (E) and the one that stays (F).
struct Ray {
    bool firstMoves;
    double ex, ey;  // the moving end
    double fx, fy;  // the fixed end
    double dx() const { return ex - fx; }
    double dy() const { return ey - fy; }
};

Ray MakeRay(int64 x1, int64 y1, int64 x2, int64 y2, int64 px, int64 py, TieEnd onTie) {
    const bool first = PickSelectsFirst(x1, y1, x2, y2, px, py, onTie);
    const double ax = static_cast<double>(x1), ay = static_cast<double>(y1);
    const double bx = static_cast<double>(x2), by = static_cast<double>(y2);
    return first ? Ray{true, ax, ay, bx, by} : Ray{false, bx, by, ax, ay};
}

bool ZeroLength(int64 x1, int64 y1, int64 x2, int64 y2) {
    return IsZeroLength(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1);
}

// Writes the segment with its moving end replaced.
void WriteMoved(const SegmentOut& out, const Ray& ray, int64 x1, int64 y1, int64 x2, int64 y2,
                const TKELPto& end) {
    if (ray.firstMoves)
        out.Set(end.bX, end.bY, x2, y2);
    else
        out.Set(x1, y1, end.bX, end.bY);
}

// Roots of a t^2 + b t + c = 0 in ascending order (a > 0), or none.
struct Roots {
    int count = 0;
    double t[2] = {0, 0};
};

Roots SolveQuadratic(double a, double b, double c, double tangentDisc) {
    Roots r;
    double disc = b * b - 4.0 * a * c;
    if (std::fabs(disc) < tangentDisc) disc = 0.0;
    if (disc < 0.0) return r;
    const double root = std::sqrt(disc);
    r.t[0] = (-b - root) / (2.0 * a);
    r.t[1] = (-b + root) / (2.0 * a);
    r.count = 2;
    return r;
}

// Roots of |E + t d - C|^2 = R^2 for the ray from the moving end.
Roots RayCircle(const Ray& ray, double cx, double cy, double radius) {
    const double dx = ray.dx(), dy = ray.dy();
    const double ox = ray.ex - cx, oy = ray.ey - cy;
    return SolveQuadratic(dx * dx + dy * dy, 2.0 * (dx * ox + dy * oy),
                          ox * ox + oy * oy - radius * radius, 0.0);
}

TKELPto PointOnRay(const Ray& ray, double t) {
    return RoundPoint(ray.ex + t * ray.dx(), ray.ey + t * ray.dy());
}

// An arc of a circle as a start angle and a growing sweep, both in [0, 2 pi).
struct AngleSpan {
    double start = 0;
    double sweep = 0;

    bool Contains(double angle, double slack) const {
        const double along = FoldAngle(angle - start);
        return along <= sweep + slack || along >= kTwoPi - slack;
    }
};

// The span of the arc through three points on a circle about (cx, cy): from
// the first point growing to the third when the second lies on that way,
// otherwise from the third growing to the first.
AngleSpan SpanThrough(const Circle& c, int64 x1, int64 y1, int64 x2, int64 y2, int64 x3,
                      int64 y3) {
    const auto angle = [&](int64 x, int64 y) { return FoldAngle(std::atan2(y - c.cy, x - c.cx)); };
    const double a1 = angle(x1, y1), a2 = angle(x2, y2), a3 = angle(x3, y3);
    const double s13 = FoldAngle(a3 - a1);
    if (FoldAngle(a2 - a1) <= s13) return {a1, s13};
    return {a3, FoldAngle(a1 - a3)};
}

}  // namespace

bool TDraw2D::ExtendLines(int64 bx1, int64 by1, int64 bx2, int64 by2, int64 x1, int64 y1,
                          int64 x2, int64 y2, int64 /*px*/, int64 /*py*/, int64& ox1,
                          int64& oy1, int64& ox2, int64& oy2) noexcept {
    const SegmentOut out{ox1, oy1, ox2, oy2};
    out.Set(x1, y1, x2, y2);
    int64 ix = 0, iy = 0;
    if (!IntersectLines(bx1, by1, bx2, by2, x1, y1, x2, y2, false, false, ix, iy)) return false;
    if (ValInRange(ix, x1, x2) && ValInRange(iy, y1, y2)) return false;
    const int128 along = (static_cast<int128>(ix) - x1) * (static_cast<int128>(x2) - x1) +
                           (static_cast<int128>(iy) - y1) * (static_cast<int128>(y2) - y1);
    if (along < 1)
        out.Set(x2, y2, ix, iy);
    else
        out.Set(x1, y1, ix, iy);
    return true;
}

bool TDraw2D::ExtendLineToCircle(int64 cx, int64 cy, int64 r, int64 x1, int64 y1, int64 x2,
                                 int64 y2, int64 px, int64 py, int64& ox1, int64& oy1,
                                 int64& ox2, int64& oy2) noexcept {
    const SegmentOut out{ox1, oy1, ox2, oy2};
    out.Set(x1, y1, x2, y2);
    if (ZeroLength(x1, y1, x2, y2)) return false;
    const Ray ray = MakeRay(x1, y1, x2, y2, px, py, TieEnd::Second);
    const Roots roots = RayCircle(ray, static_cast<double>(cx), static_cast<double>(cy),
                                  static_cast<double>(r));
    for (int i = 0; i < roots.count; ++i) {
        if (roots.t[i] > kMinCircleRoot) {
            WriteMoved(out, ray, x1, y1, x2, y2, PointOnRay(ray, roots.t[i]));
            return true;
        }
    }
    return false;
}

bool TDraw2D::ExtendLineToEllipse(int64 cx, int64 cy, int64 rx, int64 ry, int64 x1, int64 y1,
                                  int64 x2, int64 y2, int64 px, int64 py, int64& ox1,
                                  int64& oy1, int64& ox2, int64& oy2) noexcept {
    const SegmentOut out{ox1, oy1, ox2, oy2};
    out.Set(x1, y1, x2, y2);
    if (rx < 1 || ry < 1 || ZeroLength(x1, y1, x2, y2)) return false;
    const Ray ray = MakeRay(x1, y1, x2, y2, px, py, TieEnd::First);
    // In the ellipse's frame ((x - cx) / rx, (y - cy) / ry) it is the unit circle.
    const double sx = static_cast<double>(rx), sy = static_cast<double>(ry);
    const double dx = ray.dx() / sx, dy = ray.dy() / sy;
    const double ox = (ray.ex - cx) / sx, oy = (ray.ey - cy) / sy;
    const double a = dx * dx + dy * dy;
    if (a < kMinEllipseQuadratic) return false;
    const Roots roots =
        SolveQuadratic(a, 2.0 * (dx * ox + dy * oy), ox * ox + oy * oy - 1.0, kEllipseTangentDisc);
    for (int i = 0; i < roots.count; ++i) {
        if (roots.t[i] > kMinCircleRoot) {
            WriteMoved(out, ray, x1, y1, x2, y2, PointOnRay(ray, roots.t[i]));
            return true;
        }
    }
    return false;
}

bool TDraw2D::ExtendLineToRectangle(int64 rx1, int64 ry1, int64 rx2, int64 ry2, int64 x1,
                                    int64 y1, int64 x2, int64 y2, int64 px, int64 py,
                                    int64& ox1, int64& oy1, int64& ox2, int64& oy2) noexcept {
    if (ZeroLength(x1, y1, x2, y2)) return false;
    const Ray ray = MakeRay(x1, y1, x2, y2, px, py, TieEnd::First);
    const double minX = static_cast<double>(std::min(rx1, rx2));
    const double maxX = static_cast<double>(std::max(rx1, rx2));
    const double minY = static_cast<double>(std::min(ry1, ry2));
    const double maxY = static_cast<double>(std::max(ry1, ry2));
    const double dx = ray.dx(), dy = ray.dy();

    // Parameters from the fixed end: t = 1 is the moving end itself.
    double best = -1.0;
    const auto consider = [&](double t, double other, double lo, double hi) {
        if (t >= 1.0 && other >= lo && other <= hi && (best < 0.0 || t < best)) best = t;
    };
    if (dx != 0.0) {
        for (const double x : {minX, maxX}) {
            const double t = (x - ray.fx) / dx;
            consider(t, ray.fy + t * dy, minY, maxY);
        }
    }
    if (dy != 0.0) {
        for (const double y : {minY, maxY}) {
            const double t = (y - ray.fy) / dy;
            consider(t, ray.fx + t * dx, minX, maxX);
        }
    }
    if (best < 0.0) return false;
    const TKELPto end = RoundPoint(ray.fx + best * dx, ray.fy + best * dy);
    WriteMoved(SegmentOut{ox1, oy1, ox2, oy2}, ray, x1, y1, x2, y2, end);
    return true;
}

bool TDraw2D::ExtendLineToPolyline(std::span<const TKELPto> aPoints, int high, int64 x1,
                                   int64 y1, int64 x2, int64 y2, int64 px, int64 py,
                                   bool isClose, int64& ox1, int64& oy1, int64& ox2,
                                   int64& oy2) noexcept {
    const SegmentOut out{ox1, oy1, ox2, oy2};
    out.Set(x1, y1, x2, y2);
    if (high < 1 || aPoints.size() < 2 || ZeroLength(x1, y1, x2, y2)) return false;
    const std::size_t last = std::min(static_cast<std::size_t>(high), aPoints.size() - 1);
    const Ray ray = MakeRay(x1, y1, x2, y2, px, py, TieEnd::Second);
    const double dx = ray.dx(), dy = ray.dy();

    double best = -1.0;
    const auto edge = [&](const TKELPto& a, const TKELPto& b) {
        // E + t d = A + s (B - A), solved by Cramer's rule.
        const double ex = static_cast<double>(b.bX) - static_cast<double>(a.bX);
        const double ey = static_cast<double>(b.bY) - static_cast<double>(a.bY);
        const double det = dx * ey - dy * ex;
        if (std::fabs(det) < kParallelDet) return;
        const double wx = a.bX - ray.ex, wy = a.bY - ray.ey;
        const double t = (wx * ey - wy * ex) / det;
        const double s = (wx * dy - wy * dx) / det;
        if (t > kMinPolylineRoot && s >= 0.0 && s <= 1.0 && (best < 0.0 || t < best)) best = t;
    };
    for (std::size_t i = 0; i < last; ++i) edge(aPoints[i], aPoints[i + 1]);
    if (isClose) edge(aPoints[last], aPoints[0]);
    if (best < 0.0) return false;

    const TKELPto end = PointOnRay(ray, best);
    const TKELPto old = ray.firstMoves ? TKELPto{x1, y1} : TKELPto{x2, y2};
    if (end == old) return false;
    // An end off the drawing's positive side is refused and not written, so
    // that a false result always leaves the input segment.
    if (end.bX < kMinPolylineCoordinate || end.bY < kMinPolylineCoordinate) return false;
    WriteMoved(out, ray, x1, y1, x2, y2, end);
    return true;
}

bool TDraw2D::ExtendLineToArc(int64 ax1, int64 ay1, int64 ax2, int64 ay2, int64 ax3, int64 ay3,
                              int64 x1, int64 y1, int64 x2, int64 y2, int64 px, int64 py,
                              int64& ox1, int64& oy1, int64& ox2, int64& oy2) noexcept {
    const SegmentOut out{ox1, oy1, ox2, oy2};
    out.Set(x1, y1, x2, y2);
    if (ZeroLength(x1, y1, x2, y2)) return false;
    const auto circle = CircumCircle(ax1, ay1, ax2, ay2, ax3, ay3);
    if (!circle) return false;
    const AngleSpan span = SpanThrough(*circle, ax1, ay1, ax2, ay2, ax3, ay3);
    const Ray ray = MakeRay(x1, y1, x2, y2, px, py, TieEnd::Second);
    const Roots roots = RayCircle(ray, circle->cx, circle->cy, circle->r);
    // The ray may cross the circle off the arc and then reach the arc on the
    // far side: the first crossing that lies on the arc wins.
    for (int i = 0; i < roots.count; ++i) {
        const double t = roots.t[i];
        if (t <= kMinCircleRoot) continue;
        const double hx = ray.ex + t * ray.dx(), hy = ray.ey + t * ray.dy();
        if (span.Contains(std::atan2(hy - circle->cy, hx - circle->cx), kArcAngleSlack)) {
            WriteMoved(out, ray, x1, y1, x2, y2, RoundPoint(hx, hy));
            return true;
        }
    }
    return false;
}

bool TDraw2D::TrimLineAtArc(int64 ax1, int64 ay1, int64 ax2, int64 ay2, int64 ax3, int64 ay3,
                            int64 x1, int64 y1, int64 x2, int64 y2, int64 px, int64 py,
                            int64& ox1, int64& oy1, int64& ox2, int64& oy2) noexcept {
    const SegmentOut out{ox1, oy1, ox2, oy2};
    out.Set(x1, y1, x2, y2);
    if (ZeroLength(x1, y1, x2, y2)) return false;
    const auto found = ArcThrough(ax1, ay1, ax2, ay2, ax3, ay3);
    if (!found) return false;
    const Arc& arc = *found;

    // The segment's own parameter: 0 at the first end, 1 at the second.
    const double sx = static_cast<double>(x1), sy = static_cast<double>(y1);
    const double dx = static_cast<double>(x2) - sx, dy = static_cast<double>(y2) - sy;
    const double a = dx * dx + dy * dy;
    const double fx = sx - arc.cx, fy = sy - arc.cy;
    const double b = 2.0 * (dx * fx + dy * fy);
    const double c = fx * fx + fy * fy - arc.r * arc.r;
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0) return false;
    const double root = std::sqrt(disc);
    const double t1 = (-b + root) / (2.0 * a), t2 = (-b - root) / (2.0 * a);

    const auto onArc = [&](double ang) {
        return ArcContainsAngle(arc.start, arc.end, ang, arc.clockWise);
    };
    const auto valid = [&](double t) {
        if (t < -kTrimParamSlack || t > 1.0 + kTrimParamSlack) return false;
        const double ang = NormalizeAngle(std::atan2(sy + t * dy - arc.cy, sx + t * dx - arc.cx));
        return onArc(ang) || onArc(ang + kTrimAngleSlack) || onArc(ang - kTrimAngleSlack);
    };
    const bool v1 = valid(t1), v2 = valid(t2);
    if (!v1 && !v2) return false;
    double t = v1 ? t1 : t2;
    if (v1 && v2) {
        const double pick =
            std::clamp(((static_cast<double>(px) - sx) * dx + (static_cast<double>(py) - sy) * dy) / a,
                       0.0, 1.0);
        t = std::fabs(t1 - pick) < std::fabs(t2 - pick) ? t1 : t2;
    }
    const TKELPto cut = RoundPoint(sx + t * dx, sy + t * dy);
    if (PickSelectsFirst(x1, y1, x2, y2, px, py, TieEnd::First))
        out.Set(cut.bX, cut.bY, x2, y2);
    else
        out.Set(x1, y1, cut.bX, cut.bY);
    return true;
}

bool TDraw2D::JoinLines(int64 x1, int64 y1, int64 x2, int64 y2, int64 x3, int64 y3, int64 x4,
                        int64 y4, int64 p1x, int64 p1y, int64 p2x, int64 p2y, int64& ox1,
                        int64& oy1, int64& ox2, int64& oy2, int64& ox3, int64& oy3, int64& ox4,
                        int64& oy4) noexcept {
    if (ZeroLength(x1, y1, x2, y2) || ZeroLength(x3, y3, x4, y4)) return false;
    const SegmentOut first{ox1, oy1, ox2, oy2};
    const SegmentOut second{ox3, oy3, ox4, oy4};
    int64 ix = 0, iy = 0;
    if (!IntersectLines(x1, y1, x2, y2, x3, y3, x4, y4, false, false, ix, iy)) {
        first.Set(x1, y1, x2, y2);
        second.Set(x3, y3, x4, y4);
        return false;
    }
    // The crossing's parameter on the line against the pick's: (I - pick) . d >= 0.
    const auto keepFirstEnd = [&](int64 ax, int64 ay, int64 bx, int64 by, int64 kx, int64 ky) {
        const int128 along = (static_cast<int128>(ix) - kx) * (static_cast<int128>(bx) - ax) +
                               (static_cast<int128>(iy) - ky) * (static_cast<int128>(by) - ay);
        return along >= 0;
    };
    if (keepFirstEnd(x1, y1, x2, y2, p1x, p1y))
        first.Set(x1, y1, ix, iy);
    else
        first.Set(x2, y2, ix, iy);
    if (keepFirstEnd(x3, y3, x4, y4, p2x, p2y))
        second.Set(x3, y3, ix, iy);
    else
        second.Set(x4, y4, ix, iy);
    return true;
}

}  // namespace Kel::Utils
