// The version tables are typed in from the standard; check them against the
// standard's own formulas and known values so a typo cannot hide.
#include <gtest/gtest.h>

#include "core/errors.h"
#include "items/barcodes/qrcode/qr_matrix_util.h"
#include "items/barcodes/qrcode/qr_version.h"

namespace Kel::Qrcode {
namespace {

// Modules left for codewords once function patterns and format and version
// information are placed.
int RawDataModules(int v) {
    // For v = 1 this gives (16 + 128) * 1 + 64 = 208 modules, 26 codewords.
    int result = (16 * v + 128) * v + 64;
    if (v >= 2) {
        // v = 7 gives 3, so the subtraction is (75 - 10) * 3 - 55 = 140, then 36 more, leaving
        // 1744 - 176 = 1568.
        const int align = v / 7 + 2;
        result -= (25 * align - 10) * align - 55;
        if (v >= 7) result -= 36;
    }
    return result;
}

std::vector<int> AlignmentByFormula(int v) {
    // Version 1 has no alignment patterns.
    if (v == 1) return {};
    const int count = v / 7 + 2;
    // The spacing is rounded down to an even number; version 32 uses 26 where the expression would
    // give 28.
    const int step = v == 32 ? 26 : (v * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    std::vector<int> result = {6};
    // Centres run back from 4v + 10, each inserted right after 6 so the list stays ascending; v =
    // 7 has step 16 and gives 6, 22, 38.
    for (int pos = v * 4 + 10; static_cast<int>(result.size()) < count; pos -= step) result.insert(result.begin() + 1, pos);
    return result;
}

TEST(QrTables, CodewordCountsMatchTheModuleCount) {
    for (int v = 1; v <= 40; ++v) {
        const TVersion& version = TVersion::GetVersionForNumber(v);
        EXPECT_EQ(version.TotalCodewords(), RawDataModules(v) / 8) << "version " << v;
        // Data plus check codewords at the default level must fill the whole symbol.
        const auto& blocks = version.GetECBlocksForLevel({});
        EXPECT_EQ(blocks.TotalDataCodewords() + blocks.TotalECCodewords(), version.TotalCodewords()) << v;
        // The data modules the matrix builder leaves free are the same count.
        TByteMatrix m(version.DimensionForVersion(), version.DimensionForVersion());
        TMatrixUtil::ClearMatrix(m);
        TMatrixUtil::EmbedBasicPatterns(version, m);
        // Only the places of the format bits matter here, so level and mask 0 are enough.
        TMatrixUtil::EmbedTypeInfo({}, 0, m);
        TMatrixUtil::MaybeEmbedVersionInfo(version, m);
        int empty = 0;
        for (auto c : m.Cells()) empty += c == TByteMatrix::kEmpty;
        EXPECT_EQ(empty, RawDataModules(v)) << v;
    }
}

TEST(QrTables, AlignmentCentresMatchTheFormula) {
    for (int v = 1; v <= 40; ++v) {
        const auto centres = TVersion::GetVersionForNumber(v).AlignmentPatternCenters();
        EXPECT_EQ(std::vector<int>(centres.begin(), centres.end()), AlignmentByFormula(v)) << "version " << v;
    }
}

TEST(QrTables, KnownFormatAndVersionInformation) {
    // Level L, mask 0..7 as written in the symbol.
    const int format[8] = {0x77C4, 0x72F3, 0x7DAA, 0x789D, 0x662F, 0x6318, 0x6C41, 0x6976};
    for (int mask = 0; mask < 8; ++mask) EXPECT_EQ(FormatInformationBits({}, mask), format[mask]) << mask;
    EXPECT_EQ(TVersion::GetVersionForNumber(7).VersionInformationBits(), 0x07C94);
    EXPECT_EQ(TVersion::GetVersionForNumber(21).VersionInformationBits(), 0x15683);
    EXPECT_EQ(TVersion::GetVersionForNumber(40).VersionInformationBits(), 0x28C69);
    // Versions below 7 report 0.
    EXPECT_EQ(TVersion::GetVersionForNumber(6).VersionInformationBits(), 0);
}

TEST(QrTables, ChooseVersionAndItsLimits) {
    // The size is in bits: 19 codewords fill version 1 at the default level, and one more bit
    // needs version 2.
    EXPECT_EQ(TVersion::ChooseVersion(19 * 8, {})->VersionNumber(), 1);
    EXPECT_EQ(TVersion::ChooseVersion(19 * 8 + 1, {})->VersionNumber(), 2);
    EXPECT_EQ(TVersion::ChooseVersion(2956 * 8, {})->VersionNumber(), 40);
    // Past version 40's 2956 codewords, or for a negative size, nothing is chosen.
    EXPECT_EQ(TVersion::ChooseVersion(2956 * 8 + 1, {}), nullptr);
    EXPECT_EQ(TVersion::ChooseVersion(-1, {}), nullptr);
    EXPECT_THROW(TVersion::GetVersionForNumber(0), EKELError);
    EXPECT_THROW(TVersion::GetVersionForNumber(41), EKELError);
    EXPECT_THROW(CharacterCountBits(TMode::qmByte, 41), EKELError);
    EXPECT_THROW(FormatInformationBits({}, 8), EKELError);
}

}  // namespace
}  // namespace Kel::Qrcode
