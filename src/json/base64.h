#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/export.h"

namespace Kel::Json {

// Standard Base64 with padding.
LAVIX_API std::string EncodeBase64(std::span<const std::uint8_t> bytes);
// Accepts padded or unpadded text and ignores line breaks; any other
// character raises EKELError.
LAVIX_API std::vector<std::uint8_t> DecodeBase64(std::string_view text);

}  // namespace Kel::Json
