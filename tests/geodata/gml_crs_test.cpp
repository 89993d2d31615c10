// The built-in GML coordinate systems against PROJ (its cs2cs program): UTM
// north and south on every datum the reader knows, Web Mercator, CRS84 and
// the geographic codes, all within a centimetre on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

#include "geodata/geo_errors.h"
#include "geodata/gml_crs.h"
#include "geodata/gml_parser.h"

namespace Kel::Testing {
namespace {

// latitude, longitude of (x, y) in the EPSG system, by PROJ.
Gml::TLatLon Proj(const std::string& sourceCrs, double x, double y) {
    const std::string command =
        "printf '%.6f %.6f\\n' " + std::to_string(x) + " " + std::to_string(y) + " | cs2cs -f %.12f " + sourceCrs +
        " EPSG:4326 2>&1";
    // The pclose deleter closes the pipe on every exit, including the throws below.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run cs2cs");
    char line[256] = {};
    // Only the first output line is read, since exactly one point is converted.
    if (std::fgets(line, sizeof line, pipe.get()) == nullptr) throw std::runtime_error("cs2cs gave nothing");
    std::istringstream in(line);
    Gml::TLatLon result;
    if (!(in >> result.fLatitude >> result.fLongitude))
        throw std::runtime_error("cs2cs (PROJ, Debian package proj-bin) is needed: " + std::string(line));
    return result;
}

// Ground distance in metres between two nearby points.
double Metres(const Gml::TLatLon& a, const Gml::TLatLon& b) {
    // A local flat-Earth distance with the mean Earth radius; this is enough for the centimetre
    // threshold between points that are nearly the same.
    const double r = 6371008.8;
    const double lat = (a.fLatitude + b.fLatitude) / 2 * std::numbers::pi / 180;
    const double dy = (a.fLatitude - b.fLatitude) * std::numbers::pi / 180 * r;
    // Longitude differences shrink by the cosine of the mean latitude.
    const double dx = (a.fLongitude - b.fLongitude) * std::numbers::pi / 180 * r * std::cos(lat);
    return std::hypot(dx, dy);
}

struct TCrsCase {
    const char* fName;
    std::int32_t fEpsg;
    double fX, fY;
};

class CrsAgainstProj : public ::testing::TestWithParam<TCrsCase> {};

TEST_P(CrsAgainstProj, WithinOneCentimetre) {
    const TCrsCase& c = GetParam();
    const auto ours = Gml::ToLatLon(c.fEpsg, c.fX, c.fY);
    // PROJ names CRS84 as OGC:CRS84; every other code goes to it as EPSG:code.
    const std::string source = c.fEpsg == Gml::kCRS84 ? "OGC:CRS84" : "EPSG:" + std::to_string(c.fEpsg);
    // cs2cs takes the axis order of the source system: latitude first for
    // the geographic EPSG codes.
    const bool latFirst = c.fEpsg == 4258 || c.fEpsg == 4269 || c.fEpsg == 4283 || c.fEpsg == 4326;
    // For example, wgs84_lon_first_when_beyond_90 has X = 151.2, which the reader treats as
    // longitude, so cs2cs is fed -33.9 151.2 in its latitude-first order.
    const bool swap = latFirst && std::abs(c.fX) > 90;  // the reader takes |X| > 90 as the longitude
    const auto proj = swap ? Proj(source, c.fY, c.fX) : Proj(source, c.fX, c.fY);
    EXPECT_LT(Metres(ours, proj), 0.01) << ours.fLatitude << " " << ours.fLongitude << " vs " << proj.fLatitude
                                        << " " << proj.fLongitude;
}

// The cases include a zone edge, an easting far beyond its zone's usual range, southern zones, and
// both axis orders of the geographic codes.
INSTANTIATE_TEST_SUITE_P(
    Table, CrsAgainstProj,
    ::testing::Values(TCrsCase{"etrs89_utm30_madrid", 25830, 440000, 4474000},
                      TCrsCase{"etrs89_utm30_zone_edge", 25830, 220000, 4900000},
                      TCrsCase{"etrs89_utm28_canarias", 25828, 458000, 3110000},
                      TCrsCase{"etrs89_utm30_far_east_of_zone", 25830, 890000, 4700000},
                      TCrsCase{"nad83_utm17", 26917, 630084, 4833439},
                      TCrsCase{"wgs84_utm33n", 32633, 389000, 5819000},
                      TCrsCase{"wgs84_utm56s_sydney", 32756, 334786, 6252080},
                      TCrsCase{"wgs84_utm19s_patagonia", 32719, 600000, 4500000},
                      TCrsCase{"gda94_utm55", 28355, 320000, 5812000},
                      TCrsCase{"gda2020_utm50", 7850, 391000, 6466000},
                      TCrsCase{"web_mercator", 3857, -412000, 4926000},
                      TCrsCase{"web_mercator_south", 3857, 16830000, -4010000},
                      TCrsCase{"crs84", Gml::kCRS84, -3.7, 40.4},
                      TCrsCase{"wgs84_lat_first", 4326, 40.4, -3.7},
                      TCrsCase{"wgs84_lon_first_when_beyond_90", 4326, 151.2, -33.9},
                      TCrsCase{"etrs89_geographic", 4258, 41.39, 2.17},
                      TCrsCase{"nad83_geographic", 4269, 45.5, -73.6}),
    [](const auto& info) { return std::string(info.param.fName); });

struct TCrsRefusal {
    const char* fName;
    std::int32_t fEpsg;
    double fX, fY;
    std::string fMessage;
};

class CrsRefused : public ::testing::TestWithParam<TCrsRefusal> {};

TEST_P(CrsRefused, WithTheMessage) {
    try {
        Gml::ToLatLon(GetParam().fEpsg, GetParam().fX, GetParam().fY);
        FAIL() << "accepted";
    } catch (const Geodata::EKELConvertError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().fMessage);
    }
}

// The messages show that zone numbers outside the valid range, unknown codes, and results that
// fall off the globe are each refused with their own wording.
INSTANTIATE_TEST_SUITE_P(
    Table, CrsRefused,
    ::testing::Values(TCrsRefusal{"utm_zone_61", 25861, 440000, 4474000, "Invalid UTM zone in EPSG:25861"},
                      TCrsRefusal{"utm_zone_0", 32600, 440000, 4474000, "Invalid UTM zone in EPSG:32600"},
                      TCrsRefusal{"unsupported", 2154, 650000, 6860000, "Unsupported GML coordinate system EPSG:2154"},
                      TCrsRefusal{"crs84_off_the_globe", Gml::kCRS84, 200, 10,
                                  "EPSG:-84 produced an invalid latitude/longitude"},
                      TCrsRefusal{"geographic_off_the_globe", 4326, 95, 200,
                                  "EPSG:4326 produced an invalid latitude/longitude"}),
    [](const auto& info) { return std::string(info.param.fName); });

TEST(CrsCustom, TriedFirstAndChecked) {
    // Returns x as latitude and y as longitude for code 2154 only, and declines every other code.
    const Base::TKELGMLCoordinateTransform custom = [](std::int32_t epsg, double x, double y, double& lat, double& lon) {
        if (epsg != 2154) return false;
        lat = x;
        lon = y;
        return true;
    };
    // 2154 is refused by the built-in table, so this result can only have come from the custom
    // transform.
    const auto mine = Gml::ToLatLon(2154, 45, 2, custom);
    EXPECT_DOUBLE_EQ(mine.fLatitude, 45);
    EXPECT_DOUBLE_EQ(mine.fLongitude, 2);
    // Codes it declines fall through to the built-in conversions.
    EXPECT_NEAR(Gml::ToLatLon(Gml::kCRS84, 2, 45, custom).fLatitude, 45, 0);
    try {
        // A latitude of 100 from the custom transform is checked and refused, just as built-in
        // results are.
        Gml::ToLatLon(2154, 100, 2, custom);
        FAIL();
    } catch (const Geodata::EKELConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "The custom GML coordinate transform returned an invalid latitude/longitude");
    }
}

}  // namespace
}  // namespace Kel::Testing
