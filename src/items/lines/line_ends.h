#pragma once

// The stroke style and the two end terminators that arcs and arrow lines
// share with the polyline: line type, terminator types, fill colours and
// sizes, with their undoable setters, their undo hooks, and the pieces of
// the file records and of the SVG fragment that carry them. The records of
// the two kinds keep these fields in different places, so the pieces are
// separate calls rather than one block.

#include <cstdint>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/export.h"
#include "core/points.h"
#include "core/term_type.h"
#include "document/base_item.h"

namespace Kel::Utils {
class TSvgLengths;
}

namespace Kel::Line {

class LAVIX_API TLVXLineEnds : public Base::TLVXBaseItem {
public:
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
    // Terminator sizes in millimetres, clamped to 0.5 ... 50.
    float GetSizeFrom() const { return static_cast<float>(fSizeFrom) / 1000.0f; }
    virtual void SetSizeFrom(float mm);
    float GetSizeTo() const { return static_cast<float>(fSizeTo) / 1000.0f; }
    virtual void SetSizeTo(float mm);
    // The same in base units.
    std::int32_t BaseSizeFrom() const { return fSizeFrom; }
    void SetBaseSizeFrom(std::int32_t value);
    std::int32_t BaseSizeTo() const { return fSizeTo; }
    void SetBaseSizeTo(std::int32_t value);
    void SetAngle(Types::TKELAngle angle) override;

    void RestoreColor(std::uint16_t index, Types::TAlphaColor color) override;
    void RestoreBaseValue(std::uint16_t index, std::int64_t value) override;
    void RestoreEnum(std::uint16_t index, std::int32_t value) override;

protected:
    // Defaults from the document's settings.
    TLVXLineEnds(Base::TLVXBaseLabel* owner, Types::TKELItemType type, Base::TLVXLayer* layer);

    // ------------------------------------------------------------- records
    // "FromType", "SizeFrom", "FromColor", "ToType", "SizeTo", "ToColor".
    void WriteEndsJson(Json::TJsonObject& object) const;
    // The values of an item object, checked before anything is assigned.
    struct TEnds {
        Types::TKELineType lineType;
        Types::TKELTermType fromType, toType;
        Types::TAlphaColor fromColor, toColor;
        std::int32_t sizeFrom, sizeTo;
    };
    // Raises EKELError naming the item kind for an ordinal outside its
    // enumeration; a missing key reads as its format default.
    static TEnds ReadEndsJson(const Json::TJsonObject& object, const char* kind);
    // Binary: the terminator types (16-bit each), then separately the two
    // colours and the two sizes.
    void WriteEndTypes(Persistence::TKELWriter& writer) const;
    void WriteEndStyles(Persistence::TKELWriter& writer) const;
    static void ReadEndTypes(Persistence::TKELReader& reader, TEnds& ends, const char* kind);
    static void ReadEndStyles(Persistence::TKELReader& reader, TEnds& ends);
    static Types::TKELineType BinaryLineType(std::int32_t ordinal, const char* kind);
    void AssignEnds(const TEnds& ends);
    TEnds CurrentEnds() const;

    // Merges each end that has a terminator, widened by its size, into the
    // extent; -1 in an output means not yet set.
    void MergeEnds(const Types::TKELPto& from, const Types::TKELPto& to, std::int64_t& minX, std::int64_t& maxX,
                   std::int64_t& minY, std::int64_t& maxY) const;

    // The stroke attributes of the item: colour, width, dash pattern.
    std::string StrokeAttributes(const Utils::TSvgLengths& lengths) const;
    // The terminator elements: at `from` pointing away from `fromDir`, at
    // `to` pointing away from `toDir`.
    void WriteTerminators(std::vector<std::string>& body, const Utils::TSvgLengths& lengths,
                          const Types::TKELPto& from, const Types::TKELPto& fromDir, const Types::TKELPto& to,
                          const Types::TKELPto& toDir) const;

    Types::TKELTermType fFromType = Types::TKELTermType::ttNone;
    Types::TKELTermType fToType = Types::TKELTermType::ttNone;
    Types::TAlphaColor fFromColor;
    Types::TAlphaColor fToColor;
    std::int32_t fSizeFrom;
    std::int32_t fSizeTo;
    Types::TKELineType fLineType = Types::TKELineType::iiSolid;
};

}  // namespace Kel::Line
