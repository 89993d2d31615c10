/*
 * Implements the symbol elements: a table mapping each kind to its JSON "Type" and value key, the
 * base point store with its unit conversions, and JSON and binary reading and writing for each
 * element class. Coordinates are kept as integer base units within ±kMaxSymCoordinate. Style
 * elements are one template, TLVXSymValue. Its members pick the PutJson, TakeJson, PutField and
 * TakeField overloads by value type, and Apply picks a draw-configuration field by kind. JSON
 * readers report bad input by returning false, while binary readers throw EKELBinaryError.
 * NewSymElement creates each kind with its default value.
 */
#include "items/symbols/library/sym_elements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "core/rounding.h"
#include "core/text_compare.h"
#include "json/json.h"
#include "json/json_color.h"
#include "persistence/binary_stream.h"

namespace Kel::Symbol {

using Json::TJsonObject;
using Json::TJsonValue;
using Persistence::EKELBinaryError;
using Persistence::TKELReader;
using Persistence::TKELWriter;

namespace {

// JSON "Type" and the key a style element keeps its value under.
struct TKindText {
    // The name written as the JSON "Type".
    std::string_view type;
    // The key holding a style element's value. It is empty for drawing elements, which write their
    // own keys.
    std::string_view key;
};

// Indexed by the enum's value through KeyOf, SymTypeName and SymTypeOf, so the entries must follow
// the enum's order.
constexpr std::array<TKindText, kSymEleCount> kKinds = {{
    {"PenWidth", "PenWidth"}, {"Fill", "Fill"}, {"RoundCap", "RoundCap"}, {"ScalePen", "ScalePen"},
    {"ForeColor", "Color"}, {"FillColor", "Color"}, {"LineType", "LineType"}, {"FontColor", "Color"},
    {"FontHeight", "FontHeight"}, {"FontName", "FontName"}, {"Bold", "Bold"}, {"Italic", "Italic"},
    {"Underline", "Underline"}, {"Line", ""}, {"Circle", ""}, {"Ellipse", ""}, {"Rectangle", ""},
    {"Polyline", ""}, {"Arc", ""}, {"Text", ""}, {"Bezier", ""}, {"Path", "Path"}, {"Sector", ""},
    {"FontScale", "FontScale"},
}};

// Empty for drawing elements; IsStyleElement depends on that.
std::string_view KeyOf(TKELSymEle kind) { return kKinds[static_cast<std::size_t>(kind)].key; }

// A style value beyond this is no pen width, font height or scale anyone
// means; it would only overflow what is computed from it.
constexpr double kMaxStyleNumber = 1e6;

// Missing keys, non-numbers and non-finite values all give nullopt.
std::optional<double> FiniteNumber(const TJsonObject& object, std::string_view key) {
    const TJsonValue* v = object.Find(key);
    if (!v || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

// Magnitudes above 1e9 are refused before rounding, so the rounded value fits in an int64.
std::optional<std::int64_t> Integer(const TJsonObject& object, std::string_view key) {
    const TJsonValue* v = object.Find(key);
    if (!v || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) return std::nullopt;
    return Utils::Round(d);
}

// Binary readers call this for every coordinate and size, and a value outside the limit stops the
// read with an exception.
void CheckCoordinate(std::int64_t v, TKELSymEle kind) {
    if (v > kMaxSymCoordinate || v < -kMaxSymCoordinate)
        throw EKELBinaryError(std::string(SymTypeName(kind)) + " element has a coordinate beyond 1000 km");
}

// Used for angles as well as style numbers, so an angle larger than kMaxStyleNumber in magnitude
// is refused too.
double CheckedDouble(TKELReader& r, TKELSymEle kind) {
    const double v = r.ReadDouble();
    if (!std::isfinite(v) || std::fabs(v) > kMaxStyleNumber)
        throw EKELBinaryError(std::string(SymTypeName(kind)) + " element has an unusable number");
    return v;
}

// A size must pass the coordinate limit and must not be negative.
std::int64_t ReadSize(TKELReader& r, TKELSymEle kind) {
    const std::int64_t v = r.ReadInt64();
    CheckCoordinate(v, kind);
    if (v < 0) throw EKELBinaryError(std::string(SymTypeName(kind)) + " element has a negative size");
    return v;
}

// A font scale is at least what three decimals can write, so that it reads
// back from JSON as it was.
constexpr double kMinFontScale = 0.001;

// For example, a font scale of 0.0004 would write with three decimals as 0, so it is refused.
bool StyleNumberFits(TKELSymEle kind, double v) {
    if (v < 0 || v > kMaxStyleNumber) return false;
    return kind != TKELSymEle::syFontScale || v >= kMinFontScale;
}

}  // namespace

std::string_view SymTypeName(TKELSymEle kind) {
    const auto i = static_cast<std::size_t>(kind);
    // An out-of-range kind gives "Unknown" rather than reading past the table.
    return i < kKinds.size() ? kKinds[i].type : std::string_view("Unknown");
}

std::optional<TKELSymEle> SymTypeOf(std::string_view text) {
    // Returns the first kind whose name matches.
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (Utils::SameTextAscii(text, kKinds[i].type)) return static_cast<TKELSymEle>(i);
    return std::nullopt;
}

// Path has a value key but marks a group rather than a style, so it is excluded.
bool IsStyleElement(TKELSymEle kind) { return !KeyOf(kind).empty() && kind != TKELSymEle::syPath; }

// ------------------------------------------------------------------- base

TLVXBaseSym::TLVXBaseSym(TKELSymEle kind, std::size_t points) : fSymType(kind), fPoints(points) {}
TLVXBaseSym::~TLVXBaseSym() = default;

// Indexes are 1-based. An index out of range gives 0.
float TLVXBaseSym::GetPointX(std::int32_t i) const {
    if (i < 1 || i > NumPoints()) return 0.0f;
    return static_cast<float>(ToUnit(fPoints[static_cast<std::size_t>(i - 1)].bX));
}

float TLVXBaseSym::GetPointY(std::int32_t i) const {
    if (i < 1 || i > NumPoints()) return 0.0f;
    return static_cast<float>(ToUnit(fPoints[static_cast<std::size_t>(i - 1)].bY));
}

// An index out of range, or a value FromUnit cannot convert, leaves the point unchanged.
void TLVXBaseSym::SetPointX(std::int32_t i, float value) {
    if (i < 1 || i > NumPoints()) return;
    if (const auto base = FromUnit(value)) fPoints[static_cast<std::size_t>(i - 1)].bX = *base;
}

void TLVXBaseSym::SetPointY(std::int32_t i, float value) {
    if (i < 1 || i > NumPoints()) return;
    if (const auto base = FromUnit(value)) fPoints[static_cast<std::size_t>(i - 1)].bY = *base;
}

// Shifts every point in base units.
void TLVXBaseSym::Translate(std::int64_t dx, std::int64_t dy) {
    for (auto& p : fPoints) p.bX += dx, p.bY += dy;
}

// Drawing elements do not change the style; only the style template overrides this.
void TLVXBaseSym::Apply(Types::TKELDrawConf&) const {}

// Subclasses add their own fields to this comparison of kind and points.
bool TLVXBaseSym::SameAs(const TLVXBaseSym& other) const {
    return fSymType == other.fSymType && fPoints == other.fPoints;
}

double TLVXBaseSym::ToUnit(std::int64_t base) const {
    return static_cast<double>(base) / static_cast<double>(Factor());
}

std::optional<std::int64_t> TLVXBaseSym::FromUnit(double value) const {
    // The value in units times Factor gives base units.
    const double base = value * static_cast<double>(Factor());
    const auto limit = static_cast<double>(kMaxSymCoordinate);
    // Within one unit beyond the limit is the limit written with three
    // decimals, which must read back.
    if (!std::isfinite(base) || std::fabs(base) > limit + static_cast<double>(Factor())) return std::nullopt;
    // Values that fall within the allowed slack are clamped back onto the limit.
    return std::clamp(Utils::Round(base), -kMaxSymCoordinate, kMaxSymCoordinate);
}

// Points are written as X1, Y1, X2, Y2 and so on, 1-based, in units rounded to three decimals.
void TLVXBaseSym::WritePointKeys(TJsonObject& object) const {
    for (std::size_t i = 0; i < fPoints.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        object.Set("X" + n, Json::RoundTo3(ToUnit(fPoints[i].bX)));
        object.Set("Y" + n, Json::RoundTo3(ToUnit(fPoints[i].bY)));
    }
}

bool TLVXBaseSym::ReadPointKeys(const TJsonObject& object) {
    // New points are built beside the old ones, so a failure on any coordinate leaves the stored
    // points as they were.
    std::vector<Types::TKELPto> points(fPoints.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        const auto x = FiniteNumber(object, "X" + n);
        const auto y = FiniteNumber(object, "Y" + n);
        const auto bx = x ? FromUnit(*x) : std::nullopt;
        const auto by = y ? FromUnit(*y) : std::nullopt;
        if (!bx || !by) return false;
        points[i] = {*bx, *by};
    }
    fPoints = std::move(points);
    return true;
}

// Each point is written as two int64 values in base units, with no count; the element's kind
// implies the count.
void TLVXBaseSym::WritePoints(TKELWriter& w) const {
    for (const auto& p : fPoints) {
        w.WriteInt64(p.bX);
        w.WriteInt64(p.bY);
    }
}

// Reads as many points as the vector already holds, so callers must size it first.
// TLVXSymPointList::ReadFields does this from its stored count.
void TLVXBaseSym::ReadPoints(TKELReader& r) {
    for (auto& p : fPoints) {
        p.bX = r.ReadInt64();
        p.bY = r.ReadInt64();
        CheckCoordinate(p.bX, fSymType);
        CheckCoordinate(p.bY, fSymType);
    }
}

// ----------------------------------------------------------------- styles

namespace {

// The value forms of the style elements, in JSON and in a library file.
constexpr int kLastLineType = static_cast<int>(Types::TKELineType::ii411);

// The overloads differ by value type, so each TLVXSymValue instantiation resolves to exactly one.
void PutJson(TJsonObject& o, std::string_view key, bool v) { o.Set(key, v); }
void PutJson(TJsonObject& o, std::string_view key, double v) { o.Set(key, Json::RoundTo3(v)); }
void PutJson(TJsonObject& o, std::string_view key, const std::string& v) { o.Set(key, v); }
void PutJson(TJsonObject& o, std::string_view key, Types::TKELineType v) { o.SetEnum(key, v); }
// A colour is written as a nested object under the key.
void PutJson(TJsonObject& o, std::string_view key, Types::TAlphaColor v) {
    TJsonObject color;
    Utils::ColorRGBA(color, v);
    o.Set(key, std::move(color));
}

// The trailing typed pointer is never read; it only picks the overload for T.
std::optional<bool> TakeJson(const TJsonObject& o, std::string_view key, TKELSymEle, bool*) {
    const TJsonValue* v = o.Find(key);
    return v && v->is_boolean() ? std::optional<bool>(v->get<bool>()) : std::nullopt;
}
// Numbers must also pass StyleNumberFits for their kind.
std::optional<double> TakeJson(const TJsonObject& o, std::string_view key, TKELSymEle kind, double*) {
    const auto v = FiniteNumber(o, key);
    return v && StyleNumberFits(kind, *v) ? v : std::nullopt;
}
std::optional<std::string> TakeJson(const TJsonObject& o, std::string_view key, TKELSymEle, std::string*) {
    const TJsonValue* v = o.Find(key);
    return v && v->is_string() ? std::optional<std::string>(v->get<std::string>()) : std::nullopt;
}
// The line type is read as an integer, and only values from 0 to the last enumerator are accepted.
std::optional<Types::TKELineType> TakeJson(const TJsonObject& o, std::string_view key, TKELSymEle,
                                           Types::TKELineType*) {
    const auto v = Integer(o, key);
    if (!v || *v < 0 || *v > kLastLineType) return std::nullopt;
    return static_cast<Types::TKELineType>(*v);
}
std::optional<Types::TAlphaColor> TakeJson(const TJsonObject& o, std::string_view key, TKELSymEle,
                                           Types::TAlphaColor*) {
    // The colour object under "Color"; channels written beside "Type" are
    // taken too, as files written by hand often have them.
    if (const TJsonValue* color = o.Find(key); color && color->is_object())
        return Utils::ParseJsonColor(TJsonObject(*color));
    if (o.Has("R") && o.Has("G") && o.Has("B")) return Utils::ParseJsonColor(o);
    return std::nullopt;
}

void PutField(TKELWriter& w, bool v) { w.WriteBool(v); }
void PutField(TKELWriter& w, double v) { w.WriteDouble(v); }
void PutField(TKELWriter& w, const std::string& v) { w.WriteString(v); }
// The line type is written as one byte and the colour as a 32-bit integer.
void PutField(TKELWriter& w, Types::TKELineType v) { w.WriteByte(static_cast<std::uint8_t>(v)); }
void PutField(TKELWriter& w, Types::TAlphaColor v) { w.WriteUInt32(v); }

void TakeField(TKELReader& r, TKELSymEle, bool& v) { v = r.ReadBool(); }
// Unlike the JSON path, the binary path throws on a bad number.
void TakeField(TKELReader& r, TKELSymEle kind, double& v) {
    v = CheckedDouble(r, kind);
    if (!StyleNumberFits(kind, v)) throw EKELBinaryError(std::string(SymTypeName(kind)) + " element is out of range");
}
void TakeField(TKELReader& r, TKELSymEle, std::string& v) { v = r.ReadString(); }
// A byte past the last line type stops the read.
void TakeField(TKELReader& r, TKELSymEle, Types::TKELineType& v) {
    const auto b = r.ReadByte();
    if (b > kLastLineType) throw EKELBinaryError("LineType element has line type " + std::to_string(b));
    v = static_cast<Types::TKELineType>(b);
}
void TakeField(TKELReader& r, TKELSymEle, Types::TAlphaColor& v) { v = r.ReadUInt32(); }

}  // namespace

template <TKELSymEle Kind, class T>
void TLVXSymValue<Kind, T>::WriteJsonKeys(TJsonObject& object) const {
    PutJson(object, KeyOf(Kind), fValue);
}

template <TKELSymEle Kind, class T>
bool TLVXSymValue<Kind, T>::ReadJsonKeys(const TJsonObject& object) {
    // A null pointer of type T selects the TakeJson overload. The value is committed only if it
    // parsed.
    auto v = TakeJson(object, KeyOf(Kind), Kind, static_cast<T*>(nullptr));
    if (!v) return false;
    fValue = std::move(*v);
    return true;
}

template <TKELSymEle Kind, class T>
void TLVXSymValue<Kind, T>::WriteFields(TKELWriter& w) const {
    PutField(w, fValue);
}

template <TKELSymEle Kind, class T>
void TLVXSymValue<Kind, T>::ReadFields(TKELReader& r) {
    TakeField(r, Kind, fValue);
}

// The constexpr branches choose the draw-configuration field by Kind at compile time, so each
// instantiation holds one assignment.
template <TKELSymEle Kind, class T>
void TLVXSymValue<Kind, T>::Apply(Types::TKELDrawConf& c) const {
    using K = TKELSymEle;
    if constexpr (std::is_same_v<T, bool>) {
        if constexpr (Kind == K::syFill) c.fFill = fValue;
        if constexpr (Kind == K::syRoundCap) c.fRound = fValue;
        if constexpr (Kind == K::syScalePen) c.fScalePen = fValue;
        if constexpr (Kind == K::syFontBold) c.fBold = fValue;
        if constexpr (Kind == K::syFontItalic) c.fItalic = fValue;
        if constexpr (Kind == K::syFontUnderline) c.fUnderline = fValue;
        if constexpr (Kind == K::syPath) c.fPath = fValue;
    } else if constexpr (std::is_same_v<T, double>) {
        // The configuration keeps numbers as float, so double values are narrowed here.
        const auto v = static_cast<float>(fValue);
        if constexpr (Kind == K::syPenW) c.fPenWidth = v;
        if constexpr (Kind == K::syFontHeight) c.fFontHeight = v;
        if constexpr (Kind == K::syFontScale) c.fFontScale = v;
    } else if constexpr (std::is_same_v<T, Types::TAlphaColor>) {
        if constexpr (Kind == K::syFColor) c.fFColor = fValue;
        if constexpr (Kind == K::syBColor) c.fBColor = fValue;
        if constexpr (Kind == K::syFontColor) c.fFontColor = fValue;
    } else if constexpr (std::is_same_v<T, Types::TKELineType>) {
        c.fLinType = fValue;
    } else {
        c.fFontName = fValue;
    }
}

template <TKELSymEle Kind, class T>
bool TLVXSymValue<Kind, T>::SameAs(const TLVXBaseSym& other) const {
    // The cast succeeds only for the same instantiation, so elements of different kinds never
    // compare equal even when their values match.
    const auto* o = dynamic_cast<const TLVXSymValue*>(&other);
    return o && o->fValue == fValue;
}

// The member definitions live only in this file, so every style kind needs an explicit
// instantiation here.
template class TLVXSymValue<TKELSymEle::syPenW, double>;
template class TLVXSymValue<TKELSymEle::syFill, bool>;
template class TLVXSymValue<TKELSymEle::syRoundCap, bool>;
template class TLVXSymValue<TKELSymEle::syScalePen, bool>;
template class TLVXSymValue<TKELSymEle::syFColor, Types::TAlphaColor>;
template class TLVXSymValue<TKELSymEle::syBColor, Types::TAlphaColor>;
template class TLVXSymValue<TKELSymEle::syLineType, Types::TKELineType>;
template class TLVXSymValue<TKELSymEle::syFontColor, Types::TAlphaColor>;
template class TLVXSymValue<TKELSymEle::syFontHeight, double>;
template class TLVXSymValue<TKELSymEle::syFontName, std::string>;
template class TLVXSymValue<TKELSymEle::syFontBold, bool>;
template class TLVXSymValue<TKELSymEle::syFontItalic, bool>;
template class TLVXSymValue<TKELSymEle::syFontUnderline, bool>;
template class TLVXSymValue<TKELSymEle::syPath, bool>;
template class TLVXSymValue<TKELSymEle::syFontScale, double>;

// ------------------------------------------------------- drawing elements

template <TKELSymEle Kind>
TLVXSymPoints<Kind>::TLVXSymPoints() : TLVXBaseSym(Kind, Kind == TKELSymEle::syArc ? 3 : 2) {}

// An arc stores three points (start, a point on the arc, end), and a line stores two.
template class TLVXSymPoints<TKELSymEle::syLine>;
template class TLVXSymPoints<TKELSymEle::syArc>;

void TLVXSymRect::WriteJsonKeys(TJsonObject& object) const {
    WritePointKeys(object);
    // The radius is written only when positive. A missing R reads back as 0.
    if (fRadius > 0) object.Set("R", Json::RoundTo3(ToUnit(fRadius)));
}

bool TLVXSymRect::ReadJsonKeys(const TJsonObject& object) {
    if (!ReadPointKeys(object)) return false;
    // The radius is reset first, so a file without R gives a square corner rather than keeping the
    // old radius.
    fRadius = 0;
    if (!object.Has("R")) return true;
    const auto r = FiniteNumber(object, "R");
    const auto base = r ? FromUnit(*r) : std::nullopt;
    // A negative radius is refused, but by then the points read above are already stored.
    if (!base || *base < 0) return false;
    fRadius = *base;
    return true;
}

void TLVXSymRect::WriteFields(TKELWriter& w) const {
    WritePoints(w);
    w.WriteInt64(fRadius);
}

void TLVXSymRect::ReadFields(TKELReader& r) {
    ReadPoints(r);
    // The radius follows the two points in the binary form.
    fRadius = ReadSize(r, fSymType);
}

bool TLVXSymRect::SameAs(const TLVXBaseSym& other) const {
    const auto* o = dynamic_cast<const TLVXSymRect*>(&other);
    return o && TLVXBaseSym::SameAs(other) && o->fRadius == fRadius;
}

void TLVXSymRound::SetAngles(double start, double sweep) {
    // fmod keeps the sign, so 370 becomes 10 and −370 becomes −10. The sweep is clamped to one
    // turn either way, and non-finite values become 0.
    fStart = std::isfinite(start) ? std::fmod(start, 360.0) : 0.0;
    fSweep = std::isfinite(sweep) ? std::clamp(sweep, -360.0, 360.0) : 0.0;
}

// A circle and a sector write a single R, an ellipse writes RX and RY, and only a sector writes
// its angles.
void TLVXSymRound::WriteJsonKeys(TJsonObject& object) const {
    object.Set("CX", Json::RoundTo3(ToUnit(fPoints[0].bX)));
    object.Set("CY", Json::RoundTo3(ToUnit(fPoints[0].bY)));
    if (fSymType == TKELSymEle::syEllipse) {
        object.Set("RX", Json::RoundTo3(ToUnit(fRadiusX)));
        object.Set("RY", Json::RoundTo3(ToUnit(fRadiusY)));
        return;
    }
    object.Set("R", Json::RoundTo3(ToUnit(fRadiusX)));
    if (fSymType == TKELSymEle::sySector) {
        object.Set("Start", Json::RoundTo3(fStart));
        object.Set("Sweep", Json::RoundTo3(fSweep));
    }
}

bool TLVXSymRound::ReadJsonKeys(const TJsonObject& object) {
    auto base = [&](std::string_view key) -> std::optional<std::int64_t> {
        const auto v = FiniteNumber(object, key);
        return v ? FromUnit(*v) : std::nullopt;
    };
    const auto cx = base("CX"), cy = base("CY");
    const bool ellipse = fSymType == TKELSymEle::syEllipse;
    // A circle or sector reads both radii from R.
    const auto rx = base(ellipse ? "RX" : "R"), ry = base(ellipse ? "RY" : "R");
    if (!cx || !cy || !rx || !ry || *rx < 0 || *ry < 0) return false;
    // Kinds other than sector get a full turn from 0.
    double start = 0.0, sweep = 360.0;
    if (fSymType == TKELSymEle::sySector) {
        const auto s = FiniteNumber(object, "Start"), w = FiniteNumber(object, "Sweep");
        if (!s || !w) return false;
        start = *s, sweep = *w;
    }
    fPoints[0] = {*cx, *cy};
    SetRadii(*rx, *ry);
    SetAngles(start, sweep);
    return true;
}

// Every kind writes both radii and both angles, so the binary layout is the same for all of them.
void TLVXSymRound::WriteFields(TKELWriter& w) const {
    WritePoints(w);
    w.WriteInt64(fRadiusX);
    w.WriteInt64(fRadiusY);
    w.WriteDouble(fStart);
    w.WriteDouble(fSweep);
}

void TLVXSymRound::ReadFields(TKELReader& r) {
    ReadPoints(r);
    const auto rx = ReadSize(r, fSymType);
    const auto ry = ReadSize(r, fSymType);
    // A circle and a sector have one radius, whatever the file says.
    SetRadii(rx, fSymType == TKELSymEle::syEllipse ? ry : rx);
    // The angles are checked even for kinds that discard them, so a bad number stops the read for
    // any kind.
    const double start = CheckedDouble(r, fSymType);
    const double sweep = CheckedDouble(r, fSymType);
    if (fSymType == TKELSymEle::sySector) {
        SetAngles(start, sweep);
    } else {
        SetAngles(0.0, 360.0);
    }
}

bool TLVXSymRound::SameAs(const TLVXBaseSym& other) const {
    const auto* o = dynamic_cast<const TLVXSymRound*>(&other);
    return o && TLVXBaseSym::SameAs(other) && o->fRadiusX == fRadiusX && o->fRadiusY == fRadiusY &&
           o->fStart == fStart && o->fSweep == fSweep;
}

// A polyline keeps its closed flag under "Polygon"; every other kind uses "Close".
const char* TLVXSymPointList::FlagKey() const { return fSymType == TKELSymEle::syPolyline ? "Polygon" : "Close"; }

void TLVXSymPointList::WriteJsonKeys(TJsonObject& object) const {
    object.Set(FlagKey(), fClosed);
    // Points are written as one flat array of x, y pairs.
    Json::TJsonArray flat;
    for (const auto& p : fPoints) {
        flat.Add(Json::RoundTo3(ToUnit(p.bX)));
        flat.Add(Json::RoundTo3(ToUnit(p.bY)));
    }
    object.Set("Points", std::move(flat));
}

bool TLVXSymPointList::ReadJsonKeys(const TJsonObject& object) {
    const TJsonValue* flag = object.Find(FlagKey());
    const TJsonValue* flat = object.Find("Points");
    // An odd-length array, or more than kMaxSymPoints pairs, is refused before anything is read.
    if (!flag || !flag->is_boolean() || !flat || !flat->is_array() || flat->size() % 2 != 0 ||
        flat->size() / 2 > kMaxSymPoints)
        return false;
    std::vector<Types::TKELPto> points;
    points.reserve(flat->size() / 2);
    for (std::size_t i = 0; i < flat->size(); i += 2) {
        const TJsonValue& x = (*flat)[i];
        const TJsonValue& y = (*flat)[i + 1];
        if (!x.is_number() || !y.is_number()) return false;
        const auto bx = FromUnit(x.get<double>()), by = FromUnit(y.get<double>());
        if (!bx || !by) return false;
        points.emplace_back(*bx, *by);
    }
    // The flag and the points are stored together, only after every pair has parsed.
    fClosed = flag->get<bool>();
    fPoints = std::move(points);
    return true;
}

void TLVXSymPointList::WriteFields(TKELWriter& w) const {
    w.WriteBool(fClosed);
    // The count comes between the closed flag and the points, matching the read order in
    // ReadFields.
    w.WriteInt32(static_cast<std::int32_t>(fPoints.size()));
    WritePoints(w);
}

void TLVXSymPointList::ReadFields(TKELReader& r) {
    fClosed = r.ReadBool();
    const std::size_t count = r.ReadCount32(16);
    // The claimed count is checked before assign, so a huge count does not allocate.
    if (count > kMaxSymPoints)
        throw EKELBinaryError(std::string(SymTypeName(fSymType)) + " element claims " + std::to_string(count) +
                              " points; at most " + std::to_string(kMaxSymPoints) + " are allowed");
    // Sizing the vector tells ReadPoints how many pairs to read.
    fPoints.assign(count, {});
    ReadPoints(r);
}

bool TLVXSymPointList::SameAs(const TLVXBaseSym& other) const {
    const auto* o = dynamic_cast<const TLVXSymPointList*>(&other);
    return o && TLVXBaseSym::SameAs(other) && o->fClosed == fClosed;
}

void TLVXSymText::Define(std::string text, double angle, Types::TKELHorzAlign horz, Types::TKELVertAlign vert) {
    fText = std::move(text);
    // The angle is wrapped with fmod, keeping its sign; a non-finite angle becomes 0.
    fAngle = std::isfinite(angle) ? std::fmod(angle, 360.0) : 0.0;
    fAlignHorz = horz;
    fAlignVert = vert;
}

// These are the highest enum values accepted for alignment, in both JSON and binary.
constexpr int kLastHorz = static_cast<int>(Types::TKELHorzAlign::haJustify);
constexpr int kLastVert = static_cast<int>(Types::TKELVertAlign::vaBottom);

void TLVXSymText::WriteJsonKeys(TJsonObject& object) const {
    object.Set("Text", fText);
    WritePointKeys(object);
    object.Set("Angle", Json::RoundTo3(fAngle));
    object.SetEnum("AlignHorz", fAlignHorz);
    object.SetEnum("AlignVert", fAlignVert);
}

bool TLVXSymText::ReadJsonKeys(const TJsonObject& object) {
    const TJsonValue* text = object.Find("Text");
    const auto angle = FiniteNumber(object, "Angle");
    const auto horz = Integer(object, "AlignHorz");
    const auto vert = Integer(object, "AlignVert");
    // ReadPointKeys comes last in the chain, so points are stored only after every other key has
    // passed.
    if (!text || !text->is_string() || !angle || !horz || !vert || *horz < 0 || *horz > kLastHorz || *vert < 0 ||
        *vert > kLastVert || !ReadPointKeys(object))
        return false;
    Define(text->get<std::string>(), *angle, static_cast<Types::TKELHorzAlign>(*horz),
           static_cast<Types::TKELVertAlign>(*vert));
    return true;
}

void TLVXSymText::WriteFields(TKELWriter& w) const {
    WritePoints(w);
    w.WriteString(fText);
    w.WriteDouble(fAngle);
    w.WriteByte(static_cast<std::uint8_t>(fAlignHorz));
    w.WriteByte(static_cast<std::uint8_t>(fAlignVert));
}

// Reads in the same order WriteFields writes: points, text, angle, then the two alignment bytes.
void TLVXSymText::ReadFields(TKELReader& r) {
    ReadPoints(r);
    std::string text = r.ReadString();
    const double angle = CheckedDouble(r, fSymType);
    const auto horz = r.ReadByte();
    const auto vert = r.ReadByte();
    if (horz > kLastHorz || vert > kLastVert) throw EKELBinaryError("Text element has an unknown alignment");
    Define(std::move(text), angle, static_cast<Types::TKELHorzAlign>(horz), static_cast<Types::TKELVertAlign>(vert));
}

bool TLVXSymText::SameAs(const TLVXBaseSym& other) const {
    const auto* o = dynamic_cast<const TLVXSymText*>(&other);
    return o && TLVXBaseSym::SameAs(other) && o->fText == fText && o->fAngle == fAngle &&
           o->fAlignHorz == fAlignHorz && o->fAlignVert == fAlignVert;
}

// ---------------------------------------------------------------- factory

std::unique_ptr<TLVXBaseSym> NewSymElement(TKELSymEle kind) {
    // New style elements start with these values: pen width 0.1, font height 5, font scale 1, and
    // opaque white for the fill colour. The other kinds use their class defaults.
    switch (kind) {
        case TKELSymEle::syPenW: return std::make_unique<TLVXSymPenWidth>(0.1);
        case TKELSymEle::syFill: return std::make_unique<TLVXSymFill>();
        case TKELSymEle::syRoundCap: return std::make_unique<TLVXSymRoundCap>();
        case TKELSymEle::syScalePen: return std::make_unique<TLVXSymScalePen>();
        case TKELSymEle::syFColor: return std::make_unique<TLVXSymFColor>();
        case TKELSymEle::syBColor: return std::make_unique<TLVXSymBColor>(Types::kOpaqueWhite);
        case TKELSymEle::syLineType: return std::make_unique<TLVXSymLineType>();
        case TKELSymEle::syFontColor: return std::make_unique<TLVXSymFontColor>();
        case TKELSymEle::syFontHeight: return std::make_unique<TLVXSymFontHeight>(5.0);
        case TKELSymEle::syFontName: return std::make_unique<TLVXSymFontName>("Arial");
        case TKELSymEle::syFontBold: return std::make_unique<TLVXSymBold>();
        case TKELSymEle::syFontItalic: return std::make_unique<TLVXSymItalic>();
        case TKELSymEle::syFontUnderline: return std::make_unique<TLVXSymUnderline>();
        case TKELSymEle::syLine: return std::make_unique<TLVXSymLine>();
        case TKELSymEle::syCircle: return std::make_unique<TLVXSymCircle>();
        case TKELSymEle::syEllipse: return std::make_unique<TLVXSymEllipse>();
        case TKELSymEle::syRectangle: return std::make_unique<TLVXSymRect>();
        case TKELSymEle::syPolyline: return std::make_unique<TLVXSymPolyline>();
        case TKELSymEle::syArc: return std::make_unique<TLVXSymArc>();
        case TKELSymEle::syText: return std::make_unique<TLVXSymText>();
        case TKELSymEle::syBezier: return std::make_unique<TLVXSymBezier>();
        case TKELSymEle::syPath: return std::make_unique<TLVXSymPath>();
        case TKELSymEle::sySector: return std::make_unique<TLVXSymSector>();
        case TKELSymEle::syFontScale: return std::make_unique<TLVXSymFontScale>(1.0);
    }
    // A value outside the enumerators gives nullptr.
    return nullptr;
}

}  // namespace Kel::Symbol
