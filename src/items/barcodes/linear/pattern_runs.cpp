/*
 * Converts width strings into pattern letters, one per element, alternating bar and space.
 */
#include "items/barcodes/linear/linear_detail.h"

namespace Kel::Barcodes::detail {

void AppendModuleRuns(std::string& out, std::string_view widths, bool startWithBar) {
    static constexpr char bars[] = "NDTW";
    static constexpr char spaces[] = "1234";
    bool bar = startWithBar;
    for (char w : widths) {
        // Widths '1' to '4' index 0 to 3, e.g. "211" gives "D1N".
        const int i = w - '1';
        out += bar ? bars[i] : spaces[i];
        bar = !bar;
    }
}

void AppendTwoWidthRuns(std::string& out, std::string_view widths) {
    bool bar = true;
    for (char w : widths) {
        const bool wide = w != '1';
        // Narrow bar N, wide bar M, narrow space 1, wide space 6.
        out += bar ? (wide ? 'M' : 'N') : (wide ? '6' : '1');
        bar = !bar;
    }
}

}  // namespace Kel::Barcodes::detail
