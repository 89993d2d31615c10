// Module-for-module comparison with zint, an independent encoder, for texts
// whose codewords the standard fixes (one compaction mode, no choices): the
// full form and the truncated form, which also proves the row indicators,
// clusters, start and stop patterns and error correction of both.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "items/barcodes/pdf417/pdf417_symbol_support.h"

namespace Kel::Pdf417 {
namespace {

// Runs zint through the shell with its output discarded; an exit status of zero means it can be
// called.
bool HaveZint() { return std::system("zint --version > /dev/null 2>&1") == 0; }

// zint's --dump prints each row as hex digits, four modules per digit.
std::vector<std::string> ZintRows(const std::string& data, bool truncated, int cols, int rows,
                                  int level) {
    // The process id in the file name keeps test processes running at the same time from sharing
    // one input file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("lavix_pdf417_zint_" + std::to_string(::getpid()) + ".bin");
    // The file is written in binary mode, so control and high bytes reach zint unchanged.
    std::ofstream(path, std::ios::binary) << data;
    // 56 selects zint's truncated form and 55 the full one. Columns, rows and --secure (the
    // error-correction level) are all passed, so zint cannot pick its own shape. Error output is
    // merged into the pipe as well.
    const std::string command = "zint --binary --dump -b " + std::string(truncated ? "56" : "55") +
                                " --cols=" + std::to_string(cols) + " --rows=" +
                                std::to_string(rows) + " --secure=" + std::to_string(level) +
                                " -i " + path.string() + " 2>&1";
    std::vector<std::string> out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string bits;
            for (const char* p = line; *p; ++p) {
                if (*p == ' ' || *p == '\n') continue;
                const int v = std::stoi(std::string(1, *p), nullptr, 16);
                // Each hex digit becomes four modules, most significant bit first: 'A' gives 1010.
                for (int b = 3; b >= 0; --b) bits += ((v >> b) & 1) ? '1' : '0';
            }
            out.push_back(bits);
        }
        ::pclose(pipe);
    }
    // The temporary file is removed whether or not zint printed anything.
    std::filesystem::remove(path);
    return out;
}

std::string RowBits(const TPdf417Matrix& m, int y) {
    std::string bits;
    for (int x = 0; x < m.fWidth; ++x) bits += m.Bar(x, y) ? '1' : '0';
    return bits;
}

struct TZintCase {
    const char* name;
    std::string text;
    int cols, rows, level;
};

TEST(Pdf417Zint, SameModulesAsZint) {
    // A missing zint fails the test instead of skipping it.
    if (!HaveZint()) GTEST_FAIL() << "zint is not installed";
    // clang-format off
    const std::vector<TZintCase> cases = {
        {"upper text",     "HELLO WORLD FROM LAVIX",      3,  7, 2},
        {"numeric",        "12345678901234567890123",     2,  8, 1},
        {"binary, 924",    std::string("\xF0\x01\x80\x7F\xFF\x10", 6) + "\x81\x82\x83\x84\x85\x86", 4, 9, 3},
        {"level 0",        "PDF",                         2,  3, 0},
        {"level 6",        "ABCDEFGHIJ",                  9, 16, 6},
    };
    // clang-format on
    for (bool truncated : {false, true}) {
        for (const auto& c : cases) {
            const auto ours = Testing::Pdf417Symbols::BuildSymbol(c.text, static_cast<TKELPdf417CorrectionLevel>(c.level),
                                                   c.cols, c.rows, truncated);
            ASSERT_TRUE(ours.Ok) << c.name;
            const auto theirs = ZintRows(c.text, truncated, c.cols, c.rows, c.level);
            // Row counts must match first. On a mismatch the message shows zint's first line,
            // which may be its error text.
            ASSERT_EQ(static_cast<int>(theirs.size()), ours.Matrix.fHeight)
                << c.name << (truncated ? " truncated" : "") << ": " << (theirs.empty() ? "" : theirs[0]);
            for (int y = 0; y < ours.Matrix.fHeight; ++y) {
                const std::string mine = RowBits(ours.Matrix, y);
                // Only the first width bits of zint's row are compared, so any bits that fill out
                // its last hex digit are ignored.
                EXPECT_EQ(theirs[static_cast<std::size_t>(y)].substr(0, mine.size()), mine)
                    << c.name << (truncated ? " truncated" : "") << ", row " << y;
            }
        }
    }
}

}  // namespace
}  // namespace Kel::Pdf417
