/*
 * Converts a TKELFont to and from its JSON object and its binary records. JSON holds the height in
 * the drawing unit with three decimals, while binary holds the raw Int32 base units. The binary
 * field order comes from TKELFontOrder, and the colour always comes last, so a record must be read
 * with the order it was written with. The face pair writes and reads everything but the height,
 * for records that store the height elsewhere.
 */
#include "persistence/font_record.h"

#include <algorithm>
#include <limits>

#include "core/rounding.h"
#include "core/units.h"
#include "json/json.h"
#include "json/json_color.h"
#include "persistence/binary_stream.h"

namespace Kel::Persistence {

namespace {

using Types::TKELFont;
using Types::TKELFontOrder;

// Computed from the base units in double precision: a single-precision
// millimetre value no longer holds three decimals beyond some metres.
double HeightInUnit(std::int32_t base, Types::TKELUnits unit) {
    return Json::RoundTo3(static_cast<double>(base) / static_cast<double>(Utils::UnitFactor(unit)));
}

// In double precision too, and saturated to the 32-bit field: a larger height
// read from a file must not wrap round to a negative one.
std::int32_t HeightFromUnit(double value, Types::TKELUnits unit) {
    // NaN is the only value unequal to itself; a NaN height becomes 0.
    if (!(value == value)) value = 0.0;
    const std::int64_t base = Utils::Round(value * static_cast<double>(Utils::UnitFactor(unit)));
    // The clamp saturates: a value whose base units come to five billion is stored as the Int32
    // maximum instead of wrapping.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(base, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

Json::TJsonObject ColorObject(Types::TAlphaColor c) {
    Json::TJsonObject o;
    Utils::ColorRGBA(o, c);
    return o;
}

void WriteStyle(TKELWriter& w, const TKELFont& f) {
    // Four booleans in a fixed order that ReadStyle reads back in the same order; every binary
    // layout uses this pair.
    for (bool b : {f.Bold, f.Italic, f.Underline, f.Strikeout}) w.WriteBool(b);
}

void ReadStyle(TKELReader& r, TKELFont& f) {
    f.Bold = r.ReadBool();
    f.Italic = r.ReadBool();
    f.Underline = r.ReadBool();
    f.Strikeout = r.ReadBool();
}

}  // namespace

Json::TJsonObject WriteFontJson(const TKELFont& font, Types::TKELUnits unit) {
    Json::TJsonObject o;
    o.Set("Name", font.Name);
    o.Set("Bold", font.Bold);
    o.Set("Italic", font.Italic);
    o.Set("Underline", font.Underline);
    o.Set("Strikeout", font.Strikeout);
    o.Set("FontHeight", HeightInUnit(font.Height, unit));
    o.Set("FontColor", ColorObject(font.Color));
    return o;
}

// Starts from absent and overwrites only the keys present: with EmptyFontRecord as absent and only
// "Bold": true in the object, the result has an empty name, height 0 and bold set.
TKELFont ReadFontJson(const Json::TJsonObject& object, Types::TKELUnits unit, const TKELFont& absent) {
    TKELFont font = absent;
    auto flag = [&object](const char* key, bool& field) {
        if (object.Has(key)) field = object.GetBool(key);
    };
    if (object.Has("Name")) font.Name = object.GetString("Name");
    flag("Bold", font.Bold);
    flag("Italic", font.Italic);
    flag("Underline", font.Underline);
    flag("Strikeout", font.Strikeout);
    if (object.Has("FontHeight")) font.Height = HeightFromUnit(object.GetFloat("FontHeight"), unit);
    if (object.Has("FontColor")) font.Color = Utils::ParseJsonColor(object.GetObject("FontColor"));
    return font;
}

TKELFont EmptyFontRecord() {
    // Unlike a default TKELFont, the name is empty rather than "Arial" and the height is 0. The
    // style flags keep their false defaults, and the colour is whatever an empty colour object
    // parses to.
    return {.Name = {}, .Height = 0, .Color = Utils::ParseJsonColor(Json::TJsonObject{})};
}

void WriteFontData(TKELWriter& w, const TKELFont& font, TKELFontOrder order) {
    switch (order) {
        case TKELFontOrder::foStyleHeightName:
            WriteStyle(w, font);
            w.WriteInt32(font.Height);
            w.WriteString(font.Name);
            break;
        case TKELFontOrder::foHeightStyleName:
            w.WriteInt32(font.Height);
            WriteStyle(w, font);
            w.WriteString(font.Name);
            break;
        case TKELFontOrder::foNameStyleHeight:
            w.WriteString(font.Name);
            WriteStyle(w, font);
            w.WriteInt32(font.Height);
            break;
        case TKELFontOrder::foStyleNameHeight:
            WriteStyle(w, font);
            w.WriteString(font.Name);
            w.WriteInt32(font.Height);
            break;
    }
    // The colour follows the name and height in every order.
    w.WriteUInt32(font.Color);
}

TKELFont ReadFontData(TKELReader& r, TKELFontOrder order) {
    // Every field of the default font is overwritten by the reads below, so its defaults never
    // survive.
    TKELFont font;
    switch (order) {
        case TKELFontOrder::foStyleHeightName:
            ReadStyle(r, font);
            font.Height = r.ReadInt32();
            font.Name = r.ReadString();
            break;
        case TKELFontOrder::foHeightStyleName:
            font.Height = r.ReadInt32();
            ReadStyle(r, font);
            font.Name = r.ReadString();
            break;
        case TKELFontOrder::foNameStyleHeight:
            font.Name = r.ReadString();
            ReadStyle(r, font);
            font.Height = r.ReadInt32();
            break;
        case TKELFontOrder::foStyleNameHeight:
            ReadStyle(r, font);
            font.Name = r.ReadString();
            font.Height = r.ReadInt32();
            break;
    }
    font.Color = r.ReadUInt32();
    return font;
}

void WriteFontFace(TKELWriter& w, const TKELFont& font) {
    WriteStyle(w, font);
    w.WriteString(font.Name);
    w.WriteUInt32(font.Color);
}

// The height is neither read nor changed; the caller reads it where its record keeps it.
void ReadFontFace(TKELReader& r, TKELFont& font) {
    ReadStyle(r, font);
    font.Name = r.ReadString();
    font.Color = r.ReadUInt32();
}

}  // namespace Kel::Persistence
