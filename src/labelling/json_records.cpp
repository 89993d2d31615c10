/*
 * Holds the parsed JSON of a data source and a pointer to the chosen record array inside it;
 * Select sets that pointer, and Count and Field read it. Lookups try the exact key first, then the
 * first ASCII-case-insensitive match in document order.
 */
#include "labelling/json_records.h"

#include <charconv>

#include "core/text_compare.h"
#include "json/json_reader.h"

namespace Kel::Labelling {

TJsonRecords::TJsonRecords(std::string_view text) : fRoot(Json::ReadJson(text)) {}

bool TJsonRecords::Select(std::string_view key) {
    // Reset first, so a failed Select leaves Count at 0 and Field returning nullptr.
    fArray = nullptr;
    if (key.empty()) {
        if (fRoot.is_array()) fArray = &fRoot;
        return fArray != nullptr;
    }
    if (!fRoot.is_object()) return false;
    // An exact key that holds no array ends the search; no case-insensitive match is tried then.
    if (const auto it = fRoot.find(std::string(key)); it != fRoot.end()) {
        if (it->is_array()) fArray = &*it;
        return fArray != nullptr;
    }
    for (auto it = fRoot.begin(); it != fRoot.end(); ++it) {
        if (Utils::SameTextAscii(it.key(), key)) {
            if (it->is_array()) fArray = &*it;
            return fArray != nullptr;
        }
    }
    return false;
}

std::size_t TJsonRecords::Count() const { return fArray ? fArray->size() : 0; }

const Json::TJsonValue* TJsonRecords::Field(std::size_t index, std::string_view name) const {
    if (!fArray || index >= fArray->size()) return nullptr;
    const Json::TJsonValue& record = (*fArray)[index];
    if (!record.is_object()) return nullptr;
    if (const auto it = record.find(std::string(name)); it != record.end()) return &*it;
    for (auto it = record.begin(); it != record.end(); ++it)
        if (Utils::SameTextAscii(it.key(), name)) return &*it;
    return nullptr;
}

std::string JsonValueText(const Json::TJsonValue& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number_integer()) {
        return value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                          : std::to_string(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        char buffer[32];
        // Shortest round-trip form without the locale: 0.5 gives "0.5" and 1e21 gives "1e+21".
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>());
        return std::string(buffer, result.ptr);
    }
    // Objects, arrays and binary values fall through to a compact dump, which replaces invalid
    // UTF-8 in strings rather than throwing.
    return value.dump(-1, ' ', false, Json::TJsonValue::error_handler_t::replace);
}

}  // namespace Kel::Labelling
