#pragma once

// A chain of cubic Bézier segments (item kind itBezier) with a terminator at
// each open end. The points are the start, then per segment two control
// points and an end point (3k + 1 in all). Point editing inserts and deletes
// single points, so a chain may carry a trailing partial segment; it is
// neither hit-tested, snapped to nor written until it is complete.
//
// The item's colour and pen width are its stroke; a filled curve is closed
// by the chord from its last drawn point to its first and filled with the
// back colour. The host derives its own class and paints it. Ownership as
// for every item: the document owns it from construction to deletion.

#include <cstdint>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/export.h"
#include "core/term_type.h"
#include "document/base_item.h"

namespace Kel::Base {

class LAVIX_API TLVXBaseBezier : public TLVX2DItem {
public:
    // No points.
    explicit TLVXBaseBezier(TLVXBaseLabel* owner);
    TLVXBaseBezier(TLVXBaseLabel* owner, TLVXLayer* layer);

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
    // Terminator sizes in millimetres, kept within 0.5 ... 50 mm.
    float GetSizeFrom() const { return static_cast<float>(fSizeFrom) / 1000.0f; }
    virtual void SetSizeFrom(float mm);
    float GetSizeTo() const { return static_cast<float>(fSizeTo) / 1000.0f; }
    virtual void SetSizeTo(float mm);
    // Terminator sizes in base units.
    std::int32_t BaseSizeFrom() const { return fSizeFrom; }
    void SetBaseSizeFrom(std::int32_t value);
    std::int32_t BaseSizeTo() const { return fSizeTo; }
    void SetBaseSizeTo(std::int32_t value);

    // Complete segments, and the 1-based index of the last point drawn
    // (0 without a complete segment).
    std::int32_t SegmentCount() const;
    std::int32_t LastDrawnPoint() const;

    // --------------------------------------------------------------- points
    // Inserts (x, y) itself after the point that starts the edge of the
    // control chain within gap of it; false when no edge is that near.
    bool InsertPoint(std::int64_t x, std::int64_t y, std::int64_t gap) override;
    // The inherited move, then the bounds.
    void Move(float dx, float dy, Types::TKELMoveOpt option) override;
    // Recomputes the bounding rectangle.
    void Update() { UpdateBounds(); }

    // ------------------------------------------------------- item contract
    bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) override;
    // snEnd: the first point, then the last point drawn.
    bool CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                    Types::TKELRef& ref) const override;
    // The mean of the points; (0, 0) without points.
    Types::TKELBase CenterPoint() const override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // Appends a <path> element and one element per terminator to body
    // (nothing without a complete segment); defs stay untouched.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                          double factor, bool withIds) const override;

    void RestoreColor(std::uint16_t index, Types::TAlphaColor color) override;
    void RestoreBaseValue(std::uint16_t index, std::int64_t value) override;
    void RestoreEnum(std::uint16_t index, std::int32_t value) override;

protected:
    Types::TKELineType fLineType = Types::TKELineType::iiSolid;
    Types::TKELTermType fFromType = Types::TKELTermType::ttNone;
    Types::TKELTermType fToType = Types::TKELTermType::ttNone;
    Types::TAlphaColor fFromColor;
    Types::TAlphaColor fToColor;
    std::int32_t fSizeFrom;
    std::int32_t fSizeTo;

private:
    void InitDefaults();
};

}  // namespace Kel::Base
