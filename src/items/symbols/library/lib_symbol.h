#pragma once

// A symbol definition: a display list of style changes and drawing
// elements in its own unit, with an insertion point (the point placed at
// the pointer) and link points where connectors attach. Definitions live in
// libraries and, as copies, in the documents whose symbol items use them.
//
// Coordinates are held in base units; the builder, InsertX/InsertY and
// AddNewLink take values in the definition's unit and round them to whole
// base units. The insertion point and link points are 32-bit base units.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/enums.h"
#include "core/export.h"
#include "core/point2d.h"
#include "core/points.h"
#include "core/rect.h"
#include "core/units.h"
#include "items/symbols/library/sym_elements.h"

namespace Kel::Json {
class TJsonObject;
}

namespace Kel::Base {

class LAVIX_API TLVXBaseLibSymbol {
public:
    TLVXBaseLibSymbol(const TLVXBaseLibSymbol&) = delete;
    TLVXBaseLibSymbol& operator=(const TLVXBaseLibSymbol&) = delete;
    virtual ~TLVXBaseLibSymbol();

    // -------------------------------------------------------------- identity
    const std::string& GetName() const { return fName; }
    void SetName(std::string name) { fName = std::move(name); }
    const std::string& GetCategory() const { return fCategory; }
    void SetCategory(std::string category) { fCategory = std::move(category); }
    const std::string& GetNote() const { return fNote; }
    void SetNote(std::string note) { fNote = std::move(note); }
    // A GUID in braced text form; compared ignoring case.
    const std::string& GetGuid() const { return fGuid; }
    void SetGuid(std::string guid) { fGuid = std::move(guid); }
    bool SameGuid(std::string_view guid) const { return SameGuidText(fGuid, guid); }
    static bool SameGuidText(std::string_view a, std::string_view b);
    Types::TKELUnits GetUnits() const { return fUnits; }
    // The elements keep their base units; only what the unit shows changes.
    void SetUnits(Types::TKELUnits units);
    bool GetNotDrawScale() const { return fNotDrawScale; }
    void SetNotDrawScale(bool value) { fNotDrawScale = value; }
    bool GetActive() const { return fActive; }
    void SetActive(bool value) { fActive = value; }
    bool GetUsed() const { return fUsed; }
    void SetUsed(bool value) { fUsed = value; }
    bool GetOpenPath() const { return fOpenPath; }
    std::int16_t GetVersion() const { return fVersion; }

    // ------------------------------------------------------- insertion point
    std::int32_t GetBaseInsertX() const { return fInsertX; }
    std::int32_t GetBaseInsertY() const { return fInsertY; }
    float GetInsertX() const;  // the definition's unit
    float GetInsertY() const;
    // Raise EKELArgumentOutOfRange beyond 32-bit base units.
    void SetInsertX(float value);
    void SetInsertY(float value);

    // ------------------------------------------------------------ link points
    std::int16_t GetNumLinks() const { return static_cast<std::int16_t>(fLinks.size()); }
    // 1-based; an index out of range reads (0, 0) and sets nothing.
    Types::TKELk GetLink(std::int32_t i) const;
    void SetLink(std::int32_t i, const Types::TKELk& p);
    // In the definition's unit, respectively base units. Raise
    // EKELArgumentOutOfRange beyond 32-bit base units or 32767 points.
    void AddNewLink(float x, float y);
    void AddBaseLink(std::int32_t x, std::int32_t y);
    const std::vector<Types::TKELk>& Links() const { return fLinks; }

    // ---------------------------------------------------------------- elements
    std::int32_t GetCount() const { return static_cast<std::int32_t>(fItems.size()); }
    const std::vector<std::unique_ptr<Symbol::TLVXBaseSym>>& Elements() const { return fItems; }
    // Takes the element over and gives it the definition's unit.
    Symbol::TLVXBaseSym& AddElement(std::unique_ptr<Symbol::TLVXBaseSym> element);
    void Clear();
    const Types::TKELRect& GetBounds() const { return fBounds; }
    std::int64_t GetTx() const { return fTx; }
    std::int64_t GetTy() const { return fTy; }
    // Same identity, fields, link points and elements.
    bool SameAs(const TLVXBaseLibSymbol& other) const;

    // ------------------------------------------------------ virtual operations
    virtual void UpdateBounds() = 0;
    // The translation that brings the bounds' top-left corner to the origin.
    virtual void AdjustTranslate() = 0;
    virtual std::string JsonDef() const = 0;
    virtual std::unique_ptr<TLVXBaseLibSymbol> Clone() const = 0;
    virtual Json::TJsonObject WriteJson() const = 0;
    // False with a message when the object is no usable definition; what was
    // read before the failure stays.
    virtual bool ParseJson(const Json::TJsonObject& object, std::string& message) = 0;
    virtual void WriteData(Persistence::TKELWriter& writer) const = 0;
    // Raises Persistence::EKELBinaryError on a damaged record.
    virtual void ReadData(Persistence::TKELReader& reader) = 0;

protected:
    TLVXBaseLibSymbol() = default;
    std::int32_t ToInt32Base(double value, const char* what) const;

    std::string fName;
    std::string fCategory;
    std::string fNote;
    Types::TKELUnits fUnits = Types::TKELUnits::unMM;
    bool fNotDrawScale = false;
    std::int32_t fInsertX = 0;
    std::int32_t fInsertY = 0;
    bool fActive = true;
    bool fUsed = false;
    bool fOpenPath = false;
    std::string fGuid;
    std::vector<std::unique_ptr<Symbol::TLVXBaseSym>> fItems;
    Types::TKELRect fBounds;
    std::int16_t fVersion = 1;
    std::int64_t fTx = 0;
    std::int64_t fTy = 0;
    std::vector<Types::TKELk> fLinks;
};

}  // namespace Kel::Base

namespace Kel::Symbol {

class LAVIX_API TLVXLibSymbol : public Base::TLVXBaseLibSymbol {
public:
    // A definition with a new GUID.
    TLVXLibSymbol();
    ~TLVXLibSymbol() override;

    // ------------------------------------------------------------- builder
    // Each appends one element; values in the definition's unit. Coordinates
    // beyond 1000 km raise EKELArgumentOutOfRange. Style setters are ignored
    // while a path group is open: one path has one style.
    void Line(double x1, double y1, double x2, double y2);
    void Rectangle(double x1, double y1, double x2, double y2, double r = 0.0);
    void Circle(double cx, double cy, double r);
    void Ellipse(double cx, double cy, double rx, double ry);
    void Arc(double x1, double y1, double x2, double y2, double x3, double y3);
    void Sector(double cx, double cy, double r, double start, double sweep);
    void Polyline(const Types::TPoint2D* points, std::int32_t count);
    void Polygon(const Types::TPoint2D* points, std::int32_t count);
    void Bezier(const Types::TPoint2D* points, std::int32_t count, bool close);
    void Text(double x, double y, const std::string& text, Types::TKELHorzAlign alignHorz,
              Types::TKELVertAlign alignVert, double angle);
    void Path(bool open);
    // Pen width in millimetres.
    void LineWidth(double mm);
    void LineType(Types::TKELineType type);
    void ForeColor(Types::TAlphaColor color);
    void BackColor(Types::TAlphaColor color);
    void Filled(bool value);
    void RoundCap(bool value);
    void ScalePen(bool value);
    void FontName(const std::string& name);
    void FontColor(Types::TAlphaColor color);
    // Text height in the definition's unit.
    void FontHeight(double height);
    void FontScale(double factor);
    void FontBold(bool value);
    void FontItalic(bool value);
    void FontUnderline(bool value);

    // ------------------------------------------------------------ overrides
    void UpdateBounds() override;
    void AdjustTranslate() override;
    std::string JsonDef() const override;
    std::unique_ptr<Base::TLVXBaseLibSymbol> Clone() const override;
    Json::TJsonObject WriteJson() const override;
    bool ParseJson(const Json::TJsonObject& object, std::string& message) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(Persistence::TKELReader& reader) override;

private:
    std::int64_t Base(double value, const char* what) const;
    void AddStyle(std::unique_ptr<TLVXBaseSym> style);
    void AddPointList(std::unique_ptr<TLVXSymPointList> element, const Types::TPoint2D* points, std::int32_t count,
                      bool closed);
};

// The unit texts of the JSON form: "mm", "in", "cm", "dm", "m", "ft", "yd".
LAVIX_API std::string SymUnitText(Types::TKELUnits unit);
// Ignoring case; any other text is millimetres.
LAVIX_API Types::TKELUnits SymUnitOf(std::string_view text);

}  // namespace Kel::Symbol
