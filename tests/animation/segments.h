#pragma once

#include "animation/path_types.h"

// Short constructors for the segments the tests build paths from.
namespace Kel::Testing::Segments {

using Kel::PathAnimation::TPathSegment;
using Kel::PathAnimation::TPoint2D;

inline TPathSegment Line(double x0, double y0, double x1, double y1, double speed = 1.0) {
    TPathSegment s;
    s.StartPoint = {x0, y0};
    s.EndPoint = {x1, y1};
    s.SpeedFactor = speed;
    return s;
}

inline TPathSegment Circle(double cx, double cy, double radius, double startAngle = 0.0) {
    TPathSegment s;
    s.StartPoint = {cx, cy};
    s.Radius = radius;
    s.StartAngle = startAngle;
    return s;
}

inline TPathSegment Arc(double cx, double cy, double radius, double startAngle, double endAngle) {
    TPathSegment s;
    s.StartPoint = {cx, cy};
    s.Radius = radius;
    s.StartAngle = startAngle;
    s.EndAngle = endAngle;
    return s;
}

inline TPathSegment Ellipse(double cx, double cy, double rx, double ry, double startAngle,
                            double endAngle) {
    TPathSegment s = Arc(cx, cy, rx, startAngle, endAngle);
    s.RadiusY = ry;
    return s;
}

inline TPathSegment Bezier(TPoint2D p0, TPoint2D p1, TPoint2D p2, TPoint2D p3) {
    TPathSegment s;
    s.StartPoint = p0;
    s.ControlPoint1 = p1;
    s.ControlPoint2 = p2;
    s.EndPoint = p3;
    return s;
}

// A Bézier that is the straight line from p0 to p3 with evenly spaced
// control points, so its parameter is proportional to distance.
inline TPathSegment StraightBezier(TPoint2D p0, TPoint2D p3) {
    return Bezier(p0, {p0.X + (p3.X - p0.X) / 3.0, p0.Y + (p3.Y - p0.Y) / 3.0},
                  {p0.X + 2.0 * (p3.X - p0.X) / 3.0, p0.Y + 2.0 * (p3.Y - p0.Y) / 3.0}, p3);
}

}  // namespace Kel::Testing::Segments
