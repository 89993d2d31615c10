#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "items/barcodes/linear/linear_detail.h"

namespace Kel::Barcodes::detail {

namespace {

// Bar and space widths of the 107 Code 128 symbol characters, value order.
// clang-format off
constexpr std::array<std::string_view, 107> Code128Widths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};
// clang-format on

}  // namespace

std::string PatternCode128(std::string_view text, Types::TKELBarType type,
                           Types::TKEL128AutoType plan) {
    const auto values = Code128Values(text, type, plan);
    if (!values) return {};
    // The symbols in the pattern alphabet, converted once; every symbol has
    // six elements, the stop character seven.
    static const std::array<std::array<char, 8>, 107> letters = [] {
        std::array<std::array<char, 8>, 107> table{};
        for (std::size_t v = 0; v < table.size(); ++v) {
            std::string run;
            AppendModuleRuns(run, Code128Widths[v]);
            std::copy(run.begin(), run.end(), table[v].begin());
        }
        return table;
    }();
    std::string out(values->size() * 6 + 2, '\0');  // room for the last eight-byte copy
    char* p = out.data();
    for (int v : *values) {
        std::memcpy(p, letters[static_cast<std::size_t>(v)].data(), 8);  // the tail is overwritten next
        p += v == 106 ? 7 : 6;
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

}  // namespace Kel::Barcodes::detail
