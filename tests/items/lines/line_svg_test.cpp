// SVG fragments of lines and polylines, terminators included, checked as text
// and rendered by a real SVG renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "document/measure.h"
#include "lines_host.h"
#include "support/svg_render.h"

namespace {

using namespace Kel::Testing::Lines;
using Types::TKELExportSVG;
using Types::TKELineType;
using Types::TKELPto;
using Types::TKELTermType;

using Points = std::vector<TKELPto>;
using Lines = std::vector<std::string>;

// The fragment of a line or a polyline; neither writes definitions.
template <class Item>
Lines Svg(const Item& item, TKELExportSVG mode = TKELExportSVG::svCurrentUnit, double factor = 1, bool ids = true) {
    // The body receives the element lines, and defs must stay empty for these items.
    Lines defs, body;
    item.WriteSVG(defs, body, mode, factor, ids);
    EXPECT_TRUE(defs.empty());
    return body;
}

// Each case draws (10000, 20000)-(30000, 40500), which writes as 10, 20, 30 and 40.50: whole
// values are bare and others get two decimals. The default stroke is #000000 at width 0.10. The
// comparison is exact text, so the space before "/>" that comes with a dash array matters.
TEST(LineSvg, LineElement) {
    struct Case {
        const char* name;
        std::function<void(HostLine&)> style;
        TKELExportSVG mode;
        double factor;
        bool ids;
        const char* expected;
    };
    // Leaves the default style untouched.
    auto plain = [](HostLine&) {};
    // clang-format off
    const Case cases[] = {
        {"plain", plain, TKELExportSVG::svCurrentUnit, 1, true,
         R"(<line id="Line001" x1="10" y1="20" x2="30" y2="40.50" stroke="#000000" stroke-width="0.10"/>)"},
        {"without id", plain, TKELExportSVG::svCurrentUnit, 1, false,
         R"(<line x1="10" y1="20" x2="30" y2="40.50" stroke="#000000" stroke-width="0.10"/>)"},
        {"translucent and dashed", [](HostLine& l) { l.SetColor(0x80FF0000u); l.SetLineType(TKELineType::ii21); },
         TKELExportSVG::svCurrentUnit, 1, true,
         R"(<line id="Line001" x1="10" y1="20" x2="30" y2="40.50" stroke="#FF0000" stroke-opacity="0.5" stroke-width="0.10" stroke-dasharray="2 1" />)"},
        {"ii12 writes the array of ii21", [](HostLine& l) { l.SetLineType(TKELineType::ii12); },
         TKELExportSVG::svCurrentUnit, 1, false,
         R"(<line x1="10" y1="20" x2="30" y2="40.50" stroke="#000000" stroke-width="0.10" stroke-dasharray="2 1" />)"},
        {"factor", [](HostLine& l) { l.SetPenWidth(0.25f); l.SetLineType(TKELineType::ii411); },
         TKELExportSVG::svFactor, 2, false,
         R"(<line x1="20" y1="40" x2="60" y2="81" stroke="#000000" stroke-width="0.50" stroke-dasharray="4 1 1 1" />)"},
        {"factor in pixels", plain, TKELExportSVG::svFactorPx, 0.5, false,
         R"(<line x1="5" y1="10" x2="15" y2="20.25" stroke="#000000" stroke-width="0.05"/>)"},
        {"numbers without unit symbol", plain, TKELExportSVG::svCurUnitNoMed, 1, false,
         R"(<line x1="10" y1="20" x2="30" y2="40.50" stroke="#000000" stroke-width="0.10"/>)"},
    };
    // clang-format on
    for (const auto& c : cases) {
        HostDocument doc;
        auto* line = MakeLine(doc, {10000, 20000}, {30000, 40500});
        c.style(*line);
        // Worked values: alpha 0x80 is 128/255, written as opacity 0.5. svFactor 2 doubles
        // coordinates and pen, turning 40.5 into 81 and 0.25 into 0.50, but leaves ii411's "4 1 1
        // 1" unscaled. svFactorPx 0.5 halves them, turning 40.5 into 20.25 and 0.10 into 0.05.
        EXPECT_EQ(Svg(*line, c.mode, c.factor, c.ids), Lines{c.expected}) << c.name;
    }
}

TEST(LineSvg, CoordinatesArePaperMillimetresAtTheDrawingScale) {
    HostDocument doc;
    // In drawing mode coordinates are divided by the drawing scale: 1000000 is 1000 mm of model
    // and 10 mm of paper at 1:100.
    doc.SetEditorMode(Types::TKELEditorMode::emDrawing);
    doc.Measure().fDrawScale = 100;
    auto* line = MakeLine(doc, {1000000, 2000000}, {3000000, 4000000});
    EXPECT_EQ(Svg(*line, TKELExportSVG::svCurrentUnit, 1, false),
              Lines{R"(<line x1="10" y1="20" x2="30" y2="40" stroke="#000000" stroke-width="0.10"/>)"});
    // Terminators keep their paper size: 2 mm across at 1:100.
    auto* poly = MakePolyline(doc, {{0, 0}, {1000000, 0}});
    poly->SetToType(TKELTermType::ttCircle);
    // 2000 is a 2 mm terminator, so r is 1, while its centre at 1000000 still lands at cx 10.
    poly->SetBaseSizeTo(2000);
    const auto body = Svg(*poly, TKELExportSVG::svCurrentUnit, 1, false);
    // The polyline comes first and its end terminator second.
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[1], R"(<circle cx="10" cy="0" r="1" stroke="#000000" stroke-width="0.10" fill="none"/>)");
}

TEST(LineSvg, PolylineElement) {
    HostDocument doc;
    // 12346 is written as 12.35, rounded to two decimals.
    auto* poly = MakePolyline(doc, {{0, 0}, {10000, 0}, {10000, 12346}});
    // A fully opaque colour writes no stroke-opacity.
    poly->SetColor(0xFF0000FFu);
    poly->SetPenWidth(0.25f);
    poly->SetLineType(TKELineType::ii22);
    EXPECT_EQ(Svg(*poly), Lines{R"(<polyline id="Polyline001" points="0,0 10,0 10,12.35" stroke="#0000FF")"
                                R"( fill="none" stroke-width="0.25" stroke-dasharray="2 2" />)"});
    // A polyline with no vertices still writes its element, with an empty points list.
    auto* empty = MakePolyline(doc, {});
    EXPECT_EQ(Svg(*empty, TKELExportSVG::svCurrentUnit, 1, false),
              Lines{R"(<polyline points="" stroke="#000000" fill="none" stroke-width="0.10"/>)"});
}

// Half the 2 mm size, 1 mm, gives the circle radius, the square's corner at (9, -1) and the
// rhombus and diagonal offsets around (10, 0). Only the filled kinds use the end colour, as their
// fill, and every stroke keeps #000000.
TEST(LineSvg, Terminators) {
    struct Case {
        TKELTermType type;
        const char* expected;  // "" for no element
    };
    // The end terminator of (0, 0)-(10, 0) mm, 2 mm across, green fill.
    // clang-format off
    const Case cases[] = {
        {TKELTermType::ttNone,        ""},
        {TKELTermType::ttCircle,      R"(<circle cx="10" cy="0" r="1" stroke="#000000" stroke-width="0.10" fill="none"/>)"},
        {TKELTermType::ttFillCircle,  R"(<circle cx="10" cy="0" r="1" stroke="#000000" stroke-width="0.10" fill="#00FF00"/>)"},
        {TKELTermType::ttSquare,      R"(<rect x="9" y="-1" width="2" height="2" stroke="#000000" stroke-width="0.10" fill="none"/>)"},
        {TKELTermType::ttFillSquare,  R"(<rect x="9" y="-1" width="2" height="2" stroke="#000000" stroke-width="0.10" fill="#00FF00"/>)"},
        {TKELTermType::ttRhombus,     R"(<polygon points="10,-1 11,0 10,1 9,0" stroke="#000000" stroke-width="0.10" fill="none"/>)"},
        {TKELTermType::ttFillRhombus, R"(<polygon points="10,-1 11,0 10,1 9,0" stroke="#000000" stroke-width="0.10" fill="#00FF00"/>)"},
        {TKELTermType::ttLeftDia,     R"(<line x1="9" y1="-1" x2="11" y2="1" stroke="#000000" stroke-width="0.10"/>)"},
        {TKELTermType::ttRightDia,    R"(<line x1="11" y1="-1" x2="9" y2="1" stroke="#000000" stroke-width="0.10"/>)"},
        {TKELTermType::ttCross,       R"(<path d="M 9,-1 L 11,1 M 11,-1 L 9,1" stroke="#000000" stroke-width="0.10" fill="none"/>)"},
    };
    // clang-format on
    for (const auto& c : cases) {
        HostDocument doc;
        auto* poly = MakePolyline(doc, {{0, 0}, {10000, 0}});
        poly->SetToType(c.type);
        poly->SetToColor(0xFF00FF00u);
        poly->SetBaseSizeTo(2000);
        const auto body = Svg(*poly, TKELExportSVG::svCurrentUnit, 1, false);
        const std::string expected = c.expected;
        // ttNone writes only the polyline, and every other kind adds one element.
        ASSERT_EQ(body.size(), expected.empty() ? 1u : 2u) << static_cast<int>(c.type);
        if (!expected.empty()) EXPECT_EQ(body[1], expected);
    }
}

// A vertex parsed from an SVG points list, in written units.
struct Pt {
    double x, y;
};

// The vertices of a points="x,y x,y ..." attribute.
std::vector<Pt> PointsOf(const std::string& element) {
    // 8 is the length of points=" so that start is the first character of the value.
    const auto start = element.find("points=\"") + 8;
    std::istringstream in(element.substr(start, element.find('"', start) - start));
    std::vector<Pt> out;
    std::string pair;
    while (in >> pair) {
        const auto comma = pair.find(',');
        // Each whitespace-separated pair is split at its comma into x and y.
        out.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
    }
    return out;
}

TEST(LineSvg, ArrowHeadsPointAwayFromTheNeighbour) {
    HostDocument doc;
    // Start at (20, 5) mm, next vertex to its right; end at (50, 35) mm,
    // coming from straight above.
    auto* poly = MakePolyline(doc, {{20000, 5000}, {50000, 5000}, {50000, 35000}});
    poly->SetFromType(TKELTermType::ttArrow);
    poly->SetToType(TKELTermType::ttFillArrow);
    poly->SetBaseSizeFrom(4000);
    poly->SetBaseSizeTo(4000);
    poly->SetToColor(0xFFFF0000u);
    const auto body = Svg(*poly, TKELExportSVG::svCurrentUnit, 1, false);
    ASSERT_EQ(body.size(), 3u);
    // Element order is body line, start head, end head: the open arrow is a polyline without fill,
    // and the filled arrow a polygon in the end colour.
    ASSERT_EQ(body[1].rfind("<polyline", 0), 0u) << body[1];
    EXPECT_NE(body[1].find(R"(fill="none")"), std::string::npos);
    ASSERT_EQ(body[2].rfind("<polygon", 0), 0u) << body[2];
    EXPECT_NE(body[2].find(R"(fill="#FF0000")"), std::string::npos);

    // Each arm is 4 mm long at pi/8, 22.5 degrees, to the line, which is about 3.696 mm along the
    // line and 1.531 mm across it.
    const double along = 4 * std::cos(std::numbers::pi / 8);
    const double across = 4 * std::sin(std::numbers::pi / 8);
    // Values are written with two decimals, so rounding errs by up to 0.005, and 0.006 leaves a
    // small margin.
    const double tol = 0.006;  // two decimals written

    // Open head: barb, tip, barb. Pointing left: the barbs lie to the right.
    const auto open = PointsOf(body[1]);
    ASSERT_EQ(open.size(), 3u);
    EXPECT_NEAR(open[1].x, 20, tol);
    EXPECT_NEAR(open[1].y, 5, tol);
    for (const auto& barb : {open[0], open[2]}) EXPECT_NEAR(barb.x, 20 + along, tol);
    EXPECT_NEAR(std::fabs(open[0].y - 5), across, tol);
    // Both barbs sit 3.696 mm right of the tip at x 20 and mirror about y 5, so their y values sum
    // to 10.
    EXPECT_NEAR(open[0].y + open[2].y, 10, tol);

    // Filled head: tip, barb, barb. Pointing down: the barbs lie above.
    const auto filled = PointsOf(body[2]);
    ASSERT_EQ(filled.size(), 3u);
    EXPECT_NEAR(filled[0].x, 50, tol);
    EXPECT_NEAR(filled[0].y, 35, tol);
    for (const auto& barb : {filled[1], filled[2]}) EXPECT_NEAR(barb.y, 35 - along, tol);
    EXPECT_NEAR(std::fabs(filled[1].x - 50), across, tol);
    // The end is reached moving in +y, so the barbs sit at y 35 - 3.696 and mirror about x 50,
    // summing to 100.
    EXPECT_NEAR(filled[1].x + filled[2].x, 100, tol);
}

TEST(LineSvg, LoneVertexStillWritesItsTerminators) {
    HostDocument doc;
    auto* poly = MakePolyline(doc, {{5000, 5000}});
    poly->SetFromType(TKELTermType::ttArrow);
    poly->SetToType(TKELTermType::ttSquare);
    // Even with no neighbour to give a direction, both terminators are written: the polyline plus
    // two elements.
    EXPECT_EQ(Svg(*poly).size(), 3u);
}

// ------------------------------------------------------------- rendering

using Kel::Testing::HaveRenderer;
using Kel::Testing::Renders;

// Wraps fragments in a 100 mm square root whose viewBox spans 100 units from -10, so one unit is
// one millimetre.
std::string Document(const Lines& body) {
    std::string svg = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                      "\n"
                      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="100mm" viewBox="-10 -10 100 100">)"
                      "\n";
    for (const auto& element : body) svg += element + "\n";
    return svg + "</svg>\n";
}

TEST(LineSvg, FragmentsRenderAsSvg) {
    // A missing renderer fails the test rather than skipping it.
    if (!HaveRenderer()) GTEST_FAIL() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    std::string diagnostics;
    // The oracle itself refuses broken markup.
    ASSERT_FALSE(Renders(Document({R"(<line x1="1" y1="2)"}), "broken", diagnostics));

    HostDocument doc;
    Lines body;
    auto* line = MakeLine(doc, {0, 0}, {80000, 80000});
    line->SetColor(0x80FF0000u);
    line->SetLineType(TKELineType::ii411);
    Lines defs;
    line->WriteSVG(defs, body, TKELExportSVG::svCurrentUnit, 1, true);
    // One polyline per terminator kind, each end a different kind.
    for (int t = 0; t <= static_cast<int>(TKELTermType::ttCross); ++t) {
        // Rows are 6 mm apart, and the last one peaks at 74 mm, inside the viewBox's 90.
        const std::int64_t y = 5000 + t * 6000;
        auto* poly = MakePolyline(doc, {{5000, y}, {30000, y + 3000}, {60000, y}});
        poly->SetFromType(static_cast<TKELTermType>(t));
        poly->SetToType(static_cast<TKELTermType>((t + 5) % 12));
        poly->SetFromColor(0xFF00A000u);
        poly->SetToColor(0x800000FFu);
        // The line type cycles through ordinals 0 to 11 alongside the terminators.
        poly->SetLineType(static_cast<TKELineType>(t));
        poly->WriteSVG(defs, body, TKELExportSVG::svCurrentUnit, 1, true);
    }
    EXPECT_TRUE(defs.empty());
    // On failure the renderer's diagnostics and the whole document are printed.
    EXPECT_TRUE(Renders(Document(body), "lines", diagnostics)) << diagnostics << Document(body);
}

}  // namespace
