/*
 * Holds a named dimension style whose lengths are integer base units of one thousandth of a
 * millimetre. Setters take millimetres, round and clamp them to fixed ranges, and set `fChanged`
 * only when a value actually differs. JSON stores lengths as millimetres rounded to three places
 * and reads them back through those setters. The binary record stores raw base units and clamps
 * them directly on read. Out-of-range enum values read from either form become the enum's zero
 * value, and `ExtGap`'s bound depends on `ExtSize`, so both readers set the size first.
 */
#include "document/dim_style.h"

#include <algorithm>

#include "core/rounding.h"
#include "document/base_label.h"
#include "json/json.h"
#include "json/json_color.h"
#include "persistence/binary_stream.h"

namespace Kel::Base {

using Types::TAlphaColor;

namespace {
// Upper bound for `DimSpace`, so that length is effectively unbounded.
constexpr std::int32_t kNoLimit = INT32_MAX;

// Millimetres times 1000, rounded, then clamped to the int32 range so a huge float cannot overflow
// the cast. For example, 1.5 mm gives 1500.
std::int32_t MMToBase(float mm) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(Utils::Round(static_cast<double>(mm) * 1000.0),
                                                              INT32_MIN, INT32_MAX));
}

// Any value outside 0..last becomes `E{}`. This assumes the enum's valid values run contiguously
// from 0. For example, a stored 200 for `TextPos` reads as its first enumerator.
template <class E>
E EnumIn(std::int64_t v, E last) {
    return (v >= 0 && v <= static_cast<std::int64_t>(last)) ? static_cast<E>(v) : E{};
}

Json::TJsonObject ColorObject(TAlphaColor c) {
    Json::TJsonObject o;
    Utils::ColorRGBA(o, c);
    return o;
}

// The range the style keeps its caption height in, base units.
constexpr std::int32_t kMinFontHeight = 800;
constexpr std::int32_t kMaxFontHeight = 15000;

// Base units back to millimetres rounded to three places, so 1500 gives 1.5.
double MM(std::int32_t base) { return Json::RoundTo3(base / 1000.0); }
}  // namespace

TLVXDimStyle::TLVXDimStyle(TLVXBaseLabel* owner, std::string name) : fOwner(owner), fName(std::move(name)) {
    // Without an owner the style keeps millimetres as its unit.
    if (owner) fUnit = owner->GetUnits();
}

// Converts, clamps to [low, high], then assigns only on change. For example, `SetHeadSize(0.2)`
// gives 200, which clamps to 500.
void TLVXDimStyle::AssignLength(std::int32_t& field, float mm, std::int32_t low, std::int32_t high) {
    Assign(field, std::clamp(MMToBase(mm), low, high));
}

void TLVXDimStyle::SetName(const std::string& v) { Assign(fName, v); }
void TLVXDimStyle::SetFormat(const std::string& v) { Assign(fFormat, v); }
void TLVXDimStyle::SetPrefix(const std::string& v) { Assign(fPrefix, v); }
void TLVXDimStyle::SetSuffix(const std::string& v) { Assign(fSuffix, v); }
void TLVXDimStyle::SetDimColor(TAlphaColor v) { Assign(fDimColor, v); }
void TLVXDimStyle::SetFillColor(TAlphaColor v) { Assign(fFillColor, v); }
void TLVXDimStyle::SetExtColor(TAlphaColor v) { Assign(fExtColor, v); }
void TLVXDimStyle::SetHeadColor(TAlphaColor v) { Assign(fHeadColor, v); }
void TLVXDimStyle::SetFontName(const std::string& v) { Assign(fFont.Name, v); }
void TLVXDimStyle::SetFontColor(TAlphaColor v) { Assign(fFont.Color, v); }
void TLVXDimStyle::SetBold(bool v) { Assign(fFont.Bold, v); }
void TLVXDimStyle::SetItalic(bool v) { Assign(fFont.Italic, v); }
void TLVXDimStyle::SetUnderline(bool v) { Assign(fFont.Underline, v); }
void TLVXDimStyle::SetStrikeout(bool v) { Assign(fFont.Strikeout, v); }
void TLVXDimStyle::SetDimLineType(Types::TKELineType v) { Assign(fDimLineType, v); }
void TLVXDimStyle::SetExtLineType(Types::TKELineType v) { Assign(fExtLineType, v); }
void TLVXDimStyle::SetHeadType(Types::TKELTermType v) { Assign(fHeadType, v); }
void TLVXDimStyle::SetTextPos(Types::TKELTextPos v) { Assign(fTextPos, v); }
void TLVXDimStyle::SetRadialStyle(TKELRadialStyle v) { Assign(fRadialStyle, v); }
void TLVXDimStyle::SetUnit(Types::TKELUnits v) { Assign(fUnit, v); }
// Head size is kept between 0.5 and 10 mm, and both pen widths between 0.1 and 2 mm.
void TLVXDimStyle::SetHeadSize(float mm) { AssignLength(fHeadSize, mm, 500, 10000); }
void TLVXDimStyle::SetDimPenWidth(float mm) { AssignLength(fDimPenWidth, mm, 100, 2000); }
void TLVXDimStyle::SetExtPenWidth(float mm) { AssignLength(fExtPenWidth, mm, 100, 2000); }
// Font height is kept between 0.8 and 15 mm, the same range `SetFont` enforces.
void TLVXDimStyle::SetFontHeight(float mm) { AssignLength(fFont.Height, mm, kMinFontHeight, kMaxFontHeight); }

// Copies the whole font in one step and clamps its height. Unlike the other setters, it does not
// go through `Assign`, so `fChanged` is left as it is.
void TLVXDimStyle::SetFont(const Types::TKELFont& font) {
    fFont = font;
    fFont.Height = std::clamp(font.Height, kMinFontHeight, kMaxFontHeight);
}

// Break is kept between 0 and 10 mm. Space below accepts any int32, negative values included.
void TLVXDimStyle::SetDimBreak(float mm) { AssignLength(fDimBreak, mm, 0, 10000); }
void TLVXDimStyle::SetDimSpace(float mm) { AssignLength(fDimSpace, mm, INT32_MIN, kNoLimit); }
// The gap stays at least 1 mm below the current extension size, is capped at 15 mm, and is never
// negative. For example, `fExtSize` 5000 allows a gap up to 4000, and 20000 allows at most 15000.
void TLVXDimStyle::SetExtGap(float mm) {
    AssignLength(fExtGap, mm, 0, std::max(0, std::min(15000, fExtSize - 1000)));
}
// After the size changes, a gap that no longer fits is pulled down. For example, gap 4000 with a
// new size of 3 mm becomes 2000.
void TLVXDimStyle::SetExtSize(float mm) {
    AssignLength(fExtSize, mm, 2000, 25000);
    if (fExtGap > fExtSize - 1000) Assign(fExtGap, fExtSize - 1000);
}
void TLVXDimStyle::SetArrowOpen(std::int16_t v) {
    // Arrow opening is kept between 4 and 22.
    Assign(fArrowOpen, std::clamp<std::int16_t>(v, 4, 22));
}

// Lengths are written in millimetres via `MM`, colours as RGBA objects, and the font with
// millimetre units. `ReadJson` reads the same keys.
Json::TJsonObject TLVXDimStyle::WriteJson() const {
    Json::TJsonObject o;
    o.Set("ID", std::int64_t{fID});
    o.Set("Name", fName);
    o.Set("DimColor", ColorObject(fDimColor));
    o.Set("FillColor", ColorObject(fFillColor));
    o.Set("ExtColor", ColorObject(fExtColor));
    o.Set("HeadColor", ColorObject(fHeadColor));
    o.SetEnum("DimLineType", fDimLineType);
    o.Set("DimPenWidth", MM(fDimPenWidth));
    o.SetEnum("ExtLineType", fExtLineType);
    o.Set("ExtPenWidth", MM(fExtPenWidth));
    o.SetEnum("HeadType", fHeadType);
    o.Set("HeadSize", MM(fHeadSize));
    o.Set("ArrowOpen", std::int64_t{fArrowOpen});
    o.Set("Font", Persistence::WriteFontJson(fFont, Types::TKELUnits::unMM));
    o.SetEnum("TextPos", fTextPos);
    o.SetEnum("RadialStyle", fRadialStyle);
    o.Set("DimBreak", MM(fDimBreak));
    o.Set("DimSpace", MM(fDimSpace));
    o.Set("ExtSize", MM(fExtSize));
    o.Set("ExtGap", MM(fExtGap));
    o.Set("Format", fFormat);
    o.Set("Prefix", fPrefix);
    o.Set("Suffix", fSuffix);
    o.SetEnum("Unit", fUnit);
    return o;
}

// The version is not used. Lengths go through the setters, so they are clamped and may set
// `fChanged`; colours, names and enums are assigned directly. `ExtSize` must be read before
// `ExtGap` so the gap is bounded by the loaded size.
void TLVXDimStyle::ReadJson(std::int32_t, const Json::TJsonObject& o) {
    fID = static_cast<std::int16_t>(o.GetInt("ID"));
    fName = o.GetString("Name");
    fDimColor = Utils::ParseJsonColor(o.GetObject("DimColor"));
    fFillColor = Utils::ParseJsonColor(o.GetObject("FillColor"));
    fExtColor = Utils::ParseJsonColor(o.GetObject("ExtColor"));
    fHeadColor = Utils::ParseJsonColor(o.GetObject("HeadColor"));
    fDimLineType = EnumIn(o.GetInt("DimLineType"), Types::TKELineType::ii411);
    SetDimPenWidth(static_cast<float>(o.GetFloat("DimPenWidth")));
    fExtLineType = EnumIn(o.GetInt("ExtLineType"), Types::TKELineType::ii411);
    SetExtPenWidth(static_cast<float>(o.GetFloat("ExtPenWidth")));
    fHeadType = EnumIn(o.GetInt("HeadType"), Types::TKELTermType::ttCross);
    SetHeadSize(static_cast<float>(o.GetFloat("HeadSize")));
    // Clamping to the int16 range first stops a large stored value from wrapping in the narrowing
    // cast before the 4–22 clamp.
    SetArrowOpen(static_cast<std::int16_t>(std::clamp<std::int64_t>(o.GetInt("ArrowOpen"), INT16_MIN, INT16_MAX)));
    // The font is read in millimetre units, and `SetFont` then keeps its height in range.
    SetFont(Persistence::ReadFontJson(o.GetObject("Font"), Types::TKELUnits::unMM, Persistence::EmptyFontRecord()));
    fTextPos = EnumIn(o.GetInt("TextPos"), Types::TKELTextPos::tpVert);
    fRadialStyle = EnumIn(o.GetInt("RadialStyle"), TKELRadialStyle::rs04);
    SetDimBreak(static_cast<float>(o.GetFloat("DimBreak")));
    SetDimSpace(static_cast<float>(o.GetFloat("DimSpace")));
    SetExtSize(static_cast<float>(o.GetFloat("ExtSize")));
    SetExtGap(static_cast<float>(o.GetFloat("ExtGap")));
    fFormat = o.GetString("Format");
    fPrefix = o.GetString("Prefix");
    fSuffix = o.GetString("Suffix");
    fUnit = EnumIn(o.GetInt("Unit"), Types::TKELUnits::unYd);
}

// The binary record keeps the JSON's fields in the JSON's order.
void TLVXDimStyle::WriteData(Persistence::TKELWriter& w) const {
    // Writes raw base units, not millimetres. `ReadData` reads the same fields in the same order,
    // so any change here must be mirrored there.
    w.WriteInt16(fID);
    w.WriteString(fName);
    // The four colours go out as uint32 in the order dim, fill, extension, head, which is the
    // order `ReadData` expects.
    for (TAlphaColor c : {fDimColor, fFillColor, fExtColor, fHeadColor}) w.WriteUInt32(c);
    w.WriteByte(static_cast<std::uint8_t>(fDimLineType));
    w.WriteInt32(fDimPenWidth);
    w.WriteByte(static_cast<std::uint8_t>(fExtLineType));
    w.WriteInt32(fExtPenWidth);
    w.WriteByte(static_cast<std::uint8_t>(fHeadType));
    w.WriteInt32(fHeadSize);
    w.WriteInt16(fArrowOpen);
    // Both `WriteData` and `ReadData` use the name-style-height font order; layer records use a
    // different order.
    Persistence::WriteFontData(w, fFont, Types::TKELFontOrder::foNameStyleHeight);
    w.WriteByte(static_cast<std::uint8_t>(fTextPos));
    w.WriteByte(static_cast<std::uint8_t>(fRadialStyle));
    // Order is break, space, size, gap; `ReadData` depends on the size preceding the gap.
    for (std::int32_t v : {fDimBreak, fDimSpace, fExtSize, fExtGap}) w.WriteInt32(v);
    w.WriteString(fFormat);
    w.WriteString(fPrefix);
    w.WriteString(fSuffix);
    w.WriteByte(static_cast<std::uint8_t>(fUnit));
}

// Applies the setters' ranges directly, without `Assign`, so `fChanged` is untouched; the version
// is ignored. `DimSpace` is taken unclamped, matching its unbounded setter.
void TLVXDimStyle::ReadData(std::int32_t, Persistence::TKELReader& r) {
    fID = r.ReadInt16();
    fName = r.ReadString();
    fDimColor = r.ReadUInt32();
    fFillColor = r.ReadUInt32();
    fExtColor = r.ReadUInt32();
    fHeadColor = r.ReadUInt32();
    fDimLineType = EnumIn(r.ReadByte(), Types::TKELineType::ii411);
    fDimPenWidth = std::clamp(r.ReadInt32(), 100, 2000);
    fExtLineType = EnumIn(r.ReadByte(), Types::TKELineType::ii411);
    fExtPenWidth = std::clamp(r.ReadInt32(), 100, 2000);
    fHeadType = EnumIn(r.ReadByte(), Types::TKELTermType::ttCross);
    fHeadSize = std::clamp(r.ReadInt32(), 500, 10000);
    fArrowOpen = std::clamp<std::int16_t>(r.ReadInt16(), 4, 22);
    SetFont(Persistence::ReadFontData(r, Types::TKELFontOrder::foNameStyleHeight));
    fTextPos = EnumIn(r.ReadByte(), Types::TKELTextPos::tpVert);
    fRadialStyle = EnumIn(r.ReadByte(), TKELRadialStyle::rs04);
    fDimBreak = std::clamp(r.ReadInt32(), 0, 10000);
    fDimSpace = r.ReadInt32();
    fExtSize = std::clamp(r.ReadInt32(), 2000, 25000);
    // The bound uses the size just read. For example, size 2000 limits the gap to 1000.
    fExtGap = std::clamp(r.ReadInt32(), 0, std::max(0, std::min(15000, fExtSize - 1000)));
    fFormat = r.ReadString();
    fPrefix = r.ReadString();
    fSuffix = r.ReadString();
    fUnit = EnumIn(r.ReadByte(), Types::TKELUnits::unYd);
}

}  // namespace Kel::Base
