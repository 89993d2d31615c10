#pragma once

// The common ground of the shapes held by their bounding box (circle,
// ellipse, sector): a dash pattern, and the centre and radii cached from the
// box's two corners on every bounds update.
//
// centre = point 1 + (point 2 − point 1) div 2 per axis;
// radius = |point 2 − point 1| div 2 per axis.

#include <cstdint>

#include "core/enums.h"
#include "core/export.h"
#include "document/base_item.h"

namespace Kel::Base {

class LAVIX_API TLVXBaseRound : public TLVX2DItem {
public:
    Types::TKELineType GetLineType() const { return fLineType; }
    virtual void SetLineType(Types::TKELineType value);

    // The cached centre in base units and in the document's unit. The
    // setters move the item (undoable as one position change).
    std::int64_t GetBaseCenterX() const { return fBaseX; }
    std::int64_t GetBaseCenterY() const { return fBaseY; }
    void SetBaseCenter(std::int64_t x, std::int64_t y);
    float GetCenterX() const;
    float GetCenterY() const;
    virtual void SetCenterX(float value);
    virtual void SetCenterY(float value);

    // Recomputes the bounds, then the centre and radii.
    void UpdateBounds() override;
    Types::TKELBase CenterPoint() const override;
    // snCenter: the centre, marked as a circle.
    bool CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                    Types::TKELRef& ref) const override;

    void RestoreEnum(std::uint16_t index, std::int32_t value) override;

protected:
    TLVXBaseRound(TLVXBaseLabel* owner, Types::TKELItemType type);
    TLVXBaseRound(TLVXBaseLabel* owner, Types::TKELItemType type, TLVXLayer* layer);

    // Puts the box round the current centre with the given radii (negative
    // values count as 0), undoable as one position change.
    void SetBaseRadii(std::int64_t rx, std::int64_t ry);
    // The circle hit test on the circle of radius fBaseRadioX: a filled,
    // visibly coloured shape is hit inside, any other on its outline.
    bool PickCircle(std::int64_t x, std::int64_t y, std::int64_t gap) const;
    // Crossing selection: the bounds meet rect and the filled ellipse of the
    // given radii touches it.
    bool CrossesEllipse(const Types::TKELRect& rect, std::int64_t rx, std::int64_t ry) const;

    Types::TKELineType fLineType = Types::TKELineType::iiSolid;
    std::int64_t fBaseX = 0;
    std::int64_t fBaseY = 0;
    std::int64_t fBaseRadioX = 0;
    std::int64_t fBaseRadioY = 0;
};

}  // namespace Kel::Base
