#pragma once

// A straight line with a terminator at each end and an optional caption
// (item kind itArrowLine): a fixed text, a value bound to a data field, or
// the line's own measured length. Points: 1 start, 2 end, 3 and 4 the ends
// of the gap the caption leaves in the line when it sits in it (set by the
// host's caption layout, which also measures the caption).

#include <cstdint>
#include <string>
#include <vector>

#include "core/export.h"
#include "document/interfaces.h"
#include "document/print_info.h"
#include "items/lines/line_ends.h"
#include "persistence/font_record.h"

namespace Kel::Line {

class LAVIX_API TLVXBaseArrowLine : public TLVXLineEnds, public Base::IKELData {
public:
    // Caption heights in base units: at least 1 mm.
    static constexpr std::int32_t kMinFontHeight = 1000;
    static constexpr std::int32_t kDefaultFontHeight = 3500;

    explicit TLVXBaseArrowLine(Base::TLVXBaseLabel* owner);
    TLVXBaseArrowLine(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer);

    // -------------------------------------------------------------- caption
    const std::string& GetText() const { return fText; }
    void SetText(const std::string& value);
    // The caption as shown: the text, the bound value or the measured length.
    const std::string& GetDisplayText() const { return fDText; }
    const Types::TKELFont& GetFont() const { return fFont; }
    const std::string& GetFontName() const { return fFont.Name; }
    void SetFontName(const std::string& value);
    // Millimetres.
    float GetFontHeight() const { return static_cast<float>(fFont.Height) / 1000.0f; }
    void SetFontHeight(float mm);
    std::int32_t GetBaseFontHeight() const { return fFont.Height; }
    Types::TAlphaColor GetFontColor() const { return fFont.Color; }
    void SetFontColor(Types::TAlphaColor value);
    bool GetBold() const { return fFont.Bold; }
    void SetBold(bool value);
    bool GetItalic() const { return fFont.Italic; }
    void SetItalic(bool value);
    bool GetUnderline() const { return fFont.Underline; }
    void SetUnderline(bool value);
    // The strike-out flag is kept in files only; this setter does nothing.
    bool GetStrikeout() const { return fFont.Strikeout; }
    void SetStrikeout(bool) {}
    double GetScaleX() const { return 1.0; }
    Types::TKELTextPos GetTextPos() const { return fTextPos; }
    // tpHorz turns the caption to 0, tpVert to -pi/2; the others keep its angle.
    void SetTextPos(Types::TKELTextPos value);
    float GetTextAngle() const { return fAngleText; }
    void SetTextAngle(float radians);
    bool GetTextMeasure() const { return fTextMeasure; }
    void SetTextMeasure(bool value);
    double GetRatio() const { return fRatio; }
    void SetRatio(double value) { fRatio = value > 0 ? value : 1.0; }

    // ------------------------------------------------------- caption metrics
    // Measured by the host's layout (base units) and stored here.
    void SetCaptionMetrics(std::int32_t width, std::int32_t ascent, std::int32_t descent);
    std::int32_t GetTxtWidth() const { return fTxtWidth; }
    std::int32_t GetAscent() const { return fAscent; }
    std::int32_t GetDescent() const { return fDescent; }
    std::int32_t fTxtX = 0, fTxtY = 0, fPTxtX = 0, fPTxtY = 0;

    // ---------------------------------------------------------- data binding
    // A leading "@", "{", "~", "=" or "?" of the name selects the counter,
    // JSON, field, list or prompt binding; a name holding the message
    // table's "Unassign" removes the binding.
    void SetData(Base::TKELFillType type, const std::string& name, const std::string& format);
    // The binding in effect: none while the document's data are off.
    Base::TKELFillType FillType() const override;
    Base::TKELFillType StoredFillType() const { return fFillType; }
    const std::string& FillName() const override { return fField; }
    // The field name with the character that selects its binding.
    std::string SymFillName() const;
    const std::string& GetFormat() const { return fFormat; }
    bool GetIsData() const override;
    void FillData(bool update) override;
    void CalcValues(std::int16_t mode) override;

    // --------------------------------------------------------- item contract
    bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) override;
    void CheckFit(std::int64_t& minX, std::int64_t& maxX, std::int64_t& minY, std::int64_t& maxY) const override;
    Types::TKELBase CenterPoint() const override;
    void UpdateBounds() override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // The line (two pieces around a caption that sits in it), the heads and
    // the caption.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                  double factor, bool withIds) const override;

    void RestoreColor(std::uint16_t index, Types::TAlphaColor color) override;
    void RestoreBaseValue(std::uint16_t index, std::int64_t value) override;
    void RestoreBool(std::uint16_t index, bool value) override;
    void RestoreEnum(std::uint16_t index, std::int32_t value) override;
    void RestoreText(std::uint16_t index, const std::string& value) override;
    void RestoreFloat(std::uint16_t index, double value) override;

private:
    // The caption needs a new layout (and the displayed text a new value).
    void CaptionChanged();
    bool InLine() const;

    Types::TKELFont fFont{.Height = kDefaultFontHeight};
    std::string fText;
    std::string fDText;
    Types::TKELTextPos fTextPos = Types::TKELTextPos::tpAbove;
    bool fTextMeasure = false;
    std::string fField;
    std::string fFormat;
    Base::TKELFillType fFillType = Base::TKELFillType::ftNone;
    std::int32_t fAscent = 0;
    std::int32_t fDescent = 0;
    std::int32_t fTxtWidth = 0;
    double fRatio = 1.0;
    float fAngleText = 0.0f;
};

}  // namespace Kel::Line
