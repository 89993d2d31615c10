// The routing styles: the intermediate points each style gives for pairs of
// connection positions, the arc, the curve and the rounded route.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "link_host.h"

namespace {

using namespace Kel::Testing::Links;
using Points = std::vector<TKELPto>;

// Box A at (0, 0)-(40, 20) mm; box B wherever a case puts it. With the
// default link gap of 5 mm. A's positions: 3 = (20, 0), 5 = (40, 0),
// 7 = (40, 10), 11 = (20, 20), 15 = (0, 10).
struct RouteCase {
    const char* name;
    TKELinkType type;
    std::int16_t fromPos;
    TKELPto boxB1, boxB2;
    std::int16_t toPos;
    Points expected;
};

TEST(LinkRoutes, IntermediatePointsByStyleAndPositions) {
    using enum TKELinkType;
    const TKELPto level1{80000, 0}, level2{120000, 20000};  // B beside A
    const TKELPto low1{80000, 40000}, low2{120000, 60000};  // B lower right
    const TKELPto high1{80000, -60000}, high2{120000, -40000};
    const RouteCase cases[] = {
        {"straight", ltDirLine, 7, low1, low2, 15, {}},
        {"horizontal first, same height", ltLeftRightTopBottom, 7, level1, level2, 15, {}},
        {"horizontal first: corner at (end.x, start.y)", ltLeftRightTopBottom, 7, low1, low2, 3, {{100000, 10000}}},
        {"vertical first, same height", ltTopBottomLeftRight, 7, level1, level2, 15, {}},
        {"vertical first: corner at (start.x, end.y)", ltTopBottomLeftRight, 11, low1, low2, 15, {{20000, 50000}}},
        {"step right to left, same height: straight", ltStepLineTwoPto, 7, level1, level2, 15, {}},
        {"step right to left", ltStepLineTwoPto, 7, low1, low2, 15, {{60000, 10000}, {60000, 50000}}},
        {"step top to top: above the higher end", ltStepLineTwoPto, 3, low1, low2, 3,
         {{20000, -5000}, {100000, -5000}}},
        {"step bottom to bottom: below the lower end", ltStepLineTwoPto, 11, low1, low2, 11,
         {{20000, 65000}, {100000, 65000}}},
        {"step top to left", ltStepLineTwoPto, 3, low1, low2, 15, {{20000, 50000}}},
        {"step top to bottom: through the middle height", ltStepLineTwoPto, 3, high1, high2, 11,
         {{20000, -20000}, {100000, -20000}}},
        {"step right to top", ltStepLineTwoPto, 7, low1, low2, 3, {{100000, 10000}}},
        {"step bottom to top", ltStepLineTwoPto, 11, low1, low2, 3, {{20000, 30000}, {100000, 30000}}},
        {"step top to right", ltStepLineTwoPto, 3, low1, low2, 7, {{20000, 50000}}},
        // Corner 5 is top and right, corner 13 bottom and left: the first
        // fitting row (top to top does not; right to left does) applies.
        {"step corner to corner", ltStepLineTwoPto, 5, low1, low2, 13, {{60000, 0}, {60000, 60000}}},
        // Left to right has no row: the point the style was given stays.
        {"step left to right keeps its points", ltStepLineTwoPto, 15, low1, low2, 7, {{0, 0}}},
        {"curve has no intermediate points", ltCurve, 7, low1, low2, 15, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostDocument doc;
        auto* a = MakeBox(doc, {0, 0}, {40000, 20000});
        auto* b = MakeBox(doc, c.boxB1, c.boxB2);
        auto* link = MakeLink(doc, a, c.fromPos, b, c.toPos, c.type);
        EXPECT_EQ(link->LinkPoints(), c.expected);
        EXPECT_EQ(link->StartPoint(), (TKELPto{a->LinkPoint(c.fromPos).X, a->LinkPoint(c.fromPos).Y}));
        EXPECT_EQ(link->EndPoint(), (TKELPto{b->LinkPoint(c.toPos).X, b->LinkPoint(c.toPos).Y}));
    }
}

TEST(LinkRoutes, StepBetweenFreeEndsTurnsAtTheMiddle) {
    HostDocument doc;
    auto* p = MakePoint(doc, {0, 0});
    auto* q = MakePoint(doc, {30000, 20000});
    auto* r = MakePoint(doc, {30000, 50000});
    EXPECT_EQ(MakeLink(doc, p, 0, q, 0, TKELinkType::ltStepLineTwoPto)->LinkPoints(),
              (Points{{15000, 0}, {15000, 20000}}));
    // Ends that share x need no turn.
    EXPECT_TRUE(MakeLink(doc, q, 0, r, 0, TKELinkType::ltStepLineTwoPto)->LinkPoints().empty());
}

TEST(LinkRoutes, LinkGapSetsHowFarStepsAndArcsStandOff) {
    HostDocument doc;
    doc.Settings().fLinkGap = 2000;
    auto* a = MakeBox(doc, {0, 0}, {40000, 20000});
    auto* b = MakeBox(doc, {80000, 40000}, {120000, 60000});
    EXPECT_EQ(MakeLink(doc, a, 3, b, 3, TKELinkType::ltStepLineTwoPto)->LinkPoints(),
              (Points{{20000, -2000}, {100000, -2000}}));
    EXPECT_EQ(MakeLink(doc, a, 7, b, 15, TKELinkType::ltArc)->LinkPoints(), (Points{{60000, 48000}}));
}

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

TEST(LinkRoutes, ArcRunsThroughBothEndsAndItsMiddlePoint) {
    HostDocument doc;
    auto* a = MakeBox(doc, {0, 0}, {40000, 20000});
    auto* b = MakeBox(doc, {80000, 0}, {120000, 20000});
    auto* link = MakeLink(doc, a, 7, b, 15, TKELinkType::ltArc);
    // (m, larger y - gap): 5 mm above the two ends at 10 mm.
    ASSERT_EQ(link->LinkPoints(), (Points{{60000, 5000}}));
    ASSERT_GT(link->GetRadio(), 0);
    EXPECT_EQ(link->GetCx(), 60000);
    for (const auto& p : {link->StartPoint(), link->LinkPoints()[0], link->EndPoint()})
        EXPECT_NEAR(Distance(link->GetCx(), link->GetCy(), p.bX, p.bY), link->GetRadio(), 1.0);
    // From the start over the top to the end: with y down that is clockwise.
    EXPECT_TRUE(link->GetClockWise());
    EXPECT_GT(link->GetSweep(), 0.0f);
    EXPECT_LT(link->GetSweep(), 180.0f);
    EXPECT_NEAR(link->GetStart() + link->GetSweep(), link->GetEnd() + (link->GetEnd() < link->GetStart() ? 360 : 0),
                0.01);
}

TEST(LinkRoutes, ArcOfCollinearPointsIsStraight) {
    HostDocument doc;
    doc.Settings().fLinkGap = 0;
    auto* a = MakeBox(doc, {0, 0}, {40000, 20000});
    auto* b = MakeBox(doc, {80000, 0}, {120000, 20000});
    auto* link = MakeLink(doc, a, 7, b, 15, TKELinkType::ltArc);
    EXPECT_EQ(link->GetRadio(), 0);
    EXPECT_EQ(link->LinkPoints(), (Points{{60000, 10000}}));
}

TEST(LinkRoutes, CurveLeavesEachSideSquareToIt) {
    HostDocument doc;
    auto* a = MakeBox(doc, {0, 0}, {40000, 20000});
    auto* b = MakeBox(doc, {80000, 40000}, {120000, 60000});
    auto* link = MakeLink(doc, a, 7, b, 3, TKELinkType::ltCurve);
    TKELPto c1, c2;
    link->CurveControls(c1, c2);
    // Right side: to the right of the start; top side: above the end.
    EXPECT_EQ(c1.bY, 10000);
    EXPECT_GT(c1.bX, 40000);
    EXPECT_EQ(c2.bX, 100000);
    EXPECT_LT(c2.bY, 40000);
}

TEST(LinkRoutes, RoundCornerIsAnOrthogonalRouteOfFiveCubicsEndingOnTheConnectionPoints) {
    struct Case {
        std::int16_t fromPos, toPos;
        bool verticalFirst;  // a corner start goes the way of the longer distance
    };
    for (const auto& c : {Case{7, 15, false}, Case{11, 3, true}, Case{5, 13, true}}) {
        SCOPED_TRACE(std::to_string(c.fromPos) + " to " + std::to_string(c.toPos));
        HostDocument doc;
        auto* a = MakeBox(doc, {0, 0}, {40000, 20000});
        auto* b = MakeBox(doc, {80000, 40000}, {120000, 60000});
        auto* link = MakeLink(doc, a, c.fromPos, b, c.toPos, TKELinkType::ltRoundCorner);
        ASSERT_EQ(link->GetNumLinkPoints(), TLVXBaseLink::kRoundCornerPoints);
        const auto path = link->PathPoints();
        const auto s = a->LinkPoint(c.fromPos), e = b->LinkPoint(c.toPos);
        EXPECT_EQ(path.front(), (TKELPto{s.X, s.Y}));
        EXPECT_EQ(path.back(), (TKELPto{e.X, e.Y}));
        // Segments 0, 2 and 4 are straight pieces along the axes, in turn
        // horizontal and vertical; segments 1 and 3 turn the corners.
        for (int k : {0, 2, 4}) {
            const bool horizontal = (k == 2) == c.verticalFirst;
            for (int j = 1; j <= 3; ++j) {
                const auto& p = path[static_cast<std::size_t>(3 * k + j)];
                const auto& o = path[static_cast<std::size_t>(3 * k)];
                if (horizontal) EXPECT_EQ(p.bY, o.bY) << "segment " << k;
                else EXPECT_EQ(p.bX, o.bX) << "segment " << k;
            }
        }
        // The corners are rounded: each turn's ends differ in both x and y.
        for (int k : {1, 3}) {
            const auto& from = path[static_cast<std::size_t>(3 * k)];
            const auto& to = path[static_cast<std::size_t>(3 * k + 3)];
            EXPECT_NE(from.bX, to.bX);
            EXPECT_NE(from.bY, to.bY);
        }
    }
}

TEST(LinkRoutes, ChangingTheStyleResizesTheIntermediatePoints) {
    using enum TKELinkType;
    HostDocument doc;
    auto* link = doc.CreateItem<HostLink>(3);
    EXPECT_EQ(link->GetNumLinkPoints(), 3);
    link->SetLinkType(ltPolyline);
    EXPECT_EQ(link->GetNumLinkPoints(), 3);
    link->SetLinkType(ltRoundCorner);
    EXPECT_EQ(link->GetNumLinkPoints(), 14);
    link->SetLinkType(ltDirLine);
    EXPECT_EQ(link->GetNumLinkPoints(), 0);
    for (auto type : {ltLeftRightTopBottom, ltTopBottomLeftRight, ltStepLineTwoPto, ltArc}) {
        link->SetLinkType(ltRoundCorner);
        link->SetLinkType(type);
        EXPECT_EQ(link->GetNumLinkPoints(), 1) << static_cast<int>(type);
    }
    link->SetLinkType(ltCurve);
    EXPECT_EQ(link->GetNumLinkPoints(), 0);
}

TEST(LinkRoutes, RoundCornerToDirectLineClearsTheRoute) {
    HostDocument doc;
    auto* a = MakeBox(doc, {0, 0}, {40000, 20000});
    auto* b = MakeBox(doc, {80000, 40000}, {120000, 60000});
    auto* link = MakeLink(doc, a, 7, b, 15, TKELinkType::ltRoundCorner);
    link->SetLinkType(TKELinkType::ltDirLine);
    link->CalcLinkPoints(true);
    EXPECT_EQ(link->GetNumLinkPoints(), 0);
    EXPECT_EQ(link->PathPoints().size(), 2u);
    EXPECT_EQ(link->BoundsRect(), (Types::TKELRect{40000, 10000, 80000, 50000}));
}

}  // namespace

namespace {

TEST(LinkRoutes, RoundCornerLeavesItsSideOutward) {
    using Kel::Testing::Links::HostDocument;
    // From A's top to B below: up by the link gap first, not across A.
    HostDocument doc;
    auto* a = Kel::Testing::Links::MakeBox(doc, {0, 0}, {40000, 20000});
    auto* b = Kel::Testing::Links::MakeBox(doc, {80000, 40000}, {120000, 60000});
    auto* link = Kel::Testing::Links::MakeLink(doc, a, 3, b, 15, Kel::Testing::Links::TKELinkType::ltRoundCorner);
    const auto path = link->PathPoints();
    // The first corner ends on the middle piece, 5 mm above A.
    EXPECT_EQ(path[6].bY, -5000);
    EXPECT_GT(path[6].bX, 20000);
    EXPECT_EQ(link->BoundsRect().Top, -5000);
}

}  // namespace
