// load_geodata as a model meets it through `lavix mcp serve`: a GPX file of
// the files folder placed with a map composed from an MBTiles file there,
// as the map layer's background or as a picture item; files outside the
// folder and unknown settings refused without touching the drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../mcp_serve/served_tool.h"
#include "tile_fixtures.h"

namespace {

using Kel::Mcp::TJsonValue;
using Kel::Testing::ServedTool;
namespace fs = std::filesystem;

using GeodataTool = ServedTool;

const std::string kWalk = std::string(LAVIX_GEODATA_EXAMPLES) + "/retiro_walk.gpx";

TEST_F(GeodataTool, AFileOfTheFolderIsPlacedOnAMapFromItsTiles) {
    fs::copy_file(kWalk, fs::path(folder) / "walk.gpx");
    Kel::Testing::Geodata::WriteMBTiles(fs::path(folder) / "madrid.mbtiles", {40.41482, -3.68563, 16, 0, 0}, 5);
    for (const char* target : {"background", "image"}) {
        SCOPED_TRACE(target);
        ASSERT_FALSE(IsError(Call("clear_drawing", TJsonValue::object())));
        const TJsonValue placed =
            Call("load_geodata", {{"file", "walk.gpx"}, {"mbtiles", "madrid.mbtiles"}, {"target", target},
                                  {"provider", "OpenTopo"}});
        ASSERT_FALSE(IsError(placed)) << placed.dump();
        const auto& result = placed["structuredContent"];
        EXPECT_EQ(result["zoom"], 16);
        ASSERT_TRUE(result.contains("map")) << result.dump();
        const std::string map = result["map"];
        EXPECT_TRUE(map.starts_with("map_z16_")) << map;
        EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / map)) << "the picture is written beside the tiles";
        const bool item = std::string(target) == "image";
        EXPECT_EQ(result["item_count"], item ? 5 : 4);
    }
    // Without tiles the data is placed and the answer says why there is no map.
    ASSERT_FALSE(IsError(Call("clear_drawing", TJsonValue::object())));
    const TJsonValue bare = Call("load_geodata", {{"file", "walk.gpx"}});
    ASSERT_FALSE(IsError(bare)) << bare.dump();
    EXPECT_FALSE(bare["structuredContent"].contains("map"));
    EXPECT_NE(bare["structuredContent"]["map_failure"].get<std::string>().find("mbtiles"), std::string::npos);
}

TEST_F(GeodataTool, RefusedRequestsLeaveTheDrawingAlone) {
    fs::copy_file(kWalk, fs::path(folder) / "walk.gpx");
    ASSERT_FALSE(IsError(Call("add_rectangle", {{"x", 1}, {"y", 1}, {"width", 5}, {"height", 5}})));
    const struct {
        const char* what;
        TJsonValue args;
    } refused[] = {
        {"neither text nor file", TJsonValue::object()},
        {"both text and file", {{"file", "walk.gpx"}, {"text", "<gpx/>"}}},
        {"a file outside the folder", {{"file", "../walk.gpx"}}},
        {"an absolute file", {{"file", kWalk}}},
        {"a missing file", {{"file", "absent.gpx"}}},
        {"missing tiles", {{"file", "walk.gpx"}, {"mbtiles", "absent.mbtiles"}}},
        {"tiles outside the folder", {{"file", "walk.gpx"}, {"mbtiles", "/etc/passwd"}}},
        {"an unknown provider", {{"file", "walk.gpx"}, {"provider", "atlas"}}},
        {"an unknown target", {{"file", "walk.gpx"}, {"target", "wall"}}},
        {"a zoom beyond 20", {{"file", "walk.gpx"}, {"zoom", 21}}},
        {"text that is no geodata", {{"text", "<svg/>"}}},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_TRUE(IsError(Call("load_geodata", r.args)));
        EXPECT_EQ(Call("get_drawing_info", TJsonValue::object())["structuredContent"]["items_count"], 1);
    }
}

}  // namespace
