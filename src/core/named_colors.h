#pragma once

#include <optional>
#include <string_view>

#include "core/colors.h"

namespace Kel::Utils {

// The CSS/SVG named colours (and "transparent"), matched without regard to case.
std::optional<TAlphaColor> FindNamedColor(std::string_view name) noexcept;

}  // namespace Kel::Utils
