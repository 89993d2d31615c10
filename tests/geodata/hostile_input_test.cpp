// Texts written to hurt an XML reader: entity bombs, deep nesting, tags left
// open, a million attributes, lines of a hundred megabytes. Each is read
// (or refused with a message) without expanding anything, and in one pass.
#include <gtest/gtest.h>

#include <string>

#include "geodata/geo_errors.h"
#include "geodata/gml_parser.h"
#include "geodata/gpx_parser.h"

namespace Kel::Testing {
namespace {

using Gpx::TKELGPXData;
using Gpx::TLVXGPXParser;

// 100 << 20 is 104,857,600 bytes.
constexpr std::size_t kHundredMB = 100u << 20;

// Appends whole pieces until at least bytes is reached, so the result overshoots by less than one
// piece, which the reserve covers. For example, a 40-byte piece and kHundredMB give exactly
// 2,621,440 copies.
std::string Repeat(const std::string& piece, std::size_t bytes) {
    std::string out;
    out.reserve(bytes + piece.size());
    while (out.size() < bytes) out += piece;
    return out;
}

// Parses, or refuses with a message; the test only asks that it returns.
bool ParsesGpx(const std::string& text, TKELGPXData& data) {
    // Either outcome passes; only an EKELConvertError is caught, and it must carry a message.
    try {
        return TLVXGPXParser::ParseText(text, data);
    } catch (const Geodata::EKELConvertError& e) {
        EXPECT_NE(std::string(e.what()), "");
        return false;
    }
}

TEST(HostileGpx, BillionLaughsIsNotExpanded) {
    std::string text = "<?xml version='1.0'?><!DOCTYPE gpx [<!ENTITY lol 'lol'>";
    // Nine levels, each naming the one below ten times: expanding &lol9; would give 10^9 copies of
    // "lol".
    for (int i = 1; i <= 9; ++i) {
        text += "<!ENTITY lol" + std::to_string(i) + " '";
        for (int j = 0; j < 10; ++j) text += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        text += "'>";
    }
    text += "]><gpx><wpt lat='1' lon='2'><name>&lol9;</name></wpt></gpx>";
    TKELGPXData data;
    ASSERT_TRUE(TLVXGPXParser::ParseText(text, data));
    // The reference is kept as written, as for any entity the reader does not define.
    EXPECT_EQ(data.fWaypoints.at(0).fName, "&lol9;");
}

TEST(HostileGpx, DeepNestingAroundATrack) {
    const std::size_t depth = 1'000'000;
    // Each "<a>" is three bytes and each "</a>" four, so depth * 3 and depth * 4 bytes make a
    // million opening and a million closing tags.
    std::string text = "<gpx>" + Repeat("<a>", depth * 3) + "<trk><trkseg><trkpt lat='1' lon='1'/><trkpt lat='2' lon='2'/>"
                       "</trkseg></trk>" + Repeat("</a>", depth * 4) + "</gpx>";
    TKELGPXData data;
    ASSERT_TRUE(TLVXGPXParser::ParseText(text, data));
    EXPECT_EQ(data.fPaths.size(), 1u);
}

TEST(HostileGpx, MillionAttributesOnOnePoint) {
    std::string attributes;
    for (int i = 0; i < 1'000'000; ++i) attributes += " n" + std::to_string(i) + "='" + std::to_string(i) + "'";
    // lat and lon come after the million other attributes, so the reader has to go through all of
    // them.
    const std::string text = "<gpx><wpt" + attributes + " lat='1' lon='2'/></gpx>";
    TKELGPXData data;
    ASSERT_TRUE(TLVXGPXParser::ParseText(text, data));
    EXPECT_DOUBLE_EQ(data.fWaypoints.at(0).fLongitude, 2);
}

struct THostileCase {
    const char* fName;
    // A function pointer, so each large text is built only when its case runs, not when the table
    // is instantiated; the lambdas below capture nothing and convert to it.
    std::string (*fMake)();
};

class HostileGpxText : public ::testing::TestWithParam<THostileCase> {};

TEST_P(HostileGpxText, ReturnsWithAnAnswer) {
    TKELGPXData data;
    // The test fails only on a crash, a hang, or an exception other than EKELConvertError.
    ParsesGpx(GetParam().fMake(), data);
}

// The texts end inside a tag, a comment or a CDATA section, or repeat one piece up to four
// megabytes. nul_bytes passes an explicit length so its embedded NUL bytes stay in the string; the
// pointer-only constructor would stop at the first.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileGpxText,
    ::testing::Values(
        THostileCase{"unterminated_tag_at_the_end", [] { return std::string("<gpx><wpt lat='1' lon='2'/></gpx><trk lat='"); }},
        THostileCase{"unterminated_comment",
                     [] { return "<gpx><wpt lat='1' lon='2'/><!--" + Repeat("<trk>", 1 << 20) + "</gpx>"; }},
        THostileCase{"unterminated_cdata",
                     [] { return "<gpx><wpt lat='1' lon='2'><name><![CDATA[" + Repeat("x<", 1 << 20) + "</gpx>"; }},
        THostileCase{"lone_angle_brackets", [] { return "<gpx>" + Repeat("<", 1 << 22) + "</gpx>"; }},
        THostileCase{"close_tags_only", [] { return Repeat("</gpx", 1 << 22); }},
        THostileCase{"attribute_names_full_of_l",
                     [] { return "<gpx><wpt" + Repeat(" lx='l'", 1 << 22) + " lat='1' lon='2'/></gpx>"; }},
        THostileCase{"many_unclosed_names",
                     [] { return "<gpx><wpt lat='1' lon='2'>" + Repeat("<name>", 1 << 20) + "</wpt></gpx>"; }},
        THostileCase{"many_unclosed_tracks", [] { return "<gpx>" + Repeat("<trk><trkseg>", 1 << 20) + "</gpx>"; }},
        THostileCase{"invalid_utf8", [] { return std::string("<gpx><wpt lat='1' lon='2'><name>\xff\xfe\xc3</name></wpt></gpx>"); }},
        THostileCase{"nul_bytes", [] { return std::string("<gpx>\0<wpt lat='1' lon='2'/>\0</gpx>", 34); }}),
    [](const auto& info) { return std::string(info.param.fName); });

TEST(HostileGpx, HundredMegabyteLineOfUnclosedPoints) {
    const std::string text = "<gpx><trk><trkseg>" + Repeat("<trkpt lat='40.000001' lon='-3.0000001'>", kHundredMB) +
                             "</trkseg></trk></gpx>";
    TKELGPXData data;
    ASSERT_TRUE(TLVXGPXParser::ParseText(text, data));
    ASSERT_EQ(data.fPaths.size(), 1u);
    // The repeated piece is 40 bytes and the fixed text around it 18 + 21 = 39, so (size - 39) /
    // 40 is the number of trkpt tags, each an unclosed point that ends at the next.
    EXPECT_EQ(data.fPaths[0].fPoints.size(), (text.size() - 39) / 40);
}

TEST(HostileGpx, HundredMegabyteLineWithoutTags) {
    TKELGPXData data;
    // The gpx element never closes, and the test expects a refusal or a false result.
    EXPECT_FALSE(ParsesGpx("<gpx>" + std::string(kHundredMB, 'x'), data));
}

TEST(HostileGml, HundredMegabytePosListOnOneLine) {
    const std::string text = "<a srsName='EPSG:3857'><posList>" + Repeat("1234.5 6789.25 ", kHundredMB) + "</posList></a>";
    Gml::TKELGMLData data;
    ASSERT_TRUE(Gml::TLVXGMLParser::ParseText(text, data));
    ASSERT_EQ(data.fRings.size(), 1u);
    // Each 15-byte piece is one point, so there are about 6,990,507 of them. All are equal, so the
    // last may be taken as a closing point, and a lower bound allows for that.
    EXPECT_GT(data.fRings[0].size(), 6'000'000u);
}

TEST(HostileGml, ManyUnclosedPosLists) {
    const std::string text = "<a srsName='EPSG:3857'>" + Repeat("<posList>1 2 3 4 5 6 ", 1 << 22) +
                             "<posList>0 0 1 0 1 1</posList></a>";
    Gml::TKELGMLData data;
    ASSERT_TRUE(Gml::TLVXGMLParser::ParseText(text, data));
    // Only the final, closed posList gives a ring; the four megabytes of open ones before it add
    // none.
    EXPECT_EQ(data.fRings.size(), 1u);
}

}  // namespace
}  // namespace Kel::Testing
