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

// Undo indexes of the picture item, per command class, apart from the
// common ones above.
namespace Kel::Base::ImageUndo {

inline constexpr std::uint16_t kEnumFilter = 1;
inline constexpr std::uint16_t kEnumFrame = 2;
inline constexpr std::uint16_t kEnumImgAlign = 3;
inline constexpr std::uint16_t kEnumFillType = 4;
inline constexpr std::uint16_t kBoolAspectRatio = 1;
inline constexpr std::uint16_t kBoolEmbeded = 2;
inline constexpr std::uint16_t kValueRadio = 1;
inline constexpr std::uint16_t kValuePadding = 2;
// The picture itself (file name, format and bytes) as one value.
inline constexpr std::uint16_t kTextPicture = 1;
inline constexpr std::uint16_t kTextField = 2;

}  // namespace Kel::Base::ImageUndo
