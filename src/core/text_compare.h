#pragma once

#include <string_view>

#include "core/export.h"

namespace Kel::Utils {

// Equality without regard to ASCII letter case; other bytes compare exactly,
// and the result never depends on the locale.
LAVIX_API bool SameTextAscii(std::string_view a, std::string_view b) noexcept;
LAVIX_API char ToLowerAscii(char c) noexcept;

}  // namespace Kel::Utils
