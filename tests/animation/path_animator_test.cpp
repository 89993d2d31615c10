// Lifecycle, timing, easing changes and the derived lengths and weights.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "animation/path_animator.h"
#include "pose_near.h"
#include "segments.h"

namespace {

using namespace Kel::PathAnimation;
using namespace Kel::Testing::Segments;

constexpr double kPi = std::numbers::pi;
// The five easing curves; the easing-change test below runs every ordered pair of them, 25
// combinations, each on a fresh animator.
constexpr TPathEasing kAllEasings[] = {TPathEasing::peLinear, TPathEasing::peEaseIn,
                                       TPathEasing::peEaseOut, TPathEasing::peEaseInOut,
                                       TPathEasing::peSmoothStep};

// A default-constructed animator has a line path type, no segments, zero time, weight and
// progress, forward direction, linear easing and a time scale of 1.
TEST(PathAnimator, StartsEmptyWithTimeScaleOne) {
    const TPathAnimator animator;
    EXPECT_EQ(animator.GetPathType(), TPathType::ptLine);
    EXPECT_TRUE(animator.GetSegments().empty());
    EXPECT_EQ(animator.GetTotalTime(), 0.0);
    EXPECT_EQ(animator.GetTimeScale(), 1.0);
    EXPECT_EQ(animator.GetCurrentTime(), 0.0);
    EXPECT_EQ(animator.GetPathLength(), 0.0);
    EXPECT_EQ(animator.GetTotalTimeWeight(), 0.0);
    EXPECT_FALSE(animator.IsReverse());
    EXPECT_EQ(animator.GetEasing(), TPathEasing::peLinear);
    EXPECT_EQ(animator.GetProgress(), 0.0);
    EXPECT_EQ(animator.GetPathProgress(), 0.0);
}

TEST(PathAnimator, ReportsNothingUntilItHasPathAndTiming) {
    // A sentinel no calculation here could produce, so the checks at the end show that none of the
    // failing calls wrote its outputs.
    constexpr double kUntouched = 123.0;
    double x = kUntouched, y = kUntouched, rotation = kUntouched, remaining = 0.0;

    TPathAnimator noTiming;
    noTiming.SetPath(TPathType::ptLine, {Line(0, 0, 10, 0)});
    EXPECT_FALSE(noTiming.CalculatePosition(0, x, y, rotation));
    EXPECT_FALSE(noTiming.Seek(0.5, x, y, rotation));
    EXPECT_EQ(noTiming.GetCurrentTime(), 0.0) << "a Seek without timing must change nothing";
    // The overload with a remaining-time output reports the whole delta of 0.1 as unconsumed when
    // the animator cannot run.
    EXPECT_FALSE(noTiming.Update(0.1, x, y, rotation, remaining));
    EXPECT_EQ(remaining, 0.1);

    TPathAnimator noPath;
    noPath.SetTiming(2, 1);
    EXPECT_FALSE(noPath.CalculatePosition(1, x, y, rotation));
    EXPECT_FALSE(noPath.Seek(0.5, x, y, rotation));
    EXPECT_FALSE(noPath.Update(0.1, x, y, rotation));

    // Checked only after all six failing calls, so any single write by any of them would show up
    // here.
    EXPECT_EQ(x, kUntouched);
    EXPECT_EQ(y, kUntouched);
    EXPECT_EQ(rotation, kUntouched);
}

TEST(PathAnimator, CalculatePositionRejectsTimesOutsideTheRun) {
    TPathAnimator animator;
    animator.SetPath(TPathType::ptLine, {Line(0, 0, 10, 0)});
    // Total time 2 and time scale 1; the valid times for CalculatePosition are the closed range
    // from 0 to 2.
    animator.SetTiming(2, 1);
    double x = 7, y = 7, rotation = 7;
    EXPECT_FALSE(animator.CalculatePosition(-0.001, x, y, rotation));
    EXPECT_FALSE(animator.CalculatePosition(2.001, x, y, rotation));
    // A rejected time leaves the outputs as they were.
    EXPECT_EQ(x, 7);
    // Both ends of the run are accepted: time 2 is the line's end at x 10 and time 0 its start at
    // x 0.
    EXPECT_TRUE(animator.CalculatePosition(2, x, y, rotation));
    EXPECT_EQ(x, 10);
    EXPECT_TRUE(animator.CalculatePosition(0, x, y, rotation));
    EXPECT_EQ(x, 0);
}

TEST(PathAnimator, LengthsAndWeightsFollowTheSegments) {
    TPathAnimator animator;
    // Worked values: the first line has length 5 at speed 2, so weight 2.5; the second has no
    // length and is floored to 0.000001; the third has length 10 with speed -1 and gets weight 10,
    // the same as speed 1; the fourth has length 10 at speed 0.5, so weight 20.
    animator.SetPath(TPathType::ptLine,
                     {Line(0, 0, 3, 4, 2), Line(3, 4, 3, 4), Line(3, 4, 3, 14, -1), Line(0, 0, 6, 8, 0.5)});
    // Compares element by element within 1e-12; a size mismatch ends only this lambda call, not
    // the test.
    const auto expectValues = [](std::span<const double> actual, std::vector<double> expected,
                                 const char* what) {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << "[" << i << "]";
        }
    };
    expectValues(animator.GetSegmentLengths(), {5, 0.000001, 10, 10}, "lengths");
    expectValues(animator.GetSegmentTimeWeights(), {2.5, 0.000001, 10, 20}, "weights");
    // Running sums of the weights: 2.5, then 2.500001, then 12.500001, then 32.500001.
    expectValues(animator.GetCumulativeTimeWeights(), {2.5, 2.500001, 12.500001, 32.500001},
                 "cumulative weights");
    // The path length is the plain sum of lengths, 5 + 0.000001 + 10 + 10, with no speed applied.
    EXPECT_NEAR(animator.GetPathLength(), 25.000001, 1e-12);
    const std::span<const double> cumulative = animator.GetCumulativeTimeWeights();
    EXPECT_EQ(animator.GetTotalTimeWeight(), cumulative.back());
}

// A Bézier whose four points coincide still gets the 0.000001 floor, so the total weight is
// positive and a mid-run position is found at the shared point (1, 1).
TEST(PathAnimator, ZeroLengthPathStillHasAPositiveWeight) {
    TPathAnimator animator;
    animator.SetPath(TPathType::ptBezier, {Bezier({1, 1}, {1, 1}, {1, 1}, {1, 1})});
    EXPECT_EQ(animator.GetPathLength(), 0.000001);
    EXPECT_EQ(animator.GetTotalTimeWeight(), 0.000001);
    animator.SetTiming(1, 1);
    TestPose pose;
    EXPECT_TRUE(animator.CalculatePosition(0.5, pose.X, pose.Y, pose.Rotation));
    EXPECT_TRUE(PointNear(pose.X, pose.Y, 1, 1));
}

TEST(PathAnimator, CurvedSegmentLengths) {
    TPathAnimator animator;
    // A radius of -2 still gives a full turn of length 4π, the same as a radius of 2.
    animator.SetPath(TPathType::ptCircle, {Circle(0, 0, -2)});
    EXPECT_DOUBLE_EQ(animator.GetPathLength(), 4 * kPi);
    // From 90 to -90 degrees is half a turn of radius 3, so the length is 3π.
    animator.SetPath(TPathType::ptArc, {Arc(0, 0, 3, 90, -90)});
    EXPECT_DOUBLE_EQ(animator.GetPathLength(), 3 * kPi);
    // 48 chords of a circle of radius 1: 96·sin(π/48), a little under 2π.
    animator.SetPath(TPathType::ptEllipse, {Ellipse(5, 5, 1, 1, 0, 0)});
    EXPECT_NEAR(animator.GetPathLength(), 96 * std::sin(kPi / 48), 1e-12);
    // The straight Bézier from (0, 0) to (3, 4) must measure 5, the length of its chord.
    animator.SetPath(TPathType::ptBezier, {StraightBezier({0, 0}, {3, 4})});
    EXPECT_NEAR(animator.GetPathLength(), 5, 1e-12);
}

// Replacing the path after half a second of a 2-second run leaves the time at 0.5 rather than
// rewinding it.
TEST(PathAnimator, SetPathKeepsTheCurrentTime) {
    TPathAnimator animator;
    animator.SetPath(TPathType::ptLine, {Line(0, 0, 10, 0)});
    animator.SetTiming(2, 1);
    double x, y, rotation;
    animator.Update(0.5, x, y, rotation);
    animator.SetPath(TPathType::ptLine, {Line(0, 0, 0, 20)});
    EXPECT_EQ(animator.GetCurrentTime(), 0.5);
}

// New timing keeps the fraction of the run: 0.5 of 2 seconds is 0.25, and 0.25 of 8 seconds is a
// current time of 2.0.
TEST(PathAnimator, SetTimingKeepsTheLinearProgress) {
    TPathAnimator animator;
    animator.SetPath(TPathType::ptLine, {Line(0, 0, 10, 0)});
    animator.SetTiming(2, 1);
    double x, y, rotation;
    animator.Update(0.5, x, y, rotation);
    animator.SetTiming(8, 3);
    EXPECT_EQ(animator.GetCurrentTime(), 2.0);
    EXPECT_EQ(animator.GetTimeScale(), 3.0);
    EXPECT_EQ(animator.GetProgress(), 0.25);
}

// After 0.5 seconds, the scale becomes 4 without moving the time; the next Update of 0.25 then
// advances by 0.25 · 4 = 1, to 1.5.
TEST(PathAnimator, UpdateTimeScaleChangesOnlyTheScale) {
    TPathAnimator animator;
    animator.SetPath(TPathType::ptLine, {Line(0, 0, 10, 0)});
    animator.SetTiming(2, 1);
    double x, y, rotation;
    animator.Update(0.5, x, y, rotation);
    animator.UpdateTimeScale(4);
    EXPECT_EQ(animator.GetTimeScale(), 4.0);
    EXPECT_EQ(animator.GetCurrentTime(), 0.5);
    EXPECT_TRUE(animator.Update(0.25, x, y, rotation));
    EXPECT_EQ(animator.GetCurrentTime(), 1.5);
}

// Reset puts a reverse run at its total time, 2.0, and a forward run at 0, taking whichever
// direction is set when it is called.
TEST(PathAnimator, ResetRewindsForTheCurrentDirection) {
    TPathAnimator animator;
    animator.SetPath(TPathType::ptLine, {Line(0, 0, 10, 0)});
    animator.SetTiming(2, 1);
    double x, y, rotation;
    animator.Update(0.5, x, y, rotation);
    animator.SetReverse(true);
    EXPECT_TRUE(animator.IsReverse());
    EXPECT_EQ(animator.GetCurrentTime(), 0.5) << "changing direction must not move the time";
    animator.Reset();
    EXPECT_EQ(animator.GetCurrentTime(), 2.0);
    animator.SetReverse(false);
    animator.Reset();
    EXPECT_EQ(animator.GetCurrentTime(), 0.0);
}

// A delta of 5 on a 2-second run uses 2 and reports 3 left, and Update returns false once the run
// ends; a later Update uses none of its delta and the pose stays at the line's end, x 10.
TEST(PathAnimator, FinishedRunStaysAtItsEnd) {
    TPathAnimator animator;
    animator.SetPath(TPathType::ptLine, {Line(0, 0, 10, 0)});
    animator.SetTiming(2, 1);
    double x, y, rotation, remaining;
    EXPECT_FALSE(animator.Update(5, x, y, rotation, remaining));
    EXPECT_EQ(remaining, 3.0);
    EXPECT_EQ(animator.GetProgress(), 1.0);
    EXPECT_FALSE(animator.Update(1, x, y, rotation, remaining));
    EXPECT_EQ(remaining, 1.0);
    EXPECT_EQ(x, 10.0);
}

// Time 0 is already the end of a reverse run, so a delta of 0 finishes it at once with nothing
// left over; remaining starts at -1 to prove it was written.
TEST(PathAnimator, UpdateOfZeroAtTheStartOfAReverseRunFinishesIt) {
    TPathAnimator animator;
    animator.SetPath(TPathType::ptLine, {Line(0, 0, 10, 0)});
    animator.SetTiming(2, 1);
    animator.SetReverse(true);  // without Reset the time is still 0
    double x, y, rotation, remaining = -1;
    EXPECT_FALSE(animator.Update(0, x, y, rotation, remaining));
    EXPECT_EQ(remaining, 0.0);
    EXPECT_EQ(x, 0.0);
}

// For every pair of curves, changing the easing keeps the fraction of the path travelled and the
// pose, so the current time is re-derived under the new curve.
TEST(PathAnimator, SetEasingLeavesThePathProgressUnchanged) {
    for (const TPathEasing from : kAllEasings) {
        for (const TPathEasing to : kAllEasings) {
            TPathAnimator animator;
            animator.SetPath(TPathType::ptLine, {Line(0, 0, 10, 0)});
            animator.SetEasing(from);
            animator.SetTiming(3, 1);
            TestPose before, after;
            animator.Update(0.7, before.X, before.Y, before.Rotation);
            const double progress = animator.GetPathProgress();
            animator.SetEasing(to);
            EXPECT_EQ(animator.GetEasing(), to);
            EXPECT_NEAR(animator.GetPathProgress(), progress, 1e-13)
                << "easing " << int(from) << " -> " << int(to);
            // The pose is recomputed at the current time after the change; matching the earlier
            // pose within 1e-12 shows the time itself was moved, not only a stored progress.
            ASSERT_TRUE(animator.CalculatePosition(animator.GetCurrentTime(), after.X, after.Y,
                                                   after.Rotation));
            EXPECT_TRUE(PoseNear(after, before, 1e-12)) << "easing " << int(from) << " -> " << int(to);
        }
    }
}

// With no path or timing, SetEasing only records the curve and leaves the time at 0.
TEST(PathAnimator, SetEasingWithoutTimingKeepsTheTime) {
    TPathAnimator animator;
    animator.SetEasing(TPathEasing::peEaseOut);
    EXPECT_EQ(animator.GetEasing(), TPathEasing::peEaseOut);
    EXPECT_EQ(animator.GetCurrentTime(), 0.0);
}

// Two 10-unit lines over 2 seconds: time 0.5 is halfway up the first at (0, 5) heading π/2, and
// time 1.5 is halfway along the second at (5, 10) heading 0.
TEST(PathAnimator, PolylineMovesLikeLines) {
    TPathAnimator animator;
    animator.SetPath(TPathType::ptPolyline, {Line(0, 0, 0, 10), Line(0, 10, 10, 10)});
    animator.SetTiming(2, 1);
    TestPose pose;
    ASSERT_TRUE(animator.CalculatePosition(0.5, pose.X, pose.Y, pose.Rotation));
    EXPECT_TRUE(PoseNear(pose, {0, 5, kPi / 2}));
    ASSERT_TRUE(animator.CalculatePosition(1.5, pose.X, pose.Y, pose.Rotation));
    EXPECT_TRUE(PoseNear(pose, {5, 10, 0}));
}

TEST(PathAnimator, BezierWithoutANextSegmentIsNotBlended) {
    TPathAnimator animator;
    animator.SetPath(TPathType::ptBezier, {StraightBezier({0, 0}, {10, 0})});
    animator.SetTiming(1, 1);
    TestPose pose;
    ASSERT_TRUE(animator.CalculatePosition(0.995, pose.X, pose.Y, pose.Rotation));
    // Near the end of a lone straight Bézier the heading stays along the segment, 0, because there
    // is no following segment to blend toward.
    EXPECT_TRUE(PoseNear(pose, {9.95, 0, 0}));
}

TEST(PathAnimator, WaypointsFollowTheTimeWeights) {
    // Weights 10, 10 (30 at speed 3) and 20: boundaries at 0.25 and 0.5.
    TPathAnimator animator;
    animator.SetPath(TPathType::ptLine,
                     {Line(0, 0, 10, 0), Line(10, 0, 40, 0, 3), Line(40, 0, 60, 0)});
    // Fractions 0.2 to 0.3 cross only the boundary at 0.25, which is waypoint 1.
    EXPECT_EQ(animator.GetCrossedWaypoints(0.2, 0.3), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(animator.GetCrossedWaypoints(0.3, 0.6), (std::vector<std::int32_t>{2}));
    // The end of the path counts as waypoint 3, so a range ending at 1.0 includes it.
    EXPECT_EQ(animator.GetCrossedWaypoints(0.6, 1.0), (std::vector<std::int32_t>{3}));
    // A backward range reports the waypoints in descending order and includes the start, waypoint
    // 0, when it reaches 0.0.
    EXPECT_EQ(animator.GetCrossedWaypoints(0.6, 0.0), (std::vector<std::int32_t>{2, 1, 0}));
}

}  // namespace
