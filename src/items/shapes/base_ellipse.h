#pragma once

// An axis-aligned ellipse (item kind itEllipse) inscribed in the bounding box
// of its two points. The item's colour and pen width are its outline; the
// back colour fills it when it is filled.
//
// The host derives its own class and paints it. Ownership as for every item:
// the document owns it from construction to deletion.

#include <cstdint>
#include <string>
#include <vector>

#include "core/export.h"
#include "items/shapes/base_round.h"

namespace Kel::Base {

class LAVIX_API TLVXBaseEllipse : public TLVXBaseRound {
public:
    explicit TLVXBaseEllipse(TLVXBaseLabel* owner);
    TLVXBaseEllipse(TLVXBaseLabel* owner, TLVXLayer* layer);

    // The radii in base units and in the document's unit; the setters put
    // the box round the centre (undoable as one position change).
    std::int64_t GetBaseRadioX() const { return fBaseRadioX; }
    std::int64_t GetBaseRadioY() const { return fBaseRadioY; }
    void SetBaseRadioX(std::int64_t value);
    void SetBaseRadioY(std::int64_t value);
    float GetRadioX() const;
    float GetRadioY() const;
    virtual void SetRadioX(float value);
    virtual void SetRadioY(float value);

    bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) override;
    bool SearchRect(const Types::TKELRect& rect, bool intersect) const override;
    TItemGeometry Geometry() const override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // Appends one <ellipse> element to body; defs stay untouched.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                          double factor, bool withIds) const override;
};

}  // namespace Kel::Base
