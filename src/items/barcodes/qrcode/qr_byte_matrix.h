#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/export.h"

namespace Kel::Qrcode {

// A width x height grid of cells, each 0 (light), 1 (dark) or kEmpty (not yet
// set while the symbol is being built). Row-major, (x, y) = (column, row).
class LAVIX_API TByteMatrix {
public:
    static constexpr std::uint8_t kEmpty = 2;

    TByteMatrix() = default;
    TByteMatrix(int width, int height);

    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    bool IsEmpty() const { return fWidth == 0 || fHeight == 0; }
    std::uint8_t Get(int x, int y) const { return fCells[Index(x, y)]; }
    void Set(int x, int y, std::uint8_t value) { fCells[Index(x, y)] = value; }
    void Set(int x, int y, bool dark) { fCells[Index(x, y)] = dark ? 1 : 0; }
    void Clear(std::uint8_t value);
    const std::vector<std::uint8_t>& Cells() const { return fCells; }

    // One line per row: '#' dark, '.' light, '?' empty.
    std::string ToString() const;

    friend bool operator==(const TByteMatrix&, const TByteMatrix&) = default;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(fWidth) + static_cast<std::size_t>(x);
    }
    int fWidth = 0;
    int fHeight = 0;
    std::vector<std::uint8_t> fCells;
};

}  // namespace Kel::Qrcode
