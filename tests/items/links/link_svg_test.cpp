// SVG fragments: the element each style writes, exact text of a simple
// link, and a render of every style with terminators by rsvg-convert.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link_host.h"
#include "support/svg_render.h"

namespace {

using namespace Kel::Testing::Links;
using Lines = std::vector<std::string>;

// Collects only the body lines of a link's SVG in the current unit. The check on defs makes any
// test fail if a style starts writing shared definitions, since the texts compared below would
// then be incomplete.
Lines Fragment(const TLVXBaseLink& link, bool withIds = true) {
    Lines defs, body;
    link.WriteSVG(defs, body, Types::TKELExportSVG::svCurrentUnit, 1, withIds);
    EXPECT_TRUE(defs.empty());
    return body;
}

// Two boxes in internal units, a thousand to the SVG unit as the expected texts show. A spans
// 0..40 x 0..20 and B spans 80..120 x 40..60, so A's right middle is 40,10 and B's left middle is
// 80,50.
struct LinkSvgBoxes : testing::Test {
    HostDocument doc;
    HostFlow* a = MakeBox(doc, {0, 0}, {40000, 20000});
    HostFlow* b = MakeBox(doc, {80000, 40000}, {120000, 60000});
};

TEST_F(LinkSvgBoxes, DirectLineWithAnArrowHead) {
    auto* link = MakeLink(doc, a, 7, b, 3);
    link->SetToType(TKELTermType::ttFillArrow);
    link->SetToColor(0xFF0000FFu);
    link->SetPenWidth(0.25f);
    link->SetLineType(Types::TKELineType::ii22);
    const auto body = Fragment(*link);
    ASSERT_EQ(body.size(), 2u);
    // The end points are A's right middle and the middle of B's top side, (80000+120000)/2 =
    // 100000, written as 100. The stroke stays black because the colour set above shows only in
    // the terminator's fill, and ii22 gives the dash pattern 2 2.
    EXPECT_EQ(body[0], R"(<line id="Link003" x1="40" y1="10" x2="100" y2="40" stroke="#000000" stroke-width="0.25" stroke-dasharray="2 2" />)");
    // Down into the top side of B, 2.5 mm long, in the settings' terminator
    // colour and filled with the end's colour.
    EXPECT_EQ(body[1].rfind("<polygon points=\"100,40 ", 0), 0u) << body[1];
    // Past the tip, only one coordinate of the polygon is pinned, so the rest of its shape is left
    // free.
    EXPECT_NE(body[1].find(",37.69 "), std::string::npos) << body[1];
    EXPECT_NE(body[1].find(R"(fill="#0000FF")"), std::string::npos) << body[1];
}

TEST_F(LinkSvgBoxes, ElementKindPerStyle) {
    struct Case {
        TKELinkType type;
        const char* prefix;
        const char* contains;
    };
    using enum TKELinkType;
    // Every style runs between the same ends, A's right middle and B's left middle (80,50). The
    // step line bends at the halfway x, (40+80)/2 = 60, and the curve's control points sit on that
    // x at each end's height.
    const Case cases[] = {
        {ltDirLine, "<line", "x2=\"80\""},
        {ltLeftRightTopBottom, "<polyline", "points=\"40,10 80,10 80,50\""},
        {ltTopBottomLeftRight, "<polyline", "points=\"40,10 40,50 80,50\""},
        {ltStepLineTwoPto, "<polyline", "points=\"40,10 60,10 60,50 80,50\""},
        {ltArc, "<path", " 0 0 0 80,50\""},
        {ltCurve, "<path", "d=\"M 40,10 C 60,10 60,50 80,50\""},
        {ltPolyline, "<polyline", "points=\"40,10 80,50\""},
        {ltRoundCorner, "<path", "d=\"M 40,10 C "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const auto body = Fragment(*MakeLink(doc, a, 7, b, 15, c.type), false);
        ASSERT_EQ(body.size(), 1u);
        EXPECT_EQ(body[0].rfind(c.prefix, 0), 0u) << body[0];
        EXPECT_NE(body[0].find(c.contains), std::string::npos) << body[0];
        // Open shapes need fill none, otherwise SVG's default black fill would paint the area they
        // enclose.
        if (c.type != ltDirLine) EXPECT_NE(body[0].find("fill=\"none\""), std::string::npos) << body[0];
    }
    // Five cubic pieces end exactly on B's left middle.
    const auto rounded = Fragment(*MakeLink(doc, a, 7, b, 15, ltRoundCorner), false)[0];
    std::size_t pieces = 0;
    // Each cubic piece writes its own C command, so counting the commands counts the pieces.
    // Searching on from at + 1 keeps the loop from finding the same one again.
    for (auto at = rounded.find(" C "); at != std::string::npos; at = rounded.find(" C ", at + 1)) ++pieces;
    EXPECT_EQ(pieces, 5u);
    EXPECT_NE(rounded.find(" 80,50\""), std::string::npos) << rounded;
}

// ------------------------------------------------------------- rendering

using Kel::Testing::HaveRenderer;
using Kel::Testing::Renders;

TEST(LinkSvg, EveryStyleWithTerminatorsRenders) {
    // A missing renderer fails the test instead of letting it pass silently.
    if (!HaveRenderer()) GTEST_FAIL() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    std::string diagnostics;
    // A truncated path must be refused first, which shows that a later success of Renders means
    // something.
    ASSERT_FALSE(Renders("<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M 1", "link_broken", diagnostics));

    HostDocument doc;
    std::string svg = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                      "\n"
                      R"(<svg xmlns="http://www.w3.org/2000/svg" width="260mm" height="400mm" viewBox="0 0 260 400">)"
                      "\n";
    for (int i = 0; i < 8; ++i) {
        // The rows are 48 mm apart, so the eighth row's box B ends at 5 + 7*48 + 40 = 381 mm,
        // inside the 400 mm view box.
        const std::int64_t y = 5000 + i * 48000;
        auto* a = MakeBox(doc, {5000, y}, {45000, y + 20000});
        auto* b = MakeBox(doc, {150000, y + 20000}, {190000, y + 40000});
        // Odd rows leave A from position 3 and even rows from position 7, so both ends of A are
        // used.
        auto* link = MakeLink(doc, a, static_cast<std::int16_t>(i % 2 ? 3 : 7), b, 15,
                              static_cast<TKELinkType>(i));
        if (link->GetLinkType() == TKELinkType::ltPolyline)
            link->SetLinkPoints({{100000, y + 10000}, {120000, y + 30000}});
        link->SetFromType(static_cast<TKELTermType>(1 + i));
        link->SetToType(static_cast<TKELTermType>(4 + i % 8));
        link->SetLineType(static_cast<Types::TKELineType>(i));
        Lines defs, body;
        // The boxes are written before the link so that the link paints over them.
        for (auto* flow : {a, b}) flow->WriteSVG(defs, body, Types::TKELExportSVG::svCurrentUnit, 1, true);
        link->WriteSVG(defs, body, Types::TKELExportSVG::svCurrentUnit, 1, true);
        EXPECT_GE(body.size(), 5u) << i;  // two boxes, the path, two terminators
        for (const auto& element : body) svg += element + "\n";
    }
    svg += "</svg>\n";
    EXPECT_TRUE(Renders(svg, "link_all", diagnostics)) << diagnostics << "\n" << svg;
}

}  // namespace
