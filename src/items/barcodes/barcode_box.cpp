/*
 * Implements the barcode item of a label, which turns a code text, bar and padding sizes in base
 * units, alignments, a height factor and a data binding into a placed box and SVG. SetCode and
 * StoreFactor add an undo command holding the old value before assigning. Most other setters call
 * BarcodeRecords helpers and update only when these return true. The Restore hooks replay undo
 * entries through those same setters. Changed runs Recalculate and then UpdatePoints, which sets
 * point 2 and the bounds, and the Read and Write pairs keep matching field orders.
 */
#include "items/barcodes/barcode_box.h"

#include <algorithm>
#include <limits>

#include <cmath>

#include "document/base_label.h"
#include "document/data_object.h"
#include "editing/commands.h"
#include "items/barcodes/barcode_records.h"
#include "items/barcodes/barcode_symbol.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "svg/ex_svg.h"

namespace Kel::Base {

using Types::TKELAngle;
using Types::TKELHorzAlign;
using Types::TKELVertAlign;

TLVXBarcodeBox::TLVXBarcodeBox(TLVXBaseLabel* document, Types::TKELItemType type) : TLVX2DItem(document, type) {}

TLVXBarcodeBox::TLVXBarcodeBox(TLVXBaseLabel* document, Types::TKELItemType type, TLVXLayer* layer)
    : TLVX2DItem(document, type, layer) {}

void TLVXBarcodeBox::Changed() {
    // UpdatePoints runs after Recalculate and places point 2 from fBarCodeWidth and
    // fBarCodeHeight.
    Recalculate();
    UpdatePoints();
}

// ------------------------------------------------------------------ setters

void TLVXBarcodeBox::SetCode(const std::string& value) {
    // An equal code adds no undo entry. The command keeps the old code, which RestoreText later
    // replays through SetCode.
    if (value == fCode) return;
    TLVXTxtCmd::AddCommand(this, kTextCode, fCode);
    StateUpdate();
    fCode = value;
    Changed();
}

void TLVXBarcodeBox::SetBaseBarWidth(std::int32_t value) {
    // The width is clamped before SetRecordedValue sees it, and the geometry is rebuilt only when
    // that call returns true.
    if (BarcodeRecords::SetRecordedValue(*this, kValueBarWidth, fBarWidth, ClampBarWidth(value))) Changed();
}

std::int32_t TLVXBarcodeBox::GetBaseBarHeight() const {
    // Derived rather than stored, so that undoing the factor or the width
    // gives back the height that was set by hand.
    if (!FactorSetsHeight() || !(fFactor > 0)) return fBarHeight;
    // Example: fBarWidth 500 (0.5 mm, as WriteBoxJson divides by 1000) with factor 50 gives 25 mm,
    // which ToBase converts back and ClampBarHeight bounds. A factor of 0 or NaN fails fFactor >
    // 0, and the stored height is used instead.
    return ClampBarHeight(BarcodeRecords::ToBase(fBarWidth * static_cast<double>(fFactor) / 1000.0));
}

void TLVXBarcodeBox::SetBaseBarHeight(std::int32_t value) {
    if (BarcodeRecords::SetRecordedValue(*this, kValueBarHeight, fBarHeight, ClampBarHeight(value))) Changed();
}

void TLVXBarcodeBox::SetBasePaddingX(std::int32_t value) {
    if (BarcodeRecords::SetRecordedValue(*this, kValuePaddingX, fPaddingX, std::max<std::int32_t>(0, value))) Changed();
}

void TLVXBarcodeBox::SetBasePaddingY(std::int32_t value) {
    if (BarcodeRecords::SetRecordedValue(*this, kValuePaddingY, fPaddingY, std::max<std::int32_t>(0, value))) Changed();
}

void TLVXBarcodeBox::SetBarWidth(double mm) { SetBaseBarWidth(BarcodeRecords::ToBase(mm)); }
void TLVXBarcodeBox::SetBarHeight(double mm) { SetBaseBarHeight(BarcodeRecords::ToBase(mm)); }
void TLVXBarcodeBox::SetPaddingX(double mm) { SetBasePaddingX(BarcodeRecords::ToBase(mm)); }
void TLVXBarcodeBox::SetPaddingY(double mm) { SetBasePaddingY(BarcodeRecords::ToBase(mm)); }

void TLVXBarcodeBox::StoreFactor(float value) {
    // Unlike SetFactor, it does not sanitise the value or call Changed, so the geometry is not
    // rebuilt here.
    if (value == fFactor) return;
    TLVXFloatCmd::AddCommand(this, kFloatFactor, fFactor);
    StateUpdate();
    fFactor = value;
}

void TLVXBarcodeBox::SetFactor(float value) {
    // Zero, negative values and NaN all store 0, which GetBaseBarHeight treats as no factor.
    // Comparing after that mapping keeps repeated invalid input from adding undo entries.
    const float f = value > 0 ? value : 0.0f;  // NaN too
    if (f == fFactor) return;
    StoreFactor(f);
    Changed();
}

void TLVXBarcodeBox::SetHorzAlign(TKELHorzAlign value) {
    if (BarcodeRecords::SetRecordedEnum(*this, kEnumHorzAlign, fHorzAlign, value)) UpdateBounds();
}

void TLVXBarcodeBox::SetVertAlign(TKELVertAlign value) {
    if (BarcodeRecords::SetRecordedEnum(*this, kEnumVertAlign, fVertAlign, value)) UpdateBounds();
}

void TLVXBarcodeBox::SetAngle(TKELAngle angle) {
    if (angle == fAngle) return;
    TLVXBaseItem::SetAngle(angle);
    UpdateBounds();
}

void TLVXBarcodeBox::SetData(const std::string& field, const std::string& format, TKELFillType fillType) {
    // Field and format are recorded separately, each only when it differs. Nothing here calls
    // Changed; the drawn code is replaced by FillData, not by the binding itself.
    if (field != fField) {
        TLVXTxtCmd::AddCommand(this, kTextField, fField);
        StateModified();
        fField = field;
    }
    if (format != fFormat) {
        TLVXTxtCmd::AddCommand(this, kTextFormat, fFormat);
        StateModified();
        fFormat = format;
    }
    BarcodeRecords::SetRecordedEnum(*this, kEnumFillType, fFillType, fillType);
}

// ------------------------------------------------------------- data binding

bool TLVXBarcodeBox::GetIsData() const { return fFillType != TKELFillType::ftNone && !fField.empty(); }

std::optional<std::string> TLVXBarcodeBox::BoundValue() const {
    // Returns no value when the item is unbound (no fill type or an empty field) or the owner's
    // data rejects the field for that fill type; FillData then keeps the current code.
    if (!GetIsData() || !fOwner->Data().IsValidData(fFillType, fField)) return std::nullopt;
    return fOwner->DataValue(fField, fFormat, fFillType);
}

void TLVXBarcodeBox::FillData(bool flag) {
    const auto value = BoundValue();
    if (!value) return;
    // Data are filled for printing and preview: not an edit, so no undo.
    fCode = BarcodeRecords::DataText(*value, fItemType);
    // With flag false the code is replaced, but the layout waits for a later Changed.
    if (flag) Changed();
}

// ---------------------------------------------------------------- geometry

Types::TKELBase TLVXBarcodeBox::CenterPoint() const {
    const auto& b = fBoundsRect;
    return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

void TLVXBarcodeBox::UpdatePoints() {
    // A file can pair any scale with any position: the far corner is taken
    // wide and saturates instead of overflowing.
    __extension__ typedef __int128 TWide;
    // A draw scale of 0 or below counts as 1.
    const TWide scale = std::max<std::int64_t>(1, fOwner->DrawScale());
    const auto p1 = GetPoint(1);
    auto reach = [&](std::int64_t from, std::int32_t size) {
        return static_cast<std::int64_t>(
            std::clamp<TWide>(from + size * scale, std::numeric_limits<std::int64_t>::min() / 2,
                              std::numeric_limits<std::int64_t>::max() / 2));
    };
    // Example: point 1 at (1000, 2000), a symbol of 300 x 100 and scale 10 put point 2 at (4000,
    // 3000). A sum beyond half the int64_t range is held at that limit.
    SetBase(2, reach(p1.bX, fBarCodeWidth), reach(p1.bY, fBarCodeHeight));
    UpdateBounds();
}

void TLVXBarcodeBox::UpdateBounds() {
    // The bounds come from point 1, the turned size and both alignments; point 2 does not enter.
    fBoundsRect = BarcodeRecords::PlacedBox(GetPoint(1), BarcodeRecords::TurnedSize(*this), fHorzAlign, fVertAlign);
}

void TLVXBarcodeBox::RotateLeft() {
    // The visible box turns inside the label; point 1 then anchors the
    // turned box by the alignment again.
    const auto box = fBoundsRect;
    // Points are first set to the visible box's corners, so the base rotation turns what is seen
    // rather than the unturned symbol extent.
    AssignPoints({Types::TKELPto(box.Left, box.Top), Types::TKELPto(box.Right, box.Bottom)});
    TLVXBaseItem::RotateLeft();
    // Point 1 is moved back to the anchor that the alignments choose on the turned corners, and
    // UpdatePoints then recomputes point 2 and the bounds.
    SetPoint(1, BarcodeRecords::AnchorOf(GetPoint(1), GetPoint(2), fHorzAlign, fVertAlign));
    UpdatePoints();
}

void TLVXBarcodeBox::RotateRight() {
    const auto box = fBoundsRect;
    AssignPoints({Types::TKELPto(box.Left, box.Top), Types::TKELPto(box.Right, box.Bottom)});
    TLVXBaseItem::RotateRight();
    SetPoint(1, BarcodeRecords::AnchorOf(GetPoint(1), GetPoint(2), fHorzAlign, fVertAlign));
    UpdatePoints();
}

// --------------------------------------------------------------------- SVG

void TLVXBarcodeBox::WriteSVG(std::vector<std::string>&, std::vector<std::string>& body, Types::TKELExportSVG unit,
                              double factor, bool withIds) const {
    const auto num = BarcodeRecords::SvgNumbers(fOwner->DrawScale(), unit, factor);
    const std::string id = GetSVGID(withIds);
    // Without an id, a single space keeps "<g" apart from "transform". The transform places and
    // turns the group, so the rectangle and symbol inside it are written in unscaled symbol units
    // from 0,0.
    body.push_back(
        "<g" + (id.empty() ? std::string(" ") : id) + "transform=\"" +
        BarcodeRecords::SvgPlacement(fBoundsRect, fBarCodeWidth * std::max<std::int64_t>(1, fOwner->DrawScale()),
                                     fBarCodeHeight * std::max<std::int64_t>(1, fOwner->DrawScale()), fAngle, num) +
        "\">");
    // The background is written only when fFill is set, and before the symbol, so the bars paint
    // over it.
    if (fFill)
        body.push_back("<rect x=\"0\" y=\"0\" width=\"" + num(fBarCodeWidth) + "\" height=\"" + num(fBarCodeHeight) +
                       "\"" + Utils::TExSVG::GetFillColor(fBackColor, true) + "/>");
    WriteSymbolSVG(body, num);
    body.push_back("</g>");
}

void TLVXBarcodeBox::WriteModuleRows(std::vector<std::string>& body, const std::function<std::string(double)>& num,
                                     const std::vector<std::vector<std::uint8_t>>& rows) const {
    for (auto& e : Barcode::MatrixRowPaths(rows, fPaddingX, fPaddingY, fBarWidth, GetBaseBarHeight(), num,
                                           Utils::TExSVG::GetFillColor(fColor, true)))
        body.push_back(std::move(e));
}

// --------------------------------------------------------------- undo hooks

void TLVXBarcodeBox::RestoreBaseValue(std::uint16_t index, std::int64_t value) {
    // Restores go through the public setters, so clamping and Changed run again. Indices not
    // handled here fall through to the base class.
    const auto v = static_cast<std::int32_t>(value);
    switch (index) {
        case kValueBarWidth: SetBaseBarWidth(v); break;
        case kValueBarHeight: SetBaseBarHeight(v); break;
        case kValuePaddingX: SetBasePaddingX(v); break;
        case kValuePaddingY: SetBasePaddingY(v); break;
        default: TLVX2DItem::RestoreBaseValue(index, value);
    }
}

void TLVXBarcodeBox::RestoreEnum(std::uint16_t index, std::int32_t value) {
    switch (index) {
        case kEnumHorzAlign:
            // An ordinal that FromOrdinal cannot map yields no value, and the entry is skipped.
            if (auto v = BarcodeRecords::FromOrdinal<TKELHorzAlign, TKELHorzAlign::haJustify>(value)) SetHorzAlign(*v);
            break;
        case kEnumVertAlign:
            if (auto v = BarcodeRecords::FromOrdinal<TKELVertAlign, TKELVertAlign::vaBottom>(value)) SetVertAlign(*v);
            break;
        case kEnumFillType:
            // SetData with the current field and format leaves those two unchanged and restores
            // only the fill type.
            if (auto v = BarcodeRecords::FromOrdinal<TKELFillType, TKELFillType::ftImg64>(value))
                SetData(fField, fFormat, *v);
            break;
        default: TLVX2DItem::RestoreEnum(index, value);
    }
}

void TLVXBarcodeBox::RestoreText(std::uint16_t index, const std::string& value) {
    switch (index) {
        case kTextCode: SetCode(value); break;
        case kTextField: SetData(value, fFormat, fFillType); break;
        case kTextFormat: SetData(fField, value, fFillType); break;
        default: TLVX2DItem::RestoreText(index, value);
    }
}

void TLVXBarcodeBox::RestoreFloat(std::uint16_t index, double value) {
    if (index == kFloatFactor) {
        // Goes through SetFactor, so the value is sanitised again and the geometry rebuilt.
        SetFactor(static_cast<float>(value));
    } else {
        TLVX2DItem::RestoreFloat(index, value);
    }
}

// ----------------------------------------------------------------- records

void TLVXBarcodeBox::WriteDataJson(Json::TJsonObject& object) const {
    Json::TJsonObject data;
    data.Set("Field", fField);
    data.Set("Format", fFormat);
    data.SetEnum("FillType", fFillType);
    object.Set("Data", std::move(data));
}

void TLVXBarcodeBox::ReadDataJson(const Json::TJsonObject& object) {
    // Values are assigned directly here, with no undo entries and no Changed.
    const Json::TJsonObject data = object.GetObject("Data");
    fField = data.GetString("Field");
    fFormat = data.GetString("Format");
    fFillType = BarcodeRecords::Checked<TKELFillType, TKELFillType::ftImg64>(data.GetInt("FillType"), "FillType");
}

void TLVXBarcodeBox::WriteBoxJson(Json::TJsonObject& o, bool factorFirst) const {
    if (factorFirst) o.Set("Factor", static_cast<double>(fFactor));
    o.Set("BarWidth", fBarWidth / 1000.0);
    // The effective height is saved, so a factor-derived height is read back into fBarHeight.
    // Sizes are base units divided by 1000.
    o.Set("BarHeight", GetBaseBarHeight() / 1000.0);
    o.Set("PaddingX", fPaddingX / 1000.0);
    o.Set("PaddingY", fPaddingY / 1000.0);
    o.SetEnum("HorzAlign", fHorzAlign);
    o.SetEnum("VertAlign", fVertAlign);
    if (!factorFirst) o.Set("Factor", static_cast<double>(fFactor));
}

void TLVXBarcodeBox::WriteBoxData(Persistence::TKELWriter& w, bool factorFirst) const {
    // The binary stream has no keys, so this order, including the factorFirst position, must match
    // ReadBoxData field for field.
    if (factorFirst) w.WriteDouble(fFactor);
    w.WriteInt32(fBarWidth);
    w.WriteInt32(GetBaseBarHeight());
    w.WriteInt32(fPaddingX);
    w.WriteInt32(fPaddingY);
    w.WriteByte(static_cast<std::uint8_t>(fHorzAlign));
    w.WriteByte(static_cast<std::uint8_t>(fVertAlign));
    if (!factorFirst) w.WriteDouble(fFactor);
}

void TLVXBarcodeBox::ReadBoxData(Persistence::TKELReader& r, bool factorFirst) {
    // The factor's slot depends on factorFirst, so it is held in a local until its turn.
    double factor = factorFirst ? r.ReadDouble() : 0.0;
    fBarWidth = ClampBarWidth(r.ReadInt32());
    fBarHeight = ClampBarHeight(r.ReadInt32());
    fPaddingX = std::max<std::int32_t>(0, r.ReadInt32());
    fPaddingY = std::max<std::int32_t>(0, r.ReadInt32());
    fHorzAlign = BarcodeRecords::CheckedBinary<TKELHorzAlign, TKELHorzAlign::haJustify>(r.ReadByte(), "alignment");
    fVertAlign = BarcodeRecords::CheckedBinary<TKELVertAlign, TKELVertAlign::vaBottom>(r.ReadByte(), "alignment");
    if (!factorFirst) factor = r.ReadDouble();
    fFactor = factor > 0 ? static_cast<float>(factor) : 0.0f;
}

void TLVXBarcodeBox::ReadBoxJson(const Json::TJsonObject& o) {
    // Both alignments are read and checked before any field of the item is assigned.
    const auto horz =
        BarcodeRecords::Checked<TKELHorzAlign, TKELHorzAlign::haJustify>(o.GetInt("HorzAlign"), "HorzAlign");
    const auto vert =
        BarcodeRecords::Checked<TKELVertAlign, TKELVertAlign::vaBottom>(o.GetInt("VertAlign"), "VertAlign");
    fHorzAlign = horz;
    fVertAlign = vert;
    fBarWidth = ClampBarWidth(BarcodeRecords::ToBase(o.GetFloat("BarWidth")));
    fBarHeight = ClampBarHeight(BarcodeRecords::ToBase(o.GetFloat("BarHeight")));
    fPaddingX = std::max<std::int32_t>(0, BarcodeRecords::ToBase(o.GetFloat("PaddingX")));
    fPaddingY = std::max<std::int32_t>(0, BarcodeRecords::ToBase(o.GetFloat("PaddingY")));
    const double factor = o.GetFloat("Factor");
    fFactor = factor > 0 ? static_cast<float>(factor) : 0.0f;
}

void TLVXBarcodeBox::WriteBinding(Persistence::TKELWriter& writer) const {
    // The order must match ReadBinding: field, format, then the fill type as one byte.
    writer.WriteString(fField);
    writer.WriteString(fFormat);
    writer.WriteByte(static_cast<std::uint8_t>(fFillType));
}

void TLVXBarcodeBox::ReadBinding(Persistence::TKELReader& reader) {
    fField = reader.ReadString();
    fFormat = reader.ReadString();
    fFillType = BarcodeRecords::CheckedBinary<TKELFillType, TKELFillType::ftImg64>(reader.ReadByte(), "fill type");
}

void TLVXBarcodeBox::FinishRead(Types::TKELReadType readType) {
    Recalculate();
    UpdatePoints();
    if (readType == Types::TKELReadType::rdPaste) {
        // A paste is offset by the owner's move increment on both axes and selected, then
        // UpdatePoints runs again after the move.
        const auto inc = fOwner->BaseMoveInc();
        BaseMove(inc, inc, 0, 0, Types::TKELMoveOpt::moAll, false);
        fOwner->SelectItem(this);
        UpdatePoints();
    }
}

}  // namespace Kel::Base
