/*
 * Works out where geodata sits on the drawing in real-world size, in base units of a millionth of
 * a metre. PaperPixels first sizes the paper in 96-dpi pixels, and FitZoom picks a zoom from pixel
 * spans measured at zoom 0. Place is called once fZoom and the centre latitude and longitude are
 * set; it derives metres per pixel, the scale, the units, the model origin and the centre pixel.
 * ModelX and ModelY map each point relative to that centre, so they give meaningful values only
 * after Place.
 */
#include "geodata/geo_placement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/errors.h"
#include "core/rounding.h"
#include "geodata/web_mercator.h"

namespace Kel::Geodata {

using Types::TKELUnits;

// Only the final offset is rounded, so each point is rounded once from its exact pixel position.
std::int64_t TGeoPlacement::ModelX(double longitude) const { return fOriginX + Utils::Round(OffsetX(longitude)); }
std::int64_t TGeoPlacement::ModelY(double latitude) const { return fOriginY + Utils::Round(OffsetY(latitude)); }

double TGeoPlacement::OffsetX(double longitude) const {
    // Pixel distance from the centre at fZoom times metres per pixel gives metres; times 1e6 gives
    // base units.
    return (LonToPixelX(longitude, WorldSize(fZoom)) - fCenterPx) * fMetresPerPixel * 1e6;
}

double TGeoPlacement::OffsetY(double latitude) const {
    return (LatToPixelY(latitude, WorldSize(fZoom)) - fCenterPy) * fMetresPerPixel * 1e6;
}

void PaperPixels(std::int64_t paperWidth, std::int64_t paperHeight, TGeoPlacement& placement) {
    if (paperWidth <= 0) throw EKELError("The document paper width must be greater than zero");
    if (paperHeight <= 0) throw EKELError("The document paper height must be greater than zero");
    const auto pixels = [](std::int64_t base) {
        // Converts base units to 96-dpi pixels at 25400 base units per inch, never below one
        // pixel: a 210000 paper side gives 793.7, so 794.
        return static_cast<std::int32_t>(std::max<std::int64_t>(1, Utils::Round(static_cast<double>(base) * 96.0 / 25400.0)));
    };
    placement.fWidthPx = pixels(paperWidth);
    placement.fHeightPx = pixels(paperHeight);
}

std::int32_t FitZoom(double spanX, double spanY, const TGeoPlacement& placement) {
    spanX = std::max(spanX, 1e-9);
    spanY = std::max(spanY, 1e-9);
    // The data may fill 85 percent of each paper side, and the tighter axis decides. Example:
    // paper 800x600 px and spans 10x5 px give min(680/10, 510/5) = 68; log2 68 ≈ 6.09 floors to 6,
    // and at zoom 6 the 640-pixel span still fits. The 1e-9 floor keeps a zero span from dividing
    // by zero; such a span ends up clamped to 20.
    const double factor = std::min(placement.fWidthPx * 0.85 / spanX, placement.fHeightPx * 0.85 / spanY);
    const double zoom = std::floor(std::log2(factor));
    return static_cast<std::int32_t>(std::clamp(zoom, 0.0, 20.0));
}

TKELUnits UnitsForExtent(double metres) {
    // Thresholds at 10, 1 and 0.1 metres: 0.5 m gives centimetres, anything below 0.1 gives
    // millimetres.
    if (metres >= 10) return TKELUnits::unM;
    if (metres >= 1) return TKELUnits::unDM;
    if (metres >= 0.1) return TKELUnits::unCM;
    return TKELUnits::unMM;
}

void Place(std::int64_t paperWidth, std::int64_t paperHeight, std::int64_t maxScale, const char* dataName,
           double extentMetres, TGeoPlacement& placement) {
    placement.fMetresPerPixel = MetresPerPixel(placement.fCenterLat, placement.fZoom);
    const double pageWidthMetres = static_cast<double>(paperWidth) / 1e6;
    const double pageHeightMetres = static_cast<double>(paperHeight) / 1e6;
    // The paper's pixel width covers fWidthPx times metres-per-pixel on the ground; dividing that
    // by the paper width in metres gives n of 1:n. Example: 794 px at 2 m/px on a 0.21 m page
    // gives 7562. When this raises, only fMetresPerPixel has been written.
    const std::int64_t scale =
        std::max<std::int64_t>(1, Utils::Round(placement.fWidthPx * placement.fMetresPerPixel / pageWidthMetres));
    if (scale > maxScale)
        throw EKELError(std::string("The ") + dataName + " requires drawing scale 1:" + std::to_string(scale) +
                        ", above the editor maximum 1:" + std::to_string(maxScale) + ". The file was not loaded.");
    placement.fScale = scale;
    // A negative extent stands for the ground size of the paper's longer side at this scale.
    const double extent = extentMetres >= 0 ? extentMetres
                                            : std::max(pageWidthMetres, pageHeightMetres) * static_cast<double>(scale);
    placement.fUnits = UnitsForExtent(extent);
    // The paper centre in model units at 1:scale; every point is placed relative to it.
    placement.fOriginX = paperWidth * scale / 2;
    placement.fOriginY = paperHeight * scale / 2;
    const double world = WorldSize(placement.fZoom);
    // Computed at the final zoom, because OffsetX and OffsetY subtract it from pixel positions
    // taken at fZoom.
    placement.fCenterPx = LonToPixelX(placement.fCenterLon, world);
    placement.fCenterPy = LatToPixelY(placement.fCenterLat, world);
}

}  // namespace Kel::Geodata
