#pragma once

#include <span>
#include <string_view>

namespace Kel::Messages {

struct TBuiltInMessage {
    std::string_view Key;
    std::string_view Text;
};

// The English texts the table starts with, in the order they are added: information,
// properties, dialogs, errors, list values, editor settings, actions.
std::span<const TBuiltInMessage> BuiltInMessages();

}  // namespace Kel::Messages
