/*
 * Implements the rectangle item: its geometry comes from fBoundsRect, and it adds a corner radius
 * fRadio in base units and a recorded line type. Radius changes made in the document's unit pass
 * through LimitedRadio and then SetBaseRadio, which records the old value for undo. The Restore
 * methods replay values by index and route them back through those setters. Pick, CheckPoint and
 * CenterPoint all work on the bounding rectangle, and the JSON, binary and SVG writers emit the
 * radius next to the line type.
 */
#include "items/shapes/base_rectangle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/geometry/draw2d.h"
#include "core/rounding.h"
#include "core/units.h"
#include "document/base_label.h"
#include "editing/commands.h"
#include "items/lines/line_fields.h"
#include "items/lines/svg_lengths.h"
#include "items/shapes/shape_fields.h"
#include "json/json.h"
#include "persistence/binary_stream.h"

namespace Kel::Base {

using Types::TKELItemType;
using Types::TKELPto;

TLVXBaseRectangle::TLVXBaseRectangle(TLVXBaseLabel* owner) : TLVX2DItem(owner, TKELItemType::itRectangle) {}

TLVXBaseRectangle::TLVXBaseRectangle(TLVXBaseLabel* owner, TLVXLayer* layer)
    : TLVX2DItem(owner, TKELItemType::itRectangle, layer) {}

// ------------------------------------------------------------------ setters

void TLVXBaseRectangle::SetLineType(Types::TKELineType value) {
    LineFields::SetRecordedEnum(*this, ShapeFields::kEnumLineType, fLineType, value);
}

// The stored base-unit radius is converted to the document's unit.
float TLVXBaseRectangle::GetRadio() const { return Utils::GetValue(fRadio, fOwner->GetUnits()); }

std::int32_t TLVXBaseRectangle::LimitedRadio(double value) const {
    // The height and the incoming value are both in the document's unit, so the radius is limited
    // before it is converted to base units. On a rectangle of height 20, a value of 15 becomes 10.
    const double half = static_cast<double>(GetHeight()) / 2.0;
    if (!(value > 0)) return 0;  // negative and not-a-number values too
    value = std::min(value, half);
    const auto base = Utils::SetValue(static_cast<float>(value), fOwner->GetUnits());
    // The converted value is clamped into the int32 range, so an oversized result is capped
    // instead of wrapping.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(base, 0, std::numeric_limits<std::int32_t>::max()));
}

void TLVXBaseRectangle::SetRadio(float value) { SetBaseRadio(LimitedRadio(value)); }

void TLVXBaseRectangle::SetBaseRadio(std::int32_t value) {
    value = std::max(value, 0);
    // An unchanged radius records no command and causes no state update.
    if (value == fRadio) return;
    // The old radius is recorded under kValueRadio before the assignment, and RestoreBaseValue
    // matches that index.
    TLVXBaseValueCmd::AddCommand(this, ShapeFields::kValueRadio, fRadio);
    StateUpdate();
    fRadio = value;
}

// FromBase is skipped for square corners.
double TLVXBaseRectangle::GetMMRadio() const { return fRadio == 0 ? 0.0 : FromBase(fRadio); }

void TLVXBaseRectangle::RestoreBaseValue(std::uint16_t index, std::int64_t value) {
    if (index == ShapeFields::kValueRadio) {
        // The 64-bit replay value is clamped before it is narrowed. Because replay goes through
        // SetBaseRadio, it records a command of its own.
        SetBaseRadio(static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max())));
    } else {
        TLVX2DItem::RestoreBaseValue(index, value);
    }
}

void TLVXBaseRectangle::RestoreEnum(std::uint16_t index, std::int32_t value) {
    if (index == ShapeFields::kEnumLineType) {
        if (const auto type = LineFields::LineTypeOf(value)) SetLineType(*type);
    } else {
        TLVX2DItem::RestoreEnum(index, value);
    }
}

// ------------------------------------------------------------- item contract

bool TLVXBaseRectangle::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) {
    if (!TLVX2DItem::Pick(x, y, gap, flag)) return false;
    // On a filled rectangle, anything the inherited test accepts is a hit.
    if (fFill) return true;
    // Unfilled: only the band along the border, as wide as the pen plus the
    // tolerance, counts.
    const std::int64_t band = gap + fPenWidth;
    const auto& b = fBoundsRect;
    // The inner area is open on every side. With Left 0, Right 100, gap 2 and pen 3, the band is
    // 5, so x = 5 counts as border and x = 6 counts as inner.
    const bool inner = b.Left + band < x && x < b.Right - band && b.Top + band < y && y < b.Bottom - band;
    return !inner;
}

Types::TKELBase TLVXBaseRectangle::CenterPoint() const {
    const auto& b = fBoundsRect;
    // Integer division rounds toward zero, so Left 0 and Right 5 give a centre x of 2.
    return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

namespace {

// A square window reaching gap units on each side, with its edges included.
bool InWindow(std::int64_t x, std::int64_t y, std::int64_t gap, std::int64_t cx, std::int64_t cy) {
    return std::llabs(x - cx) <= gap && std::llabs(y - cy) <= gap;
}

// Always returns true, so a search can end with a single && expression.
bool Found(Types::TKELRef& ref, std::int64_t cx, std::int64_t cy, Types::TKERefType marker) {
    ref.bX = cx;
    ref.bY = cy;
    ref.FindRef(marker);
    return true;
}

}  // namespace

bool TLVXBaseRectangle::CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                                   Types::TKELRef& ref) const {
    using Types::TKELSnap;
    using Types::TKERefType;
    const auto& b = fBoundsRect;
    const std::int64_t mx = b.Left + (b.Right - b.Left) / 2;
    const std::int64_t my = b.Top + (b.Bottom - b.Top) / 2;
    const TKELPto lt(b.Left, b.Top), rt(b.Right, b.Top), rb(b.Right, b.Bottom), lb(b.Left, b.Bottom);
    switch (snap) {
        case TKELSnap::snMiddle: {
            // Tried in the order top, bottom, left, right, and the first midpoint inside the
            // window wins.
            const TKELPto middles[] = {{mx, b.Top}, {mx, b.Bottom}, {b.Left, my}, {b.Right, my}};
            for (const auto& m : middles)
                if (InWindow(x, y, gap, m.bX, m.bY)) return Found(ref, m.bX, m.bY, TKERefType::rtyRect);
            return false;
        }
        case TKELSnap::snCenter:
            // The centre is reported with the circle marker, not the rectangle marker.
            return InWindow(x, y, gap, mx, my) && Found(ref, mx, my, TKERefType::rtyCircle);
        case TKELSnap::snEnd: {
            if (fRadio != 0) return false;  // rounded corners have no corner point
            for (const auto& c : {lt, rt, rb, lb})
                if (InWindow(x, y, gap, c.bX, c.bY)) return Found(ref, c.bX, c.bY, TKERefType::rtyRect);
            return false;
        }
        case TKELSnap::snPerpendicular: {
            // A reference point of (-1, -1) means none is set, so there is no foot to find.
            if (ref.lbX == -1 && ref.lbY == -1) return false;
            // Worked relative to the pointer, as for the segment kinds.
            auto foot = [&](const TKELPto& a, const TKELPto& c) {
                std::int32_t fx = 0, fy = 0;
                // The foot is computed relative to the pointer, checked against a window around
                // the origin, and then shifted back by x and y.
                if (!Utils::TDraw2D::LinePerpenFromPoint(a.bX - x, a.bY - y, c.bX - x, c.bY - y, ref.lbX - x,
                                                         ref.lbY - y, true, fx, fy))
                    return false;
                return InWindow(0, 0, gap, fx, fy) && Found(ref, x + fx, y + fy, TKERefType::rtyRect);
            };
            // Edges are tried in the order top, bottom, left, right, and the first foot inside the
            // window wins.
            return foot(lt, rt) || foot(lb, rb) || foot(lt, lb) || foot(rt, rb);
        }
        default:
            return false;
    }
}

// -------------------------------------------------------------------- records

Json::TJsonObject TLVXBaseRectangle::WriteJson() const {
    Json::TJsonObject o = TLVX2DItem::WriteJson();
    o.SetEnum("LineType", fLineType);
    // The radius is written in the document's unit, rounded to three decimals.
    o.Set("Radio", Json::RoundTo3(GetRadio()));
    return o;
}

void TLVXBaseRectangle::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    const auto lineType = ShapeFields::JsonLineType(object, "Rectangle");
    TLVX2DItem::ReadJson(version, object);
    fLineType = lineType;
    // The bounds are refreshed before the radius is limited.
    UpdateBounds();
    // Limited by the height just read, as the setter does, but not recorded.
    fRadio = LimitedRadio(object.GetFloat("Radio"));
}

void TLVXBaseRectangle::WriteData(Persistence::TKELWriter& writer) const {
    TLVX2DItem::WriteData(writer);
    writer.WriteInt32(static_cast<std::int32_t>(fLineType));
    // The radius follows the line type, and ReadData reads them in that order.
    writer.WriteInt32(fRadio);
}

void TLVXBaseRectangle::ReadData(std::int32_t version, Persistence::TKELReader& reader,
                                 Types::TKELReadType readType) {
    TLVX2DItem::ReadData(version, reader, readType);
    const auto lineType = ShapeFields::ReadLineType(reader, "Rectangle");
    const auto radio = reader.ReadInt32();
    fLineType = lineType;
    // A binary radius is only kept from going negative; unlike the JSON path, it is not limited by
    // the height.
    fRadio = std::max(radio, 0);
    LineFields::FinishRead(*this, readType);
}

void TLVXBaseRectangle::WriteSVG(std::vector<std::string>& /*defs*/, std::vector<std::string>& body,
                                 Types::TKELExportSVG unit, double factor, bool withIds) const {
    const Utils::TSvgLengths lengths(fOwner->DrawScale(), unit, factor);
    const auto& b = fBoundsRect;
    auto attr = [&](const char* name, std::int64_t base) {
        return std::string(name) + "=\"" + lengths.Coord(static_cast<double>(base)) + "\"";
    };
    std::string element = ShapeFields::Open("rect", *this, withIds) + attr("x", b.Left) + " " + attr("y", b.Top) + " " +
                          attr("width", b.Right - b.Left) + " " + attr("height", b.Bottom - b.Top);
    // Only rx is written, so SVG applies the same value to ry.
    if (fRadio != 0) element += " " + attr("rx", fRadio);
    body.push_back(element + ShapeFields::StyleAttributes(*this, fBackColor, fFill, fLineType, lengths) + "/>");
}

}  // namespace Kel::Base
