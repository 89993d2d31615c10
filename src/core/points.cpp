/*
 * Point types keep their coordinates in integer base units. The float accessors convert through
 * GetValue and SetValue, device pixels convert through kBasePerInch and a dpi, and millimetres
 * convert through kBasePerMM and a scale. Distances and angles are computed in double from the
 * integer coordinates.
 */
#include "core/points.h"

#include <algorithm>
#include <cmath>

#include "core/rounding.h"

namespace Kel::Types {

float TKELPto::GetX(TKELUnits unit) const noexcept { return Utils::GetValue(bX, unit); }
float TKELPto::GetY(TKELUnits unit) const noexcept { return Utils::GetValue(bY, unit); }
void TKELPto::SetX(float value, TKELUnits unit) noexcept { bX = Utils::SetValue(value, unit); }
void TKELPto::SetY(float value, TKELUnits unit) noexcept { bY = Utils::SetValue(value, unit); }

void TKELPto::Define(float x, float y, TKELUnits unit) noexcept {
    SetX(x, unit);
    SetY(y, unit);
}

// The delta is converted on its own, then added to the stored base value.
void TKELPto::Move(float dx, float dy, TKELUnits unit) noexcept {
    bX += Utils::SetValue(dx, unit);
    bY += Utils::SetValue(dy, unit);
}

namespace {
std::int64_t DeviceToBase(float value, std::int32_t dpi) noexcept {
    // dpi 0 maps every value to 0 instead of dividing. At 96 dpi, 96 pixels is one inch, which is
    // kBasePerInch base units.
    if (dpi == 0) return 0;
    return Utils::Round(static_cast<double>(value) * kBasePerInch / dpi);
}
}  // namespace

void TKELPto::SetDpIBaseX(float value, std::int32_t dpi) noexcept { bX = DeviceToBase(value, dpi); }
void TKELPto::SetDpIBaseY(float value, std::int32_t dpi) noexcept { bY = DeviceToBase(value, dpi); }

std::int32_t TKELPto::GetDraw(std::int32_t value, std::int32_t dpi) noexcept {
    // Inverse of DeviceToBase: base units go back to whole device pixels at dpi.
    return static_cast<std::int32_t>(
        Utils::Round(static_cast<double>(value) * dpi / static_cast<double>(kBasePerInch)));
}

double TKELPto64::Distance(const TKELPto64& p) const noexcept {
    return std::hypot(static_cast<double>(X - p.X), static_cast<double>(Y - p.Y));
}

float TKELPto64::Angle(const TKELPto64& p) const noexcept {
    // Direction in radians from p to this point.
    return static_cast<float>(std::atan2(static_cast<double>(Y - p.Y), static_cast<double>(X - p.X)));
}

bool TKELPto64::PointInCircle(const TKELPto64& point, const TKELPto64& center,
                              std::int64_t radius) noexcept {
    // Points exactly on the rim count as inside.
    return static_cast<double>(radius) >= point.Distance(center);
}

TKELBPoint TKELBPoint::operator*(float factor) const noexcept {
    return {Utils::Round(static_cast<double>(X) * factor), Utils::Round(static_cast<double>(Y) * factor),
            IsValid};
}

TKELBPoint TKELBPoint::operator/(float factor) const noexcept {
    // A zero factor returns the point unchanged. Otherwise the coordinates are multiplied by the
    // float reciprocal, and IsValid is kept.
    if (factor == 0.0f) return *this;
    const float reciprocal = 1.0f / factor;
    return {Utils::Round(static_cast<double>(X) * reciprocal),
            Utils::Round(static_cast<double>(Y) * reciprocal), IsValid};
}

namespace {
bool NearlyEqual(double a, double b) noexcept {
    constexpr double kRelative = 1e-12;
    // The tolerance is relative: two zeros compare equal, but 0 and 1 differ, since the allowance
    // scales with the larger magnitude.
    return std::fabs(a - b) <= kRelative * std::max(std::fabs(a), std::fabs(b));
}
}  // namespace

bool TKELBPoint::operator==(const TKELBPoint& p) const noexcept {
    return NearlyEqual(static_cast<double>(X), static_cast<double>(p.X)) &&
           NearlyEqual(static_cast<double>(Y), static_cast<double>(p.Y));
}

double TKELBase::MMX(std::int64_t scale) const noexcept {
    // A zero scale gives 0 rather than dividing by zero.
    return scale == 0 ? 0.0 : static_cast<double>(X) / (static_cast<double>(scale) * kBasePerMM);
}

double TKELBase::MMY(std::int64_t scale) const noexcept {
    return scale == 0 ? 0.0 : static_cast<double>(Y) / (static_cast<double>(scale) * kBasePerMM);
}

}  // namespace Kel::Types
