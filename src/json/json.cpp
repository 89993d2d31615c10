/*
 * Implements the object and array wrappers over nlohmann::ordered_json. The wrapped value's type
 * is checked when a wrapper is built or parsed. Getters go through Find, which yields nullptr for
 * a missing key or an index out of range, and then through ValueToInt, ValueToFloat, GetStringOf
 * or GetBoolOf, which turn absent or mismatched values into 0, false or an empty string. Setters
 * assign through operator[], so an existing key keeps its position. Output goes through Dump, and
 * numbers meant for files are first cut to fixed decimals by RoundToDecimals.
 */
#include "json/json.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/rounding.h"
#include "json/json_reader.h"

namespace Kel::Json {

EKELJsonError::EKELJsonError(const std::string& message, std::size_t position)
    : EKELError(message), fPosition(position) {}

EKELJsonError::~EKELJsonError() = default;

namespace {

const TJsonValue kNull;

TJsonValue ParseValue(std::string_view text) { return ReadJson(text); }

// The indented form uses one tab per level. With ensure_ascii false, non-ASCII text is written as
// UTF-8 rather than escaped.
std::string Dump(const TJsonValue& value, bool indented) {
    // Invalid UTF-8 inside strings is replaced rather than raising, so that a
    // document with a damaged text can still be saved.
    return indented ? value.dump(1, '\t', false, TJsonValue::error_handler_t::replace)
                    : value.dump(-1, ' ', false, TJsonValue::error_handler_t::replace);
}

std::string GetStringOf(const TJsonValue* v) {
    return (v && v->is_string()) ? v->get<std::string>() : std::string();
}

// Only a JSON true gives true; the string "true" or the number 1 reads as false.
bool GetBoolOf(const TJsonValue* v) { return v && v->is_boolean() && v->get<bool>(); }

}  // namespace

// Unsigned integers above the int64 maximum saturate to that maximum; strings, booleans and null
// read as 0.
std::int64_t ValueToInt(const TJsonValue* v) {
    if (!v) return 0;
    if (v->is_number_integer()) {
        if (v->is_number_unsigned()) {
            auto u = v->get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                       ? std::numeric_limits<std::int64_t>::max()
                       : static_cast<std::int64_t>(u);
        }
        return v->get<std::int64_t>();
    }
    // Floats are rounded to an integer by Utils::Round, so 2.6 reads as 3.
    if (v->is_number_float()) return Utils::Round(v->get<double>());
    return 0;
}

// Integers convert to double, so values beyond 2^53 lose their lowest digits.
double ValueToFloat(const TJsonValue* v) {
    if (!v || !v->is_number()) return 0.0;
    return v->get<double>();
}

// ---------------------------------------------------------------- TJsonObject

TJsonObject::TJsonObject() : fValue(TJsonValue::object()) {}

TJsonObject::TJsonObject(TJsonValue value) : fValue(std::move(value)) {
    if (!fValue.is_object()) throw EKELJsonError("JSON value is not an object", 0);
}

TJsonObject TJsonObject::Parse(std::string_view text) {
    TJsonValue v = ParseValue(text);
    if (!v.is_object()) throw EKELJsonError("JSON text is not an object", 0);
    return TJsonObject(std::move(v));
}

// ordered_json keeps members in insertion order, and finding a key scans them.
const TJsonValue* TJsonObject::Find(std::string_view key) const {
    auto it = fValue.find(key);
    return it == fValue.end() ? nullptr : &*it;
}

bool TJsonObject::Has(std::string_view key) const { return Find(key) != nullptr; }
std::int64_t TJsonObject::GetInt(std::string_view key) const { return ValueToInt(Find(key)); }
double TJsonObject::GetFloat(std::string_view key) const { return ValueToFloat(Find(key)); }
bool TJsonObject::GetBool(std::string_view key) const { return GetBoolOf(Find(key)); }
std::string TJsonObject::GetString(std::string_view key) const { return GetStringOf(Find(key)); }

// A missing or non-object member gives a fresh empty object. An existing one is copied, so changes
// to the result do not reach this object.
TJsonObject TJsonObject::GetObject(std::string_view key) const {
    const TJsonValue* v = Find(key);
    return (v && v->is_object()) ? TJsonObject(*v) : TJsonObject();
}

TJsonArray TJsonObject::GetArray(std::string_view key) const {
    const TJsonValue* v = Find(key);
    return (v && v->is_array()) ? TJsonArray(*v) : TJsonArray();
}

TJsonObject& TJsonObject::Set(std::string_view key, std::int64_t value) {
    fValue[std::string(key)] = value;
    return *this;
}
TJsonObject& TJsonObject::Set(std::string_view key, double value) {
    // JSON has no NaN or infinity; a non-finite number is written as 0.
    fValue[std::string(key)] = std::isfinite(value) ? value : 0.0;
    return *this;
}
TJsonObject& TJsonObject::Set(std::string_view key, bool value) {
    fValue[std::string(key)] = value;
    return *this;
}
TJsonObject& TJsonObject::Set(std::string_view key, std::string_view value) {
    fValue[std::string(key)] = std::string(value);
    return *this;
}
// The moved wrapper is released into the member, so the nested value is moved rather than copied.
TJsonObject& TJsonObject::Set(std::string_view key, TJsonObject value) {
    fValue[std::string(key)] = std::move(value).Release();
    return *this;
}
TJsonObject& TJsonObject::Set(std::string_view key, TJsonArray value) {
    fValue[std::string(key)] = std::move(value).Release();
    return *this;
}
TJsonObject& TJsonObject::SetNull(std::string_view key) {
    fValue[std::string(key)] = nullptr;
    return *this;
}

// Returns false when the key was absent, so a caller can tell a removal from a no-op.
bool TJsonObject::Remove(std::string_view key) {
    auto it = fValue.find(key);
    if (it == fValue.end()) return false;
    fValue.erase(it);
    return true;
}

std::string TJsonObject::ToString() const { return Dump(fValue, false); }
std::string TJsonObject::ToIndentedString() const { return Dump(fValue, true); }

// ----------------------------------------------------------------- TJsonArray

TJsonArray::TJsonArray() : fValue(TJsonValue::array()) {}

TJsonArray::TJsonArray(TJsonValue value) : fValue(std::move(value)) {
    if (!fValue.is_array()) throw EKELJsonError("JSON value is not an array", 0);
}

TJsonArray TJsonArray::Parse(std::string_view text) {
    TJsonValue v = ParseValue(text);
    if (!v.is_array()) throw EKELJsonError("JSON text is not an array", 0);
    return TJsonArray(std::move(v));
}

// An index past the end gives nullptr, which the getters turn into their defaults, as for a
// missing key.
const TJsonValue* TJsonArray::Find(std::size_t index) const {
    return index < fValue.size() ? &fValue[index] : nullptr;
}

std::int64_t TJsonArray::GetInt(std::size_t index) const { return ValueToInt(Find(index)); }
double TJsonArray::GetFloat(std::size_t index) const { return ValueToFloat(Find(index)); }
bool TJsonArray::GetBool(std::size_t index) const { return GetBoolOf(Find(index)); }
std::string TJsonArray::GetString(std::size_t index) const { return GetStringOf(Find(index)); }

TJsonObject TJsonArray::GetObject(std::size_t index) const {
    const TJsonValue* v = Find(index);
    return (v && v->is_object()) ? TJsonObject(*v) : TJsonObject();
}

TJsonArray TJsonArray::GetArray(std::size_t index) const {
    const TJsonValue* v = Find(index);
    return (v && v->is_array()) ? TJsonArray(*v) : TJsonArray();
}

TJsonArray& TJsonArray::Add(std::int64_t value) {
    fValue.push_back(value);
    return *this;
}
TJsonArray& TJsonArray::Add(double value) {
    // Non-finite numbers are stored as 0, as in Set, since JSON cannot hold them.
    fValue.push_back(std::isfinite(value) ? value : 0.0);
    return *this;
}
TJsonArray& TJsonArray::Add(bool value) {
    fValue.push_back(value);
    return *this;
}
TJsonArray& TJsonArray::Add(std::string_view value) {
    fValue.push_back(std::string(value));
    return *this;
}
TJsonArray& TJsonArray::Add(TJsonObject value) {
    fValue.push_back(std::move(value).Release());
    return *this;
}
TJsonArray& TJsonArray::Add(TJsonArray value) {
    fValue.push_back(std::move(value).Release());
    return *this;
}

std::string TJsonArray::ToString() const { return Dump(fValue, false); }
std::string TJsonArray::ToIndentedString() const { return Dump(fValue, true); }

// ------------------------------------------------------------------- rounding

double RoundToDecimals(double value, int decimals) {
    if (!std::isfinite(value)) return 0.0;
    // Going through the decimal text gives the exact nearest decimal and a
    // double whose shortest form is that decimal: 0.1 + 0.2 is written 0.3,
    // not 0.30000000000000004.
    char buffer[400];
    // Fixed notation with the requested decimals rounds the exact binary value: 2.675 is stored as
    // 2.67499999..., so two decimals give 2.67. On any conversion error the value is returned
    // unrounded.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::fixed, decimals);
    if (ec != std::errc()) return value;
    double result = 0.0;
    // Parsing the short text back gives the double nearest to that decimal.
    std::from_chars(buffer, end, result);
    // Rounding -0.0004 to 3 decimals gives "-0.000", which parses to -0.0. That compares equal to
    // 0.0, so it is replaced by +0.0.
    return result == 0.0 ? 0.0 : result;  // no "-0" in files
}

double RoundTo3(double value) { return RoundToDecimals(value, 3); }
double RoundTo8(double value) { return RoundToDecimals(value, 8); }

}  // namespace Kel::Json
