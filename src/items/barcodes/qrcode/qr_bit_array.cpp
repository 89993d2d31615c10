/*
 * Appends bits to TBitArray one at a time, adding a zero byte to the vector whenever a new byte
 * begins.
 */
#include "items/barcodes/qrcode/qr_bit_array.h"

#include <string>

#include "core/errors.h"

namespace Kel::Qrcode {

void TBitArray::AppendBit(bool bit) {
    // A new byte starts when fSize is a multiple of 8. At fSize 8, a zero byte is pushed and a set
    // bit lands on 0x80.
    if ((fSize & 7) == 0) fBytes.push_back(0);
    if (bit) fBytes.back() = static_cast<std::uint8_t>(fBytes.back() | (0x80 >> (fSize & 7)));
    ++fSize;
}

void TBitArray::AppendBits(std::uint32_t value, int numBits) {
    if (numBits < 0 || numBits > 32)
        throw EKELError("QR code: cannot append " + std::to_string(numBits) + " bits at once");
    for (int i = numBits - 1; i >= 0; --i) AppendBit((value >> i) & 1);
}

void TBitArray::AppendBitArray(const TBitArray& other) {
    for (int i = 0; i < other.Size(); ++i) AppendBit(other.Get(i));
}

}  // namespace Kel::Qrcode
