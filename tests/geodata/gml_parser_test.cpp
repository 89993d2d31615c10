// The GML reader over a table of documents: the coordinate system each
// srsName declares, the rings its posList elements give, and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geodata/geo_errors.h"
#include "geodata/gml_parser.h"

namespace Kel::Testing {
namespace {

using Gml::TKELGMLData;
using Gml::TLVXGMLParser;

// One row of the srsName table: fName becomes the suffix of the generated test name, and fCode is
// the code ExtractEPSG must return, 0 when the text declares none.
struct TEpsgCase {
    const char* fName;
    std::string fText;
    std::int32_t fCode;
};

class GmlEpsg : public ::testing::TestWithParam<TEpsgCase> {};

// ExtractEPSG works on raw text, so the rows need no Polygon or posList, only srsName attributes.
TEST_P(GmlEpsg, FromTheFirstSrsName) { EXPECT_EQ(TLVXGMLParser::ExtractEPSG(GetParam().fText), GetParam().fCode); }

// The short, URN, URL and versioned URN spellings all yield their trailing number. The first
// srsName with an EPSG code wins. A CRS84 declaration does not end the search, since
// epsg_after_crs84 expects the later 25829. An EPSG code under another attribute name, or one only
// inside an XML comment, gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, GmlEpsg,
    ::testing::Values(TEpsgCase{"short", "<gml:Polygon srsName=\"EPSG:25830\">", 25830},
                      TEpsgCase{"urn", "<a srsName='urn:ogc:def:crs:EPSG::3857'/>", 3857},
                      TEpsgCase{"url", "<a srsName=\"http://www.opengis.net/def/crs/EPSG/0/4326\"/>", 4326},
                      TEpsgCase{"versioned_urn", "<a srsName=\"urn:ogc:def:crs:EPSG:6.6:4258\"/>", 4258},
                      TEpsgCase{"first_wins", "<a srsName='EPSG:32630'/><b srsName='EPSG:4326'/>", 32630},
                      TEpsgCase{"crs84", "<a srsName=\"urn:ogc:def:crs:OGC:1.3:CRS84\"/>", Gml::kCRS84},
                      TEpsgCase{"crs_colon_84", "<a srsName='CRS:84'/>", Gml::kCRS84},
                      TEpsgCase{"epsg_after_crs84", "<a srsName='CRS:84'/><b srsName='EPSG:25829'/>", 25829},
                      TEpsgCase{"none", "<a srsName='local'/><b name='EPSG:4326'/>", 0},
                      TEpsgCase{"in_a_comment_only", "<!-- <a srsName='EPSG:4326'/> --><a/>", 0}),
    [](const auto& info) { return std::string(info.param.fName); });

// Wraps a body in a FeatureCollection and a Polygon whose srsName defaults to EPSG:25830, so ring
// tests get past the coordinate-system check; pass another srs to test the declaration itself.
std::string Gml(const std::string& body, const std::string& srs = "EPSG:25830") {
    return "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\"><gml:Polygon srsName=\"" + srs +
           "\">" + body + "</gml:Polygon></gml:FeatureCollection>";
}

// The attributes are appended right after the tag name, so each must begin with a space, as the
// table's " srsDimension=\"3\"" does.
std::string PosList(const std::string& values, const std::string& attributes = "") {
    return "<gml:posList" + attributes + ">" + values + "</gml:posList>";
}

// Five points whose last repeats the first: a closed ring of four corners.
const std::string kSquare = "0 0 10 0 10 10 0 10 0 0";

struct TRingCase {
    const char* fName;
    std::string fText;
    // Points per ring, in the order ParseText returns the rings.
    std::vector<std::size_t> fRingSizes;
};

class GmlRings : public ::testing::TestWithParam<TRingCase> {};

TEST_P(GmlRings, OnePerPosList) {
    TKELGMLData data;
    // Comparing whole vectors checks the number of rings, their order and each size at once.
    ASSERT_TRUE(TLVXGMLParser::ParseText(GetParam().fText, data));
    std::vector<std::size_t> sizes;
    for (const auto& ring : data.fRings) sizes.push_back(ring.size());
    EXPECT_EQ(sizes, GetParam().fRingSizes);
}

// kSquare's five points lose the closing one, giving 4, and a last point 5e-9 off in each axis
// still counts as closing. The hole "2 2 4 2 4 4 2 2" goes from 4 points to 3. Twelve values under
// srsDimension 3 are read as 4 points. A list with srsDimension 1 or with only two points adds no
// ring. "0 0 10 0 10 10 7" gives 3 points and drops the odd 7. Any posList gives a ring, and tags
// match without prefix or case.
INSTANTIATE_TEST_SUITE_P(
    Table, GmlRings,
    ::testing::Values(
        TRingCase{"closing_point_removed", Gml(PosList(kSquare)), {4}},
        TRingCase{"closing_point_within_1e_8", Gml(PosList("0 0 10 0 10 10 0 10 0.000000005 -0.000000005")), {4}},
        TRingCase{"triangle_keeps_its_repeat", Gml(PosList("0 0 10 0 0 0")), {3}},
        TRingCase{"open_ring_unchanged", Gml(PosList("0 0 10 0 10 10 0 10")), {4}},
        TRingCase{"polygon_with_hole",
                  Gml("<gml:exterior><gml:LinearRing>" + PosList(kSquare) +
                      "</gml:LinearRing></gml:exterior><gml:interior><gml:LinearRing>" +
                      PosList("2 2 4 2 4 4 2 2") + "</gml:LinearRing></gml:interior>"),
                  {4, 3}},
        TRingCase{"multi_surface",
                  Gml("<gml:MultiSurface><gml:surfaceMember>" + PosList(kSquare) + "</gml:surfaceMember>"
                      "<gml:surfaceMember>" + PosList("20 20 30 20 30 30 20 20") + "</gml:surfaceMember></gml:MultiSurface>"),
                  {4, 3}},
        TRingCase{"three_dimensions", Gml(PosList("0 0 5 10 0 5 10 10 5 0 10 5", " srsDimension=\"3\"")), {4}},
        TRingCase{"dimension_attribute", Gml(PosList("0 0 5 10 0 5 10 10 5", " dimension='3'")), {3}},
        TRingCase{"dimension_one_ignored", Gml(PosList(kSquare, " srsDimension='1'") + PosList(kSquare)), {4}},
        TRingCase{"two_points_ignored", Gml(PosList("0 0 1 1") + PosList(kSquare)), {4}},
        TRingCase{"odd_value_left_over", Gml(PosList("0 0 10 0 10 10 7")), {3}},
        TRingCase{"line_string_is_a_ring_too", Gml("<gml:LineString>" + PosList("0 0 5 5 9 0") + "</gml:LineString>"), {3}},
        TRingCase{"white_space_runs", Gml(PosList("\n\t 0  0\r\n10 0\t10 10 \n")), {3}},
        TRingCase{"upper_case_and_other_prefix",
                  "<x:POLYGON srsName='EPSG:3857'><x:POSLIST>" + kSquare + "</x:POSLIST></x:POLYGON>", {4}}),
    [](const auto& info) { return std::string(info.param.fName); });

// Three points with no repeated closing point stay as given; the box spans all of them, and fEPSG
// comes from the srsName that Gml adds.
TEST(GmlRings, KeepCoordinatesAndBox) {
    TKELGMLData data;
    TLVXGMLParser::ParseText(Gml(PosList("440000.5 4474000 440010 4474000 440010 4474012.25")), data);
    EXPECT_EQ(data.fEPSG, 25830);
    ASSERT_EQ(data.fRings.size(), 1u);
    // The first and third points are checked unrounded.
    EXPECT_DOUBLE_EQ(data.fRings[0][0].fX, 440000.5);
    EXPECT_DOUBLE_EQ(data.fRings[0][2].fY, 4474012.25);
    EXPECT_DOUBLE_EQ(data.fMinX, 440000.5);
    EXPECT_DOUBLE_EQ(data.fMaxX, 440010);
    EXPECT_DOUBLE_EQ(data.fMinY, 4474000);
    EXPECT_DOUBLE_EQ(data.fMaxY, 4474012.25);
}

struct TGmlRefusal {
    const char* fName;
    std::string fText;
    std::string fMessage;
};

class GmlRefused : public ::testing::TestWithParam<TGmlRefusal> {};

// Passing needs ParseText to throw EKELConvertError with exactly this message. Returning at all,
// true or false, fails, and any other exception escapes the catch and fails too.
TEST_P(GmlRefused, WithTheMessage) {
    TKELGMLData data;
    try {
        TLVXGMLParser::ParseText(GetParam().fText, data);
        FAIL() << "accepted";
    } catch (const Geodata::EKELConvertError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().fMessage);
    }
}

// The srsName check comes first: srs_checked_before_values has non-numeric values but is refused
// only for its missing declaration. A list of two points counts as no list. "2,5" is not a number;
// with points numbered from 1, it falls in the third point, after (0,0) and (1,1).
INSTANTIATE_TEST_SUITE_P(
    Table, GmlRefused,
    ::testing::Values(
        TGmlRefusal{"no_srs", "<Polygon>" + PosList(kSquare) + "</Polygon>",
                    "The GML does not declare an EPSG coordinate system"},
        TGmlRefusal{"no_poslist", Gml("<gml:pos>1 2</gml:pos>"), "The GML does not contain polygon posList coordinates"},
        TGmlRefusal{"only_short_lists", Gml(PosList("1 2 3 4")), "The GML does not contain polygon posList coordinates"},
        TGmlRefusal{"bad_value_third_point", Gml(PosList("0 0 1 1 2,5 2 3 3")), "Invalid coordinate in GML posList at point 3"},
        TGmlRefusal{"srs_checked_before_values", "<a>" + PosList("x y z 1 2 3") + "</a>",
                    "The GML does not declare an EPSG coordinate system"}),
    [](const auto& info) { return std::string(info.param.fName); });

// The refusal names the path exactly as it was given.
TEST(GmlFile, MissingFileNamesIt) {
    TKELGMLData data;
    try {
        TLVXGMLParser::ParseFile("/nonexistent/parcel.gml", data);
        FAIL();
    } catch (const Geodata::EKELConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "GML file not found: /nonexistent/parcel.gml");
    }
}

}  // namespace
}  // namespace Kel::Testing
