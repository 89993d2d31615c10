/*
 * Builds exponent and logarithm tables for GF(256) from a primitive polynomial and does field and
 * polynomial arithmetic with them. The TGenericGF constructor fills both tables once; Log, Inverse
 * and Multiply only read them. TGenericGFPoly holds a pointer to its field, so the field must
 * outlive every polynomial built on it. Addition is XOR throughout.
 */
#include "items/barcodes/common/galois_field.h"

#include <string>

#include "core/errors.h"

namespace Kel::Barcode {

TGenericGF::TGenericGF(int primitive, int generatorBase)
    : fPrimitive(primitive), fGeneratorBase(generatorBase) {
    // The values 0x100 to 0x1FF are exactly those whose highest set bit is bit 8.
    if (primitive < 0x100 || primitive > 0x1FF)
        throw EKELError("Galois field: " + std::to_string(primitive) +
                        " is not a polynomial of degree 8");
    // For a primitive polynomial, only fLog[0] keeps the sentinel; the loop writes every non-zero
    // element.
    fLog.fill(kLogOfZero);
    int x = 1;
    for (int i = 0; i < 255; ++i) {
        if (i > 0 && x == 1)
            throw EKELError("Galois field: polynomial " + std::to_string(primitive) +
                            " is not primitive");
        fExp[static_cast<unsigned>(i)] = static_cast<std::uint8_t>(x);
        // The second copy lets a sum of two logarithms, at most 254 + 254 = 508, be used as an
        // index without a modulo.
        fExp[static_cast<unsigned>(i + 255)] = static_cast<std::uint8_t>(x);
        fLog[static_cast<unsigned>(x)] = static_cast<std::uint16_t>(i);
        // Multiplies by 2 and reduces whenever bit 8 is set: with 0x11D, 0x80 becomes 0x100 and
        // then 0x1D.
        x <<= 1;
        if (x & 0x100) x ^= primitive;
    }
    if (x != 1)
        throw EKELError("Galois field: polynomial " + std::to_string(primitive) +
                        " is not primitive");
    // fExp[510..] stays 0: products with the zero sentinel land there.
}

int TGenericGF::Log(int a) const {
    if (a <= 0 || a >= kSize) throw EKELError("Galois field: no logarithm of " + std::to_string(a));
    return fLog[static_cast<unsigned>(a)];
}

int TGenericGF::Inverse(int a) const {
    if (a <= 0 || a >= kSize) throw EKELError("Galois field: no inverse of " + std::to_string(a));
    // The modulo maps 255 - 0 (a = 1) to index 0, so 1 is its own inverse.
    return fExp[static_cast<unsigned>(255 - fLog[static_cast<unsigned>(a)]) % 255];
}

int TGenericGF::Multiply(int a, int b) const {
    if (a == 0 || b == 0) return 0;
    return fExp[static_cast<unsigned>(fLog[static_cast<unsigned>(a)] + fLog[static_cast<unsigned>(b)])];
}

TGenericGFPoly::TGenericGFPoly(const TGenericGF& field, std::vector<int> coefficients)
    : fField(&field) {
    // Leading zeros are stripped, but one coefficient always stays: {0,0,3,1} becomes {3,1}, and
    // {} or {0,0} becomes {0}.
    if (coefficients.empty()) coefficients.push_back(0);
    std::size_t first = 0;
    while (first + 1 < coefficients.size() && coefficients[first] == 0) ++first;
    fCoefficients.assign(coefficients.begin() + static_cast<std::ptrdiff_t>(first), coefficients.end());
}

TGenericGFPoly TGenericGFPoly::Monomial(const TGenericGF& field, int degree, int coefficient) {
    if (degree < 0) throw EKELError("Galois field: negative degree " + std::to_string(degree));
    if (coefficient == 0) return TGenericGFPoly(field, {0});
    std::vector<int> c(static_cast<std::size_t>(degree) + 1, 0);
    // Highest degree first, so degree 2 with coefficient 5 is {5,0,0}.
    c[0] = coefficient;
    return TGenericGFPoly(field, std::move(c));
}

int TGenericGFPoly::Coefficient(int degree) const {
    if (degree < 0 || degree > Degree()) return 0;
    return fCoefficients[fCoefficients.size() - 1 - static_cast<std::size_t>(degree)];
}

int TGenericGFPoly::EvaluateAt(int a) const {
    int result = 0;
    // Horner's rule: the running value is multiplied by a and the next coefficient is added.
    for (int c : fCoefficients) result = fField->Multiply(result, a) ^ c;
    return result;
}

TGenericGFPoly TGenericGFPoly::AddOrSubtract(const TGenericGFPoly& other) const {
    const auto& a = fCoefficients.size() >= other.fCoefficients.size() ? fCoefficients : other.fCoefficients;
    const auto& b = &a == &fCoefficients ? other.fCoefficients : fCoefficients;
    // The shorter polynomial is aligned at the constant end: {1,2,3} plus {4,5} gives {1, 2^4,
    // 3^5}. Equal leading terms cancel, and the constructor strips them.
    std::vector<int> sum = a;
    const std::size_t offset = a.size() - b.size();
    for (std::size_t i = 0; i < b.size(); ++i) sum[offset + i] ^= b[i];
    return TGenericGFPoly(*fField, std::move(sum));
}

TGenericGFPoly TGenericGFPoly::Multiply(const TGenericGFPoly& other) const {
    if (IsZero() || other.IsZero()) return TGenericGFPoly(*fField, {0});
    std::vector<int> product(fCoefficients.size() + other.fCoefficients.size() - 1, 0);
    for (std::size_t i = 0; i < fCoefficients.size(); ++i)
        for (std::size_t j = 0; j < other.fCoefficients.size(); ++j)
            product[i + j] ^= fField->Multiply(fCoefficients[i], other.fCoefficients[j]);
    return TGenericGFPoly(*fField, std::move(product));
}

}  // namespace Kel::Barcode
