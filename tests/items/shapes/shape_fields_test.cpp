// Fields, defaults, clamps, derived values, setters and their undo commands.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "document/measure.h"
#include "document/page_objects.h"
#include "editing/commands.h"
#include "shapes_host.h"

namespace {

using namespace Kel::Testing::Shapes;
using Types::TKELAngle;
using Types::TKELineType;
using Types::TKELTermType;

TEST(ShapeFields, NewShapesTakeTheirDefaults) {
    HostDocument doc;
    // New bezier curves take their end colour and end size from these document settings, as the
    // last four checks show.
    doc.Settings().fTermColor = 0xFF123456u;
    doc.Settings().fTermSize = 4000;
    struct Case {
        TLVXBaseItem* item;
        TKELItemType type;
        const char* id;
        std::int16_t points;
    };
    // IDs are the type name plus a counter shared by all item types in the document, so each
    // item's expected number depends on its place in this table.
    const Case cases[] = {
        {doc.CreateItem<HostRectangle>(), TKELItemType::itRectangle, "Rectangle001", 2},
        {doc.CreateItem<HostPolygon>(), TKELItemType::itPolygon, "Polygon002", 0},
        {doc.CreateItem<HostPolygon>(std::int32_t{5}), TKELItemType::itPolygon, "Polygon003", 5},
        {doc.CreateItem<HostCircle>(), TKELItemType::itCircle, "Circle004", 2},
        {doc.CreateItem<HostEllipse>(), TKELItemType::itEllipse, "Ellipse005", 2},
        {doc.CreateItem<HostSector>(), TKELItemType::itSector, "Sector006", 2},
        {doc.CreateItem<HostBezier>(), TKELItemType::itBezier, "Bezier007", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.item->GetItemType(), c.type);
        EXPECT_EQ(c.item->GetID(), c.id);
        EXPECT_EQ(c.item->NumPoints(), c.points);
        const auto* shape = dynamic_cast<const TLVX2DItem*>(c.item);
        ASSERT_NE(shape, nullptr);
        EXPECT_TRUE(shape->GetFilled());
        EXPECT_EQ(shape->GetBackColor(), Types::kOpaqueWhite);
    }
    // The indices 0, 5 and 6 pick the rectangle, sector and bezier by their places in the table.
    auto* rect = static_cast<HostRectangle*>(cases[0].item);
    EXPECT_EQ(rect->GetLineType(), TKELineType::iiSolid);
    EXPECT_EQ(rect->GetBaseRadio(), 0);
    auto* sector = static_cast<HostSector*>(cases[5].item);
    EXPECT_EQ(sector->GetAngleStart(), 0.0f);
    EXPECT_EQ(sector->GetAngleGap(), 0.0f);
    auto* bezier = static_cast<HostBezier*>(cases[6].item);
    EXPECT_EQ(bezier->GetLineType(), TKELineType::iiSolid);
    EXPECT_EQ(bezier->GetFromType(), TKELTermType::ttNone);
    EXPECT_EQ(bezier->GetToType(), TKELTermType::ttNone);
    EXPECT_EQ(bezier->GetFromColor(), 0xFF123456u);
    EXPECT_EQ(bezier->GetToColor(), 0xFF123456u);
    EXPECT_EQ(bezier->BaseSizeFrom(), 4000);
    EXPECT_EQ(bezier->BaseSizeTo(), 4000);
}

TEST(ShapeFields, ShapesOnAGivenLayer) {
    HostDocument doc;
    auto* layer = doc.AddLayer();
    const TLVXBaseItem* items[] = {
        doc.CreateItem<HostRectangle>(layer), doc.CreateItem<HostPolygon>(layer),
        doc.CreateItem<HostPolygon>(layer, std::int32_t{3}), doc.CreateItem<HostCircle>(layer),
        doc.CreateItem<HostEllipse>(layer), doc.CreateItem<HostSector>(layer), doc.CreateItem<HostBezier>(layer),
    };
    // Every constructor overload that takes a layer puts the item on that layer.
    for (const auto* item : items) EXPECT_EQ(item->GetLayer(), layer) << item->GetID();
    EXPECT_EQ(items[2]->NumPoints(), 3);
}

TEST(ShapeFields, PolygonVertexCountOutsideTheRecordRangeIsRefused) {
    HostDocument doc;
    // Counts outside 0..32767, the range of an Int16, throw.
    EXPECT_THROW(doc.CreateItem<HostPolygon>(std::int32_t{-1}), EKELArgumentOutOfRange);
    EXPECT_THROW(doc.CreateItem<HostPolygon>(std::int32_t{32768}), EKELArgumentOutOfRange);
    // A refused constructor leaves no item behind in the document.
    EXPECT_EQ(doc.GetItemsCount(), 0);
}

TEST(ShapeFields, RectangleCornerRadius) {
    struct Case {
        const char* name;
        float value;      // document unit (millimetres)
        std::int32_t stored;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // clang-format off
    const Case cases[] = {
        {"limited to half the height", 8.0f,  5000},
        {"within the limit",           3.25f, 3250},
        {"exactly half",               5.0f,  5000},
        {"negative",                  -2.0f,  0},
        {"not a number",               nan,   0},
    };
    // clang-format on
    for (const auto& c : cases) {
        HostDocument doc;
        // The box is 30000 by 10000 base units, that is 30 by 10 mm, so half the height is 5000.
        auto* rect = Make<HostRectangle>(doc, {{0, 0}, {30000, 10000}});
        rect->SetRadio(c.value);
        EXPECT_EQ(rect->GetBaseRadio(), c.stored) << c.name;
    }
    HostDocument doc;
    // In centimetres 1 cm is 10000 base units, so the 1 cm high box caps the radius at 0.5 cm,
    // stored as 5000.
    doc.SetUnits(Types::TKELUnits::unCM);
    auto* rect = Make<HostRectangle>(doc, {{0, 0}, {30000, 10000}});
    rect->SetRadio(0.8f);  // 1 cm high: at most 0.5 cm
    EXPECT_EQ(rect->GetBaseRadio(), 5000);
    EXPECT_FLOAT_EQ(rect->GetRadio(), 0.5f);
    // The base-unit setter skips the height limit: 20000 is kept and reads back as 20 mm.
    rect->SetBaseRadio(20000);  // no height limit in base units
    EXPECT_EQ(rect->GetBaseRadio(), 20000);
    EXPECT_DOUBLE_EQ(rect->GetMMRadio(), 20.0);
    rect->SetBaseRadio(0);
    EXPECT_DOUBLE_EQ(rect->GetMMRadio(), 0.0);
}

TEST(ShapeFields, RectangleRadiusInMillimetresFollowsTheDrawingScale) {
    HostDocument doc;
    doc.SetEditorMode(Types::TKELEditorMode::emDrawing);
    // In drawing mode millimetre values are divided by the drawing scale, so 250000 base units,
    // normally 250 mm, read as 2.5 mm.
    doc.Measure().fDrawScale = 100;
    auto* rect = Make<HostRectangle>(doc, {{0, 0}, {3000000, 1000000}});
    rect->SetBaseRadio(250000);
    EXPECT_DOUBLE_EQ(rect->GetMMRadio(), 2.5);
}

// Start stays within -359..360, gap within 0..360, and the gap is further limited to 360 minus the
// absolute start: 100 or -100 allows at most 260. NaN becomes 0.
TEST(ShapeFields, SectorAnglesAreLimited) {
    struct Case {
        float start, gap;
        float storedStart, storedGap;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // clang-format off
    const Case cases[] = {
        {400,   0,   360,  0},
        {-400,  0,  -359,  0},
        {100,  300,  100,  260},
        {100,  260,  100,  260},
        {100,  -5,   100,  0},
        {-100, 300, -100,  260},
        {-100, 200, -100,  200},
        {0,    360,  0,    360},
        {0,    361,  0,    360},
        {nan,  nan,  0,    0},
    };
    // clang-format on
    for (const auto& c : cases) {
        HostDocument doc;
        auto* sector = doc.CreateItem<HostSector>();
        // Start is set before gap because the gap's limit depends on the start already stored.
        sector->SetAngleStart(c.start);
        sector->SetAngleGap(c.gap);
        EXPECT_EQ(sector->GetAngleStart(), c.storedStart) << c.start << " " << c.gap;
        EXPECT_EQ(sector->GetAngleGap(), c.storedGap) << c.start << " " << c.gap;
    }
}

// The calculated start is the start minus 90 degrees for each quarter turn: 30 becomes -60 at ag90
// and -240 at ag270.
TEST(ShapeFields, SectorStartIsCorrectedForTheQuarterTurn) {
    struct Case {
        TKELAngle angle;
        float calc;
    };
    const Case cases[] = {
        {TKELAngle::ag0, 30}, {TKELAngle::ag90, -60}, {TKELAngle::ag180, -150}, {TKELAngle::ag270, -240}};
    for (const auto& c : cases) {
        HostDocument doc;
        auto* sector = doc.CreateItem<HostSector>();
        sector->SetAngleStart(30);
        sector->SetAngle(c.angle);
        EXPECT_EQ(sector->GetCalcStart(), c.calc) << static_cast<int>(c.angle);
    }
    // Rotating the item inside the label recomputes it too.
    HostDocument doc;
    auto* sector = Make<HostSector>(doc, {{10000, 10000}, {30000, 30000}});
    sector->SetAngleStart(30);
    // RotateLeft moves ag0 to ag90, and each RotateRight steps back 90 degrees: ag90 to ag0 to
    // ag270.
    sector->RotateLeft();
    EXPECT_EQ(sector->GetAngle(), TKELAngle::ag90);
    EXPECT_EQ(sector->GetCalcStart(), -60.0f);
    sector->RotateRight();
    sector->RotateRight();
    EXPECT_EQ(sector->GetAngle(), TKELAngle::ag270);
    EXPECT_EQ(sector->GetCalcStart(), -240.0f);
    // Undoing the angle puts the correction back.
    sector->SetAngle(TKELAngle::ag0);
    EXPECT_EQ(sector->GetCalcStart(), 30.0f);
    // Undo restores both the angle and the calculated start derived from it.
    doc.Undo();
    EXPECT_EQ(sector->GetAngle(), TKELAngle::ag270);
    EXPECT_EQ(sector->GetCalcStart(), -240.0f);
}

// The centre is the first corner plus half the signed difference, truncated toward zero: 1000 +
// 4001/2 = 3000, but 5001 + (-4001)/2 = 3001. The radii are half the absolute extents: 2000 and
// 3500.
TEST(ShapeFields, RoundShapesCacheCentreAndRadiiFromTheirBox) {
    struct Case {
        const char* name;
        TKELPto a, b;
        std::int64_t cx, cy, rx, ry;
    };
    // clang-format off
    const Case cases[] = {
        {"ordered",       {1000, 2000}, {5001, 9000},  3000, 5500, 2000, 3500},
        {"reversed",      {5001, 9000}, {1000, 2000},  3001, 5500, 2000, 3500},
        {"negative",      {-3000, -1000}, {1000, 0},   -1000, -500, 2000, 500},
        {"degenerate",    {7000, 7000}, {7000, 7000},  7000, 7000, 0, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostDocument doc;
        auto* circle = Make<HostCircle>(doc, {c.a, c.b});
        auto* ellipse = Make<HostEllipse>(doc, {c.a, c.b});
        auto* sector = Make<HostSector>(doc, {c.a, c.b});
        EXPECT_EQ(circle->GetBaseCenterX(), c.cx);
        EXPECT_EQ(circle->GetBaseCenterY(), c.cy);
        // A circle and a sector both take their radius from the horizontal half-width.
        EXPECT_EQ(circle->GetBaseRadio(), c.rx);
        EXPECT_EQ(ellipse->GetBaseRadioX(), c.rx);
        EXPECT_EQ(ellipse->GetBaseRadioY(), c.ry);
        EXPECT_EQ(sector->GetBaseRadio(), c.rx);
        for (const TLVXBaseItem* item : {static_cast<TLVXBaseItem*>(circle), static_cast<TLVXBaseItem*>(ellipse),
                                         static_cast<TLVXBaseItem*>(sector)})
            EXPECT_EQ(AsPto(item->CenterPoint()), TKELPto(c.cx, c.cy));
    }
}

TEST(ShapeFields, CentresOfTheOtherShapes) {
    HostDocument doc;
    // With odd extents the centre lands on the lower middle value: 6000 between 2001 and 10000,
    // and 12000 between 4001 and 20000.
    EXPECT_EQ(AsPto(Make<HostRectangle>(doc, {{10000, 20000}, {2001, 4001}})->CenterPoint()), TKELPto(6000, 12000));
    // A polygon's centre is the mean of its vertices truncated toward zero: 20/3 gives 6 and 11/3
    // gives 3, while the negated shape gives -6 and -3. No vertices gives the origin.
    EXPECT_EQ(AsPto(Make<HostPolygon>(doc, {{0, 0}, {10, 0}, {10, 11}})->CenterPoint()), TKELPto(6, 3));
    EXPECT_EQ(AsPto(Make<HostPolygon>(doc, {{0, 0}, {-10, 0}, {-10, -11}})->CenterPoint()), TKELPto(-6, -3));
    EXPECT_EQ(AsPto(Make<HostPolygon>(doc, {})->CenterPoint()), TKELPto(0, 0));
    const std::int64_t big = std::numeric_limits<std::int64_t>::max() - 1;
    // Summing these coordinates would overflow int64. Their mean is big - 0.5, which is expected
    // as big - 1.
    EXPECT_EQ(AsPto(Make<HostBezier>(doc, {{big, big}, {big, big}, {big - 2, big - 2}, {big, big}})->CenterPoint()), TKELPto(big - 1, big - 1));
}

TEST(ShapeFields, RoundShapeGeometrySetters) {
    HostDocument doc;
    doc.SetUnits(Types::TKELUnits::unCM);
    auto* circle = Make<HostCircle>(doc, {{10000, 10000}, {30001, 30001}});
    // 5 cm is 50000 base units. The old centre 20000 moves by 30000, so both corners shift by that
    // amount.
    circle->SetCenterX(5.0f);  // a translation: the box keeps its size
    EXPECT_EQ(circle->GetBaseCenterX(), 50000);
    EXPECT_EQ(circle->GetPoint(1), TKELPto(40000, 10000));
    EXPECT_EQ(circle->GetPoint(2), TKELPto(60001, 30001));
    // Radius 0.5 cm is 5000 base units around the centre (50000, 20000), which gives corners
    // 45000/15000 and 55000/25000.
    circle->SetRadio(0.5f);  // a square box round the centre
    EXPECT_EQ(circle->GetPoint(1), TKELPto(45000, 15000));
    EXPECT_EQ(circle->GetPoint(2), TKELPto(55000, 25000));
    EXPECT_FLOAT_EQ(circle->GetRadio(), 0.5f);
    EXPECT_FLOAT_EQ(circle->GetCenterY(), 2.0f);

    auto* ellipse = Make<HostEllipse>(doc, {{0, 0}, {20000, 10000}});
    // 3 cm gives 30000 each side of centre x 10000, so x runs from -20000 to 40000. The negative y
    // radius is raised to 0, which flattens the box onto y 5000.
    ellipse->SetRadioX(3.0f);
    ellipse->SetBaseRadioY(-7);  // no negative radius
    EXPECT_EQ(ellipse->GetPoint(1), TKELPto(-20000, 5000));
    EXPECT_EQ(ellipse->GetPoint(2), TKELPto(40000, 5000));
    EXPECT_EQ(ellipse->GetBaseRadioY(), 0);
    EXPECT_EQ(ellipse->BoundsRect(), Types::TKELRect(-20000, 5000, 40000, 5000));
}

// ---------------------------------------------------------------- undo

struct SetterCase {
    // Each case creates its own item, applies one setter and reads the value back as a double, so
    // enum, colour, bool and base-unit values all compare the same way.
    const char* name;
    std::function<TLVXBaseItem*(HostDocument&)> create;
    std::function<void(TLVXBaseItem&)> set;
    std::function<double(const TLVXBaseItem&)> get;
    // The expected Kind() of the command on top of the stack, and the Idx() slot it reports for
    // the field it changed.
    std::int32_t commandKind;
    std::uint16_t index;
};

template <class T>
std::function<TLVXBaseItem*(HostDocument&)> Create(Points points) {
    return [points](HostDocument& doc) -> TLVXBaseItem* { return Make<T>(doc, points); };
}

template <class T>
std::function<void(TLVXBaseItem&)> Set(std::function<void(T&)> f) {
    return [f](TLVXBaseItem& i) { f(dynamic_cast<T&>(i)); };
}

template <class T>
std::function<double(const TLVXBaseItem&)> Get(std::function<double(const T&)> f) {
    return [f](const TLVXBaseItem& i) { return f(dynamic_cast<const T&>(i)); };
}

// Rectangle radius is a value command with slot 2, while circle, ellipse and sector radii and
// centres move points, so they record position commands. Bezier SizeTo and BaseSizeTo share slot
// 4.
std::vector<SetterCase> ShapeSetters() {
    const Points box{{10000, 10000}, {30000, 20000}};
    const Points chain{{0, 0}, {10000, 0}, {20000, 10000}, {30000, 10000}};
    constexpr auto kEnum = TLVXEnumValueCmd::kKind;
    constexpr auto kValue = TLVXBaseValueCmd::kKind;
    constexpr auto kColor = TLVXColorCmd::kKind;
    constexpr auto kBool = TLVXBoolCmd::kKind;
    constexpr auto kFloat = TLVXFloatCmd::kKind;
    constexpr auto kElePos = TLVXElePosCmd::kKind;
    using R = TLVXBaseRectangle;
    using P = TLVXBasePolygon;
    using C = TLVXBaseCircle;
    using E = TLVXBaseEllipse;
    using S = TLVXBaseSector;
    using B = TLVXBaseBezier;
    // clang-format off
    return {
        {"rectangle LineType", Create<HostRectangle>(box), Set<R>([](R& r) { r.SetLineType(TKELineType::ii33); }),
         Get<R>([](const R& r) { return double(r.GetLineType()); }), kEnum, 0},
        {"rectangle Radio", Create<HostRectangle>(box), Set<R>([](R& r) { r.SetRadio(2.5f); }),
         Get<R>([](const R& r) { return double(r.GetBaseRadio()); }), kValue, 2},
        {"rectangle BaseRadio", Create<HostRectangle>(box), Set<R>([](R& r) { r.SetBaseRadio(7000); }),
         Get<R>([](const R& r) { return double(r.GetBaseRadio()); }), kValue, 2},
        {"rectangle Filled", Create<HostRectangle>(box), Set<R>([](R& r) { r.SetFilled(false); }),
         Get<R>([](const R& r) { return double(r.GetFilled()); }), kBool, 0},
        {"rectangle BackColor", Create<HostRectangle>(box), Set<R>([](R& r) { r.SetBackColor(0x8000FF00u); }),
         Get<R>([](const R& r) { return double(r.GetBackColor()); }), kColor, 1},
        {"rectangle PenWidth", Create<HostRectangle>(box), Set<R>([](R& r) { r.SetPenWidth(0.5f); }),
         Get<R>([](const R& r) { return double(r.GetBasePenWidth()); }), kValue, 0},
        {"polygon LineType", Create<HostPolygon>(chain), Set<P>([](P& p) { p.SetLineType(TKELineType::ii411); }),
         Get<P>([](const P& p) { return double(p.GetLineType()); }), kEnum, 0},
        {"polygon InsertPoint", Create<HostPolygon>(chain), Set<P>([](P& p) { ASSERT_TRUE(p.InsertPoint(5000, 0, 10)); }),
         Get<P>([](const P& p) { return double(p.NumPoints()); }), kElePos, 0},
        {"circle LineType", Create<HostCircle>(box), Set<C>([](C& c) { c.SetLineType(TKELineType::ii22); }),
         Get<C>([](const C& c) { return double(c.GetLineType()); }), kEnum, 0},
        {"circle Radio", Create<HostCircle>(box), Set<C>([](C& c) { c.SetRadio(4.0f); }),
         Get<C>([](const C& c) { return double(c.GetBaseRadio()); }), kElePos, 0},
        {"circle CenterX", Create<HostCircle>(box), Set<C>([](C& c) { c.SetCenterX(50.0f); }),
         Get<C>([](const C& c) { return double(c.GetBaseCenterX()); }), kElePos, 0},
        {"circle CenterY", Create<HostCircle>(box), Set<C>([](C& c) { c.SetCenterY(50.0f); }),
         Get<C>([](const C& c) { return double(c.GetBaseCenterY()); }), kElePos, 0},
        {"ellipse LineType", Create<HostEllipse>(box), Set<E>([](E& e) { e.SetLineType(TKELineType::ii0505); }),
         Get<E>([](const E& e) { return double(e.GetLineType()); }), kEnum, 0},
        {"ellipse RadioX", Create<HostEllipse>(box), Set<E>([](E& e) { e.SetRadioX(1.0f); }),
         Get<E>([](const E& e) { return double(e.GetBaseRadioX()); }), kElePos, 0},
        {"ellipse BaseRadioY", Create<HostEllipse>(box), Set<E>([](E& e) { e.SetBaseRadioY(9000); }),
         Get<E>([](const E& e) { return double(e.GetBaseRadioY()); }), kElePos, 0},
        {"sector StartAngle", Create<HostSector>(box), Set<S>([](S& s) { s.SetAngleStart(45); }),
         Get<S>([](const S& s) { return double(s.GetAngleStart()); }), kFloat, 0},
        {"sector SweepAngle", Create<HostSector>(box), Set<S>([](S& s) { s.SetAngleGap(120); }),
         Get<S>([](const S& s) { return double(s.GetAngleGap()); }), kFloat, 1},
        {"sector Radio", Create<HostSector>(box), Set<S>([](S& s) { s.SetRadio(2.0f); }),
         Get<S>([](const S& s) { return double(s.GetBaseRadio()); }), kElePos, 0},
        {"sector LineType", Create<HostSector>(box), Set<S>([](S& s) { s.SetLineType(TKELineType::ii44); }),
         Get<S>([](const S& s) { return double(s.GetLineType()); }), kEnum, 0},
        {"bezier LineType", Create<HostBezier>(chain), Set<B>([](B& b) { b.SetLineType(TKELineType::ii22); }),
         Get<B>([](const B& b) { return double(b.GetLineType()); }), kEnum, 0},
        {"bezier FromType", Create<HostBezier>(chain), Set<B>([](B& b) { b.SetFromType(TKELTermType::ttArrow); }),
         Get<B>([](const B& b) { return double(b.GetFromType()); }), kEnum, 1},
        {"bezier ToType", Create<HostBezier>(chain), Set<B>([](B& b) { b.SetToType(TKELTermType::ttCross); }),
         Get<B>([](const B& b) { return double(b.GetToType()); }), kEnum, 2},
        {"bezier SizeFrom", Create<HostBezier>(chain), Set<B>([](B& b) { b.SetSizeFrom(7.5f); }),
         Get<B>([](const B& b) { return double(b.BaseSizeFrom()); }), kValue, 3},
        {"bezier BaseSizeTo", Create<HostBezier>(chain), Set<B>([](B& b) { b.SetBaseSizeTo(9000); }),
         Get<B>([](const B& b) { return double(b.BaseSizeTo()); }), kValue, 4},
        {"bezier SizeTo", Create<HostBezier>(chain), Set<B>([](B& b) { b.SetSizeTo(0.1f); }),
         Get<B>([](const B& b) { return double(b.BaseSizeTo()); }), kValue, 4},
        {"bezier FromColor", Create<HostBezier>(chain), Set<B>([](B& b) { b.SetFromColor(0x80FF0000u); }),
         Get<B>([](const B& b) { return double(b.GetFromColor()); }), kColor, 6},
        {"bezier ToColor", Create<HostBezier>(chain), Set<B>([](B& b) { b.SetToColor(0x8000FF00u); }),
         Get<B>([](const B& b) { return double(b.GetToColor()); }), kColor, 7},
        {"bezier InsertPoint", Create<HostBezier>(chain), Set<B>([](B& b) { ASSERT_TRUE(b.InsertPoint(5000, 0, 10)); }),
         Get<B>([](const B& b) { return double(b.NumPoints()); }), kElePos, 0},
    };
    // clang-format on
}

TEST(ShapeUndo, EachSetterRecordsItsCommandAndUndoesThroughTheDocument) {
    for (const auto& c : ShapeSetters()) {
        SCOPED_TRACE(c.name);
        HostDocument doc;
        auto* item = c.create(doc);
        const auto before = c.get(*item);
        const auto boundsBefore = item->BoundsRect();
        c.set(*item);
        const auto after = c.get(*item);
        // The setter must really change the value, because unchanged values record nothing, as
        // UnchangedValuesRecordNothing shows.
        ASSERT_NE(before, after);
        const TLVXCmd* top = doc.TopCommand();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->Kind(), c.commandKind);
        EXPECT_EQ(top->Idx(), c.index);
        EXPECT_EQ(top->Receiver(), item);

        doc.Undo();
        EXPECT_EQ(c.get(*item), before);
        // The bounds are restored as well, which matters for the setters that move points.
        EXPECT_EQ(item->BoundsRect(), boundsBefore);
        doc.Redo();
        EXPECT_EQ(c.get(*item), after);
        // A second Undo after Redo checks that the command can be applied again and still reverses
        // cleanly.
        doc.Undo();
        EXPECT_EQ(c.get(*item), before);
    }
}

TEST(ShapeUndo, UnchangedValuesRecordNothing) {
    HostDocument doc;
    auto* rect = Make<HostRectangle>(doc, {{0, 0}, {10000, 10000}});
    auto* circle = Make<HostCircle>(doc, {{0, 0}, {10000, 10000}});
    auto* sector = Make<HostSector>(doc, {{0, 0}, {10000, 10000}});
    sector->SetAngleStart(30);
    // Every call below either clamps to, or repeats, the value already stored. The circle's
    // 10000-wide box already has radius 5000.
    const TLVXCmd* top = doc.TopCommand();
    rect->SetRadio(-1.0f);  // 0 already
    rect->SetLineType(TKELineType::iiSolid);
    circle->SetBaseRadio(5000);
    circle->SetCenterX(circle->GetCenterX());
    sector->SetAngleStart(30);
    sector->SetAngleGap(-1);  // 0 already
    EXPECT_EQ(doc.TopCommand(), top);
}

TEST(ShapeUndo, BezierInsertionKeepsTheChainAsTheEditorLeftIt) {
    HostDocument doc;
    auto* bezier = Make<HostBezier>(doc, {{0, 0}, {10000, 0}, {20000, 10000}, {30000, 10000}});
    EXPECT_EQ(bezier->SegmentCount(), 1);
    // InsertPoint takes a position and a tolerance, and returns false when no control edge lies
    // within it.
    EXPECT_FALSE(bezier->InsertPoint(5000, 5000, 10));  // away from the control chain
    ASSERT_TRUE(bezier->InsertPoint(25000, 10000, 10));
    ASSERT_EQ(bezier->NumPoints(), 5);
    // Point indices start at 1. The new point on the last control edge takes slot 4, which pushes
    // the old end point to slot 5.
    EXPECT_EQ(bezier->GetPoint(4), TKELPto(25000, 10000));
    EXPECT_EQ(bezier->SegmentCount(), 1);  // the fifth point starts a partial segment
    EXPECT_EQ(bezier->LastDrawnPoint(), 4);
    EXPECT_TRUE(bezier->DeletePoint(4));
    EXPECT_EQ(bezier->NumPoints(), 4);
    // Deleting the inserted point brings the old end point back to slot 4.
    EXPECT_EQ(bezier->GetPoint(4), TKELPto(30000, 10000));
}

TEST(ShapeUndo, PolygonInsertsOnItsClosingEdgeAfterTheLastVertex) {
    HostDocument doc;
    auto* polygon = Make<HostPolygon>(doc, {{0, 0}, {10000, 0}, {10000, 10000}});
    // The point lies on the closing edge, so it is appended as vertex 4, after the last vertex.
    ASSERT_TRUE(polygon->InsertPoint(5000, 5000, 10));  // on the edge from (10000, 10000) back to (0, 0)
    ASSERT_EQ(polygon->NumPoints(), 4);
    EXPECT_EQ(polygon->GetPoint(4), TKELPto(5000, 5000));
    EXPECT_TRUE(polygon->DeletePoint(1));
    EXPECT_EQ(polygon->GetPoint(1), TKELPto(10000, 0));
    // The count of 3 after one Undo shows that this step reverts the insertion rather than the
    // deletion.
    doc.Undo();  // the insertion
    EXPECT_EQ(polygon->NumPoints(), 3);
}

TEST(ShapeUndo, SettersInOneBracketUndoAsOneStep) {
    HostDocument doc;
    auto* sector = Make<HostSector>(doc, {{0, 0}, {10000, 10000}});
    // Setters called between BeginUpdate and EndUpdate are grouped into a single undo step.
    doc.BeginUpdate();
    sector->SetAngleStart(90);
    sector->SetAngleGap(45);
    sector->SetRadio(2.0f);
    sector->SetFilled(false);
    doc.EndUpdate();
    doc.Undo();
    EXPECT_EQ(sector->GetAngleStart(), 0.0f);
    EXPECT_EQ(sector->GetAngleGap(), 0.0f);
    // The 10000-wide box gives the original radius of 5000. The item count of 1 shows the Undo did
    // not reach the creation.
    EXPECT_EQ(sector->GetBaseRadio(), 5000);
    EXPECT_TRUE(sector->GetFilled());
    EXPECT_EQ(doc.GetItemsCount(), 1);
}

}  // namespace
