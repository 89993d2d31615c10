#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "animation/path_easing.h"
#include "animation/path_errors.h"
#include "animation/path_types.h"
#include "core/export.h"

namespace Kel::PathAnimation {

// Moves a point along a path of segments of one kind over a total time and
// reports its position and heading at any moment. Time runs forward or in
// reverse, scaled by a time scale; an easing shapes how linear time progress
// becomes progress along the path, and each segment's share of the time is
// its length divided by its speed factor.
//
// The animator owns copies of its segments and the lengths and weights
// derived from them; copying an animator copies all of it, including the
// current time, and the copies run independently. It is not synchronised:
// use one animator from one thread at a time.
//
// An animator reports nothing (false) until it has both a path (SetPath) and
// a positive total time (SetTiming). Out-of-range arguments raise
// EPathArgumentOutOfRange before anything is changed.
class LAVIX_API TPathAnimator {
public:
    TPathAnimator() = default;

    // Stores the path and recomputes every segment's length and time weight.
    // The current time is kept.
    void SetPath(TPathType PathType, std::vector<TPathSegment> Segments);

    // Sets the total time and the time scale (both > 0), keeping the linear
    // progress of the run.
    void SetTiming(double TotalTime, double TimeScale);
    // Sets the time scale (> 0) only.
    void UpdateTimeScale(double NewScale);

    double GetTimeScale() const noexcept { return FTimeScale; }
    double GetPathLength() const noexcept { return FPathLength; }
    bool IsReverse() const noexcept { return FReverse; }
    TPathEasing GetEasing() const noexcept { return FEasing; }

    // Rewinds to the start of a run in the current direction.
    void Reset() noexcept;
    // Changes the direction only; the current time stays.
    void SetReverse(bool Value) noexcept { FReverse = Value; }

    // Linear progress of the run in [0, 1]; 0 without a positive total time.
    double GetProgress() const noexcept;
    // Eased progress along the path.
    double GetPathProgress() const noexcept;
    // Changes the easing so that the point stays where it is: the current
    // time moves to match the previous path progress.
    void SetEasing(TPathEasing Value);

    // Position (path coordinates) and heading (radians) at Time in
    // [0, total time]; false, with the outputs untouched, when the time is
    // outside that range or the animator has no path or timing.
    bool CalculatePosition(double Time, double& X, double& Y, double& Rotation) const;

    // Advances by DeltaTime (>= 0) of wall-clock time, scaled by the time
    // scale, and reports the new position. Returns false when this step
    // reaches the end of the run (the start, in reverse); RemainingDelta is
    // then the part of DeltaTime that was not needed.
    bool Update(double DeltaTime, double& X, double& Y, double& Rotation);
    bool Update(double DeltaTime, double& X, double& Y, double& Rotation, double& RemainingDelta);

    // Jumps to the time at which the eased path progress is Progress (in
    // [0, 1]) and reports the position there. False, changing nothing,
    // without a positive total time.
    bool Seek(double Progress, double& X, double& Y, double& Rotation);

    // Waypoint k is the start of segment k (k = 0 is the start of the path,
    // k = segment count its end). Lists the waypoints passed when the linear
    // progress moves from FromProgress to ToProgress (both in [0, 1]), in the
    // order they are passed. A waypoint is passed when it is reached, not when
    // it is left: forward runs never list 0, backward runs never list the end.
    std::vector<std::int32_t> GetCrossedWaypoints(double FromProgress, double ToProgress) const;

    // Read-only views of the stored path, timing and derived values.
    TPathType GetPathType() const noexcept { return FPathType; }
    std::span<const TPathSegment> GetSegments() const noexcept { return FPathSegments; }
    double GetTotalTime() const noexcept { return FTotalTime; }
    double GetCurrentTime() const noexcept { return FCurrentTime; }
    std::span<const double> GetSegmentLengths() const noexcept { return FSegmentLengths; }
    std::span<const double> GetSegmentTimeWeights() const noexcept { return FSegmentTimeWeights; }
    std::span<const double> GetCumulativeTimeWeights() const noexcept { return FCumulativeTimeWeights; }
    double GetTotalTimeWeight() const noexcept { return FTotalTimeWeight; }

private:
    void CalculateLengths();
    // The segment that time weight W falls in: the first whose cumulative
    // weight reaches W, or the last.
    std::size_t SegmentAtWeight(double W) const;
    // Eased progress at which waypoint K lies.
    double WaypointProgress(std::size_t K) const;

    TPathType FPathType = TPathType::ptLine;
    std::vector<TPathSegment> FPathSegments;
    double FTotalTime = 0.0;
    double FTimeScale = 1.0;
    double FCurrentTime = 0.0;
    std::vector<double> FSegmentLengths;
    std::vector<double> FSegmentTimeWeights;
    std::vector<double> FCumulativeTimeWeights;
    double FPathLength = 0.0;
    double FTotalTimeWeight = 0.0;
    bool FReverse = false;
    TPathEasing FEasing = TPathEasing::peLinear;
};

}  // namespace Kel::PathAnimation
