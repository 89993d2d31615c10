/*
 * Builds, fills and prints the cell grid, with every cell starting as kEmpty.
 */
#include "items/barcodes/qrcode/qr_byte_matrix.h"

#include <algorithm>

#include "core/errors.h"

namespace Kel::Qrcode {

TByteMatrix::TByteMatrix(int width, int height) {
    // A zero width or height is accepted and gives a matrix with no cells. The 4096 limit keeps
    // width times height far from size_t overflow.
    if (width < 0 || height < 0 || width > 4096 || height > 4096)
        throw EKELError("QR code: bad matrix size " + std::to_string(width) + " x " + std::to_string(height));
    fWidth = width;
    fHeight = height;
    fCells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kEmpty);
}

void TByteMatrix::Clear(std::uint8_t value) { std::fill(fCells.begin(), fCells.end(), value); }

std::string TByteMatrix::ToString() const {
    std::string out;
    // Each row takes width characters plus one newline.
    out.reserve(static_cast<std::size_t>(fWidth + 1) * static_cast<std::size_t>(fHeight));
    for (int y = 0; y < fHeight; ++y) {
        for (int x = 0; x < fWidth; ++x) {
            const auto v = Get(x, y);
            // Any value other than 0 or 1 prints as '?'.
            out += v == 1 ? '#' : v == 0 ? '.' : '?';
        }
        out += '\n';
    }
    return out;
}

}  // namespace Kel::Qrcode
