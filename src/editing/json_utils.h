#pragma once

// The row builders of the property inspector: each group of properties
// becomes one or more JSON rows that the host renders as its panel (keys
// "Kind", "Type", "N", "H", then per property "Prop<i>", "P<i>", "C<i>",
// "Name<i>", "Value<i>" and the editor details). Pixel sizes are designed
// for 96 dpi and scaled to TJSONUtils::DPI.

#include <cstdint>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/export.h"
#include "editing/inspector_types.h"
#include "json/json.h"

namespace Kel::Utils {

// Property identifiers ("P") of the common groups, as UpdateProp takes them.
namespace InsProp {
inline constexpr std::int32_t kID = 1;
inline constexpr std::int32_t kLayer = 2;
inline constexpr std::int32_t kPenColor = 3;
inline constexpr std::int32_t kPenWidth = 4;
inline constexpr std::int32_t kX1 = 5;
inline constexpr std::int32_t kY1 = 6;
inline constexpr std::int32_t kX2 = 7;
inline constexpr std::int32_t kY2 = 8;
inline constexpr std::int32_t kBackColor = 9;
inline constexpr std::int32_t kFilled = 10;
inline constexpr std::int32_t kWidth = 11;
inline constexpr std::int32_t kHeight = 12;
inline constexpr std::int32_t kCenterX = 13;
inline constexpr std::int32_t kCenterY = 14;
inline constexpr std::int32_t kRadius = 15;
inline constexpr std::int32_t kRadiusX = 16;
inline constexpr std::int32_t kRadiusY = 17;
inline constexpr std::int32_t kAngle = 19;
inline constexpr std::int32_t kLineType = 20;
}  // namespace InsProp

// One row under construction.
class LAVIX_API TInspectorRow {
public:
    // kind 1 for a TKELInsTypeBase group, 2 for a TKELInsType group;
    // height in 96-dpi pixels.
    TInspectorRow(std::int32_t kind, std::int32_t type, std::int32_t height);
    TInspectorRow& Text(std::int32_t id, Types::TKELInsCol col, const std::string& name, const std::string& value);
    TInspectorRow& Memo(std::int32_t id, Types::TKELInsCol col, const std::string& name, const std::string& value);
    // A number shown with `unit` ("0.00 mm") and edited as "0.00".
    TInspectorRow& Float(std::int32_t id, Types::TKELInsCol col, const std::string& name, double value,
                         const std::string& unit, double increment, double minimum, double maximum);
    TInspectorRow& Int(std::int32_t id, Types::TKELInsCol col, const std::string& name, std::int64_t value,
                       std::int64_t minimum, std::int64_t maximum);
    TInspectorRow& Color(std::int32_t id, Types::TKELInsCol col, const std::string& name, Types::TAlphaColor value);
    TInspectorRow& Bool(std::int32_t id, Types::TKELInsCol col, const std::string& name, bool value);
    // An entry of a value list; the value is its position in the list.
    TInspectorRow& List(std::int32_t id, Types::TKELInsCol col, const std::string& name, std::int64_t value,
                        Types::TKEListProp list, std::int64_t count);
    void AppendTo(Json::TJsonArray& rows) const;

private:
    Json::TJsonObject& Next(Types::TKELInsProp prop, std::int32_t id, Types::TKELInsCol col, const std::string& name);
    Json::TJsonObject fRow;
    std::int32_t fCount = 0;
};

class LAVIX_API TJSONUtils {
public:
    // The host's resolution; 96 unless the host sets it.
    static std::int32_t DPI;

    // Index of the row with that "Kind" and "Type", or -1.
    static std::int32_t PosProp(const Json::TJsonArray& rows, std::int32_t kind, std::int32_t type);
    static bool NotPropExists(const Json::TJsonArray& rows, std::int32_t kind, std::int32_t type) {
        return PosProp(rows, kind, type) < 0;
    }
    static bool NotPropExists(const Json::TJsonArray& rows, Types::TKELInsTypeBase type) {
        return NotPropExists(rows, 1, static_cast<std::int32_t>(type));
    }
    static bool NotPropExists(const Json::TJsonArray& rows, Types::TKELInsType type) {
        return NotPropExists(rows, 2, static_cast<std::int32_t>(type));
    }
    // Colours as objects with integer "R", "G", "B", "A".
    static Json::TJsonObject SetColor(Types::TAlphaColor color);
    static Types::TAlphaColor GetColor(const Json::TJsonObject& color);

    // Builders of the common groups; lengths in the document's unit.
    static void AddPropID(Json::TJsonArray& rows, const std::string& id);
    static void AddPropLayer(Json::TJsonArray& rows, std::int32_t layerIndex, std::int32_t layerCount);
    static void AddPropBorder(Json::TJsonArray& rows, Types::TAlphaColor color, double penWidthMM);
    static void AddPropPoint(Json::TJsonArray& rows, double x, double y, const std::string& unit);
    static void AddPropTwoPoint(Json::TJsonArray& rows, double x1, double y1, double x2, double y2,
                                const std::string& unit);
    static void AddPropBack(Json::TJsonArray& rows, Types::TAlphaColor color, bool filled);
    static void AddPropWidthHeight(Json::TJsonArray& rows, double width, double height, const std::string& unit);
    static void AddPropCenter(Json::TJsonArray& rows, double x, double y, const std::string& unit);
    static void AddPropRadio(Json::TJsonArray& rows, double radius, const std::string& unit);
    static void AddPropRadios(Json::TJsonArray& rows, double radiusX, double radiusY, const std::string& unit);
    static void AddPropAngle(Json::TJsonArray& rows, std::int32_t angle);
    static void AddPropLine(Json::TJsonArray& rows, std::int32_t lineType);
};

// Largest coordinate and length, in the document's unit, the inspector
// accepts.
inline constexpr double kInspectorMaxLength = 1.0e6;

}  // namespace Kel::Utils
