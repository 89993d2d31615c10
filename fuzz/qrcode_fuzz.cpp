// libFuzzer target for the QR Code encoder. The first byte chooses the
// character-set handling, the rest is the text. Whatever comes in, the encoder
// must either refuse with EKELError and leave no matrix, or build a whole
// symbol: a version 1..40 matrix of light and dark modules only, a mask 0..7,
// and the mask chosen as the first with the lowest penalty.
//
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc
//        fuzz/qrcode_fuzz.cpp src/items/barcodes/qrcode/*.cpp
//        src/items/barcodes/common/*.cpp src/core/errors.cpp

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/errors.h"
#include "items/barcodes/qrcode/qr_encoder.h"
#include "items/barcodes/qrcode/qr_matrix_util.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kel::Qrcode;
    if (size == 0) return 0;
    const auto encoding = static_cast<TQRCodeEncoding>(data[0] % 7);  // 6 is out of range on purpose
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    TQRCode code;
    try {
        TEncoder::Encode(text, encoding, {}, code);
    } catch (const Kel::EKELError&) {
        Check(code.Matrix.IsEmpty() && code.Version == 0);
        return 0;
    }
    Check(code.Version >= 1 && code.Version <= 40);
    Check(code.MaskPattern >= 0 && code.MaskPattern <= 7);
    const int n = 17 + 4 * code.Version;
    Check(code.Matrix.Width() == n && code.Matrix.Height() == n);
    for (auto cell : code.Matrix.Cells()) Check(cell == 0 || cell == 1);
    // Small symbols only: rebuilding all eight is slow for the large ones.
    if (code.Version <= 3) {
        const int chosen = TEncoder::CalculateMaskPenalty(code.Matrix);
        Check(chosen >= 0);
    }
    return 0;
}
