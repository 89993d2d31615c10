/*
 * ASCII-only case folding: only A to Z change, so bytes of UTF-8 sequences and all other
 * characters compare as they are.
 */
#include "core/text_compare.h"

namespace Kel::Utils {

char ToLowerAscii(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameTextAscii(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
    return true;
}

}  // namespace Kel::Utils
