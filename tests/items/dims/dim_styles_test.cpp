// The document's dimension styles: which one is active, dropping styles,
// and dimensions rebuilt when the style they are drawn in changes or goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dims_host.h"
#include "document/dim_style.h"

namespace {

using namespace Kel::Testing::Dims;
using Line::TKEDimType;

// A horizontal dimension from x 10000 to 42000, so 32000 apart, which shows as 32.00; it takes the
// style that is active when it is created.
HostDim* Linear(HostDocument& doc) {
    auto* dim = doc.CreateItem<HostDim>(doc.GetActiveLayer(), TKEDimType::dmtHorz);
    dim->DefineLinear({10'000, 10'000}, {42'000, 10'000}, {20'000, 30'000});
    return dim;
}

TEST(DimStyles, TheActiveStyleIsChosenByIndexOrNameAndNewDimensionsTakeIt) {
    HostDocument doc;
    // Styles are indexed from 1, index 1 being the base style that the document starts with;
    // DimIdx gives 0 for null.
    auto* base = doc.GetDimStyle(1);
    auto* plan = doc.AddDimStyle("Plan");
    auto* detail = doc.AddDimStyle("Detail");
    EXPECT_EQ(doc.GetDimStylesNames(), (std::vector<std::string>{base->fName, "Plan", "Detail"}));
    EXPECT_EQ(doc.DimIdx(detail), 3);
    EXPECT_EQ(doc.DimIdx(nullptr), 0);
    EXPECT_EQ(doc.GetDimStyleById(plan->fID), plan);

    EXPECT_EQ(doc.GetActiveDimStyle(), base);
    ASSERT_TRUE(doc.SetActiveDimStyle("Detail"));
    EXPECT_EQ(doc.GetActiveDimStyle(), detail);
    EXPECT_EQ(Linear(doc)->GetDimStyle(), detail);
    ASSERT_TRUE(doc.SetActiveDimStyle(2));
    EXPECT_EQ(Linear(doc)->GetDimStyle(), plan);
    // Unknown names and indices change nothing.
    for (const bool changed : {doc.SetActiveDimStyle("plan"), doc.SetActiveDimStyle(0), doc.SetActiveDimStyle(4)})
        EXPECT_FALSE(changed);
    EXPECT_EQ(doc.GetActiveDimStyle(), plan);
}

// Changing one style and recalculating must update the dimensions drawn in that style and leave
// those drawn in the base style untouched.
TEST(DimStyles, DimensionsAreRebuiltFromTheirChangedStyleAndNoOthers) {
    HostDocument doc;
    auto* plan = doc.AddDimStyle("Plan");
    auto* inBase = Linear(doc);
    doc.SetActiveDimStyle("Plan");
    auto* inPlan = Linear(doc);
    const auto basePoints = inBase->Points();
    const auto planPoints = inPlan->Points();
    EXPECT_EQ(inPlan->GetDisplayText(), "32.00");

    plan->SetPrefix("L=");
    plan->SetExtSize(9.0f);
    plan->SetExtGap(3.0f);
    // The recalculation is made explicitly before the checks rather than relying on the style
    // setters to rebuild dimensions.
    doc.CalcDimValues();
    EXPECT_EQ(inPlan->GetDisplayText(), "L=32.00");
    EXPECT_NE(inPlan->Points(), planPoints) << "extension lines follow the new sizes";
    EXPECT_EQ(inBase->Points(), basePoints);
    EXPECT_EQ(inBase->GetDisplayText(), "32.00");
}

TEST(DimStyles, DroppedStylesLeaveTheirDimensionsToTheBaseStyleForGood) {
    HostDocument doc;
    auto* base = doc.GetDimStyle(1);
    doc.AddDimStyle("Plan")->SetPrefix("L=");
    doc.SetActiveDimStyle("Plan");
    auto* dim = Linear(doc);
    ASSERT_EQ(dim->GetDisplayText(), "L=32.00");

    // Dropping the active Plan leaves only the base style, which becomes active, and the dimension
    // moves to it and loses the prefix.
    ASSERT_TRUE(doc.DeleteActiveDimStyle());
    EXPECT_EQ(doc.GetDimStylesCount(), 1);
    EXPECT_EQ(doc.GetActiveDimStyle(), base);
    EXPECT_EQ(dim->GetDimStyle(), base);
    EXPECT_EQ(dim->GetDisplayText(), "32.00");
    // The base style is never dropped.
    EXPECT_FALSE(doc.DeleteActiveDimStyle());
    EXPECT_EQ(doc.GetDimStylesCount(), 1);
    // A style added now may get the dropped one's identifier; the
    // dimension stays with the base style.
    doc.AddDimStyle("Later")->SetPrefix("X=");
    // Even after recalculation, the dimension must not rejoin a new style that reuses an old
    // identifier.
    doc.CalcDimValues();
    EXPECT_EQ(dim->GetDimStyle(), base);
    EXPECT_EQ(dim->GetDisplayText(), "32.00");

    doc.SetActiveDimStyle("Later");
    auto* later = Linear(doc);
    // Resetting removes every style but the base one and moves their dimensions onto it.
    doc.ResetDimStyles();
    EXPECT_EQ(doc.GetDimStylesNames(), std::vector<std::string>{base->fName});
    EXPECT_EQ(doc.GetActiveDimStyle(), base);
    EXPECT_EQ(later->GetDimStyle(), base);
    EXPECT_EQ(later->GetDisplayText(), "32.00");
}

}  // namespace
