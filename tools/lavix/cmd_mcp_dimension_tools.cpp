// The technical-drawing tools of `lavix mcp serve`: arcs, arrow lines,
// dimensions and dimension styles. Coordinates and lengths are in the
// drawing's current unit, angles in degrees (0 along +x, growing clockwise
// on the screen, as y grows downward).

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "cmd_mcp_tools.h"
#include "core/term_type.h"
#include "document/dim_style.h"
#include "items/lines/base_arc.h"
#include "items/lines/base_arrow_line.h"
#include "items/lines/base_dim.h"
#include "mcp_tool_support.h"

namespace Kel::Tool::Mcp {

namespace {

using Kel::Base::TLVXBaseItem;
using Kel::Base::TLVXBaseLabel;
using Kel::Base::TLVXDimStyle;
using Kel::Line::TKEDimType;
using Kel::Types::TKELPto;
using Kel::Types::TKELTermType;
using Kel::Types::TKELTextPos;

// Caption texts may be up to kMaxCaption characters long. Style names, number formats, prefixes
// and suffixes are capped at kMaxStyleText. kDegree turns degrees into radians, so 90 * kDegree is
// pi/2.
constexpr std::size_t kMaxCaption = 1000;
constexpr std::size_t kMaxStyleText = 100;
constexpr double kDegree = std::numbers::pi / 180.0;

// kKinds and kKindCodes are parallel lists: Named maps the client's name at index i to the code at
// index i, so both lists must keep the same order and length.
constexpr std::string_view kKinds[] = {"horizontal", "vertical",  "aligned",         "radius",
                                       "radius_outside", "diameter", "diameter_centre", "angle"};
constexpr std::string_view kKindCodes[] = {"dmtHorz",      "dmtVert",      "dmtAligned",   "dmtRadial1",
                                           "dmtRadial2",   "dmtDiameter1", "dmtDiameter2", "dmtAngle"};
// These are parallel to kTextPositionCodes for Named. StyleJson also indexes kTextPositions
// directly by the numeric value of a style's TKELTextPos, so this order must also follow the
// enum's own order.
constexpr std::string_view kTextPositions[] = {"above", "below", "middle", "middle_gap", "horizontal", "vertical"};
constexpr std::string_view kTextPositionCodes[] = {"tpAbove", "tpBelow", "tpMiddle", "tpMiddleRemove", "tpHorz",
                                                   "tpVert"};

// An absent key gives `fallback`. A given name goes through Named with the kHeads/kHeadCodes pair.
// StyleJson likewise indexes kHeads by the numeric value of TKELTermType.
TKELTermType Head(const TJsonValue& args, const char* key, TKELTermType fallback) {
    const auto name = OptionalString(args, key);
    return name ? Named<TKELTermType>(*name, kHeads, kHeadCodes, "head") : fallback;
}

// The value must be exactly two numbers. Each one is converted by Coordinate from the current unit
// into base units, and `what` names the value in any error.
TKELPto Point(const TLVXBaseLabel& label, const TJsonValue& value, const char* what) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        throw TBadArgument{std::string(what) + " must be [x, y] with two numbers"};
    return TKELPto(Coordinate(label, value[0].get<double>(), what), Coordinate(label, value[1].get<double>(), what));
}

// The JSON schema allows 2 or 3 points, but each dimension kind demands an exact count here: 3 for
// angle and 2 for all others. Each entry is checked and converted by Point.
std::vector<TKELPto> Points(const TLVXBaseLabel& label, const TJsonValue& args, std::size_t count) {
    const auto it = args.find("points");
    if (it == args.end() || !it->is_array() || it->size() != count)
        throw TBadArgument{"argument 'points' must hold " + std::to_string(count) + " points [x, y] for this kind"};
    std::vector<TKELPto> points;
    for (const auto& p : *it) points.push_back(Point(label, p, "each point"));
    return points;
}

// A length in the current unit as base units, refused when not positive.
std::int64_t Length(const TLVXBaseLabel& label, double value, const char* what) {
    const auto base = Coordinate(label, value, what);
    // The test is on the converted value, so a positive input that Coordinate turns into 0 or less
    // base units is refused too.
    if (base <= 0) throw TBadArgument{std::string("argument '") + what + "' must be above 0"};
    return base;
}

// Searches linearly over the 1-based style indices, up to and including GetDimStylesCount,
// comparing names exactly. The first match wins, and nullptr means no style has that name.
TLVXDimStyle* StyleNamed(TLVXBaseLabel& label, const std::string& name) {
    for (std::int32_t i = 1; i <= label.GetDimStylesCount(); ++i)
        if (label.GetDimStyle(i)->fName == name) return label.GetDimStyle(i);
    return nullptr;
}

// Sizes are held as thousandths and reported divided by 1000, so an fHeadSize of 2500 shows as
// 2.5. "active" compares addresses with the active style, not names.
TJsonValue StyleJson(const TLVXBaseLabel& label, const TLVXDimStyle& s) {
    return {{"name", s.fName},
            {"id", s.fID},
            {"active", label.GetActiveDimStyle() == &s},
            {"text_height", s.fFont.Height / 1000.0},
            {"head", std::string(kHeads[static_cast<std::size_t>(s.fHeadType)])},
            {"head_size", s.fHeadSize / 1000.0},
            {"extension_size", s.fExtSize / 1000.0},
            {"extension_gap", s.fExtGap / 1000.0},
            {"break", s.fDimBreak / 1000.0},
            {"text_position", std::string(kTextPositions[static_cast<std::size_t>(s.fTextPos)])},
            {"format", s.fFormat},
            {"prefix", s.fPrefix},
            {"suffix", s.fSuffix}};
}

// The side point of a linear dimension: `offset` away from the measured
// points, positive to the left when looking from the first to the second
// (above a horizontal, left of a vertical dimension).
TKELPto LinearSide(TKEDimType kind, const TKELPto& a, const TKELPto& b, std::int64_t offset) {
    // Horizontal: x is the truncated midpoint, and y is measured from the upper point (smaller y,
    // since y grows downward). For a=(0,100), b=(200,50) and offset 30 the result is (100, 20).
    // With offset -30 it is (100, 130), below the lower point.
    if (kind == TKEDimType::dmtHorz)
        return TKELPto(a.bX + (b.bX - a.bX) / 2, offset >= 0 ? std::min(a.bY, b.bY) - offset : std::max(a.bY, b.bY) - offset);
    // Vertical works the same way across x: a positive offset is measured left of the leftmost
    // point, a negative one right of the rightmost.
    if (kind == TKEDimType::dmtVert)
        return TKELPto(offset >= 0 ? std::min(a.bX, b.bX) - offset : std::max(a.bX, b.bX) - offset, a.bY + (b.bY - a.bY) / 2);
    // Aligned: the midpoint is moved by offset along the normal (dy, -dx)/length. For a=(0,0),
    // b=(100,0) and offset 20 the result is (50, -20), up on screen, which is left of the
    // direction a to b.
    const double dx = static_cast<double>(b.bX - a.bX), dy = static_cast<double>(b.bY - a.bY);
    const double length = std::hypot(dx, dy);
    // Only the aligned kind refuses equal points, since only it divides by the length. Horizontal
    // and vertical return a side point even then.
    if (length == 0) throw TBadArgument{"the two points of a dimension must differ"};
    const double o = static_cast<double>(offset);
    return TKELPto(a.bX + (b.bX - a.bX) / 2 + std::llround(dy / length * o),
                   a.bY + (b.bY - a.bY) / 2 - std::llround(dx / length * o));
}

}  // namespace

// Five tools are registered. Each handler validates and converts all of its arguments before
// calling label.BeginUpdate, so a rejected argument throws before any drawing change starts.
void RegisterDimensionTools(Kel::Mcp::TLVXMCPServer& server) {
    server.RegisterTool(
        "add_arc",
        "Adds a circular arc, either through three points (x1, y1) start, (x2, y2) between, (x3, y3) end, or by "
        "centre (cx, cy), radius and start and end angles in degrees (0 along +x, growing clockwise on the screen; "
        "clockwise says which way the arc runs). Current units.",
        Schema({{"x1", NumberProp("start x")},
                {"y1", NumberProp("start y")},
                {"x2", NumberProp("x of a point between")},
                {"y2", NumberProp("y of a point between")},
                {"x3", NumberProp("end x")},
                {"y3", NumberProp("end y")},
                {"cx", NumberProp("centre x")},
                {"cy", NumberProp("centre y")},
                {"radius", NumberProp("radius (> 0)")},
                {"start_angle", NumberProp("start angle, degrees")},
                {"end_angle", NumberProp("end angle, degrees")},
                {"clockwise", {{"type", "boolean"}, {"description", "runs with growing angle (default true)"}}},
                {"from_head", EnumProp(kHeads, "terminator at the start (default none)")},
                {"to_head", EnumProp(kHeads, "terminator at the end (default none)")}},
               {}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            // The accepted keys here must stay in step with the schema above.
            OnlyKnown(args, {"x1", "y1", "x2", "y2", "x3", "y3", "cx", "cy", "radius", "start_angle", "end_angle",
                             "clockwise", "from_head", "to_head"});
            // The presence of x1 alone selects the three-point form. Without x1 the centre form is
            // used, and cx, cy, radius and both angles are read through Number.
            const bool byPoints = args.contains("x1");
            const auto fromHead = Head(args, "from_head", TKELTermType::ttNone);
            const auto toHead = Head(args, "to_head", TKELTermType::ttNone);
            TLVXBaseItem* item = nullptr;
            if (byPoints) {
                // Mixing the two forms is refused, naming the first centre-form key found.
                for (const char* key : {"cx", "cy", "radius", "start_angle", "end_angle", "clockwise"})
                    if (args.contains(key)) throw TBadArgument{std::string("give three points or a centre, not both ('") + key + "')"};
                const auto x1 = Coordinate(label, Number(args, "x1"), "x1"), y1 = Coordinate(label, Number(args, "y1"), "y1");
                const auto x2 = Coordinate(label, Number(args, "x2"), "x2"), y2 = Coordinate(label, Number(args, "y2"), "y2");
                const auto x3 = Coordinate(label, Number(args, "x3"), "x3"), y3 = Coordinate(label, Number(args, "y3"), "y3");
                label.BeginUpdate();
                item = Host(label).NewArc(x1, y1, x2, y2, x3, y3);
            } else {
                const auto cx = Coordinate(label, Number(args, "cx"), "cx");
                const auto cy = Coordinate(label, Number(args, "cy"), "cy");
                const auto r = Length(label, Number(args, "radius"), "radius");
                // Angles arrive in degrees and are passed in radians: 180 becomes pi.
                const double start = Number(args, "start_angle") * kDegree;
                const double end = Number(args, "end_angle") * kDegree;
                // An omitted clockwise counts as true, i.e. the arc runs with growing angle.
                const bool clockwise = OptionalBool(args, "clockwise").value_or(true);
                label.BeginUpdate();
                item = Host(label).NewArcCentred(cx, cy, r, start, end, clockwise);
            }
            // Both constructors are expected to yield an arc, so the heads are set once after
            // either branch.
            auto* arc = dynamic_cast<Kel::Line::TLVXBaseArc*>(item);
            arc->SetFromType(fromHead);
            arc->SetToType(toHead);
            return Added(label, item, "arc");
        }));

    server.RegisterTool(
        "add_arrow_line",
        "Adds a straight line from (x1, y1) to (x2, y2) in current units with a head at each end and an optional "
        "caption: a text, or the line's own measured length.",
        Schema({{"x1", NumberProp("start x")},
                {"y1", NumberProp("start y")},
                {"x2", NumberProp("end x")},
                {"y2", NumberProp("end y")},
                {"from_head", EnumProp(kHeads, "head at the start (default none)")},
                {"to_head", EnumProp(kHeads, "head at the end (default filled_arrow)")},
                {"head_size", NumberProp("head size in millimetres on the paper (0.5 ... 50)")},
                {"text", TextProp("caption", kMaxCaption)},
                {"measure", {{"type", "boolean"}, {"description", "the caption shows the line's length"}}},
                {"text_position", EnumProp(kTextPositions, "where the caption sits (default above)")},
                {"font_size", NumberProp("caption height in millimetres (default 3.5)")}},
               {"x1", "y1", "x2", "y2"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"x1", "y1", "x2", "y2", "from_head", "to_head", "head_size", "text", "measure",
                             "text_position", "font_size"});
            const auto x1 = Coordinate(label, Number(args, "x1"), "x1"), y1 = Coordinate(label, Number(args, "y1"), "y1");
            const auto x2 = Coordinate(label, Number(args, "x2"), "x2"), y2 = Coordinate(label, Number(args, "y2"), "y2");
            const auto fromHead = Head(args, "from_head", TKELTermType::ttNone);
            // The defaults differ per end: no head at the start and a filled arrow (ttFillArrow)
            // at the end.
            const auto toHead = Head(args, "to_head", TKELTermType::ttFillArrow);
            const auto headSize = OptionalNumber(args, "head_size");
            // The negated inclusive test also refuses NaN. 0.5 and 50 pass, 0.49 fails.
            if (headSize && !(*headSize >= 0.5 && *headSize <= 50)) throw TBadArgument{"argument 'head_size' must be 0.5 ... 50"};
            const auto text = OptionalText(args, "text", kMaxCaption);
            const auto measure = OptionalBool(args, "measure");
            const auto position = OptionalString(args, "text_position");
            // Without text_position the caption goes above, and this is always set on the new line
            // below.
            const auto textPos = position ? Named<TKELTextPos>(*position, kTextPositions, kTextPositionCodes, "text position")
                                          : TKELTextPos::tpAbove;
            const auto fontSize = OptionalNumber(args, "font_size");
            // The 1 ... 100 range for font_size is enforced here although the schema does not
            // state it.
            if (fontSize && !(*fontSize >= 1 && *fontSize <= 100)) throw TBadArgument{"argument 'font_size' must be 1 ... 100"};
            label.BeginUpdate();
            auto* line = dynamic_cast<Kel::Line::TLVXBaseArrowLine*>(Host(label).NewArrowLine(x1, y1, x2, y2));
            line->SetFromType(fromHead);
            line->SetToType(toHead);
            // One head_size is applied to both ends alike.
            if (headSize) line->SetSizeFrom(static_cast<float>(*headSize)), line->SetSizeTo(static_cast<float>(*headSize));
            if (text) line->SetText(*text);
            // Measuring is only changed when the client gives it. Given together with text, both
            // settings are passed to the line.
            if (measure) line->SetTextMeasure(*measure);
            line->SetTextPos(textPos);
            if (fontSize) line->SetFontHeight(static_cast<float>(*fontSize));
            return Added(label, line, "arrow line");
        }));

    server.RegisterTool(
        "add_dimension",
        "Adds a dimension showing a measured value in the drawing's unit. points: for horizontal, vertical and "
        "aligned the two measured points, the dimension line running 'offset' away from them (positive: above, left, "
        "or left of the direction from the first point to the second); for radius, radius_outside, diameter and "
        "diameter_centre the centre and a point on the circle; for angle the vertex and a point on each leg, "
        "'offset' being the radius of the dimension arc. Current units.",
        Schema({{"kind", EnumProp(kKinds, "what is measured")},
                {"points", {{"type", "array"},
                            {"minItems", 2},
                            {"maxItems", 3},
                            {"items", {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 2}}}}},
                {"offset", NumberProp("distance of the dimension line (linear kinds) or arc radius (angle)")},
                {"style", TextProp("dimension style by name (default: the active one; see list_dim_styles)", kMaxStyleText)},
                {"text", TextProp("a caption to show instead of the measured value", kMaxCaption)}},
               {"kind", "points"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"kind", "points", "offset", "style", "text"});
            // The schema marks kind as required, but it is also checked here for clients that skip
            // schema validation.
            const auto kindName = OptionalString(args, "kind");
            if (!kindName) throw TBadArgument{"missing argument 'kind'"};
            const auto kind = Named<TKEDimType>(*kindName, kKinds, kKindCodes, "dimension kind");
            const auto styleName = OptionalText(args, "style", kMaxStyleText);
            // A named style must exist. Without a name the active style is used, and if there is
            // none the error shows an empty name.
            TLVXDimStyle* style = styleName ? StyleNamed(label, *styleName) : label.GetActiveDimStyle();
            if (!style) throw TBadArgument{"no dimension style '" + styleName.value_or("") + "' (see list_dim_styles)"};
            const auto text = OptionalText(args, "text", kMaxCaption);
            const auto offsetValue = OptionalNumber(args, "offset");
            // DrawScale converts the style's stored sizes into drawing units for the default
            // linear offset.
            const std::int64_t scale = label.DrawScale();
            TLVXBaseItem* item = nullptr;
            auto& host = Host(label);
            // Angle: points are the vertex and one point on each leg. The dimension arc is placed
            // on the angle's bisector at the given or default radius.
            if (kind == TKEDimType::dmtAngle) {
                const auto p = Points(label, args, 3);
                // The length of a leg is the distance from the vertex p[0] to q.
                auto leg = [&](const TKELPto& q) { return std::hypot(double(q.bX - p[0].bX), double(q.bY - p[0].bY)); };
                // Without offset, the radius is 0.6 of the shorter leg: legs of 100 and 50 give
                // 30.
                const double radius = offsetValue ? static_cast<double>(Length(label, *offsetValue, "offset"))
                                                  : 0.6 * std::min(leg(p[1]), leg(p[2]));
                if (leg(p[1]) == 0 || leg(p[2]) == 0) throw TBadArgument{"the legs of an angle must have some length"};
                // Adding the two unit leg vectors gives the bisector direction. For vertex (0,0)
                // and legs (100,0), (0,100) this gives (1,1) with bl of about 1.414. A radius of
                // 30 then puts the side point at (21,21).
                const double bx = (p[1].bX - p[0].bX) / leg(p[1]) + (p[2].bX - p[0].bX) / leg(p[2]);
                const double by = (p[1].bY - p[0].bY) / leg(p[1]) + (p[2].bY - p[0].bY) / leg(p[2]);
                const double bl = std::hypot(bx, by);
                // Opposite legs cancel to a near-zero vector with no usable direction. The negated
                // test also refuses NaN.
                if (!(bl > 1e-9)) throw TBadArgument{"the legs of an angle must not be opposite"};
                const TKELPto side(p[0].bX + std::llround(bx / bl * radius), p[0].bY + std::llround(by / bl * radius));
                label.BeginUpdate();
                // The vertex is passed twice, as the start of each leg, followed by each leg's far
                // point and then the side point.
                item = host.NewDimAng(p[0].bX, p[0].bY, p[1].bX, p[1].bY, p[0].bX, p[0].bY, p[2].bX, p[2].bY,
                                      side.bX, side.bY);
            } else if (kind == TKEDimType::dmtHorz || kind == TKEDimType::dmtVert || kind == TKEDimType::dmtAligned) {
                const auto p = Points(label, args, 2);
                // The default offset is the style's extension size minus its gap, times the draw
                // scale. For example, 5000 - 1000 with scale 2 gives 8000.
                const std::int64_t offset = offsetValue ? Coordinate(label, *offsetValue, "offset")
                                                        : (style->fExtSize - style->fExtGap) * scale;
                const TKELPto side = LinearSide(kind, p[0], p[1], offset);
                label.BeginUpdate();
                item = host.NewDimOfType(kind, p[0], p[1], side);
            } else {
                const auto p = Points(label, args, 2);
                if (offsetValue) throw TBadArgument{"'offset' is for linear and angle dimensions"};
                // The radius and direction are those of the second point seen from the centre.
                // Since y grows downward, (0,0) to (0,50) gives r 50 and angle pi/2, straight
                // below the centre.
                const double r = std::hypot(double(p[1].bX - p[0].bX), double(p[1].bY - p[0].bY));
                const double angle = std::atan2(double(p[1].bY - p[0].bY), double(p[1].bX - p[0].bX));
                const auto radius = static_cast<std::int64_t>(std::llround(r));
                label.BeginUpdate();
                // Only the four circle kinds reach here, so default handles dmtDiameter2.
                switch (kind) {
                    case TKEDimType::dmtRadial1: item = host.NewDimRad1(p[0].bX, p[0].bY, radius, angle); break;
                    case TKEDimType::dmtRadial2: item = host.NewDimRad2(p[0].bX, p[0].bY, radius, angle); break;
                    case TKEDimType::dmtDiameter1: item = host.NewDimDia1(p[0].bX, p[0].bY, radius, angle); break;
                    default: item = host.NewDimDia2(p[0].bX, p[0].bY, radius, angle); break;
                }
            }
            // The style is applied after creation for every kind. A given text replaces the
            // measured value by switching measuring off.
            auto* dim = dynamic_cast<Kel::Line::TLVXBaseDim*>(item);
            dim->SetDimStyle(style);
            if (text) {
                dim->SetText(*text);
                dim->SetTextMeasure(false);
            }
            TJsonValue result = Added(label, item, "dimension");
            // The caption actually displayed is returned, so the client sees the measured value
            // the style formatted.
            result["structuredContent"]["caption"] = dim->GetDisplayText();
            return result;
        }));

    server.RegisterTool(
        "list_dim_styles", "Lists the drawing's dimension styles and which one new dimensions take.",
        Schema(TJsonValue::object(), {}), Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            // This tool takes no arguments.
            OnlyKnown(args, {});
            TJsonValue styles = TJsonValue::array();
            std::string text;
            // Builds the structured list and a one-line summary such as "A, B (active)", marking
            // the style whose address matches the active one.
            for (std::int32_t i = 1; i <= label.GetDimStylesCount(); ++i) {
                const auto* style = label.GetDimStyle(i);
                styles.push_back(StyleJson(label, *style));
                text += (text.empty() ? "" : ", ") + style->fName + (label.GetActiveDimStyle() == style ? " (active)" : "");
            }
            return Structured("Dimension styles: " + text, {{"styles", styles}});
        }));

    server.RegisterTool(
        "set_dim_style",
        "Changes a dimension style, creating it when no style has the name, and redraws the dimensions that use "
        "it. Sizes are millimetres on the paper.",
        Schema({{"name", TextProp("style name", kMaxStyleText)},
                {"text_height", NumberProp("caption height, 0.8 ... 15")},
                {"head", EnumProp(kHeads, "head at the ends of the dimension line")},
                {"head_size", NumberProp("head size, 0.5 ... 10")},
                {"extension_size", NumberProp("extension line length, 2 ... 25")},
                {"extension_gap", NumberProp("extension lines reach past the dimension line by this")},
                {"break", NumberProp("gap between the measured point and its extension line, 0 ... 10")},
                {"text_position", EnumProp(kTextPositions, "where captions sit")},
                {"format", TextProp("number pattern such as 0.00 or #,##0.0", kMaxStyleText)},
                {"prefix", TextProp("text before the value (replaces R and the diameter sign)", kMaxStyleText)},
                {"suffix", TextProp("text after the value (replaces the degree sign)", kMaxStyleText)}},
               {"name"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"name", "text_height", "head", "head_size", "extension_size",
                             "extension_gap", "break", "text_position", "format", "prefix", "suffix"});
            const auto name = OptionalText(args, "name", kMaxStyleText);
            // Name is required and must not be empty. An absent name and "" fail alike.
            if (!name || name->empty()) throw TBadArgument{"argument 'name' must not be empty"};
            // Reads an optional size and refuses values outside the inclusive range, NaN included.
            // The error prints the bounds through std::to_string, so text_height 20 gives "must be
            // 0.800000 ... 15.000000".
            auto size = [&](const char* key, double low, double high) -> std::optional<float> {
                const auto v = OptionalNumber(args, key);
                if (v && !(*v >= low && *v <= high))
                    throw TBadArgument{std::string("argument '") + key + "' must be " + std::to_string(low) + " ... " +
                                       std::to_string(high)};
                return v ? std::optional<float>(static_cast<float>(*v)) : std::nullopt;
            };
            const auto textHeight = size("text_height", 0.8, 15);
            const auto headSize = size("head_size", 0.5, 10);
            const auto extSize = size("extension_size", 2, 25);
            // The 0 ... 15 bound for extension_gap is enforced here although the schema text does
            // not give it.
            const auto extGap = size("extension_gap", 0, 15);
            const auto brk = size("break", 0, 10);
            const auto headName = OptionalString(args, "head");
            const auto head = headName ? std::optional(Named<TKELTermType>(*headName, kHeads, kHeadCodes, "head")) : std::nullopt;
            const auto posName = OptionalString(args, "text_position");
            const auto pos = posName ? std::optional(Named<TKELTextPos>(*posName, kTextPositions, kTextPositionCodes, "text position"))
                                     : std::nullopt;
            const auto format = OptionalText(args, "format", kMaxStyleText);
            const auto prefix = OptionalText(args, "prefix", kMaxStyleText);
            const auto suffix = OptionalText(args, "suffix", kMaxStyleText);
            label.BeginUpdate();
            // The lookup happens after BeginUpdate, and an unknown name creates the style. Only
            // the settings given below change it; all others keep their current values.
            TLVXDimStyle* style = StyleNamed(label, *name);
            const bool created = style == nullptr;
            if (created) style = label.AddDimStyle(*name);
            if (textHeight) style->SetFontHeight(*textHeight);
            if (head) style->SetHeadType(*head);
            if (headSize) style->SetHeadSize(*headSize);
            if (extSize) style->SetExtSize(*extSize);
            if (extGap) style->SetExtGap(*extGap);
            if (brk) style->SetDimBreak(*brk);
            if (pos) style->SetTextPos(*pos);
            if (format) style->SetFormat(*format);
            if (prefix) style->SetPrefix(*prefix);
            if (suffix) style->SetSuffix(*suffix);
            // Each item is checked, and every dimension whose style is this very object is
            // rebuilt, so existing dimensions show the new settings.
            for (std::int32_t i = 1; i <= label.GetItemsCount(); ++i)
                if (auto* dim = dynamic_cast<Kel::Line::TLVXBaseDim*>(label.GetItem(i)); dim && dim->GetDimStyle() == style)
                    dim->Rebuild();
            // The drawing is flagged as modified, because style changes are made directly on the
            // style object.
            label.AddState(Kel::Types::TLavixState::lsModified);
            return Structured(std::string(created ? "Created" : "Changed") + " dimension style " + style->fName,
                              StyleJson(label, *style));
        }));
}

}  // namespace Kel::Tool::Mcp
