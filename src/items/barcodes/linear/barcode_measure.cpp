/*
 * Converts pattern characters into drawn element widths and places the digit groups printed under
 * EAN and UPC symbols. FillBarData is the one mapping from pattern character to width class and
 * bar kind. ElementWidth turns a class into base units for a module width and ratio, and
 * BarCodeWidth adds these up over a whole pattern. The ...Pos functions turn the module layout
 * described above them into spans, in base units, for the human-readable text.
 */
#include <array>

#include "core/rounding.h"
#include "items/barcodes/linear/barcode.h"

namespace Kel::Utils {

using Types::TKELDrawBar;
using Types::TKELDrawWidth;

bool TBarcode::FillBarData(char cde, TKELDrawWidth& width, TKELDrawBar& bar) {
    // Several characters share a width class and differ only in bar kind; a character not listed
    // here is skipped by the painter and adds no width.
    switch (cde) {
    case 'N': width = TKELDrawWidth::dw1; bar = TKELDrawBar::dbB; return true;
    case 'M': width = TKELDrawWidth::dw1F; bar = TKELDrawBar::dbB; return true;
    case 'D': width = TKELDrawWidth::dw2; bar = TKELDrawBar::dbB; return true;
    case 'T': width = TKELDrawWidth::dw3; bar = TKELDrawBar::dbB; return true;
    case 'W': width = TKELDrawWidth::dw4; bar = TKELDrawBar::dbB; return true;
    case 'F': width = TKELDrawWidth::dw32; bar = TKELDrawBar::dbB; return true;
    case 'A': width = TKELDrawWidth::dw1; bar = TKELDrawBar::dbB2; return true;
    case 'B': width = TKELDrawWidth::dw1F; bar = TKELDrawBar::dbB2; return true;
    case 'C': width = TKELDrawWidth::dw2; bar = TKELDrawBar::dbB2; return true;
    case '1': case '5': width = TKELDrawWidth::dw1; bar = TKELDrawBar::dbW; return true;
    case '6': width = TKELDrawWidth::dw1F; bar = TKELDrawBar::dbW; return true;
    case '2': width = TKELDrawWidth::dw2; bar = TKELDrawBar::dbW; return true;
    case '3': case '8': width = TKELDrawWidth::dw3; bar = TKELDrawBar::dbW; return true;
    case '4': width = TKELDrawWidth::dw4; bar = TKELDrawBar::dbEW; return true;
    case '7': width = TKELDrawWidth::dw32; bar = TKELDrawBar::dbW; return true;
    case '9': width = TKELDrawWidth::dw1; bar = TKELDrawBar::dbEB; return true;
    case 'e': width = TKELDrawWidth::dw1; bar = TKELDrawBar::dbEW; return true;
    default: return false;
    }
}

std::int32_t TBarcode::ElementWidth(TKELDrawWidth width, std::int32_t aBarWidth, float aFactor) {
    const std::int64_t m = aBarWidth;
    switch (width) {
    case TKELDrawWidth::dw1: return aBarWidth;
    // The ratio class: module width 10 with ratio 2.5 gives 25.
    case TKELDrawWidth::dw1F: return static_cast<std::int32_t>(Round(static_cast<double>(m) * aFactor));
    case TKELDrawWidth::dw2: return static_cast<std::int32_t>(2 * m);
    case TKELDrawWidth::dw3: return static_cast<std::int32_t>(3 * m);
    case TKELDrawWidth::dw4: return static_cast<std::int32_t>(4 * m);
    // Integer division truncates: module width 5 gives 7, not 7.5.
    case TKELDrawWidth::dw32: return static_cast<std::int32_t>((3 * m) / 2);
    }
    // Reached only for a value outside the six classes handled above; such a width counts as one
    // module.
    return aBarWidth;
}

std::int64_t TBarcode::BarCodeWidth(std::string_view aDCod, std::int32_t aBarWidth, float aFactor,
                                    bool aIsValid) {
    // An invalid text gets a placeholder 60 modules wide, so the item still has an extent.
    if (!aIsValid) return static_cast<std::int64_t>(aBarWidth) * 60;
    // Width class of each byte, or -1 for a character the painter skips.
    static const std::array<std::int8_t, 256> classOf = [] {
        // Filled from FillBarData once, on first use, so the width of each byte follows the
        // painter's own mapping.
        std::array<std::int8_t, 256> table;
        table.fill(-1);
        TKELDrawWidth width{};
        TKELDrawBar bar{};
        for (int c = 0; c < 256; ++c)
            if (FillBarData(static_cast<char>(c), width, bar)) table[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(width);
        return table;
    }();
    // Slot 0 collects the skipped characters.
    std::int64_t countOf[7] = {};
    // Shifting by one sends the -1 of skipped characters to slot 0, which the sum never reads.
    for (char c : aDCod) ++countOf[classOf[static_cast<unsigned char>(c)] + 1];
    std::int64_t total = 0;
    // Elements are counted per class first, so ElementWidth and its rounding run at most six
    // times: pattern "NND" with module 10 gives 2 * 10 + 20 = 40.
    for (int k = 0; k < 6; ++k)
        if (countOf[k + 1] != 0) total += countOf[k + 1] * ElementWidth(static_cast<TKELDrawWidth>(k), aBarWidth, aFactor);
    return total;
}

namespace {

// A group of digits of Cod centred between two module positions.
TBarTextPos Group(std::string_view cod, std::size_t first, std::size_t count, int fromModule,
                  int toModule, std::int32_t moduleWidth) {
    // Module positions are scaled by moduleWidth: Ean13Pos with width 10 puts the left group from
    // 30 to 450 and the first digit from -80 to -10.
    return {std::string(cod.substr(first, count)), fromModule * moduleWidth, toModule * moduleWidth};
}

bool Complete(std::string_view cod, std::size_t length) {
    // Only the length and the digits are checked; the check digit is not verified here.
    return cod.size() == length && TBarcode::OnlyNumber(cod);
}

}  // namespace

// Module layout: EAN-13 and UPC-A have guards of 3 modules, two halves of
// 42 and a centre guard of 5 (95 modules); EAN-8 has halves of 28 (67);
// UPC-E has one half of 42 and an end guard of 6 (51). Digits printed
// outside the symbol sit in a 7-module cell one module away from it.
TBarTextPos TBarcode::Ean13Pos(std::string_view Cod, std::int32_t BWi, TBarTextPos& Text1,
                               TBarTextPos& Text2) {
    Text1 = {};
    Text2 = {};
    // The out-parameters are reset first, so an incomplete code leaves all groups empty.
    if (!Complete(Cod, 13)) return {};
    Text1 = Group(Cod, 1, 6, 3, 45, BWi);
    Text2 = Group(Cod, 7, 6, 50, 92, BWi);
    return Group(Cod, 0, 1, -8, -1, BWi);
}

TBarTextPos TBarcode::Ean8Pos(std::string_view Cod, std::int32_t BWi, TBarTextPos& Text1,
                              TBarTextPos& Text2) {
    Text1 = {};
    Text2 = {};
    if (!Complete(Cod, 8)) return {};
    Text1 = Group(Cod, 0, 4, 3, 31, BWi);
    Text2 = Group(Cod, 4, 4, 36, 64, BWi);
    // EAN-8 prints no digit outside the symbol.
    return {};
}

TBarTextPos TBarcode::UPCAPos(std::string_view Cod, std::int32_t BWi, TBarTextPos& Text1,
                              TBarTextPos& Text2, TBarTextPos& Text3) {
    Text1 = {};
    Text2 = {};
    Text3 = {};
    if (!Complete(Cod, 12)) return {};
    // The first and last digits stand outside; their bars run down between.
    Text1 = Group(Cod, 1, 5, 10, 45, BWi);
    Text2 = Group(Cod, 6, 5, 50, 85, BWi);
    // The last digit sits one module after the 95-module symbol, in modules 96 to 103.
    Text3 = Group(Cod, 11, 1, 96, 103, BWi);
    return Group(Cod, 0, 1, -8, -1, BWi);
}

TBarTextPos TBarcode::UPCEPos(std::string_view Cod, std::int32_t BWi, TBarTextPos& Text1,
                              TBarTextPos& Text2) {
    Text1 = {};
    Text2 = {};
    if (!Complete(Cod, 8)) return {};
    Text1 = Group(Cod, 1, 6, 3, 45, BWi);
    // The check digit is printed right of the 51-module UPC-E symbol, one module away from it.
    Text2 = Group(Cod, 7, 1, 52, 59, BWi);
    return Group(Cod, 0, 1, -8, -1, BWi);
}

}  // namespace Kel::Utils
