// Whole drawings in the binary container (".lvx"):
//   signature (8 bytes: "LVXD" CR LF SUB LF, which also reveals files
//   damaged by text-mode line-end conversion),
//   the document's header records (WriteBaseData, starting with the
//   Int32 format version) and body records (WriteData),
//   when the drawing holds library symbols, the marker -2147483647 (Int32)
//   and the symbol list (TLVXBaseLabel::WriteSymbols: count, then each
//   definition's library record); files without symbols end their body as
//   before, so that older files still read,
//   then the items, in one of two layouts:
//   - plain: the item count (Int32) and that many item records (each:
//     Int32 kind, then the item's own record);
//   - framed, written when the drawing holds items of kinds this build only
//     keeps: the marker -2147483648 (Int32), the item count (Int32), then per item
//     its record's byte length (Int32), the record, and the item's own JSON
//     keys as compact JSON text (String, empty when it has none). A record
//     carries no length of its own, so only a length before it lets a
//     reader keep a kind it does not know and find the records after it.
//     The keys are those of a kept item read from JSON, which have no
//     binary form; its record then holds the common part only.
//   Nothing follows the last item.
// A plain layout with a kind this build does not implement cannot be read:
// where that record ends is unknown, and guessing would lose or garble it.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "document/brackets.h"
#include "document/kept_item.h"
#include "host/host_document.h"
#include "host/host_errors.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "persistence/format_version.h"

namespace Kel::Host {

namespace {

// Kind, number, empty name, layer, colour, pen, angle, options, point count.
constexpr std::size_t kMinItemRecordBytes = 4 + 4 + 1 + 2 + 4 + 4 + 4 + 4 + 2;
// Record length, the smallest record, empty keys.
constexpr std::size_t kMinFrameBytes = 4 + kMinItemRecordBytes + 1;
// No count of items can be negative, so the marker cannot be a count.
constexpr std::int32_t kFramedMarker = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kSymbolsMarker = std::numeric_limits<std::int32_t>::min() + 1;

bool HoldsKeptItems(const THostLabel& document) {
    return std::any_of(document.Items().begin(), document.Items().end(),
                       [](const auto& item) { return THostLabel::IsKept(*item); });
}

std::string Where(std::size_t index) { return "item " + std::to_string(index); }

}  // namespace

std::vector<std::uint8_t> THostLabel::ToBinary() const {
    Persistence::TKELWriter writer;
    writer.WriteRaw(kBinarySignature);
    WriteBaseData(writer);
    WriteData(writer);
    if (GetSymbolCount() > 0) {
        writer.WriteInt32(kSymbolsMarker);
        WriteSymbols(writer);
    }
    if (HoldsKeptItems(*this)) {
        WriteFramedItems(writer);
    } else {
        writer.WriteInt32(GetItemsCount());
        for (const auto& item : Items()) item->WriteData(writer);
    }
    return std::move(writer).Release();
}

void THostLabel::WriteFramedItems(Persistence::TKELWriter& writer) const {
    writer.WriteInt32(kFramedMarker);
    writer.WriteInt32(GetItemsCount());
    for (const auto& item : Items()) {
        Persistence::TKELWriter record;
        item->WriteData(record);
        writer.WriteInt32(static_cast<std::int32_t>(record.Size()));
        writer.WriteRaw(record.Buffer());
        const auto* kept = dynamic_cast<const Base::TLVXKeptItem*>(item.get());
        writer.WriteString(kept && !kept->OwnKeys().IsEmpty() ? kept->OwnKeys().ToString() : std::string());
    }
}

void THostLabel::ReadFramedItems(Persistence::TKELReader& reader, std::int32_t version) {
    const std::size_t count = reader.ReadCount32(kMinFrameBytes);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t length = reader.ReadInt32();
        if (length < 4 || static_cast<std::size_t>(length) > reader.Remaining())
            throw EHostFormatError(Where(i) + " has a record length of " + std::to_string(length) +
                                   " bytes, which the file cannot hold");
        Persistence::TKELReader record(reader.ReadRaw(static_cast<std::size_t>(length)));
        Base::TLVXBaseItem* item = NewItemForReading(record.ReadInt32());
        fCreating.push_back(item);
        try {
            item->ReadData(version, record, Types::TKELReadType::rdNormal);
        } catch (const Persistence::EKELBinaryError& e) {
            throw EHostFormatError(Where(i) + " (" + Utils::NameItem(item->GetItemType()) + ") has a damaged record: " +
                                   e.what());
        }
        if (!record.AtEnd())
            throw EHostFormatError(Where(i) + " (" + Utils::NameItem(item->GetItemType()) + ") has " +
                                   std::to_string(record.Remaining()) + " bytes more than its kind reads");
        const std::string keys = reader.ReadString();
        if (keys.empty()) continue;
        auto* kept = dynamic_cast<Base::TLVXKeptItem*>(item);
        if (!kept)
            throw EHostFormatError(Where(i) + " (" + Utils::NameItem(item->GetItemType()) +
                                   ") carries JSON keys, which only kinds this build keeps may");
        Json::TJsonObject object;
        try {
            object = Json::TJsonObject::Parse(keys);
        } catch (const nlohmann::json::exception& e) {
            throw EHostFormatError(Where(i) + " has damaged JSON keys: " + e.what());
        } catch (const EKELError& e) {
            throw EHostFormatError(Where(i) + " has damaged JSON keys: " + e.what());
        }
        kept->SetOwnKeys(object);
    }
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
    Base::TReadBracket reading(*this, false, true);
    try {
        ReadBaseData(reader);
        ReadData(reader);
        fCreating.clear();
        if (reader.Remaining() >= 4) {
            Persistence::TKELReader peek(bytes.subspan(kSignatureBytes + reader.Position()));
            if (peek.ReadInt32() == kSymbolsMarker) {
                reader.ReadInt32();
                try {
                    ReadSymbols(reader);
                } catch (const Persistence::EKELBinaryError& e) {
                    throw EHostFormatError(std::string("the drawing's symbol list is damaged: ") + e.what());
                }
            }
        }
        // The marker is told apart from a count before the count is checked.
        const std::size_t itemsAt = reader.Position();
        if (reader.Remaining() >= 4 && reader.ReadInt32() == kFramedMarker) {
            ReadFramedItems(reader, GetReadedVer());
        } else {
            Persistence::TKELReader counted(bytes.subspan(kSignatureBytes + itemsAt));
            const std::size_t count = counted.ReadCount32(kMinItemRecordBytes);
            ReadUnframedItems(counted, GetReadedVer(), Types::TKELReadType::rdNormal, count, false);
            reader = counted;
        }
        fCreating.clear();
        if (!reader.AtEnd())
            throw EHostFormatError("binary drawing has " + std::to_string(reader.Remaining()) +
                                   " unexpected bytes after its last item");
        CheckLoadedItems();
    } catch (...) {
        DiscardPartialRead();
        throw;
    }
}

}  // namespace Kel::Host
