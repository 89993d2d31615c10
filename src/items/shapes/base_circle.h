#pragma once

// A circle (item kind itCircle) inscribed in the bounding square of its two
// points. The item's colour and pen width are its outline; the back colour
// fills it when it is filled.
//
// The host derives its own class and paints it. Ownership as for every item:
// the document owns it from construction to deletion.

#include <cstdint>
#include <string>
#include <vector>

#include "core/export.h"
#include "items/shapes/base_round.h"

namespace Kel::Base {

class LAVIX_API TLVXBaseCircle : public TLVXBaseRound {
public:
    explicit TLVXBaseCircle(TLVXBaseLabel* owner);
    TLVXBaseCircle(TLVXBaseLabel* owner, TLVXLayer* layer);

    // The radius, taken from the box's width; the setters square the box
    // round the centre (undoable as one position change).
    std::int64_t GetBaseRadio() const { return fBaseRadioX; }
    void SetBaseRadio(std::int64_t value);
    float GetRadio() const;  // document unit
    virtual void SetRadio(float value);

    bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) override;
    bool SearchRect(const Types::TKELRect& rect, bool intersect) const override;
    // snCenter as every round shape; snTangent on the outline.
    bool CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                    Types::TKELRef& ref) const override;
    TItemGeometry Geometry() const override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // Appends one <circle> element to body; defs stay untouched.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                          double factor, bool withIds) const override;
};

}  // namespace Kel::Base
