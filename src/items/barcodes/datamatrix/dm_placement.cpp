// Codeword placement in the mapping matrix (the diagonal "utah" shapes and
// the four corner cases) and the finder and timing borders of each region.
#include <string>

#include "core/errors.h"
#include "items/barcodes/datamatrix/dm_ecc200.h"

namespace Kel::Datamatrix::detail {
namespace {

constexpr std::uint8_t kUnset = 0;
constexpr std::uint8_t kLight = 1;
constexpr std::uint8_t kDark = 2;

class TPlacer {
public:
    TPlacer(std::span<const std::uint8_t> codewords, int rows, int cols)
        : fCodewords(codewords), fRows(rows), fCols(cols),
          fCells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), kUnset) {}

    std::vector<std::uint8_t> Place() {
        int pos = 0;
        int row = 4;
        int col = 0;
        do {
            if (row == fRows && col == 0) Corner(0, pos++);
            if (row == fRows - 2 && col == 0 && fCols % 4 != 0) Corner(1, pos++);
            if (row == fRows - 2 && col == 0 && fCols % 8 == 4) Corner(2, pos++);
            if (row == fRows + 4 && col == 2 && fCols % 8 == 0) Corner(3, pos++);
            do {  // up and to the right
                if (row < fRows && col >= 0 && At(row, col) == kUnset) Utah(row, col, pos++);
                row -= 2;
                col += 2;
            } while (row >= 0 && col < fCols);
            row += 1;
            col += 3;
            do {  // down and to the left
                if (row >= 0 && col < fCols && At(row, col) == kUnset) Utah(row, col, pos++);
                row += 2;
                col -= 2;
            } while (row < fRows && col >= 0);
            row += 3;
            col += 1;
        } while (row < fRows || col < fCols);
        // Sizes whose mapping matrix is not a multiple of 8 modules keep a
        // fixed 2 x 2 pattern in the lower right corner.
        if (At(fRows - 1, fCols - 1) == kUnset) {
            At(fRows - 1, fCols - 1) = kDark;
            At(fRows - 1, fCols - 2) = kLight;
            At(fRows - 2, fCols - 1) = kLight;
            At(fRows - 2, fCols - 2) = kDark;
        }
        return std::move(fCells);
    }

private:
    std::uint8_t& At(int row, int col) {
        return fCells[static_cast<std::size_t>(row) * static_cast<std::size_t>(fCols) + static_cast<std::size_t>(col)];
    }

    // Bit 1 is the most significant bit of the codeword.
    void Module(int row, int col, int pos, int bit) {
        if (row < 0) {
            row += fRows;
            col += 4 - ((fRows + 4) % 8);
        }
        if (col < 0) {
            col += fCols;
            row += 4 - ((fCols + 4) % 8);
        }
        const bool dark = (fCodewords[static_cast<std::size_t>(pos)] >> (8 - bit)) & 1;
        At(row, col) = dark ? kDark : kLight;
    }

    // The eight modules of a codeword, bit 1 to bit 8, around (row, col).
    void Utah(int row, int col, int pos) {
        static constexpr int kOffsets[8][2] = {{-2, -2}, {-2, -1}, {-1, -2}, {-1, -1},
                                               {-1, 0},  {0, -2},  {0, -1},  {0, 0}};
        for (int bit = 1; bit <= 8; ++bit)
            Module(row + kOffsets[bit - 1][0], col + kOffsets[bit - 1][1], pos, bit);
    }

    // The four corner shapes; a negative coordinate counts from the far edge
    // (-1 is the last row or column).
    void Corner(int shape, int pos) {
        // clang-format off
        static constexpr int kCorners[4][8][2] = {
            {{-1, 0}, {-1, 1}, {-1, 2}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}},
            {{-3, 0}, {-2, 0}, {-1, 0}, {0, -4}, {0, -3}, {0, -2}, {0, -1}, {1, -1}},
            {{-3, 0}, {-2, 0}, {-1, 0}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}},
            {{-1, 0}, {-1, -1}, {0, -3}, {0, -2}, {0, -1}, {1, -3}, {1, -2}, {1, -1}},
        };
        // clang-format on
        for (int bit = 1; bit <= 8; ++bit) {
            const int row = kCorners[shape][bit - 1][0];
            const int col = kCorners[shape][bit - 1][1];
            Module(row < 0 ? fRows + row : row, col < 0 ? fCols + col : col, pos, bit);
        }
    }

    std::span<const std::uint8_t> fCodewords;
    int fRows;
    int fCols;
    std::vector<std::uint8_t> fCells;
};

}  // namespace

std::vector<std::uint8_t> PlaceModules(std::span<const std::uint8_t> codewords, const TECC200SymbolParam& p) {
    if (p.Rows == 0 || codewords.size() != static_cast<std::size_t>(p.DataLength + p.ErrorLength))
        throw EKELError("Data Matrix: " + std::to_string(codewords.size()) + " codewords for a " +
                        std::to_string(p.Rows) + " x " + std::to_string(p.Cols) + " symbol");
    const std::vector<std::uint8_t> mapping = TPlacer(codewords, p.MappingMatrixRows, p.MappingMatrixCols).Place();
    std::vector<std::uint8_t> symbol(static_cast<std::size_t>(p.Rows) * static_cast<std::size_t>(p.Cols), 0);
    const auto cell = [&](int r, int c) -> std::uint8_t& {
        return symbol[static_cast<std::size_t>(r) * static_cast<std::size_t>(p.Cols) + static_cast<std::size_t>(c)];
    };
    for (int rv = 0; rv < p.RegionVCount; ++rv)
        for (int rh = 0; rh < p.RegionHCount; ++rh) {
            const int top = rv * (p.RegionRows + 2);
            const int left = rh * (p.RegionCols + 2);
            const int bottom = top + p.RegionRows + 1;
            const int right = left + p.RegionCols + 1;
            // Solid L on the left and bottom, alternating on the top and right.
            for (int c = left; c <= right; ++c) {
                cell(top, c) = (c - left) % 2 == 0;
                cell(bottom, c) = 1;
            }
            for (int r = top; r <= bottom; ++r) {
                cell(r, left) = 1;
                if (r > top && r < bottom) cell(r, right) = (r - top - 1) % 2 == 0;
            }
            for (int k = 0; k < p.RegionRows; ++k)
                for (int j = 0; j < p.RegionCols; ++j) {
                    const std::size_t m = static_cast<std::size_t>(rv * p.RegionRows + k) * static_cast<std::size_t>(p.MappingMatrixCols) +
                                          static_cast<std::size_t>(rh * p.RegionCols + j);
                    cell(top + 1 + k, left + 1 + j) = mapping[m] == 2;
                }
        }
    return symbol;
}

}  // namespace Kel::Datamatrix::detail
