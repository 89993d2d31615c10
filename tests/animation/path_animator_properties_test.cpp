// Properties over random connected paths of every type: a run moves the point
// continuously, and a forward run followed by a reverse run comes back to the
// start of the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "animation/path_animator.h"
#include "pose_near.h"
#include "segments.h"

namespace Kel::PathAnimation {
// Names the path type in failure messages.
void PrintTo(TPathType type, std::ostream* out) {
    static const char* const kNames[] = {"ptLine", "ptPolyline", "ptCircle", "ptEllipse", "ptArc", "ptBezier"};
    *out << kNames[static_cast<int>(type)];
}
}  // namespace Kel::PathAnimation

namespace {

using namespace Kel::PathAnimation;
using namespace Kel::Testing::Segments;

constexpr double kPi = std::numbers::pi;
constexpr int kSeedsPerType = 20;

struct RandomPath {
    std::vector<TPathSegment> Segments;
    TPoint2D Start;
    TPoint2D End;
};

class PathMaker {
public:
    explicit PathMaker(unsigned seed) : rng_(seed) {}

    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    int Count(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool OneIn(int n) { return Count(1, n) == 1; }

    double Speed() {
        static constexpr double kSpeeds[] = {1, 1, 0.5, 2, 3, 0, -1, 0.25};
        return kSpeeds[Count(0, 7)];
    }

    TPathEasing Easing() { return static_cast<TPathEasing>(Count(0, 4)); }

    RandomPath Make(TPathType type) {
        const int count = Count(1, 8);
        RandomPath path;
        TPoint2D p{Uniform(-50, 50), Uniform(-50, 50)};
        path.Start = p;
        for (int i = 0; i < count; ++i) {
            TPathSegment s;
            switch (type) {
                case TPathType::ptLine:
                case TPathType::ptPolyline: {
                    // Now and then a segment of no length at all.
                    const TPoint2D q = OneIn(6) ? p : TPoint2D{p.X + Uniform(-20, 20), p.Y + Uniform(-20, 20)};
                    s = Line(p.X, p.Y, q.X, q.Y);
                    break;
                }
                case TPathType::ptCircle: {
                    // Every circle starts and ends at angle 0, so all share the start point.
                    double r = Uniform(1, 15) * (OneIn(3) ? -1 : 1);
                    s = Circle(p.X - r, p.Y, r, Uniform(-360, 360));
                    break;
                }
                case TPathType::ptArc: {
                    const double r = Uniform(1, 15) * (OneIn(4) ? -1 : 1);
                    const double a0 = Uniform(-180, 180);
                    const double a1 = a0 + Uniform(-300, 300);
                    const double rad0 = a0 * kPi / 180;
                    s = Arc(p.X - r * std::cos(rad0), p.Y - r * std::sin(rad0), r, a0, a1);
                    break;
                }
                case TPathType::ptEllipse: {
                    const double rx = Uniform(1, 15);
                    const double ry = Uniform(1, 15);
                    const double a0 = Uniform(-180, 180);
                    const double a1 = OneIn(4) ? a0 : a0 + Uniform(-300, 300);
                    const double rad0 = a0 * kPi / 180;
                    s = Ellipse(p.X - rx * std::cos(rad0), p.Y - ry * std::sin(rad0), rx, ry, a0, a1);
                    break;
                }
                case TPathType::ptBezier: {
                    const TPoint2D c1{p.X + Uniform(-20, 20), p.Y + Uniform(-20, 20)};
                    const TPoint2D c2{p.X + Uniform(-20, 20), p.Y + Uniform(-20, 20)};
                    const TPoint2D q{p.X + Uniform(-20, 20), p.Y + Uniform(-20, 20)};
                    s = Bezier(p, c1, c2, q);
                    break;
                }
            }
            s.SpeedFactor = Speed();
            p = EndOf(type, s);
            path.Segments.push_back(s);
        }
        path.End = p;
        return path;
    }

private:
    // Where a segment ends, from its definition rather than from the animator.
    static TPoint2D EndOf(TPathType type, const TPathSegment& s) {
        switch (type) {
            case TPathType::ptCircle:
                return {s.StartPoint.X + s.Radius, s.StartPoint.Y};
            case TPathType::ptArc:
            case TPathType::ptEllipse: {
                const double a = s.EndAngle * kPi / 180;
                const double ry = type == TPathType::ptEllipse ? s.RadiusY : s.Radius;
                return {s.StartPoint.X + s.Radius * std::cos(a), s.StartPoint.Y + ry * std::sin(a)};
            }
            default:
                return s.EndPoint;
        }
    }

    std::mt19937 rng_;
};

// How far the point may move when the eased progress advances by
// DeltaProgress: the time weight passed times the fastest segment's speed is
// the distance along the path. Ellipses and Béziers are walked along their
// chords, and within one chord the curve can run up to a few times faster
// than the chord's average, so they get more room; any real jump (a wrong
// segment, a parameter out of range) is still far outside it.
double AllowedMove(TPathType type, const TPathAnimator& animator, double deltaProgress) {
    double fastest = 0.0;
    for (const TPathSegment& s : animator.GetSegments()) {
        fastest = std::max(fastest, s.SpeedFactor > 0 ? s.SpeedFactor : 1.0);
    }
    const bool chordWalked = type == TPathType::ptEllipse || type == TPathType::ptBezier;
    const double slack = chordWalked ? 4.0 : 1.000001;
    return slack * deltaProgress * animator.GetTotalTimeWeight() * fastest + 1e-9;
}

// Runs until Update reports the end, checking every step against the last.
// Returns the final pose; WallTime receives the wall-clock time used.
TestPose RunToTheEnd(TPathType type, TPathAnimator& animator, PathMaker& maker, TestPose pose, double& wallTime) {
    const double maxStep = animator.GetTotalTime() / animator.GetTimeScale() / 400.0;
    wallTime = 0.0;
    for (int step = 0; step < 100000; ++step) {
        const double previousProgress = animator.GetPathProgress();
        const double delta = maker.Uniform(0, maxStep);
        TestPose next;
        double remaining = 0.0;
        const bool running = animator.Update(delta, next.X, next.Y, next.Rotation, remaining);
        wallTime += delta - remaining;
        const double moved = std::hypot(next.X - pose.X, next.Y - pose.Y);
        const double allowed = AllowedMove(type, animator, std::abs(animator.GetPathProgress() - previousProgress));
        if (!(moved <= allowed)) {
            ADD_FAILURE() << "jump at step " << step << ": from " << pose << " to " << next << " moved "
                          << moved << ", allowed " << allowed << " (progress " << previousProgress
                          << " -> " << animator.GetPathProgress() << ")";
            return next;
        }
        EXPECT_TRUE(std::isfinite(next.Rotation)) << "step " << step;
        pose = next;
        if (!running) {
            return pose;
        }
    }
    ADD_FAILURE() << "the run did not finish";
    return pose;
}

class PathProperties : public testing::TestWithParam<TPathType> {};

TEST_P(PathProperties, RunsAreContinuousAndReverseReturnsToTheStart) {
    const TPathType type = GetParam();
    for (int seed = 1; seed <= kSeedsPerType; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PathMaker maker(static_cast<unsigned>(seed) * 7919u + static_cast<unsigned>(type));
        const RandomPath path = maker.Make(type);
        TPathAnimator animator;
        animator.SetPath(type, path.Segments);
        animator.SetEasing(maker.Easing());
        const double totalTime = maker.Uniform(0.5, 5);
        const double timeScale = maker.Uniform(0.5, 2);
        animator.SetTiming(totalTime, timeScale);

        TestPose start;
        ASSERT_TRUE(animator.CalculatePosition(0, start.X, start.Y, start.Rotation));
        ASSERT_TRUE(PointNear(start.X, start.Y, path.Start.X, path.Start.Y, 1e-9));

        double wallTime = 0.0;
        const TestPose end = RunToTheEnd(type, animator, maker, start, wallTime);
        EXPECT_TRUE(PointNear(end.X, end.Y, path.End.X, path.End.Y, 1e-9)) << "forward run end";
        EXPECT_EQ(animator.GetCurrentTime(), totalTime);
        EXPECT_NEAR(wallTime, totalTime / timeScale, 1e-9);

        animator.SetReverse(true);
        const TestPose back = RunToTheEnd(type, animator, maker, end, wallTime);
        EXPECT_TRUE(PointNear(back.X, back.Y, path.Start.X, path.Start.Y, 1e-9)) << "reverse run end";
        EXPECT_EQ(animator.GetCurrentTime(), 0.0);
        EXPECT_NEAR(wallTime, totalTime / timeScale, 1e-9);
        EXPECT_TRUE(PoseNear(back, start, 1e-9)) << "the reverse run must end in the starting pose";

        // The waypoints of the whole run, each way.
        std::vector<std::int32_t> forward, backward;
        for (std::int32_t k = 1; k <= static_cast<std::int32_t>(path.Segments.size()); ++k) {
            forward.push_back(k);
            backward.insert(backward.begin(), k - 1);
        }
        EXPECT_EQ(animator.GetCrossedWaypoints(0, 1), forward);
        EXPECT_EQ(animator.GetCrossedWaypoints(1, 0), backward);
    }
}

std::string TypeName(const testing::TestParamInfo<TPathType>& info) {
    static const char* const kNames[] = {"Line", "Polyline", "Circle", "Ellipse", "Arc", "Bezier"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(PathAnimator, PathProperties,
                         testing::Values(TPathType::ptLine, TPathType::ptPolyline, TPathType::ptCircle,
                                         TPathType::ptEllipse, TPathType::ptArc, TPathType::ptBezier),
                         TypeName);

}  // namespace
