/*
 * Stateless numeric helpers over integer and float coordinates. Most round a double-precision
 * result back to whole units through the rounding helpers. The one parser throws EKELError instead
 * of returning a default.
 */
#include "core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/rounding.h"

namespace Kel::Utils {

std::int64_t Distance(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) noexcept {
    const std::int64_t dx = x2 - x1;
    const std::int64_t dy = y2 - y1;
    // An axis-aligned pair needs no root, so its distance is exact.
    if (dx == 0) return std::llabs(dy);
    if (dy == 0) return std::llabs(dx);
    // The sum of squares in integers is exact up to about 3e9 base units
    // (3 km); beyond that it is formed in double precision instead of overflowing.
    constexpr std::int64_t kExactLimit = 3'000'000'000LL;
    if (std::llabs(dx) < kExactLimit && std::llabs(dy) < kExactLimit)
        return Round(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    return Round(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
}

float Distance(float x1, float y1, float x2, float y2) noexcept {
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    if (dx == 0) return static_cast<float>(std::fabs(dy));
    if (dy == 0) return static_cast<float>(std::fabs(dx));
    return static_cast<float>(Round(std::sqrt(dx * dx + dy * dy)));
}

bool ValInRange(std::int64_t v, std::int64_t a, std::int64_t b) noexcept {
    return a <= b ? (a <= v && v <= b) : (b <= v && v <= a);
}

bool ValInRange(double v, double a, double b) noexcept {
    return a <= b ? (a <= v && v <= b) : (b <= v && v <= a);
}

bool SamePoint(float a, float b) noexcept { return std::fabs(a - b) < 0.0001f; }

std::int64_t AdjustGrid(std::int64_t v, std::int64_t grid) noexcept {
    if (grid <= 0) return v;
    // Division truncates toward zero, so the remainder has v's sign and a negative v is never
    // rounded away from zero. Example grid 10: 17 gives 20, 15 gives 10, and -17 gives -10.
    std::int64_t q = v / grid;
    const std::int64_t r = v - q * grid;
    if (r > grid / 2) ++q;
    return q * grid;
}

std::int64_t AdjustGrid(std::int64_t v, std::int64_t grid, bool up) noexcept {
    if (grid <= 0) return v;
    // Example grid 10: going up from 17 gives 20 and from 20 gives 30. Going down from 17 gives
    // 10, and from 20, already on a line, also gives 10.
    std::int64_t q = v / grid;
    if (up) {
        ++q;
    } else if (v % grid == 0) {
        --q;
    }
    if (q < 0) q = 0;
    return q * grid;
}

std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) noexcept {
    // -1 stands for an undefined quotient. Example: 10*3/4 = 7.5 before rounding.
    if (c == 0) return -1;
    return MathRound(static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(c));
}

std::int32_t ScalePos(std::int32_t v, std::int32_t dpi) noexcept {
    if (dpi == 96) return v;
    // 96 dpi is the base, so 100 at 144 dpi becomes 150.
    return static_cast<std::int32_t>(Round(static_cast<double>(v) * dpi / 96.0));
}

std::int32_t RevScalePos(std::int32_t v, std::int32_t dpi) noexcept {
    // dpi 0 returns v unchanged rather than dividing by zero.
    if (dpi == 96 || dpi == 0) return v;
    return static_cast<std::int32_t>(Round(static_cast<double>(v) * 96.0 / dpi));
}

float ScalePos(float v, std::int32_t dpi) noexcept {
    if (dpi == 96) return v;
    return static_cast<float>(static_cast<double>(v) * dpi / 96.0);
}

double Median(std::span<const double> values) {
    if (values.empty()) return 0.0;
    std::vector<double> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    const std::size_t mid = sorted.size() / 2;
    // Example {3,1,2,4}: sorted 1,2,3,4, mid 2, result (2+3)/2 = 2.5. The input is copied, so it
    // stays unsorted.
    return sorted.size() % 2 == 1 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2.0;
}

std::uint32_t StrToCardinal(std::string_view text) {
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    // Parsing into 64 bits lets values past the 32-bit range reach the range check. "-1", empty
    // text and trailing characters all throw, since unsigned from_chars refuses a minus sign.
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() ||
        value > std::numeric_limits<std::uint32_t>::max())
        throw EKELError("StrToCardinal invalid value");
    return static_cast<std::uint32_t>(value);
}

}  // namespace Kel::Utils
