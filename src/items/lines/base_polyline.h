#pragma once

// An open chain of vertices (item kind itPolyLine) that may carry a
// terminator at its first and at its last vertex. The item's colour and pen
// width are its stroke; each terminator has its own type, fill colour and
// size (base units, always within 0.5 mm ... 50 mm).
//
// The host derives its own class and paints it, terminators included, with
// the values stored here. Ownership as for every item: the document owns it
// from construction to deletion.

#include <cstdint>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/export.h"
#include "core/term_type.h"
#include "document/base_item.h"

namespace Kel::Base {

class LAVIX_API TLVXBasePolyLine : public TLVXBaseItem {
public:
    // The point count of a binary item record is 16-bit; a polyline never
    // grows beyond what its record can hold.
    static constexpr std::int32_t kMaxVertices = 32767;

    // No vertices.
    explicit TLVXBasePolyLine(TLVXBaseLabel* owner);
    // `count` vertices at the origin; a count outside 0 ... kMaxVertices raises.
    TLVXBasePolyLine(TLVXBaseLabel* owner, std::int32_t count);
    TLVXBasePolyLine(TLVXBaseLabel* owner, TLVXLayer* layer, std::int32_t count);

    // ----------------------------------------------------------- properties
    Types::TKELineType GetLineType() const { return fLineType; }
    virtual void SetLineType(Types::TKELineType value);
    Types::TKELTermType GetFromType() const { return fFromType; }
    virtual void SetFromType(Types::TKELTermType value);
    Types::TKELTermType GetToType() const { return fToType; }
    virtual void SetToType(Types::TKELTermType value);
    Types::TAlphaColor GetFromColor() const { return fFromColor; }
    virtual void SetFromColor(Types::TAlphaColor value);
    Types::TAlphaColor GetToColor() const { return fToColor; }
    virtual void SetToColor(Types::TAlphaColor value);
    // Terminator sizes in millimetres.
    float GetSizeFrom() const { return static_cast<float>(fSizeFrom) / 1000.0f; }
    virtual void SetSizeFrom(float mm);
    float GetSizeTo() const { return static_cast<float>(fSizeTo) / 1000.0f; }
    virtual void SetSizeTo(float mm);
    // Terminator sizes in base units.
    std::int32_t BaseSizeFrom() const { return fSizeFrom; }
    void SetBaseSizeFrom(std::int32_t value);
    std::int32_t BaseSizeTo() const { return fSizeTo; }
    void SetBaseSizeTo(std::int32_t value);
    void SetAngle(Types::TKELAngle angle) override;

    // -------------------------------------------------------------- vertices
    // Appends a vertex given in the document's unit.
    void AddPoint(float x, float y);
    // Recomputes the bounding rectangle.
    void Update() { UpdateBounds(); }
    // Inserts (x, y) itself into the segment within gap of it; false when
    // no segment is that near.
    bool InsertPoint(std::int64_t x, std::int64_t y, std::int64_t gap) override;

    // ------------------------------------------------------- item contract
    bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) override;
    bool SearchRect(const Types::TKELRect& rect, bool intersect) const override;
    // The mean of the vertices; (0, 0) without vertices.
    Types::TKELBase CenterPoint() const override;
    void CheckFit(std::int64_t& minX, std::int64_t& maxX, std::int64_t& minY, std::int64_t& maxY) const override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // Appends a <polyline> element and one element per terminator to body;
    // defs stay untouched.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                          double factor, bool withIds) const override;

    void RestoreColor(std::uint16_t index, Types::TAlphaColor color) override;
    void RestoreBaseValue(std::uint16_t index, std::int64_t value) override;
    void RestoreEnum(std::uint16_t index, std::int32_t value) override;

protected:
    Types::TKELTermType fFromType = Types::TKELTermType::ttNone;
    Types::TKELTermType fToType = Types::TKELTermType::ttNone;
    Types::TAlphaColor fFromColor;
    Types::TAlphaColor fToColor;
    std::int32_t fSizeFrom;
    std::int32_t fSizeTo;
    Types::TKELineType fLineType = Types::TKELineType::iiSolid;

private:
    void InitDefaults(std::int32_t count);
};

}  // namespace Kel::Base
