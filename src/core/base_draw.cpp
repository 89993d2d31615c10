/*
 * Maps base coordinates and millimetre sizes to device units through a TLVXBaseDraw. Base
 * coordinates are divided by the effective scale times base units per inch and multiplied by the
 * axis DPI. The paint path forms the quotient first in double, while the print and Utils paths
 * multiply in 64-bit integers and divide once, so the two routes can differ in the last digits.
 */
#include "core/base_draw.h"

#include <algorithm>

#include "core/points.h"
#include "core/rounding.h"
#include "core/units.h"

namespace Kel {

namespace {

using Types::kBasePerInch;
using Types::TLVXBaseDraw;

double DeviceSpan(const TLVXBaseDraw& drw) noexcept {
    // The effective scale is at least 1, so this denominator is never zero.
    return static_cast<double>(drw.EffectiveScale()) * static_cast<double>(kBasePerInch);
}

// Quotient first: the form used for painting on screen.
float QuotientFirst(std::int64_t base, std::int32_t dpi, const TLVXBaseDraw& drw) noexcept {
    return static_cast<float>(static_cast<double>(base) / DeviceSpan(drw) * dpi);
}

// Product first, as a 64-bit integer: the form used for printing.
double ProductFirst(std::int64_t base, std::int32_t dpi, const TLVXBaseDraw& drw) noexcept {
    // base × dpi is exact as a 64-bit integer while it stays in range; base 25400, dpi 96 and
    // scale 1 give 2438400 / 25400 = 96.
    return static_cast<double>(base * static_cast<std::int64_t>(dpi)) / DeviceSpan(drw);
}

float MMToDevice(float mm, std::int32_t dpi) noexcept {
    // Uses 25.4 mm per inch, so 25.4 mm at 96 DPI gives 96 device units.
    return static_cast<float>(static_cast<double>(mm) * dpi / 25.4);
}

std::int32_t ToInt32(std::int64_t v) noexcept {
    // Clamps before narrowing, so a value beyond the 32-bit range saturates at INT32_MIN or
    // INT32_MAX instead of wrapping.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

namespace Types {

float TLVXBaseDraw::GetDrawX(std::int64_t base) const noexcept { return QuotientFirst(base, fDpix, *this); }
float TLVXBaseDraw::GetDrawY(std::int64_t base) const noexcept { return QuotientFirst(base, fDpiy, *this); }
float TLVXBaseDraw::BasePtoX(float mm) const noexcept { return MMToDevice(mm, fDpix); }
float TLVXBaseDraw::BasePtoY(float mm) const noexcept { return MMToDevice(mm, fDpiy); }
float TLVXBaseDraw::DrawBasePtoX(float mm) const noexcept { return std::max(1.0f, BasePtoX(mm)); }
float TLVXBaseDraw::DrawBasePtoY(float mm) const noexcept { return std::max(1.0f, BasePtoY(mm)); }

std::int32_t TLVXBaseDraw::PrintBasePtoX(float mm) const noexcept {
    return mm == 0.0f ? 0 : ToInt32(Utils::Round(static_cast<double>(mm) * fDpix / 25.4));
}
std::int32_t TLVXBaseDraw::PrintBasePtoY(float mm) const noexcept {
    return mm == 0.0f ? 0 : ToInt32(Utils::Round(static_cast<double>(mm) * fDpiy / 25.4));
}

float TKELPto::DrawX(const TLVXBaseDraw& drw) const noexcept { return drw.GetDrawX(bX); }
float TKELPto::DrawY(const TLVXBaseDraw& drw) const noexcept { return drw.GetDrawY(bY); }
std::int32_t TKELPto::PrintX(const TLVXBaseDraw& drw) const noexcept { return Utils::PrintFromBaseX(bX, drw); }
std::int32_t TKELPto::PrintY(const TLVXBaseDraw& drw) const noexcept { return Utils::PrintFromBaseY(bY, drw); }
float TKELPto::DrawGapX(std::int32_t gap, const TLVXBaseDraw& drw) const noexcept {
    // The gap is in base units and is added before mapping, so it scales with the drawing scale
    // just like the coordinate.
    return drw.GetDrawX(bX + gap);
}
float TKELPto::DrawGapY(std::int32_t gap, const TLVXBaseDraw& drw) const noexcept {
    return drw.GetDrawY(bY + gap);
}

}  // namespace Types

namespace Utils {

float DrawFromBaseX(std::int64_t base, const Types::TLVXBaseDraw& drw) noexcept {
    // Multiplies first like the print path but stays an unrounded float, unlike
    // TLVXBaseDraw::GetDrawX, which divides first.
    return static_cast<float>(ProductFirst(base, drw.fDpix, drw));
}
float DrawFromBaseY(std::int64_t base, const Types::TLVXBaseDraw& drw) noexcept {
    return static_cast<float>(ProductFirst(base, drw.fDpiy, drw));
}
std::int32_t PrintFromBaseX(std::int64_t base, const Types::TLVXBaseDraw& drw) noexcept {
    return ToInt32(Round(ProductFirst(base, drw.fDpix, drw)));
}
std::int32_t PrintFromBaseY(std::int64_t base, const Types::TLVXBaseDraw& drw) noexcept {
    return ToInt32(Round(ProductFirst(base, drw.fDpiy, drw)));
}
float BasePtoX(float mm, const Types::TLVXBaseDraw& drw) noexcept { return drw.DrawBasePtoX(mm); }
float BasePtoY(float mm, const Types::TLVXBaseDraw& drw) noexcept { return drw.DrawBasePtoY(mm); }

}  // namespace Utils

}  // namespace Kel
