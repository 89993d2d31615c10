#pragma once

// Point records. All are plain values: copied, never shared.

#include <cstdint>

#include "core/export.h"
#include "core/units.h"

namespace Kel::Types {

class TLVXBaseDraw;

// The point of an item, in base units (micrometres, y down). All item
// geometry is arrays of it.
struct LAVIX_API TKELPto {
    std::int64_t bX = 0;
    std::int64_t bY = 0;

    constexpr TKELPto() = default;
    constexpr TKELPto(std::int64_t x, std::int64_t y) : bX(x), bY(y) {}
    friend constexpr bool operator==(const TKELPto&, const TKELPto&) = default;

    // In a display unit.
    float GetX(TKELUnits unit) const noexcept;
    float GetY(TKELUnits unit) const noexcept;
    void SetX(float value, TKELUnits unit) noexcept;
    void SetY(float value, TKELUnits unit) noexcept;
    void Define(float x, float y, TKELUnits unit) noexcept;
    void SetValues(float x, float y, TKELUnits unit) noexcept { Define(x, y, unit); }
    void Move(float dx, float dy, TKELUnits unit) noexcept;

    // In base units.
    constexpr void DefineBase(std::int64_t x, std::int64_t y) noexcept { bX = x, bY = y; }
    constexpr void SetBase(std::int64_t x, std::int64_t y) noexcept { bX = x, bY = y; }
    constexpr void SetBaseX(std::int64_t x) noexcept { bX = x; }
    constexpr void SetBaseY(std::int64_t y) noexcept { bY = y; }
    constexpr void BaseMove(std::int64_t dx, std::int64_t dy) noexcept { bX += dx, bY += dy; }
    constexpr void Reset() noexcept { bX = 0, bY = 0; }
    constexpr bool SamePto(std::int64_t x, std::int64_t y) const noexcept { return bX == x && bY == y; }
    constexpr void SetValue(const TKELPto& other) noexcept { *this = other; }

    // From a device value at a resolution: round(value * 25400 / dpi).
    void SetDpIBaseX(float value, std::int32_t dpi) noexcept;
    void SetDpIBaseY(float value, std::int32_t dpi) noexcept;
    // A base value to device units at a resolution: round(value * dpi / 25400).
    static std::int32_t GetDraw(std::int32_t value, std::int32_t dpi) noexcept;

    // To device units through a drawing surface (see TLVXBaseDraw).
    float DrawX(const TLVXBaseDraw& drw) const noexcept;
    float DrawY(const TLVXBaseDraw& drw) const noexcept;
    std::int32_t PrintX(const TLVXBaseDraw& drw) const noexcept;
    std::int32_t PrintY(const TLVXBaseDraw& drw) const noexcept;
    float DrawGapX(std::int32_t gap, const TLVXBaseDraw& drw) const noexcept;
    float DrawGapY(std::int32_t gap, const TLVXBaseDraw& drw) const noexcept;
};

// A point with arithmetic, used by rectangles.
struct LAVIX_API TKELPto64 {
    std::int64_t X = 0;
    std::int64_t Y = 0;

    constexpr TKELPto64() = default;
    constexpr TKELPto64(std::int64_t x, std::int64_t y) : X(x), Y(y) {}
    friend constexpr bool operator==(const TKELPto64&, const TKELPto64&) = default;
    constexpr TKELPto64 operator+(const TKELPto64& p) const { return {X + p.X, Y + p.Y}; }
    constexpr TKELPto64 operator-(const TKELPto64& p) const { return {X - p.X, Y - p.Y}; }
    constexpr TKELPto64 Add(const TKELPto64& p) const { return *this + p; }
    constexpr TKELPto64 Subtract(const TKELPto64& p) const { return *this - p; }
    constexpr void Offset(std::int64_t dx, std::int64_t dy) { X += dx, Y += dy; }
    constexpr void Offset(const TKELPto64& p) { Offset(p.X, p.Y); }
    constexpr void SetLocation(std::int64_t x, std::int64_t y) { X = x, Y = y; }
    static constexpr TKELPto64 Zero() { return {}; }
    constexpr bool IsZero() const { return X == 0 && Y == 0; }

    // Euclidean distance.
    double Distance(const TKELPto64& p) const noexcept;
    // atan2(Y - p.Y, X - p.X) in radians.
    float Angle(const TKELPto64& p) const noexcept;
    // True when radius >= the distance from point to center.
    static bool PointInCircle(const TKELPto64& point, const TKELPto64& center,
                              std::int64_t radius) noexcept;
};

// A small integer pair.
struct LAVIX_API TKELk {
    std::int32_t bX = 0;
    std::int32_t bY = 0;

    constexpr void Reset() { bX = 0, bY = 0; }
    constexpr void SetBase(std::int32_t x, std::int32_t y) { bX = x, bY = y; }
    constexpr void SetValue(const TKELk& other) { *this = other; }
    friend constexpr bool operator==(const TKELk&, const TKELk&) = default;
};

// A point that can be marked as absent.
struct LAVIX_API TKELBPoint {
    std::int64_t X = 0;
    std::int64_t Y = 0;
    bool IsValid = false;

    constexpr TKELBPoint() = default;
    constexpr TKELBPoint(std::int64_t x, std::int64_t y, bool valid = true)
        : X(x), Y(y), IsValid(valid) {}
    // A 32-bit integer point converts implicitly (and is valid).
    constexpr TKELBPoint(const TKELk& p) : X(p.bX), Y(p.bY), IsValid(true) {}  // NOLINT

    static constexpr TKELBPoint Valid(std::int64_t x, std::int64_t y) { return {x, y, true}; }
    constexpr void InValid() { IsValid = false; }

    constexpr TKELBPoint operator+(const TKELBPoint& p) const { return {X + p.X, Y + p.Y, IsValid}; }
    constexpr TKELBPoint operator-(const TKELBPoint& p) const { return {X - p.X, Y - p.Y, IsValid}; }
    constexpr TKELBPoint operator-() const { return {-X, -Y, IsValid}; }
    // Each coordinate times the factor, rounded (halves to even).
    TKELBPoint operator*(float factor) const noexcept;
    friend TKELBPoint operator*(float factor, const TKELBPoint& p) noexcept { return p * factor; }
    // Times the single-precision reciprocal; a factor of 0 leaves the point unchanged.
    TKELBPoint operator/(float factor) const noexcept;
    // Coordinates equal as doubles within a relative tolerance of 1e-12.
    bool operator==(const TKELBPoint& p) const noexcept;
};

// A device-space point.
struct TKELSPoint {
    float X = 0;
    float Y = 0;
    friend constexpr bool operator==(const TKELSPoint&, const TKELSPoint&) = default;
};

// A base pair with paper-millimetre accessors.
struct LAVIX_API TKELBase {
    std::int64_t X = 0;
    std::int64_t Y = 0;

    // The paper millimetres of a true-size coordinate at drawing scale 1:scale.
    double MMX(std::int64_t scale) const noexcept;
    double MMY(std::int64_t scale) const noexcept;
};

// Two points: a start and an inner (or cross) point.
struct TKELPtoCr {
    std::int64_t bX = 0;
    std::int64_t bY = 0;
    std::int64_t iX = 0;
    std::int64_t iY = 0;

    constexpr void SetBase(std::int64_t x, std::int64_t y, std::int64_t ix, std::int64_t iy) {
        bX = x, bY = y, iX = ix, iY = iy;
    }
};

// One pointer position held three ways: base units, integer device, float device.
struct TKELActPto {
    std::int64_t bX = 0;
    std::int64_t bY = 0;
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    float sX = 0;
    float sY = 0;

    constexpr void DefineBase(std::int64_t x, std::int64_t y) { bX = x, bY = y; }
    constexpr void DefineInt(std::int32_t x, std::int32_t y) { iX = x, iY = y; }
    constexpr void DefineSingle(float x, float y) { sX = x, sY = y; }
    constexpr void Reset() { *this = TKELActPto{}; }
};

}  // namespace Kel::Types
