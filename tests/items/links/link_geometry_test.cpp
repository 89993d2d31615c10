// Point accessors, inserting route points, picking, the centre and the
// direction of the terminators.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "link_host.h"

namespace {

using namespace Kel::Testing::Links;
using Points = std::vector<TKELPto>;

struct TwoBoxes : testing::Test {
    HostDocument doc;
    HostFlow* a = MakeBox(doc, {0, 0}, {40000, 20000});
    HostFlow* b = MakeBox(doc, {80000, 40000}, {120000, 60000});
};

TEST_F(TwoBoxes, PointAccessorsRefuseIndexesOutOfRange) {
    auto* link = MakeLink(doc, a, 7, b, 15, TKELinkType::ltPolyline);
    link->SetLinkPoints({{60000, 10000}, {60000, 50000}});
    for (int i : {0, 3, -1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(link->GetLinkPoint(i), TKELPto{});
        EXPECT_EQ(link->GetLinkPointMMX(i), 0.0);
        EXPECT_EQ(link->GetLinkPointMMY(i), 0.0);
        EXPECT_FALSE(link->SetLinkPoint(i, 1, 1));
        EXPECT_FALSE(link->SetBasePoint(i, 1, 1, true));
        EXPECT_FALSE(link->MoveBasePoint(i, 1, 1));
    }
    EXPECT_DOUBLE_EQ(link->GetLinkPointMMY(2), 50.0);
    EXPECT_FALSE(link->SetLinkPoint(2, 60.0f, 50.0f));  // unchanged
    EXPECT_TRUE(link->SetLinkPoint(2, 70.0f, 50.0f));
    EXPECT_EQ(link->GetLinkPoint(2), (TKELPto{70000, 50000}));
    EXPECT_TRUE(link->MoveBasePoint(1, 0, -20000));
    EXPECT_EQ(link->GetLinkPoint(1), (TKELPto{60000, -10000}));
    EXPECT_EQ(link->BoundsRect().Top, -10000);
}

TEST_F(TwoBoxes, InsertPointGoesIntoTheHitSegmentOfAPolylineOnly) {
    auto* link = MakeLink(doc, a, 7, b, 15, TKELinkType::ltPolyline);
    link->SetLinkPoints({{60000, 10000}, {60000, 50000}});
    // Path: (40, 10) (60, 10) (60, 50) (80, 50); the second segment is hit.
    EXPECT_TRUE(link->InsertPoint(60300, 30000, 500));
    EXPECT_EQ(link->LinkPoints(), (Points{{60000, 10000}, {60300, 30000}, {60000, 50000}}));
    // The first segment: the new point comes before every other.
    EXPECT_TRUE(link->InsertPoint(45000, 10000, 500));
    EXPECT_EQ(link->LinkPoints().front(), (TKELPto{45000, 10000}));
    EXPECT_EQ(link->GetNumLinkPoints(), 4);
    // Beyond the last segment's end, on its line: no segment is hit.
    EXPECT_FALSE(link->InsertPoint(90000, 50000, 500));
    EXPECT_FALSE(link->InsertPoint(20000, 30000, 500));

    auto* step = MakeLink(doc, a, 7, b, 15, TKELinkType::ltStepLineTwoPto);
    EXPECT_FALSE(step->InsertPoint(60000, 30000, 500));
    EXPECT_EQ(step->GetNumLinkPoints(), 2);
}

// A point of a cubic segment.
TKELPto Bezier(const Points& path, std::size_t first, double t) {
    const double u = 1 - t;
    auto at = [&](auto member) {
        return u * u * u * static_cast<double>(path[first].*member) +
               3 * u * u * t * static_cast<double>(path[first + 1].*member) +
               3 * u * t * t * static_cast<double>(path[first + 2].*member) +
               t * t * t * static_cast<double>(path[first + 3].*member);
    };
    return {std::llround(at(&TKELPto::bX)), std::llround(at(&TKELPto::bY))};
}

TEST_F(TwoBoxes, RoundCornerPicksOnItsCurvesNotOnTheSharpCorner) {
    auto* link = MakeLink(doc, a, 7, b, 15, TKELinkType::ltRoundCorner);
    const auto path = link->PathPoints();
    // The first corner turns round (60, 10); its curve is segment 1.
    const auto onCorner = Bezier(path, 3, 0.5);
    EXPECT_TRUE(link->Pick(onCorner.bX, onCorner.bY, 300, true));
    EXPECT_FALSE(link->Pick(60000, 10000, 300, true));
    // On the straight pieces and near the ends.
    EXPECT_TRUE(link->Pick(50000, 10200, 300, true));
    EXPECT_TRUE(link->Pick(60100, 30000, 300, true));
    EXPECT_TRUE(link->Pick(79900, 50000, 300, true));
    // Inside the bounds but off the route.
    EXPECT_FALSE(link->Pick(70000, 20000, 300, true));
}

TEST_F(TwoBoxes, PickFollowsEachPathKind) {
    struct Case {
        TKELinkType type;
        TKELPto on, off;
    };
    using enum TKELinkType;
    const Case cases[] = {
        {ltDirLine, {60000, 30000}, {60000, 10000}},
        {ltLeftRightTopBottom, {80000, 10000}, {60000, 30000}},
        {ltStepLineTwoPto, {60000, 30000}, {50000, 30000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto* link = MakeLink(doc, a, 7, b, 15, c.type);
        EXPECT_TRUE(link->Pick(c.on.bX, c.on.bY, 300, true));
        EXPECT_FALSE(link->Pick(c.off.bX, c.off.bY, 300, true));
    }
    auto* curve = MakeLink(doc, a, 7, b, 15, ltCurve);
    const auto center = curve->CenterPoint();
    EXPECT_TRUE(curve->Pick(center.X, center.Y, 300, true));
    auto* arc = MakeLink(doc, a, 7, b, 15, ltArc);
    const auto middle = arc->LinkPoints().front();
    EXPECT_TRUE(arc->Pick(middle.bX, middle.bY, 300, true));
    // On the arc's circle but outside the arc.
    const double back = std::atan2(static_cast<double>(middle.bY - arc->GetCy()),
                                   static_cast<double>(middle.bX - arc->GetCx())) + 3.14159265;
    EXPECT_FALSE(arc->Pick(arc->GetCx() + std::llround(arc->GetRadio() * std::cos(back)),
                           arc->GetCy() + std::llround(arc->GetRadio() * std::sin(back)), 300, true));
}

TEST_F(TwoBoxes, CenterIsTheMiddleOfThePath) {
    EXPECT_EQ(MakeLink(doc, a, 7, b, 15)->CenterPoint().X, 60000);
    EXPECT_EQ(MakeLink(doc, a, 7, b, 15)->CenterPoint().Y, 30000);
    const auto step = MakeLink(doc, a, 7, b, 15, TKELinkType::ltStepLineTwoPto)->CenterPoint();
    EXPECT_EQ(step.X, 60000);
    EXPECT_EQ(step.Y, 30000);
    const auto lrtb = MakeLink(doc, a, 7, b, 3, TKELinkType::ltLeftRightTopBottom)->CenterPoint();
    EXPECT_EQ(lrtb.X, 100000);
    EXPECT_EQ(lrtb.Y, 10000);
}

TEST_F(TwoBoxes, FitCoversTheWholeRouteWithThePen) {
    auto* link = MakeLink(doc, a, 3, b, 15, TKELinkType::ltStepLineTwoPto);
    std::int64_t minX = -1, maxX = -1, minY = -1, maxY = -1;
    link->CheckFit(minX, maxX, minY, maxY);
    EXPECT_EQ(minX, 19950);
    EXPECT_EQ(maxX, 80050);
    EXPECT_EQ(minY, -50);  // the start at (20, 0); the turn at (20, 50)
    EXPECT_EQ(maxY, 50050);
}

// The unit direction in which a head points (from its `from` to its tip).
std::pair<double, double> Heading(const F2d::TKELinkArrow& h) {
    const double dx = static_cast<double>(h.tip.bX - h.from.bX), dy = static_cast<double>(h.tip.bY - h.from.bY);
    const double length = std::hypot(dx, dy);
    return {dx / length, dy / length};
}

TEST_F(TwoBoxes, HeadsEnterASideSquareToIt) {
    // A straight link arriving diagonally still points into the sides.
    auto* link = MakeLink(doc, a, 7, b, 3);
    const auto end = link->Arrow(true);
    EXPECT_EQ(end.tip, (TKELPto{100000, 40000}));
    EXPECT_EQ(Heading(end), (std::pair<double, double>{0.0, 1.0}));  // down into the top side
    EXPECT_EQ(end.tip.bY - end.from.bY, doc.Settings().fTermSize);
    EXPECT_EQ(end.barb1.bY, end.barb2.bY);  // a head square to the side
    EXPECT_EQ(Heading(link->Arrow(false)), (std::pair<double, double>{-1.0, 0.0}));  // left into the right side
}

TEST_F(TwoBoxes, HeadsOfFreeEndsFollowTheEnteringSegment) {
    auto* p = MakePoint(doc, {0, 100000});
    auto* q = MakePoint(doc, {30000, 140000});
    auto* link = MakeLink(doc, p, 0, q, 0);
    const auto [x, y] = Heading(link->Arrow(true));
    EXPECT_NEAR(x, 0.6, 1e-3);
    EXPECT_NEAR(y, 0.8, 1e-3);
    const auto [sx, sy] = Heading(link->Arrow(false));
    EXPECT_NEAR(sx, -0.6, 1e-3);
    EXPECT_NEAR(sy, -0.8, 1e-3);
    // A step route enters the end along its last leg.
    link->SetLinkType(TKELinkType::ltStepLineTwoPto);
    link->CalcLinkPoints(true);
    EXPECT_EQ(Heading(link->Arrow(true)), (std::pair<double, double>{1.0, 0.0}));
}

TEST_F(TwoBoxes, ArcHeadsAreTangentToTheArc) {
    auto* p = MakePoint(doc, {0, 100000});
    auto* q = MakePoint(doc, {40000, 100000});
    auto* link = MakeLink(doc, p, 0, q, 0, TKELinkType::ltArc);
    ASSERT_GT(link->GetRadio(), 0);
    for (bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd);
        const auto head = link->Arrow(atEnd);
        const auto [hx, hy] = Heading(head);
        const double rx = static_cast<double>(head.tip.bX - link->GetCx());
        const double ry = static_cast<double>(head.tip.bY - link->GetCy());
        EXPECT_NEAR(hx * rx + hy * ry, 0.0, 1e-3 * link->GetRadio());
        // Both heads point down into the ends of an arc over the top.
        EXPECT_GT(hy, 0.0);
    }
}

}  // namespace
