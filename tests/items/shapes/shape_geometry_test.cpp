// Hit tests, area search, snap points and the crossings the document's
// intersection worker finds for the closed shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "shapes_host.h"

namespace {

using namespace Kel::Testing::Shapes;
using Types::TKELRect;
using Types::TKELSnap;
using Types::TKERefType;

using Factory = std::function<TLVXBaseItem*(HostDocument&)>;

// A 10 mm square at the origin, pen 0.1 mm.
Factory Square(bool filled) {
    // Each call builds a new rectangle in the document it is handed, so every table row gets a
    // shape of its own. The two points are opposite corners, so the square spans 0..10000 base
    // units on both axes. That is 1000 units to the millimetre, as the comment above counts.
    return [filled](HostDocument& doc) -> TLVXBaseItem* {
        auto* r = Make<HostRectangle>(doc, {{0, 0}, {10000, 10000}});
        r->SetFilled(filled);
        return r;
    };
}

// A U: the notch between x 10 and 20 mm is open from y 10 mm down.
Factory UShape(bool filled) {
    return [filled](HostDocument& doc) -> TLVXBaseItem* {
        // The eight vertices are listed in drawing order, and the edge from (0, 30000) back to (0,
        // 0) is not among them. The pick row at x = 3 and the snap at (0, 15000) both rely on the
        // shape closing that edge itself. The bar fills y 0..10000 across the full width, and the
        // two arms rise from it on either side of the notch.
        auto* p = Make<HostPolygon>(doc, {{0, 0}, {30000, 0}, {30000, 30000}, {20000, 30000}, {20000, 10000},
                                          {10000, 10000}, {10000, 30000}, {0, 30000}});
        p->SetFilled(filled);
        return p;
    };
}

// Radius 50 mm about (50, 50) mm.
template <class T>
Factory Disk(bool filled, Types::TAlphaColor back = Types::kOpaqueWhite) {
    // The lambda captures by value, so the factory keeps filled and back after Disk returns. The
    // box 0..100000 gives centre (50000, 50000) and radius 50000. The diagonal pick row at (85355,
    // 85355) is 35355 from the centre on each axis, about 49999.6 in all, so it lies just within
    // the radius.
    return [=](HostDocument& doc) -> TLVXBaseItem* {
        auto* c = Make<T>(doc, {{0, 0}, {100000, 100000}});
        c->SetFilled(filled);
        c->SetBackColor(back);
        return c;
    };
}

// Radii 20 and 10 mm about (20, 10) mm.
Factory Oval(bool filled, Types::TAlphaColor back = Types::kOpaqueWhite) {
    return [=](HostDocument& doc) -> TLVXBaseItem* {
        // A 40000 by 20000 box gives radii 20000 and 10000. The row at (38000, 18000) falls
        // outside: (18000/20000)² + (8000/10000)² = 0.81 + 0.64 = 1.45, which is above 1. The row
        // at (39000, 10000) gives 0.9025 and is inside.
        auto* e = Make<HostEllipse>(doc, {{0, 0}, {40000, 20000}});
        e->SetFilled(filled);
        e->SetBackColor(back);
        return e;
    };
}

// One segment from (0, 0) to (30, 10) mm; its middle is (15, 5) mm.
Factory Curve(bool filled, Points extra = {}) {
    return [=](HostDocument& doc) -> TLVXBaseItem* {
        // Start, two control points and end make one cubic segment. At t = 0.5 its point is ((0 +
        // 3·10000 + 3·20000 + 30000)/8, (0 + 0 + 3·10000 + 10000)/8) = (15000, 5000). Points in
        // extra start a further segment; with only one or two of them, the rows expect that
        // partial segment to be neither picked nor snapped.
        Points points{{0, 0}, {10000, 0}, {20000, 10000}, {30000, 10000}};
        points.insert(points.end(), extra.begin(), extra.end());
        auto* b = Make<HostBezier>(doc, points);
        b->SetFilled(filled);
        return b;
    };
}

Factory QuarterSector() {
    return [](HostDocument& doc) -> TLVXBaseItem* {
        auto* s = Make<HostSector>(doc, {{0, 0}, {100000, 100000}});
        // Only the gap is set, so the start stays as the item was created. The pick rows still
        // expect a hit at (30000, 30000), outside the 90° range but inside the full circle of
        // radius 50000. They expect a miss only at (5000, 5000), which is 45000·√2 ≈ 63640 from
        // the centre.
        s->SetAngleGap(90);
        return s;
    };
}

// Each row gives the pointer x and y, the tolerance, the flag passed as Pick's last argument, and
// the expected answer. In the U rows the flag decides whether a filled interior counts: (5000,
// 20000) hits with it set and misses without it. The unfilled square rows place the band at pen
// 100 plus tolerance 50: 140 from the edge hits, 160 does not.
TEST(ShapePick, HitTests) {
    struct Case {
        const char* name;
        Factory make;
        std::int64_t x, y, tol;
        bool flag;
        bool hit;
    };
    // This colour has zero in the top byte and white below it. The rows using it expect a filled
    // interior not to be picked, while a point near the outline still is.
    const Types::TAlphaColor clear = 0x00FFFFFFu;
    // clang-format off
    const Case cases[] = {
        {"unfilled square: 0.05 mm inside the border",  Square(false), 50, 5000, 0, true, true},
        {"unfilled square: at the centre",              Square(false), 5000, 5000, 0, true, false},
        {"unfilled square: just inside pen + tol",      Square(false), 5000, 160, 50, true, false},
        {"unfilled square: within pen + tol",           Square(false), 5000, 140, 50, true, true},
        {"filled square: at the centre",                Square(true), 5000, 5000, 0, true, true},
        {"square: outside its bounds",                  Square(true), -1, 5000, 100, true, false},
        {"square: right edge is outside the bounds",    Square(false), 10000, 5000, 100, true, false},

        {"U: on an edge",                               UShape(true), 15000, 10005, 10, false, true},
        {"U: on the closing edge",                      UShape(false), 3, 15000, 5, false, true},
        {"U: inside an arm, interior asked",            UShape(true), 5000, 20000, 10, true, true},
        {"U: inside an arm, interior not asked",        UShape(true), 5000, 20000, 10, false, false},
        {"U: inside an arm, unfilled",                  UShape(false), 5000, 20000, 10, true, false},
        {"U: in the notch",                             UShape(true), 15000, 20000, 10, true, false},
        {"U: in the bar",                               UShape(true), 15000, 5000, 10, true, true},

        {"filled circle: centre",                       Disk<HostCircle>(true), 50000, 50000, 0, true, true},
        {"filled circle: interior point",               Disk<HostCircle>(true), 20000, 60000, 0, false, true},
        {"filled circle: just inside on a diagonal",    Disk<HostCircle>(true), 85355, 85355, 0, true, true},
        {"filled circle: corner of its box",            Disk<HostCircle>(true), 10000, 10000, 0, true, false},
        {"transparent circle: centre",                  Disk<HostCircle>(true, clear), 50000, 50000, 10, true, false},
        {"transparent circle: on the outline",          Disk<HostCircle>(true, clear), 5, 50000, 10, true, true},
        {"unfilled circle: interior",                   Disk<HostCircle>(false), 30000, 50000, 10, true, false},
        {"unfilled circle: near the outline",           Disk<HostCircle>(false), 50000, 99995, 10, true, true},

        {"filled ellipse: centre",                      Oval(true), 20000, 10000, 0, true, true},
        {"filled ellipse: inside near the end",         Oval(true), 39000, 10000, 0, true, true},
        {"filled ellipse: box corner region",           Oval(true), 38000, 18000, 0, true, false},
        {"transparent ellipse: centre",                 Oval(true, clear), 20000, 10000, 10, true, false},
        {"unfilled ellipse: on the outline",            Oval(false), 20000, 2, 10, true, true},
        {"unfilled ellipse: inside",                    Oval(false), 20000, 5000, 10, true, false},

        {"sector: inside its range",                    QuarterSector(), 70000, 70000, 0, true, true},
        {"sector: outside its range, inside the circle", QuarterSector(), 30000, 30000, 0, true, true},
        {"sector: outside the circle",                  QuarterSector(), 5000, 5000, 0, true, false},

        {"bezier: on the curve",                        Curve(false), 15000, 5000, 10, true, true},
        {"bezier: near the start",                      Curve(false), 3, 3, 10, true, true},
        {"unfilled bezier: on the chord",               Curve(false), 6000, 2000, 10, true, false},
        {"filled bezier: on the chord",                 Curve(true), 6000, 2000, 10, true, true},
        {"bezier: exact tolerance is strict",           Curve(false), 15000, 5010, 10, true, false},
        {"bezier: a partial segment is not hit",        Curve(false, {{30000, 20000}, {0, 20000}}), 15000, 19995, 10, true, false},
        {"bezier: the chord ends at the last drawn point", Curve(true, {{30000, 20000}}), 15000, 10000, 10, true, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A fresh document per row leaves each row's shape as the only item its document holds.
        HostDocument doc;
        auto* item = c.make(doc);
        // The row name goes into the failure message, so a failing row can be found in the table
        // without a debugger.
        EXPECT_EQ(item->Pick(c.x, c.y, c.tol, c.flag), c.hit) << c.name;
    }
}

TEST(ShapePick, ABezierWithoutACompleteSegmentIsNeverHit) {
    HostDocument doc;
    // Three points stop one short of a full segment (start, two controls, end), so SegmentCount is
    // 0. Neither the start point nor a spot near the first control point is picked, even with the
    // flag set and a tolerance of 100.
    auto* bezier = Make<HostBezier>(doc, {{0, 0}, {10000, 0}, {20000, 10000}});
    EXPECT_EQ(bezier->SegmentCount(), 0);
    EXPECT_FALSE(bezier->Pick(0, 0, 100, true));
    EXPECT_FALSE(bezier->Pick(10000, 5, 100, true));
}

// With crossing false, the whole item must lie inside the window: a window from -1 to 10001 holds
// the square, while one starting at x = 5000 does not. With crossing true, touching is enough, but
// round shapes need their outline or area itself. The circle's box-corner window reaches (10000,
// 10000), which is 40000·√2 ≈ 56569 from the centre, beyond radius 50000, so it is not found.
TEST(ShapeSearch, WindowAndCrossingSelection) {
    struct Case {
        const char* name;
        Factory make;
        // Left, top, right, bottom in base units. The ellipse's box-corner row has its nearest
        // corner at (36000, 17000): (16000/20000)² + (7000/10000)² = 0.64 + 0.49 = 1.13, outside
        // the outline, hence not found.
        TKELRect rect;
        bool crossing;
        bool found;
    };
    // clang-format off
    const Case cases[] = {
        {"square inside the window",          Square(false), {-1, -1, 10001, 10001}, false, true},
        {"square partly in the window",       Square(false), {5000, -1, 10001, 10001}, false, false},
        {"square crossed",                    Square(false), {5000, 5000, 20000, 20000}, true, true},
        {"square missed",                     Square(false), {10001, 0, 20000, 20000}, true, false},
        {"U crossed at its notch",            UShape(true), {12000, 20000, 18000, 25000}, true, true},
        {"circle inside the window",          Disk<HostCircle>(true), {0, 0, 100000, 100000}, false, true},
        {"circle crossed at its side",        Disk<HostCircle>(true), {-5000, 45000, 1000, 55000}, true, true},
        {"circle: box corner only",           Disk<HostCircle>(true), {0, 0, 10000, 10000}, true, false},
        {"circle: outside its bounds",        Disk<HostCircle>(true), {100001, 0, 200000, 10000}, true, false},
        {"ellipse crossed",                   Oval(true), {39000, 9000, 50000, 11000}, true, true},
        {"ellipse: box corner only",          Oval(true), {36000, 17000, 40000, 20000}, true, false},
        {"ellipse in the window",             Oval(true), {0, 0, 40000, 20000}, false, true},
        {"sector contained",                  QuarterSector(), {-10, -10, 100010, 100010}, true, true},
        {"sector: a corner within the radius", QuarterSector(), {40000, 40000, 200000, 200000}, true, true},
        {"sector: a band across the disk",    QuarterSector(), {-10000, 49000, 110000, 51000}, true, true},
        {"sector: box corner only",           QuarterSector(), {0, 0, 10000, 10000}, true, false},
        {"bezier crossed by its bounds",      Curve(false), {29000, 9000, 40000, 20000}, true, true},
        {"bezier in the window",              Curve(false), {0, 0, 30000, 10000}, false, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        HostDocument doc;
        auto* item = c.make(doc);
        // Window search and crossing search both go through SearchRect; the second argument alone
        // switches between the two rules.
        EXPECT_EQ(item->SearchRect(c.rect, c.crossing), c.found) << c.name;
    }
}

// previous is copied into the reference's last point before the call. at, marker and the link flag
// are checked only when found is true, so rows expecting no snap leave them empty.
struct SnapCase {
    const char* name;
    Factory make;
    TKELSnap snap;
    std::int64_t x, y, tol;
    TKELPto previous;  // (-1, -1): none
    bool found;
    TKELPto at;
    TKERefType marker;
};

// Each row gets a fresh document and a reset reference, so a snap left over from one row cannot
// satisfy the next.
void CheckSnaps(const std::vector<SnapCase>& cases) {
    for (const auto& c : cases) {
        HostDocument doc;
        auto* item = c.make(doc);
        Types::TKELRef ref;
        // Reset(true) clears the reference before the last-point fields are filled in. The
        // perpendicular rows rely on lbX and lbY to place the foot, and the tangent rows to choose
        // between two tangent points.
        ref.Reset(true);
        ref.lbX = c.previous.bX;
        ref.lbY = c.previous.bY;
        // An ASSERT inside a helper returns from CheckSnaps, so one wrong found answer skips every
        // later row of that table.
        ASSERT_EQ(item->CheckPoint(c.x, c.y, c.tol, c.snap, ref), c.found) << c.name;
        if (!c.found) continue;
        // CheckPoint reports the snapped point in bX, bY, and the point is compared exactly, with
        // no tolerance.
        EXPECT_EQ(TKELPto(ref.bX, ref.bY), c.at) << c.name;
        EXPECT_EQ(ref.fType, c.marker) << c.name;
        EXPECT_TRUE(ref.link) << c.name;
    }
}

// Tolerance acts per axis and inclusively in these rows. The corner row is 10 off on both axes
// (about 14.1 in straight distance) with tolerance 10 and still snaps. The rectangle's centre is
// reported with the circle marker; every other snap here carries the rectangle marker.
TEST(ShapeSnap, RectangleAndPolygon) {
    // none marks a row with no previous point. A perpendicular snap needs one, so the same pointer
    // finds nothing without it. With previous (3000, 30000) and the pointer near the bottom side
    // at y = 10000, the foot is (3000, 10000).
    const TKELPto none(-1, -1);
    auto rounded = [](HostDocument& doc) -> TLVXBaseItem* {
        // A corner radius of 1000 removes the corners as end points, so a pointer exactly on
        // (10000, 0) finds nothing.
        auto* r = Make<HostRectangle>(doc, {{0, 0}, {10000, 10000}});
        r->SetBaseRadio(1000);
        return r;
    };
    // clang-format off
    CheckSnaps({
        {"middle of the bottom side",     Square(true), TKELSnap::snMiddle, 5005, 9995, 10, none, true, {5000, 10000}, TKERefType::rtyRect},
        {"middle of the left side",       Square(true), TKELSnap::snMiddle, 0, 5010, 10, none, true, {0, 5000}, TKERefType::rtyRect},
        {"no middle near the centre",     Square(true), TKELSnap::snMiddle, 5000, 5000, 10, none, false, {}, {}},
        {"centre",                        Square(true), TKELSnap::snCenter, 4990, 5010, 10, none, true, {5000, 5000}, TKERefType::rtyCircle},
        {"corner",                        Square(true), TKELSnap::snEnd, 9990, 10, 10, none, true, {10000, 0}, TKERefType::rtyRect},
        {"no corner when rounded",        rounded, TKELSnap::snEnd, 10000, 0, 10, none, false, {}, {}},
        {"perpendicular on the bottom",   Square(true), TKELSnap::snPerpendicular, 3005, 10000, 10, {3000, 30000}, true, {3000, 10000}, TKERefType::rtyRect},
        {"perpendicular on the right",    Square(true), TKELSnap::snPerpendicular, 10000, 7000, 10, {25000, 7000}, true, {10000, 7000}, TKERefType::rtyRect},
        {"perpendicular needs a point",   Square(true), TKELSnap::snPerpendicular, 3000, 10000, 10, none, false, {}, {}},
        {"tangent is not offered",        Square(true), TKELSnap::snTangent, 10000, 5000, 10, none, false, {}, {}},
        {"polygon closing middle",        UShape(true), TKELSnap::snMiddle, 0, 15000, 10, none, true, {0, 15000}, TKERefType::rtyRect},
        {"polygon vertex",                UShape(true), TKELSnap::snEnd, 20005, 10005, 10, none, true, {20000, 10000}, TKERefType::rtyRect},
        {"polygon perpendicular",         UShape(true), TKELSnap::snPerpendicular, 15000, 10000, 10, {15000, 20000}, true, {15000, 10000}, TKERefType::rtyRect},
    });
    // clang-format on
}

// The ring has radius 10000 about (50000, 50000). From (70000, 50000), which is 20000 from the
// centre, the tangent points lie at 60° to the axis, since cos = 10000/20000. That gives (55000,
// 50000 ± 8660), i.e. y = 58660 and 41340. Pointer (60000, 50000) is 10000 from both, and the row
// expects the first; (55000, 41345) is nearer the second.
TEST(ShapeSnap, RoundShapesAndBezier) {
    // The centre rows accept 10 off on each axis and reject 11. A previous point at (52000, 50000)
    // lies inside the ring, and that row expects no tangent at all.
    const TKELPto none(-1, -1);
    // Radius 10 mm about (50, 50) mm.
    auto ring = [](HostDocument& doc) -> TLVXBaseItem* { return Make<HostCircle>(doc, {{40000, 40000}, {60000, 60000}}); };
    // clang-format off
    CheckSnaps({
        {"circle centre",                   ring, TKELSnap::snCenter, 50010, 49990, 10, none, true, {50000, 50000}, TKERefType::rtyCircle},
        {"circle: no centre far away",      ring, TKELSnap::snCenter, 50011, 50000, 10, none, false, {}, {}},
        {"tangent toward the pointer",      ring, TKELSnap::snTangent, 60005, 50000, 10, none, true, {60000, 50000}, TKERefType::rtyCircle},
        {"tangent toward the pointer, above", ring, TKELSnap::snTangent, 50000, 39992, 10, none, true, {50000, 40000}, TKERefType::rtyCircle},
        {"tangent: pointer off the ring",   ring, TKELSnap::snTangent, 60011, 50000, 10, none, false, {}, {}},
        {"tangent from a point, first",     ring, TKELSnap::snTangent, 60000, 50000, 10, {70000, 50000}, true, {55000, 58660}, TKERefType::rtyCircle},
        {"tangent from a point, nearer second", ring, TKELSnap::snTangent, 55000, 41345, 10, {70000, 50000}, true, {55000, 41340}, TKERefType::rtyCircle},
        {"no tangent from inside",          ring, TKELSnap::snTangent, 60000, 50000, 10, {52000, 50000}, false, {}, {}},
        {"circle: no end points",           ring, TKELSnap::snEnd, 60000, 50000, 10, none, false, {}, {}},
        {"ellipse centre",                  Oval(true), TKELSnap::snCenter, 20000, 10000, 0, none, true, {20000, 10000}, TKERefType::rtyCircle},
        {"ellipse: no tangent",             Oval(true), TKELSnap::snTangent, 40000, 10000, 10, none, false, {}, {}},
        {"sector centre",                   QuarterSector(), TKELSnap::snCenter, 50000, 50000, 0, none, true, {50000, 50000}, TKERefType::rtyCircle},
        {"bezier start",                    Curve(false), TKELSnap::snEnd, 5, 5, 10, none, true, {0, 0}, TKERefType::rtyRect},
        {"bezier end",                      Curve(false), TKELSnap::snEnd, 29995, 10000, 10, none, true, {30000, 10000}, TKERefType::rtyRect},
        {"bezier: control points are not ends", Curve(false), TKELSnap::snEnd, 10000, 0, 10, none, false, {}, {}},
        {"bezier: a partial segment's point is not an end", Curve(false, {{40000, 0}}), TKELSnap::snEnd, 40000, 0, 10, none, false, {}, {}},
        {"bezier: no middle",               Curve(false), TKELSnap::snMiddle, 15000, 5000, 10, none, false, {}, {}},
    });
    // clang-format on
}

// ---------------------------------------------------------- intersections

std::vector<TKELPto> CrossingsWithLine(HostDocument& doc, TLVXBaseItem* shape, TKELPto a, TKELPto b) {
    // The line is added after the shape, so each reported crossing must name exactly these two
    // items, in either order.
    auto* line = Make<HostLine>(doc, {a, b});
    // The request is followed by the wait before the list is read, in that order in every test of
    // this file.
    doc.CheckIntersetions();
    doc.WaitIntersections();
    std::vector<TKELPto> points;
    for (const auto& p : doc.Intersections()) {
        EXPECT_TRUE((p.fID1 == line->GetInID() && p.fID2 == shape->GetInID()) ||
                    (p.fID2 == line->GetInID() && p.fID1 == shape->GetInID()));
        points.push_back(p.fPoint);
    }
    // Sorting by x, then by y, makes the comparison independent of the order the worker reports
    // crossings in. The expected lists are written in that same order.
    std::sort(points.begin(), points.end(), [](const TKELPto& l, const TKELPto& r) {
        return l.bX != r.bX ? l.bX < r.bX : l.bY < r.bY;
    });
    return points;
}

// Crossings count only where the line meets the outline within the line's own ends. From (5000,
// 5000) to (15000, 5000), the left side at x = 0 is out of reach, leaving (10000, 5000). The
// sector and bezier rows expect an empty list even though their lines pass across the shapes.
TEST(ShapeIntersections, EachKindAgainstALineThroughTheDocumentWorker) {
    struct Case {
        const char* name;
        Factory make;
        TKELPto a, b;
        std::vector<TKELPto> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"rectangle sides",      Square(true), {-5000, 5000}, {15000, 5000}, {{0, 5000}, {10000, 5000}}},
        {"rectangle, one side",  Square(true), {5000, 5000}, {15000, 5000}, {{10000, 5000}}},
        {"polygon edges",        UShape(true), {-5000, 20000}, {35000, 20000}, {{0, 20000}, {10000, 20000}, {20000, 20000}, {30000, 20000}}},
        {"polygon closing edge", UShape(true), {-5000, 20000}, {5000, 20000}, {{0, 20000}}},
        {"circle",               Disk<HostCircle>(true), {-10000, 50000}, {110000, 50000}, {{0, 50000}, {100000, 50000}}},
        {"circle, segment ends inside", Disk<HostCircle>(true), {50000, 50000}, {50000, 120000}, {{50000, 100000}}},
        {"ellipse",              Oval(true), {-10000, 10000}, {50000, 10000}, {{0, 10000}, {40000, 10000}}},
        {"ellipse, vertical",    Oval(true), {20000, -10000}, {20000, 30000}, {{20000, 0}, {20000, 20000}}},
        {"circle missed",        Disk<HostCircle>(true), {-10000, -10}, {110000, -10}, {}},
        {"sector: no crossings", QuarterSector(), {-10000, 50000}, {110000, 50000}, {}},
        {"bezier: no crossings", Curve(false), {15000, -10000}, {15000, 20000}, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        HostDocument doc;
        auto* shape = c.make(doc);
        // Each row builds its own document, so the worker only ever compares this shape with this
        // line.
        EXPECT_EQ(CrossingsWithLine(doc, shape, c.a, c.b), c.expected) << c.name;
    }
}

TEST(ShapeIntersections, CircleWithCircleAndRectangleWithEllipse) {
    HostDocument doc;
    auto* left = Make<HostCircle>(doc, {{0, 0}, {20000, 20000}});         // r 10 mm about (10, 10)
    auto* right = Make<HostCircle>(doc, {{10000, 0}, {30000, 20000}});    // r 10 mm about (20, 10)
    doc.CheckIntersetions();
    doc.WaitIntersections();
    const auto found = doc.Intersections();
    // The circles have radius 10000 about x = 10000 and x = 20000. They cross where x = 15000 and
    // y = 10000 ± √(10000² − 5000²) = 10000 ± 8660, i.e. 1340 and 18660. In both entries the
    // circle made first is the one in fID1.
    ASSERT_EQ(found.size(), 2u);
    for (const auto& p : found) {
        EXPECT_EQ(p.fID1, left->GetInID());
        EXPECT_EQ(p.fID2, right->GetInID());
        EXPECT_EQ(p.fPoint.bX, 15000);
        EXPECT_NEAR(static_cast<double>(p.fPoint.bY), p.fPoint.bY < 10000 ? 1340 : 18660, 1);
    }

    HostDocument other;
    auto* rect = Make<HostRectangle>(other, {{20000, -5000}, {60000, 5000}});
    auto* ellipse = Make<HostEllipse>(other, {{0, -10000}, {40000, 10000}});  // rx 20, ry 10 about (20, 0)
    other.CheckIntersetions();
    other.WaitIntersections();
    std::vector<TKELPto> points;
    for (const auto& p : other.Intersections()) {
        // The rectangle, made first, is expected in fID1 here too.
        EXPECT_EQ(p.fID1, rect->GetInID());
        EXPECT_EQ(p.fID2, ellipse->GetInID());
        points.push_back(p.fPoint);
    }
    // The top and bottom sides cross at x = 20 + 20·√0.75 mm; the left side
    // runs through the centre and meets the outline at y = ∓10 mm, beyond
    // its own ends.
    ASSERT_EQ(points.size(), 2u);
    // 20000 + 20000·√0.75 = 20000 + 17320.5 = 37320.5, so both points land within 1 of 37321.
    for (const auto& p : points) EXPECT_NEAR(static_cast<double>(p.bX), 37321, 1);
}

}  // namespace
