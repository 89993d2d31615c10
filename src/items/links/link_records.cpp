// The link in the JSON and binary drawing formats.
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "core/colors.h"
#include "core/errors.h"
#include "document/base_label.h"
#include "items/lines/line_fields.h"
#include "items/lines/record_fields.h"
#include "items/links/base_link.h"
#include "json/json.h"
#include "json/json_color.h"
#include "persistence/binary_stream.h"

namespace Kel::F2d {

using Base::RecordFields::ColorObject;
using Types::TKELPto;

namespace {

std::optional<TKELinkType> LinkTypeOf(std::int64_t ordinal) {
    // Maps a stored ordinal to a link type through FromOrdinal, bounded by ltRoundCorner. An empty
    // result marks an ordinal it refuses.
    return Base::LineFields::FromOrdinal<TKELinkType, TKELinkType::ltRoundCorner>(ordinal);
}

// An angle in degrees as stored: a value that is not a number reads as 0.
float Degrees(double value) {
    // NaN and infinities read as 0. Finite values are clamped to ±360000 before narrowing to
    // float, so 1e9 becomes 360000.
    if (!std::isfinite(value)) return 0.0f;
    return static_cast<float>(std::clamp(value, -360000.0, 360000.0));
}

// Named in the errors of its records.
constexpr const char* kKind = "Link";

// Each intermediate point takes two Int64.
constexpr std::size_t kPointBytes = 16;
// The intermediate points a record may hold; more is a damaged file.
constexpr std::size_t kMaxLinkPoints = 1'000'000;

}  // namespace

Json::TJsonObject TLVXBaseLink::WriteJson() const {
    // The base item's fields come first. Only the target numbers are written, never the resolved
    // pointers.
    Json::TJsonObject o = TLVXBaseItem::WriteJson();
    o.SetEnum("LinkType", fLinkType);
    o.SetEnum("LineType", fLineType);
    o.Set("FromID", std::int64_t{fFromID});
    o.Set("FromIndex", std::int64_t{fFromIndex});
    o.SetEnum("FromType", fFromType);
    o.Set("FromColor", ColorObject(fFromColor));
    o.Set("ToID", std::int64_t{fToID});
    o.Set("ToIndex", std::int64_t{fToIndex});
    o.SetEnum("ToType", fToType);
    o.Set("ToColor", ColorObject(fToColor));
    // The fitted arc is stored as well, with angles rounded to three decimals.
    o.Set("Radio", std::int64_t{fRadio});
    o.Set("Cx", std::int64_t{fCx});
    o.Set("Cy", std::int64_t{fCy});
    o.Set("Start", Json::RoundTo3(fStart));
    o.Set("End", Json::RoundTo3(fEnd));
    o.Set("Sweep", Json::RoundTo3(fSweep));
    o.Set("ClockWise", fClockWise);
    Json::TJsonArray points;
    for (const auto& p : fLinkPoints) {
        Json::TJsonObject point;
        point.Set("BaseX", p.bX);
        point.Set("BaseY", p.bY);
        points.Add(std::move(point));
    }
    o.Set("LinkPoints", std::move(points));
    return o;
}

void TLVXBaseLink::ReadJson(std::int32_t version, const Json::TJsonObject& object) {
    // Everything that can be refused is checked before anything is assigned,
    // so that a bad object leaves the item as it was.
    const auto linkType = Base::RecordFields::JsonOrdinal(object, "LinkType", &LinkTypeOf, kKind);
    // Each ordinal comes back optional. An empty one leaves the value IniLink sets.
    const auto lineType = Base::RecordFields::JsonOrdinal(object, "LineType", &Base::LineFields::LineTypeOf, kKind);
    const auto fromType = Base::RecordFields::JsonOrdinal(object, "FromType", &Base::LineFields::TermTypeOf, kKind);
    const auto toType = Base::RecordFields::JsonOrdinal(object, "ToType", &Base::LineFields::TermTypeOf, kKind);
    const Json::TJsonArray points = object.GetArray("LinkPoints");
    // The point count is capped before any assignment. The message names the item's ID.
    if (points.Count() > kMaxLinkPoints)
        throw EKELError("Link " + object.GetString("ID") + ": " + std::to_string(points.Count()) +
                        " link points, at most " + std::to_string(kMaxLinkPoints) + " are allowed");

    // Resets every field and empties fLinkPoints, so the points read below are appended to an
    // empty list.
    IniLink(0);
    TLVXBaseItem::ReadJson(version, object);
    auto color = [&object](const char* key, Types::TAlphaColor& field) {
        // A colour is set only when its key is present; otherwise it keeps the value IniLink set.
        if (object.Has(key)) field = Utils::ParseJsonColor(object.GetObject(key));
    };
    if (linkType) fLinkType = *linkType;
    if (lineType) fLineType = *lineType;
    if (fromType) fFromType = *fromType;
    if (toType) fToType = *toType;
    color("FromColor", fFromColor);
    color("ToColor", fToColor);
    // Saturate clamps the 64-bit JSON integers into the field's width.
    fRadio = Base::RecordFields::Saturate<std::int32_t>(object.GetInt("Radio"));
    fCx = Base::RecordFields::Saturate<std::int32_t>(object.GetInt("Cx"));
    fCy = Base::RecordFields::Saturate<std::int32_t>(object.GetInt("Cy"));
    fStart = Degrees(object.GetFloat("Start"));
    fEnd = Degrees(object.GetFloat("End"));
    fSweep = Degrees(object.GetFloat("Sweep"));
    fClockWise = object.GetBool("ClockWise");
    for (std::size_t i = 0; i < points.Count(); ++i) {
        const Json::TJsonObject p = points.GetObject(i);
        // The points are taken in order, unclamped.
        fLinkPoints.push_back({p.GetInt("BaseX"), p.GetInt("BaseY")});
    }
    // The position first, so that the identifier resolves to a known point.
    fFromIndex = Base::RecordFields::Saturate<std::int16_t>(object.GetInt("FromIndex"));
    fFromID = Base::RecordFields::Saturate<std::int32_t>(object.GetInt("FromID"));
    // Resolve yields nullptr for an unknown number, which leaves the end unresolved.
    fFromItem = Resolve(fFromID);
    fToIndex = Base::RecordFields::Saturate<std::int16_t>(object.GetInt("ToIndex"));
    fToID = Base::RecordFields::Saturate<std::int32_t>(object.GetInt("ToID"));
    fToItem = Resolve(fToID);
    // The bounds are rebuilt from the restored path and ends.
    UpdateBounds();
}

void TLVXBaseLink::WriteData(Persistence::TKELWriter& writer) const {
    // The field order here must match ReadData exactly: base item, link type byte, both IDs, both
    // indices, terminator and line type bytes, colours, arc, raw float bits, direction, then the
    // counted points.
    TLVXBaseItem::WriteData(writer);
    writer.WriteByte(static_cast<std::uint8_t>(fLinkType));
    writer.WriteInt32(fFromID);
    writer.WriteInt32(fToID);
    writer.WriteInt16(fFromIndex);
    writer.WriteInt16(fToIndex);
    writer.WriteByte(static_cast<std::uint8_t>(fFromType));
    writer.WriteByte(static_cast<std::uint8_t>(fToType));
    writer.WriteByte(static_cast<std::uint8_t>(fLineType));
    writer.WriteUInt32(fFromColor);
    writer.WriteUInt32(fToColor);
    writer.WriteInt32(fRadio);
    writer.WriteInt32(fCx);
    writer.WriteInt32(fCy);
    // bit_cast writes the float's exact bits, so the angles read back unchanged.
    writer.WriteUInt32(std::bit_cast<std::uint32_t>(fStart));
    writer.WriteUInt32(std::bit_cast<std::uint32_t>(fEnd));
    writer.WriteUInt32(std::bit_cast<std::uint32_t>(fSweep));
    writer.WriteBool(fClockWise);
    writer.WriteInt32(static_cast<std::int32_t>(fLinkPoints.size()));
    for (const auto& p : fLinkPoints) {
        writer.WriteInt64(p.bX);
        writer.WriteInt64(p.bY);
    }
}

// Every field is read into locals first and assigned only after all reads and checks have passed.
// If one throws midway, the link's own fields stay as they were.
void TLVXBaseLink::ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) {
    TLVXBaseItem::ReadData(version, reader, readType);
    // Enum bytes are checked through BinaryOrdinal, which names the field and kKind.
    const auto linkType = Base::RecordFields::BinaryOrdinal(reader.ReadByte(), "link type", &LinkTypeOf, kKind);
    const auto fromID = reader.ReadInt32();
    const auto toID = reader.ReadInt32();
    const auto fromIndex = reader.ReadInt16();
    const auto toIndex = reader.ReadInt16();
    const auto fromType =
        Base::RecordFields::BinaryOrdinal(reader.ReadByte(), "start terminator", &Base::LineFields::TermTypeOf, kKind);
    const auto toType =
        Base::RecordFields::BinaryOrdinal(reader.ReadByte(), "end terminator", &Base::LineFields::TermTypeOf, kKind);
    const auto lineType =
        Base::RecordFields::BinaryOrdinal(reader.ReadByte(), "line type", &Base::LineFields::LineTypeOf, kKind);
    const auto fromColor = reader.ReadUInt32();
    const auto toColor = reader.ReadUInt32();
    const auto radio = reader.ReadInt32();
    const auto cx = reader.ReadInt32();
    const auto cy = reader.ReadInt32();
    // Raw bits can form NaN or huge values; Degrees sanitises them when they are assigned.
    const float start = std::bit_cast<float>(reader.ReadUInt32());
    const float end = std::bit_cast<float>(reader.ReadUInt32());
    const float sweep = std::bit_cast<float>(reader.ReadUInt32());
    const bool clockWise = reader.ReadBool();
    // The count is read with the per-point size of 16 bytes.
    const std::size_t count = reader.ReadCount32(kPointBytes);
    std::vector<TKELPto> points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto x = reader.ReadInt64();
        const auto y = reader.ReadInt64();
        points.push_back({x, y});
    }

    fLinkType = linkType;
    fFromIndex = fromIndex;
    fToIndex = toIndex;
    fFromType = fromType;
    fToType = toType;
    fLineType = lineType;
    fFromColor = fromColor;
    fToColor = toColor;
    fRadio = radio;
    fCx = cx;
    fCy = cy;
    fStart = Degrees(start);
    fEnd = Degrees(end);
    fSweep = Degrees(sweep);
    fClockWise = clockWise;
    fLinkPoints = std::move(points);
    // The IDs are resolved last, after the indices and points are in place.
    fFromID = fromID;
    fFromItem = Resolve(fromID);
    fToID = toID;
    fToItem = Resolve(toID);
    // FinishRead completes the read according to readType.
    Base::LineFields::FinishRead(*this, readType);
}

}  // namespace Kel::F2d
