// Placing dimensions: the kind a pair of points asks for, the construction
// points an editor previews, and dimensions re-attached to geometry that
// moved.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "dims_host.h"
#include "document/brackets.h"
#include "document/dim_style.h"
#include "document/measure.h"
#include "items/lines/dim_placement.h"

namespace {

using namespace Kel::Testing::Dims;
using Line::TKEDimType;
using Types::TKELPto;

TEST(DimPlacement, TheMeasuredPointsChooseTheLinearKind) {
    struct Case {
        TKELPto a, b;
        TKEDimType kind;
    };
    const Case cases[] = {
        {{0, 0}, {0, 5000}, TKEDimType::dmtVert},
        {{0, 0}, {5000, 0}, TKEDimType::dmtHorz},
        {{0, 0}, {5000, 1}, TKEDimType::dmtAligned},
        {{7, 7}, {7, 7}, TKEDimType::dmtVert},  // the same x first
    };
    // (0,0) to (5000,1) already counts as aligned, because a rise of one unit is enough. When x
    // and y are both equal, vertical wins.
    for (const auto& c : cases) EXPECT_EQ(Line::LinearDimType(c.a, c.b), c.kind) << c.b.bX << "," << c.b.bY;
}

TEST(DimPlacement, ThePreviewIsWhatTheNewDimensionGets) {
    HostDocument doc;
    // A non-default style and a draw scale of 50 make the preview depend on more than the three
    // points.
    doc.AddDimStyle("Wide")->SetExtGap(4.0f);
    ASSERT_TRUE(doc.SetActiveDimStyle("Wide"));
    doc.Measure().SetDrawScale(50);
    const std::vector<std::vector<TKELPto>> cases{{{0, 0}, {300'000, 0}, {100'000, -200'000}},
                                                 {{0, 0}, {0, 300'000}, {90'000, 5}},
                                                 {{0, 0}, {300'000, 400'000}, {0, 500'000}}};
    for (const auto& c : cases) {
        const Line::TDimPoints preview = Line::CalcDimPoints(doc, c[0], c[1], c[2]);
        auto* dim = doc.CreateItem<HostDim>(doc.GetActiveLayer(), preview.fType);
        dim->DefineLinear(c[0], c[1], c[2]);
        // Points are numbered from 1 on the dimension, while fPoints is indexed from 0.
        for (std::int32_t i = 1; i <= 10; ++i)
            EXPECT_EQ(dim->GetPoint(i), preview.fPoints[static_cast<std::size_t>(i - 1)]) << "point " << i;
    }
}

// The distance of p from the line through a and b.
double Across(TKELPto a, TKELPto b, TKELPto p) {
    // This is a signed distance: the cross product divided by the length. For a = (0,0), b =
    // (10,0), p = (0,5), it gives (0·0 − 5·10)/10 = −5.
    const double dx = static_cast<double>(b.bX - a.bX), dy = static_cast<double>(b.bY - a.bY);
    return ((static_cast<double>(p.bX - a.bX)) * dy - (static_cast<double>(p.bY - a.bY)) * dx) / std::hypot(dx, dy);
}

TEST(DimPlacement, AReattachedDimensionMeasuresAgainAndUndoesInOneStep) {
    struct Case {
        const char* what;
        TKEDimType kind;
        std::vector<TKELPto> from, to;
        std::string before, after;
    };
    // Horizontal: 30 mm becomes 40. Aligned: a 3-4-5 triangle gives 50, and (60, 80) gives 100.
    // Radius: 10 becomes 20. Angle: the vertex (10,10) with legs toward (20,10) and (20,20) gives
    // 45°.
    const Case cases[] = {
        {"horizontal", TKEDimType::dmtHorz, {{0, 0}, {30'000, 0}, {15'000, 20'000}}, {{5'000, 5'000}, {45'000, 5'000}},
         "30.00", "40.00"},
        {"aligned, turned", TKEDimType::dmtAligned, {{0, 0}, {30'000, 40'000}, {-8'000, 6'000}},
         {{10'000, 10'000}, {70'000, 90'000}}, "50.00", "100.00"},
        {"radius", TKEDimType::dmtRadial1, {{0, 0}, {10'000, 0}}, {{5'000, 5'000}, {5'000, 25'000}}, "R10.00", "R20.00"},
        {"angle", TKEDimType::dmtAngle, {{0, 0}, {10'000, 0}, {0, 10'000}, {5'000, 5'000}},
         {{10'000, 10'000}, {20'000, 10'000}, {20'000, 20'000}}, "90.00°", "45.00°"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HostDocument doc;
        auto* dim = doc.CreateItem<HostDim>(doc.GetActiveLayer(), c.kind);
        if (dim->IsLinear()) dim->DefineLinear(c.from[0], c.from[1], c.from[2]);
        else if (dim->IsRadial()) dim->DefineRadial(c.from[0], c.from[1]);
        else dim->DefineAngle(c.from[0], c.from[1], c.from[2], c.from[3]);
        ASSERT_EQ(dim->GetDisplayText(), c.before);
        const auto points = dim->Points();
        // The offset of point 5 from the measured line; after reattaching it must stay within 1
        // unit of this.
        const double offset = dim->IsLinear() ? Across(c.from[0], c.from[1], dim->GetPoint(5)) : 0;
        {
            // Because of the bracket, the whole reattachment is one undo step, and a single Undo
            // restores every point exactly.
            Base::TUpdateBracket bracket(doc);
            Line::AsignDimPosition(*dim, c.to);
        }
        EXPECT_EQ(dim->GetDisplayText(), c.after);
        EXPECT_EQ(dim->GetDimType(), c.kind);
        if (dim->IsLinear()) EXPECT_NEAR(Across(c.to[0], c.to[1], dim->GetPoint(5)), offset, 1.0);
        doc.Undo();
        EXPECT_EQ(dim->GetDisplayText(), c.before);
        EXPECT_EQ(dim->Points(), points);
        doc.Redo();
        EXPECT_EQ(dim->GetDisplayText(), c.after);
    }
}

TEST(DimPlacement, PointsADimensionCannotMeasureChangeNothing) {
    struct Case {
        const char* what;
        TKEDimType kind;
        std::vector<TKELPto> to;
    };
    const Case cases[] = {
        {"too few points", TKEDimType::dmtHorz, {{0, 0}}},
        {"a vertical dimension of level points", TKEDimType::dmtVert, {{0, 0}, {9'000, 0}}},
        {"coincident points", TKEDimType::dmtAligned, {{4, 4}, {4, 4}}},
        {"a radius of 0", TKEDimType::dmtDiameter1, {{4, 4}, {4, 4}}},
        {"parallel legs", TKEDimType::dmtAngle, {{0, 0}, {10, 0}, {-20, 0}}},
        {"an angle from two points", TKEDimType::dmtAngle, {{0, 0}, {10, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HostDocument doc;
        auto* dim = doc.CreateItem<HostDim>(doc.GetActiveLayer(), c.kind);
        // Each dimension starts on valid geometry, so a partial change before the throw would show
        // in the points or the caption.
        if (dim->IsLinear()) dim->DefineLinear({0, 0}, {10'000, 10'000}, {0, 10'000});
        else if (dim->IsRadial()) dim->DefineRadial({0, 0}, {10'000, 0});
        else dim->DefineAngle({0, 0}, {10'000, 0}, {0, 10'000}, {5'000, 5'000});
        const auto points = dim->Points();
        const std::string caption = dim->GetDisplayText();
        // The dimension throws EKELArgumentOutOfRange and keeps its points and caption unchanged.
        // The parallel-legs case has three collinear points, so they form no angle.
        EXPECT_THROW(Line::AsignDimPosition(*dim, c.to), Kel::EKELArgumentOutOfRange);
        EXPECT_EQ(dim->Points(), points);
        EXPECT_EQ(dim->GetDisplayText(), caption);
    }
}

}  // namespace
