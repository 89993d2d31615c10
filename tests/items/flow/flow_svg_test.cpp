// SVG fragments: exact text of two shapes and a render of all fifteen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_host.h"
#include "support/svg_render.h"

namespace {

using namespace Kel::Testing::Flow;
using Lines = std::vector<std::string>;
using Types::TKELExportSVG;

// Runs WriteSVG with the chosen unit, factor and id switch and returns only the body lines. Every
// shape tested here must leave defs empty, so a shape that starts writing definitions fails
// whichever test calls this.
Lines Fragment(const TLVXBaseFlow& flow, TKELExportSVG unit = TKELExportSVG::svCurrentUnit, double factor = 1,
               bool withIds = true) {
    Lines defs, body;
    flow.WriteSVG(defs, body, unit, factor, withIds);
    EXPECT_TRUE(defs.empty());
    return body;
}

TEST(FlowSvg, DecisionWithTwoTextLines) {
    HostDocument doc;
    auto* flow = MakeFlow(doc, TKELFlowType::ftDecision, {10000, 5000}, {50000, 25000});
    // The expected fill shows the top byte of this colour becoming fill-opacity (0x80 gives 0.5)
    // and the lower three bytes becoming the fill value; the font colour below ends up as
    // fill="#0000FF" the same way.
    flow->SetBackColor(0x80FFEE00u);
    flow->SetPenWidth(0.35f);
    flow->SetLineType(Types::TKELineType::ii22);
    flow->SetFontName("DejaVu Sans");
    flow->SetBold(true);
    flow->SetFontColor(0xFF0000FFu);
    flow->SetBaseFontHeight(4000);
    // "Ok?" then "a<b" after a Windows line break; the second range starts
    // on the line feed, which is not written.
    flow->SetText("Ok?\r\na<b é");
    // Ranges are 1-based and inclusive, as the cut test below shows, so {1, 4} also covers the
    // carriage return, which is not written either. Coordinates are divided by 1000 for the
    // current unit: 22500 becomes "22.50", while whole values lose their decimals.
    flow->SetTextPoints({{1, 4, 24000, 14000}, {5, 10, 22500, 19000}});
    // The comparison is on exact strings, so attribute order, the space before the closing slash
    // and number formatting all matter. The diamond's corners are the midpoints of the bounds
    // edges; '<' is escaped while 'é' passes through unchanged.
    EXPECT_EQ(Fragment(*flow),
              (Lines{R"(<polygon id="FlowDiagram001" points="30,5 50,15 30,25 10,15" stroke="#000000" fill="#FFEE00" fill-opacity="0.5" stroke-width="0.35" stroke-dasharray="2 2" />)",
                     R"(<text x="24" y="14" font-family="DejaVu Sans" font-weight="bold" font-size="4" fill="#0000FF" xml:space="preserve">Ok?</text>)",
                     R"(<text x="22.50" y="19" font-family="DejaVu Sans" font-weight="bold" font-size="4" fill="#0000FF" xml:space="preserve">a&lt;b é</text>)"}));
}

TEST(FlowSvg, PredefinedProcessUnfilledWithoutIdentifier) {
    HostDocument doc;
    // The corners are given largest first, yet the rect still starts at 0,0; svFactor 2 turns
    // 45000 into 90 and 20000 into 40.
    auto* flow = MakeFlow(doc, TKELFlowType::ftPredefined, {45000, 20000}, {0, 0});
    flow->SetFilled(false);
    flow->SetColor(0xFF336699u);
    // With ids off no id attribute is written; fill="none" follows SetFilled(false), and the two
    // side bars sit 6 units inside each vertical edge (6 and 84 of 90).
    EXPECT_EQ(Fragment(*flow, TKELExportSVG::svFactor, 2, false),
              (Lines{R"(<rect x="0" y="0" width="90" height="40" stroke="#336699" fill="none" stroke-width="0.20"/>)",
                     R"(<line x1="84" y1="40" x2="84" y2="0" stroke="#336699" stroke-width="0.20"/>)",
                     R"(<line x1="6" y1="40" x2="6" y2="0" stroke="#336699" stroke-width="0.20"/>)"}));
}

TEST(FlowSvg, ElementKindPerType) {
    struct Case {
        TKELFlowType type;
        const char* prefix;
        std::size_t elements;
    };
    using enum TKELFlowType;
    // Each row gives a type, the tag its first element must start with, and its element count;
    // only the predefined process writes three elements.
    const Case cases[] = {
        {ftTerminator, "<rect", 1},    {ftProcess, "<rect", 1},       {ftDocument, "<path", 1},
        {ftMultiDocument, "<path", 1}, {ftDecision, "<polygon", 1},   {ftData, "<polygon", 1},
        {ftDatabase, "<path", 1},      {ftPredefined, "<rect", 3},    {ftManualInput, "<polygon", 1},
        {ftManualOperation, "<polygon", 1}, {ftPreparation, "<polygon", 1}, {ftEllipse, "<ellipse", 1},
        {ftStart, "<path", 1},         {ftStep, "<polygon", 1},       {ftEnd, "<path", 1},
    };
    HostDocument doc;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const auto body = Fragment(*MakeFlow(doc, c.type, {0, 0}, {48000, 24000}));
        ASSERT_EQ(body.size(), c.elements);
        // rfind from position 0 can only match at the start, so this is a starts-with check.
        EXPECT_EQ(body[0].rfind(c.prefix, 0), 0u) << body[0];
    }
    // A 24 mm tall terminator gets corner radii of 12, half its height.
    EXPECT_EQ(Fragment(*MakeFlow(doc, ftTerminator, {0, 0}, {48000, 24000}))[0].find(R"(rx="12" ry="12")") !=
                  std::string::npos,
              true);
    // The three sheets of a multi-document stay one element.
    const auto multi = Fragment(*MakeFlow(doc, ftMultiDocument, {0, 0}, {48000, 24000}))[0];
    // The sheets are separate subpaths in one d attribute: the back one starts at 3.20,0, the
    // middle one at 1.60,1.60, and the front one carries the wavy lower edge built from two
    // quadratic curves.
    EXPECT_NE(multi.find(R"(d="M 3.20,0 L 48,0 )"), std::string::npos) << multi;
    EXPECT_NE(multi.find(R"(Z M 1.60,1.60 L )"), std::string::npos) << multi;
    EXPECT_NE(multi.find(R"(Z M 0,24 Q 12,28 24,24 Q 36,20 44.80,24 L 44.80,3.20 L 0,3.20 Z")"), std::string::npos)
        << multi;
}

TEST(FlowSvg, TextRangesBeyondTheTextAreCut) {
    HostDocument doc;
    auto* flow = MakeFlow(doc, TKELFlowType::ftProcess, {0, 0}, {10000, 10000});
    flow->SetText("abc");
    // One range runs past the end, one starts before the text, one ends before it starts and one
    // lies wholly before the text; each still yields a text element, so the body holds the rect
    // plus four texts.
    flow->SetTextPoints({{2, 99, 0, 0}, {0, 1, 0, 0}, {3, 2, 0, 0}, {-5, -1, 0, 0}});
    const auto body = Fragment(*flow);
    ASSERT_EQ(body.size(), 5u);
    // Extracts what lies between the first '>' and the closing tag, that is the written text.
    auto content = [](const std::string& e) {
        const auto open = e.find('>') + 1;
        return e.substr(open, e.rfind("</text>") - open);
    };
    // {2, 99} keeps "bc" and {0, 1} keeps "a", so positions are 1-based and clamped to the text;
    // {3, 2} and {-5, -1} select nothing and come out empty.
    EXPECT_EQ(content(body[1]), "bc");
    EXPECT_EQ(content(body[2]), "a");
    EXPECT_EQ(content(body[3]), "");
    EXPECT_EQ(content(body[4]), "");
}

// ------------------------------------------------------------- rendering

using Kel::Testing::HaveRenderer;
using Kel::Testing::Renders;

TEST(FlowSvg, AllFifteenShapesRender) {
    // A missing renderer is a failure rather than a skip, so this test cannot pass without
    // rendering.
    if (!HaveRenderer()) GTEST_FAIL() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    std::string diagnostics;
    // A truncated document must be rejected first; a renderer that accepted anything would
    // otherwise let the real check below pass.
    ASSERT_FALSE(Renders("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect x=\"1", "flow_broken", diagnostics));

    HostDocument doc;
    std::string svg = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                      "\n"
                      R"(<svg xmlns="http://www.w3.org/2000/svg" width="200mm" height="150mm" viewBox="0 0 200 150">)"
                      "\n";
    int i = 0;
    for (const auto type : kAllTypes) {
        // Four columns 48 mm apart and rows 36 mm apart: the last shape (i = 14) starts at
        // 101000,113000 and ends at 138 mm down; the rightmost column ends at 189 mm, both inside
        // the 200 by 150 viewBox.
        const std::int64_t x = 5000 + (i % 4) * 48000, y = 5000 + (i / 4) * 36000;
        auto* flow = MakeFlow(doc, type, {x, y}, {x + 40000, y + 25000});
        flow->SetBackColor(0xFFDDEEFFu);
        // Cycles through the line types with numeric values 0 to 11.
        flow->SetLineType(static_cast<Types::TKELineType>(i % 12));
        // "&" and "<" check escaping inside rendered text; the range end of 12 lies past the 10 or
        // 11 characters of each text, so it is also cut.
        flow->SetText("Step & <" + std::to_string(i) + ">");
        flow->SetTextPoints({{1, 12, x + 8000, y + 14000}});
        for (const auto& element : Fragment(*flow)) svg += element + "\n";
        ++i;
    }
    svg += "</svg>\n";
    // On failure the renderer's diagnostics and the whole document are printed.
    EXPECT_TRUE(Renders(svg, "flow_all", diagnostics)) << diagnostics << "\n" << svg;
}

}  // namespace
