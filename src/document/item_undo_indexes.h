#pragma once

#include <cstdint>

// Undo indexes of the properties every item has. Kinds number their own
// properties from 0 upwards within each command class, so the common ones
// that could collide sit apart.
namespace Kel::Base::ItemUndo {

inline constexpr std::uint16_t kColorPen = 0;
inline constexpr std::uint16_t kColorBack = 1;
inline constexpr std::uint16_t kValuePenWidth = 0;
inline constexpr std::uint16_t kEnumAngle = 100;
inline constexpr std::uint16_t kTextID = 0;
inline constexpr std::uint16_t kBoolFilled = 0;

}  // namespace Kel::Base::ItemUndo
