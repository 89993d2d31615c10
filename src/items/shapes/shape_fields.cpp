/*
 * Shared record and SVG helpers for shape items. The readers turn stored ordinals into line and
 * terminator types through LineFields and throw when one is unknown: EKELError for JSON and
 * Persistence::EKELBinaryError for binary records, naming the item kind passed in. TTermValues
 * carries the six terminator values between an item's TTermFields and both record forms. JSON
 * holds the sizes divided by 1000 and clamps them on the way back, while the binary record holds
 * raw base units passed through ClampTermSize. Floats go into binary records as their 32-bit
 * patterns.
 */
#include "items/shapes/shape_fields.h"

#include <bit>
#include <optional>

#include "core/errors.h"
#include "core/rounding.h"
#include "items/lines/record_fields.h"
#include "json/json.h"
#include "json/json_color.h"
#include "persistence/binary_stream.h"
#include "svg/ex_svg.h"

namespace Kel::Base::ShapeFields {
using RecordFields::ColorObject;
using Types::TKELPto;

namespace {

// 2500 base units give 2.5.
double SizeMM(std::int32_t base) { return Json::RoundTo3(static_cast<double>(base) / 1000.0); }

std::int32_t SizeFromMM(double mm) {
    // Rounded in double: a huge or non-finite value clamps instead of overflowing.
    const double base = mm * 1000.0;
    // The test is negated so that NaN, for which every comparison is false, also lands on the
    // minimum.
    if (!(base >= Types::kMinTermSize)) return Types::kMinTermSize;
    if (base >= Types::kMaxTermSize) return Types::kMaxTermSize;
    return LineFields::ClampTermSize(static_cast<double>(Utils::Round(base)));
}

}  // namespace

// Accepts 0 through kMaxVertices inclusive; kind only names the shape in the message.
void CheckVertexCount(std::int64_t count, const char* kind) {
    if (count < 0 || count > kMaxVertices)
        throw EKELArgumentOutOfRange(std::string("A ") + kind + " has 0 to " + std::to_string(kMaxVertices) +
                                     " points, not " + std::to_string(count));
}

// The message names the item by its JSON ID as well as by the unknown ordinal.
Types::TKELineType JsonLineType(const Json::TJsonObject& object, const char* kind) {
    const auto ordinal = object.GetInt("LineType");
    const auto type = LineFields::LineTypeOf(ordinal);
    if (!type)
        throw EKELError(std::string(kind) + " " + object.GetString("ID") + ": unknown line type " +
                        std::to_string(ordinal));
    return *type;
}

Types::TKELineType ReadLineType(Persistence::TKELReader& reader, const char* kind) {
    const auto ordinal = reader.ReadInt32();
    const auto type = LineFields::LineTypeOf(ordinal);
    if (!type)
        throw Persistence::EKELBinaryError(std::string(kind) + " record: unknown line type " + std::to_string(ordinal));
    return *type;
}

// The float's bit pattern goes out as a 32-bit unsigned value, so ReadSingle returns it bit for
// bit, NaN and −0 included.
void WriteSingle(Persistence::TKELWriter& writer, float value) { writer.WriteUInt32(std::bit_cast<std::uint32_t>(value)); }

float ReadSingle(Persistence::TKELReader& reader) { return std::bit_cast<float>(reader.ReadUInt32()); }

std::string StyleAttributes(const TLVXBaseItem& item, Types::TAlphaColor backColor, bool filled,
                            Types::TKELineType lineType, const Utils::TSvgLengths& lengths) {
    return Utils::TExSVG::GetLineColor(item.GetColor()) + Utils::TExSVG::GetFillColor(backColor, filled) +
           " stroke-width=\"" + lengths.Paper(item.GetBasePenWidth() / 1000.0) + "\"" +
           Utils::TExSVG::GetLineStyle(lineType);
}

// Leaves the element open: "<tag" followed by the item's id text, or a single space when GetSVGID
// gives none, ready for the caller's attributes.
std::string Open(const char* tag, const TLVXBaseItem& item, bool withIds) {
    const std::string id = item.GetSVGID(withIds);
    return std::string("<") + tag + (id.empty() ? std::string(" ") : id);
}

void TTermValues::AssignTo(const TTermFields& f) const {
    f.fFromType = fromType;
    f.fToType = toType;
    f.fFromColor = fromColor;
    f.fToColor = toColor;
    f.fSizeFrom = sizeFrom;
    f.fSizeTo = sizeTo;
}

void WriteTermJson(Json::TJsonObject& o, const TTermValues& v) {
    o.SetEnum("FromType", v.fromType);
    o.Set("SizeFrom", SizeMM(v.sizeFrom));
    o.Set("FromColor", ColorObject(v.fromColor));
    o.SetEnum("ToType", v.toType);
    o.Set("SizeTo", SizeMM(v.sizeTo));
    o.Set("ToColor", ColorObject(v.toColor));
}

// Both terminator types are checked before the sizes and colours are read, and an unknown one
// throws naming the key it came from.
TTermValues ReadTermJson(const Json::TJsonObject& o, const char* kind) {
    auto term = [&](const char* key) {
        const auto ordinal = o.GetInt(key);
        const auto type = LineFields::TermTypeOf(ordinal);
        if (!type)
            throw EKELError(std::string(kind) + " " + o.GetString("ID") + ": unknown terminator " +
                            std::to_string(ordinal) + " in \"" + key + "\"");
        return *type;
    };
    TTermValues v{};
    v.fromType = term("FromType");
    v.toType = term("ToType");
    v.sizeFrom = SizeFromMM(o.GetFloat("SizeFrom"));
    v.sizeTo = SizeFromMM(o.GetFloat("SizeTo"));
    v.fromColor = Utils::ParseJsonColor(o.GetObject("FromColor"));
    v.toColor = Utils::ParseJsonColor(o.GetObject("ToColor"));
    return v;
}

// The field order is the record: both types as 16-bit values, both colours, then both sizes.
// ReadTermData reads them in this order.
void WriteTermData(Persistence::TKELWriter& w, const TTermValues& v) {
    w.WriteUInt16(static_cast<std::uint16_t>(v.fromType));
    w.WriteUInt16(static_cast<std::uint16_t>(v.toType));
    w.WriteUInt32(v.fromColor);
    w.WriteUInt32(v.toColor);
    w.WriteInt32(v.sizeFrom);
    w.WriteInt32(v.sizeTo);
}

// All six values are read before the types are checked, so both ordinals can be named in the
// message.
TTermValues ReadTermData(Persistence::TKELReader& r, const char* kind) {
    const auto fromOrdinal = r.ReadUInt16();
    const auto toOrdinal = r.ReadUInt16();
    TTermValues v{};
    v.fromColor = r.ReadUInt32();
    v.toColor = r.ReadUInt32();
    v.sizeFrom = LineFields::ClampTermSize(r.ReadInt32());
    v.sizeTo = LineFields::ClampTermSize(r.ReadInt32());
    const auto from = LineFields::TermTypeOf(fromOrdinal);
    const auto to = LineFields::TermTypeOf(toOrdinal);
    if (!from || !to)
        throw Persistence::EKELBinaryError(std::string(kind) + " record: unknown terminator (" +
                                           std::to_string(fromOrdinal) + ", " + std::to_string(toOrdinal) + ")");
    v.fromType = *from;
    v.toType = *to;
    return v;
}

}  // namespace Kel::Base::ShapeFields
