// SVG fragments of the six shapes, checked as text and rendered by a real
// SVG renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "document/measure.h"
#include "shapes_host.h"
#include "support/svg_render.h"

namespace {

using namespace Kel::Testing::Shapes;
using Types::TKELExportSVG;
using Types::TKELineType;
using Types::TKELTermType;

using Lines = std::vector<std::string>;

// Writes one item's SVG with the given export mode, scale factor and id switch, and returns only
// the body lines; the defaults give millimetre coordinates at factor 1 with ids on, which is the
// form most tests below compare against.
template <class Item>
Lines Svg(const Item& item, bool ids = true, TKELExportSVG mode = TKELExportSVG::svCurrentUnit, double factor = 1) {
    Lines defs, body;
    item.WriteSVG(defs, body, mode, factor, ids);
    // None of these shapes write definitions, so anything in defs fails the calling test, while
    // the body is still returned for the caller's own checks.
    EXPECT_TRUE(defs.empty());
    return body;
}

// The corners are given far corner first, yet the output starts at x=1 y=2, so the rectangle
// writes its normalised box; 31000-1000 base units become width 30, a thousandth each. A back
// colour of 0x80FF0000 carries alpha in its top byte and comes out as fill #FF0000 with
// fill-opacity 0.5, and a radius of 2500 becomes rx 2.50.
TEST(ShapeSvg, RectangleElement) {
    struct Case {
        const char* name;
        std::function<void(HostRectangle&)> style;
        bool ids;
        const char* expected;
    };
    // Keeps the default style, which the first expected line shows as a black stroke, a white fill
    // and a 0.10 pen.
    auto plain = [](HostRectangle&) {};
    // clang-format off
    const Case cases[] = {
        {"filled", plain, true,
         R"(<rect id="Rectangle001" x="1" y="2" width="30" height="10" stroke="#000000" fill="#FFFFFF" stroke-width="0.10"/>)"},
        {"rounded, unfilled and dashed", [](HostRectangle& r) { r.SetBaseRadio(2500); r.SetFilled(false); r.SetLineType(TKELineType::ii22); }, false,
         R"(<rect x="1" y="2" width="30" height="10" rx="2.50" stroke="#000000" fill="none" stroke-width="0.10" stroke-dasharray="2 2" />)"},
        {"translucent colours", [](HostRectangle& r) { r.SetBackColor(0x80FF0000u); r.SetColor(0x800000FFu); r.SetPenWidth(0.5f); }, false,
         R"(<rect x="1" y="2" width="30" height="10" stroke="#0000FF" stroke-opacity="0.5" fill="#FF0000" fill-opacity="0.5" stroke-width="0.50"/>)"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A fresh document for each case keeps one case's style from reaching the next and
        // restarts the numbering, so the first case's id is Rectangle001.
        HostDocument doc;
        auto* rect = Make<HostRectangle>(doc, {{31000, 12000}, {1000, 2000}});
        c.style(*rect);
        EXPECT_EQ(Svg(*rect, c.ids), Lines{c.expected}) << c.name;
    }
}

// Ids count items in the document, not items per kind: the circle is the second item made, so it
// is Circle002. With svFactor and a factor of 2, both the coordinates and the pen width double:
// the 40×20 box has centre (20,10) and radii (20,10), written as 40, 20, 40, 20 with stroke 0.20.
TEST(ShapeSvg, PolygonCircleAndEllipseElements) {
    HostDocument doc;
    auto* polygon = Make<HostPolygon>(doc, {{0, 0}, {10000, 0}, {10000, 12346}});
    // 12346 base units are 12.346 and are written to two decimals as 12.35.
    EXPECT_EQ(Svg(*polygon), Lines{R"(<polygon id="Polygon001" points="0,0 10,0 10,12.35" stroke="#000000")"
                                   R"( fill="#FFFFFF" stroke-width="0.10"/>)"});
    auto* circle = Make<HostCircle>(doc, {{0, 0}, {20000, 20000}});
    circle->SetFilled(false);
    circle->SetLineType(TKELineType::ii411);
    EXPECT_EQ(Svg(*circle), Lines{R"(<circle id="Circle002" cx="10" cy="10" r="10" stroke="#000000" fill="none")"
                                  R"( stroke-width="0.10" stroke-dasharray="4 1 1 1" />)"});
    auto* ellipse = Make<HostEllipse>(doc, {{0, 0}, {40000, 20000}});
    EXPECT_EQ(Svg(*ellipse, false, TKELExportSVG::svFactor, 2),
              Lines{R"(<ellipse cx="40" cy="20" rx="40" ry="20" stroke="#000000" fill="#FFFFFF" stroke-width="0.20"/>)"});
}

// All sectors sit in a 20 mm box with centre (10,10) and radius 10. The path moves to the centre,
// draws a line to the start point, arcs by the sweep and closes. Start 0 lies at (20,10), and a
// positive sweep runs toward (10,20). The large-arc flag is 1 only above 180°, so 270 sets it and
// exactly 180 does not. A 360° sweep writes a plain circle instead of a path.
TEST(ShapeSvg, SectorPath) {
    struct Case {
        const char* name;
        float start, sweep;
        Types::TKELAngle angle;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"quarter", 0, 90, Types::TKELAngle::ag0,
         R"(<path d="M 10,10 L 20,10 A 10,10 0 0,1 10,20 Z" stroke="#000000" fill="#FFFFFF" stroke-width="0.10"/>)"},
        {"three quarters take the large arc", 90, 270, Types::TKELAngle::ag0,
         R"(<path d="M 10,10 L 10,20 A 10,10 0 1,1 20,10 Z" stroke="#000000" fill="#FFFFFF" stroke-width="0.10"/>)"},
        {"half is not large", 180, 180, Types::TKELAngle::ag0,
         R"(<path d="M 10,10 L 0,10 A 10,10 0 0,1 20,10 Z" stroke="#000000" fill="#FFFFFF" stroke-width="0.10"/>)"},
        {"turned a quarter", 0, 90, Types::TKELAngle::ag90,
         R"(<path d="M 10,10 L 10,0 A 10,10 0 0,1 20,10 Z" stroke="#000000" fill="#FFFFFF" stroke-width="0.10"/>)"},
        {"a full turn is a circle", 0, 360, Types::TKELAngle::ag0,
         R"(<circle cx="10" cy="10" r="10" stroke="#000000" fill="#FFFFFF" stroke-width="0.10"/>)"},
    };
    // clang-format on
    for (const auto& c : cases) {
        HostDocument doc;
        auto* sector = Make<HostSector>(doc, {{0, 0}, {20000, 20000}});
        sector->SetAngleStart(c.start);
        sector->SetAngleGap(c.sweep);
        // ag90 moves the start point from (20,10) to (10,0) and keeps the 90° sweep, so the arc
        // ends at (20,10).
        sector->SetAngle(c.angle);
        EXPECT_EQ(Svg(*sector, false), Lines{c.expected}) << c.name;
    }
}

// Four points make one cubic segment: the start, two controls and the end. Unfilled, the curve
// stays open and gets round caps. With the default fill, the expected path is closed with Z and
// has no caps.
TEST(ShapeSvg, BezierPathAndTerminators) {
    const Points chain{{0, 0}, {10000, 0}, {20000, 10000}, {30000, 10000}};
    HostDocument doc;
    auto* open = Make<HostBezier>(doc, chain);
    open->SetFilled(false);
    EXPECT_EQ(Svg(*open), Lines{R"(<path id="Bezier001" d="M 0,0 C 10,0 20,10 30,10" stroke="#000000" fill="none")"
                                R"( stroke-width="0.10" stroke-linecap="round" />)"});
    open->SetLineType(TKELineType::ii22);
    EXPECT_EQ(Svg(*open, false), Lines{R"(<path d="M 0,0 C 10,0 20,10 30,10" stroke="#000000" fill="none")"
                                       R"( stroke-width="0.10" stroke-dasharray="2 2" stroke-linecap="round" />)"});

    auto* closed = Make<HostBezier>(doc, chain);
    closed->SetBackColor(0xFF00FF00u);
    // Terminators follow the path as elements of their own: an outlined circle at the start, and a
    // square at the end filled in the to-colour.
    closed->SetFromType(TKELTermType::ttCircle);
    closed->SetToType(TKELTermType::ttFillSquare);
    // A base size of 2000 gives a 2 mm mark: a circle of radius 1, and a square of side 2 from
    // (29,9), centred on the end point (30,10).
    closed->SetBaseSizeFrom(2000);
    closed->SetBaseSizeTo(2000);
    closed->SetToColor(0xFFFF0000u);
    EXPECT_EQ(Svg(*closed, false),
              (Lines{R"(<path d="M 0,0 C 10,0 20,10 30,10 Z" stroke="#000000" fill="#00FF00" stroke-width="0.10"/>)",
                     R"(<circle cx="0" cy="0" r="1" stroke="#000000" stroke-width="0.10" fill="none"/>)",
                     R"(<rect x="29" y="9" width="2" height="2" stroke="#000000" stroke-width="0.10" fill="#FF0000"/>)"}));
}

// Three points hold no complete segment, so nothing is written, not even the requested terminator.
// Six points hold one segment plus two leftover points, and the leftover points are dropped.
TEST(ShapeSvg, BezierWritesOnlyCompleteSegments) {
    HostDocument doc;
    auto* shortChain = Make<HostBezier>(doc, {{0, 0}, {10000, 0}, {20000, 10000}});
    shortChain->SetToType(TKELTermType::ttCircle);
    EXPECT_TRUE(Svg(*shortChain).empty());

    auto* partial = Make<HostBezier>(doc, {{0, 0}, {10000, 0}, {20000, 10000}, {30000, 10000}, {40000, 0}, {50000, 0}});
    partial->SetFilled(false);
    partial->SetToType(TKELTermType::ttSquare);
    partial->SetBaseSizeTo(2000);
    const auto body = Svg(*partial, false);
    ASSERT_EQ(body.size(), 2u);
    // The 34 characters run through the closing quote of d, which shows the path stops after the
    // first segment.
    EXPECT_EQ(body[0].substr(0, 34), R"(<path d="M 0,0 C 10,0 20,10 30,10")");
    // The end terminator sits at the last point drawn.
    EXPECT_EQ(body[1], R"(<rect x="29" y="9" width="2" height="2" stroke="#000000" stroke-width="0.10" fill="none"/>)");
}

// One x,y pair parsed from a points attribute.
struct Pt {
    double x, y;
};

// Takes the text between points=" and the next quote, splits it on whitespace, and parses each x,y
// pair on either side of its comma. The element must carry a points attribute.
std::vector<Pt> PointsOf(const std::string& element) {
    const auto start = element.find("points=\"") + 8;
    std::istringstream in(element.substr(start, element.find('"', start) - start));
    std::vector<Pt> out;
    std::string pair;
    while (in >> pair) {
        const auto comma = pair.find(',');
        out.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
    }
    return out;
}

// The start tangent comes from the first distinct control point (10,30), so the curve leaves
// heading down and the arrow points back up. The end tangent runs from (35,10) to (40,10) and
// points right. Each tip sits on the curve's end, and its barbs lie back along the tangent.
TEST(ShapeSvg, BezierArrowsFollowTheTangentAtEachEnd) {
    HostDocument doc;
    // Leaves (10, 10) mm straight down toward its first control point and
    // arrives at (40, 10) mm from the left; the first control point repeats
    // the start, so the tangent comes from the next distinct point.
    auto* bezier = Make<HostBezier>(doc, {{10000, 10000}, {10000, 10000}, {10000, 30000}, {30000, 10000},
                                          {30000, 10000}, {35000, 10000}, {40000, 10000}});
    bezier->SetFilled(false);
    bezier->SetFromType(TKELTermType::ttArrow);
    bezier->SetToType(TKELTermType::ttFillArrow);
    bezier->SetBaseSizeFrom(4000);
    bezier->SetBaseSizeTo(4000);
    const auto body = Svg(*bezier, false);
    ASSERT_EQ(body.size(), 3u);
    // Barbs 4 mm long at 22.5° to the axis lie 4·cos(π/8) ≈ 3.70 mm back from the tip along the
    // axis.
    const double along = 4 * std::cos(std::numbers::pi / 8);
    // Coordinates are written to two decimals, so each one may be off by up to 0.005.
    const double tol = 0.006;
    const auto start = PointsOf(body[1]);  // barb, tip, barb, pointing up
    ASSERT_EQ(start.size(), 3u);
    EXPECT_NEAR(start[1].y, 10, tol);
    EXPECT_NEAR(start[0].y, 10 + along, tol);
    EXPECT_NEAR(start[2].y, 10 + along, tol);
    const auto end = PointsOf(body[2]);  // tip, barb, barb, pointing right
    ASSERT_EQ(end.size(), 3u);
    EXPECT_NEAR(end[0].x, 40, tol);
    EXPECT_NEAR(end[1].x, 40 - along, tol);
    EXPECT_NEAR(end[2].x, 40 - along, tol);
}

// In drawing mode at draw scale 100, 2000000 base units are 2000 mm in the model and 20 mm on
// paper, so the circle has centre (10,10) and radius 10. A radius of 150000 base units likewise
// becomes rx 1.50.
TEST(ShapeSvg, CoordinatesArePaperMillimetresAtTheDrawingScale) {
    HostDocument doc;
    doc.SetEditorMode(Types::TKELEditorMode::emDrawing);
    doc.Measure().fDrawScale = 100;
    auto* circle = Make<HostCircle>(doc, {{0, 0}, {2000000, 2000000}});
    EXPECT_EQ(Svg(*circle, false),
              Lines{R"(<circle cx="10" cy="10" r="10" stroke="#000000" fill="#FFFFFF" stroke-width="0.10"/>)"});
    auto* rect = Make<HostRectangle>(doc, {{0, 0}, {2000000, 1000000}});
    rect->SetBaseRadio(150000);
    EXPECT_NE(Svg(*rect, false)[0].find(R"(rx="1.50")"), std::string::npos);
}

// ------------------------------------------------------------- rendering

using Kel::Testing::HaveRenderer;
using Kel::Testing::Renders;

// A path's d attribute: after M and C, whole Bézier triples.
bool WellFormedCurve(const std::string& element) {
    // Splits the d attribute into tokens, where tokens[1] is the start pair. Everything after C,
    // less a closing Z, must be pairs in threes. For example, "M 0,0 C 10,0 20,10 30,10" gives six
    // tokens and three pairs.
    const auto start = element.find(" d=\"") + 4;
    std::istringstream in(element.substr(start, element.find('"', start) - start));
    std::string token;
    std::vector<std::string> tokens;
    while (in >> token) tokens.push_back(token);
    if (tokens.size() < 6 || tokens[0] != "M" || tokens[2] != "C") return false;
    std::size_t pairs = tokens.size() - 3;
    if (tokens.back() == "Z") --pairs;
    return pairs % 3 == 0;
}

TEST(ShapeSvg, AllSixShapesRenderAsSvg) {
    // A missing renderer fails the test rather than skipping it, so the rendering check cannot
    // pass unnoticed.
    if (!HaveRenderer()) GTEST_FAIL() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    HostDocument doc;
    auto* rect = Make<HostRectangle>(doc, {{5000, 5000}, {35000, 20000}});
    rect->SetBaseRadio(3000);
    rect->SetBackColor(0x80FF8000u);
    rect->SetLineType(TKELineType::ii31);
    auto* polygon = Make<HostPolygon>(doc, {{45000, 5000}, {75000, 10000}, {60000, 25000}});
    polygon->SetFilled(false);
    auto* circle = Make<HostCircle>(doc, {{5000, 30000}, {25000, 50000}});
    circle->SetBackColor(0xFF00A0FFu);
    auto* ellipse = Make<HostEllipse>(doc, {{30000, 30000}, {70000, 50000}});
    ellipse->SetLineType(TKELineType::ii0505);
    auto* sector = Make<HostSector>(doc, {{5000, 55000}, {35000, 85000}});
    sector->SetAngleStart(-30);
    sector->SetAngleGap(240);
    sector->SetBackColor(0xFFFFD000u);
    // Eight points hold two complete segments (1+3+3) and one leftover point, which gives six
    // pairs after C.
    auto* bezier = Make<HostBezier>(doc, {{40000, 60000}, {50000, 55000}, {60000, 90000}, {70000, 70000},
                                          {75000, 60000}, {85000, 65000}, {85000, 85000}, {90000, 90000}});
    bezier->SetFilled(false);
    bezier->SetFromType(TKELTermType::ttFillCircle);
    bezier->SetToType(TKELTermType::ttFillArrow);
    bezier->SetPenWidth(0.5f);

    Lines defs, body;
    rect->WriteSVG(defs, body, TKELExportSVG::svCurrentUnit, 1, true);
    polygon->WriteSVG(defs, body, TKELExportSVG::svCurrentUnit, 1, true);
    circle->WriteSVG(defs, body, TKELExportSVG::svCurrentUnit, 1, true);
    ellipse->WriteSVG(defs, body, TKELExportSVG::svCurrentUnit, 1, true);
    sector->WriteSVG(defs, body, TKELExportSVG::svCurrentUnit, 1, true);
    bezier->WriteSVG(defs, body, TKELExportSVG::svCurrentUnit, 1, true);
    // The curve path is body[5] because it is written sixth; its two terminators follow it.
    ASSERT_EQ(body.size(), 8u);  // six shapes and the curve's two terminators
    EXPECT_TRUE(WellFormedCurve(body[5])) << body[5];

    // A 100 mm square page with a 0–100 viewBox makes one user unit one millimetre, which matches
    // the svCurrentUnit coordinates. Every shape lies inside the page.
    std::string svg = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                      "\n"
                      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="100mm" viewBox="0 0 100 100">)"
                      "\n";
    for (const auto& element : body) svg += element + "\n";
    svg += "</svg>\n";
    std::string diagnostics;
    EXPECT_TRUE(Renders(svg, "shapes_all", diagnostics)) << diagnostics << "\n" << svg;
    // Any renderer diagnostic fails the test too, even when rendering itself succeeded.
    EXPECT_EQ(diagnostics, "") << svg;
}

}  // namespace
