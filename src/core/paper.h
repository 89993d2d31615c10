#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/export.h"

namespace Kel::Types {

// A named paper size. The code is the paper-size number of the Windows
// printing interface (256 = user-defined), which hosts pass to printers.
struct TKELPaper {
    std::string_view Name;
    double Width;   // millimetres
    double Height;  // millimetres
    std::int32_t Code;
};

inline constexpr std::int32_t kUserPaperCode = 256;

// The built-in paper table, in its stored order.
LAVIX_API std::span<const TKELPaper> PaperSizes() noexcept;

}  // namespace Kel::Types

namespace Kel::Utils {

// Case-insensitive search by name: the code and the size in millimetres, or
// -1 with the outputs untouched.
LAVIX_API std::int32_t GetPaperSize(std::string_view name, double& width, double& height) noexcept;
// The row of the user-defined size, or -1.
LAVIX_API std::int32_t UserPaperIndex() noexcept;

}  // namespace Kel::Utils
