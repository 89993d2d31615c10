#pragma once

// The elements of a symbol's display list: style changes and drawing
// elements, in the order they are drawn. Every element keeps its geometry
// in base units and converts from and to the unit of the definition that
// holds it (SetUnits, set by the definition).
//
// Angles (text, sector, and the symbol item's rotation) are degrees that
// grow clockwise on the screen, the y axis growing downward.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/colors.h"
#include "core/draw_conf.h"
#include "core/enums.h"
#include "core/export.h"
#include "core/points.h"
#include "core/units.h"

namespace Kel::Json {
class TJsonObject;
}
namespace Kel::Persistence {
class TKELReader;
class TKELWriter;
}

namespace Kel::Symbol {

// Element kinds, stored by ordinal in library files: append, never reorder.
enum class TKELSymEle : std::uint8_t {
    syPenW, syFill, syRoundCap, syScalePen, syFColor, syBColor, syLineType, syFontColor, syFontHeight, syFontName,
    syFontBold, syFontItalic, syFontUnderline, syLine, syCircle, syEllipse, syRectangle, syPolyline, syArc, syText,
    syBezier, syPath, sySector, syFontScale
};
inline constexpr int kSymEleCount = 24;

// The "Type" text of a kind in the JSON form.
LAVIX_API std::string_view SymTypeName(TKELSymEle kind);
// The kind whose type text equals `text` ignoring case.
LAVIX_API std::optional<TKELSymEle> SymTypeOf(std::string_view text);
// Style elements change the state the drawing elements after them use.
LAVIX_API bool IsStyleElement(TKELSymEle kind);

// Largest absolute coordinate or size an element holds, in base units
// (1000 km): beyond it a file is taken as damaged.
inline constexpr std::int64_t kMaxSymCoordinate = 1'000'000'000'000;
// Most points one polyline or Bézier element may hold.
inline constexpr std::size_t kMaxSymPoints = 100'000;

class LAVIX_API TLVXBaseSym {
public:
    TLVXBaseSym(const TLVXBaseSym&) = default;
    TLVXBaseSym& operator=(const TLVXBaseSym&) = default;
    virtual ~TLVXBaseSym();

    TKELSymEle SymType() const { return fSymType; }
    Types::TKELUnits Units() const { return fUnits; }
    void SetUnits(Types::TKELUnits units) { fUnits = units; }

    // Points, 1-based; out-of-range indexes read 0 and are not set. Values
    // in the definition's unit.
    std::int32_t NumPoints() const { return static_cast<std::int32_t>(fPoints.size()); }
    float GetPointX(std::int32_t i) const;
    float GetPointY(std::int32_t i) const;
    void SetPointX(std::int32_t i, float value);
    void SetPointY(std::int32_t i, float value);
    const std::vector<Types::TKELPto>& Points() const { return fPoints; }
    void SetBasePoints(std::vector<Types::TKELPto> points) { fPoints = std::move(points); }
    void Translate(std::int64_t dx, std::int64_t dy);

    virtual std::unique_ptr<TLVXBaseSym> Clone() const = 0;
    // The keys after "Type", numbers in the definition's unit.
    virtual void WriteJsonKeys(Json::TJsonObject& object) const = 0;
    // False when a key the element needs is missing or unusable.
    virtual bool ReadJsonKeys(const Json::TJsonObject& object) = 0;
    // The fields after the kind in a library file.
    virtual void WriteFields(Persistence::TKELWriter& writer) const = 0;
    virtual void ReadFields(Persistence::TKELReader& reader) = 0;
    // What a style element changes in the drawing state; nothing for others.
    virtual void Apply(Types::TKELDrawConf& conf) const;
    // Same kind and same values.
    virtual bool SameAs(const TLVXBaseSym& other) const;

protected:
    TLVXBaseSym(TKELSymEle kind, std::size_t points);
    double ToUnit(std::int64_t base) const;
    // A value in the definition's unit as base units; nullopt beyond
    // kMaxSymCoordinate or when not finite.
    std::optional<std::int64_t> FromUnit(double value) const;
    std::int64_t Factor() const { return Utils::UnitFactor(fUnits); }
    // Points as flat "X1", "Y1", "X2", ... keys, or as a flat array.
    void WritePointKeys(Json::TJsonObject& object) const;
    bool ReadPointKeys(const Json::TJsonObject& object);
    void WritePoints(Persistence::TKELWriter& writer) const;
    void ReadPoints(Persistence::TKELReader& reader);

    TKELSymEle fSymType;
    Types::TKELUnits fUnits = Types::TKELUnits::unMM;
    std::vector<Types::TKELPto> fPoints;
};

// ------------------------------------------------------------------ styles

// A style holding one value: a flag (also the path marker, which opens or
// closes a group), a number (pen width in millimetres, font height in the
// definition's unit, font scale as a factor), a colour, a line type or a
// font name.
template <TKELSymEle Kind, class T>
class LAVIX_API TLVXSymValue final : public TLVXBaseSym {
public:
    explicit TLVXSymValue(T value = T{}) : TLVXBaseSym(Kind, 0), fValue(std::move(value)) {}
    const T& Value() const { return fValue; }
    std::unique_ptr<TLVXBaseSym> Clone() const override { return std::make_unique<TLVXSymValue>(*this); }
    void WriteJsonKeys(Json::TJsonObject& object) const override;
    bool ReadJsonKeys(const Json::TJsonObject& object) override;
    void WriteFields(Persistence::TKELWriter& writer) const override;
    void ReadFields(Persistence::TKELReader& reader) override;
    void Apply(Types::TKELDrawConf& conf) const override;
    bool SameAs(const TLVXBaseSym& other) const override;

private:
    T fValue;
};

using TLVXSymPenWidth = TLVXSymValue<TKELSymEle::syPenW, double>;
using TLVXSymFill = TLVXSymValue<TKELSymEle::syFill, bool>;
using TLVXSymRoundCap = TLVXSymValue<TKELSymEle::syRoundCap, bool>;
using TLVXSymScalePen = TLVXSymValue<TKELSymEle::syScalePen, bool>;
using TLVXSymFColor = TLVXSymValue<TKELSymEle::syFColor, Types::TAlphaColor>;
using TLVXSymBColor = TLVXSymValue<TKELSymEle::syBColor, Types::TAlphaColor>;
using TLVXSymLineType = TLVXSymValue<TKELSymEle::syLineType, Types::TKELineType>;
using TLVXSymFontColor = TLVXSymValue<TKELSymEle::syFontColor, Types::TAlphaColor>;
using TLVXSymFontHeight = TLVXSymValue<TKELSymEle::syFontHeight, double>;
using TLVXSymFontName = TLVXSymValue<TKELSymEle::syFontName, std::string>;
using TLVXSymBold = TLVXSymValue<TKELSymEle::syFontBold, bool>;
using TLVXSymItalic = TLVXSymValue<TKELSymEle::syFontItalic, bool>;
using TLVXSymUnderline = TLVXSymValue<TKELSymEle::syFontUnderline, bool>;
using TLVXSymPath = TLVXSymValue<TKELSymEle::syPath, bool>;
using TLVXSymFontScale = TLVXSymValue<TKELSymEle::syFontScale, double>;

// ------------------------------------------------------- drawing elements

// Elements defined by their points alone: a segment (2), an arc through
// three points (3).
template <TKELSymEle Kind>
class LAVIX_API TLVXSymPoints final : public TLVXBaseSym {
public:
    TLVXSymPoints();
    std::unique_ptr<TLVXBaseSym> Clone() const override { return std::make_unique<TLVXSymPoints>(*this); }
    void WriteJsonKeys(Json::TJsonObject& object) const override { WritePointKeys(object); }
    bool ReadJsonKeys(const Json::TJsonObject& object) override { return ReadPointKeys(object); }
    void WriteFields(Persistence::TKELWriter& writer) const override { WritePoints(writer); }
    void ReadFields(Persistence::TKELReader& reader) override { ReadPoints(reader); }
};
using TLVXSymLine = TLVXSymPoints<TKELSymEle::syLine>;
using TLVXSymArc = TLVXSymPoints<TKELSymEle::syArc>;

// A rectangle by two corners, with an optional corner radius ("R").
class LAVIX_API TLVXSymRect final : public TLVXBaseSym {
public:
    TLVXSymRect() : TLVXBaseSym(TKELSymEle::syRectangle, 2) {}
    std::int64_t BaseRadius() const { return fRadius; }
    void SetBaseRadius(std::int64_t radius) { fRadius = radius; }
    std::unique_ptr<TLVXBaseSym> Clone() const override { return std::make_unique<TLVXSymRect>(*this); }
    void WriteJsonKeys(Json::TJsonObject& object) const override;
    bool ReadJsonKeys(const Json::TJsonObject& object) override;
    void WriteFields(Persistence::TKELWriter& writer) const override;
    void ReadFields(Persistence::TKELReader& reader) override;
    bool SameAs(const TLVXBaseSym& other) const override;

private:
    std::int64_t fRadius = 0;
};

// A circle (radius), an axis-parallel ellipse (two radii) or a circular
// sector (radius, start and sweep in degrees), all at their centre.
class LAVIX_API TLVXSymRound : public TLVXBaseSym {
public:
    std::int64_t RadiusX() const { return fRadiusX; }
    std::int64_t RadiusY() const { return fRadiusY; }
    double Start() const { return fStart; }
    double Sweep() const { return fSweep; }
    void SetRadii(std::int64_t rx, std::int64_t ry) { fRadiusX = rx, fRadiusY = ry; }
    void SetAngles(double start, double sweep);
    std::unique_ptr<TLVXBaseSym> Clone() const override { return std::make_unique<TLVXSymRound>(*this); }
    void WriteJsonKeys(Json::TJsonObject& object) const override;
    bool ReadJsonKeys(const Json::TJsonObject& object) override;
    void WriteFields(Persistence::TKELWriter& writer) const override;
    void ReadFields(Persistence::TKELReader& reader) override;
    bool SameAs(const TLVXBaseSym& other) const override;

    explicit TLVXSymRound(TKELSymEle kind) : TLVXBaseSym(kind, 1) {}

private:
    std::int64_t fRadiusX = 0;
    std::int64_t fRadiusY = 0;
    double fStart = 0.0;
    double fSweep = 360.0;
};

class LAVIX_API TLVXSymCircle final : public TLVXSymRound {
public:
    TLVXSymCircle() : TLVXSymRound(TKELSymEle::syCircle) {}
    std::unique_ptr<TLVXBaseSym> Clone() const override { return std::make_unique<TLVXSymCircle>(*this); }
};
class LAVIX_API TLVXSymEllipse final : public TLVXSymRound {
public:
    TLVXSymEllipse() : TLVXSymRound(TKELSymEle::syEllipse) {}
    std::unique_ptr<TLVXBaseSym> Clone() const override { return std::make_unique<TLVXSymEllipse>(*this); }
};
class LAVIX_API TLVXSymSector final : public TLVXSymRound {
public:
    TLVXSymSector() : TLVXSymRound(TKELSymEle::sySector) {}
    std::unique_ptr<TLVXBaseSym> Clone() const override { return std::make_unique<TLVXSymSector>(*this); }
};

// A run of points: a polyline (closed as a polygon when the flag is set) or
// a Bézier curve (start, then two controls and an end per segment; closed
// when the flag is set).
class LAVIX_API TLVXSymPointList : public TLVXBaseSym {
public:
    bool Closed() const { return fClosed; }
    void SetClosed(bool value) { fClosed = value; }
    std::unique_ptr<TLVXBaseSym> Clone() const override { return std::make_unique<TLVXSymPointList>(*this); }
    void WriteJsonKeys(Json::TJsonObject& object) const override;
    bool ReadJsonKeys(const Json::TJsonObject& object) override;
    void WriteFields(Persistence::TKELWriter& writer) const override;
    void ReadFields(Persistence::TKELReader& reader) override;
    bool SameAs(const TLVXBaseSym& other) const override;

    explicit TLVXSymPointList(TKELSymEle kind) : TLVXBaseSym(kind, 0) {}

private:
    // "Polygon" for a polyline, "Close" for a Bézier curve.
    const char* FlagKey() const;
    bool fClosed = false;
};

class LAVIX_API TLVXSymPolyline final : public TLVXSymPointList {
public:
    TLVXSymPolyline() : TLVXSymPointList(TKELSymEle::syPolyline) {}
    std::unique_ptr<TLVXBaseSym> Clone() const override { return std::make_unique<TLVXSymPolyline>(*this); }
};
class LAVIX_API TLVXSymBezier final : public TLVXSymPointList {
public:
    TLVXSymBezier() : TLVXSymPointList(TKELSymEle::syBezier) {}
    std::unique_ptr<TLVXBaseSym> Clone() const override { return std::make_unique<TLVXSymBezier>(*this); }
};

// A text at a point, turned by its angle about that point.
class LAVIX_API TLVXSymText final : public TLVXBaseSym {
public:
    TLVXSymText() : TLVXBaseSym(TKELSymEle::syText, 1) {}
    const std::string& Text() const { return fText; }
    double Angle() const { return fAngle; }
    Types::TKELHorzAlign AlignHorz() const { return fAlignHorz; }
    Types::TKELVertAlign AlignVert() const { return fAlignVert; }
    void Define(std::string text, double angle, Types::TKELHorzAlign horz, Types::TKELVertAlign vert);
    std::unique_ptr<TLVXBaseSym> Clone() const override { return std::make_unique<TLVXSymText>(*this); }
    void WriteJsonKeys(Json::TJsonObject& object) const override;
    bool ReadJsonKeys(const Json::TJsonObject& object) override;
    void WriteFields(Persistence::TKELWriter& writer) const override;
    void ReadFields(Persistence::TKELReader& reader) override;
    bool SameAs(const TLVXBaseSym& other) const override;

private:
    std::string fText;
    double fAngle = 0.0;
    Types::TKELHorzAlign fAlignHorz = Types::TKELHorzAlign::haLeft;
    Types::TKELVertAlign fAlignVert = Types::TKELVertAlign::vaTop;
};

// A new empty element of the kind (for readers).
LAVIX_API std::unique_ptr<TLVXBaseSym> NewSymElement(TKELSymEle kind);

}  // namespace Kel::Symbol
