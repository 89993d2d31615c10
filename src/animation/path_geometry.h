#pragma once

#include "animation/path_types.h"
#include "core/export.h"

namespace Kel::PathAnimation {

// Ellipse and Bézier segments are measured, and walked at constant speed, as
// a polyline of this many chords between equally spaced parameters.
inline constexpr int kChordCount = 48;

// No segment is shorter than this, so a path with segments always has a
// positive total weight and a time can always be mapped onto it.
inline constexpr double kMinSegmentLength = 0.000001;

// Where a segment puts the moving point and which way it heads (radians,
// counter-clockwise from the +X axis).
struct TPathPose {
    double X = 0.0;
    double Y = 0.0;
    double Rotation = 0.0;
};

LAVIX_API double DegreesToRadians(double Degrees);

// The segment's SpeedFactor, or 1 when that is not a positive finite number.
LAVIX_API double EffectiveSpeedFactor(const TPathSegment& Segment);

// Angle in radians at parameter U of an arc or ellipse segment, running from
// StartAngle to EndAngle. An ellipse whose two angles are equal is a full
// turn; an arc with equal angles has no sweep.
LAVIX_API double SegmentAngle(TPathType PathType, const TPathSegment& Segment, double U);

// The cubic Bézier StartPoint, ControlPoint1, ControlPoint2, EndPoint at T,
// its derivative there, and the direction of that derivative.
LAVIX_API TPoint2D BezierPoint(const TPathSegment& Segment, double T);
LAVIX_API TPoint2D BezierTangent(const TPathSegment& Segment, double T);
LAVIX_API double BezierRotation(const TPathSegment& Segment, double T);

// Length of one segment, never below kMinSegmentLength. Circles and arcs are
// exact; ellipses and Béziers are the length of their kChordCount chords.
LAVIX_API double SegmentLength(TPathType PathType, const TPathSegment& Segment);

// For ellipse and Bézier segments, turns the fraction T of the segment's
// length into the curve parameter that lies that far along its chords, so that
// the point moves at constant speed. Any other type, and T outside (0, 1),
// come back unchanged. Length is the segment's SegmentLength.
LAVIX_API double DistanceAdjustedParameter(TPathType PathType, const TPathSegment& Segment,
                                           double Length, double T);

// Position and heading on one segment at curve parameter T in [0, 1] (already
// distance-adjusted where that applies). Circles start at angle 0 whatever
// their StartAngle.
LAVIX_API TPathPose SegmentPose(TPathType PathType, const TPathSegment& Segment, double T);

}  // namespace Kel::PathAnimation
