// Whole drawings in the JSON format: the document reads its own part, this
// host creates and reads the items (those of kinds it does not implement as
// kept items, so that such a drawing still loads and saves whole). Before anything reaches the document the
// text is checked for the shapes and ranges a drawing can have, so that a
// damaged or hostile file is refused with a message instead of loading as
// something else.
#include <cmath>
#include <limits>
#include <string>

#include "core/item_kinds.h"
#include "document/brackets.h"
#include "document/kept_item.h"
#include "document/print_info.h"
#include "host/host_document.h"
#include "host/host_errors.h"
#include "items/lines/base_polyline.h"
#include "json/json.h"
#include "persistence/format_version.h"

namespace Kel::Host {

using Json::TJsonValue;

namespace {

constexpr int kMaxDepth = 64;
// No length, count or colour of a drawing comes near this; a number beyond
// it is damage, not data.
constexpr double kMaxMagnitude = 1e15;
constexpr std::int64_t kMaxInternalNumber = 1'000'000'000;
constexpr double kMaxPenWidthMM = 10'000;
constexpr std::size_t kMaxLayers = 32767;

// Integers as nlohmann keeps them: non-negative ones are unsigned.
std::int64_t IntegerOf(const TJsonValue& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    return v.get<std::int64_t>();
}

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw EHostFormatError(where + " " + what);
}

// Every number finite and of sensible size, nesting bounded. The drawing
// scale is the one integer allowed to be large.
void CheckNumbers(const TJsonValue& v, const std::string& where, int depth) {
    if (depth > kMaxDepth) Fail(where, "is nested too deeply");
    if (v.is_object()) {
        for (const auto& [key, member] : v.items()) {
            if (key == "DrawScale" && member.is_number_integer()) {
                if (member.is_number_unsigned() &&
                    member.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    Fail(where + ".DrawScale", "is too large");
                continue;
            }
            CheckNumbers(member, where + "." + key, depth + 1);
        }
    } else if (v.is_array()) {
        std::size_t i = 0;
        for (const auto& element : v) CheckNumbers(element, where + "[" + std::to_string(i++) + "]", depth + 1);
    } else if (v.is_number()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > kMaxMagnitude) Fail(where, "holds an absurd number");
    }
}

const TJsonValue* Member(const TJsonValue& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

void ExpectObject(const TJsonValue& parent, const char* key, const std::string& where) {
    if (const auto* v = Member(parent, key); v && !v->is_object()) Fail(where + "." + key, "is not an object");
}
void ExpectArray(const TJsonValue& parent, const char* key, const std::string& where) {
    if (const auto* v = Member(parent, key); v && !v->is_array()) Fail(where + "." + key, "is not an array");
}
void ExpectNumber(const TJsonValue& parent, const char* key, const std::string& where) {
    if (const auto* v = Member(parent, key); v && !v->is_number()) Fail(where + "." + key, "is not a number");
}
void ExpectString(const TJsonValue& parent, const char* key, const std::string& where) {
    if (const auto* v = Member(parent, key); v && !v->is_string()) Fail(where + "." + key, "is not a text");
}
void ExpectBool(const TJsonValue& parent, const char* key, const std::string& where) {
    if (const auto* v = Member(parent, key); v && !v->is_boolean()) Fail(where + "." + key, "is not true or false");
}
// An integer within [low, high] when present.
void ExpectInteger(const TJsonValue& parent, const char* key, const std::string& where, std::int64_t low,
                   std::int64_t high) {
    const auto* v = Member(parent, key);
    if (!v) return;
    if (!v->is_number_integer()) Fail(where + "." + key, "is not a whole number");
    const std::int64_t n = IntegerOf(*v);
    if (n < low || n > high)
        Fail(where + "." + key, "is " + v->dump() + ", outside " + std::to_string(low) + " ... " + std::to_string(high));
}

void CheckItem(const TJsonValue& item, const std::string& where) {
    if (!item.is_object()) Fail(where, "is not an object");
    const auto* type = Member(item, "Type");
    if (!type) Fail(where, "has no \"Type\"");
    if (!type->is_number_integer()) Fail(where + ".Type", "is not a whole number");
    const std::int64_t kind = IntegerOf(*type);
    if (kind <= 0 || kind > static_cast<std::int64_t>(Types::TKELItemType::itRichText))
        Fail(where + ".Type", "is " + type->dump() + ", which is no item kind");
    ExpectInteger(item, "InID", where, 0, kMaxInternalNumber);
    ExpectString(item, "ID", where);
    ExpectInteger(item, "Layer", where, std::numeric_limits<std::int32_t>::min(),
                  std::numeric_limits<std::int32_t>::max());
    // A symbol's angle is its rotation in degrees; every other kind's a quarter turn.
    if (kind == static_cast<std::int64_t>(Types::TKELItemType::itSymbol)) {
        ExpectNumber(item, "Angle", where);
        ExpectNumber(item, "Scale", where);
        ExpectString(item, "Guid", where);
    } else {
        ExpectInteger(item, "Angle", where, 0, 3);
    }
    ExpectObject(item, "Color", where);
    ExpectObject(item, "FillColor", where);
    ExpectObject(item, "Options", where);
    ExpectBool(item, "Filled", where);
    ExpectNumber(item, "PenWidth", where);
    if (const auto* pen = Member(item, "PenWidth"); pen && (pen->get<double>() < 0 || pen->get<double>() > kMaxPenWidthMM))
        Fail(where + ".PenWidth", "is outside 0 ... " + std::to_string(static_cast<int>(kMaxPenWidthMM)) + " mm");
    if (const auto* options = Member(item, "Options"))
        for (const char* key : {"Visible", "Print", "Selectable", "Export"}) ExpectBool(*options, key, where + ".Options");
    ExpectArray(item, "Points", where);
    ExpectString(item, Base::TLVXKeptItem::kRecordKey, where);
    if (const auto* points = Member(item, "Points")) {
        if (kind == static_cast<std::int64_t>(Types::TKELItemType::itPolyLine) &&
            points->size() > static_cast<std::size_t>(Base::TLVXBasePolyLine::kMaxVertices))
            Fail(where + ".Points", "has more than " + std::to_string(Base::TLVXBasePolyLine::kMaxVertices) + " vertices");
        std::size_t i = 0;
        for (const auto& point : *points) {
            const std::string at = where + ".Points[" + std::to_string(i++) + "]";
            if (!point.is_object()) Fail(at, "is not an object");
            ExpectNumber(point, "X", at);
            ExpectNumber(point, "Y", at);
        }
    }
}

void CheckDrawing(const TJsonValue& root) {
    CheckNumbers(root, "drawing", 0);
    const std::string at = "drawing";
    ExpectInteger(root, "Version", at, 0, Persistence::kFormatVersion);
    ExpectInteger(root, "EditorMode", at, 0, 3);
    ExpectInteger(root, "Units", at, 0, 6);
    ExpectInteger(root, "Angle", at, 0, 3);
    for (const char* key : {"Measures", "BackSurface", "Settings", "PrintInfo", "Data"}) ExpectObject(root, key, at);
    for (const char* key : {"Symbols", "Layers", "DimStyles", "Counters", "Items"}) ExpectArray(root, key, at);
    if (const auto* printInfo = Member(root, "PrintInfo")) {
        const std::int64_t most = std::numeric_limits<std::int32_t>::max();
        ExpectInteger(*printInfo, "NumLabels", at + ".PrintInfo", 0, most);
        ExpectInteger(*printInfo, "Repetition", at + ".PrintInfo", 1, most);
        ExpectInteger(*printInfo, "PrinterOrientation", at + ".PrintInfo", 0, 1);
    }
    if (const auto* measures = Member(root, "Measures")) {
        for (const char* key : {"LabelName", "Author", "Note", "PaperName", "Format"}) ExpectString(*measures, key, at + ".Measures");
        for (const char* key : {"LabelWidth", "LabelHeight", "MarginLeft", "MarginTop", "RowGap", "ColumnGap",
                                "PaperWidth", "PaperHeight", "InnerCircle"})
            ExpectNumber(*measures, key, at + ".Measures");
        // Lengths are stored in 32-bit base units.
        for (const char* key : {"LabelWidth", "LabelHeight", "MarginLeft", "MarginTop", "RowGap", "ColumnGap",
                                "PaperWidth", "PaperHeight", "InnerCircle"})
            if (const auto* v = Member(*measures, key); v && std::fabs(v->get<double>()) > 2e6)
                Fail(at + ".Measures." + key, "is larger than any paper");
        ExpectInteger(*measures, "Rows", at + ".Measures", 0, 100000);
        ExpectInteger(*measures, "Columns", at + ".Measures", 0, 100000);
        ExpectInteger(*measures, "DrawScale", at + ".Measures", 0, std::numeric_limits<std::int64_t>::max());
    }
    if (const auto* layers = Member(root, "Layers")) {
        if (layers->size() > kMaxLayers) Fail(at + ".Layers", "has more than " + std::to_string(kMaxLayers) + " layers");
        std::size_t i = 0;
        for (const auto& layer : *layers)
            if (!layer.is_object()) Fail(at + ".Layers[" + std::to_string(i++) + "]", "is not an object");
    }
    if (const auto* items = Member(root, "Items")) {
        std::size_t i = 0;
        for (const auto& item : *items) CheckItem(item, "item " + std::to_string(i++));
    }
}

}  // namespace

void THostLabel::ReadJsonText(std::string_view text) {
    Json::TJsonObject root;
    try {
        root = Json::TJsonObject::Parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The parser's own range errors (a number too large for a double)
        // are not parse errors to it, but they are damaged files to us.
        throw EHostFormatError(std::string("invalid JSON: ") + e.what());
    }
    CheckDrawing(root.Value());
    Base::TReadBracket reading(*this, false, true);
    try {
        ReadJson(root);
        // The engine leaves the print settings to the host; without them a
        // load would reset them and a conversion to binary would lose them.
        if (const auto* printInfo = Member(root.Value(), "PrintInfo"))
            PrintInfo().ReadJson(GetReadedVer(), Json::TJsonObject(*printInfo));
        const auto it = root.Value().find("Items");
        if (it != root.Value().end()) ReadItemsJson(GetReadedVer(), *it);
        CheckLoadedItems();
    } catch (...) {
        DiscardPartialRead();
        throw;
    }
}

void THostLabel::ReadItemsJson(std::int32_t version, TJsonValue& items) {
    for (auto& element : items) {
        Base::TLVXBaseItem* item = NewItemForReading(static_cast<std::int32_t>(element.at("Type").get<std::int64_t>()));
        // The element is not needed afterwards: hand it over instead of copying.
        const Json::TJsonObject object(std::move(element));
        item->ReadJson(version, object);
    }
}

std::string THostLabel::ToJsonText(bool compact) const { return GetJsonString(compact); }

}  // namespace Kel::Host
