#pragma once

// The font of a layer, a dimension style or an item: one value, and its JSON
// and binary forms in one place, so that every owner reads and writes it alike.

#include <cstdint>
#include <string>

#include "core/colors.h"
#include "core/export.h"
#include "core/units.h"

namespace Kel::Json {
class TJsonObject;
}

namespace Kel::Persistence {
class TKELReader;
class TKELWriter;
}  // namespace Kel::Persistence

namespace Kel::Types {

struct LAVIX_API TKELFont {
    std::string Name = "Arial";
    std::int32_t Height = 10000;  // base units
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikeout = false;
    TAlphaColor Color = kOpaqueBlack;

    bool operator==(const TKELFont&) const = default;
};

// Where each owner's binary record has the height and the name among the
// other fields; the files already written fix it.
enum class TKELFontOrder : std::uint8_t {
    foStyleHeightName,  // bold, italic, underline, strikeout, height, name, colour (layers)
    foHeightStyleName,  // height, bold … strikeout, name, colour (flow shapes)
    foNameStyleHeight,  // name, bold … strikeout, height, colour (dimension styles: their JSON order)
    foStyleNameHeight,  // bold … strikeout, name, height, colour (arrow-line captions)
};

}  // namespace Kel::Types

namespace Kel::Persistence {

// The "Font" object: "Name", "Bold", "Italic", "Underline", "Strikeout",
// "FontHeight" (in `unit`, three decimals) and "FontColor".
LAVIX_API Json::TJsonObject WriteFontJson(const Types::TKELFont& font, Types::TKELUnits unit);

// A key the object lacks takes its value from `absent`: owners differ in what
// a missing key means (the format's zero, false and empty, or their defaults).
// The height saturates to the 32-bit field; owners apply their own limits after.
LAVIX_API Types::TKELFont ReadFontJson(const Json::TJsonObject& object, Types::TKELUnits unit,
                                       const Types::TKELFont& absent);

// What a font object without any key reads as under the format's rule: empty,
// zero and false, and the colour of an empty colour object.
LAVIX_API Types::TKELFont EmptyFontRecord();

LAVIX_API void WriteFontData(TKELWriter& writer, const Types::TKELFont& font, Types::TKELFontOrder order);
LAVIX_API Types::TKELFont ReadFontData(TKELReader& reader, Types::TKELFontOrder order);

// Bold … strikeout, name and colour without the height, for records that
// keep the height apart from them with other fields between (texts and
// paragraphs). Reading leaves `font.Height` as it is.
LAVIX_API void WriteFontFace(TKELWriter& writer, const Types::TKELFont& font);
LAVIX_API void ReadFontFace(TKELReader& reader, Types::TKELFont& font);

}  // namespace Kel::Persistence
