/*
 * Defines the eight mask conditions and scores a finished symbol against the four mask penalty
 * rules. Rules 1 and 3 use anonymous helpers that walk rows or columns by swapping the roles of x
 * and y. Each rule only reads the matrix and returns its own score, so a caller sums the four for
 * one masked symbol to compare masks. GetDataMaskBit throws on a pattern outside 0..7.
 */
#include "items/barcodes/qrcode/qr_mask_util.h"

#include <cstdlib>
#include <string>

#include "core/errors.h"

namespace Kel::Qrcode {
namespace {

// Applies the run rule along rows (horizontal) or columns.
int RunPenalty(const TByteMatrix& m, bool horizontal) {
    const int outer = horizontal ? m.Height() : m.Width();
    const int inner = horizontal ? m.Width() : m.Height();
    int penalty = 0;
    for (int i = 0; i < outer; ++i) {
        int run = 0;
        // No cell holds -1, so the first cell of each line opens a new run instead of extending
        // one.
        int previous = -1;
        for (int j = 0; j < inner; ++j) {
            const int cell = horizontal ? m.Get(j, i) : m.Get(i, j);
            if (cell == previous) {
                ++run;
            } else {
                // A run is scored when its colour changes; a run of seven gives 3 + 2 = 5.
                if (run >= 5) penalty += 3 + (run - 5);
                run = 1;
                previous = cell;
            }
        }
        // The last run of a line has no closing change of colour, so it is scored here.
        if (run >= 5) penalty += 3 + (run - 5);
    }
    return penalty;
}

bool IsDark(const TByteMatrix& m, int x, int y) {
    // Only the value 1 counts as dark, and the bounds test lets callers probe up to four cells
    // past either edge.
    return x >= 0 && y >= 0 && x < m.Width() && y < m.Height() && m.Get(x, y) == 1;
}

// Four light cells from (x, y) on, stepping by (dx, dy).
bool FourLight(const TByteMatrix& m, int x, int y, int dx, int dy) {
    for (int k = 0; k < 4; ++k)
        if (IsDark(m, x + k * dx, y + k * dy)) return false;
    return true;
}

bool FinderLikeAt(const TByteMatrix& m, int x, int y, int dx, int dy) {
    static constexpr bool kPattern[7] = {true, false, true, true, true, false, true};
    for (int k = 0; k < 7; ++k) {
        const int cx = x + k * dx;
        const int cy = y + k * dy;
        if (cx >= m.Width() || cy >= m.Height()) return false;
        if (IsDark(m, cx, cy) != kPattern[k]) return false;
    }
    // The light cells are sought on either side, the run before starting four steps back.
    return FourLight(m, x - 4 * dx, y - 4 * dy, dx, dy) || FourLight(m, x + 7 * dx, y + 7 * dy, dx, dy);
}

}  // namespace

bool TMaskUtil::GetDataMaskBit(int maskPattern, int x, int y) {
    switch (maskPattern) {
        case 0: return ((y + x) & 1) == 0;
        case 1: return (y & 1) == 0;
        case 2: return x % 3 == 0;
        case 3: return (y + x) % 3 == 0;
        case 4: return ((y / 2 + x / 3) & 1) == 0;
        case 5: return (y * x) % 2 + (y * x) % 3 == 0;
        case 6: return (((y * x) % 2 + (y * x) % 3) & 1) == 0;
        case 7: return (((y * x) % 3 + (y + x) % 2) & 1) == 0;
        default: throw EKELError("QR code: no mask pattern " + std::to_string(maskPattern));
    }
}

int TMaskUtil::ApplyMaskPenaltyRule1(const TByteMatrix& matrix) {
    return RunPenalty(matrix, true) + RunPenalty(matrix, false);
}

int TMaskUtil::ApplyMaskPenaltyRule2(const TByteMatrix& matrix) {
    int penalty = 0;
    for (int y = 0; y + 1 < matrix.Height(); ++y)
        for (int x = 0; x + 1 < matrix.Width(); ++x) {
            const auto v = matrix.Get(x, y);
            if (v == matrix.Get(x + 1, y) && v == matrix.Get(x, y + 1) && v == matrix.Get(x + 1, y + 1))
                penalty += 3;
        }
    return penalty;
}

int TMaskUtil::ApplyMaskPenaltyRule3(const TByteMatrix& matrix) {
    int occurrences = 0;
    for (int y = 0; y < matrix.Height(); ++y)
        for (int x = 0; x < matrix.Width(); ++x) {
            if (FinderLikeAt(matrix, x, y, 1, 0)) ++occurrences;
            if (FinderLikeAt(matrix, x, y, 0, 1)) ++occurrences;
        }
    return occurrences * 40;
}

int TMaskUtil::ApplyMaskPenaltyRule4(const TByteMatrix& matrix) {
    long long dark = 0;
    for (auto v : matrix.Cells()) dark += v == 1;
    // For 21 x 21, total is 441: 100 dark give 2 * |200 - 441| = 482 > 441, so 1. On 20 x 20,
    // exactly 100 dark give 400, which is not above 400, so 0.
    const long long total = static_cast<long long>(matrix.Width()) * matrix.Height();
    if (total == 0) return 0;
    // |p - 50| / 50 = |2 dark - total| / total; it rounds up only above one half.
    return 2 * std::llabs(2 * dark - total) > total ? 1 : 0;
}

}  // namespace Kel::Qrcode
