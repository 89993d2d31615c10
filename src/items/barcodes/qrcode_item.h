#pragma once

// A QR Code (item kind itQRCode): the text (UTF-8) as a model-2 symbol at
// level L. The item keeps the module matrix of its last encoding; a text
// that no version holds leaves it with no modules.

#include <cstdint>
#include <string>
#include <vector>

#include "core/export.h"
#include "items/barcodes/barcode_box.h"
#include "items/barcodes/qrcode/qr_code.h"
#include "items/barcodes/qrcode/qr_types.h"

namespace Kel::Base {

class LAVIX_API TLVXBaseQRCode : public TLVXBarcodeBox {
public:
    explicit TLVXBaseQRCode(TLVXBaseLabel* owner);
    TLVXBaseQRCode(TLVXBaseLabel* owner, TLVXLayer* layer);

    // Replaces the accented vowels "áéíóúÁÉÍÓÚ" by plain ones, then stores.
    void SetCode(const std::string& value) override;
    Qrcode::TQRCodeEncoding GetEncoding() const { return fEncoding; }
    void SetEncoding(Qrcode::TQRCodeEncoding value);

    std::int16_t GetRows() const { return fRows; }
    std::int16_t GetCols() const { return fCols; }
    const std::vector<std::vector<bool>>& GetDataQR() const { return fDataQR; }
    const Qrcode::TQRCode& GetQRCode() const { return fQRCode; }
    void Encode();
    std::int64_t BarCodeWidth(std::int32_t modules) const;
    std::int64_t BarCodeHeight(std::int32_t modules) const;

    void WriteSymbolSVG(std::vector<std::string>& body,
                        const std::function<std::string(double)>& num) const override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;

    void RestoreEnum(std::uint16_t index, std::int32_t value) override;

    static constexpr std::uint16_t kEnumEncoding = 20;

protected:
    void Recalculate() override;
    std::int32_t ClampBarHeight(std::int32_t value) const override { return std::max<std::int32_t>(190, value); }

    Qrcode::TQRCodeEncoding fEncoding = Qrcode::TQRCodeEncoding::Automatic;
    Qrcode::TQRCode fQRCode;
    std::vector<std::vector<bool>> fDataQR;
    std::int16_t fRows = 0;
    std::int16_t fCols = 0;

private:
    void IniQRCode();
};

}  // namespace Kel::Base
