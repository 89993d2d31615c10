#pragma once

#include <cstdint>

#include "core/point2d.h"

namespace Kel::PathAnimation {

using Kel::Types::TPoint2D;

// The kind of every segment of one animator. Hosts may store the ordinals,
// so new kinds are appended, never inserted.
enum class TPathType : std::uint8_t {
    ptLine,
    ptPolyline,
    ptCircle,
    ptEllipse,
    ptArc,
    ptBezier,
};

// How linear time progress is shaped into progress along the path.
// Append-only, like TPathType.
enum class TPathEasing : std::uint8_t {
    peLinear,
    peEaseIn,
    peEaseOut,
    peEaseInOut,
    peSmoothStep,
};

// One piece of a path. Which fields matter depends on the path type:
// lines use StartPoint and EndPoint; Béziers add the two control points;
// circles, ellipses and arcs take their centre from StartPoint, their radii
// from Radius (and RadiusY for ellipses) and their sweep, in degrees, from
// StartAngle to EndAngle.
struct TPathSegment {
    TPoint2D StartPoint;
    TPoint2D EndPoint;
    TPoint2D ControlPoint1;
    TPoint2D ControlPoint2;
    double Radius = 0.0;
    double RadiusY = 0.0;
    double StartAngle = 0.0;
    double EndAngle = 0.0;
    // Relative speed of this segment; a value that is not a positive finite
    // number counts as 1.
    double SpeedFactor = 1.0;
};

}  // namespace Kel::PathAnimation
