// The routing styles: from the two ends to the intermediate points.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "core/geometry/draw2d.h"
#include "document/base_label.h"
#include "document/page_objects.h"
#include "items/links/base_link.h"
#include "items/links/link_sides.h"

namespace Kel::F2d {

using Types::TKELPto;

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

int Sign(std::int64_t v) { return (v > 0) - (v < 0); }

// A straight piece as a cubic segment: controls at its thirds.
void Straight(std::vector<TKELPto>& out, const TKELPto& a, const TKELPto& b) {
    out.push_back({a.bX + (b.bX - a.bX) / 3, a.bY + (b.bY - a.bY) / 3});
    out.push_back({a.bX + 2 * (b.bX - a.bX) / 3, a.bY + 2 * (b.bY - a.bY) / 3});
    out.push_back(b);
}

// A quarter turn from a to b round the corner k: each control sits `handle`
// from its end toward the corner.
void Corner(std::vector<TKELPto>& out, const TKELPto& a, const TKELPto& k, const TKELPto& b, std::int64_t handle) {
    out.push_back({a.bX + Sign(k.bX - a.bX) * handle, a.bY + Sign(k.bY - a.bY) * handle});
    out.push_back({b.bX + Sign(k.bX - b.bX) * handle, b.bY + Sign(k.bY - b.bY) * handle});
    out.push_back(b);
}

}  // namespace

void TLVXBaseLink::CalcLinkPoints(bool update) {
    RefreshEnds();
    const TKELPto s = StartPoint();
    const TKELPto e = EndPoint();
    switch (fLinkType) {
        case TKELinkType::ltDirLine:
        case TKELinkType::ltCurve:
            fLinkPoints.clear();
            break;
        case TKELinkType::ltLeftRightTopBottom:
            if (s.bY == e.bY) fLinkPoints.clear();
            else fLinkPoints.assign(1, TKELPto{e.bX, s.bY});
            break;
        case TKELinkType::ltTopBottomLeftRight:
            if (s.bY == e.bY) fLinkPoints.clear();
            else fLinkPoints.assign(1, TKELPto{s.bX, e.bY});
            break;
        case TKELinkType::ltStepLineTwoPto:
            RouteStepLine(s, e);
            break;
        case TKELinkType::ltArc:
            RouteArc(s, e);
            break;
        case TKELinkType::ltPolyline:
            break;
        case TKELinkType::ltRoundCorner:
            RouteRoundCorner(s, e);
            break;
    }
    if (update) UpdateBounds();
}

void TLVXBaseLink::RouteStepLine(const TKELPto& s, const TKELPto& e) {
    const std::int64_t g = std::max(0, fOwner->Settings().fLinkGap);
    const std::int64_t m = s.bX + (e.bX - s.bX) / 2;
    const std::int64_t my = s.bY + (e.bY - s.bY) / 2;
    const std::int64_t y0 = std::min(s.bY, e.bY);
    const std::int64_t y1 = std::max(s.bY, e.bY);
    const std::int32_t a = fFromIndex, b = fToIndex;
    const bool startNone = a == 0 || a >= 50;
    const bool endNone = b == 0 || b > 50;
    auto set = [this](std::initializer_list<TKELPto> points) { fLinkPoints.assign(points); };
    if (startNone && endNone) {
        if (s.bX != e.bX && s.bY != e.bY) set({{m, s.bY}, {m, e.bY}});
        else fLinkPoints.clear();
    } else if (LinkSides::IsTop(a) && LinkSides::IsTop(b)) {
        set({{s.bX, y0 - g}, {e.bX, y0 - g}});
    } else if (LinkSides::IsRight(a) && LinkSides::IsLeft(b)) {
        if (s.bY == e.bY) fLinkPoints.clear();
        else set({{m, s.bY}, {m, e.bY}});
    } else if (LinkSides::IsBottom(a) && LinkSides::IsBottom(b)) {
        set({{s.bX, y1 + g}, {e.bX, y1 + g}});
    } else if (LinkSides::IsTop(a) && LinkSides::IsLeft(b)) {
        set({{s.bX, e.bY}});
    } else if (LinkSides::IsTop(a) && LinkSides::IsBottom(b)) {
        set({{s.bX, my}, {e.bX, my}});
    } else if (LinkSides::IsRight(a) && LinkSides::IsTop(b)) {
        set({{e.bX, s.bY}});
    } else if (LinkSides::IsBottom(a) && LinkSides::IsTop(b)) {
        set({{s.bX, my}, {e.bX, my}});
    } else if (LinkSides::IsTop(a) && LinkSides::IsRight(b)) {
        set({{s.bX, e.bY}});
    }
    // Any other pair keeps the points it has.
}

void TLVXBaseLink::RouteArc(const TKELPto& s, const TKELPto& e) {
    const std::int64_t g = std::max(0, fOwner->Settings().fLinkGap);
    const std::int64_t m = s.bX + (e.bX - s.bX) / 2;
    fLinkPoints.assign(1, TKELPto{m, std::max(s.bY, e.bY) - g});
    FitArc();
}

void TLVXBaseLink::FitArc() {
    fRadio = fCx = fCy = 0;
    fStart = fEnd = fSweep = 0.0f;
    fClockWise = false;
    if (fLinkPoints.size() != 1) return;
    const TKELPto s = StartPoint(), p = fLinkPoints.front(), e = EndPoint();
    std::int64_t cx = 0, cy = 0, r = 0;
    double start = 0, end = 0, sweep = 0;
    bool clockWise = false;
    if (!Utils::TDraw2D::ArcThreePoints(s.bX, s.bY, p.bX, p.bY, e.bX, e.bY, cx, cy, r, start, end, sweep, clockWise))
        return;
    // The fields are 32-bit: an arc too large for them is drawn straight.
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    if (r <= 0 || r > kHigh || cx < kLow || cx > kHigh || cy < kLow || cy > kHigh) return;
    fRadio = static_cast<std::int32_t>(r);
    fCx = static_cast<std::int32_t>(cx);
    fCy = static_cast<std::int32_t>(cy);
    fStart = static_cast<float>(start * kDegrees);
    fEnd = static_cast<float>(end * kDegrees);
    fSweep = static_cast<float>(sweep * kDegrees);
    fClockWise = clockWise;
}

// Two corners joined by three straight pieces, every piece a cubic segment:
// horizontal, vertical, horizontal unless the start leaves a top or bottom
// side, then vertical, horizontal, vertical. The middle piece lies halfway
// between the ends, but at least the link gap out from the start's side, so
// that the route leaves the side outward rather than across its own shape.
// The corners round off with a radius of a twentieth of the distance between
// the ends (d/20), their Bezier handles d/60 + d/80 long (0.58 of the
// radius, close to a circular quarter), both shrunk together when a piece is
// too short for them.
void TLVXBaseLink::RouteRoundCorner(const TKELPto& s, const TKELPto& e) {
    const std::int64_t g = std::max(0, fOwner->Settings().fLinkGap);
    const std::int64_t dx = e.bX - s.bX, dy = e.bY - s.bY;
    const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    bool vertical = LinkSides::IsTop(fFromIndex) || LinkSides::IsBottom(fFromIndex);
    if (vertical && (LinkSides::IsLeft(fFromIndex) || LinkSides::IsRight(fFromIndex)))
        vertical = ady > adx;  // a corner

    // The route in the frame where it runs along u, then v, then u.
    const std::int64_t su = vertical ? s.bY : s.bX, sv = vertical ? s.bX : s.bY;
    const std::int64_t eu = vertical ? e.bY : e.bX, ev = vertical ? e.bX : e.bY;
    std::int64_t turn = su + (eu - su) / 2;
    if (vertical ? LinkSides::IsTop(fFromIndex) : LinkSides::IsLeft(fFromIndex))
        turn = std::min(turn, su - g);
    else if (vertical ? LinkSides::IsBottom(fFromIndex) : LinkSides::IsRight(fFromIndex))
        turn = std::max(turn, su + g);

    const std::int64_t d = adx + ady;
    std::int64_t radius = d / 20;
    std::int64_t handle = d / 60 + d / 80;
    const std::int64_t room =
        std::min({std::llabs(turn - su), std::llabs(eu - turn), std::llabs(ev - sv) / 2});
    if (radius > room) {
        handle = radius > 0 ? static_cast<std::int64_t>(static_cast<double>(handle) * room / radius) : 0;
        radius = room;
    }
    const int s1 = Sign(turn - su), s2 = Sign(ev - sv), s3 = Sign(eu - turn);
    auto at = [vertical](std::int64_t u, std::int64_t v) { return vertical ? TKELPto{v, u} : TKELPto{u, v}; };
    const TKELPto k1 = at(turn, sv), k2 = at(turn, ev);
    const TKELPto a1 = at(turn - s1 * radius, sv), b1 = at(turn, sv + s2 * radius);
    const TKELPto a2 = at(turn, ev - s2 * radius), b2 = at(turn + s3 * radius, ev);

    std::vector<TKELPto> points;
    points.reserve(kRoundCornerPoints + 1);
    Straight(points, s, a1);
    Corner(points, a1, k1, b1, handle);
    Straight(points, b1, a2);
    Corner(points, a2, k2, b2, handle);
    Straight(points, b2, e);
    points.pop_back();  // the end is not an intermediate point
    fLinkPoints = std::move(points);
}

void TLVXBaseLink::CurveControls(TKELPto& c1, TKELPto& c2) const {
    const TKELPto s = StartPoint(), e = EndPoint();
    const std::int64_t g = std::max(0, fOwner->Settings().fLinkGap);
    // Each end leaves its side square to it, by half the larger distance
    // between the ends, and never by less than the link gap.
    const std::int64_t reach = std::max<std::int64_t>(std::max<std::int64_t>(std::llabs(e.bX - s.bX), std::llabs(e.bY - s.bY)) / 2, g);
    auto control = [reach](std::int16_t position, const TKELPto& at, const TKELPto& toward) {
        const auto dir = LinkSides::FacingSide(position, at, toward);
        return TKELPto{at.bX + dir.dx * reach, at.bY + dir.dy * reach};
    };
    c1 = control(fFromIndex, s, e);
    c2 = control(fToIndex, e, s);
}

std::vector<TKELPto> TLVXBaseLink::PathPoints() const {
    std::vector<TKELPto> path;
    path.reserve(fLinkPoints.size() + 2);
    path.push_back(StartPoint());
    path.insert(path.end(), fLinkPoints.begin(), fLinkPoints.end());
    path.push_back(EndPoint());
    return path;
}

}  // namespace Kel::F2d
