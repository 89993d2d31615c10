#pragma once

// Web-Mercator pixel arithmetic of tiled web maps: a world of 256 x 2^z
// pixels at zoom z, y growing southward.

#include "core/export.h"

namespace Kel::Geodata {

inline constexpr double kMaxMercatorLatitude = 85.05112878;

LAVIX_API double WorldSize(int zoom);
// Pixel positions in a world of the given size (latitude clamped first).
LAVIX_API double LonToPixelX(double longitude, double worldSize);
LAVIX_API double LatToPixelY(double latitude, double worldSize);
LAVIX_API double PixelXToLon(double x, double worldSize);
LAVIX_API double PixelYToLat(double y, double worldSize);
// Ground metres one pixel covers at the latitude and zoom.
LAVIX_API double MetresPerPixel(double latitude, int zoom);

}  // namespace Kel::Geodata
