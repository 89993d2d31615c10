/*
 * Builds the inspector's JSON rows. Each row is one object holding Kind, Type, a height H and a
 * count N, and property i stores its fields under keys ending in i, such as Prop1, P1 and Value1.
 * TInspectorRow adds properties through chained typed calls that each start with Next, and
 * AppendTo puts the finished object into the array. The AddProp functions fix the properties,
 * columns, units and ranges for each group. Heights and text offsets are scaled by the shared DPI,
 * and colours travel as R, G, B, A objects.
 */
#include "editing/json_utils.h"

#include "core/numbers.h"
#include "document/messages/messages.h"

namespace Kel::Utils {

using Types::TKELInsCol;
using Types::TKELInsProp;
using Types::TKELInsType;
using Types::TKELInsTypeBase;

// Used by every row built afterwards; a change affects the scaled heights and offsets of later
// rows only.
std::int32_t TJSONUtils::DPI = 96;

namespace {

// Builds the key for property i of a row: Key("Value", 2) gives "Value2".
std::string Key(const char* prefix, std::int32_t i) { return prefix + std::to_string(i); }

// These are the numbers stored as a row's Type: Common for kind 1 rows and Kind for kind 2 rows.
constexpr std::int32_t Common(TKELInsTypeBase t) { return static_cast<std::int32_t>(t); }
constexpr std::int32_t Kind(TKELInsType t) { return static_cast<std::int32_t>(t); }

std::string Caption(const char* key) { return ::Kel::TLVXMsg::GetPropValue(key); }

}  // namespace

// N counts the row's properties and starts at 0; H is the given height scaled for the current DPI.
TInspectorRow::TInspectorRow(std::int32_t kind, std::int32_t type, std::int32_t height) {
    fRow.Set("Kind", kind);
    fRow.Set("Type", type);
    fRow.Set("N", 0);
    fRow.Set("H", ScalePos(height, TJSONUtils::DPI));
}

// Increments the count and writes the fields every property shares under the new number, with T
// and AT at 0 and TV at 12 scaled. The typed methods then add or overwrite fields for that same
// number, so each of them must call Next first.
Json::TJsonObject& TInspectorRow::Next(TKELInsProp prop, std::int32_t id, TKELInsCol col, const std::string& name) {
    ++fCount;
    fRow.Set("N", fCount);
    fRow.Set(Key("Prop", fCount), static_cast<std::int64_t>(prop));
    fRow.Set(Key("P", fCount), id);
    fRow.Set(Key("C", fCount), static_cast<std::int64_t>(col));
    fRow.Set(Key("Name", fCount), name);
    fRow.Set(Key("T", fCount), 0);
    fRow.Set(Key("AT", fCount), 0);
    fRow.Set(Key("TV", fCount), ScalePos(12, TJSONUtils::DPI));
    return fRow;
}

TInspectorRow& TInspectorRow::Text(std::int32_t id, TKELInsCol col, const std::string& name,
                                   const std::string& value) {
    Next(TKELInsProp::ipText, id, col, name).Set(Key("Value", fCount), value);
    // Text rows replace the TV of 12 that Next set with 14.
    fRow.Set(Key("TV", fCount), ScalePos(14, TJSONUtils::DPI));
    return *this;
}

TInspectorRow& TInspectorRow::Memo(std::int32_t id, TKELInsCol col, const std::string& name,
                                   const std::string& value) {
    Next(TKELInsProp::ipMemo, id, col, name).Set(Key("Value", fCount), value);
    // Memo rows set T to -1 and TV to 4, instead of Next's defaults.
    fRow.Set(Key("T", fCount), -1);
    fRow.Set(Key("TV", fCount), ScalePos(4, TJSONUtils::DPI));
    return *this;
}

TInspectorRow& TInspectorRow::Float(std::int32_t id, TKELInsCol col, const std::string& name, double value,
                                    const std::string& unit, double increment, double minimum, double maximum) {
    // The value is rounded to three decimals, and the display format carries the unit when one is
    // given: "0.00 mm", or "0.00" with no unit.
    Next(TKELInsProp::ipFloat, id, col, name).Set(Key("Value", fCount), Json::RoundTo3(value));
    fRow.Set(Key("F", fCount), unit.empty() ? std::string("0.00") : "0.00 " + unit);
    fRow.Set(Key("FE", fCount), "0.00");
    fRow.Set(Key("I", fCount), increment);
    fRow.Set(Key("M", fCount), minimum);
    fRow.Set(Key("X", fCount), maximum);
    // AT is 1 only for float properties; every other type keeps Next's 0.
    fRow.Set(Key("AT", fCount), 1);
    return *this;
}

TInspectorRow& TInspectorRow::Int(std::int32_t id, TKELInsCol col, const std::string& name, std::int64_t value,
                                  std::int64_t minimum, std::int64_t maximum) {
    Next(TKELInsProp::ipInt, id, col, name).Set(Key("Value", fCount), value);
    // Integer properties always step by 1.
    fRow.Set(Key("I", fCount), 1);
    fRow.Set(Key("M", fCount), minimum);
    fRow.Set(Key("X", fCount), maximum);
    return *this;
}

TInspectorRow& TInspectorRow::Color(std::int32_t id, TKELInsCol col, const std::string& name,
                                    Types::TAlphaColor value) {
    Next(TKELInsProp::ipColor, id, col, name).Set(Key("Value", fCount), TJSONUtils::SetColor(value));
    return *this;
}

TInspectorRow& TInspectorRow::Bool(std::int32_t id, TKELInsCol col, const std::string& name, bool value) {
    Next(TKELInsProp::ipBool, id, col, name).Set(Key("Value", fCount), value);
    return *this;
}

TInspectorRow& TInspectorRow::List(std::int32_t id, TKELInsCol col, const std::string& name, std::int64_t value,
                                   Types::TKEListProp list, std::int64_t count) {
    Next(TKELInsProp::ipList, id, col, name).Set(Key("Value", fCount), value);
    fRow.Set(Key("L", fCount), static_cast<std::int64_t>(list));
    fRow.Set(Key("M", fCount), 0);
    // The range runs from 0 to count - 1, so the four-entry angle list accepts 0 through 3.
    fRow.Set(Key("X", fCount), count - 1);
    return *this;
}

// Called last in each chain, once every property of the row is set.
void TInspectorRow::AppendTo(Json::TJsonArray& rows) const { rows.Add(fRow); }

// A linear search that returns the index of the first row matching both kind and type, or -1 when
// none does.
std::int32_t TJSONUtils::PosProp(const Json::TJsonArray& rows, std::int32_t kind, std::int32_t type) {
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const auto row = rows.GetObject(i);
        if (row.GetInt("Kind") == kind && row.GetInt("Type") == type) return static_cast<std::int32_t>(i);
    }
    return -1;
}

Json::TJsonObject TJSONUtils::SetColor(Types::TAlphaColor color) {
    Json::TJsonObject o;
    // Alpha sits in the top byte, followed by red, green and blue. Example: 0x80FF0000 gives A
    // 128, R 255, G 0, B 0.
    o.Set("R", static_cast<std::int64_t>((color >> 16) & 0xFF));
    o.Set("G", static_cast<std::int64_t>((color >> 8) & 0xFF));
    o.Set("B", static_cast<std::int64_t>(color & 0xFF));
    o.Set("A", static_cast<std::int64_t>((color >> 24) & 0xFF));
    return o;
}

Types::TAlphaColor TJSONUtils::GetColor(const Json::TJsonObject& color) {
    // A missing channel defaults to opaque alpha or zero colour, and values outside 0 to 255 are
    // clamped, so {R: 300} becomes opaque red 255.
    auto channel = [&](const char* key, std::int64_t fallback) -> std::uint32_t {
        const std::int64_t v = color.Has(key) ? color.GetInt(key) : fallback;
        return static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    };
    return (channel("A", 255) << 24) | (channel("R", 0) << 16) | (channel("G", 0) << 8) | channel("B", 0);
}

void TJSONUtils::AddPropID(Json::TJsonArray& rows, const std::string& id) {
    // The identifier is one text property filling the row's single column.
    TInspectorRow(1, Common(TKELInsTypeBase::iyID), 38).Text(InsProp::kID, TKELInsCol::ic11, Caption("ID"), id).AppendTo(rows);
}

void TJSONUtils::AddPropLayer(Json::TJsonArray& rows, std::int32_t layerIndex, std::int32_t layerCount) {
    TInspectorRow(1, Common(TKELInsTypeBase::iyLayer), 38)
        .List(InsProp::kLayer, TKELInsCol::ic11, ::Kel::TLVXMsg::GetDialogsValue("Layer"), layerIndex, Types::TKEListProp::lpLayer,
              layerCount)
        .AppendTo(rows);
}

void TJSONUtils::AddPropBorder(Json::TJsonArray& rows, Types::TAlphaColor color, double penWidthMM) {
    // Pen width is always shown in millimetres, in steps of 0.1 from 0 to 100, the range that
    // UpdateProp accepts.
    TInspectorRow(1, Common(TKELInsTypeBase::iyBorder), 36)
        .Color(InsProp::kPenColor, TKELInsCol::ic12, Caption("Color"), color)
        .Float(InsProp::kPenWidth, TKELInsCol::ic22, Caption("PenWidth"), penWidthMM, "mm", 0.1, 0.0, 100.0)
        .AppendTo(rows);
}

void TJSONUtils::AddPropPoint(Json::TJsonArray& rows, double x, double y, const std::string& unit) {
    // The labels X and Y are passed as literal text here, not through Caption.
    TInspectorRow(1, Common(TKELInsTypeBase::iyPoint), 36)
        .Float(InsProp::kX1, TKELInsCol::ic12, "X", x, unit, 1.0, -kInspectorMaxLength, kInspectorMaxLength)
        .Float(InsProp::kY1, TKELInsCol::ic22, "Y", y, unit, 1.0, -kInspectorMaxLength, kInspectorMaxLength)
        .AppendTo(rows);
}

void TJSONUtils::AddPropTwoPoint(Json::TJsonArray& rows, double x1, double y1, double x2, double y2,
                                 const std::string& unit) {
    constexpr double kMax = kInspectorMaxLength;
    // The four coordinates fill the four columns of one row, from ic14 through ic44.
    TInspectorRow(1, Common(TKELInsTypeBase::iyTwoPoint), 36)
        .Float(InsProp::kX1, TKELInsCol::ic14, Caption("X1"), x1, unit, 1.0, -kMax, kMax)
        .Float(InsProp::kY1, TKELInsCol::ic24, Caption("Y1"), y1, unit, 1.0, -kMax, kMax)
        .Float(InsProp::kX2, TKELInsCol::ic34, Caption("X2"), x2, unit, 1.0, -kMax, kMax)
        .Float(InsProp::kY2, TKELInsCol::ic44, Caption("Y2"), y2, unit, 1.0, -kMax, kMax)
        .AppendTo(rows);
}

void TJSONUtils::AddPropBack(Json::TJsonArray& rows, Types::TAlphaColor color, bool filled) {
    TInspectorRow(1, Common(TKELInsTypeBase::iyBack), 36)
        .Color(InsProp::kBackColor, TKELInsCol::ic12, Caption("BackColor"), color)
        .Bool(InsProp::kFilled, TKELInsCol::ic22, Caption("Fill"), filled)
        .AppendTo(rows);
}

void TJSONUtils::AddPropWidthHeight(Json::TJsonArray& rows, double width, double height, const std::string& unit) {
    // Sizes cannot go below zero, while positions may reach -kInspectorMaxLength.
    TInspectorRow(1, Common(TKELInsTypeBase::iyWidthHeight), 36)
        .Float(InsProp::kWidth, TKELInsCol::ic12, Caption("Width"), width, unit, 1.0, 0.0, kInspectorMaxLength)
        .Float(InsProp::kHeight, TKELInsCol::ic22, Caption("Height"), height, unit, 1.0, 0.0, kInspectorMaxLength)
        .AppendTo(rows);
}

void TJSONUtils::AddPropCenter(Json::TJsonArray& rows, double x, double y, const std::string& unit) {
    constexpr double kMax = kInspectorMaxLength;
    TInspectorRow(1, Common(TKELInsTypeBase::iyCenter), 36)
        .Float(InsProp::kCenterX, TKELInsCol::ic12, Caption("CenterX"), x, unit, 1.0, -kMax, kMax)
        .Float(InsProp::kCenterY, TKELInsCol::ic22, Caption("CenterY"), y, unit, 1.0, -kMax, kMax)
        .AppendTo(rows);
}

// A single radius fills the whole row, and AddPropRadios splits the row into two columns for an
// ellipse.
void TJSONUtils::AddPropRadio(Json::TJsonArray& rows, double radius, const std::string& unit) {
    TInspectorRow(1, Common(TKELInsTypeBase::iyRadio), 36)
        .Float(InsProp::kRadius, TKELInsCol::ic11, Caption("Radio"), radius, unit, 1.0, 0.0, kInspectorMaxLength)
        .AppendTo(rows);
}

void TJSONUtils::AddPropRadios(Json::TJsonArray& rows, double radiusX, double radiusY, const std::string& unit) {
    TInspectorRow(1, Common(TKELInsTypeBase::iyRadio), 36)
        .Float(InsProp::kRadiusX, TKELInsCol::ic12, Caption("RadioX"), radiusX, unit, 1.0, 0.0, kInspectorMaxLength)
        .Float(InsProp::kRadiusY, TKELInsCol::ic22, Caption("RadioY"), radiusY, unit, 1.0, 0.0, kInspectorMaxLength)
        .AppendTo(rows);
}

// The angle list has four entries, and UpdateProp reads back values 0 to 3.
void TJSONUtils::AddPropAngle(Json::TJsonArray& rows, std::int32_t angle) {
    TInspectorRow(1, Common(TKELInsTypeBase::iyAngle), 36)
        .List(InsProp::kAngle, TKELInsCol::ic11, Caption("Angle"), angle, Types::TKEListProp::lpAngle, 4)
        .AppendTo(rows);
}

void TJSONUtils::AddPropLine(Json::TJsonArray& rows, std::int32_t lineType) {
    // The line type is a kind 2 row whose type comes from TKELInsType and whose list has 12
    // entries.
    TInspectorRow(2, Kind(TKELInsType::iyLine), 36)
        .List(InsProp::kLineType, TKELInsCol::ic11, Caption("LineType"), lineType, Types::TKEListProp::lpLine, 12)
        .AppendTo(rows);
}

}  // namespace Kel::Utils
