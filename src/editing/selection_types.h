#pragma once

// Records of the selection: the handles the host draws and the editor drags,
// and the sides the alignment commands line items up on.

#include <cstdint>

#include "core/export.h"

namespace Kel::Base {
class TLVXBaseItem;
}

namespace Kel::Types {

// Kinds of handle. Ordinals are part of the host interface: append only.
enum class TKELSelType : std::uint8_t {
    stNone, stData, stPoint, stSizePoint, stFixedPoint, stPolyPoint, stBezier, stBezierCtrl, stSizeRectNW,
    stSizeRectN, stSizeRectNE, stSizeRectW, stSizeRectE, stSizeRectSW, stSizeRectS, stSizeRectSE, stFixedRect,
    stRefLine, stCenter, stCenterCircle, stRadio, stRadioX, stRadioY, stArcLink, stRect, stAlign, stArc,
    stDispWidth
};

// One handle: its kind, its item, its position in base units and two values
// the item kind keeps for itself (the point index for point handles).
struct LAVIX_API TKESelectionValue {
    TKELSelType SelType = TKELSelType::stNone;
    Base::TLVXBaseItem* Item = nullptr;
    std::int64_t X = 0;
    std::int64_t Y = 0;
    std::int64_t Value1 = 0;
    std::int64_t Value2 = 0;
};

enum class TKELObjectAlign : std::uint8_t { oaLeft, oaTop, oaRight, oaBottom };

}  // namespace Kel::Types
