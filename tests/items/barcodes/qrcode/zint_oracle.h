#pragma once

// zint, an independent encoder, as a reference: the symbol it draws for the
// same data and choices must be ours module for module. Tests skip when the
// zint program is not installed.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace Kel::Testing::Barcodes {

// Rows of '1'/'0' from `zint <arguments> --dump`, each cut to width modules;
// nothing when zint is missing or fails.
inline std::optional<std::vector<std::string>> ZintDumpRows(const std::string& arguments, int width) {
    FILE* pipe = popen(("zint " + arguments + " --dump 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::vector<std::string> rows;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string bits;
        for (const char* p = line; *p; ++p) {
            const char c = *p;
            int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (v < 0) continue;
            for (int b = 3; b >= 0; --b) bits += (v >> b) & 1 ? '1' : '0';
        }
        if (bits.empty()) continue;
        bits.resize(static_cast<std::size_t>(width), '0');
        rows.push_back(bits);
    }
    if (pclose(pipe) != 0 || rows.empty()) return std::nullopt;
    return rows;
}

}  // namespace Kel::Testing::Barcodes
