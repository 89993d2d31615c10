#pragma once

// The paragraph (item kind itPara): a multi-line text laid out in a box
// between point 1 (top-left) and point 2 (bottom-right). The text wraps in
// the box less its padding; the box may grow or shrink in height to fit.
//
// Line breaking needs fonts, so the host lays the text out whenever a change
// asks the item to be recalculated, and writes the lines back (SetLayout);
// the item keeps them, saves them and writes its SVG from them, so that a
// drawing reopened without the host's fonts shows the same lines. Rich text
// derives from this class. Ownership as for every item.

#include <cstdint>
#include <string>
#include <vector>

#include "core/export.h"
#include "core/point2d.h"
#include "document/base_item.h"
#include "document/interfaces.h"
#include "items/flow/base_flow.h"
#include "items/text/text_box.h"
#include "items/text/text_face.h"

namespace Kel::Text {

// One laid-out line: FromPos (1-based) and ToPos characters of the text;
// BaseX, BaseY the top-left of the line relative to the box, in base units
// of the drawing.
using TxtLines = Base::TxtLines;

class LAVIX_API TLVXBasePara : public Base::TLVX2DItem, public Base::IKELData {
public:
    static constexpr float kMinInterline = 0.2f;
    static constexpr float kMaxInterline = 4.0f;
    // An identifier holding this word writes the text as a code listing.
    static constexpr const char* kCodeListingMarker = "CodeListing";

    explicit TLVXBasePara(Base::TLVXBaseLabel* owner);
    TLVXBasePara(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer);

    // ------------------------------------------------------------ the text
    const std::string& GetText() const { return fText; }
    // Line breaks are CR LF. Undoable.
    virtual void SetText(const std::string& value);
    void SetTextValue(const std::string& value) { SetText(value); }
    // What is laid out: the text, or the bound value.
    const std::string& GetDisplayText() const { return dText; }

    // ------------------------------------------------------------ the font
    const Types::TKELFont& GetFont() const { return fFace.font; }
    const std::string& GetFontName() const { return fFace.font.Name; }
    virtual void SetFontName(const std::string& value);
    float GetFontHeight() const { return static_cast<float>(fFace.font.Height) / 1000.0f; }  // millimetres
    virtual void SetFontHeight(float mm);
    std::int32_t GetBaseFontHeight() const { return fFace.font.Height; }
    void SetBaseFontHeight(std::int64_t value);
    Types::TAlphaColor GetFontColor() const { return fFace.font.Color; }
    virtual void SetFontColor(Types::TAlphaColor value);
    bool GetBold() const { return fFace.font.Bold; }
    virtual void SetBold(bool value);
    bool GetItalic() const { return fFace.font.Italic; }
    virtual void SetItalic(bool value);
    bool GetUnderline() const { return fFace.font.Underline; }
    virtual void SetUnderline(bool value);
    bool GetStrikeout() const { return fFace.font.Strikeout; }
    virtual void SetStrikeout(bool value);

    // ------------------------------------------------------------ the box
    Types::TKELHorzAlign GetHorzAlign() const { return fFace.horzAlign; }
    virtual void SetHorzAlign(Types::TKELHorzAlign value);
    Types::TKELVertAlign GetVertAlign() const { return fFace.vertAlign; }
    virtual void SetVertAlign(Types::TKELVertAlign value);
    void SetAngle(Types::TKELAngle angle) override;
    float GetPaddingX() const { return static_cast<float>(fFace.paddingX) / 1000.0f; }  // millimetres
    float GetPaddingY() const { return static_cast<float>(fFace.paddingY) / 1000.0f; }
    virtual void SetPaddingX(float mm);
    virtual void SetPaddingY(float mm);
    std::int32_t GetBasePadX() const { return fFace.paddingX; }
    std::int32_t GetBasePadY() const { return fFace.paddingY; }
    void SetBasePaddingX(std::int64_t value);
    void SetBasePaddingY(std::int64_t value);
    // Corner radius: the published one in the document's unit.
    float GetRadio() const;
    virtual void SetRadio(float value);
    std::int32_t GetBaseRadio() const { return fFace.radio; }
    void SetBaseRadio(std::int32_t value);
    double GetDrawRadio() const { return fFace.radio / 1000.0; }  // millimetres
    float GetInterline() const { return fInterline; }
    // Kept within 0.2 ... 4.0.
    virtual void SetInterline(float value);
    bool GetIncHeight() const { return fIncHeight; }
    virtual void SetIncHeight(bool value);
    bool GetDecHeight() const { return fDecHeight; }
    virtual void SetDecHeight(bool value);
    double GetRatio() const { return fFace.ratio; }
    void SetRatio(double value) { fFace.ratio = value > 0 ? value : 1.0; }

    // ------------------------------------------------ what the host writes back
    const std::vector<TxtLines>& TextPoints() const { return aTxtPoints; }
    std::int32_t GetLineSize() const { return fLineSize; }
    std::int32_t GetAscent() const { return fFace.ascent; }
    std::int32_t GetDescent() const { return fFace.descent; }
    std::int32_t GetPosUnderline() const { return fFace.posUnderline; }
    // The lines and the font's metrics of a new layout (not an edit: no undo).
    void SetLayout(std::vector<TxtLines> lines, std::int32_t lineSize, std::int32_t ascent, std::int32_t descent,
                   std::int32_t posUnderline);
    // The box height a layout with auto-height asks for (not an edit).
    void SetLaidOutHeight(std::int64_t height);

    // ------------------------------------------------------------ data
    void SetData(TKELFillType type, const std::string& name, const std::string& format);
    void SetBinding(TKELFillType type, const std::string& field, const std::string& format);
    void FillData(bool update) override;
    TKELFillType FillType() const override { return fFace.fillType; }
    const std::string& FillName() const override { return fFace.field; }
    std::string SymFillName() const { return TextFields::MarkedName(fFace.fillType, fFace.field); }
    const std::string& GetFormat() const { return fFace.format; }
    bool GetIsData() const override { return fFace.IsBound(); }

    // ------------------------------------------------------- item contract
    // Point 1 in the surface's device units.
    Types::TPoint2D Position(const Types::TLVXBaseDraw& drw) const;
    std::int64_t GetRefX(std::int32_t i) const override;
    std::int64_t GetRefY(std::int32_t i) const override;
    void UpdateBounds() override;
    Types::TKELBase CenterPoint() const override;
    bool CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                    Types::TKELRef& ref) const override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // The frame (when filled or stroked) and one <text> per laid-out line.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                  double factor, bool withIds) const override;

    void RestoreColor(std::uint16_t index, Types::TAlphaColor color) override;
    void RestoreBaseValue(std::uint16_t index, std::int64_t value) override;
    void RestoreBool(std::uint16_t index, bool value) override;
    void RestoreEnum(std::uint16_t index, std::int32_t value) override;
    void RestoreText(std::uint16_t index, const std::string& value) override;
    void RestoreFloat(std::uint16_t index, double value) override;

protected:
    void IniPara();
    std::int64_t Scale() const;
    // The frame and the opening group of the SVG fragment.
    bool WriteSvgFrameOf(std::vector<std::string>& body, const Utils::TSvgLengths& lengths, bool withIds) const;
    // The text stored without undo (reading, and the rich text's own setter).
    void StoreText(const std::string& value);
    // The JSON and binary records a rich text shares.
    void ReadParaJson(const Json::TJsonObject& object);
    void ReadParaData(Persistence::TKELReader& reader);

    TTextFace fFace;
    bool fIncHeight = false;
    bool fDecHeight = false;
    std::string fText;
    std::string dText;
    float fInterline = 1.0f;
    std::int32_t fLineSize = 0;
    std::vector<TxtLines> aTxtPoints;
    // The box size the current lines were laid out for.
    std::int64_t fLaidWidth = 0;
    std::int64_t fLaidHeight = 0;
};

}  // namespace Kel::Text
