/*
 * Computes length, position and heading on single path segments. Lines, circles and arcs use
 * closed forms; ellipses and Béziers are sampled at kChordCount + 1 equally spaced parameters, and
 * the summed chords serve both as their length and as the table DistanceAdjustedParameter walks to
 * turn a length fraction into the curve parameter that SegmentPose then evaluates.
 */
#include "animation/path_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kel::PathAnimation {

namespace {

double Distance(const TPoint2D& A, const TPoint2D& B) {
    const double dx = B.X - A.X;
    const double dy = B.Y - A.Y;
    return std::sqrt(dx * dx + dy * dy);
}

// The ellipse is centred at StartPoint with radii Radius and RadiusY; because the angle comes from
// SegmentAngle, equal start and end angles trace a full turn.
TPoint2D EllipsePoint(const TPathSegment& Segment, double U) {
    const double angle = SegmentAngle(TPathType::ptEllipse, Segment, U);
    return {Segment.StartPoint.X + Segment.Radius * std::cos(angle),
            Segment.StartPoint.Y + Segment.RadiusY * std::sin(angle)};
}

bool IsChordMeasured(TPathType PathType) {
    return PathType == TPathType::ptEllipse || PathType == TPathType::ptBezier;
}

// Point number K of the chord polyline of an ellipse or Bézier segment.
TPoint2D ChordPoint(TPathType PathType, const TPathSegment& Segment, int K) {
    const double u = static_cast<double>(K) / kChordCount;
    return PathType == TPathType::ptEllipse ? EllipsePoint(Segment, u) : BezierPoint(Segment, u);
}

double ChordLength(TPathType PathType, const TPathSegment& Segment) {
    double sum = 0.0;
    TPoint2D previous = ChordPoint(PathType, Segment, 0);
    for (int k = 1; k <= kChordCount; ++k) {
        const TPoint2D next = ChordPoint(PathType, Segment, k);
        sum += Distance(previous, next);
        previous = next;
    }
    return sum;
}

}  // namespace

double DegreesToRadians(double Degrees) {
    return Degrees * std::numbers::pi / 180.0;
}

double EffectiveSpeedFactor(const TPathSegment& Segment) {
    const double speed = Segment.SpeedFactor;
    // A zero, negative, NaN or infinite speed falls back to 1, so length divided by speed stays
    // positive and finite.
    return speed > 0.0 && std::isfinite(speed) ? speed : 1.0;
}

double SegmentAngle(TPathType PathType, const TPathSegment& Segment, double U) {
    const double a0 = Segment.StartAngle;
    double a1 = Segment.EndAngle;
    // Only ellipses treat equal angles as a full 360° turn; an arc with equal angles stays at its
    // start angle for every U.
    if (PathType == TPathType::ptEllipse && a0 == a1) {
        a1 = a0 + 360.0;
    }
    return DegreesToRadians(a0 + (a1 - a0) * U);
}

TPoint2D BezierPoint(const TPathSegment& Segment, double T) {
    const double s = 1.0 - T;
    // Bernstein weights: at T = 0 only b0 is 1 (StartPoint), at T = 1 only b3 (EndPoint), and the
    // four always sum to 1.
    const double b0 = s * s * s;
    const double b1 = 3.0 * s * s * T;
    const double b2 = 3.0 * s * T * T;
    const double b3 = T * T * T;
    const TPathSegment& g = Segment;
    return {b0 * g.StartPoint.X + b1 * g.ControlPoint1.X + b2 * g.ControlPoint2.X + b3 * g.EndPoint.X,
            b0 * g.StartPoint.Y + b1 * g.ControlPoint1.Y + b2 * g.ControlPoint2.Y + b3 * g.EndPoint.Y};
}

TPoint2D BezierTangent(const TPathSegment& Segment, double T) {
    const double s = 1.0 - T;
    // Weights of the derivative on the differences of consecutive control points; at T = 0 the
    // tangent is 3 × (ControlPoint1 − StartPoint).
    const double c0 = 3.0 * s * s;
    const double c1 = 6.0 * s * T;
    const double c2 = 3.0 * T * T;
    const TPathSegment& g = Segment;
    return {c0 * (g.ControlPoint1.X - g.StartPoint.X) + c1 * (g.ControlPoint2.X - g.ControlPoint1.X) +
                c2 * (g.EndPoint.X - g.ControlPoint2.X),
            c0 * (g.ControlPoint1.Y - g.StartPoint.Y) + c1 * (g.ControlPoint2.Y - g.ControlPoint1.Y) +
                c2 * (g.EndPoint.Y - g.ControlPoint2.Y)};
}

double BezierRotation(const TPathSegment& Segment, double T) {
    const TPoint2D tangent = BezierTangent(Segment, T);
    return std::atan2(tangent.Y, tangent.X);
}

double SegmentLength(TPathType PathType, const TPathSegment& Segment) {
    double length = 0.0;
    switch (PathType) {
        case TPathType::ptCircle:
            length = 2.0 * std::numbers::pi * std::abs(Segment.Radius);
            break;
        case TPathType::ptArc:
            length = std::abs(DegreesToRadians(Segment.EndAngle - Segment.StartAngle) * Segment.Radius);
            break;
        case TPathType::ptEllipse:
        case TPathType::ptBezier:
            length = ChordLength(PathType, Segment);
            break;
        case TPathType::ptLine:
        case TPathType::ptPolyline:
            length = Distance(Segment.StartPoint, Segment.EndPoint);
            break;
    }
    // The floor gives degenerate segments (zero radius, coincident points) a small positive length
    // and so a positive time weight.
    return std::max(kMinSegmentLength, length);
}

double DistanceAdjustedParameter(TPathType PathType, const TPathSegment& Segment, double Length,
                                 double T) {
    // Other types already move at constant speed in their parameter, and the ends 0 and 1 map to
    // themselves, so only interior ellipse and Bézier parameters need the walk.
    if (!IsChordMeasured(PathType) || !(T > 0.0 && T < 1.0)) {
        return T;
    }
    const double target = T * Length;
    double sum = 0.0;
    TPoint2D previous = ChordPoint(PathType, Segment, 0);
    for (int k = 1; k <= kChordCount; ++k) {
        const TPoint2D next = ChordPoint(PathType, Segment, k);
        const double d = Distance(previous, next);
        // Stops at the chord where the running length first reaches the target and interpolates
        // inside it; with 48 equal chords and T = 0.5 the target is 24 chords, reached at k = 24,
        // giving (23 + 1) / 48 = 0.5.
        if (sum + d >= target) {
            if (d > 0.0) {
                return ((k - 1) + (target - sum) / d) / kChordCount;
            }
            // A zero-length chord returns its end parameter instead of dividing by zero.
            return static_cast<double>(k) / kChordCount;
        }
        sum += d;
        previous = next;
    }
    // Reached when Length exceeds the chord sum, for example after the kMinSegmentLength floor or
    // through rounding.
    return 1.0;
}

TPathPose SegmentPose(TPathType PathType, const TPathSegment& Segment, double T) {
    const TPoint2D& c = Segment.StartPoint;
    switch (PathType) {
        case TPathType::ptCircle: {
            // A circle is always one counter-clockwise turn from angle 0; its heading is the
            // radius direction turned a quarter turn.
            const double theta = 2.0 * std::numbers::pi * T;
            return {c.X + Segment.Radius * std::cos(theta), c.Y + Segment.Radius * std::sin(theta),
                    theta + std::numbers::pi / 2.0};
        }
        case TPathType::ptArc:
        case TPathType::ptEllipse: {
            const double theta = SegmentAngle(PathType, Segment, T);
            const double rx = Segment.Radius;
            const double ry = PathType == TPathType::ptEllipse ? Segment.RadiusY : Segment.Radius;
            // Example: rx = ry = 1 at θ = 0 with a positive sweep gives heading atan2(1, 0) = π/2;
            // a negative sweep turns it to −π/2.
            double sweep = Segment.EndAngle - Segment.StartAngle;
            // A zero sweep counts as positive, so an ellipse full turn heads counter-clockwise.
            if (sweep == 0.0) {
                sweep = 1.0;
            }
            // The derivative of the point with respect to the angle, turned by
            // the sign of the sweep so the heading follows the direction of travel.
            return {c.X + rx * std::cos(theta), c.Y + ry * std::sin(theta),
                    std::atan2(ry * std::cos(theta) * sweep, -rx * std::sin(theta) * sweep)};
        }
        case TPathType::ptBezier: {
            const TPoint2D p = BezierPoint(Segment, T);
            return {p.X, p.Y, BezierRotation(Segment, T)};
        }
        case TPathType::ptLine:
        case TPathType::ptPolyline:
            break;
    }
    const TPoint2D& a = Segment.StartPoint;
    const TPoint2D& b = Segment.EndPoint;
    return {a.X + (b.X - a.X) * T, a.Y + (b.Y - a.Y) * T, std::atan2(b.Y - a.Y, b.X - a.X)};
}

}  // namespace Kel::PathAnimation
