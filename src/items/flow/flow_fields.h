#pragma once

// Undo indexes of the flow shape's own properties and the checks of its
// ordinals read from files. Internal to the library.

#include <cstdint>
#include <optional>

#include "core/enums.h"
#include "core/flow_type.h"
#include "items/flow/flow_gradient.h"
#include "items/lines/line_fields.h"

namespace Kel::Base::FlowFields {

// Per command class. The item base holds pen colour 0, back colour 1, pen
// width 0, filled 0, identifier 0 and the angle 100; the line type keeps
// the index the line kinds give it.
inline constexpr std::uint16_t kEnumLineType = LineFields::kEnumLineType;  // 0
inline constexpr std::uint16_t kEnumFlowType = 1;
inline constexpr std::uint16_t kEnumHorzAlign = 2;
inline constexpr std::uint16_t kEnumVertAlign = 3;
inline constexpr std::uint16_t kEnumGradient = 4;

inline constexpr std::uint16_t kColorShadow = 2;
inline constexpr std::uint16_t kColorFont = 3;
inline constexpr std::uint16_t kColorGrad = 4;

inline constexpr std::uint16_t kValuePaddingX = 1;
inline constexpr std::uint16_t kValuePaddingY = 2;
inline constexpr std::uint16_t kValueShadowDX = 3;
inline constexpr std::uint16_t kValueShadowDY = 4;
inline constexpr std::uint16_t kValueFontHeight = 5;

inline constexpr std::uint16_t kBoolBold = 1;
inline constexpr std::uint16_t kBoolItalic = 2;
inline constexpr std::uint16_t kBoolUnderline = 3;
inline constexpr std::uint16_t kBoolStrikeout = 4;

inline constexpr std::uint16_t kTextText = 1;
inline constexpr std::uint16_t kTextFontName = 2;

inline constexpr std::uint16_t kFloatInterline = 0;

inline std::optional<F2d::TKELFlowType> FlowTypeOf(std::int64_t ordinal) {
    return LineFields::FromOrdinal<F2d::TKELFlowType, F2d::TKELFlowType::ftEnd>(ordinal);
}
inline std::optional<Types::TKELHorzAlign> HorzAlignOf(std::int64_t ordinal) {
    return LineFields::FromOrdinal<Types::TKELHorzAlign, Types::TKELHorzAlign::haJustify>(ordinal);
}
inline std::optional<Types::TKELVertAlign> VertAlignOf(std::int64_t ordinal) {
    return LineFields::FromOrdinal<Types::TKELVertAlign, Types::TKELVertAlign::vaBottom>(ordinal);
}
inline std::optional<TKELGradient> GradientOf(std::int64_t ordinal) {
    return LineFields::FromOrdinal<TKELGradient, TKELGradient::grVertical>(ordinal);
}

// The interline kept within 0.2 ... 4.0; a value that is not a number counts
// as the smallest.
inline float ClampInterline(double value) {
    if (!(value > 0.2)) return 0.2f;
    if (value >= 4.0) return 4.0f;
    return static_cast<float>(value);
}

}  // namespace Kel::Base::FlowFields
