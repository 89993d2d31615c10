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

// Arcs, arrow lines and dimensions. Their line type, terminator types,
// colours and sizes keep the indexes of the line kinds (0 ... 7 and the
// angle at 100); these follow them within each command class.
namespace Kel::Base::LineItemUndo {

inline constexpr std::uint16_t kFloatStartAngle = 0;
inline constexpr std::uint16_t kFloatEndAngle = 1;
inline constexpr std::uint16_t kFloatTextAngle = 2;
inline constexpr std::uint16_t kBoolClockWise = 1;
inline constexpr std::uint16_t kBoolBold = 2;
inline constexpr std::uint16_t kBoolItalic = 3;
inline constexpr std::uint16_t kBoolUnderline = 4;
inline constexpr std::uint16_t kBoolTextMeasure = 5;
inline constexpr std::uint16_t kBoolDimExt = 6;
inline constexpr std::uint16_t kTextCaption = 1;
inline constexpr std::uint16_t kTextFontName = 2;
inline constexpr std::uint16_t kTextField = 3;
inline constexpr std::uint16_t kTextFormat = 4;
inline constexpr std::uint16_t kEnumTextPos = 3;
inline constexpr std::uint16_t kEnumFillType = 4;
inline constexpr std::uint16_t kEnumDimType = 5;
inline constexpr std::uint16_t kValueFontHeight = 8;
inline constexpr std::uint16_t kValueDimStyle = 9;
inline constexpr std::uint16_t kColorFont = 8;

}  // namespace Kel::Base::LineItemUndo
// Undo indexes of the text kinds (text, paragraph, rich text), per command
// class; the text's own text keeps index 2 of the text command.
namespace Kel::Base::TextUndo {

inline constexpr std::uint16_t kTextText = 2;
inline constexpr std::uint16_t kTextFontName = 3;
inline constexpr std::uint16_t kTextField = 4;
inline constexpr std::uint16_t kTextFormat = 5;

inline constexpr std::uint16_t kColorFont = 3;
inline constexpr std::uint16_t kColorBack = 1;

inline constexpr std::uint16_t kBoolFilled = 0;
inline constexpr std::uint16_t kBoolBold = 1;
inline constexpr std::uint16_t kBoolItalic = 2;
inline constexpr std::uint16_t kBoolUnderline = 3;
inline constexpr std::uint16_t kBoolStrikeout = 4;
inline constexpr std::uint16_t kBoolIncHeight = 5;
inline constexpr std::uint16_t kBoolDecHeight = 6;

inline constexpr std::uint16_t kValuePaddingX = 1;
inline constexpr std::uint16_t kValuePaddingY = 2;
inline constexpr std::uint16_t kValueFontHeight = 5;
inline constexpr std::uint16_t kValueRadio = 6;
inline constexpr std::uint16_t kValueDispWidth = 7;

inline constexpr std::uint16_t kEnumHorzAlign = 2;
inline constexpr std::uint16_t kEnumVertAlign = 3;
inline constexpr std::uint16_t kEnumFillType = 4;

inline constexpr std::uint16_t kFloatInterline = 0;
inline constexpr std::uint16_t kFloatScaleX = 1;

}  // namespace Kel::Base::TextUndo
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
