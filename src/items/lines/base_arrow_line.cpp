/*
 * Keeps the state of a straight arrow line's caption: its text, font, position and angle, and an
 * optional binding to a data field. Every setter skips a value equal to the current one. Otherwise
 * it pushes the old value onto the undo stack under its own undo index before it assigns. The
 * Restore* hooks replay stored values through those same setters. CalcValues picks what the
 * caption shows: the measured length when fTextMeasure is set, otherwise the bound value left by
 * FillData, otherwise the fixed text. The host's layout supplies the caption's measured size
 * through SetCaptionMetrics.
 */
#include "items/lines/base_arrow_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string_view>

#include "core/numbers.h"
#include "core/rounding.h"
#include "core/units.h"
#include "document/base_label.h"
#include "document/data_object.h"
#include "document/item_undo_indexes.h"
#include "document/measure.h"
#include "document/messages/messages.h"
#include "editing/commands.h"
#include "items/lines/line_fields.h"
#include "items/lines/number_pattern.h"

namespace Kel::Line {

using Base::TKELFillType;
using Types::TKELItemType;
using Types::TKELPto;
namespace Undo = Base::LineItemUndo;

TLVXBaseArrowLine::TLVXBaseArrowLine(Base::TLVXBaseLabel* owner)
    : TLVXLineEnds(owner, TKELItemType::itArrowLine, nullptr) {}

TLVXBaseArrowLine::TLVXBaseArrowLine(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer)
    : TLVXLineEnds(owner, TKELItemType::itArrowLine, layer) {}

// Recomputes the displayed text first, so that StateCalc runs after fDText already holds the new
// caption.
void TLVXBaseArrowLine::CaptionChanged() {
    CalcValues(0);
    StateCalc();
}

// ------------------------------------------------------------------ caption

void TLVXBaseArrowLine::SetText(const std::string& value) {
    // Returning on an equal value keeps an undo step from being recorded for a change that did
    // nothing.
    if (value == fText) return;
    Base::TLVXTxtCmd::AddCommand(this, Undo::kTextCaption, fText);
    fText = value;
    CaptionChanged();
}

void TLVXBaseArrowLine::SetFontName(const std::string& value) {
    if (value == fFont.Name) return;
    Base::TLVXTxtCmd::AddCommand(this, Undo::kTextFontName, fFont.Name);
    fFont.Name = value;
    CaptionChanged();
}

void TLVXBaseArrowLine::SetFontHeight(float mm) {
    // Millimetres become base units: 3.5 mm gives 3500.
    const double base = static_cast<double>(mm) * 1000.0;
    // NaN fails every comparison, so the negated test sends it to the 1 mm floor, as it does 0.5
    // mm (500). Values from 1e9 up are capped so that the cast to a 32-bit integer cannot
    // overflow.
    const auto value = !(base >= kMinFontHeight) ? kMinFontHeight
                       : base >= 1.0e9           ? std::int32_t{1'000'000'000}
                                                 : static_cast<std::int32_t>(Utils::Round(base));
    if (value == fFont.Height) return;
    Base::TLVXBaseValueCmd::AddCommand(this, Undo::kValueFontHeight, fFont.Height);
    fFont.Height = value;
    CaptionChanged();
}

void TLVXBaseArrowLine::SetFontColor(Types::TAlphaColor value) {
    if (value == fFont.Color) return;
    Base::TLVXColorCmd::AddCommand(this, Undo::kColorFont, fFont.Color);
    // A colour change leaves the caption's size alone, so StateUpdate is used here instead of
    // CaptionChanged.
    StateUpdate();
    fFont.Color = value;
}

namespace {

// Records the flag's old value under the given undo index before it overwrites it. This is the
// shared step behind every boolean setter below.
void SetRecordedFlag(Base::TLVXBaseItem& item, std::uint16_t index, bool& field, bool value) {
    if (value == field) return;
    Base::TLVXBoolCmd::AddCommand(&item, index, field);
    field = value;
}

}  // namespace

void TLVXBaseArrowLine::SetBold(bool value) {
    if (value == fFont.Bold) return;
    // The outer early return also keeps CaptionChanged from running when nothing changed.
    SetRecordedFlag(*this, Undo::kBoolBold, fFont.Bold, value);
    CaptionChanged();
}

void TLVXBaseArrowLine::SetItalic(bool value) {
    if (value == fFont.Italic) return;
    SetRecordedFlag(*this, Undo::kBoolItalic, fFont.Italic, value);
    CaptionChanged();
}

void TLVXBaseArrowLine::SetUnderline(bool value) {
    if (value == fFont.Underline) return;
    SetRecordedFlag(*this, Undo::kBoolUnderline, fFont.Underline, value);
    CaptionChanged();
}

void TLVXBaseArrowLine::SetTextMeasure(bool value) {
    if (value == fTextMeasure) return;
    SetRecordedFlag(*this, Undo::kBoolTextMeasure, fTextMeasure, value);
    CaptionChanged();
}

void TLVXBaseArrowLine::SetTextAngle(float radians) {
    // Infinite and NaN angles are ignored, so a bad value can never reach the stored angle or the
    // undo stack.
    if (!std::isfinite(radians) || radians == fAngleText) return;
    Base::TLVXFloatCmd::AddCommand(this, Undo::kFloatTextAngle, fAngleText);
    fAngleText = radians;
    CaptionChanged();
}

void TLVXBaseArrowLine::SetTextPos(Types::TKELTextPos value) {
    if (value == fTextPos) return;
    // The position is recorded first. The forced angle that follows goes through SetTextAngle, so
    // it is its own undo step, and it does nothing when the angle already matches.
    Base::LineFields::SetRecordedEnum(*this, Undo::kEnumTextPos, fTextPos, value);
    if (value == Types::TKELTextPos::tpHorz) SetTextAngle(0.0f);
    if (value == Types::TKELTextPos::tpVert) SetTextAngle(static_cast<float>(-std::numbers::pi / 2));
    CaptionChanged();
}

void TLVXBaseArrowLine::SetCaptionMetrics(std::int32_t width, std::int32_t ascent, std::int32_t descent) {
    // Negative measurements from the layout are clamped to zero, so widths and heights used later
    // are never negative.
    fTxtWidth = std::max(0, width);
    fAscent = std::max(0, ascent);
    fDescent = std::max(0, descent);
}

// ------------------------------------------------------------- data binding

void TLVXBaseArrowLine::SetData(TKELFillType type, const std::string& name, const std::string& format) {
    TKELFillType fillType = type;
    std::string field = name;
    // An empty lookup result is skipped, because every name contains the empty string and would
    // otherwise always unbind.
    const std::string unassign = Kel::TLVXMsg::GetListValue("Unassign");
    if (!unassign.empty() && name.find(unassign) != std::string::npos) {
        fillType = TKELFillType::ftNone;
        field.clear();
    } else if (!name.empty()) {
        // The marker characters, in the order of the fill types they select.
        constexpr std::string_view kMarkers = "@{~=?";
        constexpr TKELFillType kTypes[] = {TKELFillType::ftCounter, TKELFillType::ftJson, TKELFillType::ftField,
                                           TKELFillType::ftList, TKELFillType::ftAsk};
        // For example, "~Price" selects ftField and stores the field "Price". A name whose first
        // character is not a marker keeps the type that was passed in, along with the whole name.
        if (const auto marker = kMarkers.find(name.front()); marker != std::string_view::npos) {
            fillType = kTypes[marker];
            field = name.substr(1);
        }
    }
    // The field and the format are recorded as separate undo steps, and each only when it changed.
    if (field != fField) {
        Base::TLVXTxtCmd::AddCommand(this, Undo::kTextField, fField);
        fField = field;
    }
    if (format != fFormat) {
        Base::TLVXTxtCmd::AddCommand(this, Undo::kTextFormat, fFormat);
        fFormat = format;
    }
    Base::LineFields::SetRecordedEnum(*this, Undo::kEnumFillType, fFillType, fillType);
    // Until FillData supplies the real value, a bound caption shows the field name itself.
    if (fFillType != TKELFillType::ftNone) fDText = fField;
    StateCalc();
}

TKELFillType TLVXBaseArrowLine::FillType() const {
    // The stored type is kept while linking is off, so turning fLinkData back on restores the
    // binding.
    return fOwner->Data().fLinkData ? fFillType : TKELFillType::ftNone;
}

std::string TLVXBaseArrowLine::SymFillName() const { return Base::IncSymData(fField, fFillType); }

bool TLVXBaseArrowLine::GetIsData() const { return fFillType != TKELFillType::ftNone && !fField.empty(); }

void TLVXBaseArrowLine::FillData(bool update) {
    // When the item is unbound or the owner rejects the field, the display text is left as it was.
    if (!GetIsData() || !fOwner->Data().IsValidData(fFillType, fField)) return;
    fDText = fOwner->DataValue(fField, fFormat, fFillType);
    if (update) CalcValues(0);
}

void TLVXBaseArrowLine::CalcValues(std::int16_t /*mode*/) {
    // The measured length takes precedence. It is recomputed on each call, so a bound value or
    // fixed text never shows while fTextMeasure is set.
    if (fTextMeasure) {
        const auto a = GetPoint(1), b = GetPoint(2);
        const auto unit = fOwner->GetUnits();
        // The distance is in base units and is divided by the unit's factor. Ends (0,0) and
        // (30000,40000) give 50000, which becomes 50 with a factor of 1000.
        const double length = static_cast<double>(Utils::Distance(a.bX, a.bY, b.bX, b.bY)) /
                              static_cast<double>(Utils::UnitFactor(unit));
        const auto& measure = fOwner->Measure();
        fDText = FormatMeasure(length, measure.fFormat.empty() ? "0.00" : measure.fFormat);
        if (measure.fIncludeUnit) fDText += " " + Utils::SymUnit(unit);
    } else if (!GetIsData()) {
        fDText = fText;
    }
}

// ------------------------------------------------------------ item contract

bool TLVXBaseArrowLine::Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) {
    // The exact tests below run only when the inherited test has already accepted the point.
    if (!TLVXLineEnds::Pick(x, y, gap, flag)) return false;
    const auto a = GetPoint(1), b = GetPoint(2);
    // For axis-parallel lines the test reduces to whether the pointer lies between the ends on the
    // other axis, with no division needed.
    if (a.bY == b.bY) return Utils::ValInRange(x, a.bX, b.bX);
    if (a.bX == b.bX) return Utils::ValInRange(y, a.bY, b.bY);
    // Worked from the pointer, so that the products stay small.
    const double x1 = static_cast<double>(a.bX - x), y1 = static_cast<double>(a.bY - y);
    const double x2 = static_cast<double>(b.bX - x), y2 = static_cast<double>(b.bY - y);
    // This is the perpendicular distance from the pointer to the line through both ends. With
    // a=(0,0), b=(10,10) and a pointer at (10,0), it is 100/14.14, about 7.07, which rounds to 7
    // and is compared with gap.
    const double distance = std::fabs(x2 * y1 - y2 * x1) / std::hypot(y2 - y1, x2 - x1);
    return Utils::Round(distance) <= gap;
}

void TLVXBaseArrowLine::CheckFit(std::int64_t& minX, std::int64_t& maxX, std::int64_t& minY,
                                 std::int64_t& maxY) const {
    MergeEnds(GetPoint(1), GetPoint(2), minX, maxX, minY, maxY);
}

Types::TKELBase TLVXBaseArrowLine::CenterPoint() const {
    const auto a = GetPoint(1), b = GetPoint(2);
    // Integer division truncates toward zero, so an odd span loses half a base unit.
    return {a.bX + (b.bX - a.bX) / 2, a.bY + (b.bY - a.bY) / 2};
}

void TLVXBaseArrowLine::UpdateBounds() {
    TLVXLineEnds::UpdateBounds();
    // The measured length depends on the end points, so it is refreshed whenever the bounds
    // change.
    if (fTextMeasure) CalcValues(0);
}

bool TLVXBaseArrowLine::InLine() const {
    // These are the text positions in which the caption is treated as sitting in the line rather
    // than beside it.
    return fTextPos == Types::TKELTextPos::tpMiddleRemove || fTextPos == Types::TKELTextPos::tpHorz ||
           fTextPos == Types::TKELTextPos::tpVert;
}

// --------------------------------------------------------------- undo hooks

void TLVXBaseArrowLine::RestoreColor(std::uint16_t index, Types::TAlphaColor color) {
    // Each restore hook handles its own indexes and passes every other index to TLVXLineEnds.
    if (index == Undo::kColorFont) SetFontColor(color);
    else TLVXLineEnds::RestoreColor(index, color);
}

void TLVXBaseArrowLine::RestoreBaseValue(std::uint16_t index, std::int64_t value) {
    // The stored value is in base units, so 3500 becomes 3.5 mm, and SetFontHeight turns it back
    // into 3500.
    if (index == Undo::kValueFontHeight) SetFontHeight(static_cast<float>(value) / 1000.0f);
    else TLVXLineEnds::RestoreBaseValue(index, value);
}

void TLVXBaseArrowLine::RestoreBool(std::uint16_t index, bool value) {
    switch (index) {
        case Undo::kBoolBold: SetBold(value); break;
        case Undo::kBoolItalic: SetItalic(value); break;
        case Undo::kBoolUnderline: SetUnderline(value); break;
        case Undo::kBoolTextMeasure: SetTextMeasure(value); break;
        default: TLVXLineEnds::RestoreBool(index, value); break;
    }
}

void TLVXBaseArrowLine::RestoreEnum(std::uint16_t index, std::int32_t value) {
    if (index == Undo::kEnumTextPos) {
        // Stored values outside 0 through tpVert are dropped, so no out-of-range enum is ever
        // cast.
        if (value >= 0 && value <= static_cast<std::int32_t>(Types::TKELTextPos::tpVert))
            SetTextPos(static_cast<Types::TKELTextPos>(value));
    } else if (index == Undo::kEnumFillType) {
        if (value >= 0 && value <= static_cast<std::int32_t>(TKELFillType::ftImg64))
            Base::LineFields::SetRecordedEnum(*this, Undo::kEnumFillType, fFillType, static_cast<TKELFillType>(value));
    } else {
        TLVXLineEnds::RestoreEnum(index, value);
    }
}

void TLVXBaseArrowLine::RestoreText(std::uint16_t index, const std::string& value) {
    switch (index) {
        case Undo::kTextCaption: SetText(value); break;
        case Undo::kTextFontName: SetFontName(value); break;
        case Undo::kTextField:
            // The field is restored directly rather than through SetData. That way a stored name
            // is not re-parsed for marker characters or the unassign text, and the value it
            // replaces is still recorded.
            if (value != fField) {
                Base::TLVXTxtCmd::AddCommand(this, Undo::kTextField, fField);
                fField = value;
                StateCalc();
            }
            break;
        case Undo::kTextFormat:
            if (value != fFormat) {
                Base::TLVXTxtCmd::AddCommand(this, Undo::kTextFormat, fFormat);
                fFormat = value;
                StateCalc();
            }
            break;
        default: TLVXLineEnds::RestoreText(index, value); break;
    }
}

void TLVXBaseArrowLine::RestoreFloat(std::uint16_t index, double value) {
    if (index == Undo::kFloatTextAngle) SetTextAngle(static_cast<float>(value));
    else TLVXLineEnds::RestoreFloat(index, value);
}

}  // namespace Kel::Line
