#pragma once

// A Data Matrix ECC 200 symbol (item kind itDataMatrix): the bytes of the
// text in the smallest square symbol that holds them. The stored size and
// shape requests travel with the drawing but do not choose the symbol; a
// text too long for 144 x 144 leaves the item with no modules.

#include <cstdint>
#include <string>
#include <vector>

#include "core/export.h"
#include "items/barcodes/barcode_box.h"
#include "items/barcodes/datamatrix/dm_types.h"

namespace Kel::Base {

class LAVIX_API TLVXBaseDataMatrix : public TLVXBarcodeBox {
public:
    explicit TLVXBaseDataMatrix(TLVXBaseLabel* owner);
    TLVXBaseDataMatrix(TLVXBaseLabel* owner, TLVXLayer* layer);

    Datamatrix::TECC200Size GetDMSize() const { return fDMSize; }
    void SetDMSize(Datamatrix::TECC200Size value);
    Datamatrix::TECC200Shape GetDMShape() const { return fDMShape; }
    void SetDMShape(Datamatrix::TECC200Shape value);

    std::int16_t GetRows() const { return fRows; }
    std::int16_t GetCols() const { return fCols; }
    // Rows x cols modules, row by row, non-zero = dark.
    const std::vector<std::uint8_t>& GetDataM() const { return fDataM; }
    // The encoder's message when the last encoding failed, else empty.
    const std::string& GetEncodeError() const { return fEncodeError; }
    void Encode();
    std::int64_t BarCodeWidth(std::int32_t n) const;
    std::int64_t BarCodeHeight(std::int32_t n) const;

    void WriteSymbolSVG(std::vector<std::string>& body,
                        const std::function<std::string(double)>& num) const override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;

    void RestoreEnum(std::uint16_t index, std::int32_t value) override;

    static constexpr std::uint16_t kEnumDMSize = 20;
    static constexpr std::uint16_t kEnumDMShape = 21;

protected:
    void Recalculate() override;

    Datamatrix::TECC200Size fDMSize = Datamatrix::TECC200Size::ecc200_Autosize;
    Datamatrix::TECC200Shape fDMShape = Datamatrix::TECC200Shape::ecc200_Square;
    std::vector<std::uint8_t> fDataM;
    std::int16_t fRows = 0;
    std::int16_t fCols = 0;
    std::string fEncodeError;

private:
    void IniDataMatrix();
};

}  // namespace Kel::Base
