#pragma once

// The symbol item (itSymbol): a library symbol placed on a drawing. It
// names its definition by GUID (the document holds the definition, Part of
// its library symbols), puts the definition's insertion point on its point
// 1, scales it and turns it about that point. Points 2 and 3 are the
// corners of the bounds as last computed.
//
// Size: a definition is drawn at true size times the item's scale; one
// marked "not scaled by the drawing scale" keeps its paper size, so it is
// also multiplied by the drawing scale. The rotation is in degrees,
// clockwise on the screen.
//
// Links attach to the definition's link points: connection position 51 is
// link point 1, 52 link point 2, and so on (positions of 50 and above lie on
// no side of a box, so links leave them toward their other end).
//
// The host derives its own class and paints it. Ownership as for every item.

#include <cstdint>
#include <string>
#include <vector>

#include "core/export.h"
#include "document/base_item.h"
#include "document/interfaces.h"
#include "items/symbols/library/sym_display.h"

namespace Kel::Base {

class TLVXBaseLibSymbol;

class LAVIX_API TLVXBaseSymbol : public TLVXBaseItem, public IKELLink, public IKELSymbolRef {
public:
    explicit TLVXBaseSymbol(TLVXBaseLabel* owner);
    TLVXBaseSymbol(TLVXBaseLabel* owner, TLVXLayer* layer);

    static constexpr double kMinScale = 0.001;
    static constexpr double kMaxScale = 1000.0;
    static constexpr std::int16_t kFirstLinkPosition = 51;

    // ------------------------------------------------------------ properties
    const std::string& SymbolGuid() const override { return fGuid; }
    // Undoable setters; each recomputes the bounds.
    void SetGuid(const std::string& guid);
    double GetScale() const { return fScale; }
    // Raises EKELArgumentOutOfRange outside kMinScale ... kMaxScale.
    void SetScale(double scale);
    double GetRotation() const { return fRotation; }
    // Any finite angle; kept within (-360, 360).
    void SetRotation(double degrees);
    // The definition the document holds under the GUID, or nullptr.
    TLVXBaseLibSymbol* Definition() const;

    // ------------------------------------------------------------- geometry
    // Definition base units to drawing base units.
    Symbol::TSymPlacement Placement() const;
    // The item's scale, times the drawing scale for a definition that keeps
    // its paper size.
    double EffectiveScale() const;
    // The placed shapes (none without a definition).
    std::vector<Symbol::TSymShape> Display() const;

    // ---------------------------------------------------------- link target
    std::int16_t GetNumLinks() const;
    // Position 51 onwards; any other position gives the insertion point.
    Types::TKELBase LinkPoint(std::int16_t position) const override;
    std::int32_t LinkItemID() const override { return fInID; }
    // The nearest link point within 2 mm (paper) of (x, y).
    bool CheckLink(std::int64_t x, std::int64_t y, Types::TKELink& link) override;

    // ------------------------------------------------------------ overrides
    bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) override;
    bool SearchRect(const Types::TKELRect& rect, bool intersect) const override;
    // snPoint and snRefSymbol: the insertion point; snEnd: the link points.
    bool CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                    Types::TKELRef& ref) const override;
    void UpdateBounds() override;
    Types::TKELBase CenterPoint() const override;
    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // One <g> of the shapes; a dashed crossed square of 5 mm (paper) when
    // the definition is missing, so that the gap shows.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                  double factor, bool withIds) const override;
    void RestoreText(std::uint16_t index, const std::string& value) override;
    void RestoreFloat(std::uint16_t index, double value) override;

private:
    std::string fGuid;
    double fScale = 1.0;
    double fRotation = 0.0;
};

}  // namespace Kel::Base
