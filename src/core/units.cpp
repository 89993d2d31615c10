/*
 * Converts between base units and display units through one table of base units per unit, indexed
 * by the enumeration's ordinal. It also picks the unit symbol shown, falling back to millimetres
 * for large units in restricted mode.
 */
#include "core/units.h"

#include <array>

#include "core/rounding.h"

namespace Kel::Utils {

using Types::TKELUnits;

namespace {

struct UnitRow {
    std::int64_t factor;
    const char* symbol;
};

constexpr std::array<UnitRow, 7> kUnits{{
    {1000, "mm"},
    {25400, "inch"},
    {10000, "cm"},
    {100000, "dm"},
    {1000000, "m"},
    {304800, "ft"},
    {914400, "yd"},
}};
// Rows must stay in enumeration order; this check catches a unit appended to the enumeration
// without a row.
static_assert(kUnits.size() == static_cast<std::size_t>(TKELUnits::unYd) + 1);

const UnitRow& Row(TKELUnits unit) noexcept {
    auto index = static_cast<std::size_t>(unit);
    return index < kUnits.size() ? kUnits[index] : kUnits[0];
}

}  // namespace

std::int64_t UnitFactor(TKELUnits unit) noexcept { return Row(unit).factor; }

float GetValue(std::int64_t base, TKELUnits unit) noexcept {
    // Example: 2540 base in inches is 2540 / 25400 = 0.1.
    return static_cast<float>(static_cast<double>(base) / static_cast<double>(UnitFactor(unit)));
}

std::int64_t SetValue(float value, TKELUnits unit) noexcept {
    // Example: 0.5 inch is 0.5 * 25400 = 12700 base.
    return Round(static_cast<double>(value) * static_cast<double>(UnitFactor(unit)));
}

float GetBaseValue(std::int64_t base) noexcept { return GetValue(base, TKELUnits::unMM); }
std::int64_t SetBaseValue(float mm) noexcept { return SetValue(mm, TKELUnits::unMM); }

bool IsRestrictedToMM(TKELUnits unit) noexcept {
    return unit == TKELUnits::unDM || unit == TKELUnits::unM || unit == TKELUnits::unFt ||
           unit == TKELUnits::unYd;
}

TKELUnits EffectiveUnit(TKELUnits unit, bool restricted) noexcept {
    // Out-of-range ordinals map to millimetres before the restriction is looked at, matching Row's
    // fallback.
    if (static_cast<std::size_t>(unit) >= kUnits.size()) return TKELUnits::unMM;
    return restricted && IsRestrictedToMM(unit) ? TKELUnits::unMM : unit;
}

std::string SymUnit(TKELUnits unit, bool restricted) {
    return Row(EffectiveUnit(unit, restricted)).symbol;
}

}  // namespace Kel::Utils
