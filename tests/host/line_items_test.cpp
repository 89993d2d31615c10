// The host's creation operations of arcs, arrow lines and dimensions: what
// they make, and the clear errors for input that gives nothing to draw.
#include <gtest/gtest.h>

#include <limits>
#include <numbers>

#include "host/host_document.h"
#include "items/lines/base_arc.h"
#include "items/lines/base_dim.h"

namespace {

using Kel::EKELArgumentOutOfRange;
using Kel::Host::THostLabel;
using Kel::Line::TKEDimType;
using Kel::Line::TLVXBaseArc;
using Kel::Line::TLVXBaseDim;

TEST(HostLineItems, CreationMakesTheKindAsked) {
    THostLabel doc;
    // The three points lie on a circle of radius 10 000 around the origin, so the arc's radius
    // must be 10 000.
    auto* arc = dynamic_cast<TLVXBaseArc*>(doc.NewArc(10'000, 0, 0, 10'000, -10'000, 0));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->BaseRadio(), 10'000);
    auto* centred = dynamic_cast<TLVXBaseArc*>(doc.NewArcCentred(0, 0, 5'000, 0, std::numbers::pi / 2, true));
    ASSERT_NE(centred, nullptr);
    // With radius 5000 around the origin and a quarter turn from angle 0, point 3 is expected at
    // (0, 5000).
    EXPECT_EQ(centred->GetPto(3), Kel::Types::TKELPto(0, 5'000));

    struct Case {
        std::int64_t x1, y1, x2, y2;
        TKEDimType type;
    };
    // Each pair spans 5000: along x, along y, and as the hypotenuse of a 3000 by 4000 right
    // triangle (3-4-5), so each displays 5.00.
    const Case cases[] = {{0, 0, 5'000, 0, TKEDimType::dmtHorz},
                          {0, 0, 0, 5'000, TKEDimType::dmtVert},
                          {0, 0, 3'000, 4'000, TKEDimType::dmtAligned}};
    for (const auto& c : cases) {
        auto* dim = dynamic_cast<TLVXBaseDim*>(doc.NewDim(c.x1, c.y1, c.x2, c.y2, 1'000, -2'000));
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->GetDimType(), c.type);
        EXPECT_EQ(dim->GetDisplayText(), "5.00");
    }
    auto* angle = dynamic_cast<TLVXBaseDim*>(doc.NewDimAng(0, 0, 10'000, 0, 2'000, 2'000, 2'000, 10'000, 8'000, 8'000));
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->GetDisplayText(), "90.00\xC2\xB0");
    // Point 8 is expected where the two lines meet: y = 0 and x = 2000 cross at (2000, 0).
    EXPECT_EQ(angle->GetPoint(8), Kel::Types::TKELPto(2'000, 0));
    // Radius 2500 displays as 2.50, and the diameter dimensions show 2 × 2500 = 5000 as 5.00.
    EXPECT_EQ(dynamic_cast<TLVXBaseDim*>(doc.NewDimRad1(0, 0, 2'500, 0.3))->GetDisplayText(), "R2.50");
    EXPECT_EQ(dynamic_cast<TLVXBaseDim*>(doc.NewDimRad2(0, 0, 2'500, 0.3))->GetDisplayText(), "R2.50");
    EXPECT_EQ(dynamic_cast<TLVXBaseDim*>(doc.NewDimDia1(0, 0, 2'500, 0.0))->GetDisplayText(), "\xC3\x98" "5.00");
    EXPECT_EQ(dynamic_cast<TLVXBaseDim*>(doc.NewDimDia2(0, 0, 2'500, 1.0))->GetDisplayText(), "\xC3\x98" "5.00");
}

TEST(HostLineItems, DegenerateInputIsAClearErrorAndCreatesNothing) {
    THostLabel doc;
    EXPECT_THROW(doc.NewArc(0, 0, 5'000, 5'000, 10'000, 10'000), EKELArgumentOutOfRange);  // collinear
    EXPECT_THROW(doc.NewArc(0, 0, 0, 0, 0, 0), EKELArgumentOutOfRange);
    // Three points nearly on one line: a radius beyond the 32-bit field.
    EXPECT_THROW(doc.NewArc(0, 0, 5'000'000, 1, 10'000'000, 0), EKELArgumentOutOfRange);
    EXPECT_THROW(doc.NewArcCentred(0, 0, 0, 0, 1, false), EKELArgumentOutOfRange);
    EXPECT_THROW(doc.NewArcCentred(0, 0, THostLabel::kMaxArcRadius + 1, 0, 1, false), EKELArgumentOutOfRange);
    EXPECT_THROW(doc.NewArcCentred(0, 0, 10, std::numeric_limits<double>::quiet_NaN(), 1, false),
                 EKELArgumentOutOfRange);
    EXPECT_THROW(doc.NewDim(5, 5, 5, 5, 0, 0), EKELArgumentOutOfRange);
    // Both points share x = 5, so a horizontal dimension between them has zero length.
    EXPECT_THROW(doc.NewDimOfType(TKEDimType::dmtHorz, {5, 0}, {5, 900}, {0, 0}), EKELArgumentOutOfRange);
    // Both lines run along x, at y = 0 and y = 5, so they never meet.
    EXPECT_THROW(doc.NewDimAng(0, 0, 10, 0, 0, 5, 10, 5, 3, 3), EKELArgumentOutOfRange);  // parallel
    EXPECT_THROW(doc.NewDimRad1(0, 0, 0, 0), EKELArgumentOutOfRange);
    EXPECT_THROW(doc.NewDimDia2(0, 0, 10, std::numeric_limits<double>::infinity()), EKELArgumentOutOfRange);
    EXPECT_THROW(doc.NewArrowLine(0, 0, Kel::Host::kMaxCoordinate + 1, 0), EKELArgumentOutOfRange);
    // None of the failed calls may leave an item behind.
    EXPECT_EQ(doc.GetItemsCount(), 0);
}

}  // namespace
