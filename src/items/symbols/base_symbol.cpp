/*
 * Places a library symbol definition on a drawing. The item resolves its GUID through the owning
 * document to a definition, builds a placement that maps the definition's insertion point onto
 * point 1 with scale and rotation, and derives from it the displayed shapes, the bounds, the link
 * points and the hit tests. Each undoable setter hands the value being replaced to an undo
 * command, assigns the new value, recomputes the bounds and marks the state modified. Both record
 * formats round rotation and scale to the same decimals and bring what they read into range.
 * Without a definition, the item falls back to a square around its point and to that point for
 * links.
 */
#include "items/symbols/base_symbol.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/errors.h"
#include "document/base_label.h"
#include "document/item_undo_indexes.h"
#include "editing/commands.h"
#include "items/lines/line_fields.h"
#include "items/symbols/library/lib_symbol.h"
#include "json/json.h"
#include "persistence/binary_stream.h"

namespace Kel::Base {

using Types::TKELItemType;

namespace {

// Undo indexes of the symbol's own properties.
constexpr std::uint16_t kTextGuid = 1;
constexpr std::uint16_t kFloatScale = 0;
constexpr std::uint16_t kFloatRotation = 1;

// Link points catch a link end this near, in paper base units.
constexpr std::int64_t kLinkReach = 2000;
// Half the side of the square shown for a missing definition, paper base units.
constexpr std::int64_t kMissingHalf = 2500;

// What a file may hold, brought into range the same way from either format.
// Values read are taken to the decimals the records write: with more, the
// bounds computed now would differ from those of the next reading, and a
// drawing would change on every save.
double ScaleFromFile(double v) {
    // Non-finite or non-positive values become 1.0; the rest is rounded, then clamped. For
    // example, 2500 gives 1000 and 0.0004 gives 0.001.
    if (!std::isfinite(v) || v <= 0) return 1.0;
    return std::clamp(Json::RoundToDecimals(v, 6), TLVXBaseSymbol::kMinScale, TLVXBaseSymbol::kMaxScale);
}

// fmod keeps the sign, so 450 gives 90 and -450 gives -90, always within (-360, 360).
double RotationFromFile(double v) { return std::isfinite(v) ? std::fmod(Json::RoundTo3(v), 360.0) : 0.0; }

Types::TKELBase Rounded(Types::TPoint2D p) { return {Utils::Round(p.X), Utils::Round(p.Y)}; }

}  // namespace

TLVXBaseSymbol::TLVXBaseSymbol(TLVXBaseLabel* owner) : TLVXBaseItem(owner, TKELItemType::itSymbol) {}
TLVXBaseSymbol::TLVXBaseSymbol(TLVXBaseLabel* owner, TLVXLayer* layer)
    : TLVXBaseItem(owner, TKELItemType::itSymbol, layer) {}

// ----------------------------------------------------------------- properties

void TLVXBaseSymbol::SetGuid(const std::string& guid) {
    // An unchanged GUID returns before any undo command is recorded.
    if (guid == fGuid) return;
    TLVXTxtCmd::AddCommand(this, kTextGuid, fGuid);
    fGuid = guid;
    // The bounds depend on the definition that the GUID resolves to.
    UpdateBounds();
    StateModified();
}

void TLVXBaseSymbol::SetScale(double scale) {
    // Validation comes first, so a rejected scale, including NaN, throws before anything is
    // recorded or changed.
    if (!std::isfinite(scale) || scale < kMinScale || scale > kMaxScale)
        throw EKELArgumentOutOfRange("a symbol's scale lies between 0.001 and 1000, not " + std::to_string(scale));
    if (scale == fScale) return;
    TLVXFloatCmd::AddCommand(this, kFloatScale, fScale);
    fScale = scale;
    UpdateBounds();
    StateModified();
}

void TLVXBaseSymbol::SetRotation(double degrees) {
    if (!std::isfinite(degrees)) throw EKELArgumentOutOfRange("a symbol's rotation must be a number");
    // The angle is reduced before the comparison, so 370 while at 10 is a no-op and 360 becomes 0.
    const double value = std::fmod(degrees, 360.0);
    if (value == fRotation) return;
    TLVXFloatCmd::AddCommand(this, kFloatRotation, fRotation);
    fRotation = value;
    UpdateBounds();
    StateModified();
}

void TLVXBaseSymbol::RestoreText(std::uint16_t index, const std::string& value) {
    // Restoring goes through the setter, which again hands the value it replaces to the undo
    // command.
    if (index == kTextGuid) return SetGuid(value);
    TLVXBaseItem::RestoreText(index, value);
}

void TLVXBaseSymbol::RestoreFloat(std::uint16_t index, double value) {
    if (index == kFloatScale) return SetScale(value);
    if (index == kFloatRotation) return SetRotation(value);
    TLVXBaseItem::RestoreFloat(index, value);
}

// An empty GUID never queries the document.
TLVXBaseLibSymbol* TLVXBaseSymbol::Definition() const { return fGuid.empty() ? nullptr : fOwner->SymbolByGuid(fGuid); }

// ------------------------------------------------------------------- geometry

double TLVXBaseSymbol::EffectiveScale() const {
    const auto* definition = Definition();
    // For example, a scale of 2 with a drawing scale of 50 gives 100 for a paper-size definition.
    // Without a definition it is just fScale.
    const bool paperSize = definition && definition->GetNotDrawScale();
    return fScale * (paperSize ? static_cast<double>(fOwner->DrawScale()) : 1.0);
}

Symbol::TSymPlacement TLVXBaseSymbol::Placement() const {
    Symbol::TSymPlacement placement;
    if (const auto* definition = Definition())
        placement.origin = {static_cast<double>(definition->GetBaseInsertX()),
                            static_cast<double>(definition->GetBaseInsertY())};
    // fPoints[0] is the insertion point that the definition's origin lands on.
    const auto& at = fPoints[0];
    placement.at = {static_cast<double>(at.bX), static_cast<double>(at.bY)};
    placement.scale = EffectiveScale();
    placement.angle = fRotation;
    return placement;
}

std::vector<Symbol::TSymShape> TLVXBaseSymbol::Display() const {
    const auto* definition = Definition();
    if (!definition) return {};
    return Symbol::BuildDisplay(*definition, Placement());
}

void TLVXBaseSymbol::UpdateBounds() {
    const auto shapes = Display();
    const auto extent = Symbol::DisplayExtent(shapes);
    const std::int64_t scale = fOwner->DrawScale();
    const auto& at = fPoints[0];
    // An empty extent means there is no definition or nothing to show. For example, with a drawing
    // scale of 10 the square spans 25000 units on each side of the point.
    if (extent.Empty()) {
        fBoundsRect = Types::TKELRect(at.bX - kMissingHalf * scale, at.bY - kMissingHalf * scale,
                                      at.bX + kMissingHalf * scale, at.bY + kMissingHalf * scale);
    } else {
        // Half the widest pen, a paper size, reaches beyond the geometry.
        const auto* definition = Definition();
        // For example, a widest pen of 0.5 at drawing scale 1 gives a margin of 250, which becomes
        // 251 after ceil and +1.
        double pen = Symbol::WidestPen(shapes) * 1000.0 * static_cast<double>(scale) / 2.0;
        // A pen that scales with the symbol widens the margin for scales above 1 but never shrinks
        // it below the unscaled margin.
        if (definition && std::any_of(shapes.begin(), shapes.end(), [](const auto& s) { return s.conf.fScalePen; }))
            pen *= std::max(1.0, fScale);
        fBoundsRect = Symbol::ExtentRect(extent, std::ceil(pen) + 1.0);
    }
    // Points 2 and 3 mirror the new bounds, so callers must not set them independently.
    fPoints[1] = {fBoundsRect.Left, fBoundsRect.Top};
    fPoints[2] = {fBoundsRect.Right, fBoundsRect.Bottom};
}

Types::TKELBase TLVXBaseSymbol::CenterPoint() const { return {fPoints[0].bX, fPoints[0].bY}; }

// ---------------------------------------------------------------- link target

std::int16_t TLVXBaseSymbol::GetNumLinks() const {
    const auto* definition = Definition();
    return definition ? definition->GetNumLinks() : 0;
}

Types::TKELBase TLVXBaseSymbol::LinkPoint(std::int16_t position) const {
    const auto* definition = Definition();
    // Position 51 maps to index 1. Position 50 maps to 0 and, like any index above the count,
    // falls back to the insertion point.
    const std::int32_t index = position - kFirstLinkPosition + 1;
    if (!definition || index < 1 || index > definition->GetNumLinks()) return CenterPoint();
    const auto link = definition->GetLink(index);
    return Rounded(Placement().Map({static_cast<double>(link.bX), static_cast<double>(link.bY)}));
}

bool TLVXBaseSymbol::CheckLink(std::int64_t x, std::int64_t y, Types::TKELink& link) {
    const std::int16_t count = GetNumLinks();
    // The reach grows with the drawing scale; drawing scale 10 gives 20000.
    const double reach = static_cast<double>(kLinkReach * fOwner->DrawScale());
    std::int16_t best = 0;
    double bestDistance = reach;
    Types::TKELBase bestPoint;
    for (std::int16_t i = 0; i < count; ++i) {
        const auto position = static_cast<std::int16_t>(kFirstLinkPosition + i);
        const auto p = LinkPoint(position);
        const double distance = std::hypot(static_cast<double>(x - p.X), static_cast<double>(y - p.Y));
        // A point exactly at the reach is accepted while nothing has been found yet. On an equal
        // distance afterwards, the lower link position is kept.
        if (distance > bestDistance || (best != 0 && distance == bestDistance)) continue;
        best = position;
        bestDistance = distance;
        bestPoint = p;
    }
    // Positions start at 51, so 0 can only mean that no link point lies within reach.
    if (best == 0) return false;
    // The record holds 32-bit coordinates.
    constexpr auto kLow = std::numeric_limits<std::int32_t>::min();
    constexpr auto kHigh = std::numeric_limits<std::int32_t>::max();
    // A point outside the 32-bit range gives no link rather than a truncated coordinate.
    if (bestPoint.X < kLow || bestPoint.X > kHigh || bestPoint.Y < kLow || bestPoint.Y > kHigh) return false;
    link.ID = fInID;
    link.SetPos(best);
    link.bX = static_cast<std::int32_t>(bestPoint.X);
    link.bY = static_cast<std::int32_t>(bestPoint.Y);
    return true;
}

// -------------------------------------------------------------------- picking

bool TLVXBaseSymbol::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool /*flag*/) {
    const auto shapes = Display();
    const auto px = static_cast<double>(x), py = static_cast<double>(y), g = static_cast<double>(gap);
    // With no shapes, the missing-definition square is tested and the gap is ignored.
    if (shapes.empty()) return fBoundsRect.Contains(x, y);
    // A hit falls anywhere inside a shape's extent widened by the gap, not only on its outline.
    return std::any_of(shapes.begin(), shapes.end(), [&](const Symbol::TSymShape& s) {
        return px >= s.extent.left - g && px <= s.extent.right + g && py >= s.extent.top - g &&
               py <= s.extent.bottom + g;
    });
}

bool TLVXBaseSymbol::SearchRect(const Types::TKELRect& rect, bool intersect) const {
    // Intersect mode accepts overlap or full enclosure; otherwise the whole bounds must lie inside
    // the rectangle.
    if (intersect) return fBoundsRect.IntersectsWith(rect) || rect.Contains(fBoundsRect);
    return rect.Contains(fBoundsRect);
}

bool TLVXBaseSymbol::CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                                Types::TKELRef& ref) const {
    auto near = [&](const Types::TKELBase& p, Types::TKERefType type) {
        // The gap is tested per axis, forming a square rather than a circle. On a hit, the ref
        // receives the point and its type.
        if (std::llabs(x - p.X) > gap || std::llabs(y - p.Y) > gap) return false;
        ref.bX = p.X;
        ref.bY = p.Y;
        ref.FindRef(type);
        return true;
    };
    if (snap == Types::TKELSnap::snPoint || snap == Types::TKELSnap::snRefSymbol)
        return near(CenterPoint(), Types::TKERefType::rtyCross);
    // Only snEnd looks at link points, and the first one within the gap wins. Any other snap kind
    // never matches.
    if (snap == Types::TKELSnap::snEnd)
        for (std::int16_t i = 0; i < GetNumLinks(); ++i)
            if (near(LinkPoint(static_cast<std::int16_t>(kFirstLinkPosition + i)), Types::TKERefType::rtyRect))
                return true;
    return false;
}

// -------------------------------------------------------------------- records

Json::TJsonObject TLVXBaseSymbol::WriteJson() const {
    Json::TJsonObject o = TLVXBaseItem::WriteJson();
    o.Set("Guid", fGuid);
    o.Set("Angle", Json::RoundTo3(fRotation));
    o.Set("Scale", Json::RoundToDecimals(fScale, 6));
    return o;
}

void TLVXBaseSymbol::ReadJson(std::int32_t version, const Json::TJsonObject& o) {
    TLVXBaseItem::ReadJson(version, o);
    // The base fields come first, and the bounds are recomputed last, once the GUID, angle and
    // scale are in place.
    fGuid = o.GetString("Guid");
    fRotation = RotationFromFile(o.GetFloat("Angle"));
    fScale = ScaleFromFile(o.GetFloat("Scale"));
    UpdateBounds();
}

void TLVXBaseSymbol::WriteData(Persistence::TKELWriter& w) const {
    TLVXBaseItem::WriteData(w);
    w.WriteString(fGuid);
    // The same decimals as the JSON record, so both formats read back alike.
    w.WriteDouble(Json::RoundTo3(fRotation));
    w.WriteDouble(Json::RoundToDecimals(fScale, 6));
}

void TLVXBaseSymbol::ReadData(std::int32_t version, Persistence::TKELReader& r, Types::TKELReadType readType) {
    TLVXBaseItem::ReadData(version, r, readType);
    // The fields are read in the order WriteData writes them: GUID, rotation, scale.
    fGuid = r.ReadString();
    fRotation = RotationFromFile(r.ReadDouble());
    fScale = ScaleFromFile(r.ReadDouble());
    LineFields::FinishRead(*this, readType);
}

}  // namespace Kel::Base
