/*
 * Keeps a paragraph text item: its text, its face (font, alignment, padding, data binding), line
 * spacing and a cached layout that SetLayout supplies. Setters pass the old value to TextFields
 * helpers that record it for undo, and the Restore hooks send each undo index back to the matching
 * setter, or else to the 2D item base. The displayed text dText is fText while the face is
 * unbound; when it is bound, it holds the field name or the value FillData fetched. fLaidWidth and
 * fLaidHeight remember the box size the layout was made for, so only a real resize triggers a new
 * wrap.
 */
#include "items/text/base_para.h"

#include <algorithm>
#include <cstdlib>

#include "core/units.h"
#include "document/base_label.h"

namespace Kel::Text {

using Types::TKELItemType;
namespace Undo = Base::TextUndo;

namespace {

// The negated test also catches NaN, which fails "value > min" and so yields the minimum. Values
// at or above the maximum yield the maximum.
float ClampInterline(double value) {
    if (!(value > TLVXBasePara::kMinInterline)) return TLVXBasePara::kMinInterline;
    if (value >= TLVXBasePara::kMaxInterline) return TLVXBasePara::kMaxInterline;
    return static_cast<float>(value);
}

}  // namespace

// Both constructors reset the paragraph state, then turn off the pen and fill that the 2D item
// base may have set.
TLVXBasePara::TLVXBasePara(Base::TLVXBaseLabel* owner) : TLVX2DItem(owner, TKELItemType::itPara) {
    IniPara();
    fPenWidth = 0;
    fFill = false;
}

TLVXBasePara::TLVXBasePara(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer)
    : TLVX2DItem(owner, TKELItemType::itPara, layer) {
    IniPara();
    fPenWidth = 0;
    fFill = false;
}

// The interline goes back to 1.0 and the laid-out lines are dropped, so nothing is drawn from a
// stale layout until the next layout pass.
void TLVXBasePara::IniPara() {
    fFace = TTextFace{};
    fIncHeight = fDecHeight = false;
    fText.clear();
    dText.clear();
    fInterline = 1.0f;
    fLineSize = 0;
    aTxtPoints.clear();
}

// ------------------------------------------------------------------ setters

void TLVXBasePara::StoreText(const std::string& value) {
    // dText follows fText only while the face is unbound; a bound item keeps its field name or its
    // data value.
    fText = value;
    if (!fFace.IsBound()) dText = fText;
}

void TLVXBasePara::SetText(const std::string& value) {
    // Equal text returns at once, adding no undo entry and no recalculation. The old text is
    // recorded before the change so RestoreText(kTextText) can put it back.
    if (value == fText) return;
    Base::TLVXTxtCmd::AddCommand(this, Undo::kTextText, fText);
    StoreText(value);
    StateCalc();
}

void TLVXBasePara::SetFontName(const std::string& value) {
    TextFields::SetRecordedText(*this, Undo::kTextFontName, fFace.font.Name, value);
}
// Millimetres become base units, then the height is clamped before it is recorded.
void TLVXBasePara::SetFontHeight(float mm) { SetBaseFontHeight(TextFields::BaseOfMM(mm)); }
void TLVXBasePara::SetBaseFontHeight(std::int64_t value) {
    TextFields::SetRecordedLength(*this, Undo::kValueFontHeight, fFace.font.Height,
                                  TextFields::ClampFontHeight(value));
}
void TLVXBasePara::SetFontColor(Types::TAlphaColor value) {
    TextFields::SetRecordedColor(*this, Undo::kColorFont, fFace.font.Color, value);
}
void TLVXBasePara::SetBold(bool value) { TextFields::SetRecordedBool(*this, Undo::kBoolBold, fFace.font.Bold, value); }
void TLVXBasePara::SetItalic(bool value) {
    TextFields::SetRecordedBool(*this, Undo::kBoolItalic, fFace.font.Italic, value);
}
void TLVXBasePara::SetUnderline(bool value) {
    TextFields::SetRecordedBool(*this, Undo::kBoolUnderline, fFace.font.Underline, value);
}
void TLVXBasePara::SetStrikeout(bool value) {
    TextFields::SetRecordedBool(*this, Undo::kBoolStrikeout, fFace.font.Strikeout, value);
}
void TLVXBasePara::SetHorzAlign(Types::TKELHorzAlign value) {
    TextFields::SetRecordedEnum(*this, Undo::kEnumHorzAlign, fFace.horzAlign, value);
}
void TLVXBasePara::SetVertAlign(Types::TKELVertAlign value) {
    TextFields::SetRecordedEnum(*this, Undo::kEnumVertAlign, fFace.vertAlign, value);
}
void TLVXBasePara::SetAngle(Types::TKELAngle angle) {
    // The bounds are updated before StateCalc so the new layout sees the turned box.
    TLVX2DItem::SetAngle(angle);
    UpdateBounds();
    StateCalc();
}
void TLVXBasePara::SetPaddingX(float mm) { SetBasePaddingX(TextFields::BaseOfMM(mm)); }
void TLVXBasePara::SetPaddingY(float mm) { SetBasePaddingY(TextFields::BaseOfMM(mm)); }
void TLVXBasePara::SetBasePaddingX(std::int64_t value) {
    TextFields::SetRecordedLength(*this, Undo::kValuePaddingX, fFace.paddingX, TextFields::ClampLength(value));
}
void TLVXBasePara::SetBasePaddingY(std::int64_t value) {
    TextFields::SetRecordedLength(*this, Undo::kValuePaddingY, fFace.paddingY, TextFields::ClampLength(value));
}

// The corner value is held in base units and read or set in the owner's units.
float TLVXBasePara::GetRadio() const { return Utils::GetValue(fFace.radio, fOwner->GetUnits()); }
void TLVXBasePara::SetRadio(float value) {
    SetBaseRadio(TextFields::ClampLength(Utils::SetValue(value, fOwner->GetUnits())));
}
void TLVXBasePara::SetBaseRadio(std::int32_t value) {
    TextFields::SetRecordedLength(*this, Undo::kValueRadio, fFace.radio, TextFields::ClampLength(value));
}

void TLVXBasePara::SetInterline(float value) {
    // The value is clamped before recording, so undo never sees a value out of range.
    TextFields::SetRecordedFloat(*this, Undo::kFloatInterline, fInterline, ClampInterline(value));
}
void TLVXBasePara::SetIncHeight(bool value) {
    TextFields::SetRecordedBool(*this, Undo::kBoolIncHeight, fIncHeight, value);
}
void TLVXBasePara::SetDecHeight(bool value) {
    TextFields::SetRecordedBool(*this, Undo::kBoolDecHeight, fDecHeight, value);
}

void TLVXBasePara::SetLayout(std::vector<TxtLines> lines, std::int32_t lineSize, std::int32_t ascent,
                             std::int32_t descent, std::int32_t posUnderline) {
    // The box size at this moment is stored as the laid size, so the next UpdateBounds finds no
    // resize and does not start another wrap.
    aTxtPoints = std::move(lines);
    fLineSize = lineSize;
    fFace.ascent = ascent;
    fFace.descent = descent;
    fFace.posUnderline = posUnderline;
    fLaidWidth = BaseWidth();
    fLaidHeight = BaseHeight();
}

void TLVXBasePara::SetLaidOutHeight(std::int64_t height) {
    // Needs both corner points; an equal height does nothing. The second point moves to sit height
    // below the first, and fLaidHeight is set before UpdateBounds so the change is not taken as a
    // resize. StateUpdate then runs without a new wrap.
    if (NumPoints() < 2 || height == BaseHeight()) return;
    fPoints[1].bY = fPoints[0].bY + height;
    fLaidHeight = height;
    UpdateBounds();
    StateUpdate();
}

// -------------------------------------------------------------------- data

void TLVXBasePara::SetBinding(TKELFillType type, const std::string& field, const std::string& format) {
    // Field, format and fill type are each recorded for undo, in that order.
    TextFields::SetRecordedText(*this, Undo::kTextField, fFace.field, field);
    TextFields::SetRecordedText(*this, Undo::kTextFormat, fFace.format, format);
    TextFields::SetRecordedEnum(*this, Undo::kEnumFillType, fFace.fillType, type);
    SetIsData(fFace.IsBound());
    // The field name is shown when any fill type is set; ftNone shows the item's own text.
    dText = fFace.fillType != TKELFillType::ftNone ? fFace.field : fText;
}

void TLVXBasePara::SetData(TKELFillType type, const std::string& name, const std::string& format) {
    // ParseBinding may give a fill type and field other than those passed; the format is passed on
    // unchanged.
    const auto request = TextFields::ParseBinding(type, name);
    SetBinding(request.fillType, request.field, format);
    StateCalc();
}

void TLVXBasePara::FillData(bool update) {
    // No bound value leaves dText as it was. With update set, CalcValues(2) runs on the new text.
    const auto value = TextFields::BoundValue(*fOwner, fFace);
    if (!value) return;
    dText = *value;
    if (update) CalcValues(2);
}

// ------------------------------------------------------------------ geometry

std::int64_t TLVXBasePara::Scale() const { return std::max<std::int64_t>(1, fOwner->DrawScale()); }

Types::TPoint2D TLVXBasePara::Position(const Types::TLVXBaseDraw& drw) const {
    // The first point, turned into drawing coordinates.
    const auto p = GetPoint(1);
    return {drw.GetDrawX(p.bX), drw.GetDrawY(p.bY)};
}

// Whatever the index, the reference is the top-left corner of the bounds.
std::int64_t TLVXBasePara::GetRefX(std::int32_t) const { return fBoundsRect.Left; }
std::int64_t TLVXBasePara::GetRefY(std::int32_t) const { return fBoundsRect.Top; }

void TLVXBasePara::UpdateBounds() {
    TLVX2DItem::UpdateBounds();
    // A new size wraps the text anew; moving the box keeps it.
    const bool resized = BaseWidth() != fLaidWidth || BaseHeight() != fLaidHeight;
    fLaidWidth = BaseWidth();
    fLaidHeight = BaseHeight();
    // While the owner is reading a file, a resize does not re-wrap the text.
    if (resized && !fOwner->IsReading()) StateCalc();
}

Types::TKELBase TLVXBasePara::CenterPoint() const {
    const auto& b = fBoundsRect;
    // Integer halving rounds toward zero: Left 0 and Right 5 give a centre X of 2.
    return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

bool TLVXBasePara::CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                              Types::TKELRef& ref) const {
    // Snapping works on the bounds, with their top-left corner as the reference.
    return Utils::TextBoxSnap(fBoundsRect, fBoundsRect.Left, fBoundsRect.Top, x, y, gap, snap, ref);
}

// --------------------------------------------------------------- undo hooks

void TLVXBasePara::RestoreColor(std::uint16_t index, Types::TAlphaColor color) {
    if (index == Undo::kColorFont) SetFontColor(color);
    else TLVX2DItem::RestoreColor(index, color);
}

void TLVXBasePara::RestoreBaseValue(std::uint16_t index, std::int64_t value) {
    // Face values are tried first; indexes the face does not handle go to the 2D item base.
    if (!RestoreFaceValue(*this, index, value)) TLVX2DItem::RestoreBaseValue(index, value);
}

void TLVXBasePara::RestoreBool(std::uint16_t index, bool value) {
    if (RestoreFaceBool(*this, index, value)) return;
    if (index == Undo::kBoolIncHeight) SetIncHeight(value);
    else if (index == Undo::kBoolDecHeight) SetDecHeight(value);
    else TLVX2DItem::RestoreBool(index, value);
}

void TLVXBasePara::RestoreEnum(std::uint16_t index, std::int32_t value) {
    if (!RestoreFaceEnum(*this, index, value)) TLVX2DItem::RestoreEnum(index, value);
}

void TLVXBasePara::RestoreText(std::uint16_t index, const std::string& value) {
    // Text goes through SetText, which records the text it replaces.
    if (index == Undo::kTextText) SetText(value);
    else if (!RestoreFaceText(*this, index, value)) TLVX2DItem::RestoreText(index, value);
}

void TLVXBasePara::RestoreFloat(std::uint16_t index, double value) {
    if (index == Undo::kFloatInterline) SetInterline(static_cast<float>(value));
    else TLVX2DItem::RestoreFloat(index, value);
}

}  // namespace Kel::Text
