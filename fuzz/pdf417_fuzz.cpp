// libFuzzer target for the PDF417 encoder. The first four bytes choose the
// level, the requested columns and rows and the form; the rest is the text.
// Whatever comes in, the encoder must either refuse with a fault or build a
// symbol inside the limits whose codewords satisfy the Reed–Solomon check.
//
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc
//        fuzz/pdf417_fuzz.cpp src/items/barcodes/pdf417/*.cpp src/core/errors.cpp

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "items/barcodes/pdf417/pdf417_encoder.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The codeword polynomial must vanish at 3, 3^2, ..., 3^k.
bool SyndromesVanish(const Kel::Pdf417::TCodeWords& words, int total, int checks) {
    int root = 1;
    for (int i = 1; i <= checks; ++i) {
        root = root * 3 % 929;
        long long value = 0;
        for (int j = 0; j < total; ++j) value = (value * root + words[static_cast<std::size_t>(j)]) % 929;
        if (value != 0) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kel::Pdf417;
    if (size < 4) return 0;
    const auto level = static_cast<TKELPdf417CorrectionLevel>(data[0] % 12);
    const int reqCols = data[1] % 40 - 2;
    const int reqRows = data[2] % 100 - 2;
    const bool truncated = (data[3] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

    TPDF417 encoder;
    TCodeWords words{};
    if (!encoder.Build(words, text, level, reqCols, reqRows, truncated)) {
        Check(encoder.fFault != TPdf417Fault::None);
        Check(encoder.fCols == 0 && encoder.fRows == 0);
        return 0;
    }
    Check(encoder.fCols >= 1 && encoder.fCols <= kMaxColumns);
    Check(encoder.fRows >= kMinRows && encoder.fRows <= kMaxRows);
    const int total = encoder.fCols * encoder.fRows;
    Check(total <= kMaxSymbolCodeWords);
    Check(words[0] == total - encoder.fNumErrorCWords);
    Check(encoder.fUsedCWords <= words[0]);
    for (int i = 0; i < total; ++i) Check(words[static_cast<std::size_t>(i)] < 929);
    Check(SyndromesVanish(words, total, encoder.fNumErrorCWords));

    TPdf417Matrix matrix;
    encoder.Modules(words, truncated, matrix);
    Check(matrix.fWidth == encoder.fXCount && matrix.fHeight == encoder.fRows);
    Check(matrix.fModules.size() == static_cast<std::size_t>(matrix.fWidth) * matrix.fHeight);
    return 0;
}
