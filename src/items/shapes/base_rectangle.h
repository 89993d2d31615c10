#pragma once

// An axis-aligned rectangle (item kind itRectangle) between two opposite
// corners, optionally with rounded corners. The item's colour and pen width
// are its border; the back colour fills it when it is filled.
//
// The host derives its own class and paints it. Ownership as for every item:
// the document owns it from construction to deletion.

#include <cstdint>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/export.h"
#include "document/base_item.h"

namespace Kel::Base {

class LAVIX_API TLVXBaseRectangle : public TLVX2DItem {
public:
    explicit TLVXBaseRectangle(TLVXBaseLabel* owner);
    TLVXBaseRectangle(TLVXBaseLabel* owner, TLVXLayer* layer);

    Types::TKELineType GetLineType() const { return fLineType; }
    virtual void SetLineType(Types::TKELineType value);
    // Corner radius in the document's unit; the setter limits it to half the
    // rectangle's height (and to 0 from below).
    float GetRadio() const;
    virtual void SetRadio(float value);
    // Corner radius in base units, without the height limit.
    std::int32_t GetBaseRadio() const { return fRadio; }
    void SetBaseRadio(std::int32_t value);
    // Corner radius in paper millimetres; 0 for square corners.
    double GetMMRadio() const;

    bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) override;
    bool CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                    Types::TKELRef& ref) const override;
    // The centre of the bounding rectangle.
    Types::TKELBase CenterPoint() const override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // Appends one <rect> element to body; defs stay untouched.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                          double factor, bool withIds) const override;

    void RestoreBaseValue(std::uint16_t index, std::int64_t value) override;
    void RestoreEnum(std::uint16_t index, std::int32_t value) override;

protected:
    std::int32_t fRadio = 0;
    Types::TKELineType fLineType = Types::TKELineType::iiSolid;

private:
    // The radius in base units that SetRadio stores for a value in the
    // document's unit.
    std::int32_t LimitedRadio(double value) const;
};

}  // namespace Kel::Base
