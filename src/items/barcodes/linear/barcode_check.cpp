#include "items/barcodes/linear/barcode.h"
#include "items/barcodes/linear/linear_detail.h"

namespace Kel::Barcodes::detail {

char Gs1CheckDigit(std::string_view digits) {
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string ExpandUpcE(std::string_view s) {
    // s = number system digit followed by the six UPC-E digits.
    const std::string_view d = s.substr(1, 6);
    std::string a(1, s[0]);
    switch (d[5]) {
    case '0': case '1': case '2':
        a.append(d.substr(0, 2)).append(1, d[5]).append("0000").append(d.substr(2, 3));
        break;
    case '3':
        a.append(d.substr(0, 3)).append("00000").append(d.substr(3, 2));
        break;
    case '4':
        a.append(d.substr(0, 4)).append("00000").append(1, d[4]);
        break;
    default:
        a.append(d.substr(0, 5)).append("0000").append(1, d[5]);
        break;
    }
    return a;
}

char Code39Check(std::string_view text) {
    int sum = 0;
    for (char c : text) sum += static_cast<int>(Code39Alphabet.find(c));
    return Code39Alphabet[static_cast<std::size_t>(sum % 43)];
}

namespace {

// MSI modulo 10: from the right, every other digit starting with the last is
// doubled and the digit sums are added.
char MsiCheckDigit(std::string_view digits) {
    int sum = 0;
    bool doubled = true;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int v = *it - '0';
        if (doubled) {
            v *= 2;
            if (v > 9) v -= 9;
        }
        sum += v;
        doubled = !doubled;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Code 11 check characters: weights cycle 1..maxWeight from the right, "-"
// counts as 10 and a result of 10 is written as "-".
char Code11Check(std::string_view text, int maxWeight) {
    int sum = 0;
    int weight = 1;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        sum += (*it == '-' ? 10 : *it - '0') * weight;
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    const int value = sum % 11;
    return value == 10 ? '-' : static_cast<char>('0' + value);
}

}  // namespace
}  // namespace Kel::Barcodes::detail

namespace Kel::Utils {

using namespace Barcodes::detail;

std::string TBarcode::CheckSumMod(std::string_view text, TKELCheckType CkT) {
    if (CkT == TKELCheckType::ctNone || text.empty()) return {};
    if (CkT == TKELCheckType::ctMod11) {
        if (!OnlyCode11(text)) return {};
        std::string check(1, Code11Check(text, 10));
        // The second check character K protects long messages only.
        if (text.size() > 10) check += Code11Check(std::string(text) + check, 9);
        return check;
    }
    if (!OnlyNumber(text)) return {};
    switch (CkT) {
    case TKELCheckType::ctMod10:
        return std::string(1, Gs1CheckDigit(text));
    case TKELCheckType::ctMod10Right: {
        // Weighting anchored at the left end: 3 on the first digit.
        // A trailing zero shifts the weights without changing the sum.
        std::string shifted(text);
        if (shifted.size() % 2 == 0) shifted += '0';
        return std::string(1, Gs1CheckDigit(shifted));
    }
    case TKELCheckType::ctMod10UPCE: {
        if (text.size() > 7) return {};
        const std::string upce = AdjustZero(text, 7);
        return std::string(1, Gs1CheckDigit(ExpandUpcE(upce)));
    }
    case TKELCheckType::ctMSI:
        return std::string(1, MsiCheckDigit(text));
    case TKELCheckType::ctMSI10: {
        const char first = MsiCheckDigit(text);
        return std::string{first, MsiCheckDigit(std::string(text) + first)};
    }
    default:
        return {};
    }
}

}  // namespace Kel::Utils
