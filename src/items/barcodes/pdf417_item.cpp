/*
 * A label item that draws a PDF417 symbol from its text, requested columns and rows, correction
 * level and truncation flag. Setters clamp and record each value for undo, then call Changed.
 * Recalculate rebuilds the codewords and module matrix through the TPDF417 encoder and derives the
 * item's width and height from the symbol's columns and rows. JSON and binary records write the
 * same fields, and reading clamps the counts and checks the level ordinal. The undo hooks send
 * restored values back through the setters.
 */
#include "items/barcodes/pdf417_item.h"

#include <cmath>

#include "items/barcodes/barcode_records.h"
#include "items/barcodes/barcode_symbol.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "svg/ex_svg.h"

namespace Kel::Base {

using Pdf417::TKELPdf417CorrectionLevel;

namespace {

// Brings a count into 0..high, and 0 leaves that dimension automatic in AdjustSize; for example 45
// columns becomes 30 and -2 becomes 0.
std::int16_t ClampCount(std::int64_t value, std::int16_t high) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, 0, high));
}

}  // namespace

TLVXBasePDF417::TLVXBasePDF417(TLVXBaseLabel* owner) : TLVXBarcodeBox(owner, Types::TKELItemType::itPDF417) {
    IniPDF417();
}

TLVXBasePDF417::TLVXBasePDF417(TLVXBaseLabel* owner, TLVXLayer* layer)
    : TLVXBarcodeBox(owner, Types::TKELItemType::itPDF417, layer) {
    IniPDF417();
}

// fBarWidth is the module width that BarCodeWidth multiplies, and fPaddingX is added once on each
// side.
void TLVXBasePDF417::IniPDF417() {
    fCode = "PdfCode";
    fBarWidth = 300;
    fBarHeight = 600;
    fPaddingX = 3000;
    fPaddingY = 0;
    Changed();
}

// The value is clamped before it is recorded, so an undo brings back the clamped count; field is
// narrowed back to int16 only when the recorder reports a change.
void TLVXBasePDF417::SetCols(std::int32_t value) {
    std::int32_t v = ClampCount(value, Pdf417::kMaxColumns);
    std::int32_t field = fReqCols;
    if (BarcodeRecords::SetRecordedValue(*this, kValueCols, field, v)) {
        fReqCols = static_cast<std::int16_t>(field);
        Changed();
    }
}

void TLVXBasePDF417::SetRows(std::int32_t value) {
    std::int32_t v = ClampCount(value, Pdf417::kMaxRows);
    std::int32_t field = fReqRows;
    if (BarcodeRecords::SetRecordedValue(*this, kValueRows, field, v)) {
        fReqRows = static_cast<std::int16_t>(field);
        Changed();
    }
}

void TLVXBasePDF417::SetCorrecLevel(TKELPdf417CorrectionLevel value) {
    if (BarcodeRecords::SetRecordedEnum(*this, kEnumCorrecLevel, fCorrecLevel, value)) Changed();
}

void TLVXBasePDF417::SetTruncated(bool value) {
    if (BarcodeRecords::SetRecordedBool(*this, kBoolTruncated, fTruncated, value)) Changed();
}

// The matrix is cleared first so a failed Build leaves no stale modules; after a failure the
// encoder has fCols = fRows = 0 and fFault set.
void TLVXBasePDF417::Encode() {
    fMatrix = {};
    if (fEncoder.Build(fCodeWords, fCode, fCorrecLevel, fReqCols, fReqRows, fTruncated))
        fEncoder.Modules(fCodeWords, fTruncated, fMatrix);
}

void TLVXBasePDF417::Recalculate() {
    Encode();
    // A text that builds no symbol keeps the smallest symbol's size.
    const std::int32_t cols = ValidCode() ? fEncoder.fCols : 1;
    const std::int32_t rows = ValidCode() ? fEncoder.fRows : Pdf417::kMinRows;
    // Both sizes are computed in 64 bits and capped at INT32_MAX before narrowing, so a large
    // module width or padding cannot wrap.
    fBarCodeWidth = static_cast<std::int32_t>(std::min<std::int64_t>(BarCodeWidth(cols), INT32_MAX));
    fBarCodeHeight = static_cast<std::int32_t>(std::min<std::int64_t>(BarCodeHeight(rows), INT32_MAX));
}

// A row has a 17-module start, cols+2 codewords of 17 (cols+1 when truncated) and an 18-module
// stop (1 when truncated), which gives (cols+4)*17+1 modules; for example 5 columns at 300 gives
// 46200, plus 2*3000 padding = 52200.
std::int64_t TLVXBasePDF417::BarCodeWidth(std::int32_t columns) const {
    const std::int64_t m = fBarWidth;
    const std::int64_t symbol = (columns + (fTruncated ? 2 : 4)) * 17 * m + m;
    return 2 * static_cast<std::int64_t>(fPaddingX) + symbol;
}

// Each symbol row is drawn GetBaseBarHeight tall, with fPaddingY above and below.
std::int64_t TLVXBasePDF417::BarCodeHeight(std::int32_t rows) const {
    return static_cast<std::int64_t>(rows) * GetBaseBarHeight() + 2 * static_cast<std::int64_t>(fPaddingY);
}

// Copies the matrix row by row into 0/1 module rows for the shared writer; an empty matrix yields
// no rows.
void TLVXBasePDF417::WriteSymbolSVG(std::vector<std::string>& body,
                                    const std::function<std::string(double)>& num) const {
    Barcode::TModuleRows rows(static_cast<std::size_t>(fMatrix.fHeight));
    for (int y = 0; y < fMatrix.fHeight; ++y)
        for (int x = 0; x < fMatrix.fWidth; ++x) rows[y].push_back(fMatrix.Bar(x, y) ? 1 : 0);
    WriteModuleRows(body, num, rows);
}

// ------------------------------------------------------------------ records

Json::TJsonObject TLVXBasePDF417::WriteJson() const {
    Json::TJsonObject o = TLVX2DItem::WriteJson();
    o.SetEnum("CorrecLevel", fCorrecLevel);
    WriteBoxJson(o, false);
    o.Set("Truncated", fTruncated);
    // Rows and Cols store the requested counts, where 0 means automatic, not the built size.
    o.Set("Rows", static_cast<int>(fReqRows));
    o.Set("Cols", static_cast<int>(fReqCols));
    o.Set("Code", BarcodeRecords::JsonText(fCode, fItemType));
    WriteDataJson(o);
    return o;
}

void TLVXBasePDF417::ReadJson(std::int32_t version, const Json::TJsonObject& o) {
    // The level is checked before any field is changed.
    const auto level = BarcodeRecords::Checked<TKELPdf417CorrectionLevel, TKELPdf417CorrectionLevel::Auto>(
        o.GetInt("CorrecLevel"), "CorrecLevel");
    ReadBoxJson(o);
    TLVX2DItem::ReadJson(version, o);
    fCorrecLevel = level;
    fTruncated = o.GetBool("Truncated");
    fReqRows = ClampCount(o.GetInt("Rows"), Pdf417::kMaxRows);
    fReqCols = ClampCount(o.GetInt("Cols"), Pdf417::kMaxColumns);
    fCode = BarcodeRecords::DataText(o.GetString("Code"), fItemType);
    ReadDataJson(o);
    // Runs after every field is read, so the size matches the loaded text and settings.
    Recalculate();
    UpdatePoints();
}

// The field order here must match ReadData exactly.
void TLVXBasePDF417::WriteData(Persistence::TKELWriter& w) const {
    TLVX2DItem::WriteData(w);
    w.WriteByte(static_cast<std::uint8_t>(fCorrecLevel));
    WriteBoxData(w, false);
    w.WriteBool(fTruncated);
    w.WriteInt16(fReqRows);
    w.WriteInt16(fReqCols);
    w.WriteString(BarcodeRecords::JsonText(fCode, fItemType));
    WriteBinding(w);
}

void TLVXBasePDF417::ReadData(std::int32_t version, Persistence::TKELReader& r, Types::TKELReadType readType) {
    TLVX2DItem::ReadData(version, r, readType);
    fCorrecLevel = BarcodeRecords::CheckedBinary<TKELPdf417CorrectionLevel, TKELPdf417CorrectionLevel::Auto>(
        r.ReadByte(), "correction level");
    ReadBoxData(r, false);
    fTruncated = r.ReadBool();
    fReqRows = ClampCount(r.ReadInt16(), Pdf417::kMaxRows);
    fReqCols = ClampCount(r.ReadInt16(), Pdf417::kMaxColumns);
    fCode = BarcodeRecords::DataText(r.ReadString(), fItemType);
    ReadBinding(r);
    FinishRead(readType);
}

// --------------------------------------------------------------- undo hooks

void TLVXBasePDF417::RestoreBaseValue(std::uint16_t index, std::int64_t value) {
    // Restored values pass through the setters, so they are clamped and recorded again; other
    // indices go to the base box.
    switch (index) {
        case kValueCols: SetCols(static_cast<std::int32_t>(value)); break;
        case kValueRows: SetRows(static_cast<std::int32_t>(value)); break;
        default: TLVXBarcodeBox::RestoreBaseValue(index, value);
    }
}

void TLVXBasePDF417::RestoreBool(std::uint16_t index, bool value) {
    if (index == kBoolTruncated) {
        SetTruncated(value);
    } else {
        TLVXBarcodeBox::RestoreBool(index, value);
    }
}

void TLVXBasePDF417::RestoreEnum(std::uint16_t index, std::int32_t value) {
    if (index == kEnumCorrecLevel) {
        // An ordinal that FromOrdinal rejects leaves the level unchanged.
        if (auto v = BarcodeRecords::FromOrdinal<TKELPdf417CorrectionLevel, TKELPdf417CorrectionLevel::Auto>(value))
            SetCorrecLevel(*v);
    } else {
        TLVXBarcodeBox::RestoreEnum(index, value);
    }
}

}  // namespace Kel::Base
