#pragma once

// The single-line text (item kind itText): a fixed string or a value bound
// to a data field, anchored at point 1 and placed around it by its
// alignments and quarter turn, with an optional filled and rounded frame
// with padding, a horizontal compression factor and an optional display
// width that limits how wide it is drawn.
//
// The host measures the displayed text (SetMeasured) whenever a change asks
// the item to be recalculated; the item turns that size into its box, bounds,
// snap points and SVG. Ownership as for every item: the document owns it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/export.h"
#include "core/point2d.h"
#include "document/base_item.h"
#include "document/interfaces.h"
#include "items/text/text_box.h"
#include "items/text/text_face.h"

namespace Kel::Text {

class LAVIX_API TLVXBaseText : public Base::TLVXBaseItem, public Base::IKELData, public Base::IKELCaption {
public:
    explicit TLVXBaseText(Base::TLVXBaseLabel* owner);
    TLVXBaseText(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer);

    // ------------------------------------------------------------ the text
    const std::string& GetText() const { return fText; }
    // Undoable. A non-empty text removes a data binding.
    virtual void SetText(const std::string& value);
    void SetCaption(const std::string& text, const std::string& fontName, float heightMM, bool bold) override;
    void SetCaptionText(const std::string& text) override { SetText(text); }
    // What is shown: the text, or the bound value.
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

    // ------------------------------------------------------------ the frame
    Types::TAlphaColor GetBackColor() const { return fBackColor; }
    virtual void SetBackColor(Types::TAlphaColor value);
    bool GetFilled() const { return fFill; }
    virtual void SetFilled(bool value);
    float GetPaddingX() const { return static_cast<float>(fFace.paddingX) / 1000.0f; }  // millimetres
    float GetPaddingY() const { return static_cast<float>(fFace.paddingY) / 1000.0f; }
    virtual void SetPaddingX(float mm);  // negative values become 0
    virtual void SetPaddingY(float mm);
    std::int32_t GetBasePadX() const { return fFace.paddingX; }
    std::int32_t GetBasePadY() const { return fFace.paddingY; }
    void SetBasePaddingX(std::int64_t value);
    void SetBasePaddingY(std::int64_t value);
    // Corner radius in millimetres, limited to half the measured height when
    // that is known.
    float GetRadio() const { return static_cast<float>(fFace.radio) / 1000.0f; }
    virtual void SetRadio(float mm);
    std::int32_t GetBaseRadio() const { return fFace.radio; }
    void SetBaseRadio(std::int32_t value);

    // ------------------------------------------------------------ the layout
    Types::TKELHorzAlign GetHorzAlign() const { return fFace.horzAlign; }
    virtual void SetHorzAlign(Types::TKELHorzAlign value);
    Types::TKELVertAlign GetVertAlign() const { return fFace.vertAlign; }
    virtual void SetVertAlign(Types::TKELVertAlign value);
    void SetAngle(Types::TKELAngle angle) override;
    float GetScaleX() const { return fScaleX; }
    // Kept within 0.4 ... 2.0.
    virtual void SetScaleX(float value);
    double GetRatio() const { return fFace.ratio; }
    void SetRatio(double value) { fFace.ratio = value > 0 ? value : 1.0; }

    // Display width (base units): a value strictly between 0 and the
    // measured width is kept; any other clears the limit (0).
    std::int32_t GetDispWidth() const { return fDispWidth; }
    virtual void SetDispWidth(std::int32_t value);
    std::int32_t GetEffectiveWidth() const;
    // The box the text is drawn in when a display width limits it.
    Types::TKELRect GetDisplayBoundsRect() const;
    // The handle that drags the display width: 1.5 mm along the reading
    // direction, 3 mm across, at the end of the effective width.
    Types::TKELRect GetDispWidthHandleRect() const;
    bool PickDispWidthHandle(std::int64_t x, std::int64_t y, std::int64_t gap) const;
    void SetDispWidthFromMouse(std::int64_t x, std::int64_t y);

    // ------------------------------------------------ what the host writes back
    // The displayed text's size at drawing scale 1 (base units) and the
    // font's metrics; the bounds follow.
    void SetMeasured(std::int32_t width, std::int32_t height, std::int32_t ascent, std::int32_t descent,
                     std::int32_t posUnderline);
    std::int32_t GetMeasuredWidth() const { return fWidth; }
    std::int32_t GetMeasuredHeight() const { return fHeight; }
    std::int32_t GetAscent() const { return fFace.ascent; }
    std::int32_t GetDescent() const { return fFace.descent; }
    std::int32_t GetPosUnderline() const { return fFace.posUnderline; }

    // ------------------------------------------------------------ data
    // Binds the text (rules of the name's leading mark); each part undoable.
    void SetData(TKELFillType type, const std::string& name, const std::string& format);
    // Stores a binding as given, without reading marks.
    void SetBinding(TKELFillType type, const std::string& field, const std::string& format);
    void FillData(bool update) override;
    TKELFillType FillType() const override { return fFace.fillType; }
    const std::string& FillName() const override { return fFace.field; }
    std::string SymFillName() const { return TextFields::MarkedName(fFace.fillType, fFace.field); }
    const std::string& GetFormat() const { return fFace.format; }
    bool GetIsData() const override { return fFace.IsBound(); }

    // ------------------------------------------------------- item contract
    // The anchor in the surface's device units.
    Types::TPoint2D Position(const Types::TLVXBaseDraw& drw) const;
    void UpdateBounds() override;
    Types::TKELBase CenterPoint() const override;
    void CheckFit(std::int64_t& minX, std::int64_t& maxX, std::int64_t& minY, std::int64_t& maxY) const override;
    bool CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                    Types::TKELRef& ref) const override;
    // The anchor (the alignment point of the turned box).
    std::int64_t GetRefX(std::int32_t i) const override;
    std::int64_t GetRefY(std::int32_t i) const override;
    // Point 2 derives from point 1: never swapped.
    void CheckPosition() override {}

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // The frame (when filled or stroked), then one <text> at the computed
    // baseline, turned and compressed like the item.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                  double factor, bool withIds) const override;

    void RestoreColor(std::uint16_t index, Types::TAlphaColor color) override;
    void RestoreBaseValue(std::uint16_t index, std::int64_t value) override;
    void RestoreBool(std::uint16_t index, bool value) override;
    void RestoreEnum(std::uint16_t index, std::int32_t value) override;
    void RestoreText(std::uint16_t index, const std::string& value) override;
    void RestoreFloat(std::uint16_t index, double value) override;

protected:
    void IniText();
    // Anchor, drawing scale and the padded box: the frame at the anchor.
    Types::TKELRect Box() const;
    std::int64_t Scale() const;
    // The measured size a record stores through point 2, until the host
    // measures again: a drawing read without the host's fonts keeps its box.
    void MeasureFromPoints();
    bool WriteSvgFrameOf(std::vector<std::string>& body, const Utils::TSvgLengths& lengths, bool withIds) const;

    TTextFace fFace;
    Types::TAlphaColor fBackColor = Types::kOpaqueWhite;
    bool fFill = false;
    std::string fText;
    std::int32_t fWidth = 0;
    std::int32_t fHeight = 0;
    float fScaleX = 1.0f;
    std::string dText;
    std::int32_t fDispWidth = 0;
};

}  // namespace Kel::Text
