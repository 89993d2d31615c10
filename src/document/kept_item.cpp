/*
 * Keeps an item of an unimplemented kind intact across JSON and binary round trips. Reading runs
 * the common base record first and then stores what is left. From JSON it keeps every key the
 * common record does not own, and from binary it keeps every byte left in the reader. Writing puts
 * out the common record and then the stored keys or bytes. Bounds are the extent of the points,
 * and the centre is taken from the bounds.
 */
#include "document/kept_item.h"

#include <algorithm>
#include <string_view>

#include "core/item_kinds.h"
#include "json/base64.h"
#include "persistence/binary_stream.h"

namespace Kel::Base {

using Types::TKELItemType;

namespace {

// The keys the common record owns: read into the item, written by it.
bool IsCommonKey(std::string_view key, TKELItemType kind) {
    // These keys are read and written by the base record for every kind.
    for (std::string_view common : {"Type", "TypeName", "InID", "ID", "Layer", "Options", "Points"})
        if (key == common) return true;
    // A symbol keeps its pen in its definition, not in the common keys.
    if (kind == TKELItemType::itSymbol) return false;
    return key == "Angle" || key == "Color" || key == "PenWidth";
}

}  // namespace

TLVXKeptItem::TLVXKeptItem(TLVXBaseLabel* document, TKELItemType kind) : TLVXBaseItem(document, kind) {}

void TLVXKeptItem::SetOwnKeys(const Json::TJsonObject& keys) {
    // Starts from an empty object, so keys from an earlier call do not remain. KeptRecord is
    // dropped as well, because WriteJson rebuilds it from fOwnRecord.
    fOwnKeys = Json::TJsonObject();
    for (const auto& [key, value] : keys.Value().items())
        if (!IsCommonKey(key, fItemType) && key != kRecordKey) fOwnKeys.Value()[key] = value;
}

Json::TJsonObject TLVXKeptItem::WriteJson() const {
    Json::TJsonObject o = TLVXBaseItem::WriteJson();
    // Own keys are added after the common keys, in their stored order.
    for (const auto& [key, value] : fOwnKeys.Value().items()) o.Value()[key] = value;
    // When no bytes are held, no KeptRecord key is written.
    if (!fOwnRecord.empty()) o.Set(kRecordKey, Json::EncodeBase64(fOwnRecord));
    return o;
}

void TLVXKeptItem::ReadJson(std::int32_t version, const Json::TJsonObject& o) {
    TLVXBaseItem::ReadJson(version, o);
    // Cleared first, so a record without KeptRecord leaves no bytes behind from an earlier read.
    fOwnRecord.clear();
    if (const auto* record = o.Find(kRecordKey)) {
        if (!record->is_string())
            throw EKELError("item " + fID + " (" + Utils::NameItem(fItemType) + "): \"" + kRecordKey +
                            "\" is not Base64 text");
        // A decoding error is raised again with the item's ID and kind added to its message.
        try {
            fOwnRecord = Json::DecodeBase64(record->get<std::string>());
        } catch (const EKELError& e) {
            throw EKELError("item " + fID + " (" + Utils::NameItem(fItemType) + "): \"" + kRecordKey +
                            "\" is damaged: " + e.what());
        }
    }
    // The whole object is passed; SetOwnKeys leaves out the common keys and KeptRecord.
    SetOwnKeys(o);
    UpdateBounds();
}

void TLVXKeptItem::WriteData(Persistence::TKELWriter& w) const {
    TLVXBaseItem::WriteData(w);
    w.WriteRaw(fOwnRecord);
}

void TLVXKeptItem::ReadData(std::int32_t version, Persistence::TKELReader& r, Types::TKELReadType readType) {
    TLVXBaseItem::ReadData(version, r, readType);
    // fOwnKeys is not touched here, so keys set earlier through SetOwnKeys stay in place.
    const auto rest = r.ReadRaw(r.Remaining());
    fOwnRecord.assign(rest.begin(), rest.end());
    UpdateBounds();
}

void TLVXKeptItem::UpdateBounds() { fBoundsRect = Types::TKELRect::ExtentOf(fPoints); }

Types::TKELBase TLVXKeptItem::CenterPoint() const {
    // Halved before adding, so that coordinates near the range's ends do
    // not overflow.
    return {fBoundsRect.Left / 2 + fBoundsRect.Right / 2, fBoundsRect.Top / 2 + fBoundsRect.Bottom / 2};
}

}  // namespace Kel::Base
