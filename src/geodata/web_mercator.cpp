/*
 * Converts longitude and latitude in degrees to Web-Mercator pixel positions and back. Each
 * conversion takes the world's pixel size rather than a zoom, so one WorldSize(zoom) value, such
 * as 512 at zoom 1, serves every conversion at that zoom.
 */
#include "geodata/web_mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kel::Geodata {

namespace {
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
}  // namespace

double WorldSize(int zoom) { return 256.0 * std::ldexp(1.0, zoom); }

double LonToPixelX(double longitude, double worldSize) { return (longitude + 180.0) / 360.0 * worldSize; }

double LatToPixelY(double latitude, double worldSize) {
    // The clamp keeps tan and 1/cos finite near the poles. Latitude 0 gives phi 0, log(1) = 0 and
    // y = worldSize / 2.
    const double phi = Radians(std::clamp(latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude));
    return (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / std::numbers::pi) / 2.0 * worldSize;
}

double PixelXToLon(double x, double worldSize) { return x / worldSize * 360.0 - 180.0; }

double PixelYToLat(double y, double worldSize) {
    return Degrees(std::atan(std::sinh(std::numbers::pi * (1.0 - 2.0 * y / worldSize))));
}

double MetresPerPixel(double latitude, int zoom) {
    return std::cos(Radians(latitude)) * 156543.03392 / std::ldexp(1.0, zoom);
}

}  // namespace Kel::Geodata
