/*
 * Bookkeeping for the snap marker and link ends. TKELRef compares each found point with the last
 * one so that a repeated hit requests no redraw. SetLast records what was drawn for the next
 * comparison.
 */
#include "core/refs.h"

#include "core/base_draw.h"

namespace Kel::Types {

float TKELRefLine::DrawX1(const TLVXBaseDraw& drw) const noexcept { return drw.GetDrawX(bX1); }
float TKELRefLine::DrawY1(const TLVXBaseDraw& drw) const noexcept { return drw.GetDrawY(bY1); }
float TKELRefLine::DrawX2(const TLVXBaseDraw& drw) const noexcept { return drw.GetDrawX(bX2); }
float TKELRefLine::DrawY2(const TLVXBaseDraw& drw) const noexcept { return drw.GetDrawY(bY2); }

void TKELRef::Reset(bool all) noexcept {
    bX = bY = lbX = lbY = -1;
    pX = pY = lpX = lpY = -1;
    fType = TKERefType::rtyRect;
    link = false;
    drawed = false;
    if (all) draw = false;
}

void TKELRef::FindRef(TKERefType type) noexcept {
    // Same base point as last time: only the shape and the link flag change, and draw keeps its
    // value.
    if (lbX == bX && lbY == bY) {
        fType = type;
        link = true;
        return;
    }
    lbX = bX;
    lbY = bY;
    draw = true;
    fType = type;
    link = true;
}

// lpX is -1 after Reset, so no position counts as the same until SetLast has run.
bool TKELRef::SamePoint() const noexcept { return lpX != -1 && pX == lpX && pY == lpY; }

void TKELRef::SetLast() noexcept {
    lpX = pX;
    lpY = pY;
    oType = fType;
    drawed = true;
}

void TKELink::Reset(bool drawToo, bool ini) noexcept {
    ID = 0;
    bX = -1;
    bY = -1;
    if (ini) {
        PosFrom = -1;
        PosTo = -1;
    }
    if (drawToo) draw = false;
}

void TKELink::SetPos(std::int16_t pos) noexcept {
    // Later calls overwrite PosTo; only Reset with ini clears PosFrom again.
    if (PosFrom == -1) {
        PosFrom = pos;
    } else {
        PosTo = pos;
    }
}

}  // namespace Kel::Types
