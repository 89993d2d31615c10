/*
 * Turns texts into what TBarcode would draw and into forms that are easy to compare. Encode runs
 * PrepareBarcode then FillBarPattern, keeping the prepared text, check characters and plan between
 * them. PatternModules expands a pattern into '1' dark and '0' light modules, and the two
 * NarrowWide helpers reduce a pattern or a module string to the same n, w, _ and = alphabet.
 * ZintRows reads module rows from the zint command-line tool.
 */
#include "items/barcodes/linear/linear_support.h"

#include <cstdio>
#include <memory>

namespace Kel::Testing::Barcodes {

using Utils::TBarcode;

TEncoded Encode(Types::TKELBarType type, const std::string& text, bool check, bool ignoreParentheses,
                Types::TKELCheckType checkType, bool showNumber) {
    TEncoded e;
    // PrepareBarcode fills DigitCtrl and Plan through its reference arguments, and FillBarPattern
    // needs that Plan, so the two calls must run in this order.
    e.Prepared = TBarcode::PrepareBarcode(text, type, check, ignoreParentheses, false, e.DigitCtrl, e.Plan, checkType);
    e.Pattern = TBarcode::FillBarPattern(e.Prepared, type, e.Plan, showNumber);
    return e;
}

std::string PatternModules(const std::string& pattern, int m, float ratio) {
    std::string modules;
    Types::TKELDrawWidth width{};
    Types::TKELDrawBar bar{};
    for (char c : pattern) {
        // Characters that FillBarData does not accept add no modules.
        if (!TBarcode::FillBarData(c, width, bar)) continue;
        // Only dbB, dbB2 and dbEB are dark; every other bar kind counts as light.
        const bool dark = bar == Types::TKELDrawBar::dbB || bar == Types::TKELDrawBar::dbB2 ||
                          bar == Types::TKELDrawBar::dbEB;
        modules.append(static_cast<std::size_t>(TBarcode::ElementWidth(width, m, ratio)), dark ? '1' : '0');
    }
    return modules;
}

std::string NarrowWide(const std::string& pattern) {
    std::string out;
    for (char c : pattern) {
        switch (c) {
        // Bar codes map to n or w and the space codes '1' and '6' to _ or =, the same alphabet
        // NarrowWideOfModules produces; an unknown code shows as '?' so it stands out in a
        // comparison.
        case 'N': case 'A': case '9': out += 'n'; break;
        case 'M': case 'B': case 'W': out += 'w'; break;
        case '1': out += '_'; break;
        case '6': out += '='; break;
        default: out += '?'; break;
        }
    }
    return out;
}

std::string NarrowWideOfModules(const std::string& modules) {
    std::string out;
    // Each run of equal modules becomes one symbol, and any run longer than one module counts as
    // wide, so "1110" gives "w_"; this fits only module strings drawn with one module per narrow
    // element.
    for (std::size_t i = 0; i < modules.size();) {
        std::size_t j = i;
        while (j < modules.size() && modules[j] == modules[i]) ++j;
        const bool wide = j - i > 1;
        out += modules[i] == '1' ? (wide ? 'w' : 'n') : (wide ? '=' : '_');
        i = j;
    }
    return out;
}

std::optional<std::vector<std::string>> ZintRows(int symbology, const std::string& data,
                                                 const std::string& options) {
    // Runs zint through the shell with the data in single quotes and its error output discarded;
    // failure to start, or output with no rows, gives nullopt.
    const std::string command = "zint --dump -b " + std::to_string(symbology) + " " + options +
                                " -d '" + data + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return std::nullopt;
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    std::vector<std::string> rows;
    std::string row;
    for (char c : output) {
        // A row is kept only when its newline arrives, so text after the last newline is
        // discarded.
        if (c == '\n') {
            // Hex digits carry four modules each; the last one is padded.
            while (!row.empty() && row.back() == '0') row.pop_back();
            if (!row.empty()) rows.push_back(row);
            row.clear();
            continue;
        }
        int v = -1;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        // Anything but 0-9 and upper-case A-F is skipped.
        if (v < 0) continue;
        // Most significant bit first: 'A' becomes "1010".
        for (int bit = 3; bit >= 0; --bit) row += (v >> bit) & 1 ? '1' : '0';
    }
    if (rows.empty()) return std::nullopt;
    return rows;
}

}  // namespace Kel::Testing::Barcodes
