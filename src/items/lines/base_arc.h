#pragma once

// An open circular arc (item kind itArc) with the stroke style and end
// terminators of a polyline. It is defined either by three points on it
// (start, a point between, end) or by centre, radius and two angles, and
// keeps both definitions consistent.
//
// Angles are radians from atan2(dy, dx) with y growing downward; a
// clockwise arc runs from the start angle with growing angle (clockwise on
// screen) to the end angle and has a positive sweep.
//
// The item's own two points are the bounding square of the whole circle;
// centre and radius always follow from them. The four arc points are the
// start, the true midpoint along the drawn arc, the end, and the point at the
// mean of the two angles. Point 2 is the point the arc was drawn through
// until the arc is recomputed from its circle; snapping, the centre point
// and the bounds use the true midpoint.
//
// Three collinear points define no circle: the arc keeps the circle it had
// (none for a new arc, which then draws as the straight segment from start
// to end), and a point move that would make them collinear is refused.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/export.h"
#include "items/lines/line_ends.h"

namespace Kel::Line {

// An arc given by centre, radius (base units) and angles (radians); it
// grows from the start angle to the end angle when clockwise.
struct TArcByCentre {
    std::int64_t cx = 0;
    std::int64_t cy = 0;
    std::int64_t r = 0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    bool clockWise = false;
};

class LAVIX_API TLVXBaseArc : public TLVXLineEnds {
public:
    // The undo command kind of a moved arc point (a TLVXBasePosCmd).
    static constexpr std::int32_t kArcPointCmdKind = 8;

    explicit TLVXBaseArc(Base::TLVXBaseLabel* owner);
    TLVXBaseArc(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer);
    // Through three base-unit points: start, a point between, end.
    TLVXBaseArc(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                std::int64_t y2, std::int64_t x3, std::int64_t y3);
    // From centre, radius and angles; a negative radius counts as 0.
    TLVXBaseArc(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer, const TArcByCentre& circle);

    // -------------------------------------------------------------- geometry
    // Three arc points to circle and angles; false (nothing changed but the
    // points) when they are collinear.
    bool CalcFromPoints();
    // Circle and angles to the four arc points.
    void CalcPoints();
    void ArcBounds();
    std::int64_t BaseCenterX() const;
    std::int64_t BaseCenterY() const;
    std::int64_t BaseRadio() const;
    // Moves arc point i (1 ... 3) and recomputes the arc; false, and nothing
    // changed, for another index or when the three points would be collinear.
    bool MoveBasePoint(std::int32_t i, std::int64_t x, std::int64_t y);
    // Whether the arc has a circle (otherwise it is drawn straight).
    bool HasCircle() const { return BaseRadio() > 0; }

    // ------------------------------------------------------------ properties
    // Arc points 1 ... 4; another index gives a reset point.
    Types::TKELPto GetPto(std::int32_t i) const;
    // Millimetres at drawing scale; 0 for another index.
    double GetPtoMMX(std::int32_t i) const;
    double GetPtoMMY(std::int32_t i) const;
    // The document's unit; reading 1 ... 4, writing 1 ... 3 (undoable).
    float GetPX(std::int32_t i) const;
    float GetPY(std::int32_t i) const;
    void SetPX(std::int32_t i, float value);
    void SetPY(std::int32_t i, float value);
    // An arc point moved as one undoable step.
    void SetArcPoint(std::int32_t i, const Types::TKELPto& p);
    double GetStartAngle() const { return fStartAngle; }
    double GetEndAngle() const { return fEndAngle; }
    double GetSweepAngle() const { return fSweepAngle; }
    bool GetClockWise() const { return fClockWise; }
    // Undoable; the angles are normalised into 0 ... 2 pi and the arc points
    // follow.
    void SetStartAngle(double radians);
    void SetEndAngle(double radians);
    void SetClockWise(bool value);

    // --------------------------------------------------------- item contract
    bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) override;
    bool SearchRect(const Types::TKELRect& rect, bool intersect) const override;
    bool CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                    Types::TKELRef& ref) const override;
    void CheckFit(std::int64_t& minX, std::int64_t& maxX, std::int64_t& minY, std::int64_t& maxY) const override;
    // The midpoint along the drawn arc.
    Types::TKELBase CenterPoint() const override;
    // Its circle and sweep (the straight segment while it has no circle), so
    // that arcs cross other items and serve as references of the line actions.
    Base::TItemGeometry Geometry() const override;
    void UpdateBounds() override;
    // A whole move keeps the three arc points and every extreme of the
    // circle that the arc passes through on the label.
    void CheckBaseBoundsMove(std::int64_t& dx, std::int64_t& dy, Types::TKELMoveOpt option) const override;
    void Move(float dx, float dy, Types::TKELMoveOpt option) override;
    void BaseMove(std::int64_t dx, std::int64_t dy, std::int64_t gx, std::int64_t gy, Types::TKELMoveOpt option,
                  bool update) override;
    void RotateLeft() override;
    void RotateRight() override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // One <path> with an elliptical-arc command (a straight one for an arc
    // without circle), then the terminators along the tangents.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                  double factor, bool withIds) const override;

    void RestoreBool(std::uint16_t index, bool value) override;
    void RestoreBasePos(std::int32_t kind, std::uint16_t index, const Types::TKELPto& point) override;
    void RestoreFloat(std::uint16_t index, double value) override;

protected:
    Types::TKELPto ArcPoint(std::int32_t which) const override;

private:
    // The angle and the point halfway along the drawn arc.
    double MidAngle() const;
    Types::TKELPto MidPoint() const;
    // The circle's leftmost, rightmost, top and bottom points that lie on the arc.
    std::vector<Types::TKELPto> ExtremesOnArc() const;
    void SetCircle(std::int64_t cx, std::int64_t cy, std::int64_t r);
    // The signed sweep that the angles and the direction give.
    void UpdateSweep();
    // The unit direction of travel at an angle.
    void Tangent(double angle, double& tx, double& ty) const;
    // Angles read from a file: finite, normalised; the sweep within +-2 pi.
    void AssignAngles(double start, double end, double sweep, bool clockWise);

    double fStartAngle = 0.0;
    double fEndAngle = 0.0;
    double fSweepAngle = 0.0;
    bool fClockWise = false;
    bool fCalcPoints = true;
    std::int64_t fBaseX = 0;
    std::int64_t fBaseY = 0;
    std::int64_t fBaseRadio = 0;
    std::array<Types::TKELPto, 4> fArcPoints{};
};

}  // namespace Kel::Line
