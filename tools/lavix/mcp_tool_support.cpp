/*
 * Reads and checks the arguments a model passes to the MCP tool handlers, and builds the JSON
 * schemas that describe those arguments to the model. Each Optional reader returns nothing when
 * its key is absent and throws TBadArgument when the key is present with the wrong type, out of
 * range or too long. The required readers are built on the optional ones. Coordinates go from the
 * drawing's current unit to base units through the unit factor, checked against the host's
 * coordinate limit, and InUnits converts them back. The result helpers put a text message and
 * structured content side by side for the model.
 */
#include "mcp_tool_support.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/colors.h"
#include "core/units.h"
#include "core/item_kinds.h"
#include "document/base_item.h"
#include "document/layer.h"

namespace Kel::Tool::Mcp {

using Kel::Base::TLVXBaseLabel;

TJsonValue Schema(TJsonValue properties, std::vector<std::string> required) {
    TJsonValue schema = {{"type", "object"}, {"properties", std::move(properties)}};
    // An empty list leaves "required" out of the schema instead of writing an empty array.
    if (!required.empty()) schema["required"] = required;
    // With this the schema itself refuses properties it does not name; OnlyKnown enforces the same
    // rule on the arguments actually received.
    schema["additionalProperties"] = false;
    return schema;
}

TJsonValue NumberProp(const char* description) { return {{"type", "number"}, {"description", description}}; }

void OnlyKnown(const TJsonValue& args, std::initializer_list<const char*> known) {
    for (auto it = args.begin(); it != args.end(); ++it) {
        bool found = false;
        // The first key that matches none of `known` ends the call, so a model that sent several
        // unknown arguments hears about only one of them.
        for (const char* k : known) found = found || it.key() == k;
        if (!found) throw TBadArgument{"unknown argument '" + it.key() + "'"};
    }
}

double Number(const TJsonValue& args, const char* key) {
    const auto value = OptionalNumber(args, key);
    if (!value) throw TBadArgument{std::string("missing argument '") + key + "'"};
    return *value;
}

std::optional<double> OptionalNumber(const TJsonValue& args, const char* key) {
    const auto it = args.find(key);
    if (it == args.end()) return std::nullopt;
    // Infinite and NaN values are refused along with non-numbers, so the arithmetic that follows
    // never sees them.
    if (!it->is_number() || !std::isfinite(it->get<double>()))
        throw TBadArgument{std::string("argument '") + key + "' must be a number"};
    return it->get<double>();
}

std::optional<std::string> OptionalString(const TJsonValue& args, const char* key) {
    const auto it = args.find(key);
    if (it == args.end()) return std::nullopt;
    if (!it->is_string()) throw TBadArgument{std::string("argument '") + key + "' must be a string"};
    return it->get<std::string>();
}

std::string RequiredText(const TJsonValue& args, const char* key, std::size_t maxChars) {
    auto value = OptionalText(args, key, maxChars);
    if (!value) throw TBadArgument{"argument '" + std::string(key) + "' is required"};
    return std::move(*value);
}

std::optional<std::string> OptionalText(const TJsonValue& args, const char* key, std::size_t maxChars) {
    auto text = OptionalString(args, key);
    if (!text) return text;
    // Bytes first: no text of more bytes than 4 per character can be short enough.
    std::size_t chars = 0;
    // Code points are counted only when the byte size already exceeds maxChars. A UTF-8 character
    // takes 1 to 4 bytes, so a text of at most maxChars bytes passes uncounted, and one of more
    // than 4 * maxChars bytes is marked too long without any scan. In between, each byte that is
    // not a continuation byte (10xxxxxx) starts a character; e.g. with maxChars 3, "éèà" is 6
    // bytes, counts 3 and passes.
    if (text->size() > maxChars) {
        if (text->size() > 4 * maxChars) chars = maxChars + 1;
        else
            for (unsigned char c : *text) chars += (c & 0xC0) != 0x80;
    }
    if (chars > maxChars)
        throw TBadArgument{std::string("argument '") + key + "' is longer than " + std::to_string(maxChars) +
                           " characters"};
    return text;
}

TJsonValue TextProp(const std::string& description, std::size_t maxChars) {
    return {{"type", "string"},
            {"maxLength", maxChars},
            {"description", description + " (at most " + std::to_string(maxChars) + " characters)"}};
}

std::optional<std::int64_t> OptionalInteger(const TJsonValue& args, const char* key) {
    const auto it = args.find(key);
    if (it == args.end()) return std::nullopt;
    if (!it->is_number_integer()) throw TBadArgument{std::string("argument '") + key + "' must be an integer"};
    return it->get<std::int64_t>();
}

std::optional<bool> OptionalBool(const TJsonValue& args, const char* key) {
    const auto it = args.find(key);
    if (it == args.end()) return std::nullopt;
    if (!it->is_boolean()) throw TBadArgument{std::string("argument '") + key + "' must be true or false"};
    return it->get<bool>();
}

std::int64_t Coordinate(const TLVXBaseLabel& label, double value, const char* what) {
    // The check runs on the value scaled to base units, so the same limit holds whatever unit the
    // drawing uses; the negated comparison also refuses NaN, because NaN <= x is false.
    const double base = value * static_cast<double>(Kel::Utils::UnitFactor(label.GetUnits()));
    if (!(std::fabs(base) <= static_cast<double>(Kel::Host::kMaxCoordinate)))
        throw TBadArgument{std::string(what) + " is out of range"};
    return label.SetVal64(value, false);
}

double InUnits(const TLVXBaseLabel& label, std::int64_t base) {
    return static_cast<double>(base) / static_cast<double>(Kel::Utils::UnitFactor(label.GetUnits()));
}

TJsonValue Structured(const std::string& text, TJsonValue structured) {
    // The text part carries no error flag (false); the typed result is placed beside it under
    // "structuredContent".
    TJsonValue result = Kel::Mcp::MakeTextContent(text, false);
    result["structuredContent"] = std::move(structured);
    return result;
}

TJsonValue Added(TLVXBaseLabel& label, Kel::Base::TLVXBaseItem* item, const char* kind) {
    const int index = label.IndexOfItem(item);
    return Structured(std::string("Added ") + kind + " " + item->GetID() + " at index " + std::to_string(index),
                      {{"id", item->GetID()}, {"index", index}});
}

TJsonValue ColorProp(const char* description) {
    return {{"type", "string"}, {"description", std::string(description) + " (\"#RRGGBB\" or \"#AARRGGBB\")"}};
}

std::optional<Kel::Types::TAlphaColor> OptionalColor(const TJsonValue& args, const char* key) {
    const auto text = OptionalString(args, key);
    if (!text) return std::nullopt;
    // Only '#' followed by exactly 6 or 8 hex digits is accepted, e.g. "#FF0000" or "#80FF0000";
    // anything else is refused before HexToTAlphaColor ever sees it.
    const bool hex = (text->size() == 7 || text->size() == 9) && (*text)[0] == '#' &&
                     std::all_of(text->begin() + 1, text->end(), [](unsigned char c) { return std::isxdigit(c); });
    if (!hex) throw TBadArgument{std::string("argument '") + key + "' must be \"#RRGGBB\" or \"#AARRGGBB\""};
    return Kel::Utils::HexToTAlphaColor(*text);
}

std::vector<std::int64_t> PointList(const TLVXBaseLabel& label, const TJsonValue& args, const char* key,
                                    std::size_t minPoints, std::size_t maxPoints) {
    const auto it = args.find(key);
    // Unlike the Optional readers, a missing key is an error here, as is a value that is not an
    // array.
    if (it == args.end() || !it->is_array())
        throw TBadArgument{std::string("argument '") + key + "' must be an array of points [x, y]"};
    if (it->size() < minPoints)
        throw TBadArgument{std::string("argument '") + key + "' needs at least " + std::to_string(minPoints) + " points"};
    if (it->size() > maxPoints)
        throw TBadArgument{std::string("argument '") + key + "' holds more than " + std::to_string(maxPoints) + " points"};
    std::vector<std::int64_t> flat;
    flat.reserve(2 * it->size());
    for (const auto& point : *it) {
        // Each point's shape and finiteness are checked before either coordinate is converted; any
        // bad point aborts the whole list and returns nothing partial.
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number() ||
            !std::isfinite(point[0].get<double>()) || !std::isfinite(point[1].get<double>()))
            throw TBadArgument{"each point must be [x, y] with two numbers"};
        flat.push_back(Coordinate(label, point[0].get<double>(), "a point"));
        flat.push_back(Coordinate(label, point[1].get<double>(), "a point"));
    }
    return flat;
}

TJsonValue PointListProp(const char* description, std::size_t minPoints) {
    return {{"type", "array"},
            {"minItems", minPoints},
            {"description", description},
            {"items", {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 2}}}};
}

TLineStyle TLineStyle::Read(const TJsonValue& args) {
    TLineStyle s;
    s.color = OptionalColor(args, "color");
    s.fill = OptionalColor(args, "fill_color");
    s.penWidth = OptionalNumber(args, "pen_width");
    // The check is written so that NaN fails it too; an absent pen_width leaves the item's own
    // width untouched.
    if (s.penWidth && !(*s.penWidth >= 0 && *s.penWidth <= 50)) throw TBadArgument{"pen_width must be 0 ... 50 mm"};
    // Unlike the other fields, dashed has no absent state: a missing value reads as false.
    s.dashed = OptionalBool(args, "dashed").value_or(false);
    return s;
}

void TLineStyle::ApplyTo(Kel::Base::TLVXBaseItem& item) const {
    if (color) item.SetColor(*color);
    if (penWidth) item.SetPenWidth(static_cast<float>(*penWidth));
    // Only 2D items take a fill. For them a missing fill_color turns filling off rather than
    // keeping the item's current fill.
    if (auto* closed = dynamic_cast<Kel::Base::TLVX2DItem*>(&item)) {
        closed->SetFilled(fill.has_value());
        if (fill) closed->SetBackColor(*fill);
    }
}

TJsonValue LineStyleProps(TJsonValue props, bool closed) {
    props["color"] = ColorProp("line colour (default black)");
    props["pen_width"] = NumberProp("line width in millimetres on the paper, 0 ... 50");
    props["dashed"] = {{"type", "boolean"}, {"description", "dashed line (default false)"}};
    if (closed) props["fill_color"] = ColorProp("fill; without it the shape is not filled");
    return props;
}

void OnlyKnownWithStyle(const TJsonValue& args, std::initializer_list<const char*> own, bool closed) {
    for (auto it = args.begin(); it != args.end(); ++it) {
        // fill_color counts as known only for closed shapes, so a line tool refuses it as an
        // unknown argument.
        bool known = closed && it.key() == "fill_color";
        for (const char* k : own) known = known || it.key() == k;
        for (const char* k : kLineStyleKeys) known = known || it.key() == k;
        if (!known) throw TBadArgument{"unknown argument '" + it.key() + "'"};
    }
}

Kel::Base::TLVXBaseItem* ItemArgument(TLVXBaseLabel& label, const TJsonValue& args) {
    const auto id = args.find("id");
    const auto index = args.find("index");
    // Both selectors given, or neither, is refused: exactly one of them must name the item.
    if ((id == args.end()) == (index == args.end())) throw TBadArgument{"give the item's 'id' or its 'index', one of them"};
    if (id != args.end()) {
        if (!id->is_string()) throw TBadArgument{"argument 'id' must be a string"};
        if (auto* item = label.SearchItem(id->get<std::string>())) return item;
        // The id is echoed back cut to 100 characters, so a long bad id cannot swell the error
        // text.
        throw TBadArgument{"no item with id '" + id->get<std::string>().substr(0, 100) + "' (see list_items)"};
    }
    if (!index->is_number_integer()) throw TBadArgument{"argument 'index' must be an integer"};
    const auto i = index->get<std::int64_t>();
    // The zero-based index is checked against GetItemsCount, and GetItem is then called with i +
    // 1, so index 0 fetches GetItem(1).
    if (i < 0 || i >= label.GetItemsCount())
        throw TBadArgument{"no item at index " + std::to_string(i) + " (the drawing has " +
                           std::to_string(label.GetItemsCount()) + " items)"};
    return label.GetItem(static_cast<std::int32_t>(i) + 1);
}

void AddItemSelectorProps(TJsonValue& props) {
    props["id"] = {{"type", "string"}, {"maxLength", 200}, {"description", "the item's id, as add_ tools and list_items give it"}};
    props["index"] = {{"type", "integer"}, {"minimum", 0}, {"description", "the item's zero-based index (instead of id)"}};
}

TJsonValue ItemSummary(TLVXBaseLabel& label, Kel::Base::TLVXBaseItem& item) {
    const auto& b = item.BoundsRect();
    return {{"index", label.IndexOfItem(&item)},
            {"id", item.GetID()},
            {"kind", Kel::Utils::NameItem(item.GetItemType())},
            {"layer", label.LayerIdx(item.GetLayer()) + 1},
            {"bounds",
             {{"left", InUnits(label, b.Left)},
              {"top", InUnits(label, b.Top)},
              {"right", InUnits(label, b.Right)},
              {"bottom", InUnits(label, b.Bottom)}}}};
}

Kel::Host::THostLabel& Host(TLVXBaseLabel& label) {
    // A label of another kind throws EKELError. The Tool wrapper turns that into an error result
    // for the model, so the request itself does not fail.
    auto* host = dynamic_cast<Kel::Host::THostLabel*>(&label);
    if (!host) throw Kel::EKELError("the served document is not a host document");
    return *host;
}

}  // namespace Kel::Tool::Mcp
