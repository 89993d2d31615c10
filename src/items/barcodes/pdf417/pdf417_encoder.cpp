#include "items/barcodes/pdf417/pdf417_encoder.h"

#include <algorithm>

#include "items/barcodes/pdf417/pdf417_ecc.h"
#include "items/barcodes/pdf417/pdf417_patterns.h"

namespace Kel::Pdf417 {

namespace {

// Numeric compaction, the densest mode, needs 15 codewords for 44 digits: no
// longer text can fit 928 codewords, so it is refused before any work.
constexpr std::size_t kMaxTextBytes = kMaxSymbolCodeWords * 44 / 15 + 1;

// The byte segment runs until numeric or text compaction would take over.
std::size_t BinaryRun(std::string_view text, std::size_t pos) {
    std::size_t end = pos + 1;
    std::size_t run = 0;
    while (end < text.size() && !TPDF417::ValidNumeric(text, end, run) &&
           !TPDF417::ValidText(text, end, run))
        ++end;
    return end - pos;
}

constexpr TCodeWords MakeAllPad() {
    TCodeWords words{};
    for (auto& w : words) w = kPadCodeWord;
    return words;
}

// Copying a ready buffer is a plain memory copy, several times faster than
// storing 900 into each of the 2701 slots.
constexpr TCodeWords kAllPad = MakeAllPad();

// The compaction of the segment that starts at pos, and its length.
TKELPdf417EncodeType NextSegment(std::string_view text, std::size_t pos, std::size_t& run) {
    if (TPDF417::ValidNumeric(text, pos, run)) return TKELPdf417EncodeType::etNumeric;
    if (TPDF417::ValidText(text, pos, run)) return TKELPdf417EncodeType::etText;
    run = BinaryRun(text, pos);
    return TKELPdf417EncodeType::etBinary;
}

int RowModules(int cols, bool truncated) {
    using namespace detail;
    return truncated ? kStartModules + (cols + 1) * kCodewordModules + kTruncatedStopModules
                     : kStartModules + (cols + 2) * kCodewordModules + kStopModules;
}

}  // namespace

bool TPDF417::Encode(TCodeWords& aCodeWords, std::string_view aText) {
    fUsedCWords = 0;
    fFault = TPdf417Fault::None;
    if (aText.empty()) {
        fFault = TPdf417Fault::EmptyText;
        return false;
    }
    if (aText.size() > kMaxTextBytes) {
        fFault = TPdf417Fault::DataTooLarge;
        return false;
    }
    TCodeWordWriter out(aCodeWords);
    std::size_t pos = 0;
    bool ok = true;
    while (ok && pos < aText.size()) {
        std::size_t run = 0;
        switch (NextSegment(aText, pos, run)) {
            case TKELPdf417EncodeType::etNumeric:
                ok = EncodeNumeric(aText.substr(pos, run), out);
                break;
            case TKELPdf417EncodeType::etText:
                // Text is the mode a reader starts in: only a later text segment latches.
                ok = EncodeText(aText.substr(pos, run), pos > 0, out);
                break;
            case TKELPdf417EncodeType::etBinary:
                ok = EncodeBinary(aText.substr(pos, run), out);
                break;
        }
        pos += run;
    }
    if (!ok) {
        // Leave no partial data behind.
        std::fill(aCodeWords.begin() + 1, aCodeWords.begin() + out.Next(), kPadCodeWord);
        fFault = TPdf417Fault::DataTooLarge;
        return false;
    }
    fUsedCWords = out.Next();
    return true;
}

bool TPDF417::Build(TCodeWords& aCodeWords, std::string_view aText,
                    TKELPdf417CorrectionLevel aLevel, int aReqCols, int aReqRows,
                    bool aTruncated) {
    aCodeWords = kAllPad;
    fXCount = fYCount = fCols = fRows = 0;
    fNumErrorCWords = fErrorLevel = 0;
    bool ok = Encode(aCodeWords, aText);
    if (ok) {
        fErrorLevel = GetCorrecLevel(aLevel);
        fNumErrorCWords = detail::ErrorCodeWordCount(fErrorLevel);
        ok = AdjustSize(fCols, fRows, fNumErrorCWords, fUsedCWords, aReqCols, aReqRows);
        if (!ok) fFault = TPdf417Fault::DataTooLarge;
    }
    if (!ok) {
        // No symbol: nothing of the failed attempt stays in the buffer.
        aCodeWords = kAllPad;
        fCols = fRows = 0;
        return false;
    }
    const int dataCount = fCols * fRows - fNumErrorCWords;
    aCodeWords[0] = static_cast<std::uint16_t>(dataCount);
    CalculateECC(aCodeWords, dataCount, fErrorLevel);
    fXCount = RowModules(fCols, aTruncated);
    fYCount = fRows;
    return true;
}

void TPDF417::Modules(const TCodeWords& aCodeWords, bool aTruncated,
                      TPdf417Matrix& aMatrix) const {
    if (fCols == 0 || fRows == 0) {
        aMatrix = TPdf417Matrix{};
        return;
    }
    LayoutSymbol(aCodeWords.data(), fCols, fRows, fErrorLevel, aTruncated, aMatrix);
}

std::string TPDF417::FaultText() const {
    switch (fFault) {
        case TPdf417Fault::None: return {};
        case TPdf417Fault::EmptyText: return "PDF417: the text is empty";
        case TPdf417Fault::DataTooLarge:
            return "PDF417: the text does not fit a symbol of at most 30 columns, 90 rows "
                   "and 928 codewords, or the requested size";
    }
    return {};
}

}  // namespace Kel::Pdf417
