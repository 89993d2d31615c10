// Arcs: the circle through three points against a circumcircle computed
// here, the centre-and-angles definition, degenerate input, hit tests,
// snapping, bounds and moves.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "dims_host.h"
#include "document/measure.h"

namespace {

using namespace Kel::Testing::Dims;
using Types::TKELPto;
using Types::TKELSnap;

constexpr double kPi = std::numbers::pi;

struct Circumcircle {
    long double cx, cy, r;
    bool clockWise;
    long double sweep;  // non-negative, in the arc's own direction
};

// The circle through a, b, c from the perpendicular bisectors, and the
// direction and sweep of the arc that runs from a through b to c.
Circumcircle Expected(TKELPto a, TKELPto b, TKELPto c) {
    const long double ax = a.bX, ay = a.bY, bx = b.bX, by = b.bY, qx = c.bX, qy = c.bY;
    const long double d = 2 * (ax * (by - qy) + bx * (qy - ay) + qx * (ay - by));
    const long double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = qx * qx + qy * qy;
    Circumcircle e{};
    e.cx = (a2 * (by - qy) + b2 * (qy - ay) + c2 * (ay - by)) / d;
    e.cy = (a2 * (qx - bx) + b2 * (ax - qx) + c2 * (bx - ax)) / d;
    e.r = std::hypot(ax - e.cx, ay - e.cy);
    // With y downward a turn to the right (positive cross product) follows growing angles.
    e.clockWise = (bx - ax) * (qy - by) - (by - ay) * (qx - bx) > 0;
    auto angle = [&](long double x, long double y) { return std::atan2(y - e.cy, x - e.cx); };
    auto turn = [](long double from, long double to) {
        long double t = std::fmod(to - from, 2 * std::numbers::pi_v<long double>);
        return t < 0 ? t + 2 * std::numbers::pi_v<long double> : t;
    };
    const long double s = angle(ax, ay), en = angle(qx, qy);
    e.sweep = e.clockWise ? turn(s, en) : turn(en, s);
    return e;
}

TEST(ArcGeometry, ThreePointsAgainstTheCircumcircle) {
    std::mt19937_64 random(20261213);
    std::uniform_int_distribution<std::int64_t> coordinate(-50'000'000, 50'000'000);
    int checked = 0;
    while (checked < 400) {
        const TKELPto a(coordinate(random), coordinate(random)), b(coordinate(random), coordinate(random)),
            c(coordinate(random), coordinate(random));
        const long double cross = static_cast<long double>(b.bX - a.bX) * (c.bY - a.bY) -
                                  static_cast<long double>(b.bY - a.bY) * (c.bX - a.bX);
        const Circumcircle e = Expected(a, b, c);
        // Nearly collinear triples have circles beyond any drawing.
        if (std::fabs(cross) < 1e12L || e.r > 1e10L) continue;
        ++checked;
        HostDocument doc;
        auto* arc = doc.CreateItem<HostArc>(doc.GetActiveLayer(), a.bX, a.bY, b.bX, b.bY, c.bX, c.bY);
        SCOPED_TRACE(testing::Message() << a.bX << "," << a.bY << " " << b.bX << "," << b.bY << " " << c.bX << ","
                                        << c.bY);
        ASSERT_TRUE(arc->HasCircle());
        EXPECT_LE(std::fabs(arc->BaseCenterX() - e.cx), 1.0L);
        EXPECT_LE(std::fabs(arc->BaseCenterY() - e.cy), 1.0L);
        EXPECT_LE(std::fabs(arc->BaseRadio() - e.r), 1.5L);
        EXPECT_EQ(arc->GetClockWise(), e.clockWise);
        const long double tolerance = 4.0L / e.r + 1e-9L;
        EXPECT_NEAR(std::fabs(arc->GetSweepAngle()), static_cast<double>(e.sweep), static_cast<double>(tolerance));
        EXPECT_EQ(arc->GetSweepAngle() > 0, e.clockWise);
        // The item points are the circle's bounding square.
        EXPECT_EQ(arc->GetPoint(1), TKELPto(arc->BaseCenterX() - arc->BaseRadio(), arc->BaseCenterY() - arc->BaseRadio()));
        EXPECT_EQ(arc->GetPoint(2), TKELPto(arc->BaseCenterX() + arc->BaseRadio(), arc->BaseCenterY() + arc->BaseRadio()));
        // Every arc point lies on the circle; the centre point halfway along the arc.
        for (int i = 1; i <= 4; ++i) {
            const auto p = arc->GetPto(i);
            EXPECT_LE(std::fabs(std::hypot(p.bX - e.cx, p.bY - e.cy) - e.r), 3.0L) << "arc point " << i;
        }
        const TKELPto mid(arc->CenterPoint().X, arc->CenterPoint().Y);
        const long double midAngle = std::atan2(mid.bY - e.cy, mid.bX - e.cx);
        const long double startAngle = std::atan2(a.bY - e.cy, a.bX - e.cx);
        long double along = std::fmod((e.clockWise ? midAngle - startAngle : startAngle - midAngle) + 4 * kPi, 2 * kPi);
        EXPECT_NEAR(static_cast<double>(along), static_cast<double>(e.sweep / 2), static_cast<double>(tolerance));
    }
}

TEST(ArcGeometry, HalfCircleThroughThreePoints) {
    HostDocument doc;
    auto* arc = doc.CreateItem<HostArc>(doc.GetActiveLayer(), 10, 0, 0, 10, -10, 0);
    EXPECT_EQ(arc->BaseCenterX(), 0);
    EXPECT_EQ(arc->BaseCenterY(), 0);
    EXPECT_EQ(arc->BaseRadio(), 10);
    EXPECT_DOUBLE_EQ(arc->GetStartAngle(), 0.0);
    EXPECT_DOUBLE_EQ(arc->GetEndAngle(), kPi);
    EXPECT_DOUBLE_EQ(arc->GetSweepAngle(), kPi);
    EXPECT_TRUE(arc->GetClockWise());
    EXPECT_EQ(arc->GetPoint(1), TKELPto(-10, -10));
    EXPECT_EQ(arc->GetPoint(2), TKELPto(10, 10));
    EXPECT_EQ(arc->GetPto(2), TKELPto(0, 10));
    // A point between that is not the middle stays; the middle is computed.
    auto* other = doc.CreateItem<HostArc>(doc.GetActiveLayer(), 1000, 0, 600, 800, -1000, 0);
    EXPECT_EQ(other->GetPto(2), TKELPto(600, 800));
    EXPECT_EQ(other->CenterPoint().X, 0);
    EXPECT_EQ(other->CenterPoint().Y, 1000);
}

TEST(ArcGeometry, CentreRadiusAndAnglesGiveTheArcPoints) {
    struct Case {
        double start, end;
        bool clockWise;
        TKELPto first, middle, last;
    };
    const Case cases[] = {
        {0, kPi / 2, true, {1000, 0}, {707, 707}, {0, 1000}},
        {0, kPi / 2, false, {1000, 0}, {-707, -707}, {0, 1000}},
        {3 * kPi / 2, kPi / 2, true, {0, -1000}, {1000, 0}, {0, 1000}},
        {kPi / 2, 3 * kPi / 2, false, {0, 1000}, {1000, 0}, {0, -1000}},
    };
    for (const auto& c : cases) {
        HostDocument doc;
        auto* arc = Centred(doc, 0, 0, 1000, c.start, c.end, c.clockWise);
        EXPECT_EQ(arc->GetPto(1), c.first);
        EXPECT_EQ(arc->GetPto(2), c.middle);
        EXPECT_EQ(arc->GetPto(3), c.last);
        EXPECT_EQ(arc->GetSweepAngle() > 0, c.clockWise);
        // The middle point snaps and is the centre point.
        EXPECT_EQ(arc->CenterPoint().X, c.middle.bX);
        EXPECT_EQ(arc->CenterPoint().Y, c.middle.bY);
    }
}

TEST(ArcGeometry, CollinearPointsKeepTheCircleAndDrawStraight) {
    HostDocument doc;
    auto* fresh = doc.CreateItem<HostArc>(doc.GetActiveLayer(), 0, 0, 5000, 5000, 10000, 10000);
    EXPECT_FALSE(fresh->HasCircle());
    const auto body = Svg(*fresh);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_NE(body[0].find("d=\"M 0,0 L 10,10\""), std::string::npos) << body[0];
    EXPECT_TRUE(fresh->Pick(5000, 5000, 10, false));

    auto* arc = doc.CreateItem<HostArc>(doc.GetActiveLayer(), 10000, 0, 0, 10000, -10000, 0);
    const auto start = arc->GetStartAngle();
    EXPECT_FALSE(arc->MoveBasePoint(2, 0, 0));  // on the chord from start to end
    EXPECT_EQ(arc->GetPto(2), TKELPto(0, 10000));
    EXPECT_EQ(arc->BaseRadio(), 10000);
    EXPECT_EQ(arc->GetStartAngle(), start);
    // A point that stays off the chord moves the arc.
    EXPECT_TRUE(arc->MoveBasePoint(2, 0, -10000));
    EXPECT_FALSE(arc->GetClockWise());

    // Zero radius: nothing to draw, nothing raised.
    auto* point = Centred(doc, 5, 5, 0, 0.0, 1.0);
    EXPECT_TRUE(Svg(*point).empty());
    EXPECT_FALSE(point->Pick(1000, 1000, 10, false));
    Types::TKELRef ref;
    EXPECT_FALSE(point->CheckPoint(5, 5, 10, TKELSnap::snTangent, ref));
}

TEST(ArcGeometry, PickOnTheRingAndJustBeyondTheEnds) {
    HostDocument doc;
    auto* arc = Centred(doc, 0, 0, 1000, 0.0, kPi / 2, true);
    struct Case {
        std::int64_t x, y, tol;
        bool hit;
    };
    const double beyond = (2.0 + 1.0) / 1000.0 * 0.9;  // inside the angular tolerance past the end
    const Case cases[] = {
        {707, 707, 0, true},    // on the arc
        {708, 708, 0, true},    // one unit outside, the ring is at least 2 wide
        {712, 712, 0, false},
        {-707, -707, 50, false},  // the part of the circle not drawn
        {static_cast<std::int64_t>(std::round(1000 * std::cos(-beyond))),
         static_cast<std::int64_t>(std::round(1000 * std::sin(-beyond))), 0, true},
        {static_cast<std::int64_t>(std::round(1000 * std::cos(-0.05))),
         static_cast<std::int64_t>(std::round(1000 * std::sin(-0.05))), 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(arc->Pick(c.x, c.y, c.tol, false), c.hit) << c.x << "," << c.y;
}

TEST(ArcGeometry, SnapPoints) {
    HostDocument doc;
    auto* arc = Centred(doc, 10000, 10000, 5000, 0.0, kPi / 2, true);
    Types::TKELRef ref;
    ASSERT_TRUE(arc->CheckPoint(15010, 9990, 20, TKELSnap::snEnd, ref));
    EXPECT_EQ(ref.bX, 15000);
    ASSERT_TRUE(arc->CheckPoint(10000, 15000, 0, TKELSnap::snEnd, ref));
    EXPECT_EQ(ref.bY, 15000);
    ASSERT_TRUE(arc->CheckPoint(13536, 13536, 5, TKELSnap::snMiddle, ref));
    EXPECT_EQ(ref.bX, 13536);
    ASSERT_TRUE(arc->CheckPoint(10003, 9998, 5, TKELSnap::snCenter, ref));
    EXPECT_EQ(ref.bX, 10000);
    EXPECT_FALSE(arc->CheckPoint(12000, 12000, 5, TKELSnap::snCross, ref));
    // A tangent from a point outside the circle: from (20000, 10000) the
    // tangent points lie at 60 degrees each side of the direction to it.
    ref.Reset(true);
    ref.lbX = 20000;
    ref.lbY = 10000;
    const double a = kPi / 3;
    const std::int64_t tx = 10000 + std::llround(5000 * std::cos(a)), ty = 10000 + std::llround(5000 * std::sin(a));
    ASSERT_TRUE(arc->CheckPoint(tx, ty, 10, TKELSnap::snTangent, ref));
    EXPECT_EQ(ref.bX, tx);
    EXPECT_EQ(ref.bY, ty);
    EXPECT_EQ(ref.fType, Types::TKERefType::rtyCircle);
    // The other tangent point (at -60 degrees) is not on the arc: a pointer
    // there is given the one that is.
    ref.lbX = 20000;
    ref.lbY = 10000;
    ASSERT_TRUE(arc->CheckPoint(tx, 20000 - ty, 10, TKELSnap::snTangent, ref));
    EXPECT_EQ(ref.bY, ty);
    // From inside the circle there is no tangent.
    ref.lbX = 11000;
    ref.lbY = 10000;
    EXPECT_FALSE(arc->CheckPoint(tx, ty, 10, TKELSnap::snTangent, ref));
}

TEST(ArcGeometry, BoundsFollowTheDrawnArcAndCheckFitTheExtremes) {
    HostDocument doc;
    // Three quarters, from 0 through pi/2 and pi to 3pi/2.
    auto* arc = Centred(doc, 0, 0, 1000, 0.0, 3 * kPi / 2, true);
    const auto& b = arc->BoundsRect();
    EXPECT_GT(b.Left, -1000);  // the extreme at pi is not in the rectangle
    EXPECT_EQ(b.Right, 1000);
    std::int64_t minX = -1, maxX = -1, minY = -1, maxY = -1;
    arc->CheckFit(minX, maxX, minY, maxY);
    EXPECT_EQ(minX, -1000);
    EXPECT_EQ(maxY, 1000);
    EXPECT_EQ(minY, -1000);  // the end point itself

    // An arc through angle 0 has its bounds where it is drawn.
    auto* wrap = Centred(doc, 0, 0, 1000, 3 * kPi / 2 + 0.1, kPi / 2 - 0.1, true);
    EXPECT_EQ(wrap->BoundsRect().Right, 1000);
    EXPECT_GT(wrap->BoundsRect().Left, 0);
}

TEST(ArcGeometry, MovesAndRotations) {
    HostDocument doc;
    auto* arc = doc.CreateItem<HostArc>(doc.GetActiveLayer(), 10000, 0, 0, 10000, -10000, 0);
    arc->BaseMove(500, -250, 0, 0, Types::TKELMoveOpt::moAll, true);
    EXPECT_EQ(arc->GetPto(1), TKELPto(10500, -250));
    EXPECT_EQ(arc->GetPto(3), TKELPto(-9500, -250));
    EXPECT_EQ(arc->BaseCenterX(), 500);
    EXPECT_DOUBLE_EQ(arc->GetEndAngle(), kPi);

    doc.Measure().fWidth = 100000;
    doc.Measure().fHeight = 50000;
    arc->RotateRight();  // centre to (W - cy, cx), angles + pi/2
    EXPECT_EQ(arc->BaseCenterX(), 100000 + 250);
    EXPECT_EQ(arc->BaseCenterY(), 500);
    EXPECT_NEAR(arc->GetStartAngle(), kPi / 2, 1e-12);
    arc->RotateLeft();
    EXPECT_EQ(arc->BaseCenterX(), 500);
    EXPECT_EQ(arc->BaseCenterY(), 50000 - 100250);
    EXPECT_NEAR(arc->GetStartAngle(), 0.0, 1e-12);
}

TEST(ArcGeometry, MovesStopWhereTheDrawnArcReachesTheLabelEdge) {
    HostDocument doc;
    doc.Measure().fWidth = 100000;
    doc.Measure().fHeight = 100000;
    // Passes over the top of its circle (y 30000) between points that all
    // lie lower; the left and right extremes are not on it.
    auto* arc = Centred(doc, 50000, 50000, 20000, kPi + 0.1, 2 * kPi - 0.9, true);
    ASSERT_GT(arc->BoundsRect().Top, 31000);
    const std::int64_t endX = arc->GetPto(3).bX;
    struct Case {
        const char* what;
        std::int64_t dx, dy, wantX, wantY;
    };
    const Case cases[] = {
        {"up: the top of the circle stops at the edge", 0, -40000, 0, -30000},
        {"up within the label", 0, -20000, 0, -20000},
        {"right: the end point stops at the edge", 100000, 0, 100000 - endX, 0},
        {"left: the start point stops, the circle's left side is not drawn", -100000, 0, -arc->GetPto(1).bX, 0},
        {"down: the start point stops", 0, 100000, 0, 100000 - arc->GetPto(1).bY},
    };
    for (const auto& c : cases) {
        std::int64_t dx = c.dx, dy = c.dy;
        arc->CheckBaseBoundsMove(dx, dy, Types::TKELMoveOpt::moAll);
        EXPECT_EQ(dx, c.wantX) << c.what;
        EXPECT_EQ(dy, c.wantY) << c.what;
    }
    double mmX = 0, mmY = -40;  // the same clamp for moves in millimetres
    arc->BoundsMove(mmX, mmY);
    EXPECT_DOUBLE_EQ(mmY, -30.0);
}

TEST(ArcGeometry, CrossingSelectionTakesTheDrawnPart) {
    HostDocument doc;
    // Counter-clockwise from 0 to pi/2: the three quarters through pi.
    auto* arc = Centred(doc, 0, 0, 1000, 0.0, kPi / 2, false);
    EXPECT_TRUE(arc->SearchRect(Types::TKELRect(-1100, -100, -900, 100), true));   // at pi
    EXPECT_FALSE(arc->SearchRect(Types::TKELRect(600, 600, 800, 800), true));     // at pi/4, not drawn
}

}  // namespace
