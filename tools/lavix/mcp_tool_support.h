#pragma once

// What every MCP tool handler of the tool needs: strict argument reading
// (a bad argument becomes a tool result flagged "isError", never a failed
// request), coordinates in the drawing's unit, and result shapes.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "document/base_label.h"
#include "host/host_document.h"
#include "mcp/mcp_server.h"

namespace Kel::Tool::Mcp {

using Kel::Mcp::TJsonValue;

// A bad argument: becomes a tool result flagged "isError".
struct TBadArgument {
    std::string message;
};

// An object schema that refuses properties it does not name.
TJsonValue Schema(TJsonValue properties, std::vector<std::string> required);
TJsonValue NumberProp(const char* description);

void OnlyKnown(const TJsonValue& args, std::initializer_list<const char*> known);
double Number(const TJsonValue& args, const char* key);
std::optional<double> OptionalNumber(const TJsonValue& args, const char* key);
std::optional<std::string> OptionalString(const TJsonValue& args, const char* key);
// A string of at most maxChars characters (code points); a longer one is
// refused before any work is done with it.
std::optional<std::string> OptionalText(const TJsonValue& args, const char* key, std::size_t maxChars);
// The same for an argument the call cannot do without.
std::string RequiredText(const TJsonValue& args, const char* key, std::size_t maxChars);
// A string property with its length limit, stated for the model too.
TJsonValue TextProp(const std::string& description, std::size_t maxChars);
std::optional<std::int64_t> OptionalInteger(const TJsonValue& args, const char* key);
std::optional<bool> OptionalBool(const TJsonValue& args, const char* key);
// A colour property ("#RRGGBB" or "#AARRGGBB") and its reading.
TJsonValue ColorProp(const char* description);
std::optional<Kel::Types::TAlphaColor> OptionalColor(const TJsonValue& args, const char* key);

// A coordinate in the document's unit, as base units within the range the
// host can hold exactly.
std::int64_t Coordinate(const Kel::Base::TLVXBaseLabel& label, double value, const char* what);
double InUnits(const Kel::Base::TLVXBaseLabel& label, std::int64_t base);

// A list of points [[x, y], ...] in the current unit, flattened to base
// units x0, y0, x1, y1, ...; refused unless it holds minPoints ... maxPoints.
std::vector<std::int64_t> PointList(const Kel::Base::TLVXBaseLabel& label, const TJsonValue& args, const char* key,
                                    std::size_t minPoints, std::size_t maxPoints);
TJsonValue PointListProp(const char* description, std::size_t minPoints);

// The outline of a drawn item, as every add_ tool of a line or a shape takes
// it: "color", "pen_width" (mm on the paper) and "dashed"; closed shapes
// also "fill_color" (without it they are not filled).
struct TLineStyle {
    std::optional<Kel::Types::TAlphaColor> color, fill;
    std::optional<double> penWidth;
    bool dashed = false;
    static TLineStyle Read(const TJsonValue& args);
    // Colour and pen width; the kinds apply dashes and fills themselves.
    void ApplyTo(Kel::Base::TLVXBaseItem& item) const;
};
TJsonValue LineStyleProps(TJsonValue props, bool closed);
inline constexpr std::initializer_list<const char*> kLineStyleKeys = {"color", "pen_width", "dashed"};
// OnlyKnown over the tool's own keys and the style keys.
void OnlyKnownWithStyle(const TJsonValue& args, std::initializer_list<const char*> own, bool closed);

// The item an "id" (string) or "index" (zero-based integer) argument names.
Kel::Base::TLVXBaseItem* ItemArgument(Kel::Base::TLVXBaseLabel& label, const TJsonValue& args);
// Their properties in a schema.
void AddItemSelectorProps(TJsonValue& props);
// index, id, kind, layer and bounds of an item.
TJsonValue ItemSummary(Kel::Base::TLVXBaseLabel& label, Kel::Base::TLVXBaseItem& item);

TJsonValue Structured(const std::string& text, TJsonValue structured);
TJsonValue Added(Kel::Base::TLVXBaseLabel& label, Kel::Base::TLVXBaseItem* item, const char* kind);
Kel::Host::THostLabel& Host(Kel::Base::TLVXBaseLabel& label);


// Terminator names a model may use, in the order of TKELTermType; the code
// names ("ttFillArrow") are accepted as well.
inline constexpr std::string_view kHeads[] = {"none",   "circle",        "filled_circle", "arrow",
                                       "filled_arrow", "square",  "filled_square", "rhombus",
                                       "filled_rhombus", "left_diagonal", "right_diagonal", "cross"};
inline constexpr std::string_view kHeadCodes[] = {"ttNone",       "ttCircle",      "ttFillCircle", "ttArrow",
                                           "ttFillArrow",  "ttSquare",      "ttFillSquare", "ttRhombus",
                                           "ttFillRhombus", "ttLeftDia",    "ttRightDia",   "ttCross"};

// The position of the name a model gave among `names` (or among `codes`,
// the code names, when given); anything else is a bad argument that lists
// the names.
template <std::size_t N>
std::size_t NameIndex(const std::string& value, const std::string_view (&names)[N], const char* what,
                      const std::string_view (*codes)[N] = nullptr) {
    for (std::size_t i = 0; i < N; ++i)
        if (value == names[i] || (codes && value == (*codes)[i])) return i;
    std::string known;
    for (auto name : names) known += (known.empty() ? "" : ", ") + std::string(name);
    throw TBadArgument{"unknown " + std::string(what) + " '" + value + "' (one of: " + known + ")"};
}

// The enumeration value a model named (by its name or its code name).
template <class E, std::size_t N>
E Named(const std::string& value, const std::string_view (&names)[N], const std::string_view (&codes)[N],
        const char* what) {
    return static_cast<E>(NameIndex(value, names, what, &codes));
}

// A string property limited to the names.
template <std::size_t N>
TJsonValue EnumProp(const std::string_view (&names)[N], const char* description) {
    TJsonValue values = TJsonValue::array();
    for (auto name : names) values.push_back(std::string(name));
    return {{"type", "string"}, {"enum", values}, {"description", description}};
}

// Runs a handler body; a bad argument or a refused operation is reported to
// the model instead of failing the request.
template <class Body>
Kel::Mcp::TMCPToolCall Tool(Body body) {
    return [body](Kel::Base::TLVXBaseLabel& label, const TJsonValue& args) -> TJsonValue {
        try {
            return body(label, args);
        } catch (const TBadArgument& e) {
            return Kel::Mcp::MakeTextContent("Error: " + e.message, true);
        } catch (const Kel::EKELError& e) {
            return Kel::Mcp::MakeTextContent(std::string("Error: ") + e.what(), true);
        } catch (const std::filesystem::filesystem_error& e) {
            // Its own text names the server's paths; its cause does not.
            return Kel::Mcp::MakeTextContent("Error: file system error: " + e.code().message(), true);
        }
    };
}

}  // namespace Kel::Tool::Mcp
