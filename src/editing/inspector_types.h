#pragma once

// The vocabulary of the property inspector: groups of properties, editor
// kinds, column placements and value lists. The ordinals travel to the host
// in the panel description: append only.

#include <cstdint>

#include "core/enum_set.h"

namespace Kel::Types {

// Groups shared by many kinds.
enum class TKELInsTypeBase : std::uint8_t {
    iyID, iyLayer, iyFont, iy1D, iy2D, iyBack, iyTwoPoint, iyPoint, iyBorder, iyAngle, iyData, iyRadio,
    iyCenter, iyAspect, iyFrame, iyMemo, iyPadding, iyAlignHorz, iyAlignHorzVert, iySize, iyWidthHeight,
    iyBackBarcode
};

// Groups of one kind or family.
enum class TKELInsType : std::uint8_t {
    iyLine, iyDataImage, iyBarcode, iyText, iyImage, iyEmdeded, iyLink, iyTable, iyPolyText, iyRank, iyLevel,
    iyNutriScore, iyArrowLine, iySymbol, iySector, iyDim, iyDimStyle, iyPackage
};

// The editor the host shows for one property.
enum class TKELInsProp : std::uint8_t {
    ipText, ipFloat, ipColor, ipBool, ipInt, ipImage, ipAlpha, ipCode, ipList, ipMemo, ipTable, ipPolyText,
    ipAlignHorz, ipAlignHorzVert, ipRank
};

// Column k of n of a property in its row.
enum class TKELInsCol : std::uint8_t {
    ic11, ic12, ic22, ic13, ic23, ic33, ic14, ic24, ic34, ic44, ic15, ic25, ic35, ic45, ic55, ic223
};

// The value lists an ipList property draws from.
enum class TKEListProp : std::uint8_t {
    lpLayer, lpFrame, lpLine, lpBarcode, lpFont, lpTerm, lpRank, lpRankPos, lpAngle, lpField, lpFieldImg,
    lpFilterImg, lpFieldInt, lpFieldNum, lpFieldTxt, lpMasterDetail, lpDetail, lpGridType, lpPolyText, lpLevel,
    lpTextPos, lpNutriVal, lpNutriType, lpDimStyle, lpBoxStyle
};

enum class TKEInspectorOption : std::uint8_t { ioEditTextOnCreate, ioMouseWheel, ioSelMapImage };

using TKELInsTypesBase = TEnumSet<TKELInsTypeBase>;
using TKELInsTypes = TEnumSet<TKELInsType>;

// Every group of either kind: what the document asks the selection for.
inline constexpr TKELInsTypesBase kAllInsTypesBase = TKELInsTypesBase::FromBits((std::uint64_t{1} << 22) - 1);
inline constexpr TKELInsTypes kAllInsTypes = TKELInsTypes::FromBits((std::uint64_t{1} << 18) - 1);

}  // namespace Kel::Types
