#pragma once

// Builds PDF417 symbols for the tests and reads them back with zxing-cpp.

#include <string>
#include <string_view>
#include <vector>

#include "items/barcodes/pdf417/pdf417_encoder.h"
#include "items/barcodes/decode_support.h"

namespace Kel::Testing::Pdf417Symbols {
using namespace Kel::Pdf417;

struct TBuiltSymbol {
    bool Ok = false;
    TPDF417 Encoder;
    TCodeWords CodeWords{};
    TPdf417Matrix Matrix;
};

TBuiltSymbol BuildSymbol(std::string_view text,
                         TKELPdf417CorrectionLevel level = TKELPdf417CorrectionLevel::Auto,
                         int cols = 0, int rows = 0, bool truncated = false);

// Symbol rows as module rows, each repeated so that a row is three modules
// high, the usual minimum for readers.
std::vector<std::vector<bool>> ToModuleRows(const TPdf417Matrix& matrix, int rowHeight = 3);

Testing::Barcodes::TDecodeResult Decode(const TPdf417Matrix& matrix);

// Text with control and non-ASCII bytes shown as \xNN, for failure messages.
std::string Printable(std::string_view text);

}  // namespace Kel::Testing::Pdf417Symbols
