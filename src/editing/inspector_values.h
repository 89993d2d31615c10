#pragma once

// Reading one edited inspector value ({"Value": …}) with its type and
// limits checked. A value of another type or beyond the limits raises
// EKELArgumentOutOfRange naming the property, so that nothing is assigned.

#include <cstdint>
#include <string>

#include "core/colors.h"
#include "core/export.h"
#include "json/json.h"

namespace Kel::Utils {

LAVIX_API std::string InspectorText(const Json::TJsonObject& value, const std::string& name);
LAVIX_API double InspectorNumber(const Json::TJsonObject& value, const std::string& name, double minimum,
                                 double maximum);
LAVIX_API std::int64_t InspectorInteger(const Json::TJsonObject& value, const std::string& name,
                                        std::int64_t minimum, std::int64_t maximum);
LAVIX_API bool InspectorBool(const Json::TJsonObject& value, const std::string& name);
// An object with integer "R", "G", "B" (0..255) and optional "A".
LAVIX_API Types::TAlphaColor InspectorColor(const Json::TJsonObject& value, const std::string& name);

}  // namespace Kel::Utils
