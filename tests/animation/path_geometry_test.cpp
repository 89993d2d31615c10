// Segment geometry: Bézier evaluation, segment angles, and constant speed on
// ellipses and Béziers checked against an independent, finely sampled
// arc-length table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "animation/path_animator.h"
#include "animation/path_geometry.h"
#include "pose_near.h"
#include "segments.h"

namespace {

using namespace Kel::PathAnimation;
using namespace Kel::Testing::Segments;

constexpr double kPi = std::numbers::pi;

TEST(PathGeometry, BezierPointAndTangent) {
    const TPathSegment s = Bezier({0, 0}, {0, 10}, {10, 10}, {10, 0});
    const TPoint2D mid = BezierPoint(s, 0.5);
    EXPECT_TRUE(PointNear(mid.X, mid.Y, 5, 7.5));
    const TPoint2D start = BezierTangent(s, 0);
    EXPECT_TRUE(PointNear(start.X, start.Y, 0, 30));
    const TPoint2D middle = BezierTangent(s, 0.5);
    EXPECT_TRUE(PointNear(middle.X, middle.Y, 15, 0));
    EXPECT_NEAR(BezierRotation(s, 1), -kPi / 2, 1e-15);
}

TEST(PathGeometry, SegmentAngle) {
    EXPECT_NEAR(SegmentAngle(TPathType::ptArc, Arc(0, 0, 1, 30, 90), 0.5), kPi / 3, 1e-15);
    EXPECT_NEAR(SegmentAngle(TPathType::ptArc, Arc(0, 0, 1, 30, 30), 0.5), kPi / 6, 1e-15);
    // Only an ellipse turns equal angles into a full turn.
    EXPECT_NEAR(SegmentAngle(TPathType::ptEllipse, Ellipse(0, 0, 1, 1, 30, 30), 0.5), 7 * kPi / 6, 1e-15);
}

TEST(PathGeometry, DistanceAdjustmentLeavesOtherCasesAlone) {
    const TPathSegment bezier = Bezier({0, 0}, {0, 0}, {0, 0}, {10, 0});
    EXPECT_EQ(DistanceAdjustedParameter(TPathType::ptLine, Line(0, 0, 1, 0), 1, 0.3), 0.3);
    EXPECT_EQ(DistanceAdjustedParameter(TPathType::ptArc, Arc(0, 0, 1, 0, 90), 1, 0.3), 0.3);
    EXPECT_EQ(DistanceAdjustedParameter(TPathType::ptBezier, bezier, 10, 0), 0.0);
    EXPECT_EQ(DistanceAdjustedParameter(TPathType::ptBezier, bezier, 10, 1), 1.0);
    // A target beyond the chords ends the segment; a target met by a chord of
    // no length lands on that chord's end.
    EXPECT_EQ(DistanceAdjustedParameter(TPathType::ptBezier, bezier, 1000, 0.5), 1.0);
    const TPathSegment point = Bezier({0, 0}, {0, 0}, {0, 0}, {0, 0});
    EXPECT_EQ(DistanceAdjustedParameter(TPathType::ptBezier, point, 0, 0.5), 1.0 / kChordCount);
}

// Arc length along a parametric curve from many more samples than the
// animator uses, to find where the point should be after a fraction of it.
class ArcLengthTable {
public:
    explicit ArcLengthTable(const std::function<TPoint2D(double)>& curve)
        : points_(kSamples + 1), cumulative_(kSamples + 1, 0.0) {
        points_[0] = curve(0);
        for (int k = 1; k <= kSamples; ++k) {
            points_[k] = curve(static_cast<double>(k) / kSamples);
            cumulative_[k] = cumulative_[k - 1] + std::hypot(points_[k].X - points_[k - 1].X,
                                                             points_[k].Y - points_[k - 1].Y);
        }
    }

    TPoint2D AtFraction(double fraction) const {
        const double target = fraction * cumulative_.back();
        const auto above = std::lower_bound(cumulative_.begin() + 1, cumulative_.end() - 1, target);
        const auto k = static_cast<std::size_t>(above - cumulative_.begin());
        const double f = (target - cumulative_[k - 1]) / (cumulative_[k] - cumulative_[k - 1]);
        return {points_[k - 1].X + f * (points_[k].X - points_[k - 1].X),
                points_[k - 1].Y + f * (points_[k].Y - points_[k - 1].Y)};
    }

private:
    static constexpr int kSamples = 200000;
    std::vector<TPoint2D> points_;
    std::vector<double> cumulative_;
};

void ExpectConstantSpeed(TPathType type, const TPathSegment& segment,
                         const std::function<TPoint2D(double)>& curve, double tolerance) {
    const ArcLengthTable table(curve);
    TPathAnimator animator;
    animator.SetPath(type, {segment});
    animator.SetTiming(1, 1);
    for (const double fraction : {0.1, 0.25, 0.4, 0.5, 0.63, 0.8, 0.97}) {
        TestPose pose;
        ASSERT_TRUE(animator.CalculatePosition(fraction, pose.X, pose.Y, pose.Rotation));
        const TPoint2D expected = table.AtFraction(fraction);
        EXPECT_TRUE(PointNear(pose.X, pose.Y, expected.X, expected.Y, tolerance))
            << "at time fraction " << fraction;
    }
}

TEST(PathGeometry, EllipseMovesAtConstantSpeed) {
    const TPathSegment s = Ellipse(3, -2, 12, 4, 20, 300);
    ExpectConstantSpeed(TPathType::ptEllipse, s, [&](double u) {
        const double a = (20 + 280 * u) * kPi / 180;
        return TPoint2D{3 + 12 * std::cos(a), -2 + 4 * std::sin(a)};
    }, 0.01);
}

TEST(PathGeometry, BezierMovesAtConstantSpeed) {
    // Control points bunched at the start: x = 10t³, so the raw parameter
    // would crawl and then race.
    const TPathSegment line = Bezier({0, 0}, {0, 0}, {0, 0}, {10, 0});
    ExpectConstantSpeed(TPathType::ptBezier, line, [&](double t) { return BezierPoint(line, t); },
                        0.005);
    const TPathSegment curve = Bezier({0, 0}, {2, 12}, {14, -6}, {16, 8});
    ExpectConstantSpeed(TPathType::ptBezier, curve, [&](double t) { return BezierPoint(curve, t); },
                        0.01);
}

TEST(PathGeometry, WithoutTheAdjustmentABunchedBezierWouldLag) {
    // Guards the oracle above: the raw parameter at half time is far from
    // the constant-speed point.
    const TPathSegment line = Bezier({0, 0}, {0, 0}, {0, 0}, {10, 0});
    EXPECT_NEAR(BezierPoint(line, 0.5).X, 1.25, 1e-12);
    TPathAnimator animator;
    animator.SetPath(TPathType::ptBezier, {line});
    animator.SetTiming(1, 1);
    TestPose pose;
    ASSERT_TRUE(animator.CalculatePosition(0.5, pose.X, pose.Y, pose.Rotation));
    EXPECT_NEAR(pose.X, 5, 0.005);
}

}  // namespace
