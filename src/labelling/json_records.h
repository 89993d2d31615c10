#pragma once

// The records of a JSON data source: an array of objects, found under a key
// of the top-level object (or the top-level array itself when no key is
// given). The text is read with the bounded reader of outside JSON.

#include <cstddef>
#include <string>
#include <string_view>

#include "json/json.h"

namespace Kel::Labelling {

class TJsonRecords {
public:
    // Raises Json::EKELJsonError for text that is not JSON.
    explicit TJsonRecords(std::string_view text);
    TJsonRecords(const TJsonRecords&) = delete;
    TJsonRecords& operator=(const TJsonRecords&) = delete;

    // The array under key (exactly, else the first key equal without regard
    // to ASCII case). False, and no records, when there is none.
    bool Select(std::string_view key);
    std::size_t Count() const;
    // Member name of record index (0-based; exact name first, then without
    // regard to case), or nullptr when the record is no object or lacks it.
    const Json::TJsonValue* Field(std::size_t index, std::string_view name) const;

private:
    Json::TJsonValue fRoot;
    const Json::TJsonValue* fArray = nullptr;
};

// A member as text: strings as they are, integers in decimal, other numbers
// in the shortest form that reads back the same, true/false, null as empty,
// objects and arrays as compact JSON.
std::string JsonValueText(const Json::TJsonValue& value);

}  // namespace Kel::Labelling
