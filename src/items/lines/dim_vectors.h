#pragma once

// Small vector arithmetic in doubles shared by the dimension's construction
// and its placement helpers.

#include <cmath>

#include "core/rounding.h"
#include "core/points.h"

namespace Kel::Line::Detail {

struct TVec {
    double x = 0, y = 0;
};

// In doubles: points read from a file may lie anywhere in 64 bits, where
// their integer difference would overflow.
inline TVec Between(const Types::TKELPto& from, const Types::TKELPto& to) {
    return {static_cast<double>(to.bX) - static_cast<double>(from.bX),
            static_cast<double>(to.bY) - static_cast<double>(from.bY)};
}

// The unit vector, or (1, 0) for a zero vector: a degenerate dimension
// still has a direction to draw along.
inline TVec Unit(TVec v) {
    const double length = std::hypot(v.x, v.y);
    if (!(length > 0) || !std::isfinite(length)) return {1, 0};
    return {v.x / length, v.y / length};
}

inline Types::TKELPto Offset(const Types::TKELPto& p, TVec v, double distance) {
    return Types::TKELPto(p.bX + Utils::Round(v.x * distance), p.bY + Utils::Round(v.y * distance));
}

}  // namespace Kel::Line::Detail
