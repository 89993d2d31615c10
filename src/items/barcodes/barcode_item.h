#pragma once

// A linear barcode (item kind itBarcode): one of the 23 symbologies of
// TBarcode, with the human-readable text underneath. The text is 8-bit
// (Latin-1); the item keeps the prepared text and the bar pattern of its
// last encoding and sizes itself from them.

#include <cstdint>
#include <string>

#include "core/export.h"
#include "items/barcodes/barcode_box.h"
#include "items/barcodes/barcode_symbol.h"
#include "items/barcodes/linear/barcode_types.h"

namespace Kel::Base {

class LAVIX_API TLVXBaseBarcode : public TLVXBarcodeBox {
public:
    explicit TLVXBaseBarcode(TLVXBaseLabel* owner);
    TLVXBaseBarcode(TLVXBaseLabel* owner, TLVXLayer* layer);

    std::int32_t GetBaseDistance() const { return fDistance; }
    void SetBaseDistance(std::int32_t value);
    double GetDistance() const { return fDistance / 1000.0; }
    void SetDistance(double mm);
    bool GetShowNumber() const { return fShowNumber; }
    void SetShowNumber(bool value);
    bool GetCheckSum() const { return fCheckSum; }
    void SetCheckSum(bool value);
    bool GetIgnoreParentheses() const { return fIgnoreParentheses; }
    void SetIgnoreParentheses(bool value);
    Types::TKELCheckType GetCheckType() const { return fCheckType; }
    void SetCheckType(Types::TKELCheckType value);
    Types::TKELBarType GetCodeType() const { return fCodeType; }
    void SetCodeType(Types::TKELBarType value);
    // Wide-to-narrow ratio, kept within the symbology's limits.
    void SetFactor(float value) override;
    // The code-set plan of the last Code 128 / GS1-128 encoding.
    Types::TKEL128AutoType GetE128Auto() const { return f128Auto; }
    const std::string& GetFontName() const { return fFontName; }
    void SetFontName(const std::string& value);
    std::int32_t GetBaseFontHeight() const { return fFontHeight; }
    // Never below 1000 base units; the line metrics follow in proportion.
    void SetBaseFontHeight(std::int32_t value);
    double GetFontHeight() const { return fFontHeight / 1000.0; }
    void SetFontHeight(double mm);
    std::int32_t GetAscent() const { return fAscent; }
    std::int32_t GetDescent() const { return fDescent; }
    // The host's measurement of the text line.
    void SetFontMetrics(std::int32_t ascent, std::int32_t descent, std::int32_t posUnderline,
                        std::int32_t lineSize);
    double GetRatio() const { return fRatio; }

    const std::string& GetCCode() const { return fCCode; }
    const std::string& GetDrCode() const { return fDrCode; }
    bool GetIsValid() const { return fIsValid; }
    // Width of a pattern with the item's module and ratio; 60 modules when
    // the text is invalid. With recompute the item's own pattern is rebuilt first.
    std::int64_t BarCodeWidth(const std::string& pattern, bool recompute);
    std::int64_t BarCodeHeight() const;
    // Brings the ratio into the symbology's range.
    void CheckFactor();
    // Bars and captions in the item's frame.
    Barcode::TLinearLayout Layout() const;

    void WriteSymbolSVG(std::vector<std::string>& body,
                        const std::function<std::string(double)>& num) const override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;

    void RestoreBaseValue(std::uint16_t index, std::int64_t value) override;
    void RestoreBool(std::uint16_t index, bool value) override;
    void RestoreEnum(std::uint16_t index, std::int32_t value) override;
    void RestoreText(std::uint16_t index, const std::string& value) override;

    static constexpr std::uint16_t kValueDistance = 20;
    static constexpr std::uint16_t kValueFontHeight = 21;
    static constexpr std::uint16_t kBoolShowNumber = 20;
    static constexpr std::uint16_t kBoolCheckSum = 21;
    static constexpr std::uint16_t kBoolIgnoreParentheses = 22;
    static constexpr std::uint16_t kEnumCheckType = 20;
    static constexpr std::uint16_t kEnumCodeType = 21;
    static constexpr std::uint16_t kTextFontName = 20;

protected:
    void Recalculate() override;
    bool FactorSetsHeight() const override { return false; }
    std::int32_t ClampBarWidth(std::int32_t value) const override { return std::max<std::int32_t>(120, value); }
    std::int32_t ClampBarHeight(std::int32_t value) const override { return std::max<std::int32_t>(2000, value); }

    std::int32_t fDistance = 0;
    bool fShowNumber = true;
    bool fCheckSum = false;
    Types::TKELCheckType fCheckType = Types::TKELCheckType::ctMod10;
    Types::TKELBarType fCodeType = Types::TKELBarType::btCODE39;
    Types::TKEL128AutoType f128Auto = Types::TKEL128AutoType::at128None;
    bool fIgnoreParentheses = false;
    std::string fFontName = "Arial";
    std::int32_t fAscent = 2716;
    std::int32_t fDescent = 636;
    std::int32_t fPosUnderline = 0;
    std::int32_t fLineSize = 0;
    std::int32_t fFontHeight = 3000;
    double fRatio = 1.0;
    std::string fCCode;
    std::string fDrCode;
    std::string fDigitCtrl;
    bool fIsValid = false;

private:
    void IniBarcode();
};

}  // namespace Kel::Base
