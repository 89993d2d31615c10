#pragma once

// A closed chain of vertices (item kind itPolygon); the last vertex joins
// the first implicitly. The item's colour and pen width are its border; the
// back colour fills it when it is filled.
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

class LAVIX_API TLVXBasePolygon : public TLVX2DItem {
public:
    // No vertices.
    explicit TLVXBasePolygon(TLVXBaseLabel* owner);
    TLVXBasePolygon(TLVXBaseLabel* owner, TLVXLayer* layer);
    // `count` vertices at the origin; a count outside 0 ... 32767 raises.
    TLVXBasePolygon(TLVXBaseLabel* owner, std::int32_t count);
    TLVXBasePolygon(TLVXBaseLabel* owner, TLVXLayer* layer, std::int32_t count);

    Types::TKELineType GetLineType() const { return fLineType; }
    virtual void SetLineType(Types::TKELineType value);

    // Inserts (x, y) itself after the vertex that starts the edge within gap
    // of it (the closing edge included); false when no edge is that near.
    bool InsertPoint(std::int64_t x, std::int64_t y, std::int64_t gap) override;
    // The inherited move, then the bounds.
    void Move(float dx, float dy, Types::TKELMoveOpt option) override;
    // Recomputes the bounding rectangle.
    void Update() { UpdateBounds(); }

    // An edge within gap, or, with `flag` on a filled polygon, the inside
    // (even-odd rule).
    bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) override;
    // The mean of the vertices; (0, 0) without vertices.
    Types::TKELBase CenterPoint() const override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // Appends one <polygon> element to body; defs stay untouched.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                          double factor, bool withIds) const override;

    void RestoreEnum(std::uint16_t index, std::int32_t value) override;

protected:
    Types::TKELineType fLineType = Types::TKELineType::iiSolid;

private:
    void InitVertices(std::int32_t count);
};

}  // namespace Kel::Base
