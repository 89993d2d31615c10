#pragma once

#include <cstdint>
#include <string>

#include "core/export.h"

namespace Kel::Types {

// Kinds of drawing items. Stored in files by ordinal: append only.
enum class TKELItemType : std::uint8_t {
    itUndefined, itPoint, itLine, itArrowLine, itPolyLine, itArc, itRectangle, itPolygon,
    itCircle, itEllipse, itText, itPara, itBarcode, itPDF417, itDataMatrix, itQRCode, itImage,
    itFlow, itLink, itTable, itPolyText, itRank, itNutriScore, itLevel, itSymbol, itBezier,
    itDim, itSector, itPackage, itRichText
};

}  // namespace Kel::Types

namespace Kel::Utils {

// Display name of an item kind ("Line", "Polyline", ...); "None" for a value
// outside the enumeration.
LAVIX_API std::string NameItem(Types::TKELItemType type);
// Defining points a new item of that kind starts with; 0 means points are
// added one by one. 1 for a value outside the enumeration.
LAVIX_API std::int32_t NumPointsItem(Types::TKELItemType type) noexcept;

}  // namespace Kel::Utils
