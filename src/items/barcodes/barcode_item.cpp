/*
 * Implements the linear barcode item. Setters record an undo step through the BarcodeRecords
 * helpers and, when the helper reports a change, call Changed, which re-encodes through
 * Recalculate and then moves point 2 and the bounds. Recalculate validates the text for the
 * symbology, prepares it with check digits, builds the bar pattern and takes the symbol size from
 * Layout. Layout feeds those results and the lengths to Barcode::LayoutLinear, and WriteSymbolSVG
 * draws from the same layout. The JSON and binary records carry the same fields in the same order;
 * reading clamps them to the setters' limits before re-encoding, and the undo hooks send this
 * kind's indexes, from 20 on, back to the setters.
 */
#include "items/barcodes/barcode_item.h"

#include <algorithm>
#include <cmath>

#include "document/base_label.h"
#include "items/barcodes/barcode_records.h"
#include "items/barcodes/linear/barcode.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "svg/ex_svg.h"

namespace Kel::Base {

using Types::TKEL128AutoType;
using Types::TKELBarType;
using Types::TKELCheckType;
using Utils::TBarcode;

namespace {

// Brings a wide-to-narrow ratio into the range TBarcode gives for the symbology; e.g. with a range
// of 2 to 3, 3.5 becomes 3, 1 becomes 2 and 2.5 stays.
float ClampRatio(TKELBarType type, float value) {
    float low = 0, high = 0;
    TBarcode::RatioRange(type, low, high);
    if (!(value >= low)) return low;  // NaN too
    return std::min(value, high);
}

}  // namespace

TLVXBaseBarcode::TLVXBaseBarcode(TLVXBaseLabel* owner) : TLVXBarcodeBox(owner, Types::TKELItemType::itBarcode) {
    IniBarcode();
}

TLVXBaseBarcode::TLVXBaseBarcode(TLVXBaseLabel* owner, TLVXLayer* layer)
    : TLVXBarcodeBox(owner, Types::TKELItemType::itBarcode, layer) {
    IniBarcode();
}

// Gives a new linear item its own defaults, which replace the box's 2-D ones: a bar area 10000
// base units tall, quiet zones only left and right, and a ratio of 3. The text is encoded at once,
// valid or not, so that point 2 and the bounds start from a computed symbol size.
void TLVXBaseBarcode::IniBarcode() {
    fCode.clear();
    fBarWidth = 300;
    fBarHeight = 10000;
    fPaddingX = 3000;
    fPaddingY = 0;
    fFactor = 3.0f;
    Recalculate();
    UpdatePoints();
}

// ------------------------------------------------------------------ setters

void TLVXBaseBarcode::SetBaseDistance(std::int32_t value) {
    // The symbol is re-encoded only when the recording helper returns true; the other setters
    // below follow the same pattern.
    if (BarcodeRecords::SetRecordedValue(*this, kValueDistance, fDistance, value)) Changed();
}
void TLVXBaseBarcode::SetDistance(double mm) { SetBaseDistance(BarcodeRecords::ToBase(mm)); }

void TLVXBaseBarcode::SetShowNumber(bool value) {
    if (BarcodeRecords::SetRecordedBool(*this, kBoolShowNumber, fShowNumber, value)) Changed();
}
void TLVXBaseBarcode::SetCheckSum(bool value) {
    if (BarcodeRecords::SetRecordedBool(*this, kBoolCheckSum, fCheckSum, value)) Changed();
}
void TLVXBaseBarcode::SetIgnoreParentheses(bool value) {
    if (BarcodeRecords::SetRecordedBool(*this, kBoolIgnoreParentheses, fIgnoreParentheses, value)) Changed();
}
void TLVXBaseBarcode::SetCheckType(TKELCheckType value) {
    if (BarcodeRecords::SetRecordedEnum(*this, kEnumCheckType, fCheckType, value)) Changed();
}

void TLVXBaseBarcode::SetCodeType(TKELBarType value) {
    if (!BarcodeRecords::SetRecordedEnum(*this, kEnumCodeType, fCodeType, value)) return;
    // A new symbology may allow a different ratio range, so the ratio is clamped before Changed
    // re-encodes with it; this clamp writes the field directly and stores no undo step of its own.
    CheckFactor();
    Changed();
}

void TLVXBaseBarcode::SetFactor(float value) {
    // Clamping before comparing means a request outside the range that clamps to the current ratio
    // stores nothing; e.g. asking for 5 while the ratio already sits at the maximum leaves the
    // ratio as it is.
    const float clamped = ClampRatio(fCodeType, value);
    if (clamped == fFactor) return;
    StoreFactor(clamped);
    Changed();
}

void TLVXBaseBarcode::CheckFactor() { fFactor = ClampRatio(fCodeType, fFactor); }

void TLVXBaseBarcode::SetFontName(const std::string& value) {
    if (value == fFontName) return;
    // The old name is recorded before the change. No re-encoding follows, because Layout reads the
    // ascent and descent, not the name.
    TLVXTxtCmd::AddCommand(this, kTextFontName, fFontName);
    StateUpdate();
    fFontName = value;
}

void TLVXBaseBarcode::SetBaseFontHeight(std::int32_t value) {
    // Read before the setter overwrites the field. Every assignment of the font height in this
    // file keeps it at 1000 or more, so the divisor below is never 0.
    const std::int32_t old = fFontHeight;
    if (!BarcodeRecords::SetRecordedValue(*this, kValueFontHeight, fFontHeight, std::max<std::int32_t>(1000, value)))
        return;
    // Until the host measures again, the line keeps its proportions.
    const double k = static_cast<double>(fFontHeight) / old;
    // e.g. going from 3000 to 6000 gives k = 2, so an ascent of 2716 becomes 5432 and a descent of
    // 636 becomes 1272.
    fAscent = static_cast<std::int32_t>(std::nearbyint(fAscent * k));
    fDescent = static_cast<std::int32_t>(std::nearbyint(fDescent * k));
    Changed();
}
void TLVXBaseBarcode::SetFontHeight(double mm) { SetBaseFontHeight(BarcodeRecords::ToBase(mm)); }

void TLVXBaseBarcode::SetFontMetrics(std::int32_t ascent, std::int32_t descent, std::int32_t posUnderline,
                                     std::int32_t lineSize) {
    // A negative ascent or descent would shrink the height that BarCodeHeight sums, so both are
    // floored at 0; the underline values are kept as given. No comparison and no undo step:
    // Changed always runs.
    fAscent = std::max<std::int32_t>(0, ascent);
    fDescent = std::max<std::int32_t>(0, descent);
    fPosUnderline = posUnderline;
    fLineSize = lineSize;
    Changed();
}

// ----------------------------------------------------------------- encoding

void TLVXBaseBarcode::Recalculate() {
    // Each run starts from cleared results, so a text that fails validation keeps no pattern or
    // check digits from an earlier encoding; the 128 plan is set again only by PrepareBarcode.
    fIsValid = TBarcode::IsValidCode(fCode, fCodeType, fCheckSum, fIgnoreParentheses);
    fCCode.clear();
    fDrCode.clear();
    fDigitCtrl.clear();
    f128Auto = TKEL128AutoType::at128None;
    if (fIsValid) {
        fCCode = TBarcode::PrepareBarcode(fCode, fCodeType, fCheckSum, fIgnoreParentheses, false, fDigitCtrl, f128Auto,
                                          fCheckType);
        fDrCode = TBarcode::FillBarPattern(fCCode, fCodeType, f128Auto, fShowNumber);
        // A text that passes validation but yields an empty pattern still counts as invalid.
        fIsValid = !fDrCode.empty();
    }
    const auto layout = Layout();
    // The layout works in 64 bits; its size is capped at INT32_MAX to fit the box's 32-bit fields.
    fBarCodeWidth = static_cast<std::int32_t>(std::min<std::int64_t>(layout.Width, INT32_MAX));
    fBarCodeHeight = static_cast<std::int32_t>(std::min<std::int64_t>(layout.Height, INT32_MAX));
}

std::int64_t TLVXBaseBarcode::BarCodeWidth(const std::string& pattern, bool recompute) {
    // Recompute rebuilds the pattern and the validity first; the width then uses the current
    // module width and ratio, and the validity flag lets TBarcode choose the fallback width for an
    // invalid text.
    if (recompute) Recalculate();
    return TBarcode::BarCodeWidth(pattern, fBarWidth, fFactor, fIsValid);
}

std::int64_t TLVXBaseBarcode::BarCodeHeight() const {
    // Summed in 64 bits: quiet zones above and below, the bars, and the text line when shown. With
    // the defaults of IniBarcode: 0 + 10000 + 2716 + 636 = 13352.
    return 2 * static_cast<std::int64_t>(fPaddingY) + fBarHeight +
           (fShowNumber ? static_cast<std::int64_t>(fAscent) + fDescent : 0);
}

Barcode::TLinearLayout TLVXBaseBarcode::Layout() const {
    Barcode::TLinearLayoutInput in;
    in.CodeType = fCodeType;
    in.Pattern = fDrCode;
    in.Prepared = fCCode;
    // The caption is the text followed by the check digits of the last preparation, so the printed
    // line shows them.
    in.Caption = fCode + fDigitCtrl;
    in.Valid = fIsValid;
    in.BarWidth = fBarWidth;
    in.Factor = fFactor;
    in.BarHeight = fBarHeight;
    in.PaddingX = fPaddingX;
    in.PaddingY = fPaddingY;
    in.Distance = fDistance;
    in.ShowNumber = fShowNumber;
    in.Ascent = fAscent;
    in.Descent = fDescent;
    return Barcode::LayoutLinear(in);
}

void TLVXBaseBarcode::WriteSymbolSVG(std::vector<std::string>& body,
                                     const std::function<std::string(double)>& num) const {
    // One fill attribute serves the bars and the caption; the font name is escaped for the
    // attribute and the size goes through num like every other length.
    const std::string fill = Utils::TExSVG::GetFillColor(fColor, true);
    const std::string text = " font-family=\"" + Utils::TExSVG::ScapeText(fFontName) + "\" font-size=\"" +
                             num(fFontHeight) + "\"" + fill;
    // Laid out at the origin, because WriteSVG places and turns the whole group.
    for (auto& e : Barcode::LinearElements(Layout(), 0, 0, num, fill, text)) body.push_back(std::move(e));
}

// ------------------------------------------------------------------ records

Json::TJsonObject TLVXBaseBarcode::WriteJson() const {
    Json::TJsonObject o = TLVX2DItem::WriteJson();
    o.SetEnum("CodeType", fCodeType);
    o.SetEnum("CheckType", fCheckType);
    o.SetEnum("HorzAlign", fHorzAlign);
    // ReadJson does not read this plan back; Recalculate derives it again from the text.
    o.SetEnum("AutoType128", f128Auto);
    o.Set("BarWidth", fBarWidth / 1000.0);
    o.Set("BarHeight", fBarHeight / 1000.0);
    o.Set("Distance", fDistance / 1000.0);
    o.Set("PaddingX", fPaddingX / 1000.0);
    o.Set("PaddingY", fPaddingY / 1000.0);
    o.Set("Factor", static_cast<double>(fFactor));
    // Non-QR text is held as Latin-1 and written as UTF-8 by JsonText; ReadJson turns it back with
    // DataText.
    o.Set("Code", BarcodeRecords::JsonText(fCode, fItemType));
    o.Set("IgnoreParentheses", fIgnoreParentheses);
    o.Set("CheckSum", fCheckSum);
    o.Set("ShowNumber", fShowNumber);
    Json::TJsonObject font;
    font.Set("Name", fFontName);
    font.Set("FontHeight", fFontHeight / 1000.0);
    o.Set("Font", std::move(font));
    WriteDataJson(o);
    return o;
}

void TLVXBaseBarcode::ReadJson(std::int32_t version, const Json::TJsonObject& o) {
    // Every check first, so that a bad record leaves the item as it was.
    const auto codeType =
        BarcodeRecords::Checked<TKELBarType, TKELBarType::btPOSTNET>(o.GetInt("CodeType"), "CodeType");
    const auto checkType =
        BarcodeRecords::Checked<TKELCheckType, TKELCheckType::ctMSI10>(o.GetInt("CheckType"), "CheckType");
    const auto horz = BarcodeRecords::Checked<Types::TKELHorzAlign, Types::TKELHorzAlign::haJustify>(
        o.GetInt("HorzAlign"), "HorzAlign");
    TLVX2DItem::ReadJson(version, o);
    fCodeType = codeType;
    fCheckType = checkType;
    fHorzAlign = horz;
    // Bar width and height get the floors of ClampBarWidth and ClampBarHeight, quiet zones cannot
    // be negative, and the distance is taken as read.
    fBarWidth = std::max<std::int32_t>(120, BarcodeRecords::ToBase(o.GetFloat("BarWidth")));
    fBarHeight = std::max<std::int32_t>(2000, BarcodeRecords::ToBase(o.GetFloat("BarHeight")));
    fDistance = BarcodeRecords::ToBase(o.GetFloat("Distance"));
    fPaddingX = std::max<std::int32_t>(0, BarcodeRecords::ToBase(o.GetFloat("PaddingX")));
    fPaddingY = std::max<std::int32_t>(0, BarcodeRecords::ToBase(o.GetFloat("PaddingY")));
    // fCodeType already holds the value just read, so the ratio is clamped to that symbology's
    // range rather than the previous one.
    fFactor = ClampRatio(fCodeType, static_cast<float>(o.GetFloat("Factor")));
    fCode = BarcodeRecords::DataText(o.GetString("Code"), fItemType);
    fIgnoreParentheses = o.GetBool("IgnoreParentheses");
    fCheckSum = o.GetBool("CheckSum");
    fShowNumber = o.GetBool("ShowNumber");
    const Json::TJsonObject font = o.GetObject("Font");
    fFontName = font.GetString("Name");
    const std::int32_t fontHeight = std::max<std::int32_t>(1000, BarcodeRecords::ToBase(font.GetFloat("FontHeight")));
    // The record holds no line metrics, so they are derived from the font height in the
    // proportions of the defaults, 2716 and 636 per 3000; e.g. a height of 6000 gives 5432 and
    // 1272. They stay until SetFontMetrics reports a measurement.
    fAscent = static_cast<std::int32_t>(std::nearbyint(2716.0 * fontHeight / 3000.0));
    fDescent = static_cast<std::int32_t>(std::nearbyint(636.0 * fontHeight / 3000.0));
    fFontHeight = fontHeight;
    ReadDataJson(o);
    // Only the inputs are stored, so the pattern, symbol size and point 2 are rebuilt after the
    // read.
    Recalculate();
    UpdatePoints();
}

void TLVXBaseBarcode::WriteData(Persistence::TKELWriter& w) const {
    TLVX2DItem::WriteData(w);
    // ReadData reads this layout field by field in the same order: four enum bytes, five lengths,
    // the ratio as a double, the text, three flags, the font, then the binding.
    w.WriteByte(static_cast<std::uint8_t>(fCodeType));
    w.WriteByte(static_cast<std::uint8_t>(fCheckType));
    w.WriteByte(static_cast<std::uint8_t>(fHorzAlign));
    w.WriteByte(static_cast<std::uint8_t>(f128Auto));
    w.WriteInt32(fBarWidth);
    w.WriteInt32(fBarHeight);
    w.WriteInt32(fDistance);
    w.WriteInt32(fPaddingX);
    w.WriteInt32(fPaddingY);
    w.WriteDouble(fFactor);
    // The text goes out as UTF-8 here too, as in the JSON record.
    w.WriteString(BarcodeRecords::JsonText(fCode, fItemType));
    w.WriteBool(fIgnoreParentheses);
    w.WriteBool(fCheckSum);
    w.WriteBool(fShowNumber);
    w.WriteString(fFontName);
    w.WriteInt32(fFontHeight);
    WriteBinding(w);
}

void TLVXBaseBarcode::ReadData(std::int32_t version, Persistence::TKELReader& r, Types::TKELReadType readType) {
    TLVX2DItem::ReadData(version, r, readType);
    // Each enum byte is checked against the member given as its bound before it is stored.
    fCodeType = BarcodeRecords::CheckedBinary<TKELBarType, TKELBarType::btPOSTNET>(r.ReadByte(), "symbology");
    fCheckType = BarcodeRecords::CheckedBinary<TKELCheckType, TKELCheckType::ctMSI10>(r.ReadByte(), "check type");
    fHorzAlign =
        BarcodeRecords::CheckedBinary<Types::TKELHorzAlign, Types::TKELHorzAlign::haJustify>(r.ReadByte(), "alignment");
    r.ReadByte();  // the plan is recomputed from the text
    // The same floors as ReadJson, and the same derived metrics below.
    fBarWidth = std::max<std::int32_t>(120, r.ReadInt32());
    fBarHeight = std::max<std::int32_t>(2000, r.ReadInt32());
    fDistance = r.ReadInt32();
    fPaddingX = std::max<std::int32_t>(0, r.ReadInt32());
    fPaddingY = std::max<std::int32_t>(0, r.ReadInt32());
    fFactor = ClampRatio(fCodeType, static_cast<float>(r.ReadDouble()));
    fCode = BarcodeRecords::DataText(r.ReadString(), fItemType);
    fIgnoreParentheses = r.ReadBool();
    fCheckSum = r.ReadBool();
    fShowNumber = r.ReadBool();
    fFontName = r.ReadString();
    fFontHeight = std::max<std::int32_t>(1000, r.ReadInt32());
    fAscent = static_cast<std::int32_t>(std::nearbyint(2716.0 * fFontHeight / 3000.0));
    fDescent = static_cast<std::int32_t>(std::nearbyint(636.0 * fFontHeight / 3000.0));
    ReadBinding(r);
    // Handles paste offset and selection for this read type, then re-encodes and sets point 2 and
    // the bounds.
    FinishRead(readType);
}

// --------------------------------------------------------------- undo hooks

void TLVXBaseBarcode::RestoreBaseValue(std::uint16_t index, std::int64_t value) {
    // Undo replays through the setters, so a restore clamps and re-encodes as an edit does;
    // indexes below 20 go to the box.
    switch (index) {
        case kValueDistance: SetBaseDistance(static_cast<std::int32_t>(value)); break;
        case kValueFontHeight: SetBaseFontHeight(static_cast<std::int32_t>(value)); break;
        default: TLVXBarcodeBox::RestoreBaseValue(index, value);
    }
}

void TLVXBaseBarcode::RestoreBool(std::uint16_t index, bool value) {
    switch (index) {
        case kBoolShowNumber: SetShowNumber(value); break;
        case kBoolCheckSum: SetCheckSum(value); break;
        case kBoolIgnoreParentheses: SetIgnoreParentheses(value); break;
        default: TLVXBarcodeBox::RestoreBool(index, value);
    }
}

void TLVXBaseBarcode::RestoreEnum(std::uint16_t index, std::int32_t value) {
    switch (index) {
        case kEnumCheckType:
            // An ordinal outside the enum gives an empty optional, and the restore is then
            // skipped.
            if (auto v = BarcodeRecords::FromOrdinal<TKELCheckType, TKELCheckType::ctMSI10>(value)) SetCheckType(*v);
            break;
        case kEnumCodeType:
            if (auto v = BarcodeRecords::FromOrdinal<TKELBarType, TKELBarType::btPOSTNET>(value)) SetCodeType(*v);
            break;
        default: TLVXBarcodeBox::RestoreEnum(index, value);
    }
}

void TLVXBaseBarcode::RestoreText(std::uint16_t index, const std::string& value) {
    if (index == kTextFontName) {
        SetFontName(value);
    } else {
        TLVXBarcodeBox::RestoreText(index, value);
    }
}

}  // namespace Kel::Base
