#pragma once

// A rectangle in single-precision device or millimetre units, for the float
// overloads of the placement operations. A plain value, like TKELRect, but
// with no containment rules of its own: callers normalise it when they need to.

namespace Kel::Types {

struct TRectF {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    constexpr TRectF() = default;
    constexpr TRectF(float left, float top, float right, float bottom)
        : Left(left), Top(top), Right(right), Bottom(bottom) {}
    friend constexpr bool operator==(const TRectF&, const TRectF&) = default;

    constexpr float Width() const { return Right - Left; }
    constexpr float Height() const { return Bottom - Top; }
};

}  // namespace Kel::Types
