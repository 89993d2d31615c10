#pragma once

// Colours as JSON members. They live with the JSON layer rather than with the
// colours themselves so that core stays free of any JSON knowledge.

#include "core/colors.h"
#include "core/export.h"

namespace Kel::Json {
class TJsonObject;
}

namespace Kel::Utils {

// JSON colour members: "Color" as AlphaColorToHex writes it, or integer
// "R", "G", "B", "A".
LAVIX_API void ColorHex(Json::TJsonObject& object, TAlphaColor color);
LAVIX_API void ColorRGBA(Json::TJsonObject& object, TAlphaColor color);
// A "Color" string, else "R", "G", "B" (with "A" defaulting to 255), else opaque white.
LAVIX_API TAlphaColor ParseJsonColor(const Json::TJsonObject& object) noexcept;

}  // namespace Kel::Utils
