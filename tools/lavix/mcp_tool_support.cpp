#include "mcp_tool_support.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/colors.h"
#include "core/units.h"
#include "document/base_item.h"

namespace Kel::Tool::Mcp {

using Kel::Base::TLVXBaseLabel;

TJsonValue Schema(TJsonValue properties, std::vector<std::string> required) {
    TJsonValue schema = {{"type", "object"}, {"properties", std::move(properties)}};
    if (!required.empty()) schema["required"] = required;
    schema["additionalProperties"] = false;
    return schema;
}

TJsonValue NumberProp(const char* description) { return {{"type", "number"}, {"description", description}}; }

void OnlyKnown(const TJsonValue& args, std::initializer_list<const char*> known) {
    for (auto it = args.begin(); it != args.end(); ++it) {
        bool found = false;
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

std::optional<std::string> OptionalText(const TJsonValue& args, const char* key, std::size_t maxChars) {
    auto text = OptionalString(args, key);
    if (!text) return text;
    // Bytes first: no text of more bytes than 4 per character can be short enough.
    std::size_t chars = 0;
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
    const double base = value * static_cast<double>(Kel::Utils::UnitFactor(label.GetUnits()));
    if (!(std::fabs(base) <= static_cast<double>(Kel::Host::kMaxCoordinate)))
        throw TBadArgument{std::string(what) + " is out of range"};
    return label.SetVal64(value, false);
}

double InUnits(const TLVXBaseLabel& label, std::int64_t base) {
    return static_cast<double>(base) / static_cast<double>(Kel::Utils::UnitFactor(label.GetUnits()));
}

TJsonValue Structured(const std::string& text, TJsonValue structured) {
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
    const bool hex = (text->size() == 7 || text->size() == 9) && (*text)[0] == '#' &&
                     std::all_of(text->begin() + 1, text->end(), [](unsigned char c) { return std::isxdigit(c); });
    if (!hex) throw TBadArgument{std::string("argument '") + key + "' must be \"#RRGGBB\" or \"#AARRGGBB\""};
    return Kel::Utils::HexToTAlphaColor(*text);
}

Kel::Host::THostLabel& Host(TLVXBaseLabel& label) {
    auto* host = dynamic_cast<Kel::Host::THostLabel*>(&label);
    if (!host) throw Kel::EKELError("the served document is not a host document");
    return *host;
}

}  // namespace Kel::Tool::Mcp
