#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/export.h"

// Arithmetic in a binary field GF(2^8) built on a primitive polynomial of
// degree 8. QR Code (0x11D, generator base 0) and Data Matrix (0x12D,
// generator base 1) differ only in these two numbers, so both share one field
// class and one Reed–Solomon encoder.
namespace Kel::Barcode {

class LAVIX_API TGenericGF {
public:
    static constexpr int kSize = 256;

    // Raises EKELError when the polynomial is not a primitive polynomial of
    // degree 8 (its powers of x must run through all 255 non-zero elements).
    TGenericGF(int primitive, int generatorBase);

    int Primitive() const { return fPrimitive; }
    int GeneratorBase() const { return fGeneratorBase; }

    // 2^a for any integer a.
    int Exp(int a) const { return fExp[static_cast<unsigned>((a % 255 + 255) % 255)]; }
    // The discrete logarithm; raises EKELError for 0.
    int Log(int a) const;
    // The multiplicative inverse; raises EKELError for 0.
    int Inverse(int a) const;
    int Multiply(int a, int b) const;
    static int AddOrSubtract(int a, int b) { return a ^ b; }

    // Raw tables for inner loops: ExpTable()[LogTable()[a] + LogTable()[b]]
    // is a * b for all a, b, including 0 (the log of 0 is a sentinel that
    // lands on the zero tail of the exponent table).
    const std::uint8_t* ExpTable() const { return fExp.data(); }
    const std::uint16_t* LogTable() const { return fLog.data(); }
    static constexpr std::uint16_t kLogOfZero = 512;

private:
    int fPrimitive;
    int fGeneratorBase;
    std::array<std::uint8_t, 1040> fExp{};
    std::array<std::uint16_t, kSize> fLog{};
};

// A polynomial over a TGenericGF, coefficients highest degree first, without
// leading zeros (the zero polynomial is the single coefficient 0).
class LAVIX_API TGenericGFPoly {
public:
    TGenericGFPoly(const TGenericGF& field, std::vector<int> coefficients);

    static TGenericGFPoly Monomial(const TGenericGF& field, int degree, int coefficient);

    int Degree() const { return static_cast<int>(fCoefficients.size()) - 1; }
    bool IsZero() const { return fCoefficients[0] == 0; }
    int Coefficient(int degree) const;
    const std::vector<int>& Coefficients() const { return fCoefficients; }
    int EvaluateAt(int a) const;

    TGenericGFPoly AddOrSubtract(const TGenericGFPoly& other) const;
    TGenericGFPoly Multiply(const TGenericGFPoly& other) const;

private:
    const TGenericGF* fField;
    std::vector<int> fCoefficients;
};

}  // namespace Kel::Barcode
