/*
 * Turns text into a QR symbol. A mode is chosen first, and an automatic encoding is resolved along
 * the way. The text is then filtered down to characters that mode can carry. Its size picks the
 * smallest fitting version, and the mode indicator, character count, data, terminator and pad
 * codewords are written. The result is split into Reed-Solomon blocks and interleaved. The bits
 * are placed once, unmasked, and detail::MaskPenalties scores all eight masks. The winning mask is
 * then applied to the data cells and the real format information is written. The only shared state
 * is the lazily built Reed-Solomon encoder.
 */
#include "items/barcodes/qrcode/qr_encoder.h"

#include <algorithm>
#include <array>

#include "core/errors.h"
#include "items/barcodes/qrcode/qr_mask_chooser.h"
#include "items/barcodes/qrcode/qr_mask_util.h"
#include "items/barcodes/qrcode/qr_matrix_util.h"
#include "items/barcodes/qrcode/qr_text.h"

namespace Kel::Qrcode {
namespace {

// Both statics are built on first use. The field is declared first, so it exists before the
// encoder is constructed from it and is destroyed after it.
const TReedSolomonEncoder& QRCodeReedSolomon() {
    static const TGenericGF field = CreateQRCodeField256();
    static const TReedSolomonEncoder encoder(field);
    return encoder;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Bits of the data part of a segment of count characters (bytes in byte mode).
long long DataBitCount(TMode mode, long long count) {
    switch (mode) {
        // Three digits take 10 bits, and a leftover two or one digit take 7 or 4: 7 digits give
        // 10*2 + 4 = 24 bits, 8 digits give 20 + 7 = 27.
        case TMode::qmNumeric: return 10 * (count / 3) + (count % 3 == 2 ? 7 : count % 3 == 1 ? 4 : 0);
        // Pairs take 11 bits and a lone last character 6: 5 characters give 22 + 6 = 28 bits.
        case TMode::qmAlphanumeric: return 11 * (count / 2) + 6 * (count % 2);
        default: return 8 * count;
    }
}

[[noreturn]] void TooLong(long long bits) {
    throw EKELError("QR code: the text needs " + std::to_string(bits) +
                    " bits, more than version 40 holds at level L");
}

constexpr std::uint8_t kUtf8Prefix[3] = {0xEF, 0xBB, 0xBF};

}  // namespace

TGenericGF CreateQRCodeField256() { return TGenericGF(0x11D, 0); }

// Explicit encodings map straight to a mode without looking at the text. Automatic tries numeric,
// then alphanumeric, then Latin-1 bytes, in that order. For example, "123" becomes numeric and "é"
// (below 256) becomes byte mode with ISO88591. Empty text, or text with any character at 256 or
// above, falls through to byte mode with UTF8NoBOM.
TMode TEncoder::ChooseMode(std::string_view content, TQRCodeEncoding& encoding) {
    switch (encoding) {
        case TQRCodeEncoding::Numeric: return TMode::qmNumeric;
        case TQRCodeEncoding::Alphanumeric: return TMode::qmAlphanumeric;
        case TQRCodeEncoding::ISO88591:
        case TQRCodeEncoding::UTF8NoBOM:
        case TQRCodeEncoding::UTF8BOM: return TMode::qmByte;
        case TQRCodeEncoding::Automatic: break;
        default: throw EKELError("QR code: unknown encoding " + std::to_string(static_cast<int>(encoding)));
    }
    const std::u32string text = detail::DecodeUtf8(content);
    if (!text.empty()) {
        if (std::all_of(text.begin(), text.end(), IsDigit)) return TMode::qmNumeric;
        if (std::all_of(text.begin(), text.end(), [](char32_t c) { return detail::AlphanumericCode(c) >= 0; }))
            return TMode::qmAlphanumeric;
        if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 256; })) {
            encoding = TQRCodeEncoding::ISO88591;
            return TMode::qmByte;
        }
    }
    encoding = TQRCodeEncoding::UTF8NoBOM;
    return TMode::qmByte;
}

// Numeric drops non-digits, alphanumeric drops characters without a code, and ISO88591 byte mode
// drops characters at 256 and above. UTF-8 byte mode keeps everything, and an unknown mode drops
// every character. The result is always UTF-8 again, even for ISO88591, which Append8BitBytes
// converts later.
std::string TEncoder::FilterContent(std::string_view content, TMode mode, TQRCodeEncoding encoding) {
    std::u32string text = detail::DecodeUtf8(content);
    std::erase_if(text, [&](char32_t c) {
        switch (mode) {
            case TMode::qmNumeric: return !IsDigit(c);
            case TMode::qmAlphanumeric: return detail::AlphanumericCode(c) < 0;
            case TMode::qmByte: return encoding == TQRCodeEncoding::ISO88591 && c >= 256;
            default: return true;
        }
    });
    return detail::EncodeUtf8(text);
}

int TEncoder::AppendBytes(std::string_view content, TMode mode, TQRCodeEncoding encoding, TBitArray& bits) {
    switch (mode) {
        case TMode::qmNumeric: return AppendNumericBytes(content, bits);
        case TMode::qmAlphanumeric: return AppendAlphanumericBytes(content, bits);
        case TMode::qmByte: return Append8BitBytes(content, encoding, bits);
        default: throw EKELError("QR code: mode " + std::to_string(static_cast<int>(mode)) + " is not written");
    }
}

// Digits are read in groups of three, so "12345" writes 123 in 10 bits and then 45 in 7 bits. The
// return value is the byte count, which equals the digit count because digits are ASCII.
int TEncoder::AppendNumericBytes(std::string_view content, TBitArray& bits) {
    const std::size_t n = content.size();
    for (std::size_t i = 0; i < n; i += 3) {
        int value = 0;
        const std::size_t group = std::min<std::size_t>(3, n - i);
        for (std::size_t k = 0; k < group; ++k) {
            const char c = content[i + k];
            if (c < '0' || c > '9') throw EKELError(std::string("QR code: '") + c + "' is not a digit");
            value = value * 10 + (c - '0');
        }
        bits.AppendBits(static_cast<std::uint32_t>(value), group == 3 ? 10 : group == 2 ? 7 : 4);
    }
    return static_cast<int>(n);
}

// A pair is written as first * 45 + second in 11 bits, and an odd last character as its code in 6
// bits. The second code is only looked up when a second character exists.
int TEncoder::AppendAlphanumericBytes(std::string_view content, TBitArray& bits) {
    const std::size_t n = content.size();
    for (std::size_t i = 0; i < n; i += 2) {
        const int first = detail::AlphanumericCode(static_cast<unsigned char>(content[i]));
        const int second = i + 1 < n ? detail::AlphanumericCode(static_cast<unsigned char>(content[i + 1])) : 0;
        if (first < 0 || second < 0)
            throw EKELError("QR code: the text has a character outside the alphanumeric set");
        if (i + 1 < n)
            bits.AppendBits(static_cast<std::uint32_t>(first * 45 + second), 11);
        else
            bits.AppendBits(static_cast<std::uint32_t>(first), 6);
    }
    return static_cast<int>(n);
}

// ISO88591 writes the low byte of each decoded character; after FilterContent all are below 256,
// so nothing is lost. Other encodings decode and re-encode the UTF-8 before writing it. The
// returned count includes the three prefix bytes when they are written.
int TEncoder::Append8BitBytes(std::string_view content, TQRCodeEncoding encoding, TBitArray& bits) {
    int count = 0;
    const auto put = [&](std::uint8_t byte) {
        bits.AppendBits(byte, 8);
        ++count;
    };
    if (encoding == TQRCodeEncoding::ISO88591) {
        for (char32_t c : detail::DecodeUtf8(content)) put(static_cast<std::uint8_t>(c & 0xFF));
        return count;
    }
    if (encoding == TQRCodeEncoding::UTF8NoBOM)
        for (std::uint8_t b : kUtf8Prefix) put(b);
    for (char b : detail::EncodeUtf8(detail::DecodeUtf8(content))) put(static_cast<std::uint8_t>(b));
    return count;
}

// The terminator is up to four zero bits but never passes capacity; bit padding then reaches a
// byte boundary. Capacity is a multiple of 8, so that padding cannot overshoot. Example: with 16
// bits of capacity and 9 used, four zeros give 13, padding gives 16, and no pad codeword is added.
void TEncoder::TerminateBits(int numDataBytes, TBitArray& bits) {
    const int capacity = numDataBytes * 8;
    if (bits.Size() > capacity)
        throw EKELError("QR code: " + std::to_string(bits.Size()) + " bits exceed the capacity of " +
                        std::to_string(capacity));
    for (int i = 0; i < 4 && bits.Size() < capacity; ++i) bits.AppendBit(false);
    while (bits.Size() % 8 != 0) bits.AppendBit(false);
    for (bool first = true; bits.Size() < capacity; first = !first) bits.AppendBits(first ? 0xEC : 0x11, 8);
}

std::vector<std::uint8_t> TEncoder::GenerateECBytes(const std::vector<std::uint8_t>& dataBytes,
                                                    int numECBytesInBlock) {
    // Clamping at zero turns a negative count into an empty vector instead of a huge size_t
    // allocation.
    std::vector<std::uint8_t> ec(static_cast<std::size_t>(std::max(numECBytesInBlock, 0)));
    QRCodeReedSolomon().Encode(dataBytes, ec);
    return ec;
}

TBitArray TEncoder::InterleaveWithECBytes(const TBitArray& bits, int numTotalBytes, int numDataBytes,
                                          const TECBlocks& blocks) {
    // These checks come before the slicing below, which reads DataCodewords bytes per block at a
    // running offset and would otherwise run past the data.
    if (bits.SizeInBytes() != numDataBytes || blocks.TotalDataCodewords() != numDataBytes ||
        numDataBytes + blocks.TotalECCodewords() != numTotalBytes)
        throw EKELError("QR code: codeword counts do not match the block structure");
    std::vector<TBlockPair> pairs;
    pairs.reserve(static_cast<std::size_t>(blocks.NumBlocks()));
    std::size_t offset = 0;
    std::size_t maxData = 0;
    const auto& bytes = bits.Bytes();
    // Blocks are cut in the order of the Blocks groups, each group contributing Count consecutive
    // blocks of DataCodewords bytes.
    for (const TECB& group : blocks.Blocks)
        for (int b = 0; b < group.Count; ++b) {
            TBlockPair pair;
            const auto size = static_cast<std::size_t>(group.DataCodewords);
            pair.DataBytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
            pair.ErrorCorrectionBytes = GenerateECBytes(pair.DataBytes, blocks.ECCodewordsPerBlock);
            offset += size;
            maxData = std::max(maxData, size);
            pairs.push_back(std::move(pair));
        }
    TBitArray result;
    result.Reserve(numTotalBytes * 8);
    // Takes data byte i of every block in turn, skipping blocks that are already used up. With
    // blocks of 15 and 16 bytes, the sixteenth round writes only from the longer blocks. Every
    // block has ECCodewordsPerBlock error-correction bytes, so the second loop needs no such
    // check.
    for (std::size_t i = 0; i < maxData; ++i)
        for (const auto& pair : pairs)
            if (i < pair.DataBytes.size()) result.AppendBits(pair.DataBytes[i], 8);
    for (std::size_t i = 0; i < static_cast<std::size_t>(blocks.ECCodewordsPerBlock); ++i)
        for (const auto& pair : pairs) result.AppendBits(pair.ErrorCorrectionBytes[i], 8);
    return result;
}

namespace {

// The symbol with its data bits unmasked (format cells hold mask 0), and
// which cells carry data.
std::vector<std::uint8_t> BuildUnmasked(const TBitArray& bits, const TErrorCorrectionLevel& ecLevel,
                                        const TVersion& version, TByteMatrix& matrix) {
    // The matrix is reused when it already has the version's size. Function patterns, format
    // information (with mask 0 as a placeholder) and version information are placed before isData
    // is taken, so any cell still kEmpty is exactly a data cell.
    const int n = version.DimensionForVersion();
    if (matrix.Width() != n || matrix.Height() != n) matrix = TByteMatrix(n, n);
    TMatrixUtil::ClearMatrix(matrix);
    TMatrixUtil::EmbedBasicPatterns(version, matrix);
    TMatrixUtil::EmbedTypeInfo(ecLevel, 0, matrix);
    TMatrixUtil::MaybeEmbedVersionInfo(version, matrix);
    std::vector<std::uint8_t> isData(matrix.Cells().size());
    for (std::size_t i = 0; i < isData.size(); ++i) isData[i] = matrix.Cells()[i] == TByteMatrix::kEmpty;
    TMatrixUtil::EmbedDataBits(bits, TMatrixUtil::kNoMask, matrix);
    return isData;
}

// The strict comparison keeps the lowest-numbered mask on a tie.
int LowestPenalty(const std::array<int, 8>& penalties) {
    int best = 0;
    for (int mask = 1; mask < 8; ++mask)
        if (penalties[static_cast<std::size_t>(mask)] < penalties[static_cast<std::size_t>(best)]) best = mask;
    return best;
}

}  // namespace

// Leaves matrix holding the unmasked symbol that was scored.
std::vector<int> TEncoder::MaskPenalties(const TBitArray& bits, const TErrorCorrectionLevel& ecLevel,
                                         const TVersion& version, TByteMatrix& matrix) {
    const auto isData = BuildUnmasked(bits, ecLevel, version, matrix);
    const auto penalties = detail::MaskPenalties(matrix, isData, ecLevel);
    return {penalties.begin(), penalties.end()};
}

int TEncoder::ChooseMaskPattern(const TBitArray& bits, const TErrorCorrectionLevel& ecLevel,
                                const TVersion& version, TByteMatrix& matrix) {
    const auto isData = BuildUnmasked(bits, ecLevel, version, matrix);
    return LowestPenalty(detail::MaskPenalties(matrix, isData, ecLevel));
}

// Sums the four rules of TMaskUtil on an already built matrix; this path is separate from the
// bit-line scoring that Encode uses.
int TEncoder::CalculateMaskPenalty(const TByteMatrix& matrix) {
    return TMaskUtil::ApplyMaskPenaltyRule1(matrix) + TMaskUtil::ApplyMaskPenaltyRule2(matrix) +
           TMaskUtil::ApplyMaskPenaltyRule3(matrix) + TMaskUtil::ApplyMaskPenaltyRule4(matrix);
}

void TEncoder::Encode(std::string_view content, TQRCodeEncoding encoding, const TErrorCorrectionLevel& ecLevel,
                      TQRCode& qrCode) {
    // Clearing first means any exception below leaves qrCode in the empty state.
    qrCode.Clear();
    // ChooseMode may rewrite the encoding, so it works on a copy and the caller's value stays
    // unchanged.
    TQRCodeEncoding resolved = encoding;
    const TMode mode = ChooseMode(content, resolved);
    const std::string filtered = FilterContent(content, mode, resolved);

    // The count and the data bits follow from the filtered text alone, so an
    // oversized text is refused before any bit is written.
    long long count = 0;
    if (mode == TMode::qmByte) {
        if (resolved == TQRCodeEncoding::ISO88591)
            count = static_cast<long long>(detail::DecodeUtf8(filtered).size());
        else
            count = static_cast<long long>(filtered.size()) + (resolved == TQRCodeEncoding::UTF8NoBOM ? 3 : 0);
    } else {
        count = static_cast<long long>(filtered.size());  // digits and the 45 characters are ASCII
    }
    const long long dataBits = DataBitCount(mode, count);
    const auto headerBits = [&](int version) { return 4 + CharacterCountBits(mode, version); };
    // Capping the total keeps the int cast in ChooseVersion from overflowing.
    if (dataBits + headerBits(1) > 1'000'000) TooLong(dataBits + headerBits(1));

    // The first choice uses the version 1 count-field width. The header is then sized for that
    // version, whose count field may be wider, and the version is chosen again.
    const TVersion* version = TVersion::ChooseVersion(static_cast<int>(dataBits + headerBits(1)), ecLevel);
    if (version == nullptr) TooLong(dataBits + headerBits(1));
    const long long bitsNeeded = dataBits + headerBits(version->VersionNumber());
    version = TVersion::ChooseVersion(static_cast<int>(bitsNeeded), ecLevel);
    if (version == nullptr) TooLong(bitsNeeded);
    const int countBits = CharacterCountBits(mode, version->VersionNumber());
    // The count must fit its field; a count of 2^countBits or more cannot be written.
    if (count >= (1LL << countBits)) TooLong(bitsNeeded);

    const TECBlocks& blocks = version->GetECBlocksForLevel(ecLevel);
    const int numDataBytes = blocks.TotalDataCodewords();
    TBitArray bits;
    bits.Reserve(numDataBytes * 8);
    // The order is mode indicator, count, data, then terminator and padding up to the version's
    // data capacity.
    bits.AppendBits(static_cast<std::uint32_t>(ModeBits(mode)), 4);
    bits.AppendBits(static_cast<std::uint32_t>(count), countBits);
    AppendBytes(filtered, mode, resolved, bits);
    TerminateBits(numDataBytes, bits);
    const TBitArray finalBits = InterleaveWithECBytes(bits, version->TotalCodewords(), numDataBytes, blocks);

    // Mask the already placed bits instead of laying the symbol out again.
    TByteMatrix matrix;
    // Applies the chosen mask by flipping only the data cells where the mask bit is set, instead
    // of placing the bits again. EmbedTypeInfo then replaces the mask-0 placeholder with the real
    // format information.
    const auto isData = BuildUnmasked(finalBits, ecLevel, *version, matrix);
    const int mask = LowestPenalty(detail::MaskPenalties(matrix, isData, ecLevel));
    for (int y = 0; y < matrix.Height(); ++y)
        for (int x = 0; x < matrix.Width(); ++x)
            if (isData[static_cast<std::size_t>(y * matrix.Width() + x)] && TMaskUtil::GetDataMaskBit(mask, x, y))
                matrix.Set(x, y, matrix.Get(x, y) == 0);
    TMatrixUtil::EmbedTypeInfo(ecLevel, mask, matrix);

    // The result fields are written only after every step has succeeded.
    qrCode.Mode = mode;
    qrCode.ECLevel = ecLevel;
    qrCode.Version = version->VersionNumber();
    qrCode.MaskPattern = mask;
    qrCode.Matrix = std::move(matrix);
}

}  // namespace Kel::Qrcode
