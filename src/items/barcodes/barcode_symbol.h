#pragma once

// What the barcode items and the `lavix barcode` command draw, in base units
// and independent of any document: the rectangles and captions of a linear
// symbol, and the row paths of a 2-D module matrix. Keeping the layout here
// means an item's SVG fragment and the command's picture are the same
// drawing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "core/export.h"
#include "items/barcodes/linear/barcode_types.h"

namespace Kel::Barcode {

// Writes one length or coordinate given in base units.
using TSvgNumber = std::function<std::string(double base)>;

struct LAVIX_API TBarRect {
    std::int64_t X = 0, Y = 0, W = 0, H = 0;
};

// One caption, centred on X with its baseline at Y.
struct LAVIX_API TBarCaption {
    std::string Text;
    std::int64_t X = 0, Y = 0;
};

struct LAVIX_API TLinearLayoutInput {
    Types::TKELBarType CodeType = Types::TKELBarType::btCODE39;
    std::string Pattern;      // bar pattern of the prepared text
    std::string Prepared;     // prepared text (EAN/UPC digit groups come from it)
    std::string Caption;      // human-readable text of the other symbologies
    bool Valid = false;
    std::int32_t BarWidth = 300;
    float Factor = 3.0f;
    std::int32_t BarHeight = 10000;
    std::int32_t PaddingX = 3000;
    std::int32_t PaddingY = 0;
    std::int32_t Distance = 0;
    bool ShowNumber = true;
    std::int32_t Ascent = 2716;
    std::int32_t Descent = 636;
};

struct LAVIX_API TLinearLayout {
    std::vector<TBarRect> Bars;
    std::vector<TBarCaption> Captions;
    std::int64_t Width = 0;   // quiet zones included
    std::int64_t Height = 0;  // paddings and text line included
};

// Bars from the symbol's top-left corner (quiet zone included). Adjacent bar
// elements of the same height become one rectangle.
LAVIX_API TLinearLayout LayoutLinear(const TLinearLayoutInput& in);

// Readable caption of a text: control and function bytes left out.
LAVIX_API std::string PrintableCaption(const std::string& text);

// A module matrix: rows of equal length, non-zero = dark.
using TModuleRows = std::vector<std::vector<std::uint8_t>>;

// One `<path d="...">` per row that has dark modules, each run of dark
// modules one closed rectangle "Mx yhwvh-w z"-style with absolute moves.
// x0/y0 is the top-left corner of the first module.
LAVIX_API std::vector<std::string> MatrixRowPaths(const TModuleRows& rows, double x0, double y0,
                                                  double moduleW, double moduleH,
                                                  const TSvgNumber& num, const std::string& attrs);

// The rectangles and captions of a linear layout as SVG elements, offset by
// (x0, y0) base units; attrs (fill and the like) go on every element.
LAVIX_API std::vector<std::string> LinearElements(const TLinearLayout& layout, double x0, double y0,
                                                  const TSvgNumber& num, const std::string& barAttrs,
                                                  const std::string& textAttrs);

// Millimetres written without locale, at most three decimals, no trailing zeros.
LAVIX_API std::string SvgMillimetres(double mm);

// 8-bit texts of the linear, PDF417 and Data Matrix symbols are Latin-1;
// files, captions and the command line are UTF-8.
LAVIX_API std::string Latin1ToUtf8(std::string_view text);
// Nothing when the text is not UTF-8 or has a character above U+00FF.
LAVIX_API std::optional<std::string> Utf8ToLatin1(std::string_view text);

// The matrix as lines of '1' (dark) and '0'.
LAVIX_API std::string MatrixText(const TModuleRows& rows);

}  // namespace Kel::Barcode
