/*
 * Checks TKELRect: points are contained half-open while rectangles include their edges,
 * intersection and union including empty rectangles, and the size, inflate, offset and normalize
 * operations.
 */
#include <gtest/gtest.h>

#include "core/rect.h"

namespace {

using Kel::Types::TKELPto64;
using Kel::Types::TKELRect;

TEST(Rect, ContainmentExcludesRightAndBottomEdges) {
    const TKELRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(0, 0));
    EXPECT_TRUE(r.Contains(9, 9));
    EXPECT_FALSE(r.Contains(10, 10));
    EXPECT_FALSE(r.Contains(10, 5));
    EXPECT_TRUE(r.Contains(TKELRect(0, 0, 10, 10)));  // a rectangle: edges included
    EXPECT_FALSE(r.Contains(TKELRect(1, 1, 11, 5)));
}

struct IntersectCase {
    TKELRect a, b;
    bool intersects;
    TKELRect overlap;
};

// clang-format off
const IntersectCase kIntersectCases[] = {
    {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {0, 0, 0, 0}},   // touching edges
    {{0, 0, 10, 10}, {5, 5, 20, 20},  true,  {5, 5, 10, 10}},
    {{0, 0, 10, 10}, {2, 2, 4, 4},    true,  {2, 2, 4, 4}},
    {{0, 0, 10, 10}, {20, 20, 30, 30}, false, {0, 0, 0, 0}},
};
// clang-format on

TEST(Rect, IntersectionOfTouchingRectanglesIsEmpty) {
    for (const auto& c : kIntersectCases) {
        EXPECT_EQ(c.a.IntersectsWith(c.b), c.intersects);
        // Preset to other values to show that IntersectRect writes the zero rectangle on a miss.
        TKELRect result(7, 7, 7, 7);
        EXPECT_EQ(TKELRect::IntersectRect(result, c.a, c.b), c.intersects);
        EXPECT_EQ(result, c.overlap);
        EXPECT_EQ(c.a * c.b, c.overlap);
    }
}

TEST(Rect, UnionIgnoresAnEmptySecondRectangle) {
    TKELRect r;
    EXPECT_TRUE(TKELRect::UnionRect(r, {0, 0, 10, 10}, {5, -5, 20, 5}));
    EXPECT_EQ(r, TKELRect(0, -5, 20, 10));
    // The second rectangle has zero width, so the union is the first alone.
    EXPECT_TRUE(TKELRect::UnionRect(r, {0, 0, 10, 10}, {50, 50, 50, 60}));
    EXPECT_EQ(r, TKELRect(0, 0, 10, 10));
    // Both are empty: the call returns false and the result is the Empty rectangle.
    EXPECT_FALSE(TKELRect::UnionRect(r, {3, 3, 3, 3}, {4, 4, 4, 4}));
    EXPECT_EQ(r, TKELRect::Empty());
}

TEST(Rect, SizeInflateOffsetAndNormalize) {
    // Point plus width and height: right = 10 + 30, bottom = 20 + 40.
    TKELRect r(TKELPto64(10, 20), 30, 40);
    EXPECT_EQ(r, TKELRect(10, 20, 40, 60));
    EXPECT_EQ(r.GetWidth(), 30);
    // Inflate moves each side outward: left 10 - 1, right 40 + 1, top 20 - 2, bottom 60 + 2.
    r.Inflate(1, 2);
    EXPECT_EQ(r, TKELRect(9, 18, 41, 62));
    r.Offset(-9, -18);
    EXPECT_EQ(r.TopLeft(), TKELPto64(0, 0));
    TKELRect flipped(10, 10, 0, 0);
    EXPECT_TRUE(flipped.IsEmpty());
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, TKELRect(0, 0, 10, 10));
    EXPECT_EQ(TKELRect::EmptyRect(), TKELRect(-1, -1, -1, -1));
}

}  // namespace
