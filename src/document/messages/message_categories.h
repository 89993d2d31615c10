#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Kel::Messages {

// A category of the message table: the three-letter prefix its keys start with and the
// section of a language file its entries are written to.
struct TMsgCategory {
    std::string_view Prefix;
    std::string_view Section;
};

// In the order in which a language file's sections are read. The order matters when
// one key stands in two sections: the section read last wins.
inline constexpr std::array<TMsgCategory, 8> kMsgCategories = {{
    {"err", "Error"},
    {"inf", "Info"},
    {"cmd", "Commands"},
    {"pro", "Properties"},
    {"dia", "Dialogs"},
    {"edi", "Editor"},
    {"act", "Actions"},
    {"lis", "List"},
}};

inline constexpr std::size_t kMsgPrefixLength = 3;

// The section a key is written to, chosen by its prefix; none for an unknown prefix.
constexpr std::optional<std::string_view> SectionOfKey(std::string_view key) {
    for (const auto& category : kMsgCategories) {
        if (key.starts_with(category.Prefix)) return category.Section;
    }
    return std::nullopt;
}

}  // namespace Kel::Messages
