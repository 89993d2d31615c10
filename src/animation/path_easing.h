#pragma once

#include "animation/path_types.h"
#include "core/export.h"

namespace Kel::PathAnimation {

// Number of bisection steps InverseEasing takes: enough for the result to be
// within 2^-49 of the exact inverse, far below anything visible.
inline constexpr int kInverseEasingIterations = 48;

// Maps linear progress to eased progress. T is clamped to [0, 1] first; every
// curve is increasing and maps 0 to 0 and 1 to 1.
LAVIX_API double ApplyEasing(TPathEasing Easing, double T);

// The linear progress whose eased value is P (P clamped to [0, 1]): exact for
// peLinear, found by bisection for the others.
LAVIX_API double InverseEasing(TPathEasing Easing, double P);

}  // namespace Kel::PathAnimation
