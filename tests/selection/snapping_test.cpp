// Snap searches: each kind, the topmost-first tie rule, the cross snap's
// square window and its exclusion of the dragged items.
#include <gtest/gtest.h>

#include "document/base_item.h"
#include "host/host_document.h"

namespace Kel::Testing {
namespace {

using Host::THostLabel;
using Types::TKELSnap;
using Types::TKERefType;

// One row of the table: the pointer position x, y and the snap distance gap go to SearchPoint, and
// found, sx, sy and marker are what the result must hold when a point is found.
struct SnapCase {
    const char* what;
    TKELSnap snap;
    std::int64_t x, y, gap;
    std::int64_t fromX, fromY;  // previously snapped point, -1 for none
    bool found;
    std::int64_t sx, sy;
    TKERefType marker;
};

TEST(Snapping, EachKindOnTheItemsThatOfferIt) {
    THostLabel doc;
    doc.NewLine(0, 0, 10'000, 0);
    doc.NewLine(0, 20'000, 20'000, 20'000);
    doc.NewCircle(50'000, 50'000, 5'000);
    const std::int64_t open[] = {60'000, 0, 70'000, 0, 70'000, 7'001};
    doc.NewPolyLine(open, 5);
    // The square's edge case shows the window is square and includes its edge: at (9'800, 200)
    // both offsets from the end (10'000, 0) are exactly 200, though the straight distance is about
    // 283. The polyline's vertical segment from (70'000, 0) to (70'000, 7'001) has its middle at
    // 7'001 / 2, truncated to 3'500.
    const SnapCase cases[] = {
        {"end of a line", TKELSnap::snEnd, 9'900, 50, 200, -1, -1, true, 10'000, 0, TKERefType::rtyRect},
        {"end beyond the square", TKELSnap::snEnd, 9'700, 0, 200, -1, -1, false, 0, 0, TKERefType::rtyRect},
        {"end on the square's edge", TKELSnap::snEnd, 9'800, 200, 200, -1, -1, true, 10'000, 0, TKERefType::rtyRect},
        {"middle of a line", TKELSnap::snMiddle, 5'100, -100, 200, -1, -1, true, 5'000, 0, TKERefType::rtyRect},
        {"middle halved toward zero", TKELSnap::snMiddle, 70'000, 3'500, 10, -1, -1, true, 70'000, 3'500,
         TKERefType::rtyRect},
        {"centre of a circle", TKELSnap::snCenter, 50'100, 49'900, 200, -1, -1, true, 50'000, 50'000,
         TKERefType::rtyCircle},
        {"perpendicular foot", TKELSnap::snPerpendicular, 5'100, 20'100, 200, 5'000, 10'000, true, 5'000, 20'000,
         TKERefType::rtyRect},
        {"perpendicular without a previous point", TKELSnap::snPerpendicular, 5'100, 20'100, 200, -1, -1, false, 0,
         0, TKERefType::rtyRect},
        {"a line has no centre", TKELSnap::snCenter, 5'000, 0, 200, -1, -1, false, 0, 0, TKERefType::rtyRect},
    };
    for (const auto& c : cases) {
        Types::TKELRef ref;
        // Reset before each case so nothing from the previous search is left in the reference; lbX
        // and lbY then carry the previous point that the perpendicular case measures from.
        ref.Reset(true);
        ref.lbX = c.fromX, ref.lbY = c.fromY;
        ASSERT_EQ(doc.SearchPoint(c.x, c.y, c.gap, c.snap, ref, false), c.found) << c.what;
        if (!c.found) continue;
        EXPECT_EQ(std::make_pair(ref.bX, ref.bY), std::make_pair(c.sx, c.sy)) << c.what;
        EXPECT_EQ(ref.fType, c.marker) << c.what;
        EXPECT_TRUE(ref.link) << c.what;
    }
}

TEST(Snapping, TheTopmostItemWinsATie) {
    THostLabel doc;
    doc.NewLine(0, 0, 10'000, 0);
    // Both ends lie 50 along each axis from (10'050, 50), so only the order of creation decides,
    // and this later line's start wins.
    Base::TLVXBaseItem* later = doc.NewLine(10'100, 100, 30'000, 100);
    Types::TKELRef ref;
    ref.Reset(true);
    ASSERT_TRUE(doc.SearchPoint(10'050, 50, 200, TKELSnap::snEnd, ref, false));
    EXPECT_EQ(std::make_pair(ref.bX, ref.bY), std::make_pair(std::int64_t{10'100}, std::int64_t{100}));
    // Dragged (selected) items are skipped when asked.
    doc.SetSelection(later, Types::TKELItemState::isSelected);
    ref.Reset(true);
    ASSERT_TRUE(doc.SearchPoint(10'050, 50, 200, TKELSnap::snEnd, ref, true));
    EXPECT_EQ(std::make_pair(ref.bX, ref.bY), std::make_pair(std::int64_t{10'000}, std::int64_t{0}));
}

TEST(Snapping, CrossingsInASquareWithoutTheDraggedItems) {
    THostLabel doc;
    Base::TLVXBaseItem* a = doc.NewLine(0, 0, 20'000, 20'000);
    doc.NewLine(0, 20'000, 20'000, 0);
    doc.NewLine(30'000, 0, 30'000, 20'000);
    // The two diagonals cross once, at (10'000, 10'000); the vertical line at x 30'000 lies
    // outside their span and adds no crossing. Intersections is read only after WaitIntersections
    // returns.
    doc.CheckIntersetions();
    doc.WaitIntersections();
    ASSERT_EQ(doc.Intersections().size(), 1u);
    Types::TKELRef ref;
    ref.Reset(true);
    // Offsets of +300 and -300 put the crossing exactly on the window's corner, while the next
    // search, 301 to the side, misses it.
    EXPECT_TRUE(doc.SearchPoint(10'300, 9'700, 300, TKELSnap::snCross, ref, false)) << "the corner of the square";
    EXPECT_EQ(std::make_pair(ref.bX, ref.bY), std::make_pair(std::int64_t{10'000}, std::int64_t{10'000}));
    EXPECT_FALSE(doc.SearchPoint(10'301, 10'000, 300, TKELSnap::snCross, ref, false));
    doc.SetSelection(a, Types::TKELItemState::isSelected);
    // With a selected and the dragged items excluded, the only crossing is dropped because a is
    // one of its two lines.
    EXPECT_FALSE(doc.SearchPoint(10'000, 10'000, 300, TKELSnap::snCross, ref, true));
    EXPECT_TRUE(doc.SearchPoint(10'000, 10'000, 300, TKELSnap::snCross, ref, false));
}

}  // namespace
}  // namespace Kel::Testing
