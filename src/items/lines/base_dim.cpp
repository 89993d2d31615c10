/*
 * Builds and measures dimension items of several kinds: horizontal, vertical and aligned linear
 * ones, radius and diameter ones, and angles. The Define* methods set the defining points: 1 and
 * 2, plus 8 as the side point or vertex. Rebuild then derives points 3 to 7, 9 and 10, using the
 * dimension style's gap, break and leader sizes scaled by the drawing scale. It next calls
 * CalcValues, which makes the displayed text from the measured value and the style and sets the
 * caption angle, and finally refreshes the bounds from every point. Setters and restore hooks
 * record undo steps and rebuild. fCalcBusy stops nested text work.
 */
#include "items/lines/base_dim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/geometry/draw2d.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/units.h"
#include "document/base_label.h"
#include "document/dim_style.h"
#include "document/item_undo_indexes.h"
#include "document/measure.h"
#include "editing/commands.h"
#include "items/lines/dim_placement.h"
#include "items/lines/dim_vectors.h"
#include "items/lines/line_fields.h"
#include "items/lines/number_pattern.h"

namespace Kel::Line {

using Types::TKELItemType;
using Types::TKELPto;
using Utils::TDraw2D;
namespace Undo = Base::LineItemUndo;
using Detail::Between;
using Detail::Offset;
using Detail::TVec;
using Detail::Unit;

namespace {

constexpr double kPi = std::numbers::pi;

// The caption reads from left to right, or upward when vertical (seen from
// the right of the sheet): an angle turned into -pi/2 ... pi/2, excluded.
double Readable(double angle) {
    while (angle >= kPi / 2 - 1e-9) angle -= kPi;
    while (angle < -kPi / 2 - 1e-9) angle += kPi;
    return angle;
}

}  // namespace

TLVXBaseDim::TLVXBaseDim(Base::TLVXBaseLabel* owner, TKEDimType dimType)
    : TLVXBaseItem(owner, TKELItemType::itDim), fDimType(dimType) {
    // Without an active style, fIdDim keeps its default and GetDimStyle may later return null,
    // which every caller below checks for.
    if (const auto* style = fOwner->GetActiveDimStyle()) fIdDim = style->fID;
}

TLVXBaseDim::TLVXBaseDim(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer, TKEDimType dimType)
    : TLVXBaseItem(owner, TKELItemType::itDim, layer), fDimType(dimType) {
    if (const auto* style = fOwner->GetActiveDimStyle()) fIdDim = style->fID;
}

bool TLVXBaseDim::IsLinear() const {
    return fDimType == TKEDimType::dmtHorz || fDimType == TKEDimType::dmtVert || fDimType == TKEDimType::dmtAligned;
}

// Every kind that is neither linear nor an angle counts as radial, diameters included.
bool TLVXBaseDim::IsRadial() const { return !IsLinear() && fDimType != TKEDimType::dmtAngle; }

Base::TLVXDimStyle* TLVXBaseDim::GetDimStyle() const {
    // An identifier that no longer matches a style falls back to the active style, which may
    // itself be null.
    if (auto* style = fOwner->FindDimStyle(fIdDim)) return style;
    return fOwner->GetActiveDimStyle();
}

// Converts a paper-space size into drawing units by multiplying it by the owner's drawing scale.
std::int64_t TLVXBaseDim::Paper(std::int64_t paperBase) const { return paperBase * fOwner->DrawScale(); }

// ------------------------------------------------------------- construction

void TLVXBaseDim::DefineLinear(const TKELPto& a, const TKELPto& b, const TKELPto& side) {
    SetPoint(1, a);
    SetPoint(2, b);
    SetPoint(8, side);
    // Points 1, 2 and 8 must all be set before Rebuild, since the derived points are computed from
    // them.
    Rebuild();
}

void TLVXBaseDim::DefineRadial(const TKELPto& centre, const TKELPto& onCircle) {
    SetPoint(1, centre);
    SetPoint(2, onCircle);
    Rebuild();
}

void TLVXBaseDim::DefineAngle(const TKELPto& vertex, const TKELPto& a, const TKELPto& b, const TKELPto& side) {
    // Each leg is a line through the vertex: the ray taken is the one on the
    // side point's side of the other leg, so that the side lies between them.
    const TVec d1 = Between(vertex, a), d2 = Between(vertex, b), s = Between(vertex, side);
    auto cross = [](TVec p, TVec q) { return p.x * q.y - p.y * q.x; };
    // For example, legs (1,0) and (0,1) with the side point at (-1,1): the first test passes, but
    // cross(d2,s)=1 times -turn is negative, so leg a is mirrored to (-1,0). The side point then
    // lies between the legs. Collinear legs (turn 0) are kept as given.
    const double turn = cross(d1, d2);
    auto mirror = [&](const TKELPto& p) { return TKELPto(2 * vertex.bX - p.bX, 2 * vertex.bY - p.bY); };
    TKELPto first = a, second = b;
    if (turn != 0) {
        // s between d1 and d2 (the short way) when it is on d2's side of d1 and on d1's side of d2.
        if (cross(d1, s) * turn < 0) second = mirror(b);
        if (cross(d2, s) * -turn < 0) first = mirror(a);
    }
    SetPoint(8, vertex);
    SetPoint(1, first);
    SetPoint(2, second);
    // The arc radius is the side point's distance from the vertex. Point 7 stores it so that
    // Rebuild can recover it later.
    const double radius = std::hypot(s.x, s.y);
    SetPoint(7, Offset(vertex, Unit(s), radius));
    Rebuild();
}

void TLVXBaseDim::Rebuild() {
    if (IsLinear()) BuildLinear(0);
    else if (IsRadial()) BuildRadial();
    else BuildAngle(std::hypot(Between(GetPoint(8), GetPoint(7)).x, Between(GetPoint(8), GetPoint(7)).y));
    // Text and caption angle are computed after the geometry, since both read the derived points,
    // and the bounds come last so they cover every point.
    CalcValues(0);
    UpdateBounds();
}

void TLVXBaseDim::BuildLinear(double /*offset*/) {
    const auto* style = GetDimStyle();
    // Without a style, the extension gap falls back to 1500 and the break to 0, both before
    // scaling. The offset parameter is not used.
    const auto points = LinearDimPoints(fDimType, GetPoint(1), GetPoint(2), GetPoint(8),
                                        Paper(style ? style->fExtGap : 1500), Paper(style ? style->fDimBreak : 0));
    // The returned array is indexed from point 1, hence i - 1. Points 1, 2 and 8 are left as
    // defined.
    for (const std::int32_t i : {3, 4, 5, 6, 7, 9, 10}) SetPoint(i, points[static_cast<std::size_t>(i - 1)]);
}

void TLVXBaseDim::BuildRadial() {
    const auto* style = GetDimStyle();
    const TKELPto c = GetPoint(1), p = GetPoint(2);
    const TVec u = Unit(Between(c, p));
    const double leader = static_cast<double>(Paper(style ? style->fExtSize : 5000));
    switch (fDimType) {
        case TKEDimType::dmtRadial2:
            // Radial2 runs its line from a leader point outside the circle back to point 2, and
            // its caption point lies midway between them.
            SetPoint(5, Offset(p, u, leader));
            SetPoint(6, p);
            SetPoint(7, TKELPto(GetPoint(5).bX + (p.bX - GetPoint(5).bX) / 2, GetPoint(5).bY + (p.bY - GetPoint(5).bY) / 2));
            break;
        case TKEDimType::dmtDiameter2:
            // Point 5 is point 2 mirrored through the centre, so 5 to 6 spans the full diameter
            // and its middle is the centre.
            SetPoint(5, TKELPto(2 * c.bX - p.bX, 2 * c.bY - p.bY));
            SetPoint(6, p);
            SetPoint(7, c);
            break;
        default:  // dmtRadial1 and dmtDiameter1: from point 1 to point 2
            SetPoint(5, c);
            SetPoint(6, p);
            SetPoint(7, TKELPto(c.bX + (p.bX - c.bX) / 2, c.bY + (p.bY - c.bY) / 2));
            break;
    }
    // Radial kinds have no extension lines: points 3 and 4 collapse onto point 1, and 9 and 10
    // onto point 2.
    for (const int i : {3, 4, 9, 10}) SetPoint(i, GetPoint(i <= 4 ? 1 : 2));
}

void TLVXBaseDim::BuildAngle(double radius) {
    const auto* style = GetDimStyle();
    const TKELPto v = GetPoint(8);
    const TVec d1 = Unit(Between(v, GetPoint(1))), d2 = Unit(Between(v, GetPoint(2)));
    SetPoint(5, Offset(v, d1, radius));
    SetPoint(6, Offset(v, d2, radius));
    const TVec mid = Unit({d1.x + d2.x, d1.y + d2.y});
    // Opposite legs have no bisector of their own: a quarter turn from the first.
    const TVec bisector = std::hypot(d1.x + d2.x, d1.y + d2.y) < 1e-12 ? TVec{-d1.y, d1.x} : mid;
    SetPoint(7, Offset(v, bisector, radius));
    // A leg shorter than the arc radius is carried out to the arc.
    const double gap = static_cast<double>(Paper(style ? style->fExtGap : 1500));
    const double brk = static_cast<double>(Paper(style ? style->fDimBreak : 0));
    const std::array<std::pair<TKELPto, TVec>, 2> legs{{{GetPoint(1), d1}, {GetPoint(2), d2}}};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& [end, d] = legs[i];
        const double length = std::hypot(Between(v, end).x, Between(v, end).y);
        // Worked example: radius 10000, a leg 6000 long, gap 1500 and break 0 place point 3 at the
        // leg's end and point 9 11500 from the vertex. A leg that reaches the arc gets a
        // zero-length extension at its end.
        if (length < radius) {
            SetPoint(static_cast<std::int32_t>(3 + i), Offset(end, d, brk));
            SetPoint(static_cast<std::int32_t>(9 + i), Offset(v, d, radius + gap));
        } else {
            SetPoint(static_cast<std::int32_t>(3 + i), end);
            SetPoint(static_cast<std::int32_t>(9 + i), end);
        }
    }
}

// ------------------------------------------------------------------- values

double TLVXBaseDim::MeasuredValue() const {
    const TKELPto p1 = GetPoint(1), p2 = GetPoint(2);
    const TVec d = Between(p1, p2);
    if (fDimType == TKEDimType::dmtAngle) {
        const TKELPto v = GetPoint(8);
        const TVec a = Between(v, p1), b = Between(v, p2);
        // A zero-length leg has no direction, so the angle is reported as 0.
        if ((a.x == 0 && a.y == 0) || (b.x == 0 && b.y == 0)) return 0.0;
        // atan2 of the cross and dot products gives the angle between the legs, in the range 0 to
        // 180 after fabs. For legs (1,0) and (0,1) this gives 90.
        return std::fabs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y)) * 180.0 / kPi;
    }
    double v = std::hypot(d.x, d.y);
    if (fDimType == TKEDimType::dmtHorz) v = std::fabs(d.x);
    if (fDimType == TKEDimType::dmtVert) v = std::fabs(d.y);
    // Points 1 and 2 of a Diameter2 span only centre to circle, so the distance is doubled.
    // Diameter1 is measured as it stands.
    if (fDimType == TKEDimType::dmtDiameter2) v *= 2;
    return v / static_cast<double>(Utils::UnitFactor(fOwner->GetUnits()));
}

void TLVXBaseDim::CalcValues(std::int16_t mode) {
    // The busy flag covers the text and caption work below, so a nested call returns at once.
    if (fCalcBusy) return;
    if (mode == kCalcRestyled) {
        // A style that went away leaves its dimensions to the active one,
        // for good: a style added later may be given the old identifier.
        if (!fOwner->FindDimStyle(fIdDim))
            if (const auto* style = fOwner->GetActiveDimStyle()) fIdDim = style->fID;
        // Geometry is rebuilt only within the range dimensions are created
        // in; points read from a file beyond it keep their places.
        constexpr std::int64_t kBuildRange = std::int64_t{1} << 53;
        bool buildable = true;
        for (std::int32_t i = 1; i <= NumPoints(); ++i) {
            const TKELPto p = GetPoint(i);
            buildable = buildable && p.bX >= -kBuildRange && p.bX <= kBuildRange && p.bY >= -kBuildRange &&
                        p.bY <= kBuildRange;
        }
        if (buildable) {
            // Rebuild ends with its own CalcValues(0), which produces the text, so nothing more is
            // done here.
            Rebuild();
            return;
        }
    }
    fCalcBusy = true;
    const auto* style = GetDimStyle();
    if (!fTextMeasure) {
        fDText = fText;
    } else {
        // The format falls back to "0.00" when there is no style or the style's format is empty.
        const std::string format = style && !style->fFormat.empty() ? style->fFormat : std::string("0.00");
        const std::string prefix = style ? style->fPrefix : std::string();
        const std::string suffix = style ? style->fSuffix : std::string();
        std::string symbol;
        if (fDimType == TKEDimType::dmtRadial1 || fDimType == TKEDimType::dmtRadial2) symbol = "R";
        if (fDimType == TKEDimType::dmtDiameter1 || fDimType == TKEDimType::dmtDiameter2) symbol = "\xC3\x98";
        if (fDimType == TKEDimType::dmtAngle)
            fDText = prefix + FormatMeasure(MeasuredValue(), format) + (suffix.empty() ? "\xC2\xB0" : suffix);
        else
            fDText = (prefix.empty() ? symbol : prefix) + FormatMeasure(MeasuredValue(), format) + suffix;
    }
    PlaceCaption();
    fCalcBusy = false;
}

void TLVXBaseDim::PlaceCaption() {
    const auto* style = GetDimStyle();
    double angle = 0.0;
    if (fDimType == TKEDimType::dmtAngle) {
        const TVec r = Between(GetPoint(8), GetPoint(7));
        // The caption lies along the tangent at the arc's middle, which is a quarter turn from the
        // radius through point 7.
        angle = std::atan2(r.y, r.x) + kPi / 2;  // along the arc at its middle
    } else {
        const TVec d = Between(GetPoint(5), GetPoint(6));
        angle = std::atan2(d.y, d.x);
        const auto radial = style ? style->fRadialStyle : Base::TKELRadialStyle::rs01;
        // Under radial styles rs02 and rs04, radius and diameter captions stay horizontal whatever
        // the line's direction.
        if (IsRadial() && (radial == Base::TKELRadialStyle::rs02 || radial == Base::TKELRadialStyle::rs04)) angle = 0;
    }
    const auto pos = style ? style->fTextPos : Types::TKELTextPos::tpAbove;
    if (pos == Types::TKELTextPos::tpHorz) angle = 0;
    if (pos == Types::TKELTextPos::tpVert) angle = -kPi / 2;
    // The style's horizontal or vertical position overrides every earlier choice. A non-finite
    // angle, such as one from coincident points, falls back to 0 before it is made readable.
    fAngleText = static_cast<float>(Readable(std::isfinite(angle) ? angle : 0.0));
}

// ------------------------------------------------------------------ setters

void TLVXBaseDim::SetDimType(TKEDimType value) {
    if (value == fDimType) return;
    Base::LineFields::SetRecordedEnum(*this, Undo::kEnumDimType, fDimType, value);
    // A new kind changes which points are derived and how, so the whole geometry is rebuilt.
    Rebuild();
}

void TLVXBaseDim::SetDimStyle(const Base::TLVXDimStyle* style) {
    // A null style and the style already in use are both ignored, so no undo step is recorded.
    if (!style || style->fID == fIdDim) return;
    Base::TLVXBaseValueCmd::AddCommand(this, Undo::kValueDimStyle, fIdDim);
    StateUpdate();
    fIdDim = style->fID;
    Rebuild();
}

void TLVXBaseDim::SetDimExt(bool value) {
    if (value == fDimExt) return;
    Base::TLVXBoolCmd::AddCommand(this, Undo::kBoolDimExt, fDimExt);
    // Only the flag changes here; the geometry is not rebuilt.
    StateUpdate();
    fDimExt = value;
}

void TLVXBaseDim::SetTextMeasure(bool value) {
    if (value == fTextMeasure) return;
    Base::TLVXBoolCmd::AddCommand(this, Undo::kBoolTextMeasure, fTextMeasure);
    // StateCalc runs before the flag and text change, and CalcValues after, so the displayed text
    // follows the new choice at once.
    StateCalc();
    fTextMeasure = value;
    CalcValues(0);
}

void TLVXBaseDim::SetText(const std::string& value) {
    if (value == fText) return;
    Base::TLVXTxtCmd::AddCommand(this, Undo::kTextCaption, fText);
    StateCalc();
    fText = value;
    CalcValues(0);
}

void TLVXBaseDim::RestoreBaseValue(std::uint16_t index, std::int64_t value) {
    if (index != Undo::kValueDimStyle) return TLVXBaseItem::RestoreBaseValue(index, value);
    // If the recorded style has since been removed, the restore does nothing and the current style
    // stays.
    if (const auto* style = fOwner->FindDimStyle(static_cast<std::int16_t>(value))) SetDimStyle(style);
}

void TLVXBaseDim::RestoreBool(std::uint16_t index, bool value) {
    if (index == Undo::kBoolDimExt) SetDimExt(value);
    else if (index == Undo::kBoolTextMeasure) SetTextMeasure(value);
    else TLVXBaseItem::RestoreBool(index, value);
}

void TLVXBaseDim::RestoreEnum(std::uint16_t index, std::int32_t value) {
    if (index != Undo::kEnumDimType) return TLVXBaseItem::RestoreEnum(index, value);
    // Stored values outside 0 through dmtAngle are dropped rather than cast.
    if (value >= 0 && value <= static_cast<std::int32_t>(TKEDimType::dmtAngle)) SetDimType(static_cast<TKEDimType>(value));
}

void TLVXBaseDim::RestoreText(std::uint16_t index, const std::string& value) {
    if (index == Undo::kTextCaption) SetText(value);
    else TLVXBaseItem::RestoreText(index, value);
}

// ------------------------------------------------------------ item contract

void TLVXBaseDim::PointsRestored() {
    // Restored points are kept as they are: only the text and bounds are recomputed, with no
    // rebuild.
    CalcValues(0);
    UpdateBounds();
}

void TLVXBaseDim::UpdateBounds() { fBoundsRect = Types::TKELRect::ExtentOf(fPoints); }

bool TLVXBaseDim::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool /*flag*/) {
    const TKELPto p5 = GetPoint(5), p6 = GetPoint(6);
    if (fDimType != TKEDimType::dmtAngle)
        return TDraw2D::PointOnSegment(x, y, p5.bX, p5.bY, p6.bX, p6.bY, static_cast<double>(std::max<std::int64_t>(gap, 0)));
    const TKELPto v = GetPoint(8);
    const TVec r = Between(v, GetPoint(7));
    const double radius = std::hypot(r.x, r.y);
    const TVec q{static_cast<double>(x - v.bX), static_cast<double>(y - v.bY)};
    // First the pointer must lie within gap of the circle through point 7.
    if (std::fabs(std::hypot(q.x, q.y) - radius) > static_cast<double>(gap)) return false;
    // On the arc when the pointer's direction lies between the two legs.
    const TVec a = Between(v, p5), b = Between(v, p6);
    auto cross = [](TVec p, TVec w) { return p.x * w.y - p.y * w.x; };
    const double turn = cross(a, b);
    // The cross products keep directions inside the short sector between the legs. With collinear
    // legs they are all zero, and the dot product with point 7's direction then keeps only the
    // half of the circle on its side.
    return cross(a, q) * turn >= 0 && cross(q, b) * turn >= 0 && (q.x * r.x + q.y * r.y) >= 0;
}

bool TLVXBaseDim::CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                             Types::TKELRef& ref) const {
    auto found = [&](const TKELPto& p) {
        // The match area is a square of half-width gap around each point, and the first point that
        // matches wins.
        if (std::llabs(x - p.bX) > gap || std::llabs(y - p.bY) > gap) return false;
        ref.bX = p.bX;
        ref.bY = p.bY;
        ref.FindRef(Types::TKERefType::rtyRect);
        return true;
    };
    switch (snap) {
        case Types::TKELSnap::snEnd:
            return found(GetPoint(1)) || found(GetPoint(2)) || found(GetPoint(5)) || found(GetPoint(6));
        case Types::TKELSnap::snMiddle:
            return found(GetPoint(7));
        case Types::TKELSnap::snCenter:
            if (fDimType == TKEDimType::dmtAngle) return found(GetPoint(8));
            // Radius kinds snap to their centre at point 1. Diameter1 is excluded, as are linear
            // kinds.
            return IsRadial() && fDimType != TKEDimType::dmtDiameter1 && found(GetPoint(1));
        default:
            return false;
    }
}

void TLVXBaseDim::CheckFit(std::int64_t& minX, std::int64_t& maxX, std::int64_t& minY, std::int64_t& maxY) const {
    for (const auto& p : fPoints) {
        // A bound still at -1 is taken as unset and is replaced by the first point's coordinate.
        if (minX == -1 || p.bX < minX) minX = p.bX;
        if (maxX == -1 || p.bX > maxX) maxX = p.bX;
        if (minY == -1 || p.bY < minY) minY = p.bY;
        if (maxY == -1 || p.bY > maxY) maxY = p.bY;
    }
}

Types::TKELBase TLVXBaseDim::CenterPoint() const { return {GetPoint(7).bX, GetPoint(7).bY}; }

void TLVXBaseDim::Move(float dx, float dy, Types::TKELMoveOpt option) {
    TLVXBaseItem::Move(dx, dy, option);
    UpdateBounds();
}

void TLVXBaseDim::RotateLeft() {
    TLVXBaseItem::RotateLeft();
    // A quarter turn swaps the axes, so horizontal and vertical kinds trade places. The change is
    // assigned directly, without an undo record.
    if (fDimType == TKEDimType::dmtHorz) fDimType = TKEDimType::dmtVert;
    else if (fDimType == TKEDimType::dmtVert) fDimType = TKEDimType::dmtHorz;
    // Mode 0 keeps the rotated points as they are and only recomputes the text and caption angle.
    CalcValues(0);
}

void TLVXBaseDim::RotateRight() {
    TLVXBaseItem::RotateRight();
    // As in RotateLeft, horizontal and vertical kinds trade places, and the points are kept as
    // rotated.
    if (fDimType == TKEDimType::dmtHorz) fDimType = TKEDimType::dmtVert;
    else if (fDimType == TKEDimType::dmtVert) fDimType = TKEDimType::dmtHorz;
    CalcValues(0);
}

}  // namespace Kel::Line
