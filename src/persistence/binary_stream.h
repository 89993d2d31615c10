#pragma once

// Little-endian primitives of the binary drawing format. The reader works on
// a byte buffer and checks every length against what is left, so a truncated
// or forged stream raises EKELBinaryError instead of reading past its end or
// allocating absurd amounts.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/export.h"

namespace Kel::Persistence {

class LAVIX_API EKELBinaryError : public EKELError {
public:
    using EKELError::EKELError;
    ~EKELBinaryError() override;
};

class LAVIX_API TKELWriter {
public:
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteByte(std::uint8_t v) { fBuffer.push_back(v); }
    void WriteInt16(std::int16_t v) { WriteLE(static_cast<std::uint16_t>(v), 2); }
    void WriteUInt16(std::uint16_t v) { WriteLE(v, 2); }
    void WriteInt32(std::int32_t v) { WriteLE(static_cast<std::uint32_t>(v), 4); }
    void WriteUInt32(std::uint32_t v) { WriteLE(v, 4); }
    void WriteInt64(std::int64_t v) { WriteLE(static_cast<std::uint64_t>(v), 8); }
    void WriteDouble(double v);
    // Byte count in 7-bit groups, low group first, then the UTF-8 bytes.
    void WriteString(std::string_view v);
    // Int32 count, then the bytes.
    void WriteBytes(std::span<const std::uint8_t> v);
    void WriteRaw(std::span<const std::uint8_t> v) { fBuffer.insert(fBuffer.end(), v.begin(), v.end()); }

    const std::vector<std::uint8_t>& Buffer() const { return fBuffer; }
    std::vector<std::uint8_t> Release() && { return std::move(fBuffer); }
    std::size_t Size() const { return fBuffer.size(); }

private:
    void WriteLE(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) fBuffer.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> fBuffer;
};

class LAVIX_API TKELReader {
public:
    explicit TKELReader(std::span<const std::uint8_t> data) : fData(data) {}

    bool ReadBool();
    std::uint8_t ReadByte();
    std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadLE(2)); }
    std::uint16_t ReadUInt16() { return static_cast<std::uint16_t>(ReadLE(2)); }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadLE(4)); }
    std::uint32_t ReadUInt32() { return static_cast<std::uint32_t>(ReadLE(4)); }
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadLE(8)); }
    double ReadDouble();
    std::string ReadString();
    std::vector<std::uint8_t> ReadBytes();
    // The next n bytes as they are, without a count before them.
    std::span<const std::uint8_t> ReadRaw(std::size_t n);
    // A count of records that each take at least minRecordBytes; a count the
    // rest of the stream cannot hold raises.
    std::size_t ReadCount32(std::size_t minRecordBytes);

    std::size_t Position() const { return fPos; }
    std::size_t Remaining() const { return fData.size() - fPos; }
    bool AtEnd() const { return fPos >= fData.size(); }

private:
    std::uint64_t ReadLE(int bytes);
    void Need(std::size_t bytes) const;

    std::span<const std::uint8_t> fData;
    std::size_t fPos = 0;
};

}  // namespace Kel::Persistence
