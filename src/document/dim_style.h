/*
 * Declares the radial-style enum and the dimension style. A style holds colours, line and head
 * types, font, text placement, number format and lengths in base units, with in-class defaults
 * that already lie inside the setters' ranges. Fields are public for the readers and renderers,
 * while the setters route every change through the private `Assign`, which marks `fChanged`.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/colors.h"
#include "core/enums.h"
#include "core/export.h"
#include "core/term_type.h"
#include "core/units.h"
#include "persistence/font_record.h"

namespace Kel::Json {
class TJsonObject;
}
namespace Kel::Persistence {
class TKELWriter;
class TKELReader;
}

namespace Kel::Base {

class TLVXBaseLabel;

// How radial and diametral dimensions are drawn. Stored: append only.
enum class TKELRadialStyle : std::uint8_t { rs01, rs02, rs03, rs04 };

// A named look for dimensions. Lengths are base units; setters take
// millimetres and clamp to the ranges a readable drawing needs.
class LAVIX_API TLVXDimStyle {
public:
    // The owner may be null; otherwise the style takes the owner's units.
    TLVXDimStyle(TLVXBaseLabel* owner, std::string name);

    void SetName(const std::string& v);
    void SetFormat(const std::string& v);
    void SetPrefix(const std::string& v);
    void SetSuffix(const std::string& v);
    void SetDimColor(Types::TAlphaColor v);
    void SetFillColor(Types::TAlphaColor v);
    void SetExtColor(Types::TAlphaColor v);
    void SetHeadColor(Types::TAlphaColor v);
    void SetFontName(const std::string& v);
    void SetFontColor(Types::TAlphaColor v);
    void SetBold(bool v);
    void SetItalic(bool v);
    void SetUnderline(bool v);
    void SetStrikeout(bool v);
    void SetDimLineType(Types::TKELineType v);
    void SetExtLineType(Types::TKELineType v);
    void SetHeadType(Types::TKELTermType v);
    void SetTextPos(Types::TKELTextPos v);
    void SetRadialStyle(TKELRadialStyle v);
    void SetUnit(Types::TKELUnits v);
    // Millimetres.
    void SetHeadSize(float mm);
    void SetDimPenWidth(float mm);
    void SetExtPenWidth(float mm);
    void SetFontHeight(float mm);
    // The font fields as one value, as the file records read and write them;
    // the height is kept in the style's range.
    const Types::TKELFont& GetFont() const { return fFont; }
    void SetFont(const Types::TKELFont& font);
    void SetDimBreak(float mm);
    void SetDimSpace(float mm);
    void SetExtGap(float mm);
    void SetExtSize(float mm);
    void SetArrowOpen(std::int16_t v);

    Json::TJsonObject WriteJson() const;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object);
    void WriteData(Persistence::TKELWriter& writer) const;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader);

    TLVXBaseLabel* fOwner;
    std::int16_t fID = 0;
    std::string fName;
    Types::TAlphaColor fDimColor = 0xFF808080u;
    Types::TAlphaColor fFillColor = 0xFF808080u;
    Types::TAlphaColor fExtColor = 0xFF808080u;
    Types::TAlphaColor fHeadColor = 0xFF808080u;
    Types::TKELineType fDimLineType = Types::TKELineType::iiSolid;
    Types::TKELineType fExtLineType = Types::TKELineType::iiSolid;
    Types::TKELTermType fHeadType = Types::TKELTermType::ttFillArrow;
    // Defaults in base units: a 1.5 mm head and 0.1 mm pens, which is the lowest pen width
    // allowed.
    std::int32_t fHeadSize = 1500;
    std::int32_t fDimPenWidth = 100;
    std::int32_t fExtPenWidth = 100;
    std::int16_t fArrowOpen = 8;
    Types::TKELTextPos fTextPos = Types::TKELTextPos::tpAbove;
    TKELRadialStyle fRadialStyle = TKELRadialStyle::rs01;
    // The default caption height of 4 mm lies within the 0.8–15 mm range.
    Types::TKELFont fFont{.Height = 4000};
    std::int32_t fDimBreak = 0;
    std::int32_t fDimSpace = 5000;
    // Defaults satisfy the rule that the gap is at most the size minus 1000: 1500 against 5000.
    std::int32_t fExtGap = 1500;
    std::int32_t fExtSize = 5000;
    std::string fFormat;
    std::string fPrefix;
    std::string fSuffix;
    Types::TKELUnits fUnit = Types::TKELUnits::unMM;
    // Neither `fAscent` nor `fDescent` is written or read by the JSON or binary methods.
    std::int32_t fAscent = 0;
    std::int32_t fDescent = 0;
    // Set by `Assign` on any real change; nothing in this class clears it.
    bool fChanged = false;

private:
    // Compares before writing, so assigning an equal value leaves `fChanged` as it is. `T` must
    // support `==`.
    template <class T>
    void Assign(T& field, const T& value) {
        if (field == value) return;
        field = value;
        fChanged = true;
    }
    void AssignLength(std::int32_t& field, float mm, std::int32_t low, std::int32_t high);
};

}  // namespace Kel::Base
