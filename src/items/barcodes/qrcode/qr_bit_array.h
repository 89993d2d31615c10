#pragma once

#include <cstdint>
#include <vector>

#include "core/export.h"

namespace Kel::Qrcode {

// A growing string of bits, most significant bit of each byte first, as the
// symbol's bit stream is laid out.
class LAVIX_API TBitArray {
public:
    int Size() const { return fSize; }
    int SizeInBytes() const { return (fSize + 7) / 8; }
    bool Get(int i) const { return (fBytes[static_cast<std::size_t>(i >> 3)] >> (7 - (i & 7))) & 1; }

    void AppendBit(bool bit);
    // The low numBits bits of value (0..32), most significant first.
    void AppendBits(std::uint32_t value, int numBits);
    void AppendBitArray(const TBitArray& other);
    void Reserve(int bits) { fBytes.reserve(static_cast<std::size_t>(bits + 7) / 8); }

    // The bits as bytes; a partial last byte is padded with zero bits.
    const std::vector<std::uint8_t>& Bytes() const { return fBytes; }

private:
    std::vector<std::uint8_t> fBytes;
    int fSize = 0;
};

}  // namespace Kel::Qrcode
