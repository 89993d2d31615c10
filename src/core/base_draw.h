#pragma once

// The drawing surface handed to every paint, print and positioning call.
// The engine never paints; it only maps base units to the host's device
// units through this object. The engine reads fDpix, fDpiy, fDrawScale,
// fState, aRow and aCol; the remaining fields travel with the object for the
// host's own painting code.

#include <cstdint>

#include "core/enums.h"
#include "core/export.h"

namespace Kel::Types {

class LAVIX_API TLVXBaseDraw {
public:
    float fFX = 0;
    float fFY = 0;
    float fSC = 0;
    std::int32_t fDX = 0;
    std::int32_t fDY = 0;
    float fDSX = 0;
    float fDSY = 0;
    std::int32_t fDpix = 0;   // device units per inch along x, zoom included
    std::int32_t fDpiy = 0;
    std::int32_t fPageX = 0;  // page size in device units
    std::int32_t fPageY = 0;
    double fBDpix = 0;        // resolution of a background bitmap
    double fBDpiy = 0;
    float fMMyToPto = 0;
    // Denominator N of the drawing scale 1:N. Must be at least 1; a value
    // below 1 is mapped as 1 so that no mapping divides by zero.
    std::int64_t fDrawScale = 0;
    TKELDrawState fState = TKELDrawState::dsLabel;
    bool fShowDispWidthHandle = false;
    std::int16_t aRow = 0;  // label position now being painted
    std::int16_t aCol = 0;

    float DSX() const { return fDSX; }
    void SetDSX(float v) { fDSX = v; }
    float DSY() const { return fDSY; }
    void SetDSY(float v) { fDSY = v; }
    std::int32_t Dpix() const { return fDpix; }
    void SetDpix(std::int32_t v) { fDpix = v; }
    std::int32_t Dpiy() const { return fDpiy; }
    void SetDpiy(std::int32_t v) { fDpiy = v; }
    std::int32_t PageX() const { return fPageX; }
    void SetPageX(std::int32_t v) { fPageX = v; }
    std::int32_t PageY() const { return fPageY; }
    void SetPageY(std::int32_t v) { fPageY = v; }
    double BDpix() const { return fBDpix; }
    void SetBDpix(double v) { fBDpix = v; }
    double BDpiy() const { return fBDpiy; }
    void SetBDpiy(double v) { fBDpiy = v; }
    float MMyToPto() const { return fMMyToPto; }
    void SetMMyToPto(float v) { fMMyToPto = v; }
    std::int64_t DrawScale() const { return fDrawScale; }
    void SetDrawScale(std::int64_t v) { fDrawScale = v; }
    TKELDrawState State() const { return fState; }
    void SetState(TKELDrawState v) { fState = v; }

    // A bare base coordinate to float device units: base / (S * 25400) * D,
    // the quotient formed first in double precision.
    float GetDrawX(std::int64_t base) const noexcept;
    float GetDrawY(std::int64_t base) const noexcept;

    // Millimetre sizes (pen widths, font heights) to device units: mm * D / 25.4.
    float BasePtoX(float mm) const noexcept;
    float BasePtoY(float mm) const noexcept;
    // The same, never less than 1.0: a hair line still paints one device unit.
    float DrawBasePtoX(float mm) const noexcept;
    float DrawBasePtoY(float mm) const noexcept;
    // Rounded (halves to even); exactly 0 gives 0.
    std::int32_t PrintBasePtoX(float mm) const noexcept;
    std::int32_t PrintBasePtoY(float mm) const noexcept;

    // The drawing scale as used by the mappings (at least 1).
    std::int64_t EffectiveScale() const noexcept { return fDrawScale < 1 ? 1 : fDrawScale; }
};

}  // namespace Kel::Types

namespace Kel::Utils {

// (base * D) / (S * 25400) with the product formed as a 64-bit integer first.
LAVIX_API float DrawFromBaseX(std::int64_t base, const Types::TLVXBaseDraw& drw) noexcept;
LAVIX_API float DrawFromBaseY(std::int64_t base, const Types::TLVXBaseDraw& drw) noexcept;
// round((base * D) / (S * 25400)), the product formed as a 64-bit integer first.
LAVIX_API std::int32_t PrintFromBaseX(std::int64_t base, const Types::TLVXBaseDraw& drw) noexcept;
LAVIX_API std::int32_t PrintFromBaseY(std::int64_t base, const Types::TLVXBaseDraw& drw) noexcept;
// mm * D / 25.4, never less than 1.0.
LAVIX_API float BasePtoX(float mm, const Types::TLVXBaseDraw& drw) noexcept;
LAVIX_API float BasePtoY(float mm, const Types::TLVXBaseDraw& drw) noexcept;

}  // namespace Kel::Utils
