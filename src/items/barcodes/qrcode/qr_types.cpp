/*
 * Supplies the mode indicator and the character-count field length that come before each segment.
 * Both are looked up by mode, and the field length by version as well.
 */
#include "items/barcodes/qrcode/qr_types.h"

#include <string>

#include "core/errors.h"

namespace Kel::Qrcode {

int ModeBits(TMode mode) {
    switch (mode) {
        case TMode::qmTerminator: return 0x0;
        case TMode::qmNumeric: return 0x1;
        case TMode::qmAlphanumeric: return 0x2;
        case TMode::qmStructuredAppend: return 0x3;
        case TMode::qmByte: return 0x4;
        case TMode::qmECI: return 0x7;
        case TMode::qmKanji: return 0x8;
        case TMode::qmFNC1FirstPosition: return 0x5;
        case TMode::qmFNC1SecondPosition: return 0x9;
        case TMode::qmHanzi: return 0xD;
    }
    // This is reached only for a value outside the enumerators, since every named mode returns
    // above.
    throw EKELError("QR code: unknown mode " + std::to_string(static_cast<int>(mode)));
}

int CharacterCountBits(TMode mode, int version) {
    if (version < 1 || version > 40)
        throw EKELError("QR code: no version " + std::to_string(version));
    // Three bands, versions 1-9, 10-26 and 27-40; byte mode in version 10 takes 16 bits.
    const int range = version <= 9 ? 0 : version <= 26 ? 1 : 2;
    static constexpr int kNumeric[] = {10, 12, 14};
    static constexpr int kAlphanumeric[] = {9, 11, 13};
    static constexpr int kByte[] = {8, 16, 16};
    static constexpr int kKanji[] = {8, 10, 12};
    switch (mode) {
        case TMode::qmNumeric: return kNumeric[range];
        case TMode::qmAlphanumeric: return kAlphanumeric[range];
        case TMode::qmByte: return kByte[range];
        case TMode::qmKanji:
        case TMode::qmHanzi: return kKanji[range];
        // Modes without a count field give 0.
        default: return 0;
    }
}

}  // namespace Kel::Qrcode
