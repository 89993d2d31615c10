#pragma once

#include <cstdint>

#include "core/export.h"

namespace Kel::Qrcode {

// Segment modes of the symbol. Only qmNumeric, qmAlphanumeric and qmByte are
// ever written; the others are named for completeness of the format.
enum class TMode : std::uint8_t {
    qmTerminator,
    qmNumeric,
    qmAlphanumeric,
    qmStructuredAppend,
    qmByte,
    qmECI,
    qmKanji,
    qmFNC1FirstPosition,
    qmFNC1SecondPosition,
    qmHanzi,
};

// Character-set handling chosen by the user. Stored in drawings by ordinal:
// append only. The two UTF-8 names are historical: UTF8NoBOM writes the
// EF BB BF prefix and UTF8BOM does not (see TEncoder::Append8BitBytes).
enum class TQRCodeEncoding : std::uint8_t {
    Automatic,
    Numeric,
    Alphanumeric,
    ISO88591,
    UTF8NoBOM,
    UTF8BOM,
};

// The 4-bit mode indicator written before a segment.
LAVIX_API int ModeBits(TMode mode);

// Length in bits of the character-count field of a mode in a version (1..40).
LAVIX_API int CharacterCountBits(TMode mode, int version);

// The symbols are always made at the lowest level, L: it is the only level
// this encoder has tables for.
class LAVIX_API TErrorCorrectionLevel {
public:
    int Ordinal() const { return 0; }
    // The two level bits of the format information.
    int Bits() const { return 1; }
};

}  // namespace Kel::Qrcode
