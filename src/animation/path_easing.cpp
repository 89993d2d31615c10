/*
 * Shapes linear progress with one of five fixed curves and inverts them numerically; both
 * functions clamp their input to [0, 1], so out-of-range progress pins to an end.
 */
#include "animation/path_easing.h"

#include <algorithm>

namespace Kel::PathAnimation {

double ApplyEasing(TPathEasing Easing, double T) {
    const double t = std::clamp(T, 0.0, 1.0);
    switch (Easing) {
        case TPathEasing::peLinear:
            return t;
        case TPathEasing::peEaseIn:
            return t * t;
        case TPathEasing::peEaseOut:
            return 1.0 - (1.0 - t) * (1.0 - t);
        case TPathEasing::peEaseInOut:
            if (t < 0.5) {
                return 2.0 * t * t;
            }
            // Second half of ease-in-out, mirrored from the first: at t = 0.5 both halves give
            // 0.5, so the curve has no jump.
            return 1.0 - (2.0 - 2.0 * t) * (2.0 - 2.0 * t) / 2.0;
        case TPathEasing::peSmoothStep:
            return t * t * (3.0 - 2.0 * t);
    }
    return t;
}

double InverseEasing(TPathEasing Easing, double P) {
    const double p = std::clamp(P, 0.0, 1.0);
    if (Easing == TPathEasing::peLinear) {
        return p;
    }
    double lo = 0.0;
    double hi = 1.0;
    // Each step halves [lo, hi] around the answer, which works because every curve is increasing;
    // for ease-in with p = 0.25 the first mid 0.5 eases to exactly 0.25, so hi drops to 0.5 and
    // later steps close in on it.
    for (int step = 0; step < kInverseEasingIterations; ++step) {
        const double mid = (lo + hi) / 2.0;
        if (p > ApplyEasing(Easing, mid)) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return (lo + hi) / 2.0;
}

}  // namespace Kel::PathAnimation
