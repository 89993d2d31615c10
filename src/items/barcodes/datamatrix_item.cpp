/*
 * Turns the item's text into a Data Matrix module grid, then sizes, draws and stores it. Encode
 * runs the ECC 200 encoder and sets fDataM, fRows and fCols together. Recalculate derives the box
 * size from them, and WriteSymbolSVG cuts fDataM back into rows for drawing. The size and shape
 * requests are only recorded: they are written and read in JSON and binary records and restored
 * through RestoreEnum, but Encode always asks for an automatic square symbol. Both readers end by
 * recalculating, so the grid follows the text just loaded.
 */
#include "items/barcodes/datamatrix_item.h"

#include "core/errors.h"
#include "items/barcodes/barcode_records.h"
#include "items/barcodes/barcode_symbol.h"
#include "items/barcodes/datamatrix/dm_ecc200.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "svg/ex_svg.h"

namespace Kel::Base {

using Datamatrix::TECC200Shape;
using Datamatrix::TECC200Size;

TLVXBaseDataMatrix::TLVXBaseDataMatrix(TLVXBaseLabel* owner)
    : TLVXBarcodeBox(owner, Types::TKELItemType::itDataMatrix) {
    IniDataMatrix();
}

TLVXBaseDataMatrix::TLVXBaseDataMatrix(TLVXBaseLabel* owner, TLVXLayer* layer)
    : TLVXBarcodeBox(owner, Types::TKELItemType::itDataMatrix, layer) {
    IniDataMatrix();
}

// Both constructors run this, so a new item starts with the text "DMatrix" rather than an empty
// one.
void TLVXBaseDataMatrix::IniDataMatrix() {
    fCode = "DMatrix";
    Changed();
}

// The requests are kept for the file; the symbol is always sized automatically.
void TLVXBaseDataMatrix::SetDMSize(TECC200Size value) {
    // The change is recorded under kEnumDMSize, the same index RestoreEnum dispatches on to set
    // the value back.
    BarcodeRecords::SetRecordedEnum(*this, kEnumDMSize, fDMSize, value);
}

void TLVXBaseDataMatrix::SetDMShape(TECC200Shape value) {
    BarcodeRecords::SetRecordedEnum(*this, kEnumDMShape, fDMShape, value);
}

void TLVXBaseDataMatrix::Encode() {
    std::vector<std::uint8_t> matrix;
    int rows = 0;
    int cols = 0;
    // Cleared first so that a successful encode leaves no message from an earlier failure.
    fEncodeError.clear();
    try {
        Datamatrix::CalcECC200({reinterpret_cast<const std::uint8_t*>(fCode.data()), fCode.size()},
                               TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Square, matrix, rows, cols);
    } catch (const EKELError& e) {
        // No symbol rather than the previous text's symbol under the new text.
        fEncodeError = e.what();
        matrix.clear();
        rows = cols = 0;
    }
    // Grid, row count and column count are replaced together, so fDataM.size() stays equal to
    // fRows * fCols; after a failure all three are empty or zero.
    fDataM = std::move(matrix);
    fRows = static_cast<std::int16_t>(rows);
    fCols = static_cast<std::int16_t>(cols);
}

void TLVXBaseDataMatrix::Recalculate() {
    Encode();
    // The 64-bit width is capped so that a very wide box cannot wrap when narrowed to 32 bits.
    fBarCodeWidth = static_cast<std::int32_t>(std::min<std::int64_t>(BarCodeWidth(fCols), INT32_MAX));
    fBarCodeHeight = static_cast<std::int32_t>(std::min<std::int64_t>(BarCodeHeight(fRows), INT32_MAX));
}

std::int64_t TLVXBaseDataMatrix::BarCodeWidth(std::int32_t n) const {
    // Modules times module width, plus padding on both sides, computed in 64 bits: 10 columns of
    // width 30 with padding 5 give 10 * 30 + 2 * 5 = 310.
    return static_cast<std::int64_t>(n) * fBarWidth + 2 * static_cast<std::int64_t>(fPaddingX);
}

std::int64_t TLVXBaseDataMatrix::BarCodeHeight(std::int32_t n) const {
    return static_cast<std::int64_t>(n) * GetBaseBarHeight() + 2 * static_cast<std::int64_t>(fPaddingY);
}

void TLVXBaseDataMatrix::WriteSymbolSVG(std::vector<std::string>& body,
                                        const std::function<std::string(double)>& num) const {
    Barcode::TModuleRows rows;
    // Row y is the slice of fCols bytes starting at y * fCols; with an empty grid fRows is 0 and
    // no row is built.
    for (int y = 0; y < fRows; ++y)
        rows.emplace_back(fDataM.begin() + static_cast<std::ptrdiff_t>(y) * fCols,
                          fDataM.begin() + static_cast<std::ptrdiff_t>(y + 1) * fCols);
    WriteModuleRows(body, num, rows);
}

// ------------------------------------------------------------------ records

Json::TJsonObject TLVXBaseDataMatrix::WriteJson() const {
    Json::TJsonObject o = TLVX2DItem::WriteJson();
    o.SetEnum("DMSize", fDMSize);
    o.SetEnum("DMShape", fDMShape);
    WriteBoxJson(o, false);
    o.Set("Code", BarcodeRecords::JsonText(fCode, fItemType));
    WriteDataJson(o);
    return o;
}

void TLVXBaseDataMatrix::ReadJson(std::int32_t version, const Json::TJsonObject& o) {
    // Both ordinals are checked against the last enumerator before anything else is read, and they
    // are assigned only after the box and base fields.
    const auto size = BarcodeRecords::Checked<TECC200Size, TECC200Size::ecc200_16x48>(o.GetInt("DMSize"), "DMSize");
    const auto shape =
        BarcodeRecords::Checked<TECC200Shape, TECC200Shape::ecc200_Rectangle>(o.GetInt("DMShape"), "DMShape");
    ReadBoxJson(o);
    TLVX2DItem::ReadJson(version, o);
    fDMSize = size;
    fDMShape = shape;
    fCode = BarcodeRecords::DataText(o.GetString("Code"), fItemType);
    ReadDataJson(o);
    // The text has changed, so the grid and box size are rebuilt before the outline points are
    // updated.
    Recalculate();
    UpdatePoints();
}

void TLVXBaseDataMatrix::WriteData(Persistence::TKELWriter& w) const {
    TLVX2DItem::WriteData(w);
    // The field order here must match ReadData exactly: base data, size byte, shape byte, box,
    // text, binding.
    w.WriteByte(static_cast<std::uint8_t>(fDMSize));
    w.WriteByte(static_cast<std::uint8_t>(fDMShape));
    WriteBoxData(w, false);
    w.WriteString(BarcodeRecords::JsonText(fCode, fItemType));
    WriteBinding(w);
}

void TLVXBaseDataMatrix::ReadData(std::int32_t version, Persistence::TKELReader& r, Types::TKELReadType readType) {
    TLVX2DItem::ReadData(version, r, readType);
    fDMSize = BarcodeRecords::CheckedBinary<TECC200Size, TECC200Size::ecc200_16x48>(r.ReadByte(), "symbol size");
    fDMShape =
        BarcodeRecords::CheckedBinary<TECC200Shape, TECC200Shape::ecc200_Rectangle>(r.ReadByte(), "symbol shape");
    ReadBoxData(r, false);
    fCode = BarcodeRecords::DataText(r.ReadString(), fItemType);
    ReadBinding(r);
    FinishRead(readType);
}

void TLVXBaseDataMatrix::RestoreEnum(std::uint16_t index, std::int32_t value) {
    switch (index) {
        case kEnumDMSize:
            // An ordinal outside the enumeration is ignored and the current value is kept.
            if (auto v = BarcodeRecords::FromOrdinal<TECC200Size, TECC200Size::ecc200_16x48>(value)) SetDMSize(*v);
            break;
        case kEnumDMShape:
            if (auto v = BarcodeRecords::FromOrdinal<TECC200Shape, TECC200Shape::ecc200_Rectangle>(value))
                SetDMShape(*v);
            break;
        default: TLVXBarcodeBox::RestoreEnum(index, value);
    }
}

}  // namespace Kel::Base
