/*
 * Converts a GML coordinate pair in a given EPSG system to latitude and longitude in degrees.
 * ToLatLon tries the host's custom transform first and falls back to the built-in conversions when
 * there is none or it declines. BuiltIn handles CRS84, the geographic codes and spherical Web
 * Mercator, and handles the UTM codes through UtmZoneOf and UtmInverse. Every result ToLatLon
 * returns is checked to lie on the globe. IsMetricProjected and HasBuiltInConversion answer from
 * the same code tables without converting anything.
 */
#include "geodata/gml_crs.h"

#include <cmath>
#include <numbers>
#include <string>

#include "geodata/geo_errors.h"
#include "geodata/gml_parser.h"

namespace Kel::Gml {

using Geodata::EKELConvertError;

namespace {

constexpr double kWebMercatorRadius = 6378137.0;

struct TEllipsoid {
    double fA;        // semi-major axis, metres
    double fInverseF; // inverse flattening
};
// GRS80 and WGS84 differ only in inverse flattening.
constexpr TEllipsoid kGRS80{6378137.0, 298.257222101};
constexpr TEllipsoid kWGS84{6378137.0, 298.257223563};

struct TUtmZone {
    int fZone = 0;
    bool fSouth = false;
    TEllipsoid fEllipsoid = kWGS84;
};

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

bool OnGlobe(double latitude, double longitude) {
    return latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180;
}

// False when the code names no UTM system; raises for one whose zone is off.
bool UtmZoneOf(std::int32_t epsg, TUtmZone& zone) {
    // Codes 7846..7859 map to southern zones 46..59 on GRS80: EPSG 7850 gives zone 50.
    if (epsg >= 7846 && epsg <= 7859) {
        zone = {epsg - 7800, true, kGRS80};
        return true;
    }
    // Otherwise the last two digits are the zone. For example, 25830 gives hundreds 258, zone 30,
    // north, GRS80; 32761 or 32600 give zone 61 or 0 and raise.
    const std::int32_t hundreds = epsg / 100;
    switch (hundreds) {
        case 258: case 269: zone = {0, false, kGRS80}; break;  // ETRS89, NAD83
        case 326: zone = {0, false, kWGS84}; break;
        case 283: zone = {0, true, kGRS80}; break;              // GDA94
        case 327: zone = {0, true, kWGS84}; break;
        default: return false;
    }
    zone.fZone = epsg - hundreds * 100;
    if (zone.fZone < 1 || zone.fZone > 60)
        throw EKELConvertError("Invalid UTM zone in EPSG:" + std::to_string(epsg));
    return true;
}

// The inverse transverse Mercator of the UTM grid by Krüger's series in the
// third flattening n, carried to n^4: sub-millimetre inside a zone and well
// beyond it.
TLatLon UtmInverse(const TUtmZone& zone, double easting, double northing) {
    constexpr double k0 = 0.9996;
    const double f = 1.0 / zone.fEllipsoid.fInverseF;
    const double n = f / (2.0 - f);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
    const double A = zone.fEllipsoid.fA / (1.0 + n) * (1.0 + n2 / 4.0 + n4 / 64.0);
    const double beta[4] = {n / 2.0 - 2.0 / 3.0 * n2 + 37.0 / 96.0 * n3 - 1.0 / 360.0 * n4,
                            1.0 / 48.0 * n2 + 1.0 / 15.0 * n3 - 437.0 / 1440.0 * n4,
                            17.0 / 480.0 * n3 - 37.0 / 840.0 * n4, 4397.0 / 161280.0 * n4};
    const double delta[4] = {2.0 * n - 2.0 / 3.0 * n2 - 2.0 * n3 + 116.0 / 45.0 * n4,
                             7.0 / 3.0 * n2 - 8.0 / 5.0 * n3 - 227.0 / 45.0 * n4,
                             56.0 / 15.0 * n3 - 136.0 / 35.0 * n4, 4279.0 / 630.0 * n4};
    // Removes the false northing (10,000,000 m in the south only) and the false easting of 500,000
    // m, then divides by k0 and the rectifying radius A to get normalised coordinates.
    const double xi = (zone.fSouth ? northing - 10'000'000.0 : northing) / (k0 * A);
    const double eta = (easting - 500'000.0) / (k0 * A);
    double xiP = xi;
    double etaP = eta;
    // Subtracting the beta terms yields xi' and eta', from which the conformal latitude follows
    // directly.
    for (int j = 1; j <= 4; ++j) {
        xiP -= beta[j - 1] * std::sin(2.0 * j * xi) * std::cosh(2.0 * j * eta);
        etaP -= beta[j - 1] * std::cos(2.0 * j * xi) * std::sinh(2.0 * j * eta);
    }
    // chi is the conformal latitude; the delta series turns it into geodetic latitude.
    const double chi = std::asin(std::sin(xiP) / std::cosh(etaP));
    double phi = chi;
    for (int j = 1; j <= 4; ++j) phi += delta[j - 1] * std::sin(2.0 * j * chi);
    // Central meridian of the zone: zone 30 gives -3 degrees, zone 1 gives -177.
    const double lambda0 = zone.fZone * 6.0 - 183.0;
    return {Degrees(phi), lambda0 + Degrees(std::atan2(std::sinh(etaP), std::cos(xiP)))};
}

TLatLon BuiltIn(std::int32_t epsg, double x, double y) {
    // CRS84 lists longitude first.
    if (epsg == kCRS84) return {y, x};
    if (epsg == 4258 || epsg == 4269 || epsg == 4283 || epsg == 4326)
        return std::abs(x) > 90 ? TLatLon{y, x} : TLatLon{x, y};
    if (epsg == 3857)
        return {Degrees(2.0 * std::atan(std::exp(y / kWebMercatorRadius)) - std::numbers::pi / 2.0),
                Degrees(x / kWebMercatorRadius)};
    TUtmZone zone;
    if (UtmZoneOf(epsg, zone)) return UtmInverse(zone, x, y);
    throw EKELConvertError("Unsupported GML coordinate system EPSG:" + std::to_string(epsg));
}

}  // namespace

TLatLon ToLatLon(std::int32_t epsg, double x, double y, const Base::TKELGMLCoordinateTransform& custom) {
    if (custom) {
        TLatLon result;
        // A custom transform that returns false falls through to the built-in conversion; one that
        // returns true must give an on-globe result or the call raises.
        if (custom(epsg, x, y, result.fLatitude, result.fLongitude)) {
            if (!OnGlobe(result.fLatitude, result.fLongitude))
                throw EKELConvertError("The custom GML coordinate transform returned an invalid latitude/longitude");
            return result;
        }
    }
    const TLatLon result = BuiltIn(epsg, x, y);
    if (!OnGlobe(result.fLatitude, result.fLongitude))
        throw EKELConvertError("EPSG:" + std::to_string(epsg) + " produced an invalid latitude/longitude");
    return result;
}

bool IsMetricProjected(std::int32_t epsg) {
    if (epsg == 3857) return true;
    TUtmZone zone;
    try {
        // An invalid zone counts as not metric instead of raising. HasBuiltInConversion therefore
        // reports false for such a code, while ToLatLon raises for it.
        return UtmZoneOf(epsg, zone);
    } catch (const EKELConvertError&) {
        return false;
    }
}

bool HasBuiltInConversion(std::int32_t epsg) {
    return epsg == kCRS84 || epsg == 4258 || epsg == 4269 || epsg == 4283 || epsg == 4326 || IsMetricProjected(epsg);
}

}  // namespace Kel::Gml
