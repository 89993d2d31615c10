/*
 * Adds gtest assertions that two points or two rectangles agree within a tolerance, whatever mix
 * of point or rectangle types the two sides use. AsPoint and AsRect first bring each side to
 * doubles, and Gap measures one coordinate. PointNear and RectNear take the largest gap and fail
 * with both values printed by Describe. The macros hand them to gtest's predicate-format hooks,
 * which pass the three argument texts ahead of the values.
 */
#pragma once

// Near-equality assertions for points and rectangles. On failure they print
// both values, the largest coordinate difference and the tolerance:
//
//   EXPECT_POINT_NEAR(actual, expected, 0.5);
//   EXPECT_RECT_NEAR(actual, expected, 1e-6);
//
// Any of TPoint2D, TKELPto, TKELPto64, TKELSPoint and TKELk may stand on
// either side (they are compared as doubles); rectangles are TKELRect or TRectF.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "core/geometry/rect_f.h"
#include "core/point2d.h"
#include "core/points.h"
#include "core/rect.h"

namespace Kel::Testing {

// Each overload widens its point type's integer or float fields to a TPoint2D of doubles, so
// PointNear can take any pair of types without further overloads.
inline Kel::Types::TPoint2D AsPoint(const Kel::Types::TPoint2D& p) { return p; }
inline Kel::Types::TPoint2D AsPoint(const Kel::Types::TKELPto& p) {
    return {static_cast<double>(p.bX), static_cast<double>(p.bY)};
}
inline Kel::Types::TPoint2D AsPoint(const Kel::Types::TKELPto64& p) {
    return {static_cast<double>(p.X), static_cast<double>(p.Y)};
}
inline Kel::Types::TPoint2D AsPoint(const Kel::Types::TKELSPoint& p) { return {p.X, p.Y}; }
inline Kel::Types::TPoint2D AsPoint(const Kel::Types::TKELk& p) { return {double(p.bX), double(p.bY)}; }

struct RectD {
    double left, top, right, bottom;
};
inline RectD AsRect(const Kel::Types::TKELRect& r) {
    return {double(r.Left), double(r.Top), double(r.Right), double(r.Bottom)};
}
inline RectD AsRect(const Kel::Types::TRectF& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

inline std::string Describe(const Kel::Types::TPoint2D& p) {
    std::ostringstream s;
    // Seventeen significant digits show two doubles that differ only in their last bits as
    // different numbers.
    s.precision(17);
    s << "(" << p.X << ", " << p.Y << ")";
    return s.str();
}

inline std::string Describe(const RectD& r) {
    std::ostringstream s;
    s.precision(17);
    s << "{left " << r.left << ", top " << r.top << ", right " << r.right << ", bottom "
      << r.bottom << "}";
    return s.str();
}

// A NaN coordinate never compares near, whatever the tolerance.
inline double Gap(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return INFINITY;
    return std::fabs(a - b);
}

template <class A, class B>
::testing::AssertionResult PointNear(const char* actualExpr, const char* expectedExpr,
                                     const char* tolExpr, const A& actual, const B& expected,
                                     double tol) {
    const auto a = AsPoint(actual);
    const auto e = AsPoint(expected);
    // Takes the largest per-axis gap, not the straight distance: actual (1, 2.4) against expected
    // (1.3, 2) gives 0.4, which passes a tolerance of 0.4 and fails one of 0.39.
    const double gap = std::max(Gap(a.X, e.X), Gap(a.Y, e.Y));
    if (gap <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actualExpr << " = " << Describe(a) << "\n  expected " << expectedExpr << " = "
           << Describe(e) << "\n  largest coordinate difference " << gap
           << " exceeds the tolerance " << tolExpr << " = " << tol;
}

template <class A, class B>
::testing::AssertionResult RectNear(const char* actualExpr, const char* expectedExpr,
                                    const char* tolExpr, const A& actual, const B& expected,
                                    double tol) {
    const RectD a = AsRect(actual);
    const RectD e = AsRect(expected);
    // Every side is checked, and one side out by more than the tolerance fails the whole rectangle
    // even if the others match.
    const double gap = std::max({Gap(a.left, e.left), Gap(a.top, e.top), Gap(a.right, e.right),
                                 Gap(a.bottom, e.bottom)});
    if (gap <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actualExpr << " = " << Describe(a) << "\n  expected " << expectedExpr << " = "
           << Describe(e) << "\n  largest side difference " << gap << " exceeds the tolerance "
           << tolExpr << " = " << tol;
}

}  // namespace Kel::Testing

// EXPECT_PRED_FORMAT3 stringifies the three arguments for the failure message; the EXPECT form
// records a failure and goes on, while the ASSERT form returns from the test.
#define EXPECT_POINT_NEAR(actual, expected, tol) \
    EXPECT_PRED_FORMAT3(::Kel::Testing::PointNear, actual, expected, tol)
#define ASSERT_POINT_NEAR(actual, expected, tol) \
    ASSERT_PRED_FORMAT3(::Kel::Testing::PointNear, actual, expected, tol)
#define EXPECT_RECT_NEAR(actual, expected, tol) \
    EXPECT_PRED_FORMAT3(::Kel::Testing::RectNear, actual, expected, tol)
