/*
 * Declares a PDF417 label item built on TLVXBarcodeBox. The requested rows and columns, correction
 * level and truncation are kept as settings. The effective size, codeword counts and validity are
 * read straight from the encoder object fEncoder, so they describe only its last encoding. The
 * symbol's codewords and module matrix are held beside the encoder and exposed for drawing and SVG
 * output. Settings are saved and loaded through JSON, the binary writer and reader, and the
 * Restore methods keyed by the index constants.
 */
#pragma once

// A PDF417 symbol (item kind itPDF417): every byte of the text (printable
// ASCII as text, the rest byte-compacted) in rows of codewords, full or
// truncated. Rows and columns are either asked
// for (1..90, 1..30) or left automatic (0).

#include <cstdint>
#include <string>

#include "core/export.h"
#include "items/barcodes/barcode_box.h"
#include "items/barcodes/pdf417/pdf417_encoder.h"
#include "items/barcodes/pdf417/pdf417_matrix.h"
#include "items/barcodes/pdf417/pdf417_types.h"

namespace Kel::Base {

class LAVIX_API TLVXBasePDF417 : public TLVXBarcodeBox {
public:
    explicit TLVXBasePDF417(TLVXBaseLabel* owner);
    TLVXBasePDF417(TLVXBaseLabel* owner, TLVXLayer* layer);

    // Requested size, 0 = automatic; columns clamp to 0..30, rows to 0..90.
    std::int16_t GetReqCols() const { return fReqCols; }
    std::int16_t GetReqRows() const { return fReqRows; }
    void SetCols(std::int32_t value);
    void SetRows(std::int32_t value);
    // Effective size of the last encoding.
    std::int32_t GetCols() const { return fEncoder.fCols; }
    std::int32_t GetRows() const { return fEncoder.fRows; }
    Pdf417::TKELPdf417CorrectionLevel GetCorrecLevel() const { return fCorrecLevel; }
    void SetCorrecLevel(Pdf417::TKELPdf417CorrectionLevel value);
    bool GetTruncated() const { return fTruncated; }
    void SetTruncated(bool value);

    std::int32_t GetUsedCWords() const { return fEncoder.fUsedCWords; }
    std::int32_t GetNumErrorCWords() const { return fEncoder.fNumErrorCWords; }
    std::int32_t GetErrorLevel() const { return fEncoder.fErrorLevel; }
    const Pdf417::TCodeWords& GetCodeWords() const { return fCodeWords; }
    const Pdf417::TPdf417Matrix& GetMatrix() const { return fMatrix; }
    // The code counts as valid exactly when the last encoding left a column count above zero.
    bool ValidCode() const { return fEncoder.fCols > 0; }
    void Encode();
    std::int64_t BarCodeWidth(std::int32_t columns) const;
    std::int64_t BarCodeHeight(std::int32_t rows) const;

    void WriteSymbolSVG(std::vector<std::string>& body,
                        const std::function<std::string(double)>& num) const override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;

    void RestoreBaseValue(std::uint16_t index, std::int64_t value) override;
    void RestoreBool(std::uint16_t index, bool value) override;
    void RestoreEnum(std::uint16_t index, std::int32_t value) override;

    // The number 20 serves three separate lists; the Restore method that receives the index tells
    // the column count, truncation and correction level apart.
    static constexpr std::uint16_t kValueCols = 20;
    static constexpr std::uint16_t kValueRows = 21;
    static constexpr std::uint16_t kBoolTruncated = 20;
    static constexpr std::uint16_t kEnumCorrecLevel = 20;

protected:
    void Recalculate() override;
    // Raises any height below 260 to 260 and passes larger ones through, so 100 becomes 260 and
    // 300 stays 300.
    std::int32_t ClampBarHeight(std::int32_t value) const override { return std::max<std::int32_t>(260, value); }

    bool fTruncated = false;
    Pdf417::TKELPdf417CorrectionLevel fCorrecLevel = Pdf417::TKELPdf417CorrectionLevel::Auto;
    Pdf417::TKELPdf417EncodeType fEncodeType = Pdf417::TKELPdf417EncodeType::etText;
    std::int16_t fReqRows = 0;
    std::int16_t fReqCols = 0;
    Pdf417::TCodeWords fCodeWords{};
    Pdf417::TPDF417 fEncoder;
    Pdf417::TPdf417Matrix fMatrix;

private:
    void IniPDF417();
};

}  // namespace Kel::Base
