#pragma once

// What the closed shapes share about their own fields: undo indexes, the
// stroke and fill attributes of their SVG elements, the checks of values
// read from files and the terminator fields of the Bézier curve. Internal to
// the library.

#include <cstdint>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/enums.h"
#include "core/points.h"
#include "document/base_item.h"
#include "items/lines/line_fields.h"
#include "items/lines/svg_lengths.h"

namespace Kel::Json {
class TJsonObject;
}
namespace Kel::Persistence {
class TKELWriter;
class TKELReader;
}

namespace Kel::Base::ShapeFields {

// Property indexes handed to the undo commands (per command class). The
// line type and the terminators keep the indexes of the line kinds, so that
// a host's inspector treats a Bézier curve like a polyline.
inline constexpr std::uint16_t kEnumLineType = LineFields::kEnumLineType;
inline constexpr std::uint16_t kValueRadio = 2;     // rectangle corner radius
inline constexpr std::uint16_t kFloatStart = 0;     // sector start angle
inline constexpr std::uint16_t kFloatSweep = 1;     // sector sweep

// Free vertex counts (polygon, Bézier) are bounded by the 16-bit point count
// of the binary record.
inline constexpr std::int32_t kMaxVertices = 32767;

// Raises when a vertex count cannot be stored.
void CheckVertexCount(std::int64_t count, const char* kind);

// The mean of the points, as for the polyline.
using LineFields::MeanPoint;

// The line type stored under "LineType" of a JSON item object; raises a
// clear error naming the item for an ordinal outside the enumeration.
Types::TKELineType JsonLineType(const Json::TJsonObject& object, const char* kind);
// The line type of a binary record (Int32); raises for a bad ordinal.
Types::TKELineType ReadLineType(Persistence::TKELReader& reader, const char* kind);

// 32-bit floats of the binary records (IEEE 754, little-endian).
void WriteSingle(Persistence::TKELWriter& writer, float value);
float ReadSingle(Persistence::TKELReader& reader);

// ` stroke="…"`, the fill, ` stroke-width="…"` and the dash array, in the
// order every shape writes them.
std::string StyleAttributes(const TLVXBaseItem& item, Types::TAlphaColor backColor, bool filled,
                            Types::TKELineType lineType, const Utils::TSvgLengths& lengths);
// The opening of an element: "<tag", the identifier attribute or a blank.
std::string Open(const char* tag, const TLVXBaseItem& item, bool withIds);

// The terminator fields of an open curve, in the order of their records.
struct TTermFields {
    Types::TKELTermType& fFromType;
    Types::TKELTermType& fToType;
    Types::TAlphaColor& fFromColor;
    Types::TAlphaColor& fToColor;
    std::int32_t& fSizeFrom;
    std::int32_t& fSizeTo;
};
// The values of those fields, as read (checked) or to be written.
struct TTermValues {
    Types::TKELTermType fromType, toType;
    Types::TAlphaColor fromColor, toColor;
    std::int32_t sizeFrom, sizeTo;
    void AssignTo(const TTermFields& f) const;
};
// "FromType", "SizeFrom", "FromColor", "ToType", "SizeTo", "ToColor".
void WriteTermJson(Json::TJsonObject& object, const TTermValues& v);
// Raises for an unknown terminator before the caller assigns anything.
TTermValues ReadTermJson(const Json::TJsonObject& object, const char* kind);
// Start and end types (16-bit), colours (UInt32 ×2), sizes (Int32 ×2).
void WriteTermData(Persistence::TKELWriter& writer, const TTermValues& v);
TTermValues ReadTermData(Persistence::TKELReader& reader, const char* kind);

}  // namespace Kel::Base::ShapeFields
