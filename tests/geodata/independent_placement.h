#pragma once

// The placement of geodata on a drawing worked out again, in other terms
// than the library's: spherical Mercator in metres, then pixels of a web-map
// zoom, then the drawing's base units. A test compares the library with it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Kel::Testing::Geodata {

inline constexpr double kEarthRadius = 6378137.0;  // the Web-Mercator sphere

struct TMercatorMetres {
    double fX, fY;  // y northward
};

inline TMercatorMetres ToMercator(double latitude, double longitude) {
    const double phi = std::clamp(latitude, -85.05112878, 85.05112878) * std::numbers::pi / 180;
    return {kEarthRadius * longitude * std::numbers::pi / 180, kEarthRadius * std::log(std::tan(std::numbers::pi / 4 + phi / 2))};
}

inline double FromMercatorY(double y) {
    return (2 * std::atan(std::exp(y / kEarthRadius)) - std::numbers::pi / 2) * 180 / std::numbers::pi;
}

// Pixels of the world at a zoom, origin at its north-west corner.
inline double PixelsPerMetre(int zoom) { return 256.0 * std::pow(2.0, zoom) / (2 * std::numbers::pi * kEarthRadius); }

struct TExpectedPlacement {
    int fZoom = 0;
    double fCenterLat = 0, fCenterLon = 0;
    std::int64_t fScale = 1;
    std::int64_t fOriginX = 0, fOriginY = 0;
    double fMetresPerPixel = 0;

    // The model position of a point in base units (not rounded).
    double X(double longitude) const {
        const double dx = (ToMercator(fCenterLat, longitude).fX - ToMercator(fCenterLat, fCenterLon).fX);
        return static_cast<double>(fOriginX) + dx * PixelsPerMetre(fZoom) * fMetresPerPixel * 1e6;
    }
    double Y(double latitude) const {
        const double dy = ToMercator(fCenterLat, fCenterLon).fY - ToMercator(latitude, fCenterLon).fY;
        return static_cast<double>(fOriginY) + dy * PixelsPerMetre(fZoom) * fMetresPerPixel * 1e6;
    }
};

inline int PaperPixels(std::int64_t base) { return std::max(1, static_cast<int>(std::nearbyint(base * 96.0 / 25400.0))); }

// The zoom at which spans given in metres of the Mercator plane fill 85 %
// of the paper, 0..20.
inline int FittingZoom(double spanXMetres, double spanYMetres, std::int64_t paperW, std::int64_t paperH) {
    const double atZero = PixelsPerMetre(0);
    const double sx = std::max(spanXMetres * atZero, 1e-9), sy = std::max(spanYMetres * atZero, 1e-9);
    const double factor = std::min(PaperPixels(paperW) * 0.85 / sx, PaperPixels(paperH) * 0.85 / sy);
    return static_cast<int>(std::clamp(std::floor(std::log2(factor)), 0.0, 20.0));
}

inline void CompleteScale(TExpectedPlacement& e, std::int64_t paperW, std::int64_t paperH) {
    // One pixel's ground size: the Mercator pixel shrunk by the latitude's cosine.
    e.fMetresPerPixel = std::cos(e.fCenterLat * std::numbers::pi / 180) / PixelsPerMetre(e.fZoom);
    e.fScale = std::max<std::int64_t>(1, std::llround(PaperPixels(paperW) * e.fMetresPerPixel / (paperW / 1e6)));
    e.fOriginX = paperW * e.fScale / 2;
    e.fOriginY = paperH * e.fScale / 2;
}

}  // namespace Kel::Testing::Geodata
