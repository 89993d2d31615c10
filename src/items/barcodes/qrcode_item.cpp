/*
 * Keeps a QR Code item's text and encoding, turns them into a module matrix, and reads and writes
 * both record formats. SetCode replaces accented vowels before storing. Recalculate runs Encode,
 * which rebuilds fQRCode from fCode and fEncoding and copies its matrix into fDataQR, fRows and
 * fCols, then sizes the symbol from those counts. Neither record holds the matrix, so ReadJson
 * encodes again after reading, and SVG export draws whatever fDataQR the last Encode left.
 */
#include "items/barcodes/qrcode_item.h"

#include <cmath>

#include "core/errors.h"
#include "items/barcodes/barcode_records.h"
#include "items/barcodes/barcode_symbol.h"
#include "items/barcodes/qrcode/qr_encoder.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "svg/ex_svg.h"

namespace Kel::Base {

using Qrcode::TQRCodeEncoding;

namespace {

// "áéíóúÁÉÍÓÚ" become "aeiouAEIOU"; every other character stays.
std::string PlainVowels(const std::string& text) {
    // Each From holds two bytes; the loop below checks the first against '\xC3' and compares only
    // the second, so every entry must share that lead byte.
    static constexpr struct {
        const char* From;
        char To;
    } kVowels[] = {{"\xC3\xA1", 'a'}, {"\xC3\xA9", 'e'}, {"\xC3\xAD", 'i'}, {"\xC3\xB3", 'o'}, {"\xC3\xBA", 'u'},
                   {"\xC3\x81", 'A'}, {"\xC3\x89", 'E'}, {"\xC3\x8D", 'I'}, {"\xC3\x93", 'O'}, {"\xC3\x9A", 'U'}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        // The i + 1 test lets a lead byte at the very end be copied unchanged; on a match, i steps
        // past the second byte as well, so it is not copied again.
        if (text[i] == '\xC3' && i + 1 < text.size()) {
            for (const auto& v : kVowels) {
                if (text[i + 1] == v.From[1]) {
                    out += v.To;
                    ++i;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += text[i];
    }
    return out;
}

}  // namespace

TLVXBaseQRCode::TLVXBaseQRCode(TLVXBaseLabel* owner) : TLVXBarcodeBox(owner, Types::TKELItemType::itQRCode) {
    IniQRCode();
}

TLVXBaseQRCode::TLVXBaseQRCode(TLVXBaseLabel* owner, TLVXLayer* layer)
    : TLVXBarcodeBox(owner, Types::TKELItemType::itQRCode, layer) {
    IniQRCode();
}

void TLVXBaseQRCode::IniQRCode() {
    fCode = "QR";
    Changed();
}

void TLVXBaseQRCode::SetCode(const std::string& value) {
    // The comparison uses the raw value, before vowels are replaced, while the base SetCode
    // receives the replaced text.
    if (value == fCode) return;
    TLVXBarcodeBox::SetCode(PlainVowels(value));
}

void TLVXBaseQRCode::SetEncoding(TQRCodeEncoding value) {
    if (BarcodeRecords::SetRecordedEnum(*this, kEnumEncoding, fEncoding, value)) Changed();
}

void TLVXBaseQRCode::Encode() {
    // Clearing first means a failed encode leaves no modules from the previous text.
    fQRCode.Clear();
    try {
        Qrcode::TEncoder::Encode(fCode, fEncoding, Qrcode::TErrorCorrectionLevel(), fQRCode);
    } catch (const EKELError&) {
        // Too long for version 40: no symbol rather than part of one.
        fQRCode.Clear();
    }
    const auto& m = fQRCode.Matrix;
    // fDataQR is indexed [y][x], one row per matrix row, and a module is true only when Get
    // returns exactly 1.
    fDataQR.assign(static_cast<std::size_t>(m.Height()), std::vector<bool>(static_cast<std::size_t>(m.Width())));
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x) fDataQR[y][x] = m.Get(x, y) == 1;
    fRows = static_cast<std::int16_t>(m.Height());
    fCols = static_cast<std::int16_t>(m.Width());
}

void TLVXBaseQRCode::Recalculate() {
    Encode();
    // Sizes are computed in 64 bits and capped at INT32_MAX, so a large padding or module size
    // cannot wrap the 32-bit fields. For example, padding 1000, 21 columns and bar width 500 give
    // 2*1000 + 21*500 = 12500.
    fBarCodeWidth = static_cast<std::int32_t>(std::min<std::int64_t>(BarCodeWidth(fCols), INT32_MAX));
    fBarCodeHeight = static_cast<std::int32_t>(std::min<std::int64_t>(BarCodeHeight(fRows), INT32_MAX));
}

std::int64_t TLVXBaseQRCode::BarCodeWidth(std::int32_t modules) const {
    return 2 * static_cast<std::int64_t>(fPaddingX) + static_cast<std::int64_t>(modules) * fBarWidth;
}

std::int64_t TLVXBaseQRCode::BarCodeHeight(std::int32_t modules) const {
    return 2 * static_cast<std::int64_t>(fPaddingY) + static_cast<std::int64_t>(modules) * GetBaseBarHeight();
}

void TLVXBaseQRCode::WriteSymbolSVG(std::vector<std::string>& body,
                                    const std::function<std::string(double)>& num) const {
    Barcode::TModuleRows rows;
    for (const auto& r : fDataQR) rows.emplace_back(r.begin(), r.end());
    WriteModuleRows(body, num, rows);
}

// ------------------------------------------------------------------ records

Json::TJsonObject TLVXBaseQRCode::WriteJson() const {
    Json::TJsonObject o = TLVX2DItem::WriteJson();
    o.Set("Code", fCode);
    o.SetEnum("Encoding", fEncoding);
    WriteBoxJson(o, true);
    WriteDataJson(o);
    return o;
}

void TLVXBaseQRCode::ReadJson(std::int32_t version, const Json::TJsonObject& o) {
    // The encoding is read and range-checked up to UTF8BOM before any field is overwritten, and it
    // is stored only after the base and box fields.
    const auto encoding =
        BarcodeRecords::Checked<TQRCodeEncoding, TQRCodeEncoding::UTF8BOM>(o.GetInt("Encoding"), "Encoding");
    ReadBoxJson(o);
    TLVX2DItem::ReadJson(version, o);
    fCode = o.GetString("Code");
    fEncoding = encoding;
    ReadDataJson(o);
    // The matrix is not part of the record, so it is rebuilt from the code and encoding before the
    // points are updated.
    Recalculate();
    UpdatePoints();
}

void TLVXBaseQRCode::WriteData(Persistence::TKELWriter& w) const {
    TLVX2DItem::WriteData(w);
    w.WriteString(fCode);
    w.WriteByte(static_cast<std::uint8_t>(fEncoding));
    WriteBoxData(w, true);
    WriteBinding(w);
}

void TLVXBaseQRCode::ReadData(std::int32_t version, Persistence::TKELReader& r, Types::TKELReadType readType) {
    TLVX2DItem::ReadData(version, r, readType);
    fCode = r.ReadString();
    fEncoding = BarcodeRecords::CheckedBinary<TQRCodeEncoding, TQRCodeEncoding::UTF8BOM>(r.ReadByte(), "encoding");
    ReadBoxData(r, true);
    ReadBinding(r);
    FinishRead(readType);
}

void TLVXBaseQRCode::RestoreEnum(std::uint16_t index, std::int32_t value) {
    if (index == kEnumEncoding) {
        // An ordinal beyond UTF8BOM yields no value and is ignored. A valid one goes through
        // SetEncoding like an ordinary edit.
        if (auto v = BarcodeRecords::FromOrdinal<TQRCodeEncoding, TQRCodeEncoding::UTF8BOM>(value)) SetEncoding(*v);
    } else {
        TLVXBarcodeBox::RestoreEnum(index, value);
    }
}

}  // namespace Kel::Base
