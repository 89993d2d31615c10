#pragma once

#include <cstdint>

namespace Kel::Base {

// Fill of a flowchart shape: the back colour alone, or a two-colour run from
// the back colour to the gradient colour. Stored as its ordinal: append only.
enum class TKELGradient : std::uint8_t { grNone, grHorizontal, grVertical };

}  // namespace Kel::Base
