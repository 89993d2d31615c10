#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "core/export.h"
#include "core/points.h"

namespace Kel::Types {

// A rectangle in base units. Right and Bottom are exclusive for point
// containment; an empty rectangle has Right <= Left or Bottom <= Top.
struct LAVIX_API TKELRect {
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Right = 0;
    std::int64_t Bottom = 0;

    constexpr TKELRect() = default;
    constexpr TKELRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
        : Left(left), Top(top), Right(right), Bottom(bottom) {}
    constexpr TKELRect(const TKELPto64& topLeft, std::int32_t width, std::int32_t height)
        : Left(topLeft.X), Top(topLeft.Y), Right(topLeft.X + width), Bottom(topLeft.Y + height) {}
    friend constexpr bool operator==(const TKELRect&, const TKELRect&) = default;

    // All sides 0, and all sides -1 (the "no rectangle" marker).
    static constexpr TKELRect Empty() { return {}; }
    static constexpr TKELRect EmptyRect() { return {-1, -1, -1, -1}; }

    constexpr TKELPto64 TopLeft() const { return {Left, Top}; }
    constexpr TKELPto64 BottomRight() const { return {Right, Bottom}; }
    constexpr void SetTopLeft(const TKELPto64& p) { Left = p.X, Top = p.Y; }
    constexpr void SetBottomRight(const TKELPto64& p) { Right = p.X, Bottom = p.Y; }

    constexpr std::int64_t GetWidth() const { return Right - Left; }
    constexpr std::int64_t GetHeight() const { return Bottom - Top; }
    constexpr void SetWidth(std::int64_t w) { Right = Left + w; }
    constexpr void SetHeight(std::int64_t h) { Bottom = Top + h; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }

    constexpr bool Contains(std::int64_t x, std::int64_t y) const {
        return Left <= x && x < Right && Top <= y && y < Bottom;
    }
    constexpr bool Contains(const TKELPto64& p) const { return Contains(p.X, p.Y); }
    constexpr bool Contains(const TKELPto& p) const { return Contains(p.bX, p.bY); }
    // The other rectangle lies inside, edges included.
    constexpr bool Contains(const TKELRect& r) const {
        return Left <= r.Left && r.Right <= Right && Top <= r.Top && r.Bottom <= Bottom;
    }
    // Touching edges do not intersect.
    constexpr bool IntersectsWith(const TKELRect& r) const {
        return Left < r.Right && Right > r.Left && Top < r.Bottom && Bottom > r.Top;
    }

    // The overlap of a and b; an empty overlap gives all zeros and false.
    static bool IntersectRect(TKELRect& result, const TKELRect& a, const TKELRect& b) noexcept;
    // a widened by b when b is not empty; an empty result gives all zeros and false.
    static bool UnionRect(TKELRect& result, const TKELRect& a, const TKELRect& b) noexcept;
    static TKELRect Intersect(const TKELRect& a, const TKELRect& b) noexcept;
    static TKELRect Union(const TKELRect& a, const TKELRect& b) noexcept;
    // The smallest rectangle holding every point (edges included);
    // EmptyRect() when there is none.
    static TKELRect ExtentOf(std::span<const TKELPto> points) noexcept;
    TKELRect operator*(const TKELRect& r) const noexcept { return Intersect(*this, r); }
    TKELRect operator+(const TKELRect& r) const noexcept { return Union(*this, r); }

    constexpr void Inflate(std::int64_t dx, std::int64_t dy) { Inflate(dx, dy, dx, dy); }
    constexpr void Inflate(std::int64_t dl, std::int64_t dt, std::int64_t dr, std::int64_t db) {
        Left -= dl, Top -= dt, Right += dr, Bottom += db;
    }
    constexpr void Offset(std::int64_t dx, std::int64_t dy) {
        Left += dx, Right += dx, Top += dy, Bottom += dy;
    }
    constexpr void NormalizeRect() {
        if (Left > Right) std::swap(Left, Right);
        if (Top > Bottom) std::swap(Top, Bottom);
    }
};

}  // namespace Kel::Types
