#pragma once

// A dimension (item kind itDim): a measured distance, radius, diameter or
// angle shown with extension lines, a dimension line, heads and a caption,
// all in the look of a dimension style of the document.
//
// Points (ten):
// - linear kinds: 1 and 2 the measured points; 3 and 4 where the extension
//   lines start, 9 and 10 where they end; 5 and 6 the ends of the dimension
//   line; 7 its middle; 8 the point that gave the side and the distance.
// - radial and diametral kinds: 1 the centre (for dmtDiameter1 a point on
//   the circle), 2 the measured point on the circle; 5 and 6 the ends of the
//   dimension line (heads at the circle); 7 where the caption sits.
// - dmtAngle: 8 the vertex, 1 and 2 a point on each leg; 5 and 6 the ends of
//   the dimension arc on the legs, 7 its middle; 3, 4, 9, 10 the extension
//   lines that carry a leg out to the arc.
//
// The value is measured in true size (base units are true-size
// micrometres at any drawing scale) and shown in the document's unit; the
// style's sizes are paper sizes and grow with the drawing scale.

#include <cstdint>
#include <string>
#include <vector>

#include "core/export.h"
#include "document/base_item.h"

namespace Kel::Base {
class TLVXDimStyle;
}

namespace Kel::Line {

// Stored in files by ordinal: append only.
enum class TKEDimType : std::uint8_t {
    dmtHorz, dmtVert, dmtAligned, dmtRadial1, dmtRadial2, dmtDiameter1, dmtDiameter2, dmtAngle
};

class LAVIX_API TLVXBaseDim : public Base::TLVXBaseItem {
public:
    TLVXBaseDim(Base::TLVXBaseLabel* owner, TKEDimType dimType = TKEDimType::dmtAligned);
    TLVXBaseDim(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer, TKEDimType dimType = TKEDimType::dmtAligned);

    // ---------------------------------------------------------- construction
    // A linear dimension of a and b whose dimension line passes through
    // `side` (horizontal and vertical kinds measure along their axis).
    void DefineLinear(const Types::TKELPto& a, const Types::TKELPto& b, const Types::TKELPto& side);
    // A radial or diametral dimension of the circle about `centre` through
    // `onCircle`.
    void DefineRadial(const Types::TKELPto& centre, const Types::TKELPto& onCircle);
    // An angle between the legs from `vertex` through a and through b,
    // measured on the side of `side`, whose distance from the vertex is the
    // radius of the dimension arc.
    void DefineAngle(const Types::TKELPto& vertex, const Types::TKELPto& a, const Types::TKELPto& b,
                     const Types::TKELPto& side);
    // Recomputes the construction points from the defining ones (after a
    // style change, a move of a measured point or reading).
    void Rebuild();

    // ------------------------------------------------------------ properties
    TKEDimType GetDimType() const { return fDimType; }
    void SetDimType(TKEDimType value);
    // The style in effect: the document's style of the stored identifier,
    // else its active style (never nullptr while the document has one).
    Base::TLVXDimStyle* GetDimStyle() const;
    std::int16_t GetIdDim() const { return fIdDim; }
    void SetDimStyle(const Base::TLVXDimStyle* style);
    bool GetDimExt() const { return fDimExt; }
    void SetDimExt(bool value);
    bool GetTextMeasure() const { return fTextMeasure; }
    void SetTextMeasure(bool value);
    const std::string& GetText() const { return fText; }
    void SetText(const std::string& value);
    // The caption as shown.
    const std::string& GetDisplayText() const { return fDText; }
    float GetTextAngle() const { return fAngleText; }
    double GetRatio() const { return fRatio; }
    void SetRatio(double value) { fRatio = value > 0 ? value : 1.0; }
    // The measured value in the document's unit (degrees for an angle).
    double MeasuredValue() const;
    // Measured by the host's caption layout and stored here.
    void SetCaptionWidth(std::int32_t width) { fTxtWidth = width > 0 ? width : 0; }
    std::int32_t GetTxtWidth() const { return fTxtWidth; }
    std::int32_t fTxtX = 0, fTxtY = 0, fPTxtX = 0, fPTxtY = 0;

    // --------------------------------------------------------- item contract
    void CalcValues(std::int16_t mode) override;
    void UpdateBounds() override;
    bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) override;
    bool CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                    Types::TKELRef& ref) const override;
    void CheckFit(std::int64_t& minX, std::int64_t& maxX, std::int64_t& minY, std::int64_t& maxY) const override;
    Types::TKELBase CenterPoint() const override;
    void Move(float dx, float dy, Types::TKELMoveOpt option) override;
    void RotateLeft() override;
    void RotateRight() override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // Extension lines, the dimension line or arc, the heads and the caption.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                  double factor, bool withIds) const override;

    void RestoreBaseValue(std::uint16_t index, std::int64_t value) override;
    void RestoreBool(std::uint16_t index, bool value) override;
    void RestoreEnum(std::uint16_t index, std::int32_t value) override;
    void RestoreText(std::uint16_t index, const std::string& value) override;
    void PointsRestored() override;

    bool IsLinear() const;
    bool IsRadial() const;

private:
    // A paper length of the style in true-size base units.
    std::int64_t Paper(std::int64_t paperBase) const;
    void BuildLinear(double offset);
    void BuildRadial();
    void BuildAngle(double radius);
    // The caption's anchor and angle, from the dimension line.
    void PlaceCaption();

    TKEDimType fDimType = TKEDimType::dmtAligned;
    bool fDimExt = false;
    bool fTextMeasure = true;
    std::string fText;
    std::string fDText;
    std::int16_t fIdDim = 0;
    bool fCalcBusy = false;
    std::int32_t fTxtWidth = 0;
    float fAngleText = 0.0f;
    double fRatio = 1.0;
};

}  // namespace Kel::Line
