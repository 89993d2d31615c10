/*
 * Carries the line type and both end terminators (type, fill colour, size) of a line item through
 * editing, undo, file records and SVG. Setters hand each field to LineFields with a record index.
 * The Restore hooks take the indices LineFields recognises; they pass the rest to the base item
 * or, for enums, handle only the angle. Reading fills a TEnds value without touching the item,
 * AssignEnds copies it in afterwards, and CurrentEnds reads it back out. The binary write and read
 * pairs must run in matching order.
 */
#include "items/lines/line_ends.h"

#include "core/errors.h"
#include "core/rounding.h"
#include "document/base_label.h"
#include "document/page_objects.h"
#include "items/lines/line_fields.h"
#include "items/lines/record_fields.h"
#include "items/lines/svg_lengths.h"
#include "items/lines/terminator_svg.h"
#include "json/json.h"
#include "json/json_color.h"
#include "persistence/binary_stream.h"
#include "svg/ex_svg.h"

namespace Kel::Line {

namespace LineFields = Base::LineFields;
using Types::TKELTermType;

TLVXLineEnds::TLVXLineEnds(Base::TLVXBaseLabel* owner, Types::TKELItemType type, Base::TLVXLayer* layer)
    : TLVXBaseItem(owner, type, layer) {
    // Both ends start with the settings' terminator colour and size, and the size is clamped like
    // any size set later.
    const auto& settings = fOwner->Settings();
    fFromColor = settings.fTermColor;
    fToColor = fFromColor;
    fSizeFrom = LineFields::ClampTermSize(settings.fTermSize);
    fSizeTo = fSizeFrom;
}

// ------------------------------------------------------------------ setters

void TLVXLineEnds::SetLineType(Types::TKELineType value) {
    // Each setter hands its field and a record index to LineFields; RestoreEnum tests the same
    // constants, so a setter and its restore must use one index.
    LineFields::SetRecordedEnum(*this, LineFields::kEnumLineType, fLineType, value);
}

void TLVXLineEnds::SetFromType(TKELTermType value) {
    LineFields::SetRecordedEnum(*this, LineFields::kEnumFromType, fFromType, value);
}

void TLVXLineEnds::SetToType(TKELTermType value) {
    LineFields::SetRecordedEnum(*this, LineFields::kEnumToType, fToType, value);
}

void TLVXLineEnds::SetFromColor(Types::TAlphaColor value) {
    LineFields::SetRecordedColor(*this, LineFields::kColorFrom, fFromColor, value);
}

void TLVXLineEnds::SetToColor(Types::TAlphaColor value) {
    LineFields::SetRecordedColor(*this, LineFields::kColorTo, fToColor, value);
}

void TLVXLineEnds::SetSizeFrom(float mm) {
    // The millimetre and base-unit setters of an end share one index, kValueSizeFrom here and
    // kValueSizeTo below, so both record the same value.
    LineFields::SetRecordedTermSizeMM(*this, LineFields::kValueSizeFrom, fSizeFrom, mm);
}

void TLVXLineEnds::SetSizeTo(float mm) {
    LineFields::SetRecordedTermSizeMM(*this, LineFields::kValueSizeTo, fSizeTo, mm);
}

void TLVXLineEnds::SetBaseSizeFrom(std::int32_t value) {
    LineFields::SetRecordedTermSize(*this, LineFields::kValueSizeFrom, fSizeFrom, value);
}

void TLVXLineEnds::SetBaseSizeTo(std::int32_t value) {
    LineFields::SetRecordedTermSize(*this, LineFields::kValueSizeTo, fSizeTo, value);
}

void TLVXLineEnds::SetAngle(Types::TKELAngle angle) {
    LineFields::SetRecordedEnum(*this, LineFields::kEnumAngle, fAngle, angle);
}

void TLVXLineEnds::RestoreColor(std::uint16_t index, Types::TAlphaColor color) {
    // Colour indices that RestoreTermColor does not handle go on to the base item.
    if (!LineFields::RestoreTermColor(*this, index, color)) TLVXBaseItem::RestoreColor(index, color);
}

void TLVXLineEnds::RestoreBaseValue(std::uint16_t index, std::int64_t value) {
    if (!LineFields::RestoreTermSize(*this, index, value)) TLVXBaseItem::RestoreBaseValue(index, value);
}

void TLVXLineEnds::RestoreEnum(std::uint16_t index, std::int32_t value) {
    if (LineFields::RestoreLineEnum(*this, index, value)) return;
    // Past the line enums only the angle is handled, masked to its low two bits (5 gives 1) and
    // set through SetAngle; other indices have no effect here.
    if (index == LineFields::kEnumAngle) SetAngle(static_cast<Types::TKELAngle>(value & 3));
}

// ------------------------------------------------------------------ records

namespace {

// Base units are thousandths here: 2500 gives 2.5.
double SizeMM(std::int32_t base) { return Json::RoundTo3(static_cast<double>(base) / 1000.0); }

std::int32_t SizeFromMM(double mm) {
    // A size far outside the range must not overflow the rounding.
    if (!(mm > 0.0)) return Types::kMinTermSize;
    if (mm > 1.0e6) return Types::kMaxTermSize;
    // Example: 2.5 mm rounds to 2500 and is then clamped.
    return LineFields::ClampTermSize(static_cast<double>(Utils::Round(mm * 1000.0)));
}

}  // namespace

// No LineType key is written here, though ReadEndsJson reads one.
void TLVXLineEnds::WriteEndsJson(Json::TJsonObject& o) const {
    o.SetEnum("FromType", fFromType);
    o.Set("SizeFrom", SizeMM(fSizeFrom));
    o.Set("FromColor", Base::RecordFields::ColorObject(fFromColor));
    o.SetEnum("ToType", fToType);
    o.Set("SizeTo", SizeMM(fSizeTo));
    o.Set("ToColor", Base::RecordFields::ColorObject(fToColor));
}

TLVXLineEnds::TEnds TLVXLineEnds::ReadEndsJson(const Json::TJsonObject& object, const char* kind) {
    using Base::RecordFields::JsonOrdinal;
    // The values are built without touching the item; an empty lookup takes the default given to
    // value_or (solid line, no terminators).
    TEnds ends{};
    ends.lineType = JsonOrdinal(object, "LineType", LineFields::LineTypeOf, kind).value_or(Types::TKELineType::iiSolid);
    ends.fromType = JsonOrdinal(object, "FromType", LineFields::TermTypeOf, kind).value_or(TKELTermType::ttNone);
    ends.toType = JsonOrdinal(object, "ToType", LineFields::TermTypeOf, kind).value_or(TKELTermType::ttNone);
    ends.sizeFrom = SizeFromMM(object.GetFloat("SizeFrom"));
    ends.sizeTo = SizeFromMM(object.GetFloat("SizeTo"));
    ends.fromColor = Utils::ParseJsonColor(object.GetObject("FromColor"));
    ends.toColor = Utils::ParseJsonColor(object.GetObject("ToColor"));
    return ends;
}

// From before to must match ReadEndTypes, just as WriteEndStyles' colours-then-sizes must match
// ReadEndStyles.
void TLVXLineEnds::WriteEndTypes(Persistence::TKELWriter& writer) const {
    writer.WriteUInt16(static_cast<std::uint16_t>(fFromType));
    writer.WriteUInt16(static_cast<std::uint16_t>(fToType));
}

void TLVXLineEnds::WriteEndStyles(Persistence::TKELWriter& writer) const {
    writer.WriteUInt32(fFromColor);
    writer.WriteUInt32(fToColor);
    writer.WriteInt32(fSizeFrom);
    writer.WriteInt32(fSizeTo);
}

void TLVXLineEnds::ReadEndTypes(Persistence::TKELReader& reader, TEnds& ends, const char* kind) {
    // Both ordinals are read before either is checked, so the stream has moved past both when the
    // error names them.
    const auto from = reader.ReadUInt16();
    const auto to = reader.ReadUInt16();
    const auto fromType = LineFields::TermTypeOf(from);
    const auto toType = LineFields::TermTypeOf(to);
    if (!fromType || !toType)
        throw Persistence::EKELBinaryError(std::string(kind) + " record: unknown terminator (" + std::to_string(from) +
                                           ", " + std::to_string(to) + ")");
    ends.fromType = *fromType;
    ends.toType = *toType;
}

void TLVXLineEnds::ReadEndStyles(Persistence::TKELReader& reader, TEnds& ends) {
    ends.fromColor = reader.ReadUInt32();
    ends.toColor = reader.ReadUInt32();
    // Sizes are clamped here as in the constructor, while colours are taken as stored.
    ends.sizeFrom = LineFields::ClampTermSize(reader.ReadInt32());
    ends.sizeTo = LineFields::ClampTermSize(reader.ReadInt32());
}

Types::TKELineType TLVXLineEnds::BinaryLineType(std::int32_t ordinal, const char* kind) {
    const auto type = LineFields::LineTypeOf(ordinal);
    if (!type)
        throw Persistence::EKELBinaryError(std::string(kind) + " record: unknown line type " + std::to_string(ordinal));
    return *type;
}

void TLVXLineEnds::AssignEnds(const TEnds& ends) {
    // The fields are assigned directly rather than through the recorded setters above.
    fLineType = ends.lineType;
    fFromType = ends.fromType;
    fToType = ends.toType;
    fFromColor = ends.fromColor;
    fToColor = ends.toColor;
    fSizeFrom = ends.sizeFrom;
    fSizeTo = ends.sizeTo;
}

TLVXLineEnds::TEnds TLVXLineEnds::CurrentEnds() const {
    // The initialiser order follows TEnds: line type, terminator types, colours, sizes.
    return {fLineType, fFromType, fToType, fFromColor, fToColor, fSizeFrom, fSizeTo};
}

// ------------------------------------------------------------ extent and SVG

void TLVXLineEnds::MergeEnds(const Types::TKELPto& from, const Types::TKELPto& to, std::int64_t& minX,
                             std::int64_t& maxX, std::int64_t& minY, std::int64_t& maxY) const {
    auto merge = [&](const Types::TKELPto& p, std::int64_t half) {
        // An end widens the extent by its full terminator size on each side, or by 0 without a
        // terminator. From (100, 100) with size 2000 on an unset extent gives -1900 ... 2100 in x
        // and y.
        if (minX == -1 || p.bX - half < minX) minX = p.bX - half;
        if (maxX == -1 || p.bX + half > maxX) maxX = p.bX + half;
        if (minY == -1 || p.bY - half < minY) minY = p.bY - half;
        if (maxY == -1 || p.bY + half > maxY) maxY = p.bY + half;
    };
    merge(from, fFromType != TKELTermType::ttNone ? fSizeFrom : 0);
    merge(to, fToType != TKELTermType::ttNone ? fSizeTo : 0);
}

std::string TLVXLineEnds::StrokeAttributes(const Utils::TSvgLengths& lengths) const {
    // Uses the item's own colour and pen width, with the width in thousandths divided by 1000.
    return Utils::TExSVG::GetLineColor(fColor) + " stroke-width=\"" + lengths.Paper(fPenWidth / 1000.0) + "\"" +
           Utils::TExSVG::GetLineStyle(fLineType);
}

void TLVXLineEnds::WriteTerminators(std::vector<std::string>& body, const Utils::TSvgLengths& lengths,
                                    const Types::TKELPto& from, const Types::TKELPto& fromDir,
                                    const Types::TKELPto& to, const Types::TKELPto& toDir) const {
    const double penMM = fPenWidth / 1000.0;
    auto add = [&](TKELTermType type, const Types::TKELPto& tip, const Types::TKELPto& dir, std::int32_t size,
                   Types::TAlphaColor fill) {
        if (type == TKELTermType::ttNone) return;
        // Each terminator is stroked in the item colour and pen width but filled with its end's
        // colour. ttNone ends are skipped first, and an empty element is dropped.
        auto element = Utils::TerminatorSVG(type, tip, dir, size, {fColor, penMM, fill}, lengths);
        if (!element.empty()) body.push_back(std::move(element));
    };
    add(fFromType, from, fromDir, fSizeFrom, fFromColor);
    add(fToType, to, toDir, fSizeTo, fToColor);
}

}  // namespace Kel::Line
