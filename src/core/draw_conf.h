#pragma once

#include <string>

#include "core/colors.h"
#include "core/enums.h"
#include "core/export.h"

namespace Kel::Types {

// Pen, brush and font handed to whatever paints a primitive (the host, or
// the SVG writer).
struct LAVIX_API TKELDrawConf {
    TAlphaColor fFColor = kOpaqueBlack;   // pen
    TAlphaColor fBColor = kOpaqueWhite;   // brush
    TAlphaColor fFontColor = kOpaqueBlack;
    bool fFill = true;
    bool fRound = false;
    bool fScalePen = false;
    TKELineType fLinType = TKELineType::iiSolid;
    float fPenWidth = 0.1f;  // millimetres
    std::string fFontName = "Arial";
    bool fBold = false;
    bool fItalic = false;
    bool fUnderline = false;
    float fFontHeight = 5.0f;
    float fFontScale = 1.0f;
    bool fPath = false;
    bool fIniPath = false;

    void Reset();
    // Sets pen and brush and clears the round, scale-pen and path flags.
    void Ini(TAlphaColor penColor, TAlphaColor brushColor, bool fill, TKELineType lineType,
             float penWidth);
    void IniFont(TAlphaColor fontColor, bool bold, bool italic, bool underline,
                 const std::string& fontName, float fontHeight, float fontScale);
};

}  // namespace Kel::Types
