/*
 * Compacts PDF417 data into codewords. GetValid keeps printable ASCII; ValidNumeric measures a
 * digit run to decide whether numeric compaction applies. EncodeBinary writes a byte latch and
 * packs six bytes into five codewords; EncodeNumeric writes the numeric latch and converts
 * 44-digit groups via NumToBase900. Both stop with false as soon as the writer refuses a codeword.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "items/barcodes/pdf417/pdf417_encoder.h"
#include "items/barcodes/pdf417/pdf417_error.h"

namespace Kel::Pdf417 {

namespace {

constexpr std::uint16_t kLatchByte = 901;
constexpr std::uint16_t kLatchByteSix = 924;  // byte count a multiple of 6
constexpr std::uint16_t kLatchNumeric = 902;
constexpr std::size_t kNumericGroup = 44;
// Digit runs shorter than this are not worth numeric compaction.
constexpr int kNumericRunMin = 14;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string TPDF417::GetValid(std::string_view aText) {
    std::string valid;
    valid.reserve(aText.size());
    for (char c : aText) {
        const auto code = static_cast<unsigned char>(c);
        // Control codes and bytes above 126 are dropped; order is kept.
        if (code >= 32 && code <= 126) valid.push_back(c);
    }
    return valid;
}

bool TPDF417::ValidNumeric(std::string_view aText, std::size_t aPos, std::size_t& aRunLength) {
    std::size_t end = aPos;
    while (end < aText.size() && IsDigit(aText[end])) ++end;
    // The run length is set even when the run is too short, and is 0 at a non-digit or at the end.
    aRunLength = end - aPos;
    return aRunLength >= kNumericRunMin;
}

int TPDF417::BytesToBase900(const unsigned char* aBytes, std::uint16_t* aOut) {
    std::uint64_t value = 0;
    // Six bytes form a 48-bit number; 900^5 exceeds 2^48, so five base-900 digits always suffice,
    // e.g. bytes 0,0,0,0,3,232 (1000) give 0,0,0,1,100.
    for (int i = 0; i < 6; ++i) value = (value << 8) | aBytes[i];
    for (int i = 4; i >= 0; --i) {
        aOut[i] = static_cast<std::uint16_t>(value % 900);
        value /= 900;
    }
    return 5;
}

int TPDF417::NumToBase900(std::string_view aDigits, std::uint16_t* aOut) {
    if (aDigits.empty() || aDigits.size() > kNumericGroup)
        throw EPdf417Error("PDF417 numeric compaction: a group holds 1 to 44 digits, not " +
                           std::to_string(aDigits.size()));
    // The number "1" followed by the digits, in base 10^9 limbs (most
    // significant first), divided by 900 until nothing is left.
    std::uint32_t limbs[6] = {};
    int count = 0;
    const std::size_t total = aDigits.size() + 1;
    std::size_t taken = 0;
    // The first limb takes total % 9 digits so the rest hold exactly nine: 14 digits (total 15)
    // give limbs of 6 and 9 digits; 44 digits give five limbs.
    std::size_t first = total % 9 == 0 ? 9 : total % 9;
    while (taken < total) {
        std::uint32_t limb = 0;
        for (std::size_t k = 0; k < first; ++k, ++taken) {
            // Position 0 is the prepended '1', which keeps leading zeros from being lost.
            const char c = taken == 0 ? '1' : aDigits[taken - 1];
            if (!IsDigit(c))
                throw EPdf417Error("PDF417 numeric compaction: '" + std::string(1, c) +
                                   "' is not a digit");
            limb = limb * 10 + static_cast<std::uint32_t>(c - '0');
        }
        limbs[count++] = limb;
        first = 9;
    }
    // The value is below 2 * 10^44, under 900^15, so 15 codewords are enough.
    std::uint16_t reversed[15];
    int produced = 0;
    int start = 0;
    while (start < count) {
        std::uint64_t remainder = 0;
        for (int i = start; i < count; ++i) {
            // Long division by 900; remainder * 10^9 + limb stays under 9 * 10^11. Each pass
            // yields the next least significant digit, e.g. "000" (1000) gives 100, then 1.
            const std::uint64_t current = remainder * 1000000000u + limbs[i];
            limbs[i] = static_cast<std::uint32_t>(current / 900);
            remainder = current % 900;
        }
        reversed[produced++] = static_cast<std::uint16_t>(remainder);
        while (start < count && limbs[start] == 0) ++start;
    }
    // Reordered to put the most significant codeword first.
    for (int i = 0; i < produced; ++i) aOut[i] = reversed[produced - 1 - i];
    return produced;
}

bool TPDF417::EncodeBinary(std::string_view aSegment, TCodeWordWriter& aOut) {
    // An empty segment also takes 924.
    if (!aOut.Put(aSegment.size() % 6 == 0 ? kLatchByteSix : kLatchByte)) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(aSegment.data());
    std::size_t i = 0;
    std::uint16_t group[5];
    for (; i + 6 <= aSegment.size(); i += 6) {
        BytesToBase900(bytes + i, group);
        for (std::uint16_t cw : group)
            if (!aOut.Put(cw)) return false;
    }
    // Fewer than six bytes left: one codeword each.
    for (; i < aSegment.size(); ++i)
        if (!aOut.Put(bytes[i])) return false;
    return true;
}

bool TPDF417::EncodeNumeric(std::string_view aDigits, TCodeWordWriter& aOut) {
    if (!aOut.Put(kLatchNumeric)) return false;
    std::uint16_t group[15];
    // One latch for all groups; 50 digits make groups of 44 and 6.
    for (std::size_t i = 0; i < aDigits.size(); i += kNumericGroup) {
        const int n = NumToBase900(aDigits.substr(i, kNumericGroup), group);
        for (int k = 0; k < n; ++k)
            if (!aOut.Put(group[k])) return false;
    }
    return true;
}

}  // namespace Kel::Pdf417
