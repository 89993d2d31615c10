// Out-of-range arguments: the exact message, the error type, and an animator
// left exactly as it was.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "animation/path_animator.h"
#include "core/errors.h"
#include "segments.h"

namespace {

using namespace Kel::PathAnimation;
using namespace Kel::Testing::Segments;

// NaN fails every comparison, and the table expects it refused with the same message as an
// out-of-range value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Compared with what() exactly, so any change of wording must be made here too.
const std::string kTotalTime = "TotalTime must be greater than zero";
const std::string kTimeScale = "TimeScale must be greater than zero";
const std::string kProgress = "Progress must be between zero and one";
const std::string kDeltaTime = "DeltaTime must be zero or greater";

struct ErrorCase {
    std::string Name;
    // Gets the animator the test has already set up; each lambda makes one call that must throw.
    std::function<void(TPathAnimator&)> Call;
    std::string Message;
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.Name;
}

// Output arguments for the calls in the table; captureless lambdas reach them as globals, and
// their values are never checked.
double gX, gY, gRotation, gRemaining;

// clang-format off
const std::vector<ErrorCase> kErrorCases = {
    {"SetTimingZeroTotalTime",        [](TPathAnimator& a) { a.SetTiming(0, 1); },          kTotalTime},
    {"SetTimingNegativeTotalTime",    [](TPathAnimator& a) { a.SetTiming(-1, 1); },         kTotalTime},
    {"SetTimingTestsTotalTimeFirst",  [](TPathAnimator& a) { a.SetTiming(0, 0); },          kTotalTime},
    {"SetTimingNaNTotalTime",         [](TPathAnimator& a) { a.SetTiming(kNaN, 1); },       kTotalTime},
    {"SetTimingZeroTimeScale",        [](TPathAnimator& a) { a.SetTiming(5, 0); },          kTimeScale},
    {"SetTimingNegativeTimeScale",    [](TPathAnimator& a) { a.SetTiming(5, -2); },         kTimeScale},
    {"UpdateTimeScaleZero",           [](TPathAnimator& a) { a.UpdateTimeScale(0); },       kTimeScale},
    {"UpdateTimeScaleNegative",       [](TPathAnimator& a) { a.UpdateTimeScale(-0.5); },    kTimeScale},
    {"SeekBelowZero",                 [](TPathAnimator& a) { a.Seek(-0.001, gX, gY, gRotation); }, kProgress},
    {"SeekAboveOne",                  [](TPathAnimator& a) { a.Seek(1.001, gX, gY, gRotation); },  kProgress},
    {"SeekNaN",                       [](TPathAnimator& a) { a.Seek(kNaN, gX, gY, gRotation); },   kProgress},
    {"WaypointsFromBelowZero",        [](TPathAnimator& a) { a.GetCrossedWaypoints(-0.1, 0.5); }, kProgress},
    {"WaypointsToAboveOne",           [](TPathAnimator& a) { a.GetCrossedWaypoints(0.5, 1.1); },  kProgress},
    {"UpdateNegativeDelta",           [](TPathAnimator& a) { a.Update(-0.01, gX, gY, gRotation); }, kDeltaTime},
    {"UpdateWithRemainderNegativeDelta",
        [](TPathAnimator& a) { a.Update(-1, gX, gY, gRotation, gRemaining); },                  kDeltaTime},
};
// clang-format on

// Everything an animator exposes, to compare before and after a failed call.
struct Snapshot {
    TPathType Type;
    std::size_t SegmentCount;
    double TotalTime, TimeScale, CurrentTime, PathLength, TotalTimeWeight;
    bool Reverse;
    TPathEasing Easing;
    // The defaulted == compares every field, the doubles exactly, so a failed call must leave each
    // value exactly as it was.
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Reads only public getters, so it sees what a caller can see.
Snapshot Take(const TPathAnimator& a) {
    return {a.GetPathType(),   a.GetSegments().size(), a.GetTotalTime(),        a.GetTimeScale(),
            a.GetCurrentTime(), a.GetPathLength(),      a.GetTotalTimeWeight(), a.IsReverse(),
            a.GetEasing()};
}

class ErrorTable : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTable, RaisesTheExactMessageAndChangesNothing) {
    const ErrorCase& c = GetParam();
    TPathAnimator animator;
    // Sets every value the snapshot reads and moves the current time with one Update, so a call
    // that changed any of them before throwing would show.
    animator.SetPath(TPathType::ptArc, {Arc(0, 0, 5, 0, 270)});
    animator.SetEasing(TPathEasing::peEaseInOut);
    animator.SetTiming(4, 2);
    animator.SetReverse(true);
    animator.Reset();
    double x, y, rotation;
    animator.Update(0.3, x, y, rotation);
    const Snapshot before = Take(animator);

    try {
        c.Call(animator);
        // FAIL returns from the test body, so the snapshot comparison is skipped when nothing was
        // thrown.
        FAIL() << "no error raised; expected \"" << c.Message << "\"";
    } catch (const EPathArgumentOutOfRange& e) {
        EXPECT_EQ(std::string(e.what()), c.Message);
    }
    // Checked even after a wrong message, since a refused call must still leave the animator as it
    // was.
    EXPECT_TRUE(Take(animator) == before) << "the animator changed before the error";
}

INSTANTIATE_TEST_SUITE_P(PathAnimator, ErrorTable, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return info.param.Name; });

// The out-of-range error must be catchable as the library's base error type.
TEST(PathAnimatorErrors, AreLibraryErrors) {
    TPathAnimator animator;
    EXPECT_THROW(animator.SetTiming(0, 1), Kel::EKELError);
}

// Progress 0 and 1, both waypoint directions and a zero delta lie on the edges of the checks and
// must not throw.
TEST(PathAnimatorErrors, BoundaryValuesAreAccepted) {
    TPathAnimator animator;
    animator.SetPath(TPathType::ptLine, {Line(0, 0, 1, 0)});
    animator.SetTiming(1, 1);
    double x, y, rotation;
    EXPECT_NO_THROW(animator.Seek(0, x, y, rotation));
    EXPECT_NO_THROW(animator.Seek(1, x, y, rotation));
    EXPECT_NO_THROW(animator.GetCrossedWaypoints(0, 1));
    EXPECT_NO_THROW(animator.GetCrossedWaypoints(1, 0));
    animator.Reset();
    EXPECT_NO_THROW(animator.Update(0, x, y, rotation));
}

}  // namespace
