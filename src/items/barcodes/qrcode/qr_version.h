#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/export.h"
#include "items/barcodes/qrcode/qr_types.h"

namespace Kel::Qrcode {

// Count blocks of the same size, each with DataCodewords data codewords.
struct TECB {
    int Count = 0;
    int DataCodewords = 0;
};

// The error-correction block structure of one version at one level: every
// block gets ECCodewordsPerBlock error-correction codewords.
struct TECBlocks {
    int ECCodewordsPerBlock = 0;
    std::array<TECB, 2> Blocks{};  // second group may be empty (Count 0)

    int NumBlocks() const { return Blocks[0].Count + Blocks[1].Count; }
    int TotalECCodewords() const { return ECCodewordsPerBlock * NumBlocks(); }
    int TotalDataCodewords() const {
        return Blocks[0].Count * Blocks[0].DataCodewords + Blocks[1].Count * Blocks[1].DataCodewords;
    }
};

class LAVIX_API TVersion {
public:
    static const TVersion& GetVersionForNumber(int number);  // 1..40; EKELError otherwise

    // The first version, in order 1..40, whose data codewords at the level hold
    // ceil(numInputBits / 8) bytes; nullptr when none does.
    static const TVersion* ChooseVersion(int numInputBits, const TErrorCorrectionLevel& ecLevel);

    int VersionNumber() const { return fNumber; }
    int DimensionForVersion() const { return 17 + 4 * fNumber; }
    int TotalCodewords() const { return fTotalCodewords; }
    const TECBlocks& GetECBlocksForLevel(const TErrorCorrectionLevel& ecLevel) const;
    // Centre rows and columns of the alignment patterns (empty for version 1).
    std::span<const std::uint8_t> AlignmentPatternCenters() const;
    // The 18-bit version information (versions 7 and up; 0 below).
    int VersionInformationBits() const;

    TVersion(int number, int totalCodewords, TECBlocks levelL);

private:
    int fNumber;
    int fTotalCodewords;
    TECBlocks fLevelL;
};

// The 15-bit format information of a level and mask, masked as written.
LAVIX_API int FormatInformationBits(const TErrorCorrectionLevel& ecLevel, int maskPattern);

}  // namespace Kel::Qrcode
