#pragma once

// The base of every drawable item: identity, layer, pen, options, state and
// the defining points in base units, with the virtual operations through
// which the document, the editor, the file formats and the host treat all
// items alike. Hosts derive their concrete classes and paint them.
//
// Ownership: the document owns every item (in its item list or its preview
// list); an item owns its points. Items are created through the document's
// CreateItem, which numbers, registers and records them for undo.

#include <cstdint>
#include <string>
#include <vector>

#include "core/base_draw.h"
#include "core/colors.h"
#include "core/enums.h"
#include "core/export.h"
#include "core/item_kinds.h"
#include "core/points.h"
#include "core/rect.h"
#include "core/refs.h"
#include "document/interfaces.h"
#include "document/intersections.h"
#include "editing/inspector_types.h"
#include "editing/item_bounds.h"
#include "editing/selection_types.h"

namespace Kel::Json {
class TJsonObject;
class TJsonArray;
}
namespace Kel::Persistence {
class TKELWriter;
class TKELReader;
}

namespace Kel::Base {

class TLVXBaseLabel;
class TLVXLayer;

class LAVIX_API TLVXBaseItem {
public:
    TLVXBaseItem(const TLVXBaseItem&) = delete;
    TLVXBaseItem& operator=(const TLVXBaseItem&) = delete;
    virtual ~TLVXBaseItem();

    // ------------------------------------------------------------ identity
    TLVXBaseLabel* Owner() const { return fOwner; }
    Types::TKELItemType GetItemType() const { return fItemType; }
    std::int32_t GetInID() const { return fInID; }
    void SetInID(std::int32_t id) { fInID = id; }
    const std::string& GetID() const { return fID; }
    // Raises the "RepeatID" error for a duplicate under loUniqueID.
    void SetID(const std::string& id);
    // Restores the generated identifier: kind name and number ("Line001").
    void SetName();
    bool IsPreviewCopy() const { return fFromPreview; }

    // --------------------------------------------------------------- style
    Types::TAlphaColor GetColor() const { return fColor; }
    virtual void SetColor(Types::TAlphaColor color);
    float GetPenWidth() const;  // millimetres
    virtual void SetPenWidth(float mm);
    std::int32_t GetBasePenWidth() const { return fPenWidth; }
    Types::TKELAngle GetAngle() const { return fAngle; }
    virtual void SetAngle(Types::TKELAngle angle);
    TLVXLayer* GetLayer() const { return fLayer; }
    void SetLayer(TLVXLayer* layer);
    Types::TKELayerOps GetOptions() const { return fOptions; }
    void SetOptions(Types::TKELayerOps options) { fOptions = options; }
    bool IsVisible() const;  // the item and its layer are visible
    Types::TKELItemState GetState() const { return fState; }
    void SetState(Types::TKELItemState state) { fState = state; }

    // -------------------------------------------------------------- points
    std::int16_t NumPoints() const { return static_cast<std::int16_t>(fPoints.size()); }
    const std::vector<Types::TKELPto>& Points() const { return fPoints; }
    // 1-based; out-of-range indexes are ignored by setters and read as (0, 0).
    Types::TKELPto GetPoint(std::int32_t i) const;
    void SetPoint(std::int32_t i, const Types::TKELPto& p);
    void SetBase(std::int32_t i, std::int64_t x, std::int64_t y);
    void SetBaseX(std::int32_t i, std::int64_t x);
    void SetBaseY(std::int32_t i, std::int64_t y);
    float GetPointX(std::int32_t i) const;  // document unit
    float GetPointY(std::int32_t i) const;
    void SetPointX(std::int32_t i, float value);
    void SetPointY(std::int32_t i, float value);
    double GetPointMMX(std::int32_t i) const;  // paper millimetres
    double GetPointMMY(std::int32_t i) const;
    double FromBase(std::int64_t v) const;
    void AssignPoints(const std::vector<Types::TKELPto>& points);
    void AssignPoints(const Types::TKELPto* points, std::size_t count);
    // Polylines, polygons and Bézier curves only.
    bool DeletePoint(std::int32_t i);
    const Types::TKELRect& BoundsRect() const { return fBoundsRect; }
    std::int16_t GetRow() const { return aRow; }
    std::int16_t GetCol() const { return aCol; }
    void PreviewPos(std::int16_t row, std::int16_t col) { aRow = row, aCol = col; }

    // ------------------------------------------------------------ reporting
    void StateModified();
    void StateUpdate();
    void StateCalc();
    void NotifyUpdate(Types::TKEChange change);

    // ------------------------------------------------------- virtual contract
    virtual std::int64_t GetRefX(std::int32_t i) const;
    virtual std::int64_t GetRefY(std::int32_t i) const;
    virtual bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag);
    virtual bool SearchRect(const Types::TKELRect& rect, bool intersect) const;
    // A snap point of the given kind within gap of (x, y), stored in ref.
    // The base answers the shared rules of the segment kinds (lines, arrow
    // lines, polylines, polygons); every other kind finds nothing here.
    virtual bool CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                            Types::TKELRef& ref) const;
    virtual Json::TJsonObject WriteJson() const;
    virtual void ReadJson(std::int32_t version, const Json::TJsonObject& object);
    // The item's SVG fragment: shared definitions go to defs, its elements
    // to body, lengths in the export unit scaled by factor; withIds writes
    // the item's identifier as the id attribute.
    virtual void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                          double factor, bool withIds) const = 0;
    virtual bool GetIsData() const { return aIsData; }
    void SetIsData(bool value) { aIsData = value; }
    virtual void CheckFit(std::int64_t& minX, std::int64_t& maxX, std::int64_t& minY,
                          std::int64_t& maxY) const;
    virtual void UpdateBounds();
    virtual void UpdatePoints();
    virtual void CheckPosition();
    virtual void RotateLeft();
    virtual void RotateRight();
    virtual void FillData(bool flag);
    // Recomputes derived values. The document passes 2 after moves and
    // pending changes; kCalcRestyled when a shared style the item draws in
    // (a dimension style) changed or went away, so geometry that follows
    // from the style is rebuilt too.
    static constexpr std::int16_t kCalcRestyled = 3;
    virtual void CalcValues(std::int16_t mode);
    virtual bool InsertPoint(std::int64_t x, std::int64_t y, std::int64_t gap);
    virtual Types::TKELBase CenterPoint() const = 0;
    virtual void Move(float dx, float dy, Types::TKELMoveOpt option);
    virtual void BaseMove(std::int64_t dx, std::int64_t dy, std::int64_t gx, std::int64_t gy,
                          Types::TKELMoveOpt option, bool update);
    // The item's geometry as the intersection worker needs it.
    virtual TItemGeometry Geometry() const;

    // Clamping of a proposed move or resize so that the item stays on the
    // label; each may only reduce the displacement. BoundsMove takes paper
    // millimetres, CheckBaseBoundsMove base units.
    virtual void BoundsMove(double& dx, double& dy) const;
    virtual void CheckBaseBoundsMove(std::int64_t& dx, std::int64_t& dy, Types::TKELMoveOpt option) const;

    // The selection handles of the item, appended in order; `single` when it
    // is the only selected item. The base follows the table of kinds
    // (points, vertices, centre and radii, the eight sizing handles).
    virtual void FillHandles(std::vector<Types::TKESelectionValue>& handles, bool single) const;

    // Property inspector. CheckProp removes the groups the kind does not
    // have; JsonInspector appends the rows of the asked groups not yet in
    // the array; UpdateProp applies one edited value through the undoable
    // setters and answers false when the kind has no such property (a value
    // out of its limits raises EKELError and changes nothing). The base
    // serves the identifier, layer, point and border groups; a kind narrows
    // the sets, adds its groups first and leaves the rest to its parent.
    virtual void CheckProp(Types::TKELInsTypesBase& base, Types::TKELInsTypes& props) const;
    virtual void JsonInspector(Types::TKELInsTypesBase base, Types::TKELInsTypes props,
                               Json::TJsonArray& rows) const;
    virtual bool UpdateProp(Types::TKELInsProp prop, std::int32_t kind, std::int32_t type, std::int32_t pos,
                            const Json::TJsonObject& value);

    // Binary record: the kind (Int32), the common fields, then the kind's own.
    virtual void WriteData(Persistence::TKELWriter& writer) const;
    // Reads what follows the kind.
    virtual void ReadData(std::int32_t version, Persistence::TKELReader& reader,
                          Types::TKELReadType readType);

    // Undo hooks: put back a value recorded by a command of the given index
    // through the ordinary setter (which records the inverse). Kinds extend
    // them for their own indexes.
    virtual void RestoreColor(std::uint16_t index, Types::TAlphaColor color);
    virtual void RestoreBaseValue(std::uint16_t index, std::int64_t value);
    virtual void RestoreBool(std::uint16_t index, bool value);
    virtual void RestoreEnum(std::uint16_t index, std::int32_t value);
    virtual void RestorePos(std::uint16_t index, std::uint8_t posType, double value1, double value2);
    virtual void RestoreBasePos(std::int32_t kind, std::uint16_t index, const Types::TKELPto& point);
    virtual void RestoreText(std::uint16_t index, const std::string& value);
    virtual void RestoreFloat(std::uint16_t index, double value);
    // After an undo put back every point: kinds that derive values from
    // their points (a dimension's caption) recompute them.
    virtual void PointsRestored() {}

    // Painting: DrawElement routes data-filled items to their preview copies.
    void DrawElement(const Types::TLVXBaseDraw& drw);
    void DrawPreview(const Types::TLVXBaseDraw& drw);
    void PrintElement(const Types::TLVXBaseDraw& drw);

    // ------------------------------------------------------ snapping helpers
    std::int32_t GetNumRefPoints() const;
    Types::TKELBase GetRefPoint(std::int32_t i) const;
    // 1-based index of the first segment within gap of (x, y), or -1.
    std::int32_t PickLines(std::int64_t x, std::int64_t y, std::int64_t gap) const;
    // Appends the crossings with another item (worker-safe on geometry copies).
    void IntersectsWith(const TLVXBaseItem& other, std::vector<TIntSecPoint>& out) const;
    // ` id="…" ` with blanks removed, or "".
    std::string GetSVGID(bool withId) const;

protected:
    TLVXBaseItem(TLVXBaseLabel* document, Types::TKELItemType type);
    TLVXBaseItem(TLVXBaseLabel* document, Types::TKELItemType type, TLVXLayer* layer);

    // The host's painting; the engine never paints.
    virtual void Paint(const Types::TLVXBaseDraw& drw) = 0;
    virtual void PrintItem(const Types::TLVXBaseDraw& drw) = 0;
    // For kinds whose points come from a stored arc (the arc overrides it).
    virtual Types::TKELPto ArcPoint(std::int32_t which) const;
    // Reduces a whole-item move so that `extent` stays on the label.
    void ClampMoveWithin(const Types::TKELRect& extent, std::int64_t& dx, std::int64_t& dy) const;
    // Whether a record sets the number of points; otherwise the kind's fixed
    // count stays and stored points beyond it are dropped.
    virtual bool TakesAnyPointCount() const;
    void NormalizePoints();

    TLVXBaseLabel* fOwner;
    std::string fID;
    Types::TKELItemType fItemType;
    Types::TAlphaColor fColor = Types::kOpaqueBlack;
    Types::TKELayerOps fOptions{Types::TKELayerOp::lopVisible, Types::TKELayerOp::lopPrint,
                                Types::TKELayerOp::lopSelectable, Types::TKELayerOp::lopExport};
    TLVXLayer* fLayer = nullptr;
    std::int32_t fInID = 0;
    std::int32_t fPenWidth = 100;
    std::vector<Types::TKELPto> fPoints;
    Types::TKELAngle fAngle = Types::TKELAngle::ag0;
    TItemBounds fBoundsRect{this};
    Types::TKELRect fCheckRect;
    bool fChanged = false;
    Types::TKELItemState fState = Types::TKELItemState::isNormal;
    bool fNeedRead = false;
    bool fResize = false;
    bool aIsData = false;
    std::int16_t aRow = 0;
    std::int16_t aCol = 0;
    bool fFromPreview = false;

private:
    friend class TLVXBaseLabel;
    void Init(TLVXBaseLabel* document, Types::TKELItemType type);
    bool ChangeCoordinate(std::int32_t i, float value, bool isX);
};

// A one-point item; links attach to its point (position 0).
class LAVIX_API TLVXBasePoint : public TLVXBaseItem, public IKELLink {
public:
    Types::TKELBase CenterPoint() const override;
    Types::TKELBase LinkPoint() const { return CenterPoint(); }
    // Every position is the point itself.
    Types::TKELBase LinkPoint(std::int16_t position) const override;
    std::int32_t LinkItemID() const override { return fInID; }
    // A link end within 1 mm of the point (strictly, as Pick) attaches at
    // position 0.
    bool CheckLink(std::int64_t x, std::int64_t y, Types::TKELink& link) override;
    bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) override;
    void UpdateBounds() override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    std::int32_t InternalID() const { return fInID; }

protected:
    explicit TLVXBasePoint(TLVXBaseLabel* document);
};

// The base of closed, fillable items.
class LAVIX_API TLVX2DItem : public TLVXBaseItem {
public:
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader,
                  Types::TKELReadType readType) override;
    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void RestoreColor(std::uint16_t index, Types::TAlphaColor color) override;
    void RestoreBool(std::uint16_t index, bool value) override;
    void RestorePos(std::uint16_t index, std::uint8_t posType, double value1, double value2) override;
    Types::TAlphaColor GetBackColor() const { return fBackColor; }
    virtual void SetBackColor(Types::TAlphaColor color);
    bool GetFilled() const { return fFill; }
    virtual void SetFilled(bool value);
    std::uint8_t Alpha() const { return static_cast<std::uint8_t>(fBackColor >> 24); }
    std::int64_t BaseWidth() const;
    std::int64_t BaseHeight() const;
    void SetBaseWidth(std::int64_t w);
    void SetBaseHeight(std::int64_t h);
    float GetWidth() const;  // document unit
    float GetHeight() const;
    void SetWidth(float value);
    void SetHeight(float value);
    double GetWidthMM() const;
    double GetHeightMM() const;
    std::int32_t WidthPx(std::int32_t dpi) const;
    std::int32_t HeightPx(std::int32_t dpi) const;
    double BaseScaleWidth() const;
    double BaseScaleHeight() const;

protected:
    TLVX2DItem(TLVXBaseLabel* document, Types::TKELItemType type);
    TLVX2DItem(TLVXBaseLabel* document, Types::TKELItemType type, TLVXLayer* layer);

    Types::TAlphaColor fBackColor = Types::kOpaqueWhite;
    bool fFill = true;
};

}  // namespace Kel::Base
