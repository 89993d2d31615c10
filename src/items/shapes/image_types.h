#pragma once

// The placement options of a picture item. Stored in files by ordinal:
// append, never reorder.

#include <cstdint>

namespace Kel::F2d {

// Colour filter applied when the picture is painted.
enum class TKELImgFilter : std::uint8_t { ifNone, ifGrayScale, ifBlackWhite };
// Where a picture that keeps its aspect ratio sits in the spare room of its box.
enum class TKELImgAlign : std::uint8_t { iaLeftTop, iaCenter, iaRightBottom };
// A frame drawn round the picture, or the shape it is clipped to.
enum class TKELFrame : std::uint8_t { pfNone, pfRectangle, pfCircle, pfCropCircle };

}  // namespace Kel::F2d
