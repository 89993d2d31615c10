// `lavix import` run as a user runs it: the examples onto drawings, a map
// from a generated MBTiles file and from a local tile server, and the exit
// codes and messages of bad command lines and bad files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "tile_fixtures.h"

namespace Kel::Testing {
namespace {

using namespace Kel::Testing::Geodata;

// fExit stays -1 when the process did not end through a normal exit.
struct TRun {
    int fExit = -1;
    std::string fOut;
    std::string fErr;
};

// Reads the whole file as bytes; if the file cannot be opened, the result is an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the tool through the shell from inside the folder, so relative input and output names
// resolve there. stdout and stderr go to files in that folder and are read back afterwards.
// arguments is pasted in without quoting, so callers quote anything the shell would split, as the
// tile-server test does with the URL.
TRun RunImport(const TempFolder& folder, const std::string& arguments) {
    const fs::path out = folder.Path() / "stdout.txt", err = folder.Path() / "stderr.txt";
    const std::string command = "cd '" + folder.Path().string() + "' && '" LAVIX_TOOL "' import " + arguments + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    // WEXITSTATUS keeps the tool's own exit code, which the refusal table checks against 1 or 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

const std::string kExamples = LAVIX_GEODATA_EXAMPLES;

TEST(ToolImport, GpxWithAMapFromMBTiles) {
    TempFolder folder("lavix_tool_import_");
    // The walk fits at zoom 16 on A4 around its middle.
    WriteMBTiles(folder.Path() / "madrid.mbtiles", {40.41482, -3.68563, 16, 0, 0}, 5);
    // The example GPX is passed by absolute path, while the MBTiles file and the output are named
    // relative to the temporary folder.
    const TRun run = RunImport(folder, kExamples + "/retiro_walk.gpx -o walk.json --mbtiles madrid.mbtiles");
    ASSERT_EQ(run.fExit, 0) << run.fErr;
    EXPECT_EQ(run.fErr, "");
    EXPECT_NE(run.fOut.find("wrote walk.json: scale 1:"), std::string::npos) << run.fOut;
    EXPECT_NE(run.fOut.find("4 items, map map_z16_"), std::string::npos) << run.fOut;
    const std::string json = Slurp(folder.Path() / "walk.json");
    EXPECT_NE(json.find("\"GPX tracks\""), std::string::npos);
    EXPECT_NE(json.find("\"Mapping\""), std::string::npos);
    bool png = false;
    // The map picture's name ends in a part not known in advance, so the folder is searched by
    // prefix.
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        png = png || entry.path().filename().string().starts_with("map_z16_");
    EXPECT_TRUE(png);

    // As SVG the map lies behind the data, as the map layer's background or
    // as a picture item on it: rsvg-convert paints it, at 96 dpi one map
    // pixel per picture pixel.
    for (const std::string target : {"background", "image"}) {
        SCOPED_TRACE(target);
        const TRun svg =
            RunImport(folder, kExamples + "/retiro_walk.gpx -o walk.svg --mbtiles madrid.mbtiles --target " + target);
        ASSERT_EQ(svg.fExit, 0) << svg.fErr;
        EXPECT_EQ(svg.fErr, "");
        // The offset is the start of "map map_z" plus four, which skips "map " so the text begins
        // at the file name; the line break and anything after it are cut off when the name is used
        // below.
        const std::string mapFile = svg.fOut.substr(svg.fOut.find("map map_z") + 4, std::string::npos);
        const std::string render = "cd '" + folder.Path().string() + "' && rsvg-convert walk.svg -o walk.png";
        ASSERT_EQ(std::system(render.c_str()), 0) << "rsvg-convert (Debian package librsvg2-bin) is needed";
        const std::string bytes = Slurp(folder.Path() / "walk.png");
        const TPicture page = Decode({bytes.begin(), bytes.end()});
        const std::string mapBytes = Slurp(folder.Path() / mapFile.substr(0, mapFile.find('\n')));
        const TPicture map = Decode({mapBytes.begin(), mapBytes.end()});
        // Equal sizes mean one page pixel per map pixel. The four sampled points, near corners and
        // edges, must then match the map exactly, which would not hold if the map were scaled or
        // shifted.
        ASSERT_EQ(page.width, map.width);
        ASSERT_EQ(page.height, map.height);
        for (const auto& [x, y] :
             {std::pair{3, 3}, {map.width - 4, 5}, {7, map.height - 6}, {map.width / 3, map.height - 2}})
            EXPECT_EQ(page.At(x, y), map.At(x, y)) << x << "," << y;
    }
    // The picture item names the map in the drawing.
    const TRun image =
        RunImport(folder, kExamples + "/retiro_walk.gpx -o image.json --mbtiles madrid.mbtiles --target image");
    ASSERT_EQ(image.fExit, 0) << image.fErr;
    // With the image target the map is a picture item, so the count is one more than the four
    // items of the background run.
    EXPECT_NE(image.fOut.find("5 items, map map_z16_"), std::string::npos) << image.fOut;
    const std::string imageJson = Slurp(folder.Path() / "image.json");
    EXPECT_NE(imageJson.find("\"map_z16_"), std::string::npos);
}

TEST(ToolImport, GmlInLambert93ThroughProj) {
    TempFolder folder("lavix_tool_import_proj_");
    // --no-map keeps the run from reading any tiles, so only the conversion of the coordinates is
    // tested.
    const TRun run = RunImport(folder, kExamples + "/parcel_lambert93.gml -o parcel.lvx --no-map");
    ASSERT_EQ(run.fExit, 0) << run.fErr;
    EXPECT_NE(run.fOut.find("1 items"), std::string::npos) << run.fOut;
    EXPECT_TRUE(fs::exists(folder.Path() / "parcel.lvx"));
}

TEST(ToolImport, GmlToSvg) {
    TempFolder folder("lavix_tool_import_svg_");
    const TRun run = RunImport(folder, kExamples + "/parcels_etrs89_utm30.gml -o parcels.svg --paper A3");
    ASSERT_EQ(run.fExit, 0) << run.fErr;
    EXPECT_NE(run.fOut.find("units m, 3 items"), std::string::npos) << run.fOut;
    EXPECT_NE(Slurp(folder.Path() / "parcels.svg").find("<svg"), std::string::npos);
}

TEST(ToolImport, MissingTileIsAWarningAndTheDrawingStillWritten) {
    // The URL uses /missing, which has no handler, so every tile request gets HTTP 404.
    TileServer server;
    TempFolder folder("lavix_tool_import_404_");
    const TRun run = RunImport(folder, kExamples + "/retiro_walk.gpx -o walk.json --tiles '" +
                                     server.Url("/missing/{z}/{x}/{y}.png") + "'");
    ASSERT_EQ(run.fExit, 0) << run.fErr;
    EXPECT_NE(run.fErr.find("lavix import: warning: no map: tile 16/"), std::string::npos) << run.fErr;
    EXPECT_NE(run.fErr.find("HTTP 404"), std::string::npos) << run.fErr;
    EXPECT_TRUE(fs::exists(folder.Path() / "walk.json"));
}

// fName becomes the instance's name through the lambda given to INSTANTIATE_TEST_SUITE_P, so it
// must be a valid test name. fMessage only has to appear somewhere in stderr.
struct TBadRun {
    const char* fName;
    std::string fArguments;
    int fExit;
    std::string fMessage;
};

class ToolImportRefused : public ::testing::TestWithParam<TBadRun> {};

// The table uses exit code 1 for command-line errors and 2 for input that cannot be read. Every
// case, whichever code it expects, must leave no out.json behind.
TEST_P(ToolImportRefused, WithExitCodeAndMessage) {
    TempFolder folder("lavix_tool_import_bad_");
    std::ofstream(folder.Path() / "broken.gpx") << "<gpx><wpt lat='95' lon='1'/></gpx>";
    std::ofstream(folder.Path() / "track.kml") << "<kml/>";
    const TRun run = RunImport(folder, GetParam().fArguments);
    EXPECT_EQ(run.fExit, GetParam().fExit);
    EXPECT_NE(run.fErr.find(GetParam().fMessage), std::string::npos) << run.fErr;
    EXPECT_FALSE(fs::exists(folder.Path() / "out.json"));
}

// The last argument names each instance after fName, for example
// Table/ToolImportRefused.WithExitCodeAndMessage/zoom_25.
INSTANTIATE_TEST_SUITE_P(
    Table, ToolImportRefused,
    ::testing::Values(
        TBadRun{"no_output", "broken.gpx", 1, "no output file (-o FILE)"},
        TBadRun{"kml", "track.kml -o out.json", 1, "the input must end in .gpx or .gml"},
        TBadRun{"bad_output", "broken.gpx -o out.pdf", 1, "the output must end in .json, .lvx or .svg"},
        TBadRun{"zoom_25", "broken.gpx -o out.json --zoom 25", 1, "--zoom takes a number from 0 to 20"},
        TBadRun{"two_sources", "broken.gpx -o out.json --no-map --mbtiles x.mbtiles", 1, "exclude each other"},
        TBadRun{"unknown_paper", "broken.gpx -o out.json --paper Z9", 1, "unknown paper 'Z9'"},
        TBadRun{"unknown_provider", "broken.gpx -o out.json --provider bing", 1, "unknown map provider 'bing'"},
        TBadRun{"missing_file", "absent.gpx -o out.json", 2, "GPX file not found: absent.gpx"},
        TBadRun{"latitude_95", "broken.gpx -o out.json", 2, "Invalid GPX coordinate: latitude=95 longitude=1"},
        TBadRun{"missing_mbtiles", "broken.gpx -o out.json --mbtiles absent.mbtiles", 2, "cannot open the MBTiles file"}),
    [](const auto& info) { return std::string(info.param.fName); });

}  // namespace
}  // namespace Kel::Testing
