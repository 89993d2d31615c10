#pragma once

// A straight segment between two points (item kind itLine): point 1 is the
// start, point 2 the end; the item's colour and pen width are its stroke.
//
// The host derives its own class and paints it with the colour, pen width
// and line type stored here. Ownership as for every item: the document owns
// it from construction to deletion.

#include <cstdint>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/export.h"
#include "document/base_item.h"

namespace Kel::Base {

class LAVIX_API TLVXBaseLine : public TLVXBaseItem {
public:
    explicit TLVXBaseLine(TLVXBaseLabel* owner);
    TLVXBaseLine(TLVXBaseLabel* owner, TLVXLayer* layer);

    Types::TKELineType GetLineType() const { return fLineType; }
    virtual void SetLineType(Types::TKELineType value);
    void SetAngle(Types::TKELAngle angle) override;

    bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) override;
    bool SearchRect(const Types::TKELRect& rect, bool intersect) const override;
    // The segment's midpoint.
    Types::TKELBase CenterPoint() const override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // Appends one <line> element to body; defs stay untouched.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                          double factor, bool withIds) const override;

    void RestoreEnum(std::uint16_t index, std::int32_t value) override;

protected:
    Types::TKELineType fLineType = Types::TKELineType::iiSolid;
};

}  // namespace Kel::Base
