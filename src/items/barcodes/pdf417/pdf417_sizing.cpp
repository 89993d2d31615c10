#include <algorithm>
#include <span>

#include "items/barcodes/pdf417/pdf417_ecc.h"
#include "items/barcodes/pdf417/pdf417_encoder.h"
#include "items/barcodes/pdf417/pdf417_error.h"

namespace Kel::Pdf417 {

int TPDF417::GetCorrecLevel(TKELPdf417CorrectionLevel aCorrecL) const {
    if (aCorrecL < TKELPdf417CorrectionLevel::Auto)
        return static_cast<int>(aCorrecL);
    // Auto, and any ordinal past it read from a damaged file.
    const int n = fUsedCWords;
    if (n < 41) return 2;
    if (n < 161) return 3;
    if (n < 321) return 4;
    return 5;
}

bool TPDF417::AdjustSize(int& aCols, int& aRows, int aErrorCount, int aDataCount,
                         int aReqCols, int aReqRows) {
    aCols = 0;
    aRows = 0;
    const int reqCols = std::clamp(aReqCols, 0, kMaxColumns);
    const int reqRows = aReqRows <= 0 ? 0 : std::clamp(aReqRows, kMinRows, kMaxRows);
    const int needed = aDataCount + aErrorCount;
    if (aDataCount < 1 || aErrorCount < 0 || needed > kMaxSymbolCodeWords)
        return false;
    auto fits = [&](int cols, int rows) { return cols * rows - aErrorCount >= aDataCount; };
    // The searches for one open dimension want one spare codeword (strictly
    // greater), and every shape stays within the 928 codewords a symbol may hold.
    auto roomy = [&](int cols, int rows) {
        return cols * rows - aErrorCount > aDataCount && cols * rows <= kMaxSymbolCodeWords;
    };
    int cols = 0;
    int rows = 0;
    if (reqCols > 0 && reqRows > 0) {
        cols = reqCols;
        // A request beyond 928 codewords keeps its columns and loses rows.
        rows = std::min(reqRows, kMaxSymbolCodeWords / reqCols);
        if (!fits(cols, rows)) return false;
    } else if (reqCols > 0) {
        cols = reqCols;
        for (rows = kMinRows; rows <= kMaxRows && !roomy(cols, rows); ++rows) {}
        if (rows > kMaxRows) return false;
    } else if (reqRows > 0) {
        rows = reqRows;
        for (cols = 1; cols <= kMaxColumns && !roomy(cols, rows); ++cols) {}
        if (cols > kMaxColumns) return false;
    } else {
        cols = 1;
        rows = kMinRows;
        while (rows < kMaxRows || cols < kMaxColumns) {
            if (fits(cols, rows)) break;
            if (rows < kMaxRows) ++rows;
            if (!fits(cols, rows) && cols < kMaxColumns) ++cols;
        }
        // Growing rows and columns together reaches any count up to 928
        // before it passes 928, so this only guards the arithmetic.
        if (!fits(cols, rows) || cols * rows > kMaxSymbolCodeWords) return false;
    }
    aCols = cols;
    aRows = rows;
    return true;
}

void TPDF417::CalculateECC(TCodeWords& aCodeWords, int aDataCount, int aLevel) {
    if (aLevel < 0 || aLevel > detail::kMaxErrorLevel)
        throw EPdf417Error("PDF417: the error-correction level " + std::to_string(aLevel) +
                           " is outside 0 to 8");
    const int k = detail::ErrorCodeWordCount(aLevel);
    if (aDataCount < 1 || aDataCount + k > kMaxSymbolCodeWords)
        throw EPdf417Error("PDF417: " + std::to_string(aDataCount) + " data and " +
                           std::to_string(k) + " error-correction codewords exceed 928");
    const std::span<std::uint16_t> all(aCodeWords);
    detail::ComputeErrorCorrection(all.first(static_cast<std::size_t>(aDataCount)), aLevel,
                                   all.subspan(static_cast<std::size_t>(aDataCount),
                                               static_cast<std::size_t>(k)));
}

}  // namespace Kel::Pdf417
