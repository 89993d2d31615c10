#include <gtest/gtest.h>

#include "items/barcodes/qrcode/qr_test_support.h"
#include "items/barcodes/qrcode/zint_oracle.h"

namespace Kel::Testing::QrSymbols {
using namespace Kel::Qrcode;
namespace {

// Texts zint writes as one segment of the same mode, so that with our version
// and mask forced the two symbols must agree in every module.
TEST(QrZint, SymbolsMatchAnIndependentEncoder) {
    const std::vector<std::string> texts = {
        "QR", "12345", "HELLO WORLD", "hello", "caf\xC3\xA9 ol\xC3\xA9", "http://lavix.example/label", std::string(150, '9'),
        std::string(230, 'Z'), std::string(420, 'q'), std::string(1500, 'k'), std::string(7089, '1')};
    for (const auto& text : texts) {
        const TQRCode code = EncodeText(text);
        SCOPED_TRACE("version " + std::to_string(code.Version) + " mask " + std::to_string(code.MaskPattern));
        const auto reference = Kel::Testing::Barcodes::ZintDumpRows(
            "-b QRCODE --secure=1 --vers=" + std::to_string(code.Version) + " --mask=" +
                std::to_string(code.MaskPattern) + " -d '" + text + "'",
            code.Matrix.Width());
        if (!reference) GTEST_FAIL() << "zint is not installed";
        EXPECT_EQ(ToRows(code.Matrix), *reference) << text.substr(0, 40);
    }
}

// "QR" at 1-L in alphanumeric mode, mask 0. Hand-checked: finders with
// separators, timing row and column 6, the dark module at (8, 13), format
// bits 111011111000100 (level L, mask 0) in both copies; the data modules are
// those zint draws with the same mask.
TEST(QrGolden, SmallSymbolMatchesTheReference) {
    const TQRCode code = EncodeText("QR");
    EXPECT_EQ(code.MaskPattern, 0);
    const std::vector<std::string> expected = {
        "#######...#.#.#######",
        "#.....#.....#.#.....#",
        "#.###.#.#.#...#.###.#",
        "#.###.#.....#.#.###.#",
        "#.###.#..#.##.#.###.#",
        "#.....#..###..#.....#",
        "#######.#.#.#.#######",
        "........#.#..........",
        "###.#####.#.###...#..",
        ".##..#..##.#.#.#.#...",
        "##.#..##...#.###..##.",
        "##.....#.#.###.###.##",
        "..#.###.#..#.###..#..",
        "........###...#...##.",
        "#######.#.#.#...#..##",
        "#.....#.#.#...#...#..",
        "#.###.#.###.#.#.#.#.#",
        "#.###.#..#.#.#.#.#.#.",
        "#.###.#.##.#.###.##.#",
        "#.....#.######.###.##",
        "#######.#.##.###.##.#",
    };
    EXPECT_EQ(code.Matrix.ToString(), [&] {
        std::string s;
        for (const auto& row : expected) s += row + "\n";
        return s;
    }());
}

}  // namespace
}  // namespace Kel::Testing::QrSymbols
