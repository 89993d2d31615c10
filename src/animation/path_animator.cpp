#include "animation/path_animator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "animation/path_geometry.h"

namespace Kel::PathAnimation {

namespace {

// The first k in [first, last) for which `holds` is false, `holds` being
// true up to some k and false after it. Written out rather than through a
// ranges algorithm over an iota view, which not every compiler we build
// with (clang 14 over libstdc++ 12, used for fuzzing) accepts.
template <class Predicate>
std::size_t PartitionPoint(std::size_t first, std::size_t last, Predicate holds) {
    while (first < last) {
        const std::size_t middle = first + (last - first) / 2;
        if (holds(middle)) first = middle + 1;
        else last = middle;
    }
    return first;
}

constexpr const char* kTotalTimeNotPositive = "TotalTime must be greater than zero";
constexpr const char* kTimeScaleNotPositive = "TimeScale must be greater than zero";
constexpr const char* kProgressOutOfRange = "Progress must be between zero and one";
constexpr const char* kDeltaTimeNegative = "DeltaTime must be zero or greater";

// Over the last hundredth of a Bézier segment the heading turns from the
// segment's end tangent to the next segment's start tangent, so a corner
// between curves does not snap the heading round in one frame.
constexpr double kCornerBlendStart = 0.99;

// Written so that NaN is rejected too.
bool IsProgress(double Value) {
    return Value >= 0.0 && Value <= 1.0;
}

}  // namespace

void TPathAnimator::SetPath(TPathType PathType, std::vector<TPathSegment> Segments) {
    FPathType = PathType;
    FPathSegments = std::move(Segments);
    CalculateLengths();
}

void TPathAnimator::CalculateLengths() {
    const std::size_t count = FPathSegments.size();
    FPathLength = 0.0;
    FTotalTimeWeight = 0.0;
    FSegmentLengths.resize(count);
    FSegmentTimeWeights.resize(count);
    FCumulativeTimeWeights.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TPathSegment& segment = FPathSegments[i];
        const double length = SegmentLength(FPathType, segment);
        const double weight = length / EffectiveSpeedFactor(segment);
        FSegmentLengths[i] = length;
        FSegmentTimeWeights[i] = weight;
        FPathLength += length;
        FTotalTimeWeight += weight;
        FCumulativeTimeWeights[i] = FTotalTimeWeight;
    }
}

void TPathAnimator::SetTiming(double TotalTime, double TimeScale) {
    if (!(TotalTime > 0.0)) {
        throw EPathArgumentOutOfRange(kTotalTimeNotPositive);
    }
    if (!(TimeScale > 0.0)) {
        throw EPathArgumentOutOfRange(kTimeScaleNotPositive);
    }
    const double progress = GetProgress();
    FTotalTime = TotalTime;
    FTimeScale = TimeScale;
    FCurrentTime = progress * TotalTime;
}

void TPathAnimator::UpdateTimeScale(double NewScale) {
    if (!(NewScale > 0.0)) {
        throw EPathArgumentOutOfRange(kTimeScaleNotPositive);
    }
    FTimeScale = NewScale;
}

void TPathAnimator::Reset() noexcept {
    FCurrentTime = FReverse ? FTotalTime : 0.0;
}

double TPathAnimator::GetProgress() const noexcept {
    if (!(FTotalTime > 0.0)) {
        return 0.0;
    }
    return std::min(1.0, FCurrentTime / FTotalTime);
}

double TPathAnimator::GetPathProgress() const noexcept {
    return ApplyEasing(FEasing, GetProgress());
}

void TPathAnimator::SetEasing(TPathEasing Value) {
    const double pathProgress = GetPathProgress();
    FEasing = Value;
    if (FTotalTime > 0.0) {
        FCurrentTime = InverseEasing(FEasing, pathProgress) * FTotalTime;
    }
}

std::size_t TPathAnimator::SegmentAtWeight(double W) const {
    // Cumulative weights never decrease, so the first segment whose
    // cumulative weight reaches W is found by bisection; the last segment
    // takes everything beyond the others.
    const auto last = FCumulativeTimeWeights.end() - 1;
    return static_cast<std::size_t>(std::lower_bound(FCumulativeTimeWeights.begin(), last, W) -
                                    FCumulativeTimeWeights.begin());
}

bool TPathAnimator::CalculatePosition(double Time, double& X, double& Y, double& Rotation) const {
    if (!(FTotalTime > 0.0) || !(FTotalTimeWeight > 0.0) || !(Time >= 0.0 && Time <= FTotalTime) ||
        FPathSegments.empty()) {
        return false;
    }
    const double w = ApplyEasing(FEasing, Time / FTotalTime) * FTotalTimeWeight;
    const std::size_t i = SegmentAtWeight(w);
    const double before = i == 0 ? 0.0 : FCumulativeTimeWeights[i - 1];
    const TPathSegment& segment = FPathSegments[i];
    double t = std::clamp((w - before) / FSegmentTimeWeights[i], 0.0, 1.0);
    t = DistanceAdjustedParameter(FPathType, segment, FSegmentLengths[i], t);

    TPathPose pose = SegmentPose(FPathType, segment, t);
    if (FPathType == TPathType::ptBezier && t > kCornerBlendStart && i + 1 < FPathSegments.size()) {
        double r0 = BezierRotation(segment, 1.0);
        double r1 = BezierRotation(FPathSegments[i + 1], 0.0);
        while (std::abs(r1 - r0) > std::numbers::pi) {
            (r0 < r1 ? r0 : r1) += 2.0 * std::numbers::pi;
        }
        pose.Rotation = r0 + (r1 - r0) * (t - kCornerBlendStart) / (1.0 - kCornerBlendStart);
    }
    X = pose.X;
    Y = pose.Y;
    Rotation = pose.Rotation;
    return true;
}

bool TPathAnimator::Update(double DeltaTime, double& X, double& Y, double& Rotation) {
    double remaining = 0.0;
    return Update(DeltaTime, X, Y, Rotation, remaining);
}

bool TPathAnimator::Update(double DeltaTime, double& X, double& Y, double& Rotation,
                           double& RemainingDelta) {
    RemainingDelta = 0.0;
    if (!(DeltaTime >= 0.0)) {
        throw EPathArgumentOutOfRange(kDeltaTimeNegative);
    }
    if (!FReverse) {
        const double left = (FTotalTime - FCurrentTime) / FTimeScale;
        if (DeltaTime >= left) {
            FCurrentTime = FTotalTime;
            RemainingDelta = DeltaTime - left;
            CalculatePosition(FCurrentTime, X, Y, Rotation);
            return false;
        }
        // A step just short of the end must not round past it.
        FCurrentTime = std::min(FTotalTime, FCurrentTime + DeltaTime * FTimeScale);
    } else {
        const double left = FCurrentTime / FTimeScale;
        if (DeltaTime >= left) {
            FCurrentTime = 0.0;
            RemainingDelta = DeltaTime - left;
            CalculatePosition(FCurrentTime, X, Y, Rotation);
            return false;
        }
        FCurrentTime = std::max(0.0, FCurrentTime - DeltaTime * FTimeScale);
    }
    return CalculatePosition(FCurrentTime, X, Y, Rotation);
}

bool TPathAnimator::Seek(double Progress, double& X, double& Y, double& Rotation) {
    if (!IsProgress(Progress)) {
        throw EPathArgumentOutOfRange(kProgressOutOfRange);
    }
    if (!(FTotalTime > 0.0)) {
        return false;
    }
    FCurrentTime = InverseEasing(FEasing, Progress) * FTotalTime;
    return CalculatePosition(FCurrentTime, X, Y, Rotation);
}

double TPathAnimator::WaypointProgress(std::size_t K) const {
    if (K == 0) {
        return 0.0;
    }
    if (K >= FPathSegments.size()) {
        return 1.0;
    }
    return FCumulativeTimeWeights[K - 1] / FTotalTimeWeight;
}

std::vector<std::int32_t> TPathAnimator::GetCrossedWaypoints(double FromProgress,
                                                              double ToProgress) const {
    if (!IsProgress(FromProgress) || !IsProgress(ToProgress)) {
        throw EPathArgumentOutOfRange(kProgressOutOfRange);
    }
    std::vector<std::int32_t> crossed;
    const std::size_t count = FPathSegments.size();
    if (count == 0 || FromProgress == ToProgress) {
        return crossed;
    }
    const double e0 = ApplyEasing(FEasing, FromProgress);
    const double e1 = ApplyEasing(FEasing, ToProgress);

    // Waypoint positions never decrease with k, so each bound of the listed
    // range is found by bisection rather than by testing every waypoint.
    if (e1 > e0) {
        // k = 1..n with e0 < b(k) <= e1, ascending.
        const std::size_t from = PartitionPoint(1, count + 1, [&](std::size_t k) { return WaypointProgress(k) <= e0; });
        const std::size_t to = PartitionPoint(1, count + 1, [&](std::size_t k) { return WaypointProgress(k) <= e1; });
        for (std::size_t k = from; k < to; ++k) crossed.push_back(static_cast<std::int32_t>(k));
    } else {
        // k = n-1..0 with e1 <= b(k) < e0, descending.
        const std::size_t from = PartitionPoint(0, count, [&](std::size_t k) { return WaypointProgress(k) < e1; });
        const std::size_t to = PartitionPoint(0, count, [&](std::size_t k) { return WaypointProgress(k) < e0; });
        for (std::size_t k = to; k > from;) crossed.push_back(static_cast<std::int32_t>(--k));
    }
    return crossed;
}

}  // namespace Kel::PathAnimation
