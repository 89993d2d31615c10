#include "items/barcodes/pdf417/pdf417_ecc.h"

#include <array>
#include <cassert>
#include <cstddef>

namespace Kel::Pdf417::detail {

namespace {

// Sum of the codeword counts of levels 0 to 8: 2 + 4 + ... + 512.
constexpr std::size_t kAllCoefficients = (2u << (kMaxErrorLevel + 1)) - 2;

constexpr std::size_t LevelOffset(int level) { return (2u << level) - 2; }

struct TGeneratorTable {
    std::array<std::uint16_t, kAllCoefficients> coefficients{};

    TGeneratorTable() {
        for (int level = 0; level <= kMaxErrorLevel; ++level) {
            const int k = ErrorCodeWordCount(level);
            // Multiply out the factors one by one; poly[k] is the implicit leading 1.
            std::array<int, 513> poly{};
            poly[0] = 1;
            int degree = 0;
            int root = 1;
            for (int i = 1; i <= k; ++i) {
                root = root * 3 % kFieldSize;
                const int negRoot = kFieldSize - root;
                poly[degree + 1] = poly[degree];
                for (int j = degree; j > 0; --j)
                    poly[j] = (poly[j - 1] + poly[j] * negRoot) % kFieldSize;
                poly[0] = poly[0] * negRoot % kFieldSize;
                ++degree;
            }
            std::uint16_t* out = coefficients.data() + LevelOffset(level);
            for (int j = 0; j < k; ++j)
                out[j] = static_cast<std::uint16_t>(poly[j]);
        }
    }
};

const TGeneratorTable& Generators() {
    // Built once, on first use; static initialisation is thread-safe.
    static const TGeneratorTable table;
    return table;
}

}  // namespace

std::span<const std::uint16_t> GeneratorCoefficients(int level) {
    assert(level >= 0 && level <= kMaxErrorLevel);
    return {Generators().coefficients.data() + LevelOffset(level),
            static_cast<std::size_t>(ErrorCodeWordCount(level))};
}

void ComputeErrorCorrection(std::span<const std::uint16_t> data, int level,
                            std::span<std::uint16_t> ecc) {
    const std::span<const std::uint16_t> g = GeneratorCoefficients(level);
    const std::size_t k = g.size();
    assert(ecc.size() == k);
    // Remainder of data(x) * x^k divided by g(x), kept in a shift register whose
    // last cell holds the highest-degree coefficient. Cell j only ever holds
    // the sum of j + 1 products below 929 * 929 (at most 512 of them, under
    // 2^32), so the cells are reduced once at the end; only the feedback,
    // which multiplies, is reduced each step.
    // Only the first k cells are used: no need to clear all 512.
    std::array<std::uint32_t, 512> reg;
    std::array<std::uint32_t, 512> negated;
    for (std::size_t j = 0; j < k; ++j) {
        reg[j] = 0;
        negated[j] = kFieldSize - g[j];
    }
    for (std::uint16_t d : data) {
        const std::uint32_t feedback = (d + reg[k - 1]) % kFieldSize;
        for (std::size_t j = k - 1; j > 0; --j) reg[j] = reg[j - 1] + feedback * negated[j];
        reg[0] = feedback * negated[0];
    }
    // The check codewords are the remainder negated, so that the whole codeword
    // polynomial is a multiple of g(x); they go out highest degree first.
    for (std::size_t i = 0; i < k; ++i)
        ecc[i] = static_cast<std::uint16_t>((kFieldSize - reg[k - 1 - i] % kFieldSize) % kFieldSize);
}

}  // namespace Kel::Pdf417::detail
