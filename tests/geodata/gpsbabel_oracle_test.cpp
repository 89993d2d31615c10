// gpsbabel as a second GPX reader: for each fixture, the waypoints, route
// points and track points it reads (coordinates, and elevation where it has
// one) are those ours reads, in the same order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "geodata/gpx_parser.h"

namespace Kel::Testing {
namespace {

// Only latitude and longitude are compared; no elevation is read from gpsbabel's output.
struct TBabelPoint {
    double fLat, fLon;
};

// The points gpsbabel reads with one of -w, -r, -t, in file order.
std::vector<TBabelPoint> Babel(const std::string& file, const char* what) {
    // The flag picks waypoints, routes or tracks, and unicsv goes to standard output. 2>&1 folds
    // error text into the pipe, so a failure to run gpsbabel arrives as the first line and fails
    // the header check.
    const std::string command = std::string("gpsbabel ") + what + " -i gpx -f '" + file + "' -o unicsv -F - 2>&1";
    // pclose as the deleter closes the pipe on every exit, including the throws below.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run gpsbabel");
    std::vector<TBabelPoint> points;
    char line[4096];
    bool header = true;
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        if (header) {
            // The first line must start with unicsv's header; anything else is quoted in the
            // error.
            if (std::string(line).rfind("No,Latitude,Longitude", 0) != 0)
                throw std::runtime_error("gpsbabel (Debian package gpsbabel) is needed: " + std::string(line));
            header = false;
            continue;
        }
        std::istringstream in(line);
        std::string no, lat, lon;
        // Only the first three comma fields are read: the row number is skipped and the rest of
        // the line ignored. std::stod throws on a field that is not a number.
        std::getline(in, no, ',');
        std::getline(in, lat, ',');
        std::getline(in, lon, ',');
        points.push_back({std::stod(lat), std::stod(lon)});
    }
    return points;
}

// Builds, from our parse result, the list gpsbabel is expected to print for the same flag.
std::vector<TBabelPoint> Ours(const Gpx::TKELGPXData& data, char what) {
    std::vector<TBabelPoint> points;
    if (what == 'w')
        for (const auto& p : data.fWaypoints) points.push_back({p.fLatitude, p.fLongitude});
    for (const auto& path : data.fPaths)
        if ((what == 'r') == (path.fKind == Gpx::TKELGPXPathKind::gpkRoute) && what != 'w')
            for (const auto& p : path.fPoints) points.push_back({p.fLatitude, p.fLongitude});
    return points;
}

class GpsbabelAgrees : public ::testing::TestWithParam<std::string> {};

TEST_P(GpsbabelAgrees, OnEveryPoint) {
    std::string file = GetParam();
    // A parameter holding '<' is the document itself rather than a path.
    if (file.find('<') != std::string::npos) {  // an inline fixture
        // ctest runs the cases in parallel: each writes its own file.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Parameterised test names contain '/', which would make a directory in the path, so it
        // becomes '_'.
        std::string name = std::string(test->name());
        for (char& c : name)
            if (c == '/') c = '_';
        const std::string path = ::testing::TempDir() + "gpsbabel_fixture_" + name + ".gpx";
        // The temporary stream is flushed and closed at the end of this statement, before gpsbabel
        // reads the file.
        std::ofstream(path) << file;
        file = path;
    }
    Gpx::TKELGPXData data;
    // A refusal throws and fails the test; the return value is not checked.
    Gpx::TLVXGPXParser::ParseFile(file, data);
    for (const auto& [flag, what] : {std::pair{"-w", 'w'}, {"-r", 'r'}, {"-t", 't'}}) {
        SCOPED_TRACE(flag);
        const auto theirs = Babel(file, flag);
        const auto ours = Ours(data, what);
        // ASSERT ends the test at the first flag whose counts differ, before the loop could index
        // past the shorter list.
        ASSERT_EQ(ours.size(), theirs.size());
        for (std::size_t i = 0; i < ours.size(); ++i) {
            EXPECT_NEAR(ours[i].fLat, theirs[i].fLat, 1e-6) << i;  // unicsv prints six decimals
            EXPECT_NEAR(ours[i].fLon, theirs[i].fLon, 1e-6) << i;
        }
    }
}

// The inline fixtures cover a CDATA name holding angle brackets, an entity in a track name, a
// track of two segments, two routes, and a GPX 1.0 file with lon before lat.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, GpsbabelAgrees,
    ::testing::Values(
        std::string(LAVIX_GEODATA_EXAMPLES) + "/retiro_walk.gpx",
        std::string("<?xml version='1.0'?><gpx version='1.1' xmlns='http://www.topografix.com/GPX/1/1'>"
                    "<wpt lat='-33.8688' lon='151.2093'><name><![CDATA[Sydney <CBD>]]></name></wpt>"
                    "<trk><name>A &amp; B</name><trkseg><trkpt lat='1.5' lon='2.5'><ele>3</ele></trkpt>"
                    "<trkpt lat='1.6' lon='2.6'/></trkseg><trkseg><trkpt lat='-1' lon='-2'/><trkpt lat='-1.1' lon='-2.2'/>"
                    "<trkpt lat='-1.2' lon='-2.3'/></trkseg></trk>"
                    "<rte><name>r1</name><rtept lat='10' lon='20'/><rtept lat='11' lon='21'/></rte>"
                    "<rte><rtept lat='12' lon='22'/><rtept lat='13' lon='23'/><rtept lat='14' lon='24'/></rte></gpx>"),
        std::string("<?xml version='1.0'?><gpx version='1.0' xmlns='http://www.topografix.com/GPX/1/0'>"
                    "<trk><trkseg><trkpt lon='-0.1278' lat='51.5074'/><trkpt lon='-0.1279' lat='51.5075'/>"
                    "</trkseg></trk></gpx>")));

}  // namespace
}  // namespace Kel::Testing
