/*
 * Holds the flowchart item's properties and answers link queries against its outline. Every
 * property setter follows one pattern: return if the value is unchanged, push an undo command
 * holding the old value, store the new one, and call StateCalc. The Restore hooks map a
 * per-command-class index back to those same public setters, so replaying an undo records a
 * command of its own, and any unknown index falls through to TLVX2DItem. Geometry comes from
 * points 1 and 2 through the FlowShape functions. CheckLink picks the nearest offered position
 * near the pointer and writes it into a link record.
 */
#include "items/flow/base_flow.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "core/units.h"
#include "document/base_label.h"
#include "editing/commands.h"
#include "items/flow/flow_fields.h"
#include "items/lines/record_fields.h"

namespace Kel::Base {

using Types::TKELItemType;

namespace {

// Every flow setter: nothing when unchanged; otherwise record the old value,
// store, and ask for a recalculation, since the host lays the text out anew.
template <class E>
void RecordEnum(TLVXBaseItem& item, std::uint16_t index, E& field, E value) {
    // The command keeps the old value as an int32 ordinal, which RestoreEnum turns back into the
    // enum.
    if (value == field) return;
    TLVXEnumValueCmd::AddCommand(&item, index, static_cast<std::int32_t>(field));
    field = value;
    item.StateCalc();
}

void RecordColor(TLVXBaseItem& item, std::uint16_t index, Types::TAlphaColor& field, Types::TAlphaColor value) {
    if (value == field) return;
    TLVXColorCmd::AddCommand(&item, index, field);
    field = value;
    item.StateCalc();
}

}  // namespace

TLVXBaseFlow::TLVXBaseFlow(TLVXBaseLabel* owner) : TLVX2DItem(owner, TKELItemType::itFlow) { IniFlow(); }

TLVXBaseFlow::TLVXBaseFlow(TLVXBaseLabel* owner, TLVXLayer* layer) : TLVX2DItem(owner, TKELItemType::itFlow, layer) {
    IniFlow();
}

// Resets fields directly, without undo commands or StateCalc. It also clears the host's text
// placements and scratch values, which the member initializers alone would not do on a later call.
void TLVXBaseFlow::IniFlow() {
    fShadowDX = fShadowDY = 0;
    fPaddingX = fPaddingY = 0;
    fShadowColor = kSilver;
    fFlowType = F2d::TKELFlowType::ftTerminator;
    fLineType = Types::TKELineType::iiSolid;
    fHorzAlign = Types::TKELHorzAlign::haCenter;
    fVertAlign = Types::TKELVertAlign::vaTop;
    fFont = Types::TKELFont{.Height = kDefaultFontHeight};
    fGradient = TKELGradient::grNone;
    fGradColor = 0;
    fAscent = fDescent = fPosUnderline = 0;
    fRatio = 1.0;
    fText.clear();
    aTxtPoints.clear();
    fInterline = 1.0f;
    fLineSize = 0;
    fAngleLine = 0.0;
    fPointLine = {};
}

// ------------------------------------------------------------------ setters

void TLVXBaseFlow::SetFlowType(F2d::TKELFlowType value) {
    RecordEnum(*this, FlowFields::kEnumFlowType, fFlowType, value);
}
void TLVXBaseFlow::SetLineType(Types::TKELineType value) {
    RecordEnum(*this, FlowFields::kEnumLineType, fLineType, value);
}
void TLVXBaseFlow::SetHorzAlign(Types::TKELHorzAlign value) {
    RecordEnum(*this, FlowFields::kEnumHorzAlign, fHorzAlign, value);
}
void TLVXBaseFlow::SetVertAlign(Types::TKELVertAlign value) {
    RecordEnum(*this, FlowFields::kEnumVertAlign, fVertAlign, value);
}
void TLVXBaseFlow::SetGradient(TKELGradient value) { RecordEnum(*this, FlowFields::kEnumGradient, fGradient, value); }

void TLVXBaseFlow::SetFontColor(Types::TAlphaColor value) {
    RecordColor(*this, FlowFields::kColorFont, fFont.Color, value);
}
void TLVXBaseFlow::SetShadowColor(Types::TAlphaColor value) {
    RecordColor(*this, FlowFields::kColorShadow, fShadowColor, value);
}
void TLVXBaseFlow::SetGradColor(Types::TAlphaColor value) {
    RecordColor(*this, FlowFields::kColorGrad, fGradColor, value);
}

void TLVXBaseFlow::SetRecordedText(std::uint16_t index, std::string& field, const std::string& value) {
    if (value == field) return;
    // The command receives the old string before it is overwritten, so undo restores it through
    // RestoreText.
    TLVXTxtCmd::AddCommand(this, index, field);
    field = value;
    StateCalc();
}

void TLVXBaseFlow::SetText(const std::string& value) { SetRecordedText(FlowFields::kTextText, fText, value); }
void TLVXBaseFlow::SetFontName(const std::string& value) {
    SetRecordedText(FlowFields::kTextFontName, fFont.Name, value);
}

void TLVXBaseFlow::SetRecordedBool(std::uint16_t index, bool& field, bool value) {
    if (value == field) return;
    TLVXBoolCmd::AddCommand(this, index, field);
    field = value;
    StateCalc();
}

void TLVXBaseFlow::SetBold(bool value) { SetRecordedBool(FlowFields::kBoolBold, fFont.Bold, value); }
void TLVXBaseFlow::SetItalic(bool value) { SetRecordedBool(FlowFields::kBoolItalic, fFont.Italic, value); }
void TLVXBaseFlow::SetUnderline(bool value) { SetRecordedBool(FlowFields::kBoolUnderline, fFont.Underline, value); }
void TLVXBaseFlow::SetStrikeout(bool value) { SetRecordedBool(FlowFields::kBoolStrikeout, fFont.Strikeout, value); }

void TLVXBaseFlow::SetRecordedLength(std::uint16_t index, std::int32_t& field, std::int64_t value) {
    // Fields are 32-bit in both file formats; a larger length saturates
    // instead of wrapping into a different one.
    const std::int32_t stored = RecordFields::Saturate<std::int32_t>(value);
    // The comparison uses the saturated value, so asking again for the same over-large length
    // records nothing. For example, 3000000000 is stored as 2147483647, and a second call with
    // 3000000000 returns here.
    if (stored == field) return;
    TLVXBaseValueCmd::AddCommand(this, index, field);
    field = stored;
    StateCalc();
}

void TLVXBaseFlow::SetBasePaddingX(std::int64_t value) {
    SetRecordedLength(FlowFields::kValuePaddingX, fPaddingX, value);
}
void TLVXBaseFlow::SetBasePaddingY(std::int64_t value) {
    SetRecordedLength(FlowFields::kValuePaddingY, fPaddingY, value);
}
void TLVXBaseFlow::SetBaseShadowDX(std::int64_t value) {
    SetRecordedLength(FlowFields::kValueShadowDX, fShadowDX, value);
}
void TLVXBaseFlow::SetBaseShadowDY(std::int64_t value) {
    SetRecordedLength(FlowFields::kValueShadowDY, fShadowDY, value);
}
void TLVXBaseFlow::SetBaseFontHeight(std::int64_t value) {
    SetRecordedLength(FlowFields::kValueFontHeight, fFont.Height, value);
}

// These getters convert the stored base-unit lengths with the owner's current units, so fOwner
// must be set. The float setters below convert the other way before going through the recorded
// base setters.
float TLVXBaseFlow::GetPaddingX() const { return Utils::GetValue(fPaddingX, fOwner->GetUnits()); }
float TLVXBaseFlow::GetPaddingY() const { return Utils::GetValue(fPaddingY, fOwner->GetUnits()); }
float TLVXBaseFlow::GetShadowDX() const { return Utils::GetValue(fShadowDX, fOwner->GetUnits()); }
float TLVXBaseFlow::GetShadowDY() const { return Utils::GetValue(fShadowDY, fOwner->GetUnits()); }
float TLVXBaseFlow::GetFontHeight() const { return Utils::GetValue(fFont.Height, fOwner->GetUnits()); }

void TLVXBaseFlow::SetPaddingX(float value) { SetBasePaddingX(Utils::SetValue(value, fOwner->GetUnits())); }
void TLVXBaseFlow::SetPaddingY(float value) { SetBasePaddingY(Utils::SetValue(value, fOwner->GetUnits())); }
void TLVXBaseFlow::SetShadowDX(float value) { SetBaseShadowDX(Utils::SetValue(value, fOwner->GetUnits())); }
void TLVXBaseFlow::SetShadowDY(float value) { SetBaseShadowDY(Utils::SetValue(value, fOwner->GetUnits())); }
void TLVXBaseFlow::SetFontHeight(float value) { SetBaseFontHeight(Utils::SetValue(value, fOwner->GetUnits())); }

// The value is clamped before the comparison, so 5.0 becomes 4.0 and 0.1 becomes 0.2, and
// repeating an out-of-range value records nothing. Despite its name, this setter stores the
// interline.
void TLVXBaseFlow::SetScaleX(float value) {
    const float stored = FlowFields::ClampInterline(value);
    if (stored == fInterline) return;
    TLVXFloatCmd::AddCommand(this, FlowFields::kFloatInterline, fInterline);
    fInterline = stored;
    StateCalc();
}

// Written back by the host after its layout. Unlike the property setters, it records no undo
// command and does not call StateCalc.
void TLVXBaseFlow::SetFontMetrics(std::int32_t ascent, std::int32_t descent, std::int32_t posUnderline) {
    fAscent = ascent;
    fDescent = descent;
    fPosUnderline = posUnderline;
}

// --------------------------------------------------------------- undo hooks

void TLVXBaseFlow::RestoreColor(std::uint16_t index, Types::TAlphaColor color) {
    // Index numbers are only unique within one command class, so 2 here means the shadow colour
    // while kValuePaddingY is also 2. Each case calls the public setter, which records the current
    // value, so a later redo can return it.
    switch (index) {
        case FlowFields::kColorShadow:
            SetShadowColor(color);
            break;
        case FlowFields::kColorFont:
            SetFontColor(color);
            break;
        case FlowFields::kColorGrad:
            SetGradColor(color);
            break;
        default: TLVX2DItem::RestoreColor(index, color);
    }
}

// The int64 value passes through SetRecordedLength again and is saturated to 32 bits there.
void TLVXBaseFlow::RestoreBaseValue(std::uint16_t index, std::int64_t value) {
    switch (index) {
        case FlowFields::kValuePaddingX:
            SetBasePaddingX(value);
            break;
        case FlowFields::kValuePaddingY:
            SetBasePaddingY(value);
            break;
        case FlowFields::kValueShadowDX:
            SetBaseShadowDX(value);
            break;
        case FlowFields::kValueShadowDY:
            SetBaseShadowDY(value);
            break;
        case FlowFields::kValueFontHeight:
            SetBaseFontHeight(value);
            break;
        default: TLVX2DItem::RestoreBaseValue(index, value);
    }
}

void TLVXBaseFlow::RestoreBool(std::uint16_t index, bool value) {
    switch (index) {
        case FlowFields::kBoolBold:
            SetBold(value);
            break;
        case FlowFields::kBoolItalic:
            SetItalic(value);
            break;
        case FlowFields::kBoolUnderline:
            SetUnderline(value);
            break;
        case FlowFields::kBoolStrikeout:
            SetStrikeout(value);
            break;
        default: TLVX2DItem::RestoreBool(index, value);
    }
}

void TLVXBaseFlow::RestoreEnum(std::uint16_t index, std::int32_t value) {
    switch (index) {
        case FlowFields::kEnumLineType:
            // An ordinal outside the enum's range gives no value and is dropped, leaving the field
            // as it is. The line type uses the index and range check that the line kinds share.
            if (const auto v = LineFields::LineTypeOf(value)) SetLineType(*v);
            break;
        case FlowFields::kEnumFlowType:
            if (const auto v = FlowFields::FlowTypeOf(value)) SetFlowType(*v);
            break;
        case FlowFields::kEnumHorzAlign:
            if (const auto v = FlowFields::HorzAlignOf(value)) SetHorzAlign(*v);
            break;
        case FlowFields::kEnumVertAlign:
            if (const auto v = FlowFields::VertAlignOf(value)) SetVertAlign(*v);
            break;
        case FlowFields::kEnumGradient:
            if (const auto v = FlowFields::GradientOf(value)) SetGradient(*v);
            break;
        default: TLVX2DItem::RestoreEnum(index, value);
    }
}

void TLVXBaseFlow::RestoreText(std::uint16_t index, const std::string& value) {
    switch (index) {
        case FlowFields::kTextText:
            SetText(value);
            break;
        case FlowFields::kTextFontName:
            SetFontName(value);
            break;
        default: TLVX2DItem::RestoreText(index, value);
    }
}

void TLVXBaseFlow::RestoreFloat(std::uint16_t index, double value) {
    if (index == FlowFields::kFloatInterline) {
        // The double is narrowed to float, and SetScaleX clamps it again.
        SetScaleX(static_cast<float>(value));
    } else {
        TLVX2DItem::RestoreFloat(index, value);
    }
}

// ------------------------------------------------------------------ geometry

FlowShape::TFlowBox TLVXBaseFlow::Box() const {
    // The corners are taken as the points stand and are not reordered here.
    const auto p1 = GetPoint(1), p2 = GetPoint(2);
    return {p1.bX, p1.bY, p2.bX, p2.bY};
}

std::vector<FlowShape::TFlowFigure> TLVXBaseFlow::Outline() const { return FlowShape::Outline(fFlowType, Box()); }

bool TLVXBaseFlow::HasLinkPosition(std::int16_t position) const {
    return FlowShape::LinkPosition(fFlowType, position, Box()).has_value();
}

Types::TKELBase TLVXBaseFlow::CenterPoint() const {
    const auto& b = fBoundsRect;
    // The centre comes from fBoundsRect, while LinkPoint's fallback uses the centre of Box(). The
    // two agree only when the bounds match the box.
    return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

Types::TKELBase TLVXBaseFlow::LinkPoint(std::int16_t position) const {
    const auto box = Box();
    // A position the flow type does not offer falls back to the box centre.
    if (const auto p = FlowShape::LinkPosition(fFlowType, position, box)) return *p;
    return {box.x1 + box.W() / 2, box.y1 + box.H() / 2};
}

bool TLVXBaseFlow::CheckLink(std::int64_t x, std::int64_t y, Types::TKELink& link) {
    constexpr std::int64_t kReach = 1000;  // 1 mm round the shape
    const auto& b = fBoundsRect;
    // A cheap reject: anything farther than kReach outside the bounds cannot be near any position.
    if (x < b.Left - kReach || x > b.Right + kReach || y < b.Top - kReach || y > b.Bottom + kReach) return false;
    // Each capture rectangle reaches width/part and height/part to either side of its position.
    // With bounds 40000 by 20000, wide types (part 4) accept up to 10000 by 5000 away, and narrow
    // types (part 8) up to 5000 by 2500.
    const std::int64_t part = FlowShape::WideCapture(fFlowType) ? 4 : 8;
    const std::int64_t sx = (b.Right - b.Left) / part;
    const std::int64_t sy = (b.Bottom - b.Top) / part;
    const auto box = Box();
    // Of the positions whose capture rectangle holds the pointer, the
    // nearest wins, ties going to the earlier one in the type's order. The
    // wide rectangles overlap their neighbours; taking the first hit alone
    // would leave some offered positions (a box's 16, for one) unreachable.
    std::optional<Types::TKELBase> best;
    std::int16_t bestPosition = 0;
    double bestDistance = 0.0;
    for (const std::int16_t position : FlowShape::CapturePositions(fFlowType)) {
        const auto p = FlowShape::LinkPosition(fFlowType, position, box);
        // Positions that LinkPosition does not give for this type are skipped, as are those whose
        // rectangle misses the pointer on either axis.
        if (!p || std::llabs(x - p->X) > sx || std::llabs(y - p->Y) > sy) continue;
        const double dx = static_cast<double>(x - p->X), dy = static_cast<double>(y - p->Y);
        // The squared distance is computed in double, so squaring large base-unit offsets cannot
        // overflow int64.
        const double distance = dx * dx + dy * dy;
        // Only a strictly smaller distance replaces the best, which keeps the earlier position on
        // a tie. Example for a process box at 0..40000 by 0..20000 with the pointer at (0, 4000):
        // position 1 (0, 0) is hit at 16000000; position 16 (0, 5000) is hit at 1000000 and wins;
        // position 15 (0, 10000) fails, since 6000 > 5000.
        if (best && distance >= bestDistance) continue;
        best = p;
        bestPosition = position;
        bestDistance = distance;
    }
    if (!best) return false;
    // The record holds 32-bit coordinates: a point beyond them cannot be
    // handed on without landing somewhere else.
    constexpr auto kLow = std::numeric_limits<std::int32_t>::min();
    constexpr auto kHigh = std::numeric_limits<std::int32_t>::max();
    if (best->X < kLow || best->X > kHigh || best->Y < kLow || best->Y > kHigh) return false;
    // The link names this item by fInID and stores both the chosen position number and its point.
    link.ID = fInID;
    link.SetPos(bestPosition);
    link.bX = static_cast<std::int32_t>(best->X);
    link.bY = static_cast<std::int32_t>(best->Y);
    return true;
}

}  // namespace Kel::Base
