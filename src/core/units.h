#pragma once

#include <cstdint>
#include <string>

#include "core/export.h"

namespace Kel::Types {

// Display units of a document. Stored in files by ordinal: append only.
enum class TKELUnits : std::uint8_t { unMM, unINCH, unCM, unDM, unM, unFt, unYd };

// Base units (micrometres) in one millimetre and one inch.
inline constexpr std::int64_t kBasePerMM = 1000;
inline constexpr std::int64_t kBasePerInch = 25400;

}  // namespace Kel::Types

namespace Kel::Utils {

// Base units per unit; a value outside the enumeration counts as millimetres.
LAVIX_API std::int64_t UnitFactor(Types::TKELUnits unit) noexcept;

// Base units to a unit: double quotient, returned as single precision.
LAVIX_API float GetValue(std::int64_t base, Types::TKELUnits unit) noexcept;
// A unit value to base units, rounded (halves to even).
LAVIX_API std::int64_t SetValue(float value, Types::TKELUnits unit) noexcept;
// Base units <-> millimetres.
LAVIX_API float GetBaseValue(std::int64_t base) noexcept;
LAVIX_API std::int64_t SetBaseValue(float mm) noexcept;

// Whether restricted mode shows this unit in millimetres (dm, m, ft, yd do).
LAVIX_API bool IsRestrictedToMM(Types::TKELUnits unit) noexcept;
// The unit actually used for a value: millimetres for a restricted value in
// a large unit, otherwise the unit itself.
LAVIX_API Types::TKELUnits EffectiveUnit(Types::TKELUnits unit, bool restricted) noexcept;
// "mm", "inch", "cm", "dm", "m", "ft", "yd"; "mm" for large units when restricted.
LAVIX_API std::string SymUnit(Types::TKELUnits unit, bool restricted = false);

}  // namespace Kel::Utils
