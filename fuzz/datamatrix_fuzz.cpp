// libFuzzer target for the Data Matrix encoder. The first byte chooses the
// requested size and the shape, the rest is the data. Whatever comes in,
// CalcECC200 must either refuse with one of its messages and write nothing,
// or return a symbol of a size of the table whose regions all have their
// solid left and bottom edges.
//
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc
//        fuzz/datamatrix_fuzz.cpp src/items/barcodes/datamatrix/*.cpp
//        src/items/barcodes/common/*.cpp src/core/errors.cpp

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/errors.h"
#include "items/barcodes/datamatrix/dm_ecc200.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kel::Datamatrix;
    if (size == 0) return 0;
    const auto sizeRequest = static_cast<TECC200Size>(data[0] % 32);  // 31 is out of range on purpose
    const auto shape = static_cast<TECC200Shape>((data[0] >> 5) % 3);  // so is 2
    std::vector<std::uint8_t> matrix;
    int rows = 0;
    int cols = 0;
    try {
        CalcECC200(std::span<const std::uint8_t>(data + 1, size - 1), sizeRequest, shape, matrix, rows, cols);
    } catch (const Kel::EKELError& e) {
        const std::string message = e.what();
        Check(message == "MakeCodeword Error" || message == "NearestSize Error");
        Check(matrix.empty() && rows == 0 && cols == 0);
        return 0;
    }
    const auto params = ECC200SymbolParams();
    const TECC200SymbolParam* found = nullptr;
    for (const auto& p : params)
        if (p.Rows == rows && p.Cols == cols && rows > 0) found = &p;
    Check(found != nullptr);
    Check(matrix.size() == static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const bool leftEdge = c % (found->RegionCols + 2) == 0;
            const bool bottomEdge = r % (found->RegionRows + 2) == found->RegionRows + 1;
            if (leftEdge || bottomEdge) Check(matrix[static_cast<std::size_t>(r * cols + c)] == 1);
        }
    return 0;
}
