#pragma once

// An item of a kind this build does not implement yet, kept so that a
// drawing holding one loads, saves and converts without losing it. Its
// common record is read and used like any item's (identity, layer, pen,
// options, points and so bounds); what belongs to the kind itself is kept
// exactly as the file had it and written back unchanged: the rest of its
// binary record as bytes, its own JSON keys in file order. It is never
// painted.
//
// The two forms cannot be converted into each other without knowing the
// kind, so each travels in the other format as it is: the bytes under the
// JSON key "KeptRecord" (Base64), the keys beside the binary record in the
// host's container.

#include <cstdint>
#include <span>
#include <vector>

#include "core/export.h"
#include "document/base_item.h"
#include "json/json.h"

namespace Kel::Base {

class LAVIX_API TLVXKeptItem : public TLVXBaseItem {
public:
    // The JSON key that carries the kind's own binary bytes.
    static constexpr const char* kRecordKey = "KeptRecord";

    TLVXKeptItem(TLVXBaseLabel* document, Types::TKELItemType kind);

    // The kind's own bytes, following the common record (empty when the
    // item came from JSON or the kind stores nothing of its own).
    const std::vector<std::uint8_t>& OwnRecord() const { return fOwnRecord; }
    // The kind's own JSON keys, in file order ("KeptRecord" excluded).
    const Json::TJsonObject& OwnKeys() const { return fOwnKeys; }
    // For a container or a command that carried the keys apart from the
    // binary record. Common keys in it are left out.
    void SetOwnKeys(const Json::TJsonObject& keys);

    Json::TJsonObject WriteJson() const override;
    // Raises EKELError when "KeptRecord" is not Base64 text.
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    // Reads the common record and keeps every byte left in the reader: the
    // caller hands a reader that ends where this record ends.
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;

    // The extent of all its points: the kind's own rules are not known.
    void UpdateBounds() override;
    Types::TKELBase CenterPoint() const override;
    // Its look belongs to a kind this build cannot draw: nothing.
    void WriteSVG(std::vector<std::string>&, std::vector<std::string>&, Types::TKELExportSVG, double,
                  bool) const override {}

protected:
    bool TakesAnyPointCount() const override { return true; }
    void Paint(const Types::TLVXBaseDraw&) override {}
    void PrintItem(const Types::TLVXBaseDraw&) override {}

private:
    std::vector<std::uint8_t> fOwnRecord;
    Json::TJsonObject fOwnKeys;
};

}  // namespace Kel::Base
