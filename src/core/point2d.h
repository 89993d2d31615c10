#pragma once

namespace Kel::Types {

// An exact geometry point in double precision, in whatever unit the caller uses.
struct TPoint2D {
    double X = 0.0;
    double Y = 0.0;

    constexpr TPoint2D() = default;
    constexpr TPoint2D(double x, double y) : X(x), Y(y) {}

    friend constexpr bool operator==(const TPoint2D&, const TPoint2D&) = default;
};

}  // namespace Kel::Types
