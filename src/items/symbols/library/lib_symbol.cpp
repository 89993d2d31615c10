/*
 * Implements symbol definitions. The base class keeps identity, unit, insertion point, link points
 * and an owned list of elements. The derived builder turns values given in the definition's unit
 * into whole base units before appending each element. Every element goes through AddElement,
 * which gives it the definition's unit, so a later SetUnits only relabels what is stored. Style
 * setters pass through AddStyle, which drops them while the last Path call left a path open.
 * UpdateBounds measures a display built with a default placement, and AdjustTranslate relies on it
 * to move the bounds' top-left corner to the origin.
 */
#include "items/symbols/library/lib_symbol.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/errors.h"
#include "core/guid.h"
#include "core/rounding.h"
#include "core/text_compare.h"
#include "items/symbols/library/sym_display.h"
#include "svg/ex_svg.h"

namespace Kel::Base {

TLVXBaseLibSymbol::~TLVXBaseLibSymbol() = default;

bool TLVXBaseLibSymbol::SameGuidText(std::string_view a, std::string_view b) {
    return Utils::SameTextAscii(a, b);
}

// Each element receives the new unit too, so the definition and its elements never report
// different units; no stored base value is rescaled.
void TLVXBaseLibSymbol::SetUnits(Types::TKELUnits units) {
    fUnits = units;
    for (auto& element : fItems) element->SetUnits(units);
}

// The stored base value is divided back into the definition's unit on every read, so the getter
// always follows the current unit.
float TLVXBaseLibSymbol::GetInsertX() const { return Utils::GetValue(fInsertX, fUnits); }
float TLVXBaseLibSymbol::GetInsertY() const { return Utils::GetValue(fInsertY, fUnits); }

// Converts a value in the definition's unit to base units and fits it into int32. Non-finite
// results, and results more than one unit factor beyond either end, raise. Results within that
// margin are rounded and clamped, so an end value written rounded to three decimals reads back
// instead of failing. Example: a base value of kHigh + 0.7 rounds to kHigh + 1 and clamps to
// kHigh.
std::int32_t TLVXBaseLibSymbol::ToInt32Base(double value, const char* what) const {
    const auto factor = static_cast<double>(Utils::UnitFactor(fUnits));
    const double base = value * factor;
    constexpr auto kLow = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr auto kHigh = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    // Within one unit beyond the range is its end written with three
    // decimals, which must read back.
    if (!std::isfinite(base) || base > kHigh + factor || base < kLow - factor)
        throw EKELArgumentOutOfRange(std::string(what) + " lies beyond what a symbol can hold (about 2 km)");
    return static_cast<std::int32_t>(std::clamp(static_cast<double>(Utils::Round(base)), kLow, kHigh));
}

void TLVXBaseLibSymbol::SetInsertX(float value) { fInsertX = ToInt32Base(value, "the insertion point"); }
void TLVXBaseLibSymbol::SetInsertY(float value) { fInsertY = ToInt32Base(value, "the insertion point"); }

Types::TKELk TLVXBaseLibSymbol::GetLink(std::int32_t i) const {
    if (i < 1 || i > GetNumLinks()) return {};
    return fLinks[static_cast<std::size_t>(i - 1)];
}

void TLVXBaseLibSymbol::SetLink(std::int32_t i, const Types::TKELk& p) {
    if (i < 1 || i > GetNumLinks()) return;
    fLinks[static_cast<std::size_t>(i - 1)] = p;
}

// Both coordinates are converted as arguments before AddBaseLink runs, so a failing y leaves the
// link list unchanged.
void TLVXBaseLibSymbol::AddNewLink(float x, float y) {
    AddBaseLink(ToInt32Base(x, "a link point"), ToInt32Base(y, "a link point"));
}

void TLVXBaseLibSymbol::AddBaseLink(std::int32_t x, std::int32_t y) {
    // The cap keeps the count within the int16 that GetNumLinks returns and WriteData writes; at
    // 32767 links the next call raises.
    if (fLinks.size() >= static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
        throw EKELArgumentOutOfRange("a symbol holds at most 32767 link points");
    Types::TKELk p;
    p.bX = x;
    p.bY = y;
    fLinks.push_back(p);
}

// Ownership moves into fItems. The returned reference points at the element itself, not at the
// vector slot, so it survives later reallocation of fItems.
Symbol::TLVXBaseSym& TLVXBaseLibSymbol::AddElement(std::unique_ptr<Symbol::TLVXBaseSym> element) {
    element->SetUnits(fUnits);
    fItems.push_back(std::move(element));
    return *fItems.back();
}

// Identity, insertion point and links are kept. Only elements, the open-path flag and the bounds
// reset, so a rebuild starts outside any path.
void TLVXBaseLibSymbol::Clear() {
    fItems.clear();
    fOpenPath = false;
    fBounds = Types::TKELRect::Empty();
}

// Elements are compared pairwise in order through their own SameAs, so the same elements in
// another order differ. fActive, fUsed, fVersion, bounds and translation take no part.
bool TLVXBaseLibSymbol::SameAs(const TLVXBaseLibSymbol& o) const {
    if (fName != o.fName || fCategory != o.fCategory || fNote != o.fNote || fGuid != o.fGuid || fUnits != o.fUnits ||
        fNotDrawScale != o.fNotDrawScale || fInsertX != o.fInsertX || fInsertY != o.fInsertY || fLinks != o.fLinks ||
        fItems.size() != o.fItems.size())
        return false;
    for (std::size_t i = 0; i < fItems.size(); ++i)
        if (!fItems[i]->SameAs(*o.fItems[i])) return false;
    return true;
}

}  // namespace Kel::Base

namespace Kel::Symbol {

using Types::TPoint2D;

std::string SymUnitText(Types::TKELUnits unit) { return Utils::TExSVG::GetUnit(unit); }
Types::TKELUnits SymUnitOf(std::string_view text) { return Utils::TExSVG::GetUnit(text); }

// Clone overwrites this fresh GUID with the original's.
TLVXLibSymbol::TLVXLibSymbol() { fGuid = Utils::NewGuid(); }
TLVXLibSymbol::~TLVXLibSymbol() = default;

// Unlike ToInt32Base, builder coordinates are kept as 64-bit base units, bounded by
// kMaxSymCoordinate in absolute value. NaN and infinities raise here as well.
std::int64_t TLVXLibSymbol::Base(double value, const char* what) const {
    const double base = value * static_cast<double>(Utils::UnitFactor(fUnits));
    if (!std::isfinite(base) || std::fabs(base) > static_cast<double>(kMaxSymCoordinate))
        throw EKELArgumentOutOfRange(std::string(what) + ": a value lies beyond 1000 km");
    return Utils::Round(base);
}

void TLVXLibSymbol::Line(double x1, double y1, double x2, double y2) {
    auto e = std::make_unique<TLVXSymLine>();
    e->SetBasePoints({{Base(x1, "Line"), Base(y1, "Line")}, {Base(x2, "Line"), Base(y2, "Line")}});
    AddElement(std::move(e));
}

void TLVXLibSymbol::Rectangle(double x1, double y1, double x2, double y2, double r) {
    auto e = std::make_unique<TLVXSymRect>();
    e->SetBasePoints({{Base(x1, "Rectangle"), Base(y1, "Rectangle")}, {Base(x2, "Rectangle"), Base(y2, "Rectangle")}});
    // The corners are converted first, so a bad coordinate is reported before a negative radius. A
    // NaN radius passes this sign test but Base rejects it as not finite.
    if (r < 0) throw EKELArgumentOutOfRange("Rectangle: the corner radius is negative");
    e->SetBaseRadius(Base(r, "Rectangle"));
    AddElement(std::move(e));
}

void TLVXLibSymbol::Circle(double cx, double cy, double r) {
    // Written as !(r >= 0) so that a NaN radius fails here too.
    if (!(r >= 0)) throw EKELArgumentOutOfRange("Circle: the radius is negative");
    auto e = std::make_unique<TLVXSymCircle>();
    e->SetBasePoints({{Base(cx, "Circle"), Base(cy, "Circle")}});
    // A circle is stored with two equal radii.
    e->SetRadii(Base(r, "Circle"), Base(r, "Circle"));
    AddElement(std::move(e));
}

void TLVXLibSymbol::Ellipse(double cx, double cy, double rx, double ry) {
    if (!(rx >= 0) || !(ry >= 0)) throw EKELArgumentOutOfRange("Ellipse: a radius is negative");
    auto e = std::make_unique<TLVXSymEllipse>();
    e->SetBasePoints({{Base(cx, "Ellipse"), Base(cy, "Ellipse")}});
    e->SetRadii(Base(rx, "Ellipse"), Base(ry, "Ellipse"));
    AddElement(std::move(e));
}

void TLVXLibSymbol::Arc(double x1, double y1, double x2, double y2, double x3, double y3) {
    auto e = std::make_unique<TLVXSymArc>();
    e->SetBasePoints({{Base(x1, "Arc"), Base(y1, "Arc")}, {Base(x2, "Arc"), Base(y2, "Arc")},
                      {Base(x3, "Arc"), Base(y3, "Arc")}});
    AddElement(std::move(e));
}

void TLVXLibSymbol::Sector(double cx, double cy, double r, double start, double sweep) {
    if (!(r >= 0)) throw EKELArgumentOutOfRange("Sector: the radius is negative");
    // Angles are not lengths: they are not scaled by the unit, so they get their own finiteness
    // check and go to SetAngles as given.
    if (!std::isfinite(start) || !std::isfinite(sweep)) throw EKELArgumentOutOfRange("Sector: an angle is no number");
    auto e = std::make_unique<TLVXSymSector>();
    e->SetBasePoints({{Base(cx, "Sector"), Base(cy, "Sector")}});
    e->SetRadii(Base(r, "Sector"), Base(r, "Sector"));
    e->SetAngles(start, sweep);
    AddElement(std::move(e));
}

void TLVXLibSymbol::AddPointList(std::unique_ptr<TLVXSymPointList> element, const TPoint2D* points,
                                 std::int32_t count, bool closed) {
    // Shared by Polyline, Polygon and Bezier; the element kind only picks the name used in
    // messages.
    const char* what = element->SymType() == TKELSymEle::syBezier ? "Bezier" : "Polyline";
    // A negative count, a null array with points to read, or more than kMaxSymPoints raise before
    // any conversion. A count of zero with null points is accepted and gives an element without
    // points.
    if (count < 0 || (count > 0 && !points) || static_cast<std::size_t>(count) > kMaxSymPoints)
        throw EKELArgumentOutOfRange(std::string(what) + ": " + std::to_string(count) + " points");
    std::vector<Types::TKELPto> base;
    base.reserve(static_cast<std::size_t>(count));
    // If Base throws partway, the element is dropped with the exception and the definition is
    // unchanged, since nothing has been appended yet.
    for (std::int32_t i = 0; i < count; ++i) base.emplace_back(Base(points[i].X, what), Base(points[i].Y, what));
    element->SetBasePoints(std::move(base));
    element->SetClosed(closed);
    AddElement(std::move(element));
}

void TLVXLibSymbol::Polyline(const TPoint2D* points, std::int32_t count) {
    AddPointList(std::make_unique<TLVXSymPolyline>(), points, count, false);
}

void TLVXLibSymbol::Polygon(const TPoint2D* points, std::int32_t count) {
    // A polygon is a closed polyline element, not a kind of its own.
    AddPointList(std::make_unique<TLVXSymPolyline>(), points, count, true);
}

void TLVXLibSymbol::Bezier(const TPoint2D* points, std::int32_t count, bool close) {
    AddPointList(std::make_unique<TLVXSymBezier>(), points, count, close);
}

void TLVXLibSymbol::Text(double x, double y, const std::string& text, Types::TKELHorzAlign alignHorz,
                         Types::TKELVertAlign alignVert, double angle) {
    auto e = std::make_unique<TLVXSymText>();
    e->SetBasePoints({{Base(x, "Text"), Base(y, "Text")}});
    e->Define(text, angle, alignHorz, alignVert);
    AddElement(std::move(e));
}

void TLVXLibSymbol::Path(bool open) {
    // Appended even when a path is already open. The flag follows the latest call, so Path(false)
    // ends the group and lets styles through again.
    AddElement(std::make_unique<TLVXSymPath>(open));
    fOpenPath = open;
}

void TLVXLibSymbol::AddStyle(std::unique_ptr<TLVXBaseSym> style) {
    // While a path is open the style is discarded without error, not kept for later.
    if (!fOpenPath) AddElement(std::move(style));
}

namespace {

double CheckedStyle(double value, const char* what, bool positive) {
    // Rejects non-finite, negative and above-1e6 values. With positive set the value must also
    // reach 0.001, so FontScale cannot be zero while LineWidth and FontHeight can.
    if (!std::isfinite(value) || value < 0 || (positive && value < 0.001) || value > 1e6)
        throw EKELArgumentOutOfRange(std::string(what) + ": " + std::to_string(value) + " is out of range");
    return value;
}

}  // namespace

void TLVXLibSymbol::LineWidth(double mm) { AddStyle(std::make_unique<TLVXSymPenWidth>(CheckedStyle(mm, "LineWidth", false))); }
void TLVXLibSymbol::LineType(Types::TKELineType type) { AddStyle(std::make_unique<TLVXSymLineType>(type)); }
void TLVXLibSymbol::ForeColor(Types::TAlphaColor color) { AddStyle(std::make_unique<TLVXSymFColor>(color)); }
void TLVXLibSymbol::BackColor(Types::TAlphaColor color) { AddStyle(std::make_unique<TLVXSymBColor>(color)); }
void TLVXLibSymbol::Filled(bool value) { AddStyle(std::make_unique<TLVXSymFill>(value)); }
void TLVXLibSymbol::RoundCap(bool value) { AddStyle(std::make_unique<TLVXSymRoundCap>(value)); }
void TLVXLibSymbol::ScalePen(bool value) { AddStyle(std::make_unique<TLVXSymScalePen>(value)); }
void TLVXLibSymbol::FontName(const std::string& name) { AddStyle(std::make_unique<TLVXSymFontName>(name)); }
void TLVXLibSymbol::FontColor(Types::TAlphaColor color) { AddStyle(std::make_unique<TLVXSymFontColor>(color)); }
void TLVXLibSymbol::FontHeight(double height) {
    AddStyle(std::make_unique<TLVXSymFontHeight>(CheckedStyle(height, "FontHeight", false)));
}
void TLVXLibSymbol::FontScale(double factor) {
    AddStyle(std::make_unique<TLVXSymFontScale>(CheckedStyle(factor, "FontScale", true)));
}
void TLVXLibSymbol::FontBold(bool value) { AddStyle(std::make_unique<TLVXSymBold>(value)); }
void TLVXLibSymbol::FontItalic(bool value) { AddStyle(std::make_unique<TLVXSymItalic>(value)); }
void TLVXLibSymbol::FontUnderline(bool value) { AddStyle(std::make_unique<TLVXSymUnderline>(value)); }

void TLVXLibSymbol::UpdateBounds() {
    const TSymExtent extent = DisplayExtent(BuildDisplay(*this, TSymPlacement{}));
    // An empty extent gives the Empty rectangle rather than a zero-sized rectangle at the origin.
    if (extent.Empty()) {
        fBounds = Types::TKELRect::Empty();
        return;
    }
    fBounds = ExtentRect(extent);
}

void TLVXLibSymbol::AdjustTranslate() {
    // Bounds are refreshed first so the translation matches the current elements. Example: bounds
    // with Left = 5 and Top = -3 give fTx = -5 and fTy = 3.
    UpdateBounds();
    fTx = -fBounds.Left;
    fTy = -fBounds.Top;
}

std::unique_ptr<Base::TLVXBaseLibSymbol> TLVXLibSymbol::Clone() const {
    auto copy = std::make_unique<TLVXLibSymbol>();
    copy->fName = fName;
    copy->fCategory = fCategory;
    copy->fNote = fNote;
    copy->fUnits = fUnits;
    copy->fNotDrawScale = fNotDrawScale;
    copy->fInsertX = fInsertX;
    copy->fInsertY = fInsertY;
    copy->fActive = fActive;
    copy->fUsed = fUsed;
    copy->fOpenPath = fOpenPath;
    // The GUID is copied over the one the copy's constructor made, so the copy keeps the
    // original's identity.
    copy->fGuid = fGuid;
    // Each element is copied through its own Clone, so the copy owns separate elements.
    for (const auto& element : fItems) copy->fItems.push_back(element->Clone());
    copy->fBounds = fBounds;
    copy->fVersion = fVersion;
    copy->fTx = fTx;
    copy->fTy = fTy;
    copy->fLinks = fLinks;
    return copy;
}

}  // namespace Kel::Symbol
