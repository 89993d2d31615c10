#pragma once

// The flowchart element (item kind itFlow): a box carrying one of the
// fifteen flow outlines, a plain or two-colour fill, an offset shadow, a
// block of text and the numbered connection positions that links attach to.
// The item's colour and pen width are the outline's stroke; its back colour
// fills it when it is filled.
//
// The host derives its own class and paints it. It also lays the text out:
// it measures the lines and writes their placements and the font metrics
// back here; the engine only keeps and saves them. Ownership as for every
// item: the document owns it from construction to deletion.

#include <cstdint>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/enums.h"
#include "core/export.h"
#include "core/flow_type.h"
#include "document/base_item.h"
#include "document/interfaces.h"
#include "items/flow/flow_gradient.h"
#include "items/flow/flow_outline.h"
#include "persistence/font_record.h"

namespace Kel::Base {

// One laid-out line of a flow shape's text: the characters FromPos ... ToPos
// (1-based, both included, counted in characters, not bytes) whose baseline
// starts at (BaseX, BaseY) in base units.
struct LAVIX_API TxtLines {
    std::int32_t FromPos = 0;
    std::int32_t ToPos = 0;
    std::int64_t BaseX = 0;
    std::int64_t BaseY = 0;
    bool operator==(const TxtLines&) const = default;
};

class LAVIX_API TLVXBaseFlow : public TLVX2DItem, public IKELLink {
public:
    static constexpr float kMinInterline = 0.2f;
    static constexpr float kMaxInterline = 4.0f;
    static constexpr Types::TAlphaColor kSilver = 0xFFC0C0C0u;

    explicit TLVXBaseFlow(TLVXBaseLabel* owner);
    TLVXBaseFlow(TLVXBaseLabel* owner, TLVXLayer* layer);

    // ----------------------------------------------------------- properties
    F2d::TKELFlowType GetFlowType() const { return fFlowType; }
    virtual void SetFlowType(F2d::TKELFlowType value);
    Types::TKELineType GetLineType() const { return fLineType; }
    virtual void SetLineType(Types::TKELineType value);
    Types::TKELHorzAlign GetHorzAlign() const { return fHorzAlign; }
    virtual void SetHorzAlign(Types::TKELHorzAlign value);
    Types::TKELVertAlign GetVertAlign() const { return fVertAlign; }
    virtual void SetVertAlign(Types::TKELVertAlign value);
    TKELGradient GetGradient() const { return fGradient; }
    virtual void SetGradient(TKELGradient value);

    const std::string& GetText() const { return fText; }
    virtual void SetText(const std::string& value);
    const std::string& GetFontName() const { return fFont.Name; }
    virtual void SetFontName(const std::string& value);

    Types::TAlphaColor GetFontColor() const { return fFont.Color; }
    virtual void SetFontColor(Types::TAlphaColor value);
    Types::TAlphaColor GetShadowColor() const { return fShadowColor; }
    virtual void SetShadowColor(Types::TAlphaColor value);
    Types::TAlphaColor GetGradColor() const { return fGradColor; }
    virtual void SetGradColor(Types::TAlphaColor value);

    bool GetBold() const { return fFont.Bold; }
    virtual void SetBold(bool value);
    bool GetItalic() const { return fFont.Italic; }
    virtual void SetItalic(bool value);
    bool GetUnderline() const { return fFont.Underline; }
    virtual void SetUnderline(bool value);
    bool GetStrikeout() const { return fFont.Strikeout; }
    virtual void SetStrikeout(bool value);

    // Lengths in the document's display unit.
    float GetPaddingX() const;
    virtual void SetPaddingX(float value);
    float GetPaddingY() const;
    virtual void SetPaddingY(float value);
    float GetShadowDX() const;
    virtual void SetShadowDX(float value);
    float GetShadowDY() const;
    virtual void SetShadowDY(float value);
    float GetFontHeight() const;
    virtual void SetFontHeight(float value);
    // The same lengths in base units (the setters are undoable as well).
    std::int32_t GetBasePadX() const { return fPaddingX; }
    std::int32_t GetBasePadY() const { return fPaddingY; }
    std::int32_t GetBaseShadowDX() const { return fShadowDX; }
    std::int32_t GetBaseShadowDY() const { return fShadowDY; }
    std::int32_t GetBaseFontHeight() const { return fFont.Height; }
    const Types::TKELFont& GetFont() const { return fFont; }
    void SetBasePaddingX(std::int64_t value);
    void SetBasePaddingY(std::int64_t value);
    void SetBaseShadowDX(std::int64_t value);
    void SetBaseShadowDY(std::int64_t value);
    void SetBaseFontHeight(std::int64_t value);

    // The interline (line spacing factor), kept within 0.2 ... 4.0.
    float GetScale() const { return fInterline; }
    float GetInterline() const { return fInterline; }
    virtual void SetScaleX(float value);

    // ------------------------------------------------ what the host writes back
    const std::vector<TxtLines>& TextPoints() const { return aTxtPoints; }
    void SetTextPoints(std::vector<TxtLines> lines) { aTxtPoints = std::move(lines); }
    std::int32_t GetAscent() const { return fAscent; }
    std::int32_t GetDescent() const { return fDescent; }
    std::int32_t GetPosUnderline() const { return fPosUnderline; }
    void SetFontMetrics(std::int32_t ascent, std::int32_t descent, std::int32_t posUnderline);
    double GetRatio() const { return fRatio; }
    void SetRatio(double value) { fRatio = value; }

    // -------------------------------------------------------------- geometry
    // The corners as they stand (point 1, point 2).
    FlowShape::TFlowBox Box() const;
    // The figures of the current flow type.
    std::vector<FlowShape::TFlowFigure> Outline() const;
    // Whether the flow type offers the connection position.
    bool HasLinkPosition(std::int16_t position) const;

    // ------------------------------------------------------------ link target
    // A position the type does not offer gives the centre of the box, so that
    // a link naming a stale position still ends on the shape.
    Types::TKELBase LinkPoint(std::int16_t position) const override;
    std::int32_t LinkItemID() const override { return fInID; }
    bool CheckLink(std::int64_t x, std::int64_t y, Types::TKELink& link) override;

    // ------------------------------------------------------- item contract
    // The centre of the bounding rectangle.
    Types::TKELBase CenterPoint() const override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // Appends the outline element (and for ftPredefined its two inner lines)
    // and one <text> element per laid-out line to body; defs stay untouched.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                          double factor, bool withIds) const override;

    void RestoreColor(std::uint16_t index, Types::TAlphaColor color) override;
    void RestoreBaseValue(std::uint16_t index, std::int64_t value) override;
    void RestoreBool(std::uint16_t index, bool value) override;
    void RestoreEnum(std::uint16_t index, std::int32_t value) override;
    void RestoreText(std::uint16_t index, const std::string& value) override;
    void RestoreFloat(std::uint16_t index, double value) override;

protected:
    // Sets every field of the shape to its default.
    void IniFlow();

    std::int32_t fShadowDX = 0;
    std::int32_t fShadowDY = 0;
    std::int32_t fPaddingX = 0;
    std::int32_t fPaddingY = 0;
    Types::TAlphaColor fShadowColor = kSilver;
    F2d::TKELFlowType fFlowType = F2d::TKELFlowType::ftTerminator;
    Types::TKELineType fLineType = Types::TKELineType::iiSolid;
    Types::TKELHorzAlign fHorzAlign = Types::TKELHorzAlign::haCenter;
    Types::TKELVertAlign fVertAlign = Types::TKELVertAlign::vaTop;
    static constexpr std::int32_t kDefaultFontHeight = 5000;
    Types::TKELFont fFont{.Height = kDefaultFontHeight};
    TKELGradient fGradient = TKELGradient::grNone;
    Types::TAlphaColor fGradColor = 0;
    std::int32_t fAscent = 0;
    std::int32_t fDescent = 0;
    std::int32_t fPosUnderline = 0;
    double fRatio = 1.0;
    std::string fText;
    std::vector<TxtLines> aTxtPoints;
    float fInterline = 1.0f;
    // Scratch values of the host's text and connection-point computation.
    std::int32_t fLineSize = 0;
    double fAngleLine = 0.0;
    Types::TKELBase fPointLine;

private:
    void SetRecordedLength(std::uint16_t index, std::int32_t& field, std::int64_t value);
    void SetRecordedBool(std::uint16_t index, bool& field, bool value);
    void SetRecordedText(std::uint16_t index, std::string& field, const std::string& value);
};

}  // namespace Kel::Base
