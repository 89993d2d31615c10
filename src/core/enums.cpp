/*
 * Converts quarter-turn angles to degrees and radians.
 */
#include "core/enums.h"

#include <numbers>

namespace Kel::Utils {

double DegAngle(Types::TKELAngle angle) noexcept {
    auto quarter = static_cast<unsigned>(angle);
    // Ordinals past ag270 give 0; ag180 (2) gives -180.
    return quarter < 4 ? -90.0 * quarter : 0.0;
}

double PrintAngle(Types::TKELAngle angle) noexcept {
    return DegAngle(angle) * std::numbers::pi / 180.0;
}

}  // namespace Kel::Utils
