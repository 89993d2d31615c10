#pragma once

// A pie slice (item kind itSector) of the circle inscribed in the bounding
// square of its two points. Angles are degrees in the drawing's y-down frame
// (growing clockwise on screen): the start lies in −359 ... 360 and the
// sweep in 0 ... 360 − |start|. The item's colour and pen width are its
// outline; the back colour fills it when it is filled.
//
// The host derives its own class and paints it. Ownership as for every item:
// the document owns it from construction to deletion.

#include <cstdint>
#include <string>
#include <vector>

#include "core/export.h"
#include "items/shapes/base_round.h"

namespace Kel::Base {

class LAVIX_API TLVXBaseSector : public TLVXBaseRound {
public:
    explicit TLVXBaseSector(TLVXBaseLabel* owner);
    TLVXBaseSector(TLVXBaseLabel* owner, TLVXLayer* layer);

    // The radius, taken from the box's width; the setters square the box
    // round the centre (undoable as one position change).
    std::int64_t GetBaseRadio() const { return fBaseRadioX; }
    void SetBaseRadio(std::int64_t value);
    float GetRadio() const;  // document unit
    virtual void SetRadio(float value);

    // StartAngle: limited to −359 ... 360.
    float GetAngleStart() const { return fAngleStart; }
    virtual void SetAngleStart(float degrees);
    // SweepAngle: 0 for a negative value, at most 360 − |start|.
    float GetAngleGap() const { return fAngleGap; }
    virtual void SetAngleGap(float degrees);
    // The start angle corrected for the item's quarter-turn rotation.
    float GetCalcStart() const { return fCalcStart; }

    void SetAngle(Types::TKELAngle angle) override;
    void RotateLeft() override;
    void RotateRight() override;

    // The circle's test on the whole circle: the angular range is not consulted.
    bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) override;
    bool SearchRect(const Types::TKELRect& rect, bool intersect) const override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // Appends one <path> element (a <circle> for a full turn) to body; defs
    // stay untouched.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                          double factor, bool withIds) const override;

    void RestoreFloat(std::uint16_t index, double value) override;

protected:
    float fAngleStart = 0;
    float fAngleGap = 0;
    float fCalcStart = 0;

private:
    void CalcStart();
};

}  // namespace Kel::Base
