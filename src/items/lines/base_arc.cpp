/*
 * Keeps an arc's two definitions in step. CalcFromPoints turns three arc points into a circle and
 * angles, and CalcPoints turns the circle and angles back into arc points. The item's two points
 * hold the circle's bounding square, from which the centre and radius are read back. Angle and
 * direction setters record an undo command, mark the arc points stale through fCalcPoints and call
 * UpdateBounds, which rebuilds them only while that flag is set. Arc point edits go through
 * SetArcPoint and MoveBasePoint, which refuse collinear points; hit tests, snapping, fitting and
 * moves fall back to the straight start-to-end segment when the radius is not positive.
 */
#include "items/lines/base_arc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <numeric>

#include "core/geometry/draw2d.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/units.h"
#include "document/base_label.h"
#include "document/item_undo_indexes.h"
#include "document/measure.h"
#include "editing/commands.h"

namespace Kel::Line {

using Types::TKELItemType;
using Types::TKELPto;
using Utils::TDraw2D;
namespace Undo = Base::LineItemUndo;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Adds a rounded floating offset to an integer centre coordinate, the way every point on the
// circle is placed.
std::int64_t RoundedSum(std::int64_t c, double offset) { return c + Utils::Round(offset); }

}  // namespace

TLVXBaseArc::TLVXBaseArc(Base::TLVXBaseLabel* owner) : TLVXLineEnds(owner, TKELItemType::itArc, nullptr) {}

TLVXBaseArc::TLVXBaseArc(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer)
    : TLVXLineEnds(owner, TKELItemType::itArc, layer) {}

TLVXBaseArc::TLVXBaseArc(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer, std::int64_t x1, std::int64_t y1,
                         std::int64_t x2, std::int64_t y2, std::int64_t x3, std::int64_t y3)
    : TLVXLineEnds(owner, TKELItemType::itArc, layer) {
    // If these points are collinear, CalcFromPoints sets no circle, so the new arc starts straight
    // and only its bounds are computed.
    fArcPoints[0] = TKELPto(x1, y1);
    fArcPoints[1] = TKELPto(x2, y2);
    fArcPoints[2] = TKELPto(x3, y3);
    CalcFromPoints();
}

TLVXBaseArc::TLVXBaseArc(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer, const TArcByCentre& circle)
    : TLVXLineEnds(owner, TKELItemType::itArc, layer) {
    // SetCircle comes first because CalcPoints reads the cached centre and radius, and UpdateSweep
    // needs the final angles and direction.
    SetCircle(circle.cx, circle.cy, std::max<std::int64_t>(0, circle.r));
    fStartAngle = TDraw2D::NormalizeAngle(circle.startAngle);
    fEndAngle = TDraw2D::NormalizeAngle(circle.endAngle);
    fClockWise = circle.clockWise;
    UpdateSweep();
    CalcPoints();
    ArcBounds();
}

// ----------------------------------------------------------------- geometry

// std::midpoint rounds towards its first argument as a + (b - a) / 2 does,
// without overflowing for corners read from a file far apart.
std::int64_t TLVXBaseArc::BaseCenterX() const { return std::midpoint(GetPoint(1).bX, GetPoint(2).bX); }

std::int64_t TLVXBaseArc::BaseCenterY() const { return std::midpoint(GetPoint(1).bY, GetPoint(2).bY); }

// Half the width of the square: corners (100, 40) and (300, 240) give centre (200, 140) and radius
// 200 - 100 = 100. A second corner left of the first gives a negative radius, which HasCircle
// treats as no circle.
std::int64_t TLVXBaseArc::BaseRadio() const { return BaseCenterX() - GetPoint(1).bX; }

// Writes both the cached circle and the square it is read back from: centre (200, 140) with radius
// 100 gives corners (100, 40) and (300, 240).
void TLVXBaseArc::SetCircle(std::int64_t cx, std::int64_t cy, std::int64_t r) {
    fBaseX = cx;
    fBaseY = cy;
    fBaseRadio = r;
    SetBase(1, cx - r, cy - r);
    SetBase(2, cx + r, cy + r);
}

// ArcSweep's value is kept for a clockwise arc and negated otherwise, so the sign carries the
// direction.
void TLVXBaseArc::UpdateSweep() {
    const double sweep = TDraw2D::ArcSweep(fStartAngle, fEndAngle, fClockWise);
    fSweepAngle = fClockWise ? sweep : -sweep;
}

// ArcThreePoints writes into locals, so on failure the circle, angles and direction stay as they
// were. Arc points 1 to 3 are kept as given either way, and only point 4 is recomputed.
bool TLVXBaseArc::CalcFromPoints() {
    const auto& p = fArcPoints;
    std::int64_t cx = 0, cy = 0, r = 0;
    double s = fStartAngle, e = fEndAngle, sweep = fSweepAngle;
    bool cw = fClockWise;
    const bool ok = TDraw2D::ArcThreePoints(p[0].bX, p[0].bY, p[1].bX, p[1].bY, p[2].bX, p[2].bY, cx, cy, r, s, e,
                                            sweep, cw);
    if (ok) {
        SetCircle(cx, cy, r);
        fStartAngle = TDraw2D::NormalizeAngle(s);
        fEndAngle = TDraw2D::NormalizeAngle(e);
        fSweepAngle = sweep;
        fClockWise = cw;
        // This is the plain mean of the normalised angles, not the midpoint along the arc: start
        // 11π/6 and end π/6 give π, opposite the drawn arc.
        const double a = fStartAngle + (fEndAngle - fStartAngle) / 2.0;
        fArcPoints[3] = TKELPto(RoundedSum(cx, static_cast<double>(r) * std::cos(a)),
                                RoundedSum(cy, static_cast<double>(r) * std::sin(a)));
    }
    ArcBounds();
    return ok;
}

// Places the start, end and true midpoint from the circle, replacing any drawn-through point 2,
// then clears fCalcPoints.
void TLVXBaseArc::CalcPoints() {
    const double cx = static_cast<double>(fBaseX), cy = static_cast<double>(fBaseY);
    const double r = static_cast<double>(fBaseRadio);
    const double s = fStartAngle, e = fEndAngle;
    auto at = [&](double a) { return TKELPto(Utils::Round(cx + r * std::cos(a)), Utils::Round(cy + r * std::sin(a))); };
    fArcPoints[0] = at(s);
    fArcPoints[2] = at(e);
    fArcPoints[1] = at(MidAngle());
    // Either branch lands on (s + e) / 2, the same mean angle that CalcFromPoints uses for point
    // 4.
    const double mean = TDraw2D::NormalizeAngle(e > s ? s + std::fabs(e - s) / 2.0 : s - std::fabs(e - s) / 2.0);
    fArcPoints[3] = TKELPto(RoundedSum(fBaseX, r * std::cos(mean)), RoundedSum(fBaseY, r * std::sin(mean)));
    fCalcPoints = false;
}

// For e > s the clockwise midpoint is the plain mean. Otherwise the arc wraps through 0 and 2π is
// added, so s = 3π/2 and e = π/2 give 2π, normalised to 0. A counter-clockwise arc covers the
// other part of the circle, whose midpoint lies π further on.
double TLVXBaseArc::MidAngle() const {
    const double s = fStartAngle, e = fEndAngle;
    double m = e > s ? (s + e) / 2.0 : (s + e + kTwoPi) / 2.0;
    if (!fClockWise) m += kPi;
    return TDraw2D::NormalizeAngle(m);
}

TKELPto TLVXBaseArc::MidPoint() const {
    // Without a circle, the stored arc point 2 is returned.
    if (!HasCircle()) return fArcPoints[1];
    const double r = static_cast<double>(BaseRadio()), m = MidAngle();
    return TKELPto(RoundedSum(BaseCenterX(), r * std::cos(m)), RoundedSum(BaseCenterY(), r * std::sin(m)));
}

// The rectangle of the start, the end and the midpoint along the drawn arc:
// arc point 4 lies off the drawn arc for an arc that wraps through angle 0,
// which would stretch the rectangle to where nothing is drawn, and arc point
// 2 may be any point between that the arc was drawn through.
void TLVXBaseArc::ArcBounds() {
    fBoundsRect = Types::TKELRect::ExtentOf(std::vector<TKELPto>{fArcPoints[0], MidPoint(), fArcPoints[2]});
}

// Refreshes the cached circle from the square, which item moves may have shifted, and rebuilds the
// arc points only when fCalcPoints marks them stale.
void TLVXBaseArc::UpdateBounds() {
    fBaseX = BaseCenterX();
    fBaseY = BaseCenterY();
    fBaseRadio = BaseRadio();
    if (fCalcPoints) CalcPoints();
    ArcBounds();
}

// Index 4 is refused because that point is derived. On refusal, the saved arc points and square
// are put back before the bounds are recomputed; StateUpdate runs only for an accepted move.
bool TLVXBaseArc::MoveBasePoint(std::int32_t i, std::int64_t x, std::int64_t y) {
    if (i < 1 || i > 3) return false;
    const auto before = fArcPoints;
    const auto circle = std::array<TKELPto, 2>{GetPoint(1), GetPoint(2)};
    fArcPoints[static_cast<std::size_t>(i - 1)] = TKELPto(x, y);
    if (!CalcFromPoints()) {
        fArcPoints = before;
        SetBase(1, circle[0].bX, circle[0].bY);
        SetBase(2, circle[1].bX, circle[1].bY);
        ArcBounds();
        return false;
    }
    StateUpdate();
    return true;
}

// ---------------------------------------------------------------- properties

TKELPto TLVXBaseArc::GetPto(std::int32_t i) const {
    // Any index outside 1 to 4 gives a default-constructed point.
    return i >= 1 && i <= 4 ? fArcPoints[static_cast<std::size_t>(i - 1)] : TKELPto();
}

TKELPto TLVXBaseArc::ArcPoint(std::int32_t which) const { return GetPto(which); }

double TLVXBaseArc::GetPtoMMX(std::int32_t i) const {
    return i >= 1 && i <= 4 ? fOwner->GetValMM(fArcPoints[static_cast<std::size_t>(i - 1)].bX) : 0.0;
}

double TLVXBaseArc::GetPtoMMY(std::int32_t i) const {
    return i >= 1 && i <= 4 ? fOwner->GetValMM(fArcPoints[static_cast<std::size_t>(i - 1)].bY) : 0.0;
}

float TLVXBaseArc::GetPX(std::int32_t i) const {
    return i >= 1 && i <= 4 ? Utils::GetValue(fArcPoints[static_cast<std::size_t>(i - 1)].bX, fOwner->GetUnits())
                            : 0.0f;
}

float TLVXBaseArc::GetPY(std::int32_t i) const {
    return i >= 1 && i <= 4 ? Utils::GetValue(fArcPoints[static_cast<std::size_t>(i - 1)].bY, fOwner->GetUnits())
                            : 0.0f;
}

void TLVXBaseArc::SetPX(std::int32_t i, float value) {
    // Point 4 is derived and cannot be set. The change goes through SetArcPoint, so it is undoable
    // and refused for collinear points.
    if (i < 1 || i > 3) return;
    SetArcPoint(i, TKELPto(Utils::SetValue(value, fOwner->GetUnits()), fArcPoints[static_cast<std::size_t>(i - 1)].bY));
}

void TLVXBaseArc::SetPY(std::int32_t i, float value) {
    if (i < 1 || i > 3) return;
    SetArcPoint(i, TKELPto(fArcPoints[static_cast<std::size_t>(i - 1)].bX, Utils::SetValue(value, fOwner->GetUnits())));
}

void TLVXBaseArc::SetArcPoint(std::int32_t i, const TKELPto& p) {
    if (i < 1 || i > 3) return;
    const TKELPto old = fArcPoints[static_cast<std::size_t>(i - 1)];
    if (old == p) return;
    // Try first: a refused move records nothing.
    auto trial = fArcPoints;
    trial[static_cast<std::size_t>(i - 1)] = p;
    std::int64_t cx = 0, cy = 0, r = 0;
    double s = 0, e = 0, sweep = 0;
    bool cw = false;
    if (!TDraw2D::ArcThreePoints(trial[0].bX, trial[0].bY, trial[1].bX, trial[1].bY, trial[2].bX, trial[2].bY, cx, cy,
                                 r, s, e, sweep, cw))
        return;
    // The old point is recorded before the move, so that RestoreBasePos can hand it back to
    // SetArcPoint.
    Base::TLVXBasePosCmd::AddCommand(this, kArcPointCmdKind, static_cast<std::uint16_t>(i), old);
    MoveBasePoint(i, p.bX, p.bY);
}

// The comparison uses the normalised value, so an angle that is equal after normalisation adds no
// undo command. Setting fCalcPoints makes UpdateBounds rebuild all four arc points from the
// circle, replacing a drawn-through point 2.
void TLVXBaseArc::SetStartAngle(double radians) {
    const double value = TDraw2D::NormalizeAngle(radians);
    if (value == fStartAngle) return;
    Base::TLVXFloatCmd::AddCommand(this, Undo::kFloatStartAngle, fStartAngle);
    StateUpdate();
    fStartAngle = value;
    UpdateSweep();
    fCalcPoints = true;
    UpdateBounds();
}

// Same steps as SetStartAngle, applied to the end angle.
void TLVXBaseArc::SetEndAngle(double radians) {
    const double value = TDraw2D::NormalizeAngle(radians);
    if (value == fEndAngle) return;
    Base::TLVXFloatCmd::AddCommand(this, Undo::kFloatEndAngle, fEndAngle);
    StateUpdate();
    fEndAngle = value;
    UpdateSweep();
    fCalcPoints = true;
    UpdateBounds();
}

// Flipping the direction flips the sign of the sweep and selects the other part of the circle, so
// the arc points are rebuilt.
void TLVXBaseArc::SetClockWise(bool value) {
    if (value == fClockWise) return;
    Base::TLVXBoolCmd::AddCommand(this, Undo::kBoolClockWise, fClockWise);
    StateUpdate();
    fClockWise = value;
    UpdateSweep();
    fCalcPoints = true;
    UpdateBounds();
}

// Undo indexes that the arc does not own go to TLVXLineEnds, here and in the two methods below.
void TLVXBaseArc::RestoreBool(std::uint16_t index, bool value) {
    if (index == Undo::kBoolClockWise) SetClockWise(value);
    else TLVXLineEnds::RestoreBool(index, value);
}

void TLVXBaseArc::RestoreFloat(std::uint16_t index, double value) {
    if (index == Undo::kFloatStartAngle) SetStartAngle(value);
    else if (index == Undo::kFloatEndAngle) SetEndAngle(value);
    else TLVXLineEnds::RestoreFloat(index, value);
}

void TLVXBaseArc::RestoreBasePos(std::int32_t kind, std::uint16_t index, const TKELPto& point) {
    if (kind == kArcPointCmdKind) SetArcPoint(index, point);
    else TLVXLineEnds::RestoreBasePos(kind, index, point);
}

// ------------------------------------------------------------ hit and snap

bool TLVXBaseArc::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool /*flag*/) {
    const std::int64_t cx = BaseCenterX(), cy = BaseCenterY();
    const double r = static_cast<double>(std::llabs(BaseRadio()));
    if (r <= 0.0) {
        // Without a circle the arc is the straight segment it is drawn as.
        const auto& a = fArcPoints[0];
        const auto& b = fArcPoints[2];
        return Utils::TDraw2D::PointOnSegment(x, y, a.bX, a.bY, b.bX, b.bY, static_cast<double>(std::max<std::int64_t>(gap, 2)));
    }
    // The tolerance is never below 2 base units; a point passes the ring test when its distance
    // from the centre is within g of r.
    const double g = static_cast<double>(std::max<std::int64_t>(gap, 2));
    const double dx = static_cast<double>(x - cx), dy = static_cast<double>(y - cy);
    const double d = std::hypot(dx, dy);
    if (d < r - g || d > r + g) return false;
    const double a = TDraw2D::NormalizeAngle(std::atan2(dy, dx));
    const double s = TDraw2D::NormalizeAngle(fStartAngle), e = TDraw2D::NormalizeAngle(fEndAngle);
    if (TDraw2D::ArcContainsAngle(s, e, a, fClockWise)) return true;
    // Near an end, the angular tolerance is the distance tolerance as an angle: r = 1000 and g = 4
    // give (4 + 1) / 1000 = 0.005 radians, about 5 units along the circle.
    const double tau = r < 1.0 ? 0.03 : (g + 1.0) / r;
    return TDraw2D::AngleDiff(a, s) <= tau || TDraw2D::AngleDiff(a, e) <= tau;
}

bool TLVXBaseArc::SearchRect(const Types::TKELRect& rect, bool intersect) const {
    // Without intersect, the test is left to TLVXLineEnds; with it, an arc with no circle is
    // tested as its straight segment.
    if (!intersect) return TLVXLineEnds::SearchRect(rect, false);
    if (!HasCircle())
        return TDraw2D::RectangleIntersectLine(fArcPoints[0].bX, fArcPoints[0].bY, fArcPoints[2].bX, fArcPoints[2].bY,
                                               rect);
    // The test takes arcs of growing angle: a counter-clockwise arc is the
    // same curve taken from its end.
    const double from = fClockWise ? fStartAngle : fEndAngle;
    const double to = fClockWise ? fEndAngle : fStartAngle;
    return TDraw2D::ArcIntersectsRect(static_cast<double>(BaseCenterX()), static_cast<double>(BaseCenterY()),
                                      static_cast<double>(BaseRadio()), from, to, rect);
}

bool TLVXBaseArc::CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                             Types::TKELRef& ref) const {
    using Types::TKELSnap;
    // A square test, within gap on each axis; a hit writes the snapped point and its marker into
    // ref.
    auto found = [&](std::int64_t px, std::int64_t py, Types::TKERefType marker) {
        if (std::llabs(x - px) > gap || std::llabs(y - py) > gap) return false;
        ref.bX = px;
        ref.bY = py;
        ref.FindRef(marker);
        return true;
    };
    const std::int64_t cx = BaseCenterX(), cy = BaseCenterY();
    const std::int64_t r = BaseRadio();
    switch (snap) {
        case TKELSnap::snMiddle: {
            const auto mid = MidPoint();
            return found(mid.bX, mid.bY, Types::TKERefType::rtyRect);
        }
        case TKELSnap::snCenter:
            return HasCircle() && found(cx, cy, Types::TKERefType::rtyCircle);
        case TKELSnap::snEnd:
            // The start is tried first, so it wins when both ends are within reach.
            return found(fArcPoints[0].bX, fArcPoints[0].bY, Types::TKERefType::rtyRect) ||
                   found(fArcPoints[2].bX, fArcPoints[2].bY, Types::TKERefType::rtyRect);
        case TKELSnap::snTangent: {
            if (r <= 0) return false;
            const double rd = static_cast<double>(r);
            const double d = std::hypot(static_cast<double>(x - cx), static_cast<double>(y - cy));
            // The cursor must lie within gap of the circle itself.
            if (std::fabs(d - rd) > static_cast<double>(gap)) return false;
            auto onArc = [&](double a) {
                return TDraw2D::ArcContainsAngle(TDraw2D::NormalizeAngle(fStartAngle),
                                                 TDraw2D::NormalizeAngle(fEndAngle), TDraw2D::NormalizeAngle(a),
                                                 fClockWise);
            };
            auto pointAt = [&](double a) {
                return TKELPto(RoundedSum(cx, rd * std::cos(a)), RoundedSum(cy, rd * std::sin(a)));
            };
            auto take = [&](const TKELPto& p) {
                ref.bX = p.bX;
                ref.bY = p.bY;
                ref.FindRef(Types::TKERefType::rtyCircle);
                return true;
            };
            // With no previous point (lbX and lbY both -1), the snap is the arc point at the
            // cursor's angle.
            if (ref.lbX == -1 && ref.lbY == -1) {
                const double a = std::atan2(static_cast<double>(y - cy), static_cast<double>(x - cx));
                return onArc(a) && take(pointAt(a));
            }
            const double fx = static_cast<double>(ref.lbX - cx), fy = static_cast<double>(ref.lbY - cy);
            const double fd = std::hypot(fx, fy);
            // A previous point on or inside the circle has no tangent.
            if (fd <= rd) return false;
            const double phi = std::atan2(fy, fx);
            // The two tangent points lie at phi ± acos(r / fd): r = 100 and fd = 200 give
            // acos(0.5) = π/3, that is 60 degrees on each side.
            const double delta = std::acos(rd / fd);
            std::vector<TKELPto> candidates;
            for (const double a : {phi + delta, phi - delta})
                if (onArc(a)) candidates.push_back(pointAt(a));
            if (candidates.empty()) return false;
            TKELPto best = candidates[0];
            // Of two tangent points on the arc, the one nearer the cursor wins.
            if (candidates.size() == 2 && Utils::Distance(x, y, candidates[1].bX, candidates[1].bY) <
                                              Utils::Distance(x, y, best.bX, best.bY))
                best = candidates[1];
            return take(best);
        }
        default:
            return false;
    }
}

std::vector<TKELPto> TLVXBaseArc::ExtremesOnArc() const {
    const std::int64_t cx = BaseCenterX(), cy = BaseCenterY(), r = BaseRadio();
    const double s = TDraw2D::NormalizeAngle(fStartAngle), e = TDraw2D::NormalizeAngle(fEndAngle);
    // With y growing downward, angle π/2 is the bottom of the circle and 3π/2 is the top.
    const std::array<std::pair<double, TKELPto>, 4> extremes{{{0.0, TKELPto(cx + r, cy)},
                                                              {kPi / 2.0, TKELPto(cx, cy + r)},
                                                              {kPi, TKELPto(cx - r, cy)},
                                                              {3.0 * kPi / 2.0, TKELPto(cx, cy - r)}}};
    std::vector<TKELPto> on;
    for (const auto& [angle, p] : extremes)
        if (TDraw2D::ArcContainsAngle(s, e, angle, fClockWise)) on.push_back(p);
    return on;
}

void TLVXBaseArc::CheckFit(std::int64_t& minX, std::int64_t& maxX, std::int64_t& minY, std::int64_t& maxY) const {
    MergeEnds(fArcPoints[0], fArcPoints[2], minX, maxX, minY, maxY);
    if (!HasCircle()) return;
    for (const TKELPto& p : ExtremesOnArc()) {
        // -1 marks a bound that is not yet set.
        if (minX == -1 || p.bX < minX) minX = p.bX;
        if (maxX == -1 || p.bX > maxX) maxX = p.bX;
        if (minY == -1 || p.bY < minY) minY = p.bY;
        if (maxY == -1 || p.bY > maxY) maxY = p.bY;
    }
}

void TLVXBaseArc::CheckBaseBoundsMove(std::int64_t& dx, std::int64_t& dy, Types::TKELMoveOpt option) const {
    // Other move options and arcs without a circle use the item's own check.
    if (option != Types::TKELMoveOpt::moAll || !HasCircle()) {
        TLVXBaseItem::CheckBaseBoundsMove(dx, dy, option);
        return;
    }
    // The bounds hold only the start, middle and end: an arc bulging past
    // them would otherwise be pushed off the label.
    std::vector<TKELPto> extent = ExtremesOnArc();
    // Arc point 4 is left out, as it may lie off the drawn arc.
    extent.insert(extent.end(), fArcPoints.begin(), fArcPoints.begin() + 3);
    ClampMoveWithin(Types::TKELRect::ExtentOf(extent), dx, dy);
}

Base::TItemGeometry TLVXBaseArc::Geometry() const {
    Base::TItemGeometry g;
    g.fInID = fInID;
    // A circle gives the arc shape with its signed sweep; otherwise the shape is the segment from
    // arc point 1 to arc point 3.
    if (HasCircle()) {
        g.fShape = Base::TItemGeometry::TShape::gsArc;
        g.fCenter = Types::TKELPto(BaseCenterX(), BaseCenterY());
        g.fRadiusX = g.fRadiusY = BaseRadio();
        g.fStartAngle = fStartAngle;
        g.fSweep = fSweepAngle;
    } else {
        g.fShape = Base::TItemGeometry::TShape::gsSegments;
        g.fVertices = {GetPto(1), GetPto(3)};
    }
    g.ComputeBounds();
    return g;
}

Types::TKELBase TLVXBaseArc::CenterPoint() const {
    const auto mid = MidPoint();
    return {mid.bX, mid.bY};
}

// ------------------------------------------------------------------ moving

void TLVXBaseArc::Move(float dx, float dy, Types::TKELMoveOpt option) {
    // Marked stale before the move, so that UpdateBounds rebuilds the arc points from the moved
    // square.
    fCalcPoints = true;
    TLVXLineEnds::Move(dx, dy, option);
    UpdateBounds();
}

void TLVXBaseArc::BaseMove(std::int64_t dx, std::int64_t dy, std::int64_t gx, std::int64_t gy,
                           Types::TKELMoveOpt option, bool update) {
    const TKELPto before = GetPoint(1);
    // update is false, so the base does not refresh the bounds before the arc points follow.
    TLVXLineEnds::BaseMove(dx, dy, gx, gy, option, false);
    if (option == Types::TKELMoveOpt::moAll) {
        // The offset the item points actually took (a grid may change it).
        const TKELPto after = GetPoint(1);
        // Shifting the arc points by point 1's offset keeps a drawn-through point 2 instead of
        // rebuilding the points; other options reshape the square, so there the points are
        // rebuilt.
        for (auto& p : fArcPoints) p.BaseMove(after.bX - before.bX, after.bY - before.bY);
    } else {
        fCalcPoints = true;
    }
    if (!update) return;
    const bool calc = fCalcPoints;
    UpdateBounds();
    // A whole move leaves the flag as it was before the update; any other move ends with it
    // cleared.
    fCalcPoints = calc && option == Types::TKELMoveOpt::moAll;
}

void TLVXBaseArc::RotateLeft() {
    // Turns the circle a quarter counter-clockwise on screen inside the label. Centre (x, y) goes
    // to (y, h - x), so with h = 500 a centre at (100, 50) goes to (50, 400). Every angle drops by
    // π/2, which keeps the drawn points on the turned circle.
    const std::int64_t h = fOwner->Measure().GetSize(Types::TKELMeasureType::mtLabelHeight, true);
    const std::int64_t cx = BaseCenterX(), cy = BaseCenterY(), r = BaseRadio();
    // fAngle counts quarter turns modulo 4: a left turn adds 1, and a right turn adds 3, which
    // takes one away.
    fAngle = static_cast<Types::TKELAngle>((static_cast<int>(fAngle) + 1) % 4);
    SetCircle(cy, h - cx, r);
    fStartAngle = TDraw2D::NormalizeAngle(fStartAngle - kPi / 2.0);
    fEndAngle = TDraw2D::NormalizeAngle(fEndAngle - kPi / 2.0);
    fCalcPoints = true;
    UpdateBounds();
}

void TLVXBaseArc::RotateRight() {
    // The reverse turn: centre (x, y) goes to (w - y, x), and every angle grows by π/2.
    const std::int64_t w = fOwner->Measure().GetSize(Types::TKELMeasureType::mtLabelWidth, true);
    const std::int64_t cx = BaseCenterX(), cy = BaseCenterY(), r = BaseRadio();
    fAngle = static_cast<Types::TKELAngle>((static_cast<int>(fAngle) + 3) % 4);
    SetCircle(w - cy, cx, r);
    fStartAngle = TDraw2D::NormalizeAngle(fStartAngle + kPi / 2.0);
    fEndAngle = TDraw2D::NormalizeAngle(fEndAngle + kPi / 2.0);
    fCalcPoints = true;
    UpdateBounds();
}

void TLVXBaseArc::Tangent(double angle, double& tx, double& ty) const {
    // (-sin, cos) is the unit derivative of (cos, sin). It points toward growing angle, which is
    // clockwise on screen, so for a counter-clockwise arc it is reversed.
    tx = -std::sin(angle);
    ty = std::cos(angle);
    if (!fClockWise) tx = -tx, ty = -ty;
}

}  // namespace Kel::Line
