/*
 * Reads one edited inspector value out of its JSON object, checks its JSON type and limits, and
 * returns it typed. Every reader first fetches the member through Member, then checks its type,
 * and raises EKELArgumentOutOfRange with the property name on a mismatch. The number and integer
 * readers also check the range and quote both limits in the message. The colour reader checks each
 * channel before handing the whole object to TJSONUtils::GetColor.
 */
#include "editing/inspector_values.h"

#include <charconv>
#include <cmath>

#include "core/errors.h"
#include "editing/json_utils.h"

namespace Kel::Utils {

namespace {

const Json::TJsonValue& Member(const Json::TJsonObject& value, const std::string& name) {
    // The name serves only the message. The member looked up is always "Value".
    const Json::TJsonValue* found = value.Find("Value");
    if (!found) throw EKELArgumentOutOfRange(name + ": the edited value is missing (\"Value\")");
    return *found;
}

// Shortest round-trip text, the same in every locale.
std::string Shortest(double v) {
    // 32 bytes exceed the longest shortest form of a double, 24 characters, as in
    // -1.2345678901234567e-308.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

// Being [[noreturn]] lets each reader carry on after the call without a return of its own.
[[noreturn]] void WrongType(const std::string& name, const char* wanted) {
    throw EKELArgumentOutOfRange(name + ": " + wanted + " is needed");
}

}  // namespace

std::string InspectorText(const Json::TJsonObject& value, const std::string& name) {
    const auto& v = Member(value, name);
    if (!v.is_string()) WrongType(name, "a text");
    return v.get<std::string>();
}

double InspectorNumber(const Json::TJsonObject& value, const std::string& name, double minimum, double maximum) {
    const auto& v = Member(value, name);
    if (!v.is_number()) WrongType(name, "a number");
    const double d = v.get<double>();
    // NaN and infinity are refused along with out-of-range numbers. With limits 0 and 100, a value
    // of 150 raises "between 0 and 100".
    if (!std::isfinite(d) || d < minimum || d > maximum)
        throw EKELArgumentOutOfRange(name + ": the value must lie between " + Shortest(minimum) + " and " +
                                     Shortest(maximum));
    return d;
}

std::int64_t InspectorInteger(const Json::TJsonObject& value, const std::string& name, std::int64_t minimum,
                              std::int64_t maximum) {
    const auto& v = Member(value, name);
    if (!v.is_number_integer()) WrongType(name, "a whole number");
    const bool negative = v.is_number_unsigned() ? false : v.get<std::int64_t>() < 0;
    // An unsigned JSON integer is compared as unsigned before conversion, so a value such as 2^63
    // is refused instead of wrapping to a negative number.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(maximum))
        throw EKELArgumentOutOfRange(name + ": the value must lie between " + std::to_string(minimum) + " and " +
                                     std::to_string(maximum));
    const std::int64_t i = negative || !v.is_number_unsigned() ? v.get<std::int64_t>()
                                                                : static_cast<std::int64_t>(v.get<std::uint64_t>());
    // This catches signed values outside the limits, and also unsigned values that lie below the
    // minimum.
    if (i < minimum || i > maximum)
        throw EKELArgumentOutOfRange(name + ": the value must lie between " + std::to_string(minimum) + " and " +
                                     std::to_string(maximum));
    return i;
}

bool InspectorBool(const Json::TJsonObject& value, const std::string& name) {
    const auto& v = Member(value, name);
    if (!v.is_boolean()) WrongType(name, "true or false");
    return v.get<bool>();
}

Types::TAlphaColor InspectorColor(const Json::TJsonObject& value, const std::string& name) {
    const auto& v = Member(value, name);
    if (!v.is_object()) WrongType(name, "a colour object with \"R\", \"G\", \"B\" and \"A\"");
    const Json::TJsonObject color(v);
    // R, G and B are required and A may be left out. Each channel that is present must be an
    // integer from 0 to 255, so R 256 is refused.
    for (const char* channel : {"R", "G", "B", "A"}) {
        const Json::TJsonValue* c = color.Find(channel);
        if (!c) {
            if (std::string(channel) == "A") continue;
            WrongType(name, "a colour object with \"R\", \"G\", \"B\" and \"A\"");
        }
        if (!c->is_number_integer() || c->get<std::int64_t>() < 0 || c->get<std::int64_t>() > 255)
            throw EKELArgumentOutOfRange(name + ": colour channels must lie between 0 and 255");
    }
    return TJSONUtils::GetColor(color);
}

}  // namespace Kel::Utils
