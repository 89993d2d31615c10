/*
 * Computes Reed–Solomon check codewords over a TGenericGF. Generator multiplies out the generator
 * polynomial. GeneratorLogs caches the logarithms of each degree's coefficients under a lock on
 * first use. Encode divides the data by that polynomial using only table lookups.
 */
#include "items/barcodes/common/reed_solomon.h"

#include <string>

#include "core/errors.h"

namespace Kel::Barcode {

TReedSolomonEncoder::TReedSolomonEncoder(const TGenericGF& field)
    : fField(&field), fGenerators(255) {}

TReedSolomonEncoder::~TReedSolomonEncoder() = default;

TGenericGFPoly TReedSolomonEncoder::Generator(int degree) const {
    if (degree < 1 || degree > 254)
        throw EKELError("Reed-Solomon: no generator of degree " + std::to_string(degree));
    TGenericGFPoly g(*fField, {1});
    for (int i = 0; i < degree; ++i)
        g = g.Multiply(TGenericGFPoly(*fField, {1, fField->Exp(i + fField->GeneratorBase())}));
    return g;
}

const std::vector<std::uint16_t>& TReedSolomonEncoder::GeneratorLogs(int degree) const {
    std::lock_guard<std::mutex> guard(fLock);
    auto& slot = fGenerators[static_cast<std::size_t>(degree)];
    // Each degree is built once, under the lock, and later calls return the same vector.
    if (!slot) {
        const TGenericGFPoly g = Generator(degree);
        auto logs = std::make_unique<std::vector<std::uint16_t>>();
        logs->reserve(static_cast<std::size_t>(degree));
        for (int i = 1; i <= degree; ++i)
            logs->push_back(fField->LogTable()[static_cast<unsigned>(g.Coefficients()[static_cast<std::size_t>(i)])]);
        slot = std::move(logs);
    }
    return *slot;
}

void TReedSolomonEncoder::Encode(std::span<const std::uint8_t> data, std::span<std::uint8_t> ec) const {
    if (ec.empty() || data.size() + ec.size() > 255)
        throw EKELError("Reed-Solomon: cannot protect " + std::to_string(data.size()) +
                        " codewords with " + std::to_string(ec.size()) + " in one block");
    const auto& g = GeneratorLogs(static_cast<int>(ec.size()));
    const std::uint8_t* exp = fField->ExpTable();
    const std::uint16_t* log = fField->LogTable();
    const std::size_t k = ec.size();
    // Long division by the generator, keeping only the remainder.
    std::uint8_t rem[256] = {};
    for (std::uint8_t d : data) {
        // rem[0] is the remainder's highest coefficient. When it equals the data byte, factor is
        // the zero sentinel, exp[512 + ...] reads 0, and the register only shifts. Sentinel plus
        // sentinel, 1024, still lies inside the exponent table.
        const unsigned factor = log[d ^ rem[0]];
        for (std::size_t j = 0; j + 1 < k; ++j) rem[j] = rem[j + 1] ^ exp[factor + g[j]];
        rem[k - 1] = exp[factor + g[k - 1]];
    }
    for (std::size_t j = 0; j < k; ++j) ec[j] = rem[j];
}

}  // namespace Kel::Barcode
