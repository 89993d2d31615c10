#pragma once

// Helpers of the linear barcode tests: render a bar pattern as modules for
// the decoder, and ask zint for its modules of the same text.

#include <optional>
#include <string>
#include <vector>

#include "items/barcodes/linear/barcode.h"

namespace Kel::Testing::Barcodes {

// A text taken through PrepareBarcode and FillBarPattern.
struct TEncoded {
    std::string Prepared;
    std::string DigitCtrl;
    Types::TKEL128AutoType Plan{};
    std::string Pattern;
};
TEncoded Encode(Types::TKELBarType type, const std::string& text, bool check,
                bool ignoreParentheses = false,
                Types::TKELCheckType checkType = Types::TKELCheckType::ctMod10, bool showNumber = false);

// The pattern as '1'/'0' modules, every element ElementWidth(class, m, r)
// modules wide.
std::string PatternModules(const std::string& pattern, int m = 1, float ratio = 3.0f);

// Elements of a two-width pattern as "n"/"w" for bars and "_"/"=" for spaces.
std::string NarrowWide(const std::string& pattern);

// The same notation for zint's first row of modules (runs longer than one
// module are wide).
std::string NarrowWideOfModules(const std::string& modules);

// zint's module rows ("1"/"0") for symbology number and data, with extra
// command-line options; nullopt when zint is not installed or fails.
std::optional<std::vector<std::string>> ZintRows(int symbology, const std::string& data,
                                                 const std::string& options = "");

}  // namespace Kel::Testing::Barcodes
