#pragma once

// Where geodata lands on the drawing: zoom, scale, units and the mapping of
// latitude/longitude to model coordinates, computed before anything changes.

#include <cstdint>

#include "core/export.h"
#include "core/units.h"

namespace Kel::Geodata {

struct TGeoBox {
    double fMinLat = 0, fMaxLat = 0, fMinLon = 0, fMaxLon = 0;
};

struct TGeoPlacement {
    std::int32_t fZoom = 0;
    double fCenterLat = 0;
    double fCenterLon = 0;
    std::int32_t fWidthPx = 1;   // the paper at 96 dpi
    std::int32_t fHeightPx = 1;
    double fMetresPerPixel = 0;
    std::int64_t fScale = 1;     // drawing scale 1:n
    Types::TKELUnits fUnits = Types::TKELUnits::unMM;
    std::int64_t fOriginX = 0;   // the model point of the centre
    std::int64_t fOriginY = 0;
    double fCenterPx = 0;        // the centre's pixel position at fZoom
    double fCenterPy = 0;

    // The model position of a point, base units.
    std::int64_t ModelX(double longitude) const;
    std::int64_t ModelY(double latitude) const;
    // The offset from the origin before rounding, base units.
    double OffsetX(double longitude) const;
    double OffsetY(double latitude) const;
};

// The paper's pixel size at 96 dpi; raises EKELError for a paper side of
// zero or less ("The document paper width must be greater than zero").
LAVIX_API void PaperPixels(std::int64_t paperWidth, std::int64_t paperHeight, TGeoPlacement& placement);

// The zoom that fits pixel spans (world size 256) onto the paper, 0..20.
LAVIX_API std::int32_t FitZoom(double spanX, double spanY, const TGeoPlacement& placement);

// Metres per pixel, scale (raising `scaleMessage` filled with the scale and
// the maximum when it exceeds maxScale), units from the extent in metres
// (negative: from the paper), origin and centre pixel.
LAVIX_API void Place(std::int64_t paperWidth, std::int64_t paperHeight, std::int64_t maxScale,
                     const char* dataName, double extentMetres, TGeoPlacement& placement);

// The units that suit a real-world extent in metres.
LAVIX_API Types::TKELUnits UnitsForExtent(double metres);

}  // namespace Kel::Geodata
