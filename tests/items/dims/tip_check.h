#pragma once

// Where a rendered arrow head lies: its tip and its body, read from pixels.

#include <string>
#include <utility>

#include "dims_host.h"

namespace Kel::Testing::Dims {

using TPointMM = std::pair<double, double>;

// "" when the filled head drawn near `tip` (millimetres) has its farthest
// ink along `direction` (a unit vector, where the head points) within one
// pixel of the tip and the middle of its ink where a head of length `sizeMM`
// opening by pi/8 to each side has it; otherwise what is wrong.
std::string TipError(const TGreyImage& image, int pxPerMM, TPointMM tip, TPointMM direction, double sizeMM);

}  // namespace Kel::Testing::Dims
