#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/export.h"
#include "items/barcodes/pdf417/pdf417_matrix.h"
#include "items/barcodes/pdf417/pdf417_types.h"

namespace Kel::Pdf417 {

// Appends codewords to a TCodeWords buffer from slot 1 on. It refuses to go
// past the most codewords any symbol can carry, so an over-long text costs
// bounded work and never writes outside the buffer.
class LAVIX_API TCodeWordWriter {
public:
    explicit TCodeWordWriter(TCodeWords& words) : fWords(words) {}

    bool Put(std::uint16_t codeWord) {
        if (fNext >= kMaxSymbolCodeWords) {
            fOverflow = true;
            return false;
        }
        fWords[fNext++] = codeWord;
        return true;
    }
    // Index of the next free slot = codewords used so far, length descriptor included.
    int Next() const { return fNext; }
    bool Overflow() const { return fOverflow; }

private:
    TCodeWords& fWords;
    int fNext = 1;
    bool fOverflow = false;
};

// The PDF417 encoder: compaction, error correction and sizing.
//
// Every operation works on the object's own fields and the caller's buffers
// only, so threads that each use their own TPDF417 never interfere. The
// object is a plain value; copies are independent.
class LAVIX_API TPDF417 {
public:
    std::int32_t fXCount = 0;         // modules across one row, quiet zones excluded
    std::int32_t fYCount = 0;         // rows of modules
    std::int32_t fNumErrorCWords = 0; // error-correction codewords
    std::int32_t fUsedCWords = 0;     // data codewords, length descriptor included
    std::int32_t fCols = 0;           // data columns of the symbol
    std::int32_t fRows = 0;           // rows of the symbol
    std::int32_t fErrorLevel = 0;     // error-correction level used, 0 to 8
    TPdf417Fault fFault = TPdf417Fault::None;

    // Compacts the text into codewords from slot 1 on and sets fUsedCWords.
    // False when the text is empty or needs more codewords than any symbol holds.
    bool Encode(TCodeWords& aCodeWords, std::string_view aText);

    // Compaction, level, sizing, padding and error correction in one step;
    // fills every field. False (with fFault set and fCols = fRows = 0) when no
    // symbol can be built; the codewords are then all pad codewords.
    bool Build(TCodeWords& aCodeWords, std::string_view aText,
               TKELPdf417CorrectionLevel aLevel, int aReqCols = 0, int aReqRows = 0,
               bool aTruncated = false);

    // The module pattern of the symbol last built from these codewords.
    void Modules(const TCodeWords& aCodeWords, bool aTruncated, TPdf417Matrix& aMatrix) const;

    // A sentence for a person, empty when the last build succeeded.
    std::string FaultText() const;

    // The text with every character outside codes 32 to 126 removed.
    static std::string GetValid(std::string_view aText);

    // Compaction decisions at aPos: a run of more than 13 digits; a run of
    // text-compactible characters of at least 6, or one that ends the text.
    static bool ValidNumeric(std::string_view aText, std::size_t aPos, std::size_t& aRunLength);
    static bool ValidText(std::string_view aText, std::size_t aPos, std::size_t& aRunLength);

    // Compaction of one segment, latch included where the mode needs one
    // (a text segment that opens the data needs none). False on overflow.
    static bool EncodeText(std::string_view aSegment, bool aLatch, TCodeWordWriter& aOut);
    static bool EncodeBinary(std::string_view aSegment, TCodeWordWriter& aOut);
    static bool EncodeNumeric(std::string_view aDigits, TCodeWordWriter& aOut);

    // Base-900 forms: up to 44 digits with a leading 1 prepended, and 6 bytes
    // as 5 codewords. Return the number of codewords written to aOut.
    static int NumToBase900(std::string_view aDigits, std::uint16_t* aOut);
    static int BytesToBase900(const unsigned char* aBytes, std::uint16_t* aOut);

    // The level for fUsedCWords data codewords: a fixed level as it is, Auto by size.
    int GetCorrecLevel(TKELPdf417CorrectionLevel aCorrecL) const;

    // Chooses columns and rows for aErrorCount + aDataCount codewords; a
    // request of 0 leaves that dimension automatic. False when nothing fits.
    static bool AdjustSize(int& aCols, int& aRows, int aErrorCount, int aDataCount,
                           int aReqCols, int aReqRows);

    // Writes the level's error-correction codewords after the aDataCount
    // codewords (length descriptor and padding included) of the buffer.
    static void CalculateECC(TCodeWords& aCodeWords, int aDataCount, int aLevel);
};

}  // namespace Kel::Pdf417
