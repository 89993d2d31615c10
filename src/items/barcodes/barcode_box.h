#pragma once

// What the four barcode kinds share: a symbol drawn in a box whose size the
// symbol decides, anchored at point 1 by its alignment and turned in quarter
// turns; module and quiet-zone sizes; the data binding that can replace the
// text; and the bookkeeping that makes each setter undoable.
//
// Point 2 is always point 1 plus the symbol's size at the drawing scale; the
// bounds are that box turned by the angle and placed on point 1 by the
// alignment.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/export.h"
#include "document/base_item.h"
#include "document/interfaces.h"
#include "document/print_info.h"

namespace Kel::Base {

class LAVIX_API TLVXBarcodeBox : public TLVX2DItem, public IKELData {
public:
    // -------------------------------------------------------------- values
    const std::string& GetCode() const { return fCode; }
    virtual void SetCode(const std::string& value);
    std::int32_t GetBaseBarWidth() const { return fBarWidth; }
    // The bar, module or row height in use: derived from the width when a
    // 2-D kind's factor is above 0, else the height as set.
    std::int32_t GetBaseBarHeight() const;
    std::int32_t GetBasePaddingX() const { return fPaddingX; }
    std::int32_t GetBasePaddingY() const { return fPaddingY; }
    // Base units, clamped by the kind.
    virtual void SetBaseBarWidth(std::int32_t value);
    virtual void SetBaseBarHeight(std::int32_t value);
    virtual void SetBasePaddingX(std::int32_t value);
    virtual void SetBasePaddingY(std::int32_t value);
    // The same in millimetres.
    double GetBarWidth() const { return fBarWidth / 1000.0; }
    double GetBarHeight() const { return GetBaseBarHeight() / 1000.0; }
    double GetPaddingX() const { return fPaddingX / 1000.0; }
    double GetPaddingY() const { return fPaddingY / 1000.0; }
    void SetBarWidth(double mm);
    void SetBarHeight(double mm);
    void SetPaddingX(double mm);
    void SetPaddingY(double mm);
    float GetFactor() const { return fFactor; }
    // 2-D kinds: the module (row) height as a multiple of the module width,
    // negative counts as 0 = independent. Linear symbols keep their ratio.
    virtual void SetFactor(float value);
    Types::TKELHorzAlign GetHorzAlign() const { return fHorzAlign; }
    void SetHorzAlign(Types::TKELHorzAlign value);
    Types::TKELVertAlign GetVertAlign() const { return fVertAlign; }
    void SetVertAlign(Types::TKELVertAlign value);
    void SetAngle(Types::TKELAngle angle) override;

    // -------------------------------------------------------- data binding
    const std::string& GetField() const { return fField; }
    const std::string& GetFormat() const { return fFormat; }
    TKELFillType GetFillType() const { return fFillType; }
    TKELFillType FillType() const override { return fFillType; }
    const std::string& FillName() const override { return fField; }
    // Binds the text to a field of the document's data; each part undoable.
    void SetData(const std::string& field, const std::string& format, TKELFillType fillType);
    // With a binding that the data object can answer, the bound value
    // replaces the text; flag asks for the symbol and size to be recomputed.
    void FillData(bool flag) override;
    bool GetIsData() const override;

    // ------------------------------------------------------------ geometry
    std::int32_t GetBarCodeWidth() const { return fBarCodeWidth; }
    std::int32_t GetBarCodeHeight() const { return fBarCodeHeight; }
    Types::TKELBase CenterPoint() const override;
    void UpdateBounds() override;
    void UpdatePoints() override;
    void RotateLeft() override;
    void RotateRight() override;

    // The kind's elements in the item's frame (origin top-left, unturned),
    // each number written through num.
    virtual void WriteSymbolSVG(std::vector<std::string>& body,
                                const std::function<std::string(double)>& num) const = 0;
    // The symbol inside one <g> placed and turned like the item, over the
    // fill colour when the item is filled.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body,
                          Types::TKELExportSVG unit, double factor, bool withIds) const override;

    // ------------------------------------------------------------ undo hooks
    void RestoreBaseValue(std::uint16_t index, std::int64_t value) override;
    void RestoreEnum(std::uint16_t index, std::int32_t value) override;
    void RestoreText(std::uint16_t index, const std::string& value) override;
    void RestoreFloat(std::uint16_t index, double value) override;

    // Undo indexes of the shared setters; kinds use from 20 on.
    static constexpr std::uint16_t kValueBarWidth = 10;
    static constexpr std::uint16_t kValueBarHeight = 11;
    static constexpr std::uint16_t kValuePaddingX = 12;
    static constexpr std::uint16_t kValuePaddingY = 13;
    static constexpr std::uint16_t kEnumHorzAlign = 10;
    static constexpr std::uint16_t kEnumVertAlign = 11;
    static constexpr std::uint16_t kEnumFillType = 12;
    static constexpr std::uint16_t kTextCode = 10;
    static constexpr std::uint16_t kTextField = 11;
    static constexpr std::uint16_t kTextFormat = 12;
    static constexpr std::uint16_t kFloatFactor = 10;

protected:
    TLVXBarcodeBox(TLVXBaseLabel* document, Types::TKELItemType type);
    TLVXBarcodeBox(TLVXBaseLabel* document, Types::TKELItemType type, TLVXLayer* layer);

    // Re-encodes the symbol and sets fBarCodeWidth/fBarCodeHeight.
    virtual void Recalculate() = 0;
    // Recalculate, then point 2 and the bounds, and a report to the document.
    void Changed();
    virtual std::int32_t ClampBarWidth(std::int32_t value) const { return std::max<std::int32_t>(1, value); }
    virtual std::int32_t ClampBarHeight(std::int32_t value) const { return std::max<std::int32_t>(1, value); }
    // Stores a factor with its undo command; the kind clamps and applies it.
    void StoreFactor(float value);
    // Whether a factor above 0 derives the bar height from the bar width.
    virtual bool FactorSetsHeight() const { return true; }
    // The lengths, alignments and factor of a 2-D kind's records: module
    // width, height, padding x and y, horizontal and vertical alignment, with
    // the factor before them (QR Code) or after them (PDF417, Data Matrix).
    void WriteBoxJson(Json::TJsonObject& object, bool factorFirst) const;
    void ReadBoxJson(const Json::TJsonObject& object);
    void WriteBoxData(Persistence::TKELWriter& writer, bool factorFirst) const;
    void ReadBoxData(Persistence::TKELReader& reader, bool factorFirst);
    // The bound value of the current record, when the data object has one.
    std::optional<std::string> BoundValue() const;

    // JSON and binary pieces in the order the kinds write them.
    void WriteDataJson(Json::TJsonObject& object) const;
    void ReadDataJson(const Json::TJsonObject& object);
    void WriteBinding(Persistence::TKELWriter& writer) const;
    void ReadBinding(Persistence::TKELReader& reader);
    // One path per row of modules from the top-left corner of the symbol
    // (inside the quiet zones), in the pen colour.
    void WriteModuleRows(std::vector<std::string>& body, const std::function<std::string(double)>& num,
                         const std::vector<std::vector<std::uint8_t>>& rows) const;
    // Paste offset and selection, symbol and bounds after a record was read.
    void FinishRead(Types::TKELReadType readType);

    std::string fCode;
    std::int32_t fBarWidth = 300;
    std::int32_t fBarHeight = 300;
    std::int32_t fPaddingX = 2000;
    std::int32_t fPaddingY = 2000;
    float fFactor = 0;
    std::string fField;
    std::string fFormat;
    TKELFillType fFillType = TKELFillType::ftNone;
    Types::TKELHorzAlign fHorzAlign = Types::TKELHorzAlign::haLeft;
    Types::TKELVertAlign fVertAlign = Types::TKELVertAlign::vaTop;
    std::int32_t fBarCodeWidth = 0;
    std::int32_t fBarCodeHeight = 0;
};

}  // namespace Kel::Base
