#pragma once

// The connector of flow diagrams (item kind itLink): a line whose two ends
// are attached to connection positions of other items (flow shapes, images,
// symbols, points) and whose path is recomputed from those positions by one
// of eight routing styles whenever either end's item moves. Each end carries
// a terminator.
//
// Attachment is kept by the internal number of the item at each end, so that
// links survive saving, loading and copying; the resolved target is a
// non-owning pointer the document clears before the target is freed.
//
// Geometry: point 1 of the item is the start, point 2 the end (base units);
// they follow the attached items and keep their last value while an end is
// unresolved. The intermediate points of the path are apart from them.
//
// The host derives its own class and paints it. Ownership as for every item:
// the document owns it from construction to deletion.

#include <cstdint>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/enums.h"
#include "core/export.h"
#include "core/points.h"
#include "core/term_type.h"
#include "document/base_item.h"
#include "document/interfaces.h"

namespace Kel::F2d {

using Types::TKELinkType;

// The geometry of one terminator: its tip (the end point), a point behind the
// tip on the head's axis (the head points from it to the tip) and the ends
// of the two barbs of an arrow head.
struct LAVIX_API TKELinkArrow {
    Types::TKELPto tip;
    Types::TKELPto from;
    Types::TKELPto barb1;
    Types::TKELPto barb2;
};

class LAVIX_API TLVXBaseLink : public Base::TLVXBaseItem, public Base::IKELLinkEnds {
public:
    // The route of ltRoundCorner: five cubic segments between the two ends.
    static constexpr std::int32_t kRoundCornerPoints = 14;

    explicit TLVXBaseLink(Base::TLVXBaseLabel* owner);
    TLVXBaseLink(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer);
    // `count` intermediate points at the origin (negative counts as 0).
    TLVXBaseLink(Base::TLVXBaseLabel* owner, std::int32_t count);

    // ----------------------------------------------------------- properties
    TKELinkType GetLinkType() const { return fLinkType; }
    virtual void SetLinkType(TKELinkType value);
    Types::TKELineType GetLineType() const { return fLineType; }
    virtual void SetLineType(Types::TKELineType value);

    std::int32_t GetFromID() const override { return fFromID; }
    std::int32_t GetToID() const override { return fToID; }
    // Store the number and resolve it to the item's link interface; an
    // unknown number, or an item without it, leaves the end unresolved.
    virtual void SetFromID(std::int32_t id);
    virtual void SetToID(std::int32_t id);
    std::int16_t GetFromIndex() const { return fFromIndex; }
    virtual void SetFromIndex(std::int16_t value);
    std::int16_t GetToIndex() const { return fToIndex; }
    virtual void SetToIndex(std::int16_t value);
    Types::TKELTermType GetFromType() const { return fFromType; }
    virtual void SetFromType(Types::TKELTermType value);
    Types::TKELTermType GetToType() const { return fToType; }
    virtual void SetToType(Types::TKELTermType value);
    // Undoable.
    Types::TAlphaColor GetFromColor() const { return fFromColor; }
    virtual void SetFromColor(Types::TAlphaColor value);
    Types::TAlphaColor GetToColor() const { return fToColor; }
    virtual void SetToColor(Types::TAlphaColor value);

    // The resolved targets, or nullptr while unresolved.
    Base::IKELLink* FromItem() const { return fFromItem; }
    Base::IKELLink* ToItem() const { return fToItem; }

    // ---------------------------------------------------------------- path
    Types::TKELPto StartPoint() const { return GetPoint(1); }
    Types::TKELPto EndPoint() const { return GetPoint(2); }
    // Sets a free end (base units); an attached end follows its item.
    void SetStartPoint(std::int64_t x, std::int64_t y) { SetBase(1, x, y); }
    void SetEndPoint(std::int64_t x, std::int64_t y) { SetBase(2, x, y); }

    std::int32_t GetNumLinkPoints() const { return static_cast<std::int32_t>(fLinkPoints.size()); }
    const std::vector<Types::TKELPto>& LinkPoints() const { return fLinkPoints; }
    // Replaces the intermediate points (the route of a polyline link).
    void SetLinkPoints(std::vector<Types::TKELPto> points);
    // 1-based; out of range gives a reset point.
    Types::TKELPto GetLinkPoint(std::int32_t i) const;
    // Paper millimetres; 0 out of range.
    double GetLinkPointMMX(std::int32_t i) const;
    double GetLinkPointMMY(std::int32_t i) const;
    // Display units; false out of range or when unchanged.
    bool SetLinkPoint(std::int32_t i, float x, float y);
    // Base units; false out of range. Recomputes the path when `calc`.
    bool SetBasePoint(std::int32_t i, std::int64_t bx, std::int64_t by, bool calc);
    // Base units; false out of range; always recomputes.
    bool MoveBasePoint(std::int32_t i, std::int64_t dx, std::int64_t dy);
    // ltPolyline only: inserts (bx, by) into the path segment within gap.
    bool InsertPoint(std::int64_t bx, std::int64_t by, std::int64_t gap) override;

    // Takes the ends from the attached items and routes the path; with
    // `update` the bounds are refreshed afterwards.
    void CalcLinkPoints(bool update);
    // Every vertex of the path: start, intermediate points, end.
    std::vector<Types::TKELPto> PathPoints() const;
    // The two inner control points of the ltCurve Bézier.
    void CurveControls(Types::TKELPto& c1, Types::TKELPto& c2) const;

    // The arc of ltArc (base units, degrees); radius 0 when the three points
    // are collinear, the path is then straight through the middle point.
    std::int32_t GetRadio() const { return fRadio; }
    std::int32_t GetCx() const { return fCx; }
    std::int32_t GetCy() const { return fCy; }
    float GetStart() const { return fStart; }
    float GetEnd() const { return fEnd; }
    float GetSweep() const { return fSweep; }
    bool GetClockWise() const { return fClockWise; }

    // The terminator at the end (atEnd) or at the start, sized by the
    // document settings' terminator size.
    TKELinkArrow Arrow(bool atEnd) const;

    // ------------------------------------------------------- item contract
    bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) override;
    // The middle of the path.
    Types::TKELBase CenterPoint() const override;
    void UpdateBounds() override;
    // Every vertex of the path (and the curve's controls) with the pen.
    void CheckFit(std::int64_t& minX, std::int64_t& maxX, std::int64_t& minY, std::int64_t& maxY) const override;
    // The two ends are no box: they keep their order.
    void CheckPosition() override {}
    void RotateLeft() override;
    void RotateRight() override;
    // Every mode recomputes the path and the bounds.
    void CalcValues(std::int16_t mode) override;
    void Move(float dx, float dy, Types::TKELMoveOpt option) override;
    void BaseMove(std::int64_t dx, std::int64_t dy, std::int64_t gx, std::int64_t gy, Types::TKELMoveOpt option,
                  bool update) override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // Appends the path element (line, polyline or path) and the terminators
    // to body; defs stay untouched.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                          double factor, bool withIds) const override;

    void RestoreColor(std::uint16_t index, Types::TAlphaColor color) override;

    // ------------------------------------------------------------ link ends
    void AssignLinks() override;
    void ReleaseLinkTarget(const Base::IKELLink* target) override;

protected:
    // Every field to its default and `count` intermediate points.
    void IniLink(std::int32_t count);

    TKELinkType fLinkType = TKELinkType::ltDirLine;
    std::int32_t fFromID = 0;
    std::int16_t fFromIndex = 0;
    Types::TKELTermType fFromType = Types::TKELTermType::ttNone;
    std::int32_t fToID = 0;
    std::int16_t fToIndex = 0;
    Types::TKELTermType fToType = Types::TKELTermType::ttNone;
    Types::TKELineType fLineType = Types::TKELineType::iiSolid;
    Types::TAlphaColor fFromColor = Types::kOpaqueWhite;
    Types::TAlphaColor fToColor = Types::kOpaqueWhite;
    Base::IKELLink* fFromItem = nullptr;
    Base::IKELLink* fToItem = nullptr;
    std::vector<Types::TKELPto> fLinkPoints;
    std::int32_t fRadio = 0;
    std::int32_t fCx = 0;
    std::int32_t fCy = 0;
    float fStart = 0.0f;
    float fEnd = 0.0f;
    float fSweep = 0.0f;
    bool fClockWise = false;

private:
    Base::IKELLink* Resolve(std::int32_t id) const;
    void RefreshEnds();
    void RouteArc(const Types::TKELPto& s, const Types::TKELPto& e);
    // The arc through the start, the intermediate point and the end.
    void FitArc();
    void RouteRoundCorner(const Types::TKELPto& s, const Types::TKELPto& e);
    void RouteStepLine(const Types::TKELPto& s, const Types::TKELPto& e);
    void MoveLinkPoints(std::int64_t dx, std::int64_t dy);
};

}  // namespace Kel::F2d
