/*
 * Holds the shared behaviour of every drawable item: identity and numbering, pen style, layer, the
 * 1-based point list in base units, and the bounds, hit-testing, snapping, moving, rotating,
 * painting dispatch and undo restore hooks built on those points. Style and ID setters first
 * record the old value as an undo command, then report a state change to the owning document, then
 * assign; the Restore hooks call those same setters, so undoing also records the inverse.
 * Coordinate edits end in UpdateBounds or UpdatePoints, which keep fBoundsRect in step with
 * fPoints, and Pick, SearchRect, GetRefPoint and the circle-like snap points all read that
 * rectangle.
 */
#include "document/base_item.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/errors.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "document/base_label.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/messages/messages.h"
#include "document/item_undo_indexes.h"
#include "editing/commands.h"

namespace Kel::Base {

using Types::TKELItemType;
using Types::TKELPto;
using Types::TKELRect;
using namespace ItemUndo;

namespace {

// Line-like kinds are hit-tested with the gap widening both axes, even when their bounds have
// area.
bool IsLineLike(TKELItemType t) {
    return t == TKELItemType::itLine || t == TKELItemType::itArrowLine || t == TKELItemType::itLink ||
           t == TKELItemType::itDim;
}

// Kinds whose geometry is a chain of straight segments, as Geometry hands it to the intersection
// code.
bool IsSegmentKind(TKELItemType t) {
    return t == TKELItemType::itLine || t == TKELItemType::itArrowLine || t == TKELItemType::itPolyLine ||
           t == TKELItemType::itRectangle || t == TKELItemType::itPolygon || t == TKELItemType::itDim;
}

// Kinds that start without points take any number of them.
bool HasFreePointCount(TKELItemType t) { return Utils::NumPointsItem(t) == 0; }

}  // namespace

// ------------------------------------------------------------- construction

TLVXBaseItem::TLVXBaseItem(TLVXBaseLabel* document, TKELItemType type) { Init(document, type); }

// A null layer keeps the document's base layer set by Init.
TLVXBaseItem::TLVXBaseItem(TLVXBaseLabel* document, TKELItemType type, TLVXLayer* layer) {
    Init(document, type);
    if (layer) fLayer = layer;
}

// Throws before touching any field when no document is given. While the document is reading or
// pasting no new number is drawn, so fInID stays 0 here. SetName needs fInID and fItemType, so it
// runs after both are set. The point list gets the kind's fixed count of default points; max with
// 0 keeps a negative count from reaching assign.
void TLVXBaseItem::Init(TLVXBaseLabel* document, TKELItemType type) {
    if (!document) throw EKELError("An item needs a document");
    fOwner = document;
    if (!document->IsReading() && !document->IsPasting()) fInID = document->NextID();
    fItemType = type;
    SetName();
    fLayer = document->GetBaseLayer();
    fPoints.assign(static_cast<std::size_t>(std::max(0, Utils::NumPointsItem(type))), TKELPto());
    fBoundsRect = TKELRect::EmptyRect();
}

TLVXBaseItem::~TLVXBaseItem() = default;

// ----------------------------------------------------------------- identity

void TLVXBaseItem::SetName() {
    // "%03d" pads to at least three digits: fInID 7 gives "007", while 1234 stays "1234" and still
    // fits the buffer.
    char number[16];
    std::snprintf(number, sizeof number, "%03d", fInID);
    fID = Utils::NameItem(fItemType) + number;
}

namespace {
// Strips blanks, tabs and line breaks from both ends; a string of blanks alone gives an empty
// string.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}
}  // namespace

// The early return compares the untrimmed text, while the uniqueness check and the stored value
// both use the trimmed text. The undo command captures the old fID before it is replaced; a
// duplicate under loUniqueID throws before anything is recorded or changed.
void TLVXBaseItem::SetID(const std::string& id) {
    if (id == fID) return;
    const std::string trimmed = Trimmed(id);
    if (fOwner->GetOptions().Contains(Types::TLavixOption::loUniqueID) && fOwner->RepeatID(trimmed, this))
        throw EKELError(TLVXMsg::GetErrorValue("RepeatID"));
    TLVXTxtCmd::AddCommand(this, kTextID, fID);
    StateModified();
    fID = trimmed;
}

// -------------------------------------------------------------------- style

void TLVXBaseItem::SetColor(Types::TAlphaColor color) {
    // Nothing is recorded or reported when the colour is unchanged, so repeated sets leave no
    // empty undo steps.
    if (fColor == color) return;
    TLVXColorCmd::AddCommand(this, kColorPen, fColor);
    StateUpdate();
    fColor = color;
}

// The pen width is stored in thousandths of a millimetre; 250 reads back as 0.25 mm.
float TLVXBaseItem::GetPenWidth() const { return static_cast<float>(fPenWidth) / 1000.0f; }

void TLVXBaseItem::SetPenWidth(float mm) {
    // Rounding to the stored unit means 0.2504 mm and 0.25 mm both become 250 and count as no
    // change.
    const auto value = static_cast<std::int32_t>(Utils::Round(static_cast<double>(mm) * 1000.0));
    if (value == fPenWidth) return;
    TLVXBaseValueCmd::AddCommand(this, kValuePenWidth, fPenWidth);
    StateUpdate();
    fPenWidth = value;
}

void TLVXBaseItem::SetAngle(Types::TKELAngle angle) {
    if (angle == fAngle) return;
    TLVXEnumValueCmd::AddCommand(this, kEnumAngle, static_cast<std::int32_t>(fAngle));
    StateUpdate();
    fAngle = angle;
}

// A null layer is ignored; the layer change is not recorded for undo. The document re-sorts its
// items, since z-order follows the layer.
void TLVXBaseItem::SetLayer(TLVXLayer* layer) {
    if (!layer || layer == fLayer) return;
    fLayer = layer;
    fOwner->SortItemsZLayer();
}

// An item without a layer counts as visible when its own lopVisible option is set.
bool TLVXBaseItem::IsVisible() const {
    return fOptions.Contains(Types::TKELayerOp::lopVisible) &&
           (!fLayer || fLayer->HasOption(Types::TKELayerOp::lopVisible));
}

// ------------------------------------------------------------------- points

TKELPto TLVXBaseItem::GetPoint(std::int32_t i) const {
    // Indexes are 1-based; anything outside 1..NumPoints reads as a default point.
    return (i >= 1 && i <= NumPoints()) ? fPoints[static_cast<std::size_t>(i - 1)] : TKELPto();
}

void TLVXBaseItem::SetPoint(std::int32_t i, const TKELPto& p) {
    if (i >= 1 && i <= NumPoints()) fPoints[static_cast<std::size_t>(i - 1)] = p;
}
void TLVXBaseItem::SetBase(std::int32_t i, std::int64_t x, std::int64_t y) { SetPoint(i, TKELPto(x, y)); }
void TLVXBaseItem::SetBaseX(std::int32_t i, std::int64_t x) {
    if (i >= 1 && i <= NumPoints()) fPoints[static_cast<std::size_t>(i - 1)].bX = x;
}
void TLVXBaseItem::SetBaseY(std::int32_t i, std::int64_t y) {
    if (i >= 1 && i <= NumPoints()) fPoints[static_cast<std::size_t>(i - 1)].bY = y;
}

float TLVXBaseItem::GetPointX(std::int32_t i) const { return Utils::GetValue(GetPoint(i).bX, fOwner->GetUnits()); }
float TLVXBaseItem::GetPointY(std::int32_t i) const { return Utils::GetValue(GetPoint(i).bY, fOwner->GetUnits()); }

// The comparison is made in document units, so a value equal after conversion is not a change.
// While reading, only the point is written; bounds are left to be computed later. Returns whether
// anything changed.
bool TLVXBaseItem::ChangeCoordinate(std::int32_t i, float value, bool isX) {
    if (i < 1 || i > NumPoints()) return false;
    const float current = isX ? GetPointX(i) : GetPointY(i);
    if (current == value) return false;
    fOwner->AddState(Types::TLavixState::lsUpdate);
    // The old coordinate is recorded in document units, the form RestorePos hands back to
    // SetPointX or SetPointY.
    TLVXPosCmd::AddCommand(this, static_cast<std::uint16_t>(i), isX ? TKELPosType::ptX : TKELPosType::ptY, current);
    auto& p = fPoints[static_cast<std::size_t>(i - 1)];
    (isX ? p.bX : p.bY) = Utils::SetValue(value, fOwner->GetUnits());
    if (!fOwner->IsReading()) {
        switch (fItemType) {
            case TKELItemType::itBarcode: case TKELItemType::itPDF417: case TKELItemType::itDataMatrix:
            case TKELItemType::itQRCode: case TKELItemType::itTable: case TKELItemType::itPolyText:
                // These kinds rebuild their derived points from the edited ones through the
                // virtual UpdatePoints rather than only refreshing the box.
                UpdatePoints();
                break;
            default:
                UpdateBounds();
        }
    }
    return true;
}

void TLVXBaseItem::SetPointX(std::int32_t i, float value) { ChangeCoordinate(i, value, true); }
void TLVXBaseItem::SetPointY(std::int32_t i, float value) { ChangeCoordinate(i, value, false); }

double TLVXBaseItem::FromBase(std::int64_t v) const { return fOwner->GetValMM(v); }
double TLVXBaseItem::GetPointMMX(std::int32_t i) const { return FromBase(GetPoint(i).bX); }
double TLVXBaseItem::GetPointMMY(std::int32_t i) const { return FromBase(GetPoint(i).bY); }

void TLVXBaseItem::AssignPoints(const std::vector<TKELPto>& points) { fPoints = points; }

void TLVXBaseItem::AssignPoints(const TKELPto* points, std::size_t count) {
    fPoints.assign(points, points + count);
}

bool TLVXBaseItem::DeletePoint(std::int32_t i) {
    // Only kinds with no fixed point count (NumPointsItem returns 0) may lose points.
    if (!HasFreePointCount(fItemType) || i < 1 || i > NumPoints()) return false;
    fPoints.erase(fPoints.begin() + (i - 1));
    return true;
}

// ---------------------------------------------------------------- reporting

void TLVXBaseItem::StateModified() { fOwner->ChangeState(Types::TLavixState::lsModified, this); }

void TLVXBaseItem::StateUpdate() {
    // A hidden item needs no repaint, so it only marks the document modified.
    fOwner->ChangeState(IsVisible() ? Types::TLavixState::lsUpdate : Types::TLavixState::lsModified, this);
}

void TLVXBaseItem::StateCalc() {
    // As StateUpdate, but hidden items ask for a recalculation without a repaint.
    fOwner->ChangeState(IsVisible() ? Types::TLavixState::lsCalc : Types::TLavixState::lsCalcNoUpdate, this);
}

void TLVXBaseItem::NotifyUpdate(Types::TKEChange change) { fOwner->ChangeValue(change); }

// ---------------------------------------------------------- virtual contract

std::int64_t TLVXBaseItem::GetRefX(std::int32_t) const { return 0; }
std::int64_t TLVXBaseItem::GetRefY(std::int32_t) const { return 0; }

// For other kinds with area the test is strict and half-open, ignoring gap. For line-like kinds,
// or when an axis has zero extent, that axis grows by gap on each side: bounds Left = Right = 50
// with gap 5 accept x from 45 up to, but not including, 55.
bool TLVXBaseItem::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool) {
    const auto& b = fBoundsRect;
    const bool lineLike = IsLineLike(fItemType);
    const bool inX = (!lineLike && b.Left != b.Right) ? (b.Left <= x && x < b.Right)
                                                      : (b.Left - gap <= x && x < b.Right + gap);
    const bool inY = (!lineLike && b.Top != b.Bottom) ? (b.Top <= y && y < b.Bottom)
                                                      : (b.Top - gap <= y && y < b.Bottom + gap);
    return inX && inY;
}

bool TLVXBaseItem::SearchRect(const TKELRect& rect, bool intersect) const {
    if (intersect) {
        // Zero-width bounds (a vertical or horizontal line) still meet the rectangle.
        const auto& b = fBoundsRect;
        // The comparisons are inclusive, so bounds touching the rectangle's edge also count as
        // meeting it.
        return b.Left <= rect.Right && b.Right >= rect.Left && b.Top <= rect.Bottom && b.Bottom >= rect.Top;
    }
    return rect.Contains(fBoundsRect);
}

void TLVXBaseItem::CheckFit(std::int64_t& minX, std::int64_t& maxX, std::int64_t& minY,
                            std::int64_t& maxY) const {
    // Every point widens the extent by half the pen width: x = 1000 with pen 100 covers 950 to
    // 1050. An argument still at -1 counts as unset and is replaced by the first point.
    const std::int64_t half = fPenWidth / 2;
    for (const auto& p : fPoints) {
        if (minX == -1 || p.bX - half < minX) minX = p.bX - half;
        if (maxX == -1 || p.bX + half > maxX) maxX = p.bX + half;
        if (minY == -1 || p.bY - half < minY) minY = p.bY - half;
        if (maxY == -1 || p.bY + half > maxY) maxY = p.bY + half;
    }
}

void TLVXBaseItem::UpdateBounds() {
    if (fItemType == TKELItemType::itText) return;  // the text kind measures its own box
    auto spanOf = [](const TKELPto& a, const TKELPto& b) {
        TKELRect r(a.bX, a.bY, b.bX, b.bY);
        r.NormalizeRect();
        return r;
    };
    // Items with exactly two points, and arrow lines by their first two points, take the
    // normalised span of those points.
    if (fPoints.size() == 2 || (fItemType == TKELItemType::itArrowLine && fPoints.size() >= 2)) {
        fBoundsRect = spanOf(fPoints[0], fPoints[1]);
    } else if (fItemType == TKELItemType::itDim && fPoints.size() >= 6) {
        // A dimension's box comes from its fifth and sixth points.
        fBoundsRect = spanOf(fPoints[4], fPoints[5]);
    } else {
        fBoundsRect = TKELRect::ExtentOf(fPoints);
    }
}

void TLVXBaseItem::UpdatePoints() { UpdateBounds(); }

void TLVXBaseItem::CheckPosition() {
    // Only two-point items are reordered. Each axis is swapped independently, so (10, 50) and (30,
    // 20) become (10, 20) and (30, 50), with point 1 at the top left.
    if (fPoints.size() != 2) return;
    if (fPoints[1].bX < fPoints[0].bX) std::swap(fPoints[0].bX, fPoints[1].bX);
    if (fPoints[1].bY < fPoints[0].bY) std::swap(fPoints[0].bY, fPoints[1].bY);
}

void TLVXBaseItem::NormalizePoints() { CheckPosition(); }

void TLVXBaseItem::RotateLeft() {
    // A left turn advances the angle by one quarter, wrapping after ag270 back to ag0.
    fAngle = static_cast<Types::TKELAngle>((static_cast<int>(fAngle) + 1) % 4);
    const std::int64_t h = fOwner->Measure().GetSize(Types::TKELMeasureType::mtLabelHeight, true);
    // Each point maps (x, y) to (y, h - x) using the label height: with h = 100, (10, 20) becomes
    // (20, 90). NormalizePoints then puts the corners back in order before the bounds are rebuilt.
    for (auto& p : fPoints) p = TKELPto(p.bY, h - p.bX);
    NormalizePoints();
    UpdateBounds();
}

void TLVXBaseItem::RotateRight() {
    // Adding 3 modulo 4 steps the angle back one quarter, so ag0 becomes ag270.
    fAngle = static_cast<Types::TKELAngle>((static_cast<int>(fAngle) + 3) % 4);
    const std::int64_t w = fOwner->Measure().GetSize(Types::TKELMeasureType::mtLabelWidth, true);
    // Each point maps (x, y) to (w - y, x) using the label width.
    for (auto& p : fPoints) p = TKELPto(w - p.bY, p.bX);
    NormalizePoints();
    UpdateBounds();
}

void TLVXBaseItem::FillData(bool) {}
void TLVXBaseItem::CalcValues(std::int16_t) {}
bool TLVXBaseItem::InsertPoint(std::int64_t, std::int64_t, std::int64_t) { return false; }

// moAll shifts every point and returns without reporting; the edge options move only point 2, with
// moLeft and moTop negating the delta, and then ask for a recalculation.
void TLVXBaseItem::Move(float dx, float dy, Types::TKELMoveOpt option) {
    using Types::TKELMoveOpt;
    const auto unit = fOwner->GetUnits();
    auto movePoint = [&](std::int32_t i, float mx, float my) {
        if (i < 1 || i > NumPoints()) return;
        fPoints[static_cast<std::size_t>(i - 1)].Move(mx, my, unit);
    };
    switch (option) {
        case TKELMoveOpt::moAll:
            for (auto& p : fPoints) p.Move(dx, dy, unit);
            return;
        case TKELMoveOpt::moLeft: movePoint(2, -dx, 0); break;
        case TKELMoveOpt::moRight: movePoint(2, dx, 0); break;
        case TKELMoveOpt::moTop: movePoint(2, 0, -dy); break;
        case TKELMoveOpt::moBottom: movePoint(2, 0, dy); break;
        default: return;
    }
    StateCalc();
}

void TLVXBaseItem::BaseMove(std::int64_t dx, std::int64_t dy, std::int64_t gx, std::int64_t gy,
                            Types::TKELMoveOpt option, bool update) {
    using Types::TKELMoveOpt;
    auto setX = [&](std::int32_t i) {
        if (i > NumPoints()) return;
        auto& p = fPoints[static_cast<std::size_t>(i - 1)];
        // For the edge and corner options a non-negative gx or gy is an absolute target
        // coordinate; a negative one means add the delta.
        p.bX = gx >= 0 ? gx : p.bX + dx;
    };
    auto setY = [&](std::int32_t i) {
        if (i > NumPoints()) return;
        auto& p = fPoints[static_cast<std::size_t>(i - 1)];
        p.bY = gy >= 0 ? gy : p.bY + dy;
    };
    switch (option) {
        case TKELMoveOpt::moLeft: setX(1); break;
        case TKELMoveOpt::moRight: setX(2); break;
        case TKELMoveOpt::moTop: setY(1); break;
        case TKELMoveOpt::moBottom: setY(2); break;
        case TKELMoveOpt::moTopLeft: setX(1), setY(1); break;
        case TKELMoveOpt::moTopRight: setX(2), setY(1); break;
        case TKELMoveOpt::moBotLeft: setX(1), setY(2); break;
        case TKELMoveOpt::moBotRight: setX(2), setY(2); break;
        case TKELMoveOpt::moAll: {
            // The whole-item move is recorded for undo before any point changes, even when the
            // item has no points.
            TLVXElePosCmd::AddCommand(this);
            if (fPoints.empty()) break;
            // Without a grid on either axis every point is shifted by the plain delta.
            if (gx <= 0 && gy < 1) {
                for (auto& p : fPoints) p.BaseMove(dx, dy);
                break;
            }
            // The first point lands on the next grid line in the direction of
            // motion; the others follow it by the offset it actually took.
            const TKELPto before = fPoints[0];
            TKELPto first = before;
            first.BaseMove(dx, dy);
            if (gx > 0 && dx != 0) first.bX = Utils::AdjustGrid(first.bX, gx, dx > 0);
            if (gy > 0 && dy != 0) first.bY = Utils::AdjustGrid(first.bY, gy, dy > 0);
            // The offset comes from where the first point actually landed, so all points shift by
            // the same amount and the shape is kept.
            const std::int64_t ox = first.bX - before.bX;
            const std::int64_t oy = first.bY - before.bY;
            for (auto& p : fPoints) p.BaseMove(ox, oy);
            break;
        }
    }
    // Every option except moLeft reports an update; bounds are rebuilt only when asked.
    if (option != TKELMoveOpt::moLeft) StateUpdate();
    if (update) UpdateBounds();
}

TKELPto TLVXBaseItem::ArcPoint(std::int32_t which) const { return GetPoint(which); }

// ------------------------------------------------------------------ painting

void TLVXBaseItem::DrawElement(const Types::TLVXBaseDraw& drw) {
    // On preview and export surfaces a data-filled item paints the document's preview copies in
    // its place, not itself.
    const bool previewSurface = drw.fState == Types::TKELDrawState::dsPreview ||
                                drw.fState == Types::TKELDrawState::dsExport;
    if (previewSurface && GetIsData()) {
        DrawPreview(drw);
    } else {
        Paint(drw);
    }
}

void TLVXBaseItem::DrawPreview(const Types::TLVXBaseDraw& drw) {
    // A copy is painted only when it carries this item's internal number and the row and column
    // being drawn.
    for (const auto& copy : fOwner->PreviewItems())
        if (copy->fInID == fInID && copy->aRow == drw.aRow && copy->aCol == drw.aCol) copy->Paint(drw);
}

void TLVXBaseItem::PrintElement(const Types::TLVXBaseDraw& drw) { PrintItem(drw); }

// ----------------------------------------------------------- snap references

std::int32_t TLVXBaseItem::GetNumRefPoints() const {
    // The count must agree with the cases of GetRefPoint: circle-like kinds give four, polylines
    // and polygons one per vertex, most other kinds two corners.
    switch (fItemType) {
        case TKELItemType::itUndefined: case TKELItemType::itLink: case TKELItemType::itBezier:
        case TKELItemType::itDim:
            return 0;
        case TKELItemType::itPoint: case TKELItemType::itSymbol:
            return 1;
        case TKELItemType::itCircle: case TKELItemType::itEllipse: case TKELItemType::itLevel:
        case TKELItemType::itSector:
            return 4;
        case TKELItemType::itPolyLine: case TKELItemType::itPolygon:
            return NumPoints();
        default:
            return 2;
    }
}

Types::TKELBase TLVXBaseItem::GetRefPoint(std::int32_t i) const {
    auto base = [](const TKELPto& p) { return Types::TKELBase{p.bX, p.bY}; };
    const auto& b = fBoundsRect;
    switch (fItemType) {
        case TKELItemType::itPoint: case TKELItemType::itSymbol:
            return base(GetPoint(1));
        case TKELItemType::itLine: case TKELItemType::itArrowLine: case TKELItemType::itPolyLine:
        case TKELItemType::itPolygon: case TKELItemType::itBezier: case TKELItemType::itDim:
            return base(GetPoint(i));
        case TKELItemType::itArc:
            // An arc snaps to arc point 1 for index 1 and to arc point 3 for any other index.
            return base(ArcPoint(i == 1 ? 1 : 3));
        case TKELItemType::itCircle: case TKELItemType::itEllipse: case TKELItemType::itLevel:
        case TKELItemType::itSector: {
            // Circle-like kinds snap to the midpoints of their bounds, clockwise from the top:
            // bounds (0, 0, 100, 60) give (50, 0), (100, 30), (50, 60), (0, 30).
            const std::int64_t cx = (b.Left + b.Right) / 2;
            const std::int64_t cy = (b.Top + b.Bottom) / 2;
            switch (i) {
                case 1: return {cx, b.Top};
                case 2: return {b.Right, cy};
                case 3: return {cx, b.Bottom};
                default: return {b.Left, cy};
            }
        }
        default:
            // Other kinds snap to the bounds' top-left for index 1 and its bottom-right otherwise.
            return i == 1 ? Types::TKELBase{b.Left, b.Top} : Types::TKELBase{b.Right, b.Bottom};
    }
}

std::int32_t TLVXBaseItem::PickLines(std::int64_t x, std::int64_t y, std::int64_t gap) const {
    // The cross product divided by the length is the perpendicular distance from (x, y) to the
    // line through a and b. A zero-length segment falls back to the distance from a.
    auto within = [&](const TKELPto& a, const TKELPto& b) {
        const double dx = static_cast<double>(b.bX - a.bX);
        const double dy = static_cast<double>(b.bY - a.bY);
        const double length = std::sqrt(dx * dx + dy * dy);
        if (length == 0) return Utils::Distance(x, y, a.bX, a.bY) <= gap;
        const double cross = std::fabs(dy * x - dx * y + static_cast<double>(b.bX) * a.bY -
                                       static_cast<double>(b.bY) * a.bX);
        return Utils::Round(cross / length) <= gap;
    };
    const std::int32_t n = NumPoints();
    // Segment k joins points k and k + 1, so the first match is reported by the index of its
    // starting point.
    for (std::int32_t k = 1; k < n; ++k)
        if (within(fPoints[k - 1], fPoints[k])) return k;
    // A polygon with more than two vertices also tests its closing edge, reported as n.
    if (fItemType == TKELItemType::itPolygon && n > 2 && within(fPoints[n - 1], fPoints[0])) return n;
    return -1;
}

TItemGeometry TLVXBaseItem::Geometry() const {
    TItemGeometry g;
    g.fInID = fInID;
    if (IsSegmentKind(fItemType)) {
        g.fShape = TItemGeometry::TShape::gsSegments;
        // A rectangle's two stored corners are expanded to all four, in order around the outline,
        // and the loop is closed.
        if (fItemType == TKELItemType::itRectangle && fPoints.size() >= 2) {
            const auto& a = fPoints[0];
            const auto& c = fPoints[1];
            g.fVertices = {a, TKELPto(c.bX, a.bY), c, TKELPto(a.bX, c.bY)};
            g.fClosed = true;
        } else if (fItemType == TKELItemType::itDim && fPoints.size() >= 6) {
            g.fVertices = {fPoints[4], fPoints[5]};
        } else if (fItemType == TKELItemType::itArrowLine && fPoints.size() >= 2) {
            g.fVertices = {fPoints[0], fPoints[1]};
        } else {
            // Kinds that are not segment kinds leave the shape and vertices at their defaults;
            // ComputeBounds still runs for every kind.
            g.fVertices = fPoints;
            g.fClosed = fItemType == TKELItemType::itPolygon;
        }
    }
    g.ComputeBounds();
    return g;
}

void TLVXBaseItem::IntersectsWith(const TLVXBaseItem& other, std::vector<TIntSecPoint>& out) const {
    TItemGeometry::Intersect(Geometry(), other.Geometry(), out);
}

std::string TLVXBaseItem::GetSVGID(bool withId) const {
    if (!withId) return {};
    // Names are free text: quotes and markup characters would end the
    // attribute or break the document.
    std::string id;
    // Spaces are dropped and the four markup characters become entities; every other character is
    // copied.
    for (char c : fID) {
        switch (c) {
            case ' ': break;
            case '"': id += "&quot;"; break;
            case '&': id += "&amp;"; break;
            case '<': id += "&lt;"; break;
            case '>': id += "&gt;"; break;
            default: id += c;
        }
    }
    // The leading and trailing spaces let the result be placed directly between other attributes.
    return " id=\"" + id + "\" ";
}

// ------------------------------------------------------------------- undo hooks

void TLVXBaseItem::RestoreColor(std::uint16_t index, Types::TAlphaColor color) {
    // Each hook acts only on the indexes this class records and ignores the rest.
    if (index == kColorPen) SetColor(color);
}
void TLVXBaseItem::RestoreBaseValue(std::uint16_t index, std::int64_t value) {
    // The recorded value is in thousandths of a millimetre, converted back to the millimetres
    // SetPenWidth takes.
    if (index == kValuePenWidth) SetPenWidth(static_cast<float>(value) / 1000.0f);
}
void TLVXBaseItem::RestoreBool(std::uint16_t, bool) {}
void TLVXBaseItem::RestoreEnum(std::uint16_t index, std::int32_t value) {
    // Masking with 3 keeps the restored value within the four quarter-turn angles.
    if (index == kEnumAngle) SetAngle(static_cast<Types::TKELAngle>(value & 3));
}
void TLVXBaseItem::RestorePos(std::uint16_t index, std::uint8_t posType, double value1, double) {
    const auto type = static_cast<TKELPosType>(posType);
    // Only the first value is used, as a document-unit coordinate of the point at index.
    if (type == TKELPosType::ptX) SetPointX(index, static_cast<float>(value1));
    if (type == TKELPosType::ptY) SetPointY(index, static_cast<float>(value1));
}
void TLVXBaseItem::RestoreBasePos(std::int32_t, std::uint16_t index, const TKELPto& point) {
    // The point is put back directly, without recording or reporting a change.
    SetPoint(index, point);
}
void TLVXBaseItem::RestoreText(std::uint16_t index, const std::string& value) {
    if (index == kTextID) SetID(value);
}
void TLVXBaseItem::RestoreFloat(std::uint16_t, double) {}

}  // namespace Kel::Base
