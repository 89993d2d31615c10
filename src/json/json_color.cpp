/*
 * Writes a colour into a JSON object either as one hex "Color" string or as four integer channel
 * members, and reads either form back. Reading prefers the string, then the channels, and falls
 * back to opaque white.
 */
#include "json/json_color.h"

#include "json/json.h"

namespace Kel::Utils {

namespace {

// Saturates to 0..255, so out-of-range channels such as -5 or 300 become 0 and 255 instead of
// wrapping in the narrowing cast.
std::uint8_t ClampChannel(std::int64_t v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace

void ColorHex(Json::TJsonObject& object, TAlphaColor color) {
    object.Set("Color", AlphaColorToHex(color));
}

void ColorRGBA(Json::TJsonObject& object, TAlphaColor color) {
    object.Set("R", std::int64_t{RedOf(color)});
    object.Set("G", std::int64_t{GreenOf(color)});
    object.Set("B", std::int64_t{BlueOf(color)});
    object.Set("A", std::int64_t{AlphaOf(color)});
}

TAlphaColor ParseJsonColor(const Json::TJsonObject& object) noexcept {
    if (const auto* c = object.Find("Color"); c && c->is_string())
        return ParseColor(c->get_ref<const std::string&>());
    if (object.Has("R") && object.Has("G") && object.Has("B")) {
        std::int64_t a = object.Has("A") ? object.GetInt("A") : 255;
        return AlphaColor(ClampChannel(object.GetInt("R")), ClampChannel(object.GetInt("G")),
                          ClampChannel(object.GetInt("B")), ClampChannel(a));
    }
    return Types::kOpaqueWhite;
}

}  // namespace Kel::Utils
