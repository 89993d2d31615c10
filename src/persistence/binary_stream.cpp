/*
 * Writer and reader for the little-endian binary drawing format. The writer appends each value to
 * a growing byte vector. The reader walks a span with a position, and every read goes through
 * Need, which throws EKELBinaryError naming the position whenever too few bytes remain. Values
 * carry no type tags, so a record reads back only when the reads follow the same sequence of calls
 * as the writes. Strings are prefixed by a 7-bit group length and byte blocks by an Int32 count;
 * both lengths are checked against the remaining bytes before anything is allocated.
 */
#include "persistence/binary_stream.h"

#include <bit>
#include <cstring>

namespace Kel::Persistence {

EKELBinaryError::~EKELBinaryError() = default;

// The IEEE bits are stored as a little-endian 64-bit integer. ReadDouble casts them back, so
// negative zero and NaN bit patterns round-trip unchanged.
void TKELWriter::WriteDouble(double v) { WriteLE(std::bit_cast<std::uint64_t>(v), 8); }

void TKELWriter::WriteString(std::string_view v) {
    std::uint64_t n = v.size();
    // A length of 300 is written as 0xAC 0x02: the low seven bits 0x2C with the continue bit set,
    // then 2. A length of 0 still writes the single byte 0x00.
    do {
        std::uint8_t group = n & 0x7F;
        n >>= 7;
        if (n) group |= 0x80;
        fBuffer.push_back(group);
    } while (n);
    fBuffer.insert(fBuffer.end(), v.begin(), v.end());
}

void TKELWriter::WriteBytes(std::span<const std::uint8_t> v) {
    // The count is narrowed to Int32; ReadBytes rejects a count that reads back as negative.
    WriteInt32(static_cast<std::int32_t>(v.size()));
    WriteRaw(v);
}

void TKELReader::Need(std::size_t bytes) const {
    // Compares against Remaining instead of computing fPos + bytes, so a huge request cannot
    // overflow the test.
    if (bytes > Remaining())
        throw EKELBinaryError("Binary drawing data is truncated at byte " + std::to_string(fPos) +
                              " (needed " + std::to_string(bytes) + " more bytes, " +
                              std::to_string(Remaining()) + " left)");
}

std::uint64_t TKELReader::ReadLE(int bytes) {
    Need(static_cast<std::size_t>(bytes));
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint64_t{fData[fPos + i]} << (8 * i);
    fPos += static_cast<std::size_t>(bytes);
    return v;
}

bool TKELReader::ReadBool() { return ReadByte() != 0; }

std::uint8_t TKELReader::ReadByte() {
    Need(1);
    return fData[fPos++];
}

double TKELReader::ReadDouble() { return std::bit_cast<double>(ReadLE(8)); }

std::string TKELReader::ReadString() {
    std::uint64_t n = 0;
    // Shifts 0 to 28 allow five groups, up to 35 bits. A sixth group raises, as does the end of
    // the data, since ReadByte goes through Need.
    for (int shift = 0;; shift += 7) {
        if (shift > 28) throw EKELBinaryError("Binary drawing data has a malformed string length at byte " + std::to_string(fPos));
        const std::uint8_t group = ReadByte();
        n |= std::uint64_t{group & 0x7Fu} << shift;
        if (!(group & 0x80)) break;
    }
    // The length is checked before the string is built, so a forged huge length raises instead of
    // allocating.
    Need(n);
    std::string s(reinterpret_cast<const char*>(fData.data() + fPos), n);
    fPos += n;
    return s;
}

std::vector<std::uint8_t> TKELReader::ReadBytes() {
    const std::int32_t n = ReadInt32();
    if (n < 0) throw EKELBinaryError("Binary drawing data has a negative byte count at byte " + std::to_string(fPos));
    Need(static_cast<std::size_t>(n));
    std::vector<std::uint8_t> bytes(fData.begin() + fPos, fData.begin() + fPos + n);
    fPos += static_cast<std::size_t>(n);
    return bytes;
}

// Returns a view into the reader's data, not a copy, so it is valid only while the buffer behind
// the span lives.
std::span<const std::uint8_t> TKELReader::ReadRaw(std::size_t n) {
    Need(n);
    const auto bytes = fData.subspan(fPos, n);
    fPos += n;
    return bytes;
}

std::size_t TKELReader::ReadCount32(std::size_t minRecordBytes) {
    const std::int32_t n = ReadInt32();
    // Dividing avoids overflowing n * minRecordBytes. With 1000 bytes left after the count and
    // 8-byte records, 125 passes and 126 raises. A minRecordBytes of 0 skips the size test, so
    // only a negative count is rejected.
    if (n < 0 || (minRecordBytes > 0 && static_cast<std::size_t>(n) > Remaining() / minRecordBytes))
        throw EKELBinaryError("Binary drawing data has an impossible count " + std::to_string(n) +
                              " at byte " + std::to_string(fPos));
    return static_cast<std::size_t>(n);
}

}  // namespace Kel::Persistence
