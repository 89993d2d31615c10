#include <array>

#include "items/barcodes/linear/barcode.h"
#include "items/barcodes/linear/linear_detail.h"

namespace Kel::Barcodes::detail {

namespace {

// Space-bar-space-bar widths of the odd-parity (set A) digits; the even
// parity (set B) digits are the same widths reversed, and the right-hand
// digits (set C) are set A with bars and spaces exchanged.
// clang-format off
constexpr std::array<std::string_view, 10> SetAWidths = {
    "3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112"};
// Parity of the six left digits of EAN-13 by the leading digit ('B' = even).
constexpr std::array<std::string_view, 10> Ean13Parity = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// Parity of the six UPC-E digits (number system 0) by the check digit.
constexpr std::array<std::string_view, 10> UpcEParity = {
    "BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA", "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};
// clang-format on

// The digit sets in the pattern alphabet, converted once.
struct TLetters {
    std::array<std::array<std::string, 10>, 2> Left;  // set A, set B
    std::array<std::string, 10> Right;
};

const TLetters& Letters() {
    static const TLetters letters = [] {
        TLetters t;
        for (std::size_t d = 0; d < 10; ++d) {
            const std::string_view w = SetAWidths[d];
            AppendModuleRuns(t.Left[0][d], w, false);
            AppendModuleRuns(t.Left[1][d], std::string(w.rbegin(), w.rend()), false);
            AppendModuleRuns(t.Right[d], w, true);
        }
        return t;
    }();
    return letters;
}

std::size_t Index(char digit) { return static_cast<std::size_t>(digit - '0'); }

class TEanWriter {
public:
    explicit TEanWriter(bool guards) : fGuardBar(guards ? 'A' : 'N') { fOut.reserve(64); }

    // Guard patterns: "101" at the sides, "01010" in the centre and "010101"
    // at the end of UPC-E.
    void Guard(std::string_view modules) {
        for (char m : modules) fOut += m == '1' ? fGuardBar : '1';
    }
    void Left(char digit, char parity) { fOut += Letters().Left[parity == 'A' ? 0 : 1][Index(digit)]; }
    void Right(char digit) { fOut += Letters().Right[Index(digit)]; }
    std::string Take() { return std::move(fOut); }

private:
    char fGuardBar;
    std::string fOut;
};

std::string Ean13Like(std::string_view d, bool guards) {
    TEanWriter w(guards);
    w.Guard("101");
    for (std::size_t i = 1; i <= 6; ++i) w.Left(d[i], Ean13Parity[static_cast<std::size_t>(d[0] - '0')][i - 1]);
    w.Guard("01010");
    for (std::size_t i = 7; i <= 12; ++i) w.Right(d[i]);
    w.Guard("101");
    return w.Take();
}

}  // namespace

std::string PatternEanUpc(std::string_view text, Types::TKELBarType type, bool guards) {
    using Types::TKELBarType;
    if (!Utils::TBarcode::OnlyNumber(text)) return {};
    switch (type) {
    case TKELBarType::btEAN13:
        return text.size() == 13 ? Ean13Like(text, guards) : std::string();
    case TKELBarType::btUPCA:
        // UPC-A is the EAN-13 symbol of the same number with a leading zero.
        return text.size() == 12 ? Ean13Like("0" + std::string(text), guards) : std::string();
    case TKELBarType::btEAN8: {
        if (text.size() != 8) return {};
        TEanWriter w(guards);
        w.Guard("101");
        for (std::size_t i = 0; i < 4; ++i) w.Left(text[i], 'A');
        w.Guard("01010");
        for (std::size_t i = 4; i < 8; ++i) w.Right(text[i]);
        w.Guard("101");
        return w.Take();
    }
    case TKELBarType::btUPCE0: {
        if (text.size() != 8 || text[0] != '0') return {};
        TEanWriter w(guards);
        w.Guard("101");
        for (std::size_t i = 1; i <= 6; ++i) w.Left(text[i], UpcEParity[static_cast<std::size_t>(text[7] - '0')][i - 1]);
        w.Guard("010101");
        return w.Take();
    }
    default:
        return {};
    }
}

}  // namespace Kel::Barcodes::detail
