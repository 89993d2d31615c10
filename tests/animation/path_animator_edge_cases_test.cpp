// The animator's edge cases as tables: each row is a path, a timing and what
// the host should see.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "animation/path_animator.h"
#include "pose_near.h"
#include "segments.h"

namespace {

using namespace Kel::PathAnimation;
using namespace Kel::Testing::Segments;

constexpr double kPi = std::numbers::pi;
// Both coordinates of the arc point at 45° on radius 10, about 7.071.
const double kHalfSqrt200 = std::sqrt(200.0) / 2.0;  // 10·cos 45°

// ---------------------------------------------------------------------------
// Update runs: after each step, the result, the pose and the unused delta.

struct UpdateStep {
    // Seconds handed to this Update call.
    double Delta;
    // Update's return: true while the run goes on, false on the step that reaches its end.
    bool Result;
    TestPose Pose;
    // The part of Delta not needed to reach the end, in Delta's own units: with TimeScale 2 and 1
    // second of TotalTime left, a Delta of 0.75 uses 0.5 and leaves 0.25.
    double Remaining;
};

struct UpdateCase {
    std::string Name;
    TPathType Type;
    // Time shares follow length divided by speed factor: lines of 10 and 30 at factors 1 and 3
    // take half the time each, while without factors the 10-long line takes a quarter; factors of
    // zero or less count as one.
    std::vector<TPathSegment> Segments;
    TPathEasing Easing;
    // TotalTime is in path time and TimeScale multiplies Delta, so a whole run takes TotalTime /
    // TimeScale of Delta.
    double TotalTime;
    double TimeScale;
    // With Reverse the run starts at the path's end, as the 7.5 after a first 0.5 step on a
    // 2-second, 10-long line shows.
    bool Reverse;
    std::vector<UpdateStep> Steps;
};

// Names the case in gtest failure output instead of dumping the struct's bytes.
void PrintTo(const UpdateCase& c, std::ostream* out) {
    *out << c.Name;
}

// Short aliases keep the table rows on one line.
const TPathType L = TPathType::ptLine;
const TPathEasing Lin = TPathEasing::peLinear;

// A straight Bézier towards 170° and one leaving at −170°: the corner blend
// must turn through 180°, not back through 0°.
std::vector<TPathSegment> WrappingCorner() {
    // 170° in radians; the corner lies 10 along that heading, near (-9.848, 1.736).
    const double a = 170.0 * kPi / 180.0;
    const TPoint2D corner{10.0 * std::cos(a), 10.0 * std::sin(a)};
    // The second leg heads at -170°, so after lies near (-19.696, 0); the table expects heading π
    // midway through the blend, halfway between 170° and 190°, where a blend back through 0° would
    // give 0.
    const TPoint2D after{corner.X + 10.0 * std::cos(-a), corner.Y + 10.0 * std::sin(-a)};
    return {StraightBezier({0, 0}, corner), StraightBezier(corner, after)};
}

// clang-format off
const std::vector<UpdateCase> kUpdateCases = {
    {"LineHalfwayThenPastTheEnd", L, {Line(0, 0, 10, 0)}, Lin, 2, 1, false,
        {{1.0, true,  {5, 0, 0},  0.0},
         {1.5, false, {10, 0, 0}, 0.5}}},
    {"TwoLinesWithSpeedFactorsTakeEqualShares", L, {Line(0, 0, 10, 0, 1), Line(10, 0, 40, 0, 3)}, Lin, 1, 1, false,
        {{0.25, true,  {5, 0, 0},  0.0},
         {0.25, true,  {10, 0, 0}, 0.0},
         {0.25, true,  {25, 0, 0}, 0.0},
         {0.25, false, {40, 0, 0}, 0.0}}},
    {"TwoLinesWithoutSpeedFactorsShareByLength", L, {Line(0, 0, 10, 0), Line(10, 0, 40, 0)}, Lin, 1, 1, false,
        {{0.25, true, {10, 0, 0}, 0.0},
         {0.5,  true, {30, 0, 0}, 0.0}}},
    {"SpeedFactorsZeroOrLessCountAsOne", L, {Line(0, 0, 10, 0, 0), Line(10, 0, 40, 0, -3)}, Lin, 1, 1, false,
        {{0.25, true, {10, 0, 0}, 0.0}}},
    {"TimeScaleTwoRunsTwiceAsFast", L, {Line(0, 0, 10, 0)}, Lin, 2, 2, false,
        {{0.5,  true,  {5, 0, 0},  0.0},
         {0.75, false, {10, 0, 0}, 0.25}}},
    {"ReverseRunsBackToTheStart", L, {Line(0, 0, 10, 0)}, Lin, 2, 1, true,
        {{0.5, true,  {7.5, 0, 0}, 0.0},
         {2.0, false, {0, 0, 0},   0.5}}},
    {"ZeroLengthSegmentStillHasAPosition", L, {Line(3, 4, 3, 4)}, Lin, 1, 1, false,
        {{0.5, true, {3, 4, 0}, 0.0}}},
    {"EaseInCoversAQuarterInHalfTheTime", L, {Line(0, 0, 10, 0)}, TPathEasing::peEaseIn, 2, 1, false,
        {{1.0, true, {2.5, 0, 0}, 0.0}}},
    {"CircleStartsAtAngleZeroWhateverItsStartAngle", TPathType::ptCircle, {Circle(1, 2, 3, 90)}, Lin, 4, 1, false,
        {{0.0, true, {4, 2, kPi / 2},      0.0},
         {1.0, true, {1, 5, kPi},          0.0},
         {1.0, true, {-2, 2, 3 * kPi / 2}, 0.0}}},
    {"ArcCounterClockwiseHeadsAlongItsTurn", TPathType::ptArc, {Arc(0, 0, 10, 0, 90)}, Lin, 2, 1, false,
        {{1.0, true,  {kHalfSqrt200, kHalfSqrt200, 3 * kPi / 4}, 0.0},
         {1.0, false, {0, 10, kPi},                              0.0}}},
    {"ArcClockwiseHeadsAlongItsTurn", TPathType::ptArc, {Arc(0, 0, 10, 90, 0)}, Lin, 2, 1, false,
        {{1.0, true, {kHalfSqrt200, kHalfSqrt200, -kPi / 4}, 0.0}}},
    {"ArcWithEqualAnglesStandsStill", TPathType::ptArc, {Arc(0, 0, 10, 30, 30)}, Lin, 1, 1, false,
        {{0.5, true, {10 * std::cos(kPi / 6), 5, 2 * kPi / 3}, 0.0}}},
    {"EllipseWithEqualAnglesIsAFullTurn", TPathType::ptEllipse, {Ellipse(0, 0, 10, 5, 0, 0)}, Lin, 2, 1, false,
        {{1.0, true,  {-10, 0, -kPi / 2}, 0.0},
         {1.0, false, {10, 0, kPi / 2},   0.0}}},
    {"EllipseHalfTurnEndsOppositeItsStart", TPathType::ptEllipse, {Ellipse(2, 3, 4, 2, 0, 180)}, Lin, 1, 1, false,
        {{0.0, true,  {6, 3, kPi / 2},  0.0},
         {1.0, false, {-2, 3, -kPi / 2}, 0.0}}},
    {"BezierStartMiddleAndEnd", TPathType::ptBezier, {Bezier({0, 0}, {0, 10}, {10, 10}, {10, 0})}, Lin, 1, 1, false,
        {{0.0, true,  {0, 0, kPi / 2},   0.0},
         {0.5, true,  {5, 7.5, 0},       0.0},
         {0.5, false, {10, 0, -kPi / 2}, 0.0}}},
    {"BezierCornerBlendsHeadingOverLastHundredth", TPathType::ptBezier,
        {StraightBezier({0, 0}, {10, 0}), StraightBezier({10, 0}, {10, 10})}, Lin, 1, 1, false,
        {{0.4975, true, {9.95, 0, kPi / 4}, 0.0},
         {0.0025, true, {10, 0, kPi / 2},   0.0}}},
    {"BezierCornerBlendTurnsTheShortWay", TPathType::ptBezier, WrappingCorner(), Lin, 1, 1, false,
        {{0.4975, true, {9.95 * std::cos(170 * kPi / 180), 9.95 * std::sin(170 * kPi / 180), kPi}, 0.0}}},
};
// clang-format on

class UpdateTable : public testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateTable, EachStepReportsThePose) {
    const UpdateCase& c = GetParam();
    TPathAnimator animator;
    animator.SetPath(c.Type, c.Segments);
    animator.SetEasing(c.Easing);
    animator.SetTiming(c.TotalTime, c.TimeScale);
    animator.SetReverse(c.Reverse);
    animator.Reset();
    for (std::size_t n = 0; n < c.Steps.size(); ++n) {
        const UpdateStep& step = c.Steps[n];
        // Steps count from one in the trace, so a failure names the row's step and its delta.
        SCOPED_TRACE("step " + std::to_string(n + 1) + ": Update(" + std::to_string(step.Delta) + ")");
        TestPose pose;
        // -1 is no expected remainder, so an Update that leaves this output untouched fails the
        // check below.
        double remaining = -1.0;
        // The five-argument Update also reports the unused delta through its last argument.
        const bool result = animator.Update(step.Delta, pose.X, pose.Y, pose.Rotation, remaining);
        EXPECT_EQ(result, step.Result);
        EXPECT_TRUE(PoseNear(pose, step.Pose));
        EXPECT_NEAR(remaining, step.Remaining, 1e-12);
    }
}

// The generator makes each Name the test's name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(PathAnimator, UpdateTable, testing::ValuesIn(kUpdateCases),
                         [](const auto& info) { return info.param.Name; });

// ---------------------------------------------------------------------------
// Waypoints crossed between two linear progress values.

struct WaypointCase {
    std::string Name;
    int SegmentCount;  // equal line segments of length 10
    TPathEasing Easing;
    // From and To are time progress, each eased before it is compared with the boundaries: with
    // ease-in, 0 to 0.5 reaches 0.25, the first of four boundaries, and 1 to 0.5 passes 0.75, 0.5
    // and 0.25, giving 3, 2, 1.
    double From;
    double To;
    // Boundary k sits at progress k/n; a move lists a boundary it reaches but not the one it
    // leaves, so 0.25 to 0.5 over four segments gives only 2, and 0.5 back to 0.25 gives 1.
    std::vector<std::int32_t> Expected;
};

void PrintTo(const WaypointCase& c, std::ostream* out) {
    *out << c.Name;
}

// clang-format off
const std::vector<WaypointCase> kWaypointCases = {
    {"ForwardOverThreeSegmentsListsOneToThree", 3, Lin, 0.0, 1.0, {1, 2, 3}},
    {"BackwardOverThreeSegmentsListsTwoToZero", 3, Lin, 1.0, 0.0, {2, 1, 0}},
    {"ForwardCountsABoundaryItReaches",         4, Lin, 0.25, 0.5, {2}},
    {"ForwardSkipsTheBoundaryItLeaves",         4, Lin, 0.25, 0.4, {}},
    {"BackwardCountsABoundaryItReaches",        4, Lin, 0.5, 0.25, {1}},
    {"BackwardSkipsTheBoundaryItLeaves",        4, Lin, 0.5, 0.3, {}},
    {"EqualProgressCrossesNothing",             4, Lin, 0.5, 0.5, {}},
    {"NoSegmentsCrossNothing",                  0, Lin, 0.0, 1.0, {}},
    {"EasingAppliesToBothEnds",                 4, TPathEasing::peEaseIn, 0.0, 0.5, {1}},
    {"EasedBackward",                           4, TPathEasing::peEaseIn, 1.0, 0.5, {3, 2, 1}},
};
// clang-format on

class WaypointTable : public testing::TestWithParam<WaypointCase> {};

TEST_P(WaypointTable, ListsTheBoundariesPassed) {
    const WaypointCase& c = GetParam();
    std::vector<TPathSegment> path;
    for (int i = 0; i < c.SegmentCount; ++i) {
        path.push_back(Line(10.0 * i, 0, 10.0 * (i + 1), 0));
    }
    TPathAnimator animator;
    animator.SetPath(TPathType::ptPolyline, path);
    animator.SetEasing(c.Easing);
    EXPECT_EQ(animator.GetCrossedWaypoints(c.From, c.To), c.Expected)
        << "GetCrossedWaypoints(" << c.From << ", " << c.To << ")";
}

INSTANTIATE_TEST_SUITE_P(PathAnimator, WaypointTable, testing::ValuesIn(kWaypointCases),
                         [](const auto& info) { return info.param.Name; });

// ---------------------------------------------------------------------------
// Seek takes eased path progress: on a single straight line the point lands
// that fraction of the way, and the linear time progress is the inverse.

struct SeekCase {
    std::string Name;
    TPathEasing Easing;
    // Eased path progress handed to Seek; the point should land at 10 × Progress on the 10-long
    // line.
    double Progress;
    // The time fraction whose eased value is Progress: the rows fit t² for ease-in, 1−(1−t)² for
    // ease-out, 2t² below half for ease-in-out and 3t²−2t³ for smooth step, e.g. 3/16 − 2/64 =
    // 0.15625 at a quarter.
    double ExpectedTimeProgress;
};

void PrintTo(const SeekCase& c, std::ostream* out) {
    *out << c.Name;
}

// clang-format off
const std::vector<SeekCase> kSeekCases = {
    {"LinearIsIdentity",                 Lin,                        0.3,     0.3},
    {"EaseInQuarterIsHalfTime",          TPathEasing::peEaseIn,      0.25,    0.5},
    {"EaseOutThreeQuartersIsHalfTime",   TPathEasing::peEaseOut,     0.75,    0.5},
    {"EaseInOutEighthIsQuarterTime",     TPathEasing::peEaseInOut,   0.125,   0.25},
    {"EaseInOutSevenEighthsIsThreeQuarterTime", TPathEasing::peEaseInOut, 0.875, 0.75},
    {"SmoothStepIsSymmetricAtHalf",      TPathEasing::peSmoothStep,  0.5,     0.5},
    {"SmoothStepAtQuarterTime",          TPathEasing::peSmoothStep,  0.15625, 0.25},
    {"EaseInStart",                      TPathEasing::peEaseIn,      0.0,     0.0},
    {"EaseInEnd",                        TPathEasing::peEaseIn,      1.0,     1.0},
};
// clang-format on

class SeekTable : public testing::TestWithParam<SeekCase> {};

TEST_P(SeekTable, MovesToTheEasedProgress) {
    const SeekCase& c = GetParam();
    TPathAnimator animator;
    animator.SetPath(TPathType::ptLine, {Line(0, 0, 10, 0)});
    animator.SetEasing(c.Easing);
    // With TotalTime 4, the current time after Seek is 4 × the time fraction.
    animator.SetTiming(4, 1);
    TestPose pose;
    // ASSERT stops the case if Seek reports failure, so the pose is never read unset.
    ASSERT_TRUE(animator.Seek(c.Progress, pose.X, pose.Y, pose.Rotation));
    EXPECT_TRUE(PoseNear(pose, {10 * c.Progress, 0, 0}, 1e-12));
    EXPECT_NEAR(animator.GetCurrentTime(), 4 * c.ExpectedTimeProgress, 1e-12);
    // Path progress reads back the eased value Seek received, not the time fraction.
    EXPECT_NEAR(animator.GetPathProgress(), c.Progress, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(PathAnimator, SeekTable, testing::ValuesIn(kSeekCases),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
