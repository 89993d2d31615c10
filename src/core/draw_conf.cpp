/*
 * Fills a TKELDrawConf's settings: Reset restores every member default, while Ini and IniFont each
 * overwrite only their own group.
 */
#include "core/draw_conf.h"

namespace Kel::Types {

// Assigning a value-initialised object restores the in-class defaults: black pen, white brush,
// solid 0.1 mm line, 5-high Arial font.
void TKELDrawConf::Reset() { *this = TKELDrawConf{}; }

void TKELDrawConf::Ini(TAlphaColor penColor, TAlphaColor brushColor, bool fill,
                       TKELineType lineType, float penWidth) {
    fFColor = penColor;
    fBColor = brushColor;
    fFill = fill;
    fLinType = lineType;
    fPenWidth = penWidth;
    fRound = false;
    fScalePen = false;
    fPath = false;
    fIniPath = false;
}

// Writes only font fields, so calling it before or after Ini loses nothing either one set.
void TKELDrawConf::IniFont(TAlphaColor fontColor, bool bold, bool italic, bool underline,
                           const std::string& fontName, float fontHeight, float fontScale) {
    fFontColor = fontColor;
    fBold = bold;
    fItalic = italic;
    fUnderline = underline;
    fFontName = fontName;
    fFontHeight = fontHeight;
    fFontScale = fontScale;
}

}  // namespace Kel::Types
