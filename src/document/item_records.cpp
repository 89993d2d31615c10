// The records every item shares in the JSON and binary drawing formats.
#include <algorithm>

#include "core/colors.h"
#include "core/rounding.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/layer.h"
#include "json/json.h"
#include "json/json_color.h"
#include "persistence/binary_stream.h"

namespace Kel::Base {

using Types::TKELItemType;
using Types::TKELayerOp;

namespace {

// Pairs each key under "Options" with its layer-option flag. Writing and reading both walk this
// table, so the two stay in step.
struct OptionKey {
    const char* key;
    TKELayerOp op;
};
constexpr OptionKey kItemOptions[] = {
    {"Visible", TKELayerOp::lopVisible},
    {"Print", TKELayerOp::lopPrint},
    {"Selectable", TKELayerOp::lopSelectable},
    {"Export", TKELayerOp::lopExport},
};

Json::TJsonObject ColorObject(Types::TAlphaColor c) {
    Json::TJsonObject o;
    Utils::ColorRGBA(o, c);
    return o;
}

// A point array stored in a file may not be larger than this; beyond it the
// file is taken as damaged rather than allocating without bound.
constexpr std::size_t kMaxStoredPoints = 10'000'000;

}  // namespace

// Kinds that start without points take any number of them.
bool TLVXBaseItem::TakesAnyPointCount() const { return Utils::NumPointsItem(fItemType) == 0; }

// Writes the keys every item shares. Symbols leave out Angle, Color and PenWidth.
Json::TJsonObject TLVXBaseItem::WriteJson() const {
    Json::TJsonObject o;
    o.SetEnum("Type", fItemType);
    o.Set("TypeName", Utils::NameItem(fItemType));
    o.Set("InID", std::int64_t{fInID});
    o.Set("ID", fID);
    // A layer the owner cannot find gives a negative index, which is written as 0, the base layer.
    o.Set("Layer", std::int64_t{std::max(0, fOwner->LayerIdx(fLayer))});
    if (fItemType != TKELItemType::itSymbol) {
        o.SetEnum("Angle", fAngle);
        o.Set("Color", ColorObject(fColor));
        o.Set("PenWidth", Json::RoundTo3(GetPenWidth()));
    }
    Json::TJsonObject options;
    for (const auto& k : kItemOptions) options.Set(k.key, fOptions.Contains(k.op));
    o.Set("Options", std::move(options));
    Json::TJsonArray points;
    // In double precision: a float keeps micrometres only up to about 16 m,
    // and drawings at 1:N hold true-size coordinates far beyond that.
    const auto factor = static_cast<double>(Utils::UnitFactor(fOwner->GetUnits()));
    for (const auto& p : fPoints) {
        Json::TJsonObject point;
        // Coordinates are written in the document's units: each base value is divided by the unit
        // factor and rounded to three decimals.
        point.Set("X", Json::RoundTo3(static_cast<double>(p.bX) / factor));
        point.Set("Y", Json::RoundTo3(static_cast<double>(p.bY) / factor));
        points.Add(std::move(point));
    }
    o.Set("Points", std::move(points));
    return o;
}

void TLVXBaseItem::ReadJson(std::int32_t /*version*/, const Json::TJsonObject& o) {
    // The owner's fMaxID is raised to the highest InID read.
    fInID = static_cast<std::int32_t>(o.GetInt("InID"));
    if (fInID >= fOwner->fMaxID) fOwner->fMaxID = fInID;
    fID = o.GetString("ID");
    const auto layer = o.GetInt("Layer");
    // The stored layer index counts from zero, while GetLayer is called with index + 1. An index
    // outside the owner's layer count falls back to the base layer, the same rule the binary
    // reader uses.
    fLayer = (layer >= 0 && layer < fOwner->GetLayersCount()) ? fOwner->GetLayer(static_cast<std::int32_t>(layer) + 1)
                                                              : fOwner->GetBaseLayer();
    if (fItemType != TKELItemType::itSymbol) {
        // Only the two low bits of the angle are kept, so every stored number maps to one of four
        // values; for example, 6 becomes 2.
        fAngle = static_cast<Types::TKELAngle>(o.GetInt("Angle") & 3);
        fColor = Utils::ParseJsonColor(o.GetObject("Color"));
        // Read as a float and kept in thousandths, so 0.25 becomes 250.
        fPenWidth = static_cast<std::int32_t>(Utils::Round(o.GetFloat("PenWidth") * 1000.0));
    }
    const auto options = o.GetObject("Options");
    // The options are cleared and every flag is rebuilt from the file, not merged with the
    // previous ones.
    fOptions.Clear();
    for (const auto& k : kItemOptions) fOptions.Set(k.op, options.GetBool(k.key));
    const auto points = o.GetArray("Points");
    // Kinds with a fixed point count keep their size: extra points in the file are ignored, and
    // points the file lacks keep their current values. Other kinds take the file's count, capped
    // at kMaxStoredPoints.
    if (TakesAnyPointCount()) fPoints.resize(std::min(points.Count(), kMaxStoredPoints));
    const auto factor = static_cast<double>(Utils::UnitFactor(fOwner->GetUnits()));
    const std::size_t n = std::min(points.Count(), fPoints.size());
    for (std::size_t k = 0; k < n; ++k) {
        const auto point = points.GetObject(k);
        // Reverses WriteJson: each value is multiplied by the unit factor and rounded to base
        // units.
        fPoints[k].bX = Utils::Round(point.GetFloat("X") * factor);
        fPoints[k].bY = Utils::Round(point.GetFloat("Y") * factor);
    }
}

// The fields are written in the order ReadData reads them. The type comes first here, but ReadData
// begins at the InID, so the type is read before ReadData is called.
void TLVXBaseItem::WriteData(Persistence::TKELWriter& w) const {
    w.WriteInt32(static_cast<std::int32_t>(fItemType));
    w.WriteInt32(fInID);
    w.WriteString(fID);
    w.WriteInt16(static_cast<std::int16_t>(std::max(0, fOwner->LayerIdx(fLayer))));
    w.WriteUInt32(fColor);
    w.WriteInt32(fPenWidth);
    w.WriteInt32(static_cast<std::int32_t>(fAngle));
    w.WriteInt32(static_cast<std::int32_t>(fOptions.ToBits()));
    w.WriteInt16(static_cast<std::int16_t>(fPoints.size()));
    for (const auto& p : fPoints) {
        w.WriteInt64(p.bX);
        w.WriteInt64(p.bY);
    }
}

void TLVXBaseItem::ReadData(std::int32_t /*version*/, Persistence::TKELReader& r, Types::TKELReadType readType) {
    // The stored ID and name are always read, even when pasting, so that the reader stays lined up
    // with the record.
    const std::int32_t storedID = r.ReadInt32();
    const std::string storedName = r.ReadString();
    if (readType == Types::TKELReadType::rdPaste) {
        // A pasted item takes a fresh ID from the owner and a new name instead of the stored ones.
        fInID = fOwner->NextID();
        SetName();
    } else {
        fInID = storedID;
        fID = storedName;
        if (fInID >= fOwner->fMaxID) fOwner->fMaxID = fInID;
    }
    const std::int16_t layer = r.ReadInt16();
    fLayer = (layer >= 0 && layer < fOwner->GetLayersCount()) ? fOwner->GetLayer(layer + 1) : fOwner->GetBaseLayer();
    fColor = r.ReadUInt32();
    fPenWidth = r.ReadInt32();
    fAngle = static_cast<Types::TKELAngle>(r.ReadInt32() & 3);
    // Only the low 16 bits of the stored options are kept.
    fOptions = Types::TKELayerOps::FromBits(static_cast<std::uint32_t>(r.ReadInt32()) & 0xFFFFu);
    const std::int16_t count = r.ReadInt16();
    if (count < 0) throw Persistence::EKELBinaryError("Binary item record has a negative point count");
    // Each point is two 64-bit values, 16 bytes in all. For example, 100 points need 1600 bytes.
    // The count is checked against what remains before anything is resized, so a damaged count
    // throws instead of allocating.
    if (static_cast<std::size_t>(count) * 16 > r.Remaining())
        throw Persistence::EKELBinaryError("Binary item record is truncated in its points");
    if (TakesAnyPointCount()) fPoints.resize(static_cast<std::size_t>(count));
    for (std::int16_t k = 0; k < count; ++k) {
        const std::int64_t x = r.ReadInt64();
        const std::int64_t y = r.ReadInt64();
        // Points beyond a fixed-count kind's size are still read and then dropped, which leaves
        // the reader past the whole record.
        if (static_cast<std::size_t>(k) < fPoints.size()) fPoints[static_cast<std::size_t>(k)] = {x, y};
    }
}

// Filled and FillColor are added after the common keys; ReadJson reads the same two keys back.
Json::TJsonObject TLVX2DItem::WriteJson() const {
    Json::TJsonObject o = TLVXBaseItem::WriteJson();
    o.Set("Filled", fFill);
    o.Set("FillColor", ColorObject(fBackColor));
    return o;
}

void TLVX2DItem::ReadJson(std::int32_t version, const Json::TJsonObject& o) {
    TLVXBaseItem::ReadJson(version, o);
    fFill = o.GetBool("Filled");
    fBackColor = Utils::ParseJsonColor(o.GetObject("FillColor"));
}

// Point items recompute their bounds once the base read has filled in their points.
void TLVXBasePoint::ReadJson(std::int32_t version, const Json::TJsonObject& o) {
    TLVXBaseItem::ReadJson(version, o);
    UpdateBounds();
}

// The fill flag and then the back colour follow the common record, and ReadData reads them in the
// same order.
void TLVX2DItem::WriteData(Persistence::TKELWriter& w) const {
    TLVXBaseItem::WriteData(w);
    w.WriteBool(fFill);
    w.WriteUInt32(fBackColor);
}

void TLVX2DItem::ReadData(std::int32_t version, Persistence::TKELReader& r, Types::TKELReadType readType) {
    TLVXBaseItem::ReadData(version, r, readType);
    fFill = r.ReadBool();
    fBackColor = r.ReadUInt32();
}

}  // namespace Kel::Base
