#pragma once

// Records of the snapping and linking machinery.

#include <cstdint>

#include "core/enums.h"
#include "core/export.h"

namespace Kel::Types {

class TLVXBaseDraw;

// A reference segment (a snap guide line) in base units.
struct LAVIX_API TKELRefLine {
    std::int64_t bX1 = 0;
    std::int64_t bY1 = 0;
    std::int64_t bX2 = 0;
    std::int64_t bY2 = 0;

    constexpr void SetBase1(std::int64_t x, std::int64_t y) { bX1 = x, bY1 = y; }
    constexpr void SetBase2(std::int64_t x, std::int64_t y) { bX2 = x, bY2 = y; }
    constexpr void Reset() { *this = TKELRefLine{}; }

    float DrawX1(const TLVXBaseDraw& drw) const noexcept;
    float DrawY1(const TLVXBaseDraw& drw) const noexcept;
    float DrawX2(const TLVXBaseDraw& drw) const noexcept;
    float DrawY2(const TLVXBaseDraw& drw) const noexcept;
};

// The current snap reference: the found point in base units and the last one
// reported, their device positions, the marker shape now and last drawn.
struct LAVIX_API TKELRef {
    std::int64_t bX = -1;
    std::int64_t bY = -1;
    std::int64_t lbX = -1;
    std::int64_t lbY = -1;
    std::int32_t pX = -1;
    std::int32_t pY = -1;
    std::int32_t lpX = -1;
    std::int32_t lpY = -1;
    TKERefType fType = TKERefType::rtyRect;
    TKERefType oType = TKERefType::rtyRect;
    bool draw = false;    // the marker must be redrawn
    bool drawed = false;  // the marker is shown now
    bool link = false;    // a point was found

    // Every coordinate to -1, marker to a rectangle, `link` and `drawed` off;
    // `draw` off only when `all`.
    void Reset(bool all) noexcept;
    // Records a hit of the given marker shape.
    void FindRef(TKERefType type) noexcept;
    // A previous device position exists and equals the current one.
    bool SamePoint() const noexcept;
    // The current device position and marker become the drawn ones.
    void SetLast() noexcept;
};

// One end of a link being attached to a shape.
struct LAVIX_API TKELink {
    std::int32_t ID = 0;
    std::int16_t PosFrom = -1;
    std::int16_t PosTo = -1;
    std::int32_t bX = -1;
    std::int32_t bY = -1;
    std::int32_t sX = 0;
    std::int32_t sY = 0;
    bool draw = false;
    TKELinkType aType = TKELinkType::ltDirLine;

    // ID 0, bX and bY -1; the positions -1 only when `ini`; `draw` off only when `drawToo`.
    void Reset(bool drawToo, bool ini) noexcept;
    // Fills PosFrom first, PosTo once PosFrom is set.
    void SetPos(std::int16_t pos) noexcept;
};

}  // namespace Kel::Types
