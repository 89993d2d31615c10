// libFuzzer entry point for the linear barcode encoder. The first byte picks
// the symbology and the flags, the rest is the text. Any input must be
// handled without a crash, and a text must be valid exactly when it yields a
// bar pattern whose every character belongs to the pattern alphabet.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "items/barcodes/linear/barcode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Kel::Types::TKEL128AutoType;
    using Kel::Types::TKELBarType;
    using Kel::Types::TKELCheckType;
    using Kel::Utils::TBarcode;
    if (size < 1) return 0;
    const auto type = static_cast<TKELBarType>(data[0] % Kel::Types::BarTypeCount);
    const int flags = data[0] / Kel::Types::BarTypeCount;  // 0..11
    const bool check = (flags & 1) != 0;
    const bool parentheses = (flags & 2) != 0;
    const auto scheme = static_cast<TKELCheckType>((flags >> 2) % 7);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string digitCtrl;
    TKEL128AutoType plan{};
    const std::string prepared =
        TBarcode::PrepareBarcode(text, type, check, parentheses, false, digitCtrl, plan, scheme);
    const std::string pattern = TBarcode::FillBarPattern(prepared, type, plan, true);
    if (TBarcode::IsValidCode(text, type, check, parentheses) != !pattern.empty()) std::abort();
    Kel::Types::TKELDrawWidth width{};
    Kel::Types::TKELDrawBar bar{};
    for (char c : pattern)
        if (!TBarcode::FillBarData(c, width, bar)) std::abort();
    if (!pattern.empty() && TBarcode::BarCodeWidth(pattern, 120, 2.5f, true) <= 0) std::abort();
    TBarcode::CheckSumMod(text, scheme);
    return 0;
}
