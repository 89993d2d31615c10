// Parallels, offsets and equidistants of TDraw2D.

#include <cmath>

#include "core/geometry/draw2d.h"
#include "core/geometry/draw2d_detail.h"

namespace Kel::Utils {

using namespace draw2d_detail;
using Types::TKELPto;

namespace {

// The normal (y1 - y2, x2 - x1) of a segment scaled to a length, or nothing
// for a segment of no length.
struct Normal {
    double x = 0, y = 0;
};

// A negative length flips the normal to the other side. Example: (0,0)-(10,0) with length 3 gives
// (0,3). A zero-length or overflowing segment gives nullopt.
std::optional<Normal> ScaledNormal(double x1, double y1, double x2, double y2, double length) {
    const double len = std::hypot(x2 - x1, y2 - y1);
    if (len == 0.0 || !std::isfinite(len)) return std::nullopt;
    return Normal{(y1 - y2) / len * length, (x2 - x1) / len * length};
}

std::optional<Normal> ScaledNormal(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                   std::int64_t y2, double length) {
    // Coordinates go through double, exact only up to 2^53.
    return ScaledNormal(static_cast<double>(x1), static_cast<double>(y1),
                        static_cast<double>(x2), static_cast<double>(y2), length);
}

// The new radius of an arc offset by |dist| toward a side point: inward when
// the side point lies inside the circle.
double OffsetRadius(double r, double sideDistance, std::int64_t dist) {
    // Only the size of dist counts. A side point exactly on the circle makes the radius grow.
    const double d = std::fabs(static_cast<double>(dist));
    return r > sideDistance ? r - d : r + d;
}

}  // namespace

// Moves both ends by the normal scaled to distance, so the sign of distance picks the side. Zero
// distance and a zero-length segment return false with the outputs untouched.
bool TDraw2D::DrawParallelLine(int64 x1, int64 y1, int64 x2, int64 y2, int64 distance,
                               int64& x1p, int64& y1p, int64& x2p, int64& y2p) noexcept {
    if (distance == 0) return false;
    const auto n = ScaledNormal(x1, y1, x2, y2, static_cast<double>(distance));
    if (!n) return false;
    x1p = Round(x1 + n->x);
    y1p = Round(y1 + n->y);
    x2p = Round(x2 + n->x);
    y2p = Round(y2 + n->y);
    return true;
}

// The arithmetic runs in double, and only the results are narrowed back to float.
bool TDraw2D::DrawParallelLine(float x1, float y1, float x2, float y2, float distance,
                               float& x1p, float& y1p, float& x2p, float& y2p) noexcept {
    if (distance == 0.0f) return false;
    const auto n = ScaledNormal(x1, y1, x2, y2, distance);
    if (!n) return false;
    x1p = static_cast<float>(x1 + n->x);
    y1p = static_cast<float>(y1 + n->y);
    x2p = static_cast<float>(x2 + n->x);
    y2p = static_cast<float>(y2 + n->y);
    return true;
}

// Rounds the normal once and then adds that same integer vector to both ends, so the copy stays
// exactly parallel. The normal points to the side where PointSide is positive, so it is flipped
// only when p lies on the negative side. A point on the line keeps the normal's side. Distance 0
// gives a copy.
bool TDraw2D::DrawParalLine(int64 x1, int64 y1, int64 x2, int64 y2, int64 px, int64 py,
                            int64 Distance, int64& x1p, int64& y1p, int64& x2p,
                            int64& y2p) noexcept {
    const auto n = ScaledNormal(x1, y1, x2, y2, static_cast<double>(Distance));
    if (!n) return false;
    int64 nx = Round(n->x), ny = Round(n->y);
    if (PointSide(x1, y1, x2, y2, px, py) < 0) nx = -nx, ny = -ny;
    x1p = x1 + nx;
    y1p = y1 + ny;
    x2p = x2 + nx;
    y2p = y2 + ny;
    return true;
}

bool TDraw2D::PosMidParal(int64 x1, int64 y1, int64 x2, int64 y2, int64 Distance, int64& aPosX,
                          int64& aPosY) noexcept {
    const auto n = ScaledNormal(x1, y1, x2, y2, static_cast<double>(Distance));
    if (!n) return false;
    // The sum is taken in 128 bits so it cannot overflow, and the halving truncates toward zero.
    // Example: (0,0)-(10,0) with Distance 4 gives (5,4).
    aPosX = SaturateInt64((static_cast<int128>(x1) + x2) / 2) + Round(n->x);
    aPosY = SaturateInt64((static_cast<int128>(y1) + y2) / 2) + Round(n->y);
    return true;
}

bool TDraw2D::PosMidParal(float x1, float y1, float x2, float y2, float Distance, float& aPosX,
                          float& aPosY) noexcept {
    const auto n = ScaledNormal(x1, y1, x2, y2, Distance);
    if (!n) return false;
    aPosX = static_cast<float>((static_cast<double>(x1) + x2) / 2.0 + n->x);
    aPosY = static_cast<float>((static_cast<double>(y1) + y2) / 2.0 + n->y);
    return true;
}

// high is the index of the last vertex to use, clamped to the span's size. Each vertex moves along
// the normal of its outgoing edge, wrapping round from the last vertex to the first; corners are
// not mitred. aIn flips the side. Example: vertex (0,0) followed by (10,0), with aDist 2, becomes
// (0,2).
std::vector<TKELPto> TDraw2D::PoligonParalel(std::span<const TKELPto> aPoints, int high,
                                             int64 aDist, bool aIn) {
    std::vector<TKELPto> out;
    if (high < 0 || aPoints.empty()) return out;
    const std::size_t count = std::min(static_cast<std::size_t>(high) + 1, aPoints.size());
    out.reserve(count);
    const double dist = aIn ? -static_cast<double>(aDist) : static_cast<double>(aDist);
    for (std::size_t i = 0; i < count; ++i) {
        const TKELPto& p = aPoints[i];
        // A repeated vertex has no edge of its own: it takes the direction of
        // the next distinct vertex, so that it moves with its neighbour.
        std::optional<Normal> n;
        // Scans at most count - 1 following vertices. A single vertex, or one equal to every
        // other, finds no normal and stays where it is.
        for (std::size_t k = 1; k < count && !n; ++k) {
            const TKELPto& next = aPoints[(i + k) % count];
            if (next != p) n = ScaledNormal(p.bX, p.bY, next.bX, next.bY, dist);
        }
        out.push_back(n ? RoundPoint(p.bX + n->x, p.bY + n->y) : p);
    }
    return out;
}

// The new arc shares the centre found by ArcThrough, with its radius changed by aDist. The middle
// output is the new arc's angular midpoint, not the moved second input point.
bool TDraw2D::EquidistArc(int64 x1, int64 y1, int64 x2, int64 y2, int64 x3, int64 y3,
                          int64 aDist, bool aIner, int64& ox1, int64& oy1, int64& ox2,
                          int64& oy2, int64& ox3, int64& oy3) noexcept {
    const auto found = ArcThrough(x1, y1, x2, y2, x3, y3);
    if (!found) return false;
    const Arc& arc = *found;
    const double d = static_cast<double>(aDist);
    const double radius = aIner ? arc.r - d : arc.r + d;
    // Also rejects a NaN radius, since every comparison with NaN is false.
    if (!(radius > 0.0)) return false;
    const auto at = [&](double a) {
        return RoundPoint(arc.cx + radius * std::cos(a), arc.cy + radius * std::sin(a));
    };
    const TKELPto p1 = at(arc.start), p2 = at(arc.start + arc.sweep / 2.0),
                  p3 = at(arc.start + arc.sweep);
    ox1 = p1.bX, oy1 = p1.bY, ox2 = p2.bX, oy2 = p2.bY, ox3 = p3.bX, oy3 = p3.bY;
    return true;
}

// The outputs start as copies of the inputs, so a false return leaves them unchanged. Each of the
// three points moves radially onto the new circle, and p decides inward or outward.
bool TDraw2D::EquidistArc(int64 x1, int64 y1, int64 x2, int64 y2, int64 x3, int64 y3, int64 px,
                          int64 py, int64 aDist, int64& ox1, int64& oy1, int64& ox2, int64& oy2,
                          int64& ox3, int64& oy3) noexcept {
    ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2, ox3 = x3, oy3 = y3;
    const auto c = CircumCircle(x1, y1, x2, y2, x3, y3);
    if (!c) return false;
    // The radius is measured from the first point only.
    const double r = std::hypot(x1 - c->cx, y1 - c->cy);
    const double radius = OffsetRadius(r, std::hypot(px - c->cx, py - c->cy), aDist);
    if (!(radius > 0.0)) return false;
    const auto moved = [&](int64 x, int64 y, int64& ox, int64& oy) {
        const double dx = x - c->cx, dy = y - c->cy;
        const double len = std::hypot(dx, dy);
        // A point sitting on the centre has no radial direction and keeps its copied value.
        if (len == 0.0) return;
        const TKELPto p = RoundPoint(c->cx + dx / len * radius, c->cy + dy / len * radius);
        ox = p.bX, oy = p.bY;
    };
    moved(x1, y1, ox1, oy1);
    moved(x2, y2, ox2, oy2);
    moved(x3, y3, ox3, oy3);
    return true;
}

// Only the radius changes; the centre and the angles are copied. A radius that rounds to zero or
// below returns false with the outputs untouched.
bool TDraw2D::EquidistArc(int64 cx, int64 cy, int64 r, double angStart, double angEnd,
                          int64 px, int64 py, int64 aDist, int64& ocx, int64& ocy, int64& orad,
                          double& oAngStart, double& oAngEnd) noexcept {
    const double side = std::hypot(static_cast<double>(px) - cx, static_cast<double>(py) - cy);
    const int64 radius = Round(OffsetRadius(static_cast<double>(r), side, aDist));
    if (radius <= 0) return false;
    ocx = cx, ocy = cy, orad = radius;
    oAngStart = angStart, oAngEnd = angEnd;
    return true;
}

}  // namespace Kel::Utils
