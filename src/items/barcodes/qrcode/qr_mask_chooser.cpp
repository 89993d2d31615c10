/*
 * Scores all eight QR masks without building any masked matrix. Each row and column of the
 * unmasked symbol is packed into a line of one to three 64-bit words, with the data cells marked
 * in separate lines. A mask is applied by XOR with precomputed mask lines, which repeat every 12
 * rows and columns. The format cells are then set for that mask, and the run, block, finder and
 * balance rules are counted with shifts and popcounts. MaskPenalties checks the input and picks
 * the word count from the symbol size.
 */
#include "items/barcodes/qrcode/qr_mask_chooser.h"

#include <bit>
#include <cstdlib>

#include "core/errors.h"
#include "items/barcodes/qrcode/qr_mask_util.h"
#include "items/barcodes/qrcode/qr_matrix_util.h"
#include "items/barcodes/qrcode/qr_version.h"

namespace Kel::Qrcode::detail {
namespace {

// Cell x of a row (or y of a column) is bit x + kPad; kPad light cells on
// each side stand for the quiet zone, which the finder-like rule looks into.
constexpr int kPad = 4;
constexpr std::size_t kMaxWords = 3;  // 177 cells + 2 x 4 padding fit in 192 bits
constexpr int kPeriod = 12;   // every mask repeats after 12 rows and 12 columns

template <std::size_t N>
using TLine = std::array<std::uint64_t, N>;

template <std::size_t N>
TLine<N> Shr(const TLine<N>& a, int k) {  // bit i of the result = bit i + k of a
    TLine<N> r;
    for (std::size_t i = 0; i < N; ++i) r[i] = (a[i] >> k) | (i + 1 < N ? a[i + 1] << (64 - k) : 0);
    return r;
}

template <std::size_t N>
TLine<N> Shl(const TLine<N>& a, int k) {  // bit i of the result = bit i - k of a
    TLine<N> r;
    for (std::size_t i = 0; i < N; ++i) r[i] = (a[i] << k) | (i > 0 ? a[i - 1] >> (64 - k) : 0);
    return r;
}

template <std::size_t N>
TLine<N> And(const TLine<N>& a, const TLine<N>& b) {
    TLine<N> r;
    for (std::size_t i = 0; i < N; ++i) r[i] = a[i] & b[i];
    return r;
}

template <std::size_t N>
TLine<N> Or(const TLine<N>& a, const TLine<N>& b) {
    TLine<N> r;
    for (std::size_t i = 0; i < N; ++i) r[i] = a[i] | b[i];
    return r;
}

template <std::size_t N>
TLine<N> AndNot(const TLine<N>& a, const TLine<N>& b) {  // a & ~b
    TLine<N> r;
    for (std::size_t i = 0; i < N; ++i) r[i] = a[i] & ~b[i];
    return r;
}

template <std::size_t N>
int Count(const TLine<N>& a) {
    int n = 0;
    for (std::size_t i = 0; i < N; ++i) n += std::popcount(a[i]);
    return n;
}

template <std::size_t N>
void SetBit(TLine<N>& a, int bit) {
    a[static_cast<std::size_t>(bit >> 6)] |= std::uint64_t{1} << (bit & 63);
}

template <std::size_t N>
TLine<N> Range(int from, int to) {  // bits from..to-1
    TLine<N> r{};
    for (int b = from; b < to; ++b) SetBit<N>(r, b);
    return r;
}

// Mask bits of rows y (mod 12) and of columns x (mod 12), cells at bit + kPad.
struct TMaskTables {
    std::array<std::array<TLine<kMaxWords>, kPeriod>, 8> Rows{};
    std::array<std::array<TLine<kMaxWords>, kPeriod>, 8> Cols{};
    // Rows[m][r] holds the mask bit for cell (i, r) at bit i + kPad, and Cols[m][r] the bit for
    // (r, i). Because of the 12 period, a row or column index mod 12 picks the right line.
    TMaskTables() {
        for (int m = 0; m < 8; ++m)
            for (int r = 0; r < kPeriod; ++r)
                for (int i = 0; i + kPad < 64 * static_cast<int>(kMaxWords); ++i) {
                    if (TMaskUtil::GetDataMaskBit(m, i, r)) SetBit<kMaxWords>(Rows[m][r], i + kPad);
                    if (TMaskUtil::GetDataMaskBit(m, r, i)) SetBit<kMaxWords>(Cols[m][r], i + kPad);
                }
    }
};

const TMaskTables& MaskTables() {
    static const TMaskTables tables;
    return tables;
}

template <std::size_t N>
TLine<N> Narrow(const TLine<kMaxWords>& a) {
    TLine<N> r;
    for (std::size_t i = 0; i < N; ++i) r[i] = a[i];
    return r;
}

// Rules 1 and 3 along one row or column.
template <std::size_t N>
int LinePenalty(const TLine<N>& dark, const TLine<N>& inside, const TLine<N>& valid5) {
    // Light cells are limited to the symbol, so the zero padding never forms light runs.
    const TLine<N> light = AndNot(inside, dark);
    TLine<N> d5 = dark;
    TLine<N> l5 = light;
    // After this loop, bit i of d5 (or l5) is set when cells i..i+4 are all dark (or all light).
    for (int k = 1; k < 5; ++k) {
        d5 = And(d5, Shr(dark, k));
        l5 = And(l5, Shr(light, k));
    }
    // A run of n >= 5 has n - 4 windows of five and scores n - 2.
    const TLine<N> windows = And(Or(d5, l5), valid5);
    // A window with no window one bit lower starts a run and adds the extra 2. A run of 7 has 3
    // windows and one start, scoring 3 + 2 = 5.
    int penalty = Count(windows) + 2 * Count(AndNot(windows, Shl(windows, 1)));

    // Marks starts of dark, light, dark, dark, dark, light, dark.
    TLine<N> finder = And(dark, Shr(light, 1));
    finder = And(finder, And(Shr(dark, 2), Shr(dark, 3)));
    finder = And(finder, And(Shr(dark, 4), Shr(light, 5)));
    finder = And(finder, Shr(dark, 6));
    TLine<N> before{};
    TLine<N> after{};
    // before and after flag any dark cell among the four cells before the pattern or the four
    // after it. Padding counts as light there, so a pattern next to the edge can score.
    for (int k = 1; k <= 4; ++k) {
        before = Or(before, Shl(dark, k));
        after = Or(after, Shr(dark, 6 + k));
    }
    TLine<N> lightBefore;
    TLine<N> lightAfter;
    for (std::size_t i = 0; i < N; ++i) {
        lightBefore[i] = ~before[i];
        lightAfter[i] = ~after[i];
    }
    // Each pattern scores 40 once, even when both sides are light.
    penalty += 40 * Count(And(finder, Or(lightBefore, lightAfter)));
    return penalty;
}

template <std::size_t N>
std::array<int, 8> Penalties(const TByteMatrix& m, const std::vector<std::uint8_t>& isData,
                             const TErrorCorrectionLevel& ecLevel) {
    const int n = m.Width();
    // The base lines hold the unmasked dark cells and the data lines mark data cells, both by row
    // and by column.
    std::vector<TLine<N>> baseRows(static_cast<std::size_t>(n), TLine<N>{});
    std::vector<TLine<N>> baseCols = baseRows;
    std::vector<TLine<N>> dataRows = baseRows;
    std::vector<TLine<N>> dataCols = baseRows;
    const auto& cells = m.Cells();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * n + x);
            if (cells[i] == 1) {
                SetBit<N>(baseRows[static_cast<std::size_t>(y)], x + kPad);
                SetBit<N>(baseCols[static_cast<std::size_t>(x)], y + kPad);
            }
            if (isData[i]) {
                SetBit<N>(dataRows[static_cast<std::size_t>(y)], x + kPad);
                SetBit<N>(dataCols[static_cast<std::size_t>(x)], y + kPad);
            }
        }
    // Format cells are rewritten per mask: start them light.
    for (int bit = 0; bit < 15; ++bit) {
        TMatrixUtil::TCell cellsOfBit[2];
        TMatrixUtil::TypeInfoCells(n, bit, cellsOfBit[0], cellsOfBit[1]);
        for (const auto& c : cellsOfBit) {
            const std::uint64_t rowMask = std::uint64_t{1} << ((c.X + kPad) & 63);
            const std::uint64_t colMask = std::uint64_t{1} << ((c.Y + kPad) & 63);
            baseRows[static_cast<std::size_t>(c.Y)][static_cast<std::size_t>((c.X + kPad) >> 6)] &= ~rowMask;
            baseCols[static_cast<std::size_t>(c.X)][static_cast<std::size_t>((c.Y + kPad) >> 6)] &= ~colMask;
        }
    }

    const TLine<N> inside = Range<N>(kPad, kPad + n);
    const TLine<N> valid5 = Range<N>(kPad, n);
    const auto& tables = MaskTables();
    std::vector<TLine<N>> rows(static_cast<std::size_t>(n));
    std::vector<TLine<N>> cols(static_cast<std::size_t>(n));
    std::array<int, 8> penalties{};
    for (int mask = 0; mask < 8; ++mask) {
        for (int i = 0; i < n; ++i) {
            const auto u = static_cast<std::size_t>(i);
            const auto rowBits = Narrow<N>(tables.Rows[static_cast<std::size_t>(mask)][u % kPeriod]);
            const auto colBits = Narrow<N>(tables.Cols[static_cast<std::size_t>(mask)][u % kPeriod]);
            for (std::size_t w = 0; w < N; ++w) {
                // XOR with data-cell bits flips exactly the masked data cells and leaves function
                // patterns untouched.
                rows[u][w] = baseRows[u][w] ^ (dataRows[u][w] & rowBits[w]);
                cols[u][w] = baseCols[u][w] ^ (dataCols[u][w] & colBits[w]);
            }
        }
        const int format = FormatInformationBits(ecLevel, mask);
        for (int bit = 0; bit < 15; ++bit) {
            if (!((format >> bit) & 1)) continue;
            TMatrixUtil::TCell cellsOfBit[2];
            TMatrixUtil::TypeInfoCells(n, bit, cellsOfBit[0], cellsOfBit[1]);
            for (const auto& c : cellsOfBit) {
                SetBit<N>(rows[static_cast<std::size_t>(c.Y)], c.X + kPad);
                SetBit<N>(cols[static_cast<std::size_t>(c.X)], c.Y + kPad);
            }
        }
        long long penalty = 0;
        long long dark = 0;
        for (int i = 0; i < n; ++i) {
            const auto u = static_cast<std::size_t>(i);
            penalty += LinePenalty<N>(rows[u], inside, valid5) + LinePenalty<N>(cols[u], inside, valid5);
            dark += Count(rows[u]);
            if (i + 1 < n) {
                const TLine<N> bothDark = And(rows[u], rows[u + 1]);
                const TLine<N> bothLight = AndNot(AndNot(inside, rows[u]), rows[u + 1]);
                // A bit set in both a pair and its one-bit shift marks a 2x2 block of one colour,
                // which scores 3.
                penalty += 3 * (Count(And(bothDark, Shr(bothDark, 1))) + Count(And(bothLight, Shr(bothLight, 1))));
            }
        }
        const long long total = static_cast<long long>(n) * n;
        // Adds 1 when the dark share falls outside 25% to 75%. For n = 21 (441 cells) with 100
        // dark, 2 * |200 - 441| = 482 exceeds 441, so 1 is added.
        penalty += 2 * std::llabs(2 * dark - total) > total ? 1 : 0;
        penalties[static_cast<std::size_t>(mask)] = static_cast<int>(penalty);
    }
    return penalties;
}

}  // namespace

std::array<int, 8> MaskPenalties(const TByteMatrix& unmasked, const std::vector<std::uint8_t>& isData,
                                 const TErrorCorrectionLevel& ecLevel) {
    const int n = unmasked.Width();
    // Only square symbols of 21 to 177 modules, with one isData entry per cell, are scored.
    if (n != unmasked.Height() || n < 21 || n > 177 || isData.size() != unmasked.Cells().size())
        throw EKELError("QR code: no symbol of " + std::to_string(n) + " modules to mask");
    // One word serves n up to 56, two words up to 120 and three words up to 177: version 1 (n =
    // 21) uses one word, and n = 57 uses two.
    if (n + 2 * kPad <= 64) return Penalties<1>(unmasked, isData, ecLevel);
    if (n + 2 * kPad <= 128) return Penalties<2>(unmasked, isData, ecLevel);
    return Penalties<3>(unmasked, isData, ecLevel);
}

}  // namespace Kel::Qrcode::detail
