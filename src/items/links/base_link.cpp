/*
 * Implements a link item. Its two stored vertices are the start and the end, and the route bends
 * through a separate list of intermediate points whose count follows the link type. Each end is
 * tied to another item by ID. Resolve keeps the owner's item only if it is an IKELLink,
 * RefreshEnds copies that item's link point onto the end, and ReleaseLinkTarget drops a target
 * pointer. Moves and rotations carry the route along with the ends.
 */
#include "items/links/base_link.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/draw2d.h"
#include "document/base_label.h"
#include "document/measure.h"
#include "document/page_objects.h"
#include "items/lines/line_fields.h"

namespace Kel::F2d {

using Base::IKELLink;
using Types::TKELItemType;
using Types::TKELPto;

// Every constructor ends in IniLink, which sets the defaults; count is the number of intermediate
// points, and the other constructors give none.
TLVXBaseLink::TLVXBaseLink(Base::TLVXBaseLabel* owner) : TLVXBaseItem(owner, TKELItemType::itLink) { IniLink(0); }

TLVXBaseLink::TLVXBaseLink(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer)
    : TLVXBaseItem(owner, TKELItemType::itLink, layer) {
    IniLink(0);
}

TLVXBaseLink::TLVXBaseLink(Base::TLVXBaseLabel* owner, std::int32_t count)
    : TLVXBaseItem(owner, TKELItemType::itLink) {
    IniLink(count);
}

void TLVXBaseLink::IniLink(std::int32_t count) {
    fLinkType = TKELinkType::ltDirLine;
    fFromID = fToID = 0;
    fFromIndex = fToIndex = 0;
    fFromType = fToType = Types::TKELTermType::ttNone;
    fLineType = Types::TKELineType::iiSolid;
    // The owner is dereferenced for its settings, so a link needs its owner at construction.
    fFromColor = fToColor = fOwner->Settings().fFillTermColor;
    fFromItem = fToItem = nullptr;
    fLinkPoints.assign(static_cast<std::size_t>(std::max(0, count)), TKELPto{});
    fRadio = fCx = fCy = 0;
    fStart = fEnd = fSweep = 0.0f;
    fClockWise = false;
    // The start and the end.
    fPoints.assign(2, TKELPto{});
}

// ---------------------------------------------------------------- resolution

IKELLink* TLVXBaseLink::Resolve(std::int32_t id) const {
    Base::TLVXBaseItem* item = fOwner->SearchItem(id, false);
    // A link never attaches to itself; an unknown ID, or an item without the IKELLink interface,
    // also yields null.
    if (!item || item == this) return nullptr;
    return dynamic_cast<IKELLink*>(item);
}

void TLVXBaseLink::SetFromID(std::int32_t id) {
    // This returns early only when the same ID is already resolved; the same ID with a null
    // pointer is looked up again, so a later target can still attach.
    if (id == fFromID && fFromItem) return;
    fFromID = id;
    fFromItem = Resolve(id);
    StateCalc();
}

void TLVXBaseLink::SetToID(std::int32_t id) {
    if (id == fToID && fToItem) return;
    fToID = id;
    fToItem = Resolve(id);
    StateCalc();
}

void TLVXBaseLink::AssignLinks() {
    fFromItem = Resolve(fFromID);
    fToItem = Resolve(fToID);
    UpdateBounds();
}

void TLVXBaseLink::ReleaseLinkTarget(const IKELLink* target) {
    // The target pointers are not owned. Only the pointer is cleared and the ID stays, so
    // SetFromID or AssignLinks can attach again.
    if (!target) return;
    if (fFromItem == target) fFromItem = nullptr;
    if (fToItem == target) fToItem = nullptr;
}

void TLVXBaseLink::RefreshEnds() {
    if (fFromItem) {
        const auto p = fFromItem->LinkPoint(fFromIndex);
        // SetBase counts vertices from 1: vertex 1 is the start and vertex 2 the end.
        SetBase(1, p.X, p.Y);
    }
    if (fToItem) {
        const auto p = fToItem->LinkPoint(fToIndex);
        SetBase(2, p.X, p.Y);
    }
}

// ------------------------------------------------------------------ setters

namespace {

template <class T>
void StoreAndCalc(Base::TLVXBaseItem& item, T& field, T value) {
    // An unchanged value neither stores nor recalculates; this helper itself records no undo
    // command.
    if (field == value) return;
    field = value;
    item.StateCalc();
}

}  // namespace

void TLVXBaseLink::SetFromIndex(std::int16_t value) { StoreAndCalc(*this, fFromIndex, value); }
void TLVXBaseLink::SetToIndex(std::int16_t value) { StoreAndCalc(*this, fToIndex, value); }
void TLVXBaseLink::SetFromType(Types::TKELTermType value) { StoreAndCalc(*this, fFromType, value); }
void TLVXBaseLink::SetToType(Types::TKELTermType value) { StoreAndCalc(*this, fToType, value); }
void TLVXBaseLink::SetLineType(Types::TKELineType value) { StoreAndCalc(*this, fLineType, value); }

void TLVXBaseLink::SetFromColor(Types::TAlphaColor value) {
    Base::LineFields::SetRecordedColor(*this, Base::LineFields::kColorFrom, fFromColor, value);
}

void TLVXBaseLink::SetToColor(Types::TAlphaColor value) {
    Base::LineFields::SetRecordedColor(*this, Base::LineFields::kColorTo, fToColor, value);
}

void TLVXBaseLink::RestoreColor(std::uint16_t index, Types::TAlphaColor color) {
    if (!Base::LineFields::RestoreTermColor(*this, index, color)) TLVXBaseItem::RestoreColor(index, color);
}

void TLVXBaseLink::SetLinkType(TKELinkType value) {
    if (value == fLinkType) return;
    // The route length follows the type. Straight and curved links have no points, the one-bend
    // kinds and the arc have one, the rounded corner has kRoundCornerPoints, and a polyline keeps
    // its own. resize keeps the leading points and pads with (0, 0).
    switch (value) {
        case TKELinkType::ltDirLine:
        case TKELinkType::ltCurve:
            fLinkPoints.clear();
            break;
        case TKELinkType::ltLeftRightTopBottom:
        case TKELinkType::ltTopBottomLeftRight:
        case TKELinkType::ltStepLineTwoPto:
        case TKELinkType::ltArc:
            fLinkPoints.resize(1);
            break;
        case TKELinkType::ltRoundCorner:
            fLinkPoints.resize(kRoundCornerPoints);
            break;
        case TKELinkType::ltPolyline:
            break;
    }
    fLinkType = value;
    StateCalc();
}

// ------------------------------------------------------------------- points

void TLVXBaseLink::SetLinkPoints(std::vector<TKELPto> points) {
    fLinkPoints = std::move(points);
    StateCalc();
}

TKELPto TLVXBaseLink::GetLinkPoint(std::int32_t i) const {
    // Link points are numbered from 1; an index outside 1..count gives (0, 0) here and 0 from the
    // millimetre getters.
    if (i < 1 || i > GetNumLinkPoints()) return {};
    return fLinkPoints[static_cast<std::size_t>(i - 1)];
}

double TLVXBaseLink::GetLinkPointMMX(std::int32_t i) const {
    if (i < 1 || i > GetNumLinkPoints()) return 0.0;
    return fOwner->GetValMM(fLinkPoints[static_cast<std::size_t>(i - 1)].bX);
}

double TLVXBaseLink::GetLinkPointMMY(std::int32_t i) const {
    if (i < 1 || i > GetNumLinkPoints()) return 0.0;
    return fOwner->GetValMM(fLinkPoints[static_cast<std::size_t>(i - 1)].bY);
}

bool TLVXBaseLink::SetLinkPoint(std::int32_t i, float x, float y) {
    if (i < 1 || i > GetNumLinkPoints()) return false;
    auto& p = fLinkPoints[static_cast<std::size_t>(i - 1)];
    TKELPto value;
    value.Define(x, y, fOwner->GetUnits());
    if (value == p) return false;
    p = value;
    StateCalc();
    return true;
}

bool TLVXBaseLink::SetBasePoint(std::int32_t i, std::int64_t bx, std::int64_t by, bool calc) {
    if (i < 1 || i > GetNumLinkPoints()) return false;
    fLinkPoints[static_cast<std::size_t>(i - 1)] = {bx, by};
    // With calc false, a caller can set several points and recalculate once.
    if (calc) CalcLinkPoints(true);
    return true;
}

bool TLVXBaseLink::MoveBasePoint(std::int32_t i, std::int64_t dx, std::int64_t dy) {
    if (i < 1 || i > GetNumLinkPoints()) return false;
    fLinkPoints[static_cast<std::size_t>(i - 1)].BaseMove(dx, dy);
    CalcLinkPoints(true);
    return true;
}

bool TLVXBaseLink::InsertPoint(std::int64_t bx, std::int64_t by, std::int64_t gap) {
    if (fLinkType != TKELinkType::ltPolyline) return false;
    const auto path = PathPoints();
    // The gap is clamped into the int32 range of the tolerance.
    const auto tolerance = static_cast<std::int32_t>(std::clamp<std::int64_t>(gap, 0, INT32_MAX));
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
        // Measured from the pointer, so that 32-bit pointer arguments hold
        // the origin whatever the drawing's extent.
        if (!Utils::TDraw2D::PointInLine(path[k].bX - bx, path[k].bY - by, path[k + 1].bX - bx,
                                         path[k + 1].bY - by, 0, 0, tolerance))
            continue;
        // Segment k runs from path vertex k to k + 1; vertex k + 1 is
        // intermediate point k (the start is vertex 0).
        fLinkPoints.insert(fLinkPoints.begin() + static_cast<std::ptrdiff_t>(k), TKELPto{bx, by});
        // Example: a hit on segment 0, from the start to intermediate point 0, inserts at index 0,
        // so the new point becomes the first bend.
        StateUpdate();
        UpdateBounds();
        return true;
    }
    return false;
}

void TLVXBaseLink::MoveLinkPoints(std::int64_t dx, std::int64_t dy) {
    for (auto& p : fLinkPoints) p.BaseMove(dx, dy);
    // The arc is refitted to its moved point.
    if (fLinkType == TKELinkType::ltArc) FitArc();
}

// ----------------------------------------------------------- item contract

void TLVXBaseLink::CalcValues(std::int16_t) { CalcLinkPoints(true); }

void TLVXBaseLink::Move(float dx, float dy, Types::TKELMoveOpt option) {
    // Other move options go to the base item alone and leave the route where it is.
    if (option != Types::TKELMoveOpt::moAll) {
        TLVXBaseItem::Move(dx, dy, option);
        return;
    }
    const TKELPto before = GetPoint(1);
    TLVXBaseItem::Move(dx, dy, option);
    const TKELPto after = GetPoint(1);
    // The route shifts by how far the start actually moved, measured on the start rather than
    // taken from dx and dy.
    MoveLinkPoints(after.bX - before.bX, after.bY - before.bY);
    CalcLinkPoints(true);
}

void TLVXBaseLink::BaseMove(std::int64_t dx, std::int64_t dy, std::int64_t gx, std::int64_t gy,
                            Types::TKELMoveOpt option, bool update) {
    const TKELPto before = GetPoint(1);
    // The base move is told not to update, so the single CalcLinkPoints below applies the caller's
    // update flag once.
    TLVXBaseItem::BaseMove(dx, dy, gx, gy, option, false);
    if (option == Types::TKELMoveOpt::moAll) {
        // The route moves with the start, grid snapping included.
        const TKELPto after = GetPoint(1);
        MoveLinkPoints(after.bX - before.bX, after.bY - before.bY);
    }
    CalcLinkPoints(update);
}

void TLVXBaseLink::RotateLeft() {
    // Adding 1 modulo 4 is a quarter turn left; RotateRight adds 3, which is one step back.
    fAngle = static_cast<Types::TKELAngle>((static_cast<int>(fAngle) + 1) % 4);
    const std::int64_t h = fOwner->Measure().GetSize(Types::TKELMeasureType::mtLabelHeight, true);
    for (auto* list : {&fPoints, &fLinkPoints})
        for (auto& p : *list) p = TKELPto(p.bY, h - p.bX);
    if (fLinkType == TKELinkType::ltArc) FitArc();
    UpdateBounds();
}

void TLVXBaseLink::RotateRight() {
    fAngle = static_cast<Types::TKELAngle>((static_cast<int>(fAngle) + 3) % 4);
    const std::int64_t w = fOwner->Measure().GetSize(Types::TKELMeasureType::mtLabelWidth, true);
    for (auto* list : {&fPoints, &fLinkPoints})
        for (auto& p : *list) p = TKELPto(w - p.bY, p.bX);
    if (fLinkType == TKELinkType::ltArc) FitArc();
    UpdateBounds();
}

}  // namespace Kel::F2d
