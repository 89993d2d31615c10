// Outlines, connection positions and the snapping of link ends.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "flow_host.h"

namespace {

using namespace Kel::Testing::Flow;
using namespace Kel::Base::FlowShape;
using Types::TKELPto;

// Formats a point as "x,y" in base units for the outline strings.
std::string Pt(const TKELPto& p) { return std::to_string(p.bX) + "," + std::to_string(p.bY); }

// A figure as text, so that a table of hand-worked outlines can be compared.
std::string Describe(const TFlowFigure& f) {
    std::string s;
    // Each figure kind has its own text. rect and line give two corners, and roundrect adds the
    // radius after r. ellipse gives the centre and both radii, and poly lists every point. path
    // writes its steps as M, L, Q, C and Z, with control points before each end point.
    switch (f.kind) {
        case TFlowFigureKind::fkRect: return "rect " + Pt(f.points[0]) + " " + Pt(f.points[1]);
        case TFlowFigureKind::fkRoundRect:
            return "roundrect " + Pt(f.points[0]) + " " + Pt(f.points[1]) + " r" + std::to_string(f.radius);
        case TFlowFigureKind::fkEllipse:
            return "ellipse " + Pt(f.points[0]) + " " + std::to_string(f.rx) + " " + std::to_string(f.ry);
        case TFlowFigureKind::fkLine: return "line " + Pt(f.points[0]) + " " + Pt(f.points[1]);
        case TFlowFigureKind::fkPolygon:
            s = "poly";
            for (const auto& p : f.points) s += " " + Pt(p);
            return s;
        case TFlowFigureKind::fkPath:
            s = "path";
            for (const auto& g : f.segments) {
                switch (g.step) {
                    case TFlowStep::fsMove: s += " M" + Pt(g.to); break;
                    case TFlowStep::fsLine: s += " L" + Pt(g.to); break;
                    case TFlowStep::fsQuad: s += " Q" + Pt(g.c1) + " " + Pt(g.to); break;
                    case TFlowStep::fsCubic: s += " C" + Pt(g.c1) + " " + Pt(g.c2) + " " + Pt(g.to); break;
                    case TFlowStep::fsClose: s += " Z"; break;
                }
            }
            return s;
    }
    // Reached only for a kind not handled above, giving an empty string.
    return s;
}

std::vector<std::string> DescribeAll(const std::vector<TFlowFigure>& figures) {
    std::vector<std::string> out;
    // Keeps the order of the figures, so an outline of several figures compares element by
    // element.
    for (const auto& f : figures) out.push_back(Describe(f));
    return out;
}

// Box 48 mm x 24 mm from the origin: w/30 = 1600, w/15 = 3200, w/8 = 6000,
// h/6 = 4000, h/8 = 3000, h/20 = 1200.
constexpr TFlowBox kBox{0, 0, 48000, 24000};

// Every flow type's outline for kBox, worked by hand from the fractions above. The terminator's
// radius is h/2, and the document's wave dips to h + h/6 = 28000 and rises to h - h/6 = 20000. The
// database caps start h/20 = 1200 inside the top and bottom, with control points 1200 beyond them.
// The predefined side lines sit at w/15 and w - w/15, and the manual input's top falls by h/8.
// Data, start, step and end inset by w/8 = 6000, and the multi-document steps each copy by w/30 =
// 1600.
TEST(FlowOutline, EachTypeDrawsItsOutline) {
    struct Case {
        TKELFlowType type;
        std::vector<std::string> figures;
    };
    using enum TKELFlowType;
    // clang-format off
    const Case cases[] = {
        {ftTerminator, {"roundrect 0,0 48000,24000 r12000"}},
        {ftProcess, {"rect 0,0 48000,24000"}},
        {ftDocument, {"path M0,24000 Q12000,28000 24000,24000 Q36000,20000 48000,24000 L48000,0 L0,0 Z"}},
        {ftMultiDocument, {"poly 3200,0 48000,0 48000,20800 46400,20800 46400,1600 3200,1600",
                           "poly 1600,1600 46400,1600 46400,22400 44800,22400 44800,3200 1600,3200",
                           "path M0,24000 Q12000,28000 24000,24000 Q36000,20000 44800,24000 L44800,3200 L0,3200 Z"}},
        {ftDecision, {"poly 24000,0 48000,12000 24000,24000 0,12000"}},
        {ftData, {"poly 6000,0 48000,0 42000,24000 0,24000"}},
        {ftDatabase, {"path M0,22800 L0,1200 Q24000,-1200 48000,1200 L48000,22800 Q24000,25200 0,22800 Z"}},
        {ftPredefined, {"rect 0,0 48000,24000", "line 3200,0 3200,24000", "line 44800,0 44800,24000"}},
        {ftManualInput, {"poly 0,3000 48000,0 48000,24000 0,24000"}},
        {ftManualOperation, {"poly 0,0 48000,0 42000,24000 6000,24000"}},
        {ftPreparation, {"poly 12000,0 36000,0 48000,12000 36000,24000 12000,24000 0,12000"}},
        {ftEllipse, {"ellipse 24000,12000 24000 12000"}},
        {ftStart, {"path M6000,0 L42000,0 L48000,12000 L42000,24000 L6000,24000 C0,18000 0,6000 6000,0 Z"}},
        {ftStep, {"poly 0,0 42000,0 48000,12000 42000,24000 0,24000 6000,12000"}},
        {ftEnd, {"path M0,0 L42000,0 C48000,6000 48000,18000 42000,24000 L0,24000 L6000,12000 Z"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The type's ordinal labels a failing case.
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(DescribeAll(Outline(c.type, kBox)), c.figures);
    }
}

TEST(FlowOutline, FractionsOfAMirroredBoxTruncateTowardZero) {
    // w = -15, h = 7: w/8 is -1 (not -2), h/2 is 3.
    const TFlowBox box{10, 0, -5, 7};
    // The corners run from x 10 back to x -5, so each offset is added to the first corner. The
    // data shape's top-left becomes 10 + (-1) = 9, and the decision's middle column becomes 10 +
    // (-15)/2 = 10 - 7 = 3; a rounding division would have given 2.
    EXPECT_EQ(DescribeAll(Outline(TKELFlowType::ftData, box)),
              std::vector<std::string>{"poly 9,0 -5,0 -4,7 10,7"});
    EXPECT_EQ(DescribeAll(Outline(TKELFlowType::ftDecision, box)),
              std::vector<std::string>{"poly 3,0 -5,3 3,7 10,3"});
}

// The item passes its two stored corners straight to Outline. For the manual input, the left side
// drops h/8 = 24000/8 = 3000 below the top corner at y 2000, giving 5000.
TEST(FlowOutline, TheItemUsesItsCornersAsGiven) {
    HostDocument doc;
    auto* flow = MakeFlow(doc, TKELFlowType::ftManualInput, {1000, 2000}, {49000, 26000});
    EXPECT_EQ(DescribeAll(flow->Outline()), std::vector<std::string>{"poly 1000,5000 49000,2000 49000,26000 1000,26000"});
}

// ------------------------------------------------------- connection positions

using PositionTable = std::map<int, std::pair<std::int64_t, std::int64_t>>;

// The sixteen positions of a plain box, clockwise from the top-left corner in quarter steps. 1, 5,
// 9 and 13 are the corners, 3, 7, 11 and 15 the edge middles, and the rest the quarter points
// between them.
const PositionTable kBoxPositions = {
    {1, {0, 0}},          {2, {12000, 0}},      {3, {24000, 0}},      {4, {36000, 0}},
    {5, {48000, 0}},      {6, {48000, 6000}},   {7, {48000, 12000}},  {8, {48000, 18000}},
    {9, {48000, 24000}},  {10, {36000, 24000}}, {11, {24000, 24000}}, {12, {12000, 24000}},
    {13, {0, 24000}},     {14, {0, 18000}},     {15, {0, 12000}},     {16, {0, 6000}},
};

// Positions for shapes whose edges leave the box. The decision's lie on the diamond's corners and
// edge middles. The data's lie on its sides: 3 is the middle of the top edge from 6000 to 48000,
// so 27000, and 7 is the middle of the right side from 48000 to 42000, so 45000. The ellipse's lie
// on its curve, and every other type uses kBoxPositions.
PositionTable ExpectedPositions(TKELFlowType type) {
    using enum TKELFlowType;
    switch (type) {
        case ftDecision:
            return {{1, {12000, 6000}},  {3, {24000, 0}},      {5, {36000, 6000}},  {7, {48000, 12000}},
                    {9, {36000, 18000}}, {11, {24000, 24000}}, {13, {12000, 18000}}, {15, {0, 12000}}};
        case ftData:
            return {{2, {6000, 0}},      {3, {27000, 0}},      {5, {48000, 0}},      {7, {45000, 12000}},
                    {10, {42000, 24000}}, {11, {21000, 24000}}, {13, {0, 24000}},    {15, {3000, 12000}}};
        case ftEllipse:
            // 24000 cos 45° = 16970.6 and 12000 sin 45° = 8485.3, rounded.
            return {{2, {7029, 3515}},   {3, {24000, 0}},      {4, {40971, 3515}},  {7, {48000, 12000}},
                    {10, {40971, 20485}}, {11, {24000, 24000}}, {12, {7029, 20485}}, {15, {0, 12000}}};
        // Step and end share positions: 1 and 13 at the left corners, 4 and 10 where the right
        // side begins at w - w/8 = 42000, and 15 at the left notch, 6000 in from the edge.
        case ftStep:
        case ftEnd:
            return {{1, {0, 0}},         {3, {24000, 0}},      {4, {42000, 0}},     {7, {48000, 12000}},
                    {10, {42000, 24000}}, {11, {24000, 24000}}, {13, {0, 24000}},   {15, {6000, 12000}}};
        // The start's rounded left end removes its corners; 2 and 12 sit where that curve meets
        // the top and bottom edges, at 6000.
        case ftStart:
            return {{2, {6000, 0}},      {3, {24000, 0}},      {4, {42000, 0}},     {7, {48000, 12000}},
                    {10, {42000, 24000}}, {11, {24000, 24000}}, {12, {6000, 24000}}, {15, {0, 12000}}};
        default:
            return kBoxPositions;
    }
}

// For every type, the free function and the item are checked against each other for the numbers -1
// to 18, which go past the valid 1 to 16 on both sides. A listed position gives its point through
// both, and an unlisted one gives no value and HasLinkPosition false.
TEST(FlowLinkPoints, EachTypeOffersItsPositions) {
    HostDocument doc;
    for (const auto type : kAllTypes) {
        SCOPED_TRACE(static_cast<int>(type));
        // All types share one document; each MakeFlow adds a new item, and only the newest is
        // queried.
        auto* flow = MakeFlow(doc, type, {0, 0}, {48000, 24000});
        const auto expected = ExpectedPositions(type);
        for (std::int16_t pos = -1; pos <= 18; ++pos) {
            SCOPED_TRACE(pos);
            const auto point = LinkPosition(type, pos, kBox);
            const auto it = expected.find(pos);
            if (it == expected.end()) {
                EXPECT_FALSE(point.has_value());
                EXPECT_FALSE(flow->HasLinkPosition(pos));
                // A position the shape lacks still ends a stale link on it.
                EXPECT_EQ(flow->LinkPoint(pos).X, 24000);
                EXPECT_EQ(flow->LinkPoint(pos).Y, 12000);
                continue;
            }
            ASSERT_TRUE(point.has_value());
            EXPECT_EQ(point->X, it->second.first);
            EXPECT_EQ(point->Y, it->second.second);
            EXPECT_EQ(flow->LinkPoint(pos).X, it->second.first);
            EXPECT_EQ(flow->LinkPoint(pos).Y, it->second.second);
        }
    }
}

// Positions are computed from the current corners. Position 6 of a box from (10000, 20000) to
// (50000, 60000) is on the right edge a quarter down, at (50000, 20000 + 40000/4 = 30000). After
// the corners become (0, 0) and (4000, 8000), it is (4000, 2000).
TEST(FlowLinkPoints, PositionsFollowTheCorners) {
    HostDocument doc;
    auto* flow = MakeFlow(doc, TKELFlowType::ftProcess, {10000, 20000}, {50000, 60000});
    EXPECT_EQ(flow->LinkPoint(6).X, 50000);
    EXPECT_EQ(flow->LinkPoint(6).Y, 30000);
    flow->AssignPoints(std::vector<TKELPto>{{0, 0}, {4000, 8000}});
    flow->UpdateBounds();
    EXPECT_EQ(flow->LinkPoint(6).X, 4000);
    EXPECT_EQ(flow->LinkPoint(6).Y, 2000);
    // Links refer to the item by the same ID that GetInID returns.
    EXPECT_EQ(flow->LinkItemID(), flow->GetInID());
}

// ------------------------------------------------------------------ capture

// The positions each type offers to a link end, by the rules of the types.
std::set<int> SnapPositions(TKELFlowType type) {
    using enum TKELFlowType;
    // Reports whether the type is among those listed.
    auto in = [type](std::initializer_list<TKELFlowType> types) {
        for (auto t : types)
            if (t == type) return true;
        return false;
    };
    // Five types accept every position they offer; the others accept a subset chosen by the rules
    // below.
    switch (type) {
        case ftData:
        case ftStep:
        case ftEnd:
        case ftEllipse:
        case ftDecision: {
            std::set<int> all;
            for (const auto& [pos, point] : ExpectedPositions(type)) all.insert(pos);
            return all;
        }
        default: break;
    }
    // Worked examples: a terminator is a quarter type without corners, giving {2, 3, 4, 7, 10, 11,
    // 12, 15}. A database gives {2, 3, 6, 7, 8, 11, 14, 15, 16}. A start meets only the rule for
    // the middles and loses 11, leaving {3, 7, 15}.
    const std::initializer_list<TKELFlowType> corners = {ftProcess,    ftDocument,    ftMultiDocument,
                                                         ftPredefined, ftManualInput, ftManualOperation};
    std::set<int> s;
    const bool corner = in(corners);
    const bool quarter = corner || in({ftTerminator, ftDatabase, ftPreparation});
    if (corner) s.insert({1, 5, 9, 13});
    if (quarter) s.insert(2);
    s.insert({3, 7, 15});
    if (quarter && type != ftDatabase) s.insert(4);
    if (corner || type == ftDatabase) s.insert({6, 8, 14, 16});
    if (in({ftTerminator, ftProcess, ftPredefined, ftManualInput, ftManualOperation, ftPreparation}))
        s.insert({10, 12});
    if (type != ftStart) s.insert(11);
    return s;
}

TEST(FlowCapture, ThePointerReachesExactlyTheOfferedPositions) {
    // A sweep over the shape and 1.5 mm round it: every offered position is
    // reachable, no other is, and the record carries the position's point.
    HostDocument doc;
    for (const auto type : kAllTypes) {
        SCOPED_TRACE(static_cast<int>(type));
        auto* flow = MakeFlow(doc, type, {0, 0}, {48000, 24000});
        std::set<int> reached;
        // The grid runs in 0.5 mm steps from 1.5 mm before each edge to 1.5 mm past it, 55 rows by
        // 103 columns per type.
        for (std::int64_t y = -1500; y <= 25500; y += 500) {
            for (std::int64_t x = -1500; x <= 49500; x += 500) {
                Types::TKELink link;
                // A record reset with (true, true) receives a hit in PosFrom;
                // TheSecondEndFillsTheToPosition uses (false, false) to fill PosTo instead.
                link.Reset(true, true);
                if (!flow->CheckLink(x, y, link)) continue;
                reached.insert(link.PosFrom);
                EXPECT_EQ(link.ID, flow->GetInID());
                // The record gets the position's exact point, not the pointer's coordinates.
                EXPECT_EQ(link.bX, flow->LinkPoint(link.PosFrom).X);
                EXPECT_EQ(link.bY, flow->LinkPoint(link.PosFrom).Y);
            }
        }
        EXPECT_EQ(reached, SnapPositions(type));
    }
}

// Single pointer positions checked against the capture rules: how far outside the shape a snap
// reaches, how large the capture area round a position is, and which of two nearby offers wins.
TEST(FlowCapture, CaptureRectanglesAndReach) {
    struct Case {
        TKELFlowType type;
        std::int64_t x, y;
        int position;  // 0: no snap
    };
    using enum TKELFlowType;
    // Box 48 x 24 mm: narrow capture is 6 x 3 mm, wide 12 x 6 mm (half sizes).
    // clang-format off
    const Case cases[] = {
        {ftProcess, 48500, 12000, 7},    // 0.5 mm outside next to position 7
        {ftProcess, 49500, 12000, 0},    // 1.5 mm outside: never
        {ftData, 48500, 12000, 7},
        {ftDecision, 48500, 12000, 7},
        {ftEllipse, 48500, 12000, 7},
        {ftStart, 48500, 12000, 7},
        {ftEnd, 49001, 12000, 0},        // just beyond the 1 mm reach
        {ftEnd, 49000, 12000, 7},        // on its edge
        {ftDecision, 24000, 12000, 0},   // the middle is no connection position
        {ftData, 42000, 12000, 7},       // 3 mm left of 7 at (45000, 12000): inside
        {ftData, 38999, 12000, 0},       // 6.001 mm left: outside the narrow rectangle
        {ftProcess, 36000, 12000, 7},    // 12 mm left of 7: inside the wide rectangle
        {ftStart, 11000, 0, 0},          // a start offers no position on the top quarters
        {ftStart, 24000, 24000, 0},      // nor at the middle of its bottom
        {ftTerminator, 0, 0, 2},         // no corners: the top quarter is the nearest offer
        {ftProcess, 500, 5800, 16},      // between 1 and 15, nearest to 16
        {ftProcess, 47000, 23000, 9},    // the corner, not the quarter above it
    };
    // clang-format on
    HostDocument doc;
    // Each case adds a new shape to the shared document and queries only that one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        auto* flow = MakeFlow(doc, c.type, {0, 0}, {48000, 24000});
        Types::TKELink link;
        link.Reset(true, true);
        const bool snapped = flow->CheckLink(c.x, c.y, link);
        EXPECT_EQ(snapped, c.position != 0);
        if (snapped) EXPECT_EQ(link.PosFrom, c.position);
        if (!snapped) EXPECT_EQ(link.PosFrom, -1);  // a miss leaves the record alone
    }
}

// The first end snaps to a's right middle (7). After Reset(false, false), the same record takes
// b's left middle (15) in PosTo while PosFrom keeps 7. The ID and point are overwritten with b's.
TEST(FlowCapture, TheSecondEndFillsTheToPosition) {
    HostDocument doc;
    auto* a = MakeFlow(doc, TKELFlowType::ftProcess, {0, 0}, {48000, 24000});
    auto* b = MakeFlow(doc, TKELFlowType::ftProcess, {100000, 0}, {148000, 24000});
    Types::TKELink link;
    link.Reset(true, true);
    ASSERT_TRUE(a->CheckLink(48000, 12000, link));
    link.Reset(false, false);
    ASSERT_TRUE(b->CheckLink(100000, 12000, link));
    EXPECT_EQ(link.PosFrom, 7);
    EXPECT_EQ(link.PosTo, 15);
    EXPECT_EQ(link.ID, b->GetInID());
    EXPECT_EQ(link.bX, 100000);
}

TEST(FlowCapture, PointsBeyondTheRecordRangeAreNotHandedOut) {
    HostDocument doc;
    // far is 3 * 2^31 = 6442450944, beyond the 32-bit signed range, so CheckLink declines to fill
    // the record even exactly on position 7.
    const std::int64_t far = std::int64_t{3} << 31;
    auto* flow = MakeFlow(doc, TKELFlowType::ftProcess, {far, 0}, {far + 48000, 24000});
    Types::TKELink link;
    link.Reset(true, true);
    EXPECT_FALSE(flow->CheckLink(far + 48000, 12000, link));
    EXPECT_EQ(flow->LinkPoint(7).X, far + 48000);  // the point itself is exact
}

// The corners are given bottom-right first, yet the centre comes out as (24000, 12000) and the
// bounds run from 0 to 24000. (100, 100) lies in the box's corner, outside the diamond, and is
// still picked; (-100, 100) lies left of the box and is not.
TEST(FlowItem, CentreAndPickFollowTheBounds) {
    HostDocument doc;
    auto* flow = MakeFlow(doc, TKELFlowType::ftDecision, {48000, 24000}, {0, 0});
    EXPECT_EQ(flow->CenterPoint().X, 24000);
    EXPECT_EQ(flow->CenterPoint().Y, 12000);
    EXPECT_EQ(flow->BoundsRect().Left, 0);
    EXPECT_EQ(flow->BoundsRect().Bottom, 24000);
    EXPECT_TRUE(flow->Pick(100, 100, 500, false));  // the item base's box test
    EXPECT_FALSE(flow->Pick(-100, 100, 500, false));
}

}  // namespace
