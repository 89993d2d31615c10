#pragma once

#include <cstdint>
#include <string>

#include "core/enums.h"
#include "core/export.h"

namespace Kel::Base {

class TLVXBaseLabel;

// Label and paper geometry. Lengths are paper base units (micrometres on the
// paper); drawing coordinates are these values times the drawing scale.
class LAVIX_API TLVXMeasure {
public:
    explicit TLVXMeasure(TLVXBaseLabel* owner);
    void Assign(const TLVXMeasure& other);

    // Restores the label name, type, title block, plan number, inner circle,
    // drawing scale, format and unit flag to their defaults.
    void Reset();

    // A size of the given kind, multiplied by the drawing scale when scaled.
    std::int64_t GetSize(Types::TKELMeasureType type, bool scaled) const;

    // Lengths in the document's unit (restricted mode); negatives become 0.
    void SetWidth(float value);
    void SetHeight(float value);
    void SetMarLeft(float value);
    void SetMarTop(float value);
    void SetDiHor(float value);
    void SetDiVer(float value);
    void SetPaperWidth(float value);
    void SetPaperHeight(float value);
    float GetWidth() const;
    float GetHeight() const;
    float GetMarLeft() const;
    float GetMarTop() const;
    float GetDiHor() const;
    float GetDiVer() const;
    float GetPaperWidth() const;
    float GetPaperHeight() const;
    // The paper size in millimetres.
    void SetPaperSizeMM(double width, double height);
    void SetNuHor(std::int32_t value);
    void SetNuVer(std::int32_t value);

    // 1:n. Outside drawings (labelling, flow charts) the scale is always 1.
    void SetDrawScale(std::int64_t n);
    // The largest denominator for which paper coordinates fit in int64.
    std::int64_t MaxDrawScale() const;
    void SetContinousPaper(bool value);

    TLVXBaseLabel* fOwner;
    std::int32_t fHeight = 35000;
    std::int32_t fWidth = 60000;
    std::int32_t fMarLeft = 5000;
    std::int32_t fMarTop = 10000;
    std::int32_t fDiHor = 4000;
    std::int32_t fDiVer = 4000;
    std::int32_t fNuHor = 7;
    std::int32_t fNuVer = 3;
    std::int32_t fPaperHeight = 297000;
    std::int32_t fPaperWidth = 210000;
    std::int32_t fPaperSize = 9;
    std::int32_t fInnerCircle = 0;
    std::string fPaperName = "A4";
    std::string fLabelName;
    std::string fPromoter;
    std::string fAuthor;
    std::string fProject;
    std::string fTitle;
    std::string fDate;
    std::string fNote;
    std::int32_t fPlanNumber = 1;
    Types::TLavixType fLabelType = Types::TLavixType::ltRect;
    float fML = 5.0f;
    float fMT = 10.0f;
    float fDH = 4.0f;
    float fDV = 4.0f;
    bool fContinousPaper = false;
    std::int64_t fDrawScale = 1;
    std::string fFormat;
    bool fIncludeUnit = true;

private:
    void SetLength(std::int32_t& field, float value);
    float GetLength(std::int32_t field) const;
    void CheckScaleFits(std::int32_t paperWidth, std::int32_t paperHeight) const;
    void NotifyMeasure();
};

}  // namespace Kel::Base
