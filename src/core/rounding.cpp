/*
 * Integer rounding modes for converting doubles, all clamped to the int64 range by one saturating
 * cast.
 */
#include "core/rounding.h"

#include <cmath>
#include <limits>

namespace Kel::Utils {

namespace {

constexpr double kInt64Limit = 9223372036854775808.0;  // 2^63

std::int64_t Saturate(double integral) noexcept {
    if (std::isnan(integral)) return 0;
    // 2^63 itself is out of range but -2^63 fits, hence >= above and < here. NaN fails both tests,
    // so it is caught first.
    if (integral >= kInt64Limit) return std::numeric_limits<std::int64_t>::max();
    if (integral < -kInt64Limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(integral);
}

}  // namespace

std::int64_t Round(double value) noexcept {
    // Written out rather than relying on the floating-point environment's
    // rounding mode, which a host may have changed.
    double floor = std::floor(value);
    double diff = value - floor;
    if (diff > 0.5) {
        floor += 1.0;
    } else if (diff == 0.5 && std::fmod(floor, 2.0) != 0.0) {
        floor += 1.0;
    }
    return Saturate(floor);
}

std::int64_t MathRound(double value) noexcept {
    return Saturate(value >= 0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5));
}

std::int64_t KERound(double value) noexcept {
    // Example: 2.5 gives 3, but -2.7 gives -2.
    double t = std::trunc(value);
    return Saturate(value - t >= 0.5 ? t + 1.0 : t);
}

std::int64_t Trunc(double value) noexcept { return Saturate(std::trunc(value)); }

}  // namespace Kel::Utils
