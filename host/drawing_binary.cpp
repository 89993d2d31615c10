// Whole drawings in the binary container (".lvx"):
//   signature (8 bytes: "LVXD" CR LF SUB LF, which also reveals files
//   damaged by text-mode line-end conversion),
//   the document's header records (WriteBaseData, starting with the
//   Int32 format version) and body records (WriteData),
//   the item count (Int32) and that many item records (each: Int32 kind,
//   then the item's own record),
//   and nothing after the last item.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/host_document.h"
#include "host/host_errors.h"
#include "persistence/binary_stream.h"
#include "persistence/format_version.h"

namespace Kel::Host {

namespace {

// Kind, number, empty name, layer, colour, pen, angle, options, point count.
constexpr std::size_t kMinItemRecordBytes = 4 + 4 + 1 + 2 + 4 + 4 + 4 + 4 + 2;

}  // namespace

std::vector<std::uint8_t> THostLabel::ToBinary() const {
    Persistence::TKELWriter writer;
    writer.WriteRaw(kBinarySignature);
    WriteBaseData(writer);
    WriteData(writer);
    writer.WriteInt32(GetItemsCount());
    for (const auto& item : Items()) item->WriteData(writer);
    return std::move(writer).Release();
}

void THostLabel::ReadBinary(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kSignatureBytes = sizeof kBinarySignature;
    if (bytes.size() < kSignatureBytes || !std::equal(bytes.begin(), bytes.begin() + kSignatureBytes, kBinarySignature))
        throw EHostFormatError("not a Lavix binary drawing (its signature is missing)");
    if (bytes.size() < kSignatureBytes + 4) throw EHostFormatError("binary drawing is truncated in its header");
    std::int32_t version = 0;
    for (int i = 3; i >= 0; --i)
        version = static_cast<std::int32_t>(static_cast<std::uint32_t>(version) << 8 | bytes[kSignatureBytes + i]);
    if (version < 1 || version > Persistence::kFormatVersion)
        throw EHostFormatError("binary drawing has format version " + std::to_string(version) + "; this build reads up to " +
                               std::to_string(Persistence::kFormatVersion));
    Persistence::TKELReader reader(bytes.subspan(kSignatureBytes));
    BeginRead(false);
    try {
        ReadBaseData(reader);
        ReadData(reader);
        const std::size_t count = reader.ReadCount32(kMinItemRecordBytes);
        fCreating.clear();
        CreateElementFromStream(reader, GetReadedVer(), Types::TKELReadType::rdNormal, count);
        fCreating.clear();
        if (!reader.AtEnd())
            throw EHostFormatError("binary drawing has " + std::to_string(reader.Remaining()) +
                                   " unexpected bytes after its last item");
        CheckLoadedItems();
    } catch (...) {
        AbandonRead();
        throw;
    }
    EndRead(true);
}

}  // namespace Kel::Host
