#pragma once

// TDraw2D: plane geometry on points, segments, circles, ellipses, arcs and
// rectangles. A stateless set of static operations; nothing here owns data,
// and only PoligonParalel allocates (the array it returns).
//
// Conventions shared by every operation:
// - Integer coordinates are base units (micrometres); float overloads work in
//   whatever unit the caller passes. Arithmetic is done in floating point and
//   rounded results go to the nearest integer, halves to even.
// - y grows downward. Free angles are radians from atan2(dy, dx) in that
//   frame, so a growing angle turns clockwise on screen; "ClockWise" marks an
//   arc whose angle grows from start to end, and such an arc has a positive
//   sweep.
// - Nothing raises and nothing returns NaN: impossible constructions
//   (collinear points, parallel lines, zero lengths, no root ahead) answer
//   false or a count of 0. Output parameters are written only where the
//   operation's comment says so.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/enums.h"
#include "core/export.h"
#include "core/geometry/rect_f.h"
#include "core/point2d.h"
#include "core/points.h"
#include "core/rect.h"

namespace Kel::Utils {

// The four corners of a rectangle of a given width around a segment: for a
// segment P1-P2 with unit normal n scaled to half the width, P1 + n, P2 + n,
// P2 - n, P1 - n; for a point, the axis-aligned square around it.
struct TSlotPolygon {
    std::array<Types::TPoint2D, 4> Corners{};
};

class LAVIX_API TDraw2D {
public:
    using int64 = std::int64_t;
    using int32 = std::int32_t;

    TDraw2D() = delete;

    // ---- Measures and products -------------------------------------------

    // Exact for axis-aligned pairs, otherwise the rounded Euclidean distance.
    static int64 Distance(int64 x1, int64 y1, int64 x2, int64 y2) noexcept;
    // Distance from P to the infinite line through (x1, y1)-(x2, y2), with
    // integer division (truncated); 0 for a zero-length line.
    static int64 DistancePointToLine(int64 px, int64 py, int64 x1, int64 y1, int64 x2,
                                     int64 y2) noexcept;
    // Square root truncated toward zero; 0 for a negative value.
    static int64 Int64Sqrt(int64 aValue) noexcept;
    // Saturates at the int64 range instead of overflowing.
    static int64 DotProduct(int64 ax, int64 ay, int64 bx, int64 by) noexcept;
    static double Magnitude(double x, double y) noexcept;
    // (x2 - x1)(y3 - y1) - (y2 - y1)(x3 - x1).
    static double CrossProduct(double x1, double y1, double x2, double y2, double x3,
                               double y3) noexcept;
    // (y1 - y2, x2 - x1).
    static Types::TKELPto64 VectorPerpendicular(int64 x1, int64 y1, int64 x2, int64 y2) noexcept;
    static Types::TKELSPoint VectorPerpendicular(float x1, float y1, float x2, float y2) noexcept;
    // Its sign tells on which side of the directed line P1->P2 the point P lies.
    static int64 PointSide(int64 x1, int64 y1, int64 x2, int64 y2, int64 px, int64 py) noexcept;
    // Degrees (0 ... 180) at (x2, y2) between the directions to P1 and to P3;
    // 0 when either direction has zero length.
    static double AnglePointToLine(double x1, double y1, double x2, double y2, double x3,
                                   double y3) noexcept;
    // The smaller angle between two directions: |a - b| folded to at most pi.
    static double AngleDiff(double a, double b) noexcept;
    // aEnd - aStart, plus 2 pi when negative.
    static double SweepCCW(double aStart, double aEnd) noexcept;
    // The arc's non-negative sweep in its own direction.
    static double ArcSweep(double aStartAng, double aEndAng, bool aClockWise) noexcept;
    // How far, in radians along the arc, ang lies from the start (endAng unused).
    static double ArcParam(double startAng, double endAng, bool aClockWise, double ang) noexcept;
    // Into [0, 2 pi]; 2 pi itself is kept. A non-finite angle gives 0.
    static double NormalizeAngle(double a) noexcept;

    // ---- Point tests -------------------------------------------------------

    // Distance from the pointer to the closed segment is at most gap.
    static bool PointInLine(int64 x1, int64 y1, int64 x2, int64 y2, int32 posX, int32 posY,
                            int32 gap) noexcept;
    static bool PointOnSegment(int64 px, int64 py, int64 aSX, int64 aSY, int64 aEX, int64 aEY,
                               double aTol) noexcept;
    // Distance to the centre <= r + gap.
    static bool PointInCircle(int64 cx, int64 cy, int64 r, int64 posX, int64 posY,
                              int64 gap) noexcept;
    // r - gap <= distance to the centre <= r + gap.
    static bool PointOnCircle(int64 cx, int64 cy, int64 r, int64 posX, int64 posY,
                              int64 gap) noexcept;
    // Inside or on the axis-aligned ellipse. A zero radius makes the ellipse a
    // segment along the other axis (or the centre alone when both are zero).
    static bool PointInEllipse(int64 cx, int64 cy, int64 rx, int64 ry, int64 posX,
                               int64 posY) noexcept;
    // In the band of width gap (split as gap div 2 on each side) round the ellipse.
    static bool PointOnEllipse(int64 cx, int64 cy, int64 rx, int64 ry, int64 posX, int64 posY,
                               int64 gap) noexcept;
    // On the ring r +- aGap and within an arc given by its start and a
    // NEGATIVE sweep (radians): start >= angle >= start + sweep.
    static bool PointInArc(int64 cx, int64 cy, int64 r, int64 posX, int64 posY, int64 aGap,
                           double dgAngStart, double dgAngSweep) noexcept;
    // One of the 101 samples t = 0, 0.01 ... 1 lies strictly closer than gap.
    static bool PointInBezier(int64 x0, int64 y0, int64 x1, int64 y1, int64 x2, int64 y2,
                              int64 x3, int64 y3, int64 posX, int64 posY, int64 gap) noexcept;
    // Strictly inside the square of half-side gap about (x, y).
    static bool CursorOnPos(int32 x, int32 y, int32 posX, int32 posY, int32 gap) noexcept;
    static bool CursorOnPosS(int32 x, int32 y, int32 gap, float posX, float posY) noexcept;
    // P lies above the line (smaller y); for a vertical line, to its right.
    static bool PosPoint(int32 x1, int32 y1, int32 x2, int32 y2, int32 px, int32 py) noexcept;
    // All three folded into [-pi, pi); the arc runs from initial growing to final.
    static bool IsAngleWithinArc(double angle, double initialAngle, double finalAngle) noexcept;
    // Start and end are put in order first (inverting the flag when swapped).
    static bool ArcContainsAngle(double angStart, double angEnd, double angFind,
                                 bool ClockWise) noexcept;

    // ---- Area tests (rectangles inclusive on all sides, either corner order) --

    static bool RectangleIntersectLine(int64 x1, int64 y1, int64 x2, int64 y2,
                                       const Types::TKELRect& aRect) noexcept;
    // The arc runs from StartAngle growing to EndAngle.
    static bool ArcIntersectsRect(double CenterX, double CenterY, double Radius,
                                  double StartAngle, double EndAngle,
                                  const Types::TKELRect& Rect) noexcept;
    // The filled axis-aligned ellipse; negative radii give false.
    static bool EllipseIntersectsRect(int64 CenterX, int64 CenterY, double RadiusX,
                                      double RadiusY, const Types::TKELRect& Rect) noexcept;

    // ---- Intersections (infinite lines unless stated; outputs rounded) -------

    // Writes the crossing of the two lines whenever they are not parallel. With
    // Cross the crossing must lie within both segments' x and y ranges, and,
    // unless EndLine, must not be one of the four end points.
    static bool IntersectLines(int64 x1, int64 y1, int64 x2, int64 y2, int64 x3, int64 y3,
                               int64 x4, int64 y4, bool Cross, bool EndLine, int64& x,
                               int64& y) noexcept;
    // 0, 1 or 2 points of the line P1P2 on the circle; a miss by a few units
    // counts as a touch. One point is written to both outputs.
    static int LineCrossCircle(int64 p1x, int64 p1y, int64 p2x, int64 p2y, int64 cx, int64 cy,
                               int64 r, Types::TKELPto& aPoint1, Types::TKELPto& aPoint2) noexcept;
    // The same for an axis-aligned ellipse; 0 when a radius is 0.
    static int LineCrossEllipse(int64 p1x, int64 p1y, int64 p2x, int64 p2y, int64 cx, int64 cy,
                                int32 rx, int32 ry, Types::TKELPto& aPoint1,
                                Types::TKELPto& aPoint2) noexcept;
    // Crossings of the segment with the rectangle's sides, duplicates dropped.
    static int LineCrossRect(int64 p1x, int64 p1y, int64 p2x, int64 p2y, int64 rx1, int64 ry1,
                             int64 rx2, int64 ry2, Types::TKELPto& aPoint1,
                             Types::TKELPto& aPoint2) noexcept;
    // Tolerance 1 base unit; both outputs are written whenever the count is not 0.
    static int CircleCrossCircle(int64 c1x, int64 c1y, int64 r1, int64 c2x, int64 c2y, int64 r2,
                                 Types::TKELPto& aPoint1, Types::TKELPto& aPoint2) noexcept;
    // Tolerance 5 units, unrounded.
    static int CircleCircleIntersections(double c1x, double c1y, double r1, double c2x,
                                         double c2y, double r2, double& px1, double& py1,
                                         double& px2, double& py2) noexcept;
    // Foot of the perpendicular from P on the line; false for a zero-length
    // line, for P on an axis-parallel line, and with Cross for a foot outside
    // the segment's ranges.
    static bool LinePerpenFromPoint(int64 x1, int64 y1, int64 x2, int64 y2, int64 px, int64 py,
                                    bool Cross, int32& ix, int32& iy) noexcept;

    // ---- Circles and arcs through points -----------------------------------

    // Centre at the midpoint, radius rounded. Always true.
    static bool CircleTwoPoints(double x1, double y1, double x2, double y2, int64& cx, int64& cy,
                                int64& r) noexcept;
    static bool CircleTwoPoints(double x1, double y1, double x2, double y2, float& cx, float& cy,
                                float& r) noexcept;
    // The circumscribed circle; false (outputs untouched) for collinear points,
    // otherwise written and true when the rounded radius is positive.
    static bool CircleThreePoints(double x1, double y1, double x2, double y2, double x3,
                                  double y3, int64& cx, int64& cy, int64& r) noexcept;
    static bool CircleThreePoints(double x1, double y1, double x2, double y2, double x3,
                                  double y3, float& cx, float& cy, float& r) noexcept;
    // The arc from P1 through P2 to P3; false (outputs untouched) for collinear
    // points. The integer overload rounds centre and radius and measures the
    // angles from the rounded centre.
    static bool ArcThreePoints(int64 x1, int64 y1, int64 x2, int64 y2, int64 x3, int64 y3,
                               int64& cx, int64& cy, int64& r, double& angStart, double& angEnd,
                               double& angSweep, bool& ClockWise) noexcept;
    static bool ArcThreePoints(int64 x1, int64 y1, int64 x2, int64 y2, int64 x3, int64 y3,
                               float& cx, float& cy, float& r, double& angStart, double& angEnd,
                               double& angSweep, bool& ClockWise) noexcept;

    // ---- Parallels, offsets and equidistants --------------------------------

    // Both ends moved by distance along the unit normal (y1 - y2, x2 - x1);
    // false (nothing written) for distance 0 or a zero-length segment.
    static bool DrawParallelLine(int64 x1, int64 y1, int64 x2, int64 y2, int64 distance,
                                 int64& x1p, int64& y1p, int64& x2p, int64& y2p) noexcept;
    static bool DrawParallelLine(float x1, float y1, float x2, float y2, float distance,
                                 float& x1p, float& y1p, float& x2p, float& y2p) noexcept;
    // The parallel at Distance on the side of P; false (nothing written) for a
    // zero-length segment.
    static bool DrawParalLine(int64 x1, int64 y1, int64 x2, int64 y2, int64 px, int64 py,
                              int64 Distance, int64& x1p, int64& y1p, int64& x2p,
                              int64& y2p) noexcept;
    // The segment's midpoint moved by Distance along the normal; false
    // (nothing written) for a zero-length segment.
    static bool PosMidParal(int64 x1, int64 y1, int64 x2, int64 y2, int64 Distance, int64& aPosX,
                            int64& aPosY) noexcept;
    static bool PosMidParal(float x1, float y1, float x2, float y2, float Distance, float& aPosX,
                            float& aPosY) noexcept;
    // Points 0 ... high, each moved by aDist along the normal (-uy, ux) of its
    // outgoing edge u: to the edge's right as seen on screen (y down), to its
    // left when aIn. high is clamped to the array.
    static std::vector<Types::TKELPto> PoligonParalel(std::span<const Types::TKELPto> aPoints,
                                                      int high, int64 aDist, bool aIn);
    // The arc through P1, P2, P3 offset outward by aDist (inward when aIner):
    // three points at its start, middle and end on the new radius. False
    // (nothing written) for collinear points or an inward offset that reaches
    // the centre.
    static bool EquidistArc(int64 x1, int64 y1, int64 x2, int64 y2, int64 x3, int64 y3,
                            int64 aDist, bool aIner, int64& ox1, int64& oy1, int64& ox2,
                            int64& oy2, int64& ox3, int64& oy3) noexcept;
    // The arc through P1, P2, P3 offset by |aDist| toward the side point P:
    // each point moved along its own radius. Collinear points are written back
    // unchanged and give false; so does an offset that reaches the centre.
    static bool EquidistArc(int64 x1, int64 y1, int64 x2, int64 y2, int64 x3, int64 y3, int64 px,
                            int64 py, int64 aDist, int64& ox1, int64& oy1, int64& ox2,
                            int64& oy2, int64& ox3, int64& oy3) noexcept;
    // An arc by centre, radius and angles offset by |aDist| toward P: centre and
    // angles copied, radius changed. False (nothing written) when the new
    // radius would not be positive.
    static bool EquidistArc(int64 cx, int64 cy, int64 r, double angStart, double angEnd,
                            int64 px, int64 py, int64 aDist, int64& ocx, int64& ocy, int64& orad,
                            double& oAngStart, double& oAngEnd) noexcept;

    // ---- Terminator constructions (half-opening angle pi / n) ---------------

    // Barb ends of an arrow head with its tip at (x2, y2) on the line from
    // (x1, y1); false (nothing written) when arrowSize <= 0 or n is 0.
    static bool DrawArrow(int64 x1, int64 y1, int64 x2, int64 y2, int64 arrowSize, int64& x1p,
                          int64& y1p, int64& x2p, int64& y2p, float n) noexcept;
    static bool DrawArrow(float x1, float y1, float x2, float y2, float arrowSize, float& x1p,
                          float& y1p, float& x2p, float& y2p, float n) noexcept;
    // Tip at (x, y), direction a quarter turn (ag0 = 0, ag90 = -pi/2,
    // ag180 = pi, ag270 = pi/2) or an angle in radians.
    static bool DrawArrow(int64 x, int64 y, int64 arrowSize, Types::TKELAngle angle, int64& x1p,
                          int64& y1p, int64& x2p, int64& y2p, float n) noexcept;
    static bool DrawArrow(float x, float y, float arrowSize, float angle, float& x1p, float& y1p,
                          float& x2p, float& y2p, float n) noexcept;
    // Arrow head at (x2, y2) tangent to the circle about (x1, y1). False
    // (nothing written) only when n is 0.
    static bool DrawArrowArc(int64 x1, int64 y1, int64 x2, int64 y2, int64 arrowSize, int64& x1p,
                             int64& y1p, int64& x2p, int64& y2p, bool clockWise,
                             float n) noexcept;
    // Ticks through (x2, y2) at the line's angle + pi/4 (Left) or - pi/4 (Right).
    static void DrawLeft(int64 x1, int64 y1, int64 x2, int64 y2, int64 arrowSize, int64& x1p,
                         int64& y1p, int64& x2p, int64& y2p) noexcept;
    static void DrawLeft(float x1, float y1, float x2, float y2, float arrowSize, float& x1p,
                         float& y1p, float& x2p, float& y2p) noexcept;
    static void DrawRight(int64 x1, int64 y1, int64 x2, int64 y2, int64 arrowSize, int64& x1p,
                          int64& y1p, int64& x2p, int64& y2p) noexcept;
    static void DrawRight(float x1, float y1, float x2, float y2, float arrowSize, float& x1p,
                          float& y1p, float& x2p, float& y2p) noexcept;

    // ---- Rotations and placement -------------------------------------------

    // Corners turned by the quarter turn about Center, then normalised.
    static void Rotate(Types::TRectF& r, const Types::TKELSPoint& Center,
                       Types::TKELAngle Angle) noexcept;
    // The point turned by the quarter turn (ag90 is counter-clockwise on screen).
    static void RotatePoint(Types::TKELk& p, const Types::TKELk& Center,
                            Types::TKELAngle Angle) noexcept;
    static void RotatePoint(Types::TKELPto& p, const Types::TKELPto& Center,
                            Types::TKELAngle Angle) noexcept;
    // (x, y) turned by aAngle degrees about (aCx, aCy), in place.
    static void RotatePoint(int32& x, int32& y, int32 aCx, int32 aCy, double aAngle) noexcept;
    static void RotatePoint(float& x, float& y, float aCx, float aCy, double aAngle) noexcept;
    // The largest rectangle of the original's aspect ratio centred in the
    // window; the window itself when the original has no positive size.
    static Types::TKELRect CenteredRect(int64 OriginalWidth, int64 OriginalHeight,
                                        const Types::TKELRect& WindowRect) noexcept;
    static Types::TRectF CenteredRect(float OriginalWidth, float OriginalHeight,
                                      const Types::TRectF& WindowRect) noexcept;
    static TSlotPolygon CalculateSlotPolygon(double x1, double y1, double x2, double y2,
                                             double Diameter) noexcept;
    // Sorts the first three points (of 0 ... high) by x ascending.
    static void OrderPoints(std::span<Types::TKELPto> aPoint, int high) noexcept;
    // On entry pt1 and pt2 hold the curve's two ends, whose link position
    // codes are aPos1 and aPos2; on exit they hold the two inner control
    // points of the link curve. Pairs of codes with no rule leave them as given.
    static void CurvePoints(int32 aPos1, int32 aPos2, Types::TKELPto& pt1,
                            Types::TKELPto& pt2) noexcept;
    // Chord angles (radians) of a circle filled to the fraction aUPercent of
    // its height from the bottom; the fraction is clamped to [0, 1] and a
    // non-finite one leaves the outputs untouched.
    static void ArcSegment(double aUPercent, bool aVert, double& angFrom,
                           double& angTo) noexcept;
    // The same as a start and a signed move, in degrees unless aRadian.
    static void AngleSegment(double aUPercent, bool aRadian, bool aVert, double& angFrom,
                             double& angMove) noexcept;

    // ---- Extend, trim and join ---------------------------------------------
    // The segment to change is (x1, y1)-(x2, y2); the four outputs receive the
    // resulting segment. Unless stated otherwise the outputs are first set to
    // the input segment, so that a false result leaves them equal to it.

    // Extends the segment to the infinite line (bx1, by1)-(bx2, by2). The
    // pick point is not used. The new segment is (kept end, crossing).
    static bool ExtendLines(int64 bx1, int64 by1, int64 bx2, int64 by2, int64 x1, int64 y1,
                            int64 x2, int64 y2, int64 px, int64 py, int64& ox1, int64& oy1,
                            int64& ox2, int64& oy2) noexcept;
    // The end nearer to the pick point moves (the second on a tie).
    static bool ExtendLineToCircle(int64 cx, int64 cy, int64 r, int64 x1, int64 y1, int64 x2,
                                   int64 y2, int64 px, int64 py, int64& ox1, int64& oy1,
                                   int64& ox2, int64& oy2) noexcept;
    // The end nearer to the pick point moves (the first on a tie).
    static bool ExtendLineToEllipse(int64 cx, int64 cy, int64 rx, int64 ry, int64 x1, int64 y1,
                                    int64 x2, int64 y2, int64 px, int64 py, int64& ox1,
                                    int64& oy1, int64& ox2, int64& oy2) noexcept;
    // The end nearer to the pick point moves (the first on a tie). Outputs are
    // written only on success.
    static bool ExtendLineToRectangle(int64 rx1, int64 ry1, int64 rx2, int64 ry2, int64 x1,
                                      int64 y1, int64 x2, int64 y2, int64 px, int64 py,
                                      int64& ox1, int64& oy1, int64& ox2, int64& oy2) noexcept;
    // Points 0 ... high (clamped to the array), closed when isClose. The end
    // nearer to the pick point moves (the second on a tie). A new end with a
    // coordinate below 1 is refused.
    static bool ExtendLineToPolyline(std::span<const Types::TKELPto> aPoints, int high, int64 x1,
                                     int64 y1, int64 x2, int64 y2, int64 px, int64 py,
                                     bool isClose, int64& ox1, int64& oy1, int64& ox2,
                                     int64& oy2) noexcept;
    // The arc through three points. The end nearer to the pick point moves
    // (the second on a tie).
    static bool ExtendLineToArc(int64 ax1, int64 ay1, int64 ax2, int64 ay2, int64 ax3, int64 ay3,
                                int64 x1, int64 y1, int64 x2, int64 y2, int64 px, int64 py,
                                int64& ox1, int64& oy1, int64& ox2, int64& oy2) noexcept;
    // Cuts the end nearer to the pick point (the first on a tie) back to where
    // the segment crosses the arc through three points.
    static bool TrimLineAtArc(int64 ax1, int64 ay1, int64 ax2, int64 ay2, int64 ax3, int64 ay3,
                              int64 x1, int64 y1, int64 x2, int64 y2, int64 px, int64 py,
                              int64& ox1, int64& oy1, int64& ox2, int64& oy2) noexcept;
    // Both lines end at their crossing, each keeping the end on its pick
    // point's side. Outputs: kept end and crossing of line 1, then of line 2.
    // Parallel lines copy the inputs and give false; a zero-length line gives
    // false with nothing written.
    static bool JoinLines(int64 x1, int64 y1, int64 x2, int64 y2, int64 x3, int64 y3, int64 x4,
                          int64 y4, int64 p1x, int64 p1y, int64 p2x, int64 p2y, int64& ox1,
                          int64& oy1, int64& ox2, int64& oy2, int64& ox3, int64& oy3, int64& ox4,
                          int64& oy4) noexcept;
};

}  // namespace Kel::Utils
