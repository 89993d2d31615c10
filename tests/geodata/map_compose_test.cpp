// Map composition by the reference host, on generated tiles: each tile is
// one colour that names its column and row, so the composed picture shows
// whether every tile landed where it belongs. Tiles come from an MBTiles
// file and from a tile server started here on 127.0.0.1 (with a missing and
// a slow tile); nothing leaves the machine.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "document/layer.h"
#include "document/measure.h"
#include "geodata/geo_import.h"
#include "geodata/web_mercator.h"
#include "host/host_document.h"
#include "host/map_tiles.h"
#include "tile_fixtures.h"

namespace Kel::Testing {
namespace {

namespace fs = std::filesystem;
using Host::TMapRequest;
using namespace Kel::Testing::Geodata;

// The colour the picture of a request must show at (px, py): that of the
// tile under it, computed from the request alone.
TRgb Expected(const TMapRequest& r, int px, int py) {
    // Size of the whole world in pixels at this zoom: 256 per tile, 2^zoom tiles a side.
    const double world = 256.0 * std::pow(2.0, r.fZoom);
    // Pixel x of the picture's left edge: the centre's longitude mapped to world pixels, less half
    // the width.
    const double left = (r.fLongitude + 180) / 360 * world - r.fWidthPx / 2.0;
    const double phi = r.fLatitude * std::numbers::pi / 180;
    // Pixel y of the top edge, from the Mercator y of the latitude, again less half the height.
    const double top = (1 - std::asinh(std::tan(phi)) / std::numbers::pi) / 2 * world - r.fHeightPx / 2.0;
    const int tiles = 1 << r.fZoom;
    const int tx = static_cast<int>(std::floor((std::floor(left) + px) / 256));
    // The picture starts on the whole world pixel floor(left), and dividing by 256 picks the tile.
    // At zoom 3, longitude 179.9 and width 600, left = 359.9/360 * 2048 - 300 ≈ 1747.4, so px 400
    // lies at world pixel 2147, in tile 8.
    const int ty = static_cast<int>(std::floor((std::floor(top) + py) / 256));
    // Columns wrap across the antimeridian, so tile 8 of 8 becomes column 0, and the extra + tiles
    // handles negative columns; rows are not wrapped.
    return TileColour(r.fZoom, ((tx % tiles) + tiles) % tiles, ty);
}

void ExpectTilesInPlace(const TMapRequest& r, const std::vector<std::uint8_t>& png) {
    const TPicture picture = Decode(png);
    ASSERT_EQ(picture.width, r.fWidthPx);
    ASSERT_EQ(picture.height, r.fHeightPx);
    // Samples a grid of every 37th row and 41st column instead of every pixel; the first mismatch
    // stops the test, with its position in the trace.
    for (int py = 0; py < r.fHeightPx; py += 37)
        for (int px = 0; px < r.fWidthPx; px += 41) {
            SCOPED_TRACE(std::to_string(px) + "," + std::to_string(py));
            ASSERT_EQ(picture.At(px, py), Expected(r, px, py));
        }
}

struct TComposeCase {
    const char* fName;
    TMapRequest fRequest;
};

class ComposeFromMBTiles : public ::testing::TestWithParam<TComposeCase> {};

// Writes the tiles for the request into an MBTiles file, composes from it, and checks every
// sampled pixel's tile.
TEST_P(ComposeFromMBTiles, EveryTileInItsPlace) {
    TempFolder folder("lavix_mbtiles_");
    const TMapRequest& r = GetParam().fRequest;
    WriteMBTiles(folder.Path() / "tiles.mbtiles", r, 4);
    const auto png = Host::ComposeMap(r, Host::MBTilesSource((folder.Path() / "tiles.mbtiles").string()));
    ExpectTilesInPlace(r, png);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComposeFromMBTiles,
    ::testing::Values(TComposeCase{"a4_madrid_z15", {40.4168, -3.7038, 15, 794, 1123}},
                      TComposeCase{"odd_size_sydney_z12", {-33.8688, 151.2093, 12, 301, 199}},
                      TComposeCase{"across_the_antimeridian_z3", {10, 179.9, 3, 600, 300}},
                      TComposeCase{"one_pixel", {51.5, -0.12, 18, 1, 1}}),
    [](const auto& info) { return std::string(info.param.fName); });

// A file lacking tiles the A4 picture needs makes ComposeMap throw, and an absent file makes the
// source's constructor throw.
TEST(ComposeFromMBTiles, MissingTileOrFileIsAReason) {
    TempFolder folder("lavix_mbtiles_missing_");
    const TMapRequest r{40.4168, -3.7038, 15, 794, 1123};
    WriteMBTiles(folder.Path() / "few.mbtiles", r, 1);  // too few tiles for an A4 page
    EXPECT_THROW(Host::ComposeMap(r, Host::MBTilesSource((folder.Path() / "few.mbtiles").string())), Host::EHostMapError);
    EXPECT_THROW(Host::MBTilesSource((folder.Path() / "absent.mbtiles").string()), Host::EHostMapError);
}

TEST(ComposeFromServer, TilesInPlaceCachedAndNamed) {
    TileServer server;
    TempFolder folder("lavix_tiles_cache_");
    const TMapRequest r{40.4168, -3.7038, 16, 500, 400};
    // Both compositions use the same cache folder, each through a new source.
    ExpectTilesInPlace(r, Host::ComposeMap(r, Host::HttpTileSource(server.Url("/t/{z}/{x}/{y}.png"),
                                                                    {folder.Path().string()})));
    // Requests the server has received so far, compared after the second composition to show it
    // sent none.
    const int fetched = server.fRequests;
    EXPECT_GT(fetched, 0);
    EXPECT_NE(server.fUserAgent.find("lavix"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder.Path() / "tiles" / "16"));
    // The second time every tile comes from the cache.
    ExpectTilesInPlace(r, Host::ComposeMap(r, Host::HttpTileSource(server.Url("/t/{z}/{x}/{y}.png"),
                                                                    {folder.Path().string()})));
    EXPECT_EQ(server.fRequests, fetched);
}

struct TServerFailure {
    const char* fName;
    const char* fPath;
    const char* fReason;
};

class ComposeFromServerFails : public ::testing::TestWithParam<TServerFailure> {};

TEST_P(ComposeFromServerFails, WithAReason) {
    TileServer server;
    Host::THttpTileOptions options;
    // A one-second timeout lets the slow tile fail fast instead of holding the test.
    options.fRequestTimeout = std::chrono::seconds(1);
    try {
        Host::ComposeMap({40.4, -3.7, 14, 300, 300}, Host::HttpTileSource(server.Url(GetParam().fPath), options));
        FAIL();
    } catch (const Host::EHostMapError& e) {
        // Only a fragment of the message is checked: the HTTP status, the tile's zoom, or the PNG
        // complaint.
        EXPECT_NE(std::string(e.what()).find(GetParam().fReason), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComposeFromServerFails,
    ::testing::Values(TServerFailure{"not_found", "/missing/{z}/{x}/{y}.png", "HTTP 404"},
                      TServerFailure{"slow", "/slow/{z}/{x}/{y}.png", "tile 14/"},
                      TServerFailure{"not_a_png", "/broken/{z}/{x}/{y}.png", "is not a PNG"}),
    [](const auto& info) { return std::string(info.param.fName); });

TEST(ComposeFromServer, NobodyListeningIsAReason) {
    Host::THttpTileOptions options;
    options.fRequestTimeout = std::chrono::seconds(1);
    try {
        // Port 1 of the loopback: nothing serves there.
        Host::ComposeMap({40.4, -3.7, 14, 300, 300}, Host::HttpTileSource("http://127.0.0.1:1/{z}/{x}/{y}.png", options));
        FAIL();
    } catch (const Host::EHostMapError& e) {
        EXPECT_NE(std::string(e.what()).find("tile 14/"), std::string::npos) << e.what();
    }
}

TEST(ComposeFromServer, TemplateMustNameTheTile) {
    // A template without {y} cannot address a tile, and a file URL is refused as well.
    EXPECT_THROW(Host::HttpTileSource("http://127.0.0.1:1/{z}/{x}.png"), Host::EHostMapError);
    EXPECT_THROW(Host::HttpTileSource("file:///etc/{z}/{x}/{y}"), Host::EHostMapError);
}

TEST(ComposeOnImport, MapBecomesTheMapLayersBackground) {
    TempFolder folder("lavix_import_map_");
    Host::THostLabel doc;
    doc.SetImageFolder(folder.Path().string());
    const std::string gpx = "<gpx><trk><trkseg><trkpt lat='40.4100' lon='-3.7200'/><trkpt lat='40.4250' lon='-3.6900'/>"
                            "</trkseg></trk></gpx>";
    // The zoom and centre the import will ask for: fit a tile source around them.
    Host::THostLabel probe;
    // The probe imports the same GPX to learn the zoom and centre the import chooses for its map
    // layer, index 2; tiles around them go into the file the real document reads.
    Gpx::LoadFromGPXText(probe, gpx, 0, Base::TKELMapProvider::mpOpenStreetMap, Base::TKELGMLMapTarget::gmtLayerBackground);
    const auto* probeMap = probe.GetLayer(2);
    WriteMBTiles(folder.Path() / "area.mbtiles", {probeMap->fLatitude, probeMap->fLongitude, probeMap->fZoom, 0, 0}, 4);
    doc.SetMapTiles(Host::MBTilesSource((folder.Path() / "area.mbtiles").string()));

    // The real import asks for another provider, which the map layer must record.
    Gpx::LoadFromGPXText(doc, gpx, 0, Base::TKELMapProvider::mpOpenTopo, Base::TKELGMLMapTarget::gmtLayerBackground);
    // An empty fFailure means the composition succeeded; otherwise the reason is printed.
    EXPECT_TRUE(doc.MapComposition().fFailure.empty()) << doc.MapComposition().fFailure;
    const auto* map = doc.GetLayer(2);
    EXPECT_TRUE(map->HasOption(Types::TKELayerOp::lopMap));
    EXPECT_TRUE(map->HasOption(Types::TKELayerOp::lopVisible));
    EXPECT_EQ(map->fMapProvider, Base::TKELMapProvider::mpOpenTopo);
    EXPECT_EQ(doc.BackLayerIndex(), 2);
    // The composed picture is a PNG file in the document's image folder, under the name the layer
    // holds.
    std::ifstream in(folder.Path() / map->GetFileImg(), std::ios::binary);
    const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 794 by 1123 pixels is the picture size this test expects for the imported map, the same as
    // the A4 row above.
    ExpectTilesInPlace({map->fLatitude, map->fLongitude, map->fZoom, 794, 1123}, png);
}

}  // namespace
}  // namespace Kel::Testing
