/*
 * Implements a single-line text item whose size comes from the host. The host measures the text
 * and writes width, height and font metrics back through SetMeasured. Point 2 and the bounds are
 * then derived from point 1, the measure and the padding, with alignment and angle shifting the
 * box. An optional display width narrower than the measured one can be dragged with a handle along
 * the reading direction. Setters pass their field and undo index to the TextFields helpers, and
 * the Restore hooks route undo values back to the same setters or straight to the field.
 */
#include "items/text/base_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/rounding.h"
#include "document/base_label.h"

namespace Kel::Text {

using Base::TLVXBaseItem;
using Types::TKELItemType;
namespace Undo = Base::TextUndo;

namespace {

// Along the reading direction the handle is 1.5 mm long, across it 3 mm.
constexpr std::int64_t kHandleAlong = 750;
// These are half-extents: the handle reaches this far on each side of its centre.
constexpr std::int64_t kHandleAcross = 1500;
// The smallest display width a drag can set, in base units.
constexpr std::int32_t kMinDispWidth = 1000;

}  // namespace

// The pen width is set after IniText, so the frame starts without a stroke.
TLVXBaseText::TLVXBaseText(Base::TLVXBaseLabel* owner) : TLVXBaseItem(owner, TKELItemType::itText) {
    IniText();
    fPenWidth = 0;  // no frame stroke
}

TLVXBaseText::TLVXBaseText(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer)
    : TLVXBaseItem(owner, TKELItemType::itText, layer) {
    IniText();
    fPenWidth = 0;
}

void TLVXBaseText::IniText() {
    fFace = TTextFace{};
    fBackColor = Types::kOpaqueWhite;
    fFill = false;
    fText.clear();
    dText.clear();
    fWidth = fHeight = 0;
    fScaleX = 1.0f;
    fDispWidth = 0;
}

// ------------------------------------------------------------------ setters

void TLVXBaseText::SetText(const std::string& value) {
    // The same text records nothing. A non-empty text typed while bound drops the binding, keeping
    // its format, and is shown as typed.
    if (value == fText) return;
    Base::TLVXTxtCmd::AddCommand(this, Undo::kTextText, fText);
    fText = value;
    if (fFace.IsBound() && !value.empty()) SetBinding(TKELFillType::ftNone, "", fFace.format);
    dText = fText;
    StateCalc();
}

void TLVXBaseText::SetFontName(const std::string& value) {
    TextFields::SetRecordedText(*this, Undo::kTextFontName, fFace.font.Name, value);
}
// Millimetres become base units, which SetBaseFontHeight clamps before recording.
void TLVXBaseText::SetFontHeight(float mm) { SetBaseFontHeight(TextFields::BaseOfMM(mm)); }
void TLVXBaseText::SetBaseFontHeight(std::int64_t value) {
    TextFields::SetRecordedLength(*this, Undo::kValueFontHeight, fFace.font.Height,
                                  TextFields::ClampFontHeight(value));
}
void TLVXBaseText::SetFontColor(Types::TAlphaColor value) {
    TextFields::SetRecordedColor(*this, Undo::kColorFont, fFace.font.Color, value);
}
void TLVXBaseText::SetBackColor(Types::TAlphaColor value) {
    TextFields::SetRecordedColor(*this, Undo::kColorBack, fBackColor, value);
}
void TLVXBaseText::SetBold(bool value) { TextFields::SetRecordedBool(*this, Undo::kBoolBold, fFace.font.Bold, value); }
void TLVXBaseText::SetItalic(bool value) {
    TextFields::SetRecordedBool(*this, Undo::kBoolItalic, fFace.font.Italic, value);
}
void TLVXBaseText::SetUnderline(bool value) {
    TextFields::SetRecordedBool(*this, Undo::kBoolUnderline, fFace.font.Underline, value);
}
void TLVXBaseText::SetStrikeout(bool value) {
    TextFields::SetRecordedBool(*this, Undo::kBoolStrikeout, fFace.font.Strikeout, value);
}
void TLVXBaseText::SetFilled(bool value) { TextFields::SetRecordedBool(*this, Undo::kBoolFilled, fFill, value); }

void TLVXBaseText::SetPaddingX(float mm) { SetBasePaddingX(TextFields::BaseOfMM(mm)); }
void TLVXBaseText::SetPaddingY(float mm) { SetBasePaddingY(TextFields::BaseOfMM(mm)); }
// Padding is part of the box and of point 2, so the bounds are rebuilt after the change.
void TLVXBaseText::SetBasePaddingX(std::int64_t value) {
    TextFields::SetRecordedLength(*this, Undo::kValuePaddingX, fFace.paddingX, TextFields::ClampLength(value));
    UpdateBounds();
}
void TLVXBaseText::SetBasePaddingY(std::int64_t value) {
    TextFields::SetRecordedLength(*this, Undo::kValuePaddingY, fFace.paddingY, TextFields::ClampLength(value));
    UpdateBounds();
}

// The radius is capped at half the measured height once a height is known: a request of 3000 with
// height 4000 becomes 2000. Height 0 applies no cap. SetBaseRadio itself only clamps.
void TLVXBaseText::SetRadio(float mm) {
    std::int64_t base = TextFields::ClampLength(TextFields::BaseOfMM(mm));
    if (fHeight > 0) base = std::min<std::int64_t>(base, fHeight / 2);
    SetBaseRadio(static_cast<std::int32_t>(base));
}
void TLVXBaseText::SetBaseRadio(std::int32_t value) {
    TextFields::SetRecordedLength(*this, Undo::kValueRadio, fFace.radio, TextFields::ClampLength(value));
}

// Alignment decides how AdjustRect places the box around point 1, so the bounds follow.
void TLVXBaseText::SetHorzAlign(Types::TKELHorzAlign value) {
    TextFields::SetRecordedEnum(*this, Undo::kEnumHorzAlign, fFace.horzAlign, value);
    UpdateBounds();
}
void TLVXBaseText::SetVertAlign(Types::TKELVertAlign value) {
    TextFields::SetRecordedEnum(*this, Undo::kEnumVertAlign, fFace.vertAlign, value);
    UpdateBounds();
}
void TLVXBaseText::SetAngle(Types::TKELAngle angle) {
    TLVXBaseItem::SetAngle(angle);
    UpdateBounds();
}

void TLVXBaseText::SetScaleX(float value) {
    TextFields::SetRecordedFloat(*this, Undo::kFloatScaleX, fScaleX, TextFields::ClampScaleX(value));
}

// Only 0 < value < measured width is kept; anything else means no limit. With width 20000, asking
// for 25000 stores 0. An unchanged value records no undo.
void TLVXBaseText::SetDispWidth(std::int32_t value) {
    const std::int32_t stored = value > 0 && value < fWidth ? value : 0;
    if (stored == fDispWidth) return;
    Base::TLVXBaseValueCmd::AddCommand(this, Undo::kValueDispWidth, fDispWidth);
    fDispWidth = stored;
    StateUpdate();
}

std::int32_t TLVXBaseText::GetEffectiveWidth() const {
    return fDispWidth > 0 && fDispWidth < fWidth ? fDispWidth : fWidth;
}

// Written by the host after measuring, so nothing is recorded. Negative sizes become 0.
void TLVXBaseText::SetMeasured(std::int32_t width, std::int32_t height, std::int32_t ascent, std::int32_t descent,
                               std::int32_t posUnderline) {
    fWidth = std::max(width, 0);
    fHeight = std::max(height, 0);
    fFace.ascent = ascent;
    fFace.descent = descent;
    fFace.posUnderline = posUnderline;
    // A limit the text no longer exceeds is no limit; not an edit of its own.
    if (fDispWidth >= fWidth) fDispWidth = 0;
    UpdateBounds();
}

// Each part is set through its own setter, so each records its own undo step; the text comes last.
void TLVXBaseText::SetCaption(const std::string& text, const std::string& fontName, float heightMM, bool bold) {
    SetFontName(fontName);
    SetFontHeight(heightMM);
    SetBold(bold);
    SetHorzAlign(Types::TKELHorzAlign::haCenter);
    SetVertAlign(Types::TKELVertAlign::vaCenter);
    SetText(text);
}

// -------------------------------------------------------------------- data

void TLVXBaseText::SetBinding(TKELFillType type, const std::string& field, const std::string& format) {
    TextFields::SetRecordedText(*this, Undo::kTextField, fFace.field, field);
    TextFields::SetRecordedText(*this, Undo::kTextFormat, fFace.format, format);
    TextFields::SetRecordedEnum(*this, Undo::kEnumFillType, fFace.fillType, type);
    SetIsData(fFace.IsBound());
}

void TLVXBaseText::SetData(TKELFillType type, const std::string& name, const std::string& format) {
    const auto request = TextFields::ParseBinding(type, name);
    SetBinding(request.fillType, request.field, format);
    // While a binding kind is set the field name is shown in place of the text.
    dText = fFace.fillType != TKELFillType::ftNone ? fFace.field : fText;
    StateCalc();
}

void TLVXBaseText::FillData(bool update) {
    const auto value = TextFields::BoundValue(*fOwner, fFace);
    if (!value) return;
    // Filling for printing or preview is not an edit: no undo.
    dText = *value;
    if (update) CalcValues(2);
}

// ------------------------------------------------------------------ geometry

std::int64_t TLVXBaseText::Scale() const { return std::max<std::int64_t>(1, fOwner->DrawScale()); }

// Example: width 10000, padding 500, scale 2 gives a box 22000 wide, then placed by alignment and
// angle.
Types::TKELRect TLVXBaseText::Box() const {
    const std::int64_t s = Scale();
    const auto p1 = GetPoint(1);
    Types::TKELRect r(p1.bX, p1.bY, p1.bX + (static_cast<std::int64_t>(fWidth) + 2 * fFace.paddingX) * s,
                      p1.bY + (static_cast<std::int64_t>(fHeight) + 2 * fFace.paddingY) * s);
    return Utils::AdjustRect(r, fFace.horzAlign, fFace.vertAlign, fAngle);
}

// The inverse of Box: the span between the points over the scale, less both paddings, floored at 0
// and saturated to 32 bits.
void TLVXBaseText::MeasureFromPoints() {
    const std::int64_t s = Scale();
    const auto p1 = GetPoint(1), p2 = GetPoint(2);
    fWidth = Base::RecordFields::Saturate<std::int32_t>(std::max<std::int64_t>(0, (p2.bX - p1.bX) / s - 2 * fFace.paddingX));
    fHeight = Base::RecordFields::Saturate<std::int32_t>(std::max<std::int64_t>(0, (p2.bY - p1.bY) / s - 2 * fFace.paddingY));
}

// Point 2 is rewritten from the measure here, so the measure drives the points and not the other
// way round.
void TLVXBaseText::UpdateBounds() {
    if (fPoints.size() < 2) return;
    const std::int64_t s = Scale();
    const auto p1 = GetPoint(1);
    fPoints[1] = Types::TKELPto(p1.bX + (static_cast<std::int64_t>(fWidth) + 2 * fFace.paddingX) * s,
                                p1.bY + (static_cast<std::int64_t>(fHeight) + 2 * fFace.paddingY) * s);
    fBoundsRect = Box();
    TLVXBaseItem::UpdateBounds();
}

Types::TPoint2D TLVXBaseText::Position(const Types::TLVXBaseDraw& drw) const {
    const auto p = GetPoint(1);
    return {drw.GetDrawX(p.bX), drw.GetDrawY(p.bY)};
}

Types::TKELBase TLVXBaseText::CenterPoint() const {
    const auto& b = fBoundsRect;
    return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

void TLVXBaseText::CheckFit(std::int64_t& minX, std::int64_t& maxX, std::int64_t& minY, std::int64_t& maxY) const {
    minX = std::min(minX, fBoundsRect.Left);
    maxX = std::max(maxX, fBoundsRect.Right);
    minY = std::min(minY, fBoundsRect.Top);
    maxY = std::max(maxY, fBoundsRect.Bottom);
}

bool TLVXBaseText::CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                              Types::TKELRef& ref) const {
    const auto p = GetPoint(1);
    return Utils::TextBoxSnap(fBoundsRect, p.bX, p.bY, x, y, gap, snap, ref);
}

// Every reference index gives point 1.
std::int64_t TLVXBaseText::GetRefX(std::int32_t) const { return GetPoint(1).bX; }
std::int64_t TLVXBaseText::GetRefY(std::int32_t) const { return GetPoint(1).bY; }

// ------------------------------------------------------- display-width handle

namespace {

// The reference the display width is measured from along the reading
// direction, and the sign with which the width runs from it: the inner
// left edge for left (and justified) text, the inner right edge running
// backwards for right-aligned text, the centre (both ways) for centred text.
struct TWidthReference {
    double x = 0, y = 0;
    int sign = 1;
    bool centred = false;
};

}  // namespace

Types::TKELRect TLVXBaseText::GetDisplayBoundsRect() const {
    const std::int64_t s = Scale();
    const auto p1 = GetPoint(1);
    Types::TKELRect r(p1.bX, p1.bY, p1.bX + (static_cast<std::int64_t>(GetEffectiveWidth()) + 2 * fFace.paddingX) * s,
                      p1.bY + (static_cast<std::int64_t>(fHeight) + 2 * fFace.paddingY) * s);
    return Utils::AdjustRect(r, fFace.horzAlign, fFace.vertAlign, fAngle);
}

// Example at angle 0: box 0..20000 with pad 1000 has centre 10000 and half 10000, so left text
// starts at x 1000.
static TWidthReference WidthReference(const Types::TKELRect& box, Types::TKELHorzAlign horz, Types::TKELAngle angle,
                                      double pad) {
    const auto axes = Utils::AxesOf(angle);
    const double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
    // Half the box along the reading direction.
    const double half = axes.readX != 0 ? (box.Right - box.Left) / 2.0 : (box.Bottom - box.Top) / 2.0;
    TWidthReference r{cx, cy, 1, false};
    switch (horz) {
        case Types::TKELHorzAlign::haCenter: r.centred = true; break;
        case Types::TKELHorzAlign::haRight:
            r.x = cx + (half - pad) * axes.readX;
            r.y = cy + (half - pad) * axes.readY;
            r.sign = -1;
            break;
        default:
            r.x = cx - (half - pad) * axes.readX;
            r.y = cy - (half - pad) * axes.readY;
    }
    return r;
}

Types::TKELRect TLVXBaseText::GetDispWidthHandleRect() const {
    const std::int64_t s = Scale();
    const auto axes = Utils::AxesOf(fAngle);
    const auto ref = WidthReference(fBoundsRect, fFace.horzAlign, fAngle, static_cast<double>(fFace.paddingX) * s);
    // Continuing the example, an effective width of 8000 at scale 1 puts the handle centre at x
    // 9000. Centred text uses half the width.
    const double along = static_cast<double>(GetEffectiveWidth()) * s * (ref.centred ? 0.5 : 1.0) * ref.sign;
    const auto hx = static_cast<std::int64_t>(std::llround(ref.x + along * axes.readX));
    const auto hy = static_cast<std::int64_t>(std::llround(ref.y + along * axes.readY));
    // The along and across half-extents swap when the reading axis is vertical.
    const std::int64_t halfX = axes.readX != 0 ? kHandleAlong : kHandleAcross;
    const std::int64_t halfY = axes.readX != 0 ? kHandleAcross : kHandleAlong;
    return Types::TKELRect(hx - halfX, hy - halfY, hx + halfX, hy + halfY);
}

bool TLVXBaseText::PickDispWidthHandle(std::int64_t x, std::int64_t y, std::int64_t gap) const {
    const auto r = GetDispWidthHandleRect();
    // The gap widens the handle on every side for picking.
    return x >= r.Left - gap && x <= r.Right + gap && y >= r.Top - gap && y <= r.Bottom + gap;
}

void TLVXBaseText::SetDispWidthFromMouse(std::int64_t x, std::int64_t y) {
    const std::int64_t s = Scale();
    const auto axes = Utils::AxesOf(fAngle);
    const auto ref = WidthReference(fBoundsRect, fFace.horzAlign, fAngle, static_cast<double>(fFace.paddingX) * s);
    // The mouse is projected on the reading axis and signed, so dragging back past the reference
    // gives a negative distance.
    double distance = ((x - ref.x) * axes.readX + (y - ref.y) * axes.readY) * ref.sign;
    // Centred text spreads both ways, so the width is twice the distance from the centre.
    if (ref.centred) distance = 2.0 * std::fabs(distance);
    const auto width = Utils::Round(distance / static_cast<double>(s));
    // A mouse at x 9000 in the example gives 8000. Values below the minimum are raised to it, and
    // SetDispWidth still drops one not below the measured width.
    SetDispWidth(static_cast<std::int32_t>(std::clamp<std::int64_t>(width, kMinDispWidth, INT32_MAX)));
}

// --------------------------------------------------------------- undo hooks

void TLVXBaseText::RestoreColor(std::uint16_t index, Types::TAlphaColor color) {
    if (index == Undo::kColorFont) SetFontColor(color);
    else if (index == Undo::kColorBack) SetBackColor(color);
    else TLVXBaseItem::RestoreColor(index, color);
}

void TLVXBaseText::RestoreBaseValue(std::uint16_t index, std::int64_t value) {
    // Shared face values are tried first; only then the item's own.
    if (RestoreFaceValue(*this, index, value)) return;
    // This bypasses SetDispWidth's range check but still records the value it replaces, so redo
    // works.
    if (index == Undo::kValueDispWidth) {
        // Put back as it was, even where the current measure would refuse it.
        Base::TLVXBaseValueCmd::AddCommand(this, Undo::kValueDispWidth, fDispWidth);
        fDispWidth = Base::RecordFields::Saturate<std::int32_t>(std::max<std::int64_t>(value, 0));
        StateUpdate();
        return;
    }
    TLVXBaseItem::RestoreBaseValue(index, value);
}

void TLVXBaseText::RestoreBool(std::uint16_t index, bool value) {
    if (RestoreFaceBool(*this, index, value)) return;
    if (index == Undo::kBoolFilled) SetFilled(value);
    else TLVXBaseItem::RestoreBool(index, value);
}

void TLVXBaseText::RestoreEnum(std::uint16_t index, std::int32_t value) {
    if (!RestoreFaceEnum(*this, index, value)) TLVXBaseItem::RestoreEnum(index, value);
}

void TLVXBaseText::RestoreText(std::uint16_t index, const std::string& value) {
    // This does not go through SetText, which would drop a binding that undo restores alongside.
    if (index == Undo::kTextText) {
        // The text as it was, without dropping a binding restored alongside.
        if (value == fText) return;
        Base::TLVXTxtCmd::AddCommand(this, Undo::kTextText, fText);
        fText = value;
        dText = fFace.IsBound() ? fFace.field : fText;
        StateCalc();
        return;
    }
    if (!RestoreFaceText(*this, index, value)) TLVXBaseItem::RestoreText(index, value);
}

void TLVXBaseText::RestoreFloat(std::uint16_t index, double value) {
    if (index == Undo::kFloatScaleX) SetScaleX(static_cast<float>(value));
    else TLVXBaseItem::RestoreFloat(index, value);
}

}  // namespace Kel::Text
