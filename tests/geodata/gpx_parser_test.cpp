// The GPX reader over a table of documents: what it keeps of tracks, routes
// and waypoints, and the message of each refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geodata/geo_errors.h"
#include "geodata/gpx_parser.h"

namespace Kel::Testing {
namespace {

using Gpx::TKELGPXData;
using Gpx::TKELGPXPathKind;
using Gpx::TLVXGPXParser;

// Wraps a body in an XML declaration and a GPX 1.1 root, so each row only writes the elements
// under test.
std::string Gpx(const std::string& body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           "\n<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
           body + "\n</gpx>\n";
}

// Two points are the fewest a kept segment has, since a one-point segment is dropped.
const std::string kTwoPointSegment = R"(<trkpt lat="40.1" lon="-3.1"/><trkpt lat="40.2" lon="-3.2"/>)";

// One path as the table describes it: kind letter (T track, R route), name, point count.
struct TPathRow {
    // Any letter other than 'R' is compared as a track.
    char fKind;
    std::string fName;
    std::size_t fPoints;
};

struct TGpxCase {
    const char* fName;
    std::string fText;
    std::vector<TPathRow> fPaths;
    // Expected number of waypoints.
    std::size_t fWaypoints;
};

class GpxAccepted : public ::testing::TestWithParam<TGpxCase> {};

TEST_P(GpxAccepted, KeepsThePathsAndWaypoints) {
    const TGpxCase& c = GetParam();
    TKELGPXData data;
    // Paths are compared in order, so the table also fixes where routes and tracks fall in fPaths.
    ASSERT_TRUE(TLVXGPXParser::ParseText(c.fText, data));
    ASSERT_EQ(data.fPaths.size(), c.fPaths.size());
    for (std::size_t i = 0; i < c.fPaths.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(data.fPaths[i].fKind, c.fPaths[i].fKind == 'R' ? TKELGPXPathKind::gpkRoute : TKELGPXPathKind::gpkTrack);
        EXPECT_EQ(data.fPaths[i].fName, c.fPaths[i].fName);
        EXPECT_EQ(data.fPaths[i].fPoints.size(), c.fPaths[i].fPoints);
    }
    EXPECT_EQ(data.fWaypoints.size(), c.fWaypoints);
}

// Each trkseg becomes its own path carrying the track's name. A route comes first though it
// follows the track in the file. A one-point segment drops out without a refusal while another
// path remains. A track name given after its segments still applies, but a name inside a trkpt
// does not. The DOCTYPE subset and comments are skipped, and CDATA is kept as written. Names are
// trimmed, and &amp; is decoded once, so &amp;lt; leaves "&lt;". An unknown entity stays as
// written.
INSTANTIATE_TEST_SUITE_P(
    Table, GpxAccepted,
    ::testing::Values(
        TGpxCase{"one_track", Gpx("<trk><name>Ride</name><trkseg>" + kTwoPointSegment + "</trkseg></trk>"),
                 {{'T', "Ride", 2}}, 0},
        TGpxCase{"segments_each_a_path",
                 Gpx("<trk><name>Two</name><trkseg>" + kTwoPointSegment + "</trkseg><trkseg>" + kTwoPointSegment +
                     "<trkpt lat='1' lon='2'/></trkseg></trk>"),
                 {{'T', "Two", 2}, {'T', "Two", 3}}, 0},
        TGpxCase{"routes_before_tracks",
                 Gpx("<trk><trkseg>" + kTwoPointSegment + "</trkseg></trk><rte><name>Way</name>"
                     "<rtept lat=\"1\" lon=\"1\"></rtept><rtept lat=\"2\" lon=\"2\"></rtept></rte>"),
                 {{'R', "Way", 2}, {'T', "", 2}}, 0},
        TGpxCase{"short_segment_dropped",
                 Gpx("<trk><trkseg><trkpt lat='1' lon='1'/></trkseg><trkseg>" + kTwoPointSegment + "</trkseg></trk>"),
                 {{'T', "", 2}}, 0},
        TGpxCase{"waypoints_only", Gpx("<wpt lat='1' lon='2'/><wpt lat='3' lon='4'><name>B</name></wpt>"), {}, 2},
        TGpxCase{"prefixed_and_upper_case",
                 "<g:GPX xmlns:g='x'><g:TRK><g:TRKSEG><g:TrkPt LAT='1' LON='1'/><g:trkpt lat='2' lon='2'/>"
                 "</g:TRKSEG></g:TRK></g:GPX>",
                 {{'T', "", 2}}, 0},
        TGpxCase{"track_name_after_segments",
                 Gpx("<trk><trkseg>" + kTwoPointSegment + "</trkseg><name>Late</name></trk>"), {{'T', "Late", 2}}, 0},
        TGpxCase{"point_name_is_not_the_track_name",
                 Gpx("<trk><trkseg><trkpt lat='1' lon='1'><name>p</name></trkpt><trkpt lat='2' lon='2'/></trkseg></trk>"),
                 {{'T', "", 2}}, 0},
        TGpxCase{"comments_cdata_and_doctype",
                 "<!DOCTYPE gpx [ <!ENTITY x 'y'> ]><gpx><!-- <wpt lat='9' lon='9'/> --><trk><name><![CDATA[A <&> B]]></name>"
                 "<trkseg>" + kTwoPointSegment + "</trkseg></trk></gpx>",
                 {{'T', "A <&> B", 2}}, 0},
        TGpxCase{"entities_in_names",
                 Gpx("<rte><name> Tom &amp; Jerry &lt;3 &amp;lt; &#233;&#x41; &unknown; </name><rtept lat='1' lon='1'/>"
                     "<rtept lat='2' lon='2'/></rte>"),
                 {{'R', "Tom & Jerry <3 &lt; \xC3\xA9" "A &unknown;", 2}}, 0},
        TGpxCase{"unclosed_points_end_at_the_next",
                 Gpx("<trk><trkseg><trkpt lat='1' lon='1'><trkpt lat='2' lon='2'><trkpt lat='3' lon='3'></trkseg></trk>"),
                 {{'T', "", 3}}, 0},
        TGpxCase{"rtept_outside_a_route_ignored",
                 Gpx("<rtept lat='1' lon='1'/><wpt lat='5' lon='5'/><trkpt lat='1' lon='1'/>"), {}, 1},
        TGpxCase{"greater_sign_inside_a_quoted_value",
                 Gpx("<wpt note='a > b' lat='1' lon='2'/>"), {}, 1}),
    [](const auto& info) { return std::string(info.param.fName); });

// The latitude ' 40.5 ' is read despite its spaces. An ele that is no number leaves fHasElevation
// false instead of refusing the file. The time is kept as its text. The bounds run over both
// waypoints, e.g. latitude from -10 to 40.5.
TEST(GpxPoints, ReadElevationNameTimeAndBounds) {
    TKELGPXData data;
    TLVXGPXParser::ParseText(
        Gpx("<wpt lat=' 40.5 ' lon=\"-3.25\"><ele>667.5</ele><name>Top</name><time>2024-05-01T10:00:00Z</time></wpt>"
            "<wpt lat='-10' lon='170'><ele>high</ele></wpt>"),
        data);
    ASSERT_EQ(data.fWaypoints.size(), 2u);
    const auto& top = data.fWaypoints[0];
    EXPECT_DOUBLE_EQ(top.fLatitude, 40.5);
    EXPECT_DOUBLE_EQ(top.fLongitude, -3.25);
    EXPECT_TRUE(top.fHasElevation);
    EXPECT_DOUBLE_EQ(top.fElevation, 667.5);
    EXPECT_EQ(top.fName, "Top");
    EXPECT_EQ(top.fTime, "2024-05-01T10:00:00Z");
    EXPECT_FALSE(data.fWaypoints[1].fHasElevation);  // "high" is no number
    EXPECT_DOUBLE_EQ(data.fMinLat, -10);
    EXPECT_DOUBLE_EQ(data.fMaxLat, 40.5);
    EXPECT_DOUBLE_EQ(data.fMinLon, -3.25);
    EXPECT_DOUBLE_EQ(data.fMaxLon, 170);
}

struct TRefusal {
    const char* fName;
    std::string fText;
    std::string fMessage;
};

class GpxRefused : public ::testing::TestWithParam<TRefusal> {};

TEST_P(GpxRefused, WithTheMessage) {
    TKELGPXData data;
    // Three placeholder waypoints: the test expects them still there after a refusal, so nothing
    // parsed before the error may reach data.
    data.fWaypoints.resize(3);  // untouched by a refusal
    try {
        TLVXGPXParser::ParseText(GetParam().fText, data);
        // Returning, whether true or false, counts as acceptance.
        FAIL() << "accepted";
    } catch (const Geodata::EKELConvertError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().fMessage);
    }
    EXPECT_EQ(data.fWaypoints.size(), 3u);
}

// An empty text, one without gpx, and one whose gpx never closes share one message. A lone
// one-point segment is dropped, leaves nothing, and is refused for that. Out-of-range values are
// echoed as written, as with latitude 91 and longitude -181. A missing lon, a comma decimal or
// "nan" is an invalid coordinate whose message names the element kind.
INSTANTIATE_TEST_SUITE_P(
    Table, GpxRefused,
    ::testing::Values(
        TRefusal{"no_gpx", "<kml><trk/></kml>", "The file does not contain a GPX document"},
        TRefusal{"gpx_never_closed", "<gpx><wpt lat='1' lon='1'/>", "The file does not contain a GPX document"},
        TRefusal{"empty_text", "", "The file does not contain a GPX document"},
        TRefusal{"single_point_segment", Gpx("<trk><trkseg><trkpt lat='1' lon='1'/></trkseg></trk>"),
                 "The GPX does not contain tracks, routes or waypoints"},
        TRefusal{"latitude_91", Gpx("<wpt lat=\"91\" lon=\"2.5\"/>"), "Invalid GPX coordinate: latitude=91 longitude=2.5"},
        TRefusal{"longitude_181", Gpx("<rte><rtept lat='1' lon='-181'/></rte>"),
                 "Invalid GPX coordinate: latitude=1 longitude=-181"},
        TRefusal{"waypoint_without_lon", Gpx("<wpt lat='1'/>"), "Invalid coordinate in GPX waypoint"},
        TRefusal{"comma_decimal", Gpx("<wpt lat='1,5' lon='2'/>"), "Invalid coordinate in GPX waypoint"},
        TRefusal{"not_a_number_route", Gpx("<rte><rtept lat='nan' lon='1'/></rte>"), "Invalid coordinate in GPX rtept"},
        TRefusal{"bad_track_point", Gpx("<trk><trkseg><trkpt lat='x' lon='1'/></trkseg></trk>"),
                 "Invalid coordinate in GPX trkpt"}),
    [](const auto& info) { return std::string(info.param.fName); });

// The message ends with the path exactly as given.
TEST(GpxFile, MissingFileNamesIt) {
    TKELGPXData data;
    try {
        TLVXGPXParser::ParseFile("/nonexistent/track.gpx", data);
        FAIL();
    } catch (const Geodata::EKELConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "GPX file not found: /nonexistent/track.gpx");
    }
}

}  // namespace
}  // namespace Kel::Testing
