#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "core/export.h"
#include "items/barcodes/common/galois_field.h"

namespace Kel::Barcode {

// Systematic Reed–Solomon encoder over a TGenericGF. The generator polynomial
// of k error-correction codewords is (x - a^b)(x - a^(b+1))...(x - a^(b+k-1)),
// b being the field's generator base. Generators are built once per degree and
// kept, so one encoder is meant to live as long as its field and be shared;
// Encode may be called from several threads at once.
class LAVIX_API TReedSolomonEncoder {
public:
    explicit TReedSolomonEncoder(const TGenericGF& field);
    ~TReedSolomonEncoder();
    TReedSolomonEncoder(const TReedSolomonEncoder&) = delete;
    TReedSolomonEncoder& operator=(const TReedSolomonEncoder&) = delete;

    const TGenericGF& Field() const { return *fField; }

    // The generator polynomial of the given degree (1..254).
    TGenericGFPoly Generator(int degree) const;

    // Writes the error-correction codewords of data into ec (ec.size() of
    // them). Raises EKELError when ec is empty or data and ec together exceed
    // the 255 codewords a block over GF(256) can have.
    void Encode(std::span<const std::uint8_t> data, std::span<std::uint8_t> ec) const;

private:
    // Logarithms of the generator's coefficients below the leading 1,
    // highest degree first (zero coefficients as the field's zero sentinel).
    const std::vector<std::uint16_t>& GeneratorLogs(int degree) const;

    const TGenericGF* fField;
    mutable std::mutex fLock;
    mutable std::vector<std::unique_ptr<std::vector<std::uint16_t>>> fGenerators;
};

}  // namespace Kel::Barcode
