// The shared Reed–Solomon code, checked for both fields the 2-D symbols use.
#include <gtest/gtest.h>

#include <random>

#include "core/errors.h"
#include "items/barcodes/common/reed_solomon.h"

namespace Kel::Barcode {
namespace {

struct TFieldCase {
    const char* Name;
    int Primitive;
    int Base;
};

const std::vector<TFieldCase> kFields = {{"QR Code 0x11D", 0x11D, 0}, {"Data Matrix 0x12D", 0x12D, 1}};

TEST(ReedSolomon, FieldArithmeticIsConsistent) {
    for (const auto& f : kFields) {
        SCOPED_TRACE(f.Name);
        const TGenericGF field(f.Primitive, f.Base);
        for (int a = 1; a < 256; ++a) {
            EXPECT_EQ(field.Exp(field.Log(a)), a);
            EXPECT_EQ(field.Multiply(a, field.Inverse(a)), 1);
            EXPECT_EQ(field.Multiply(a, 0), 0);
        }
        EXPECT_EQ(field.Exp(-1), field.Exp(254));
        EXPECT_THROW(field.Log(0), EKELError);
        EXPECT_THROW(field.Inverse(0), EKELError);
    }
    EXPECT_THROW(TGenericGF(0x11B, 0), EKELError);  // the AES polynomial is irreducible but not primitive
    EXPECT_THROW(TGenericGF(0x1F, 0), EKELError);
}

// A codeword (data followed by its check codewords) is a multiple of the
// generator: it vanishes at every root a^b .. a^(b+k-1).
TEST(ReedSolomon, CodewordsVanishAtTheGeneratorRoots) {
    std::mt19937 random(7);
    for (const auto& f : kFields) {
        SCOPED_TRACE(f.Name);
        const TGenericGF field(f.Primitive, f.Base);
        const TReedSolomonEncoder encoder(field);
        for (int k : {5, 7, 10, 28, 30, 62, 68}) {
            std::vector<std::uint8_t> data(static_cast<std::size_t>(255 - k - (k % 3) * 40));
            for (auto& b : data) b = static_cast<std::uint8_t>(random());
            std::vector<std::uint8_t> ec(static_cast<std::size_t>(k));
            encoder.Encode(data, ec);
            std::vector<int> all(data.begin(), data.end());
            all.insert(all.end(), ec.begin(), ec.end());
            const TGenericGFPoly codeword(field, all);
            for (int i = 0; i < k; ++i) EXPECT_EQ(codeword.EvaluateAt(field.Exp(i + f.Base)), 0) << "k " << k << " root " << i;
        }
    }
}

TEST(ReedSolomon, KnownBlocks) {
    // Data Matrix "123456" in a 10 x 10 symbol: 142 164 186 and 5 check codewords.
    const TGenericGF dm(0x12D, 1);
    const TReedSolomonEncoder dmEncoder(dm);
    const std::uint8_t dmData[] = {142, 164, 186};
    std::uint8_t dmEc[5];
    dmEncoder.Encode(dmData, dmEc);
    EXPECT_EQ(std::vector<int>(dmEc, dmEc + 5), (std::vector<int>{114, 25, 5, 88, 102}));
    // QR Code "01234567" at 1-M (the standard's example): 16 data, 10 check codewords.
    const TGenericGF qr(0x11D, 0);
    const TReedSolomonEncoder qrEncoder(qr);
    const std::uint8_t qrData[] = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                                   0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
    std::uint8_t qrEc[10];
    qrEncoder.Encode(qrData, qrEc);
    EXPECT_EQ(std::vector<int>(qrEc, qrEc + 10), (std::vector<int>{0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55}));
}

TEST(ReedSolomon, RefusesImpossibleBlocks) {
    const TGenericGF field(0x11D, 0);
    const TReedSolomonEncoder encoder(field);
    std::vector<std::uint8_t> data(250);
    std::vector<std::uint8_t> ec(6);
    EXPECT_THROW(encoder.Encode(data, ec), EKELError);
    std::vector<std::uint8_t> none;
    EXPECT_THROW(encoder.Encode(data, none), EKELError);
    EXPECT_THROW(encoder.Generator(0), EKELError);
}

}  // namespace
}  // namespace Kel::Barcode
