// The shape tools of `lavix mcp serve`: rectangles, circles, ellipses,
// sectors, polygons and Bézier curves, each answered with the new item's id.
// Coordinates and lengths are in the drawing's current unit; angles in
// degrees from +x, growing clockwise on the screen (y grows downward), as
// add_arc takes them.

#include <cmath>
#include <string>

#include "cmd_mcp_tools.h"
#include "document/base_item.h"
#include "items/shapes/base_bezier.h"
#include "items/shapes/base_polygon.h"
#include "items/shapes/base_rectangle.h"
#include "items/shapes/base_round.h"
#include "mcp_tool_support.h"

namespace Kel::Tool::Mcp {

namespace {

using Kel::Base::TLVXBaseItem;
using Kel::Base::TLVXBaseLabel;
using Kel::Types::TKELineType;

// Registers six tools that each add one shape to the label: a rectangle, circle, ellipse, sector,
// polygon or cubic Bézier curve. Every handler follows the same order. It rejects unknown keys,
// converts coordinates to the drawing's base units through Coordinate, checks lengths with
// Positive, and reads the line style. Only then does it call BeginUpdate and create the item
// through Host(label). Styled then applies the style, adds a dash pattern when one is asked for,
// and returns the answer that Added builds for the new item. kMaxVertices caps the points of
// polygons and curves.
constexpr std::size_t kMaxVertices = 10000;

// A length in the current unit, above 0, as base units.
std::int64_t Positive(const TLVXBaseLabel& label, const TJsonValue& args, const char* key) {
    const double value = Number(args, key);
    // Written as !(value > 0) so that NaN is refused along with 0 and negative values.
    if (!(value > 0)) throw TBadArgument{std::string("argument '") + key + "' must be greater than 0"};
    const auto base = Coordinate(label, value, key);
    // A positive value that rounds to less than one base unit would produce a shape with no size,
    // so it is refused.
    if (base < 1) throw TBadArgument{std::string("argument '") + key + "' is below the drawing's precision"};
    return base;
}

// Style applied to a new item of a kind that has dashes.
template <class Kind>
TJsonValue Styled(TLVXBaseLabel& label, TLVXBaseItem* item, const TLineStyle& style, const char* name) {
    style.ApplyTo(*item);
    // The reference dynamic_cast throws std::bad_cast if the item is not of Kind. Each caller must
    // therefore name the class that its New... call creates.
    if (style.dashed) dynamic_cast<Kind&>(*item).SetLineType(TKELineType::ii22);
    return Added(label, item, name);
}

}  // namespace

void RegisterShapeTools(Kel::Mcp::TLVXMCPServer& server) {
    server.RegisterTool(
        "add_rectangle",
        "Adds a rectangle with its top-left corner at (x, y) and the given size, in current units, optionally with "
        "rounded corners. Returns its id.",
        Schema(LineStyleProps({{"x", NumberProp("left")},
                               {"y", NumberProp("top")},
                               {"width", NumberProp("width (> 0)")},
                               {"height", NumberProp("height (> 0)")},
                               {"corner_radius", NumberProp("corner radius (>= 0, at most half the height)")}},
                              true),
               {"x", "y", "width", "height"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnownWithStyle(args, {"x", "y", "width", "height", "corner_radius"}, true);
            const auto x = Coordinate(label, Number(args, "x"), "x");
            const auto y = Coordinate(label, Number(args, "y"), "y");
            const auto w = Positive(label, args, "width");
            const auto h = Positive(label, args, "height");
            const auto radius = OptionalNumber(args, "corner_radius");
            // The radius is converted to base units and compared with half the height, which uses
            // integer division. For example, a height of 1001 base units allows a radius of up to
            // 500.
            if (radius && (*radius < 0 || Coordinate(label, *radius, "corner_radius") > h / 2))
                throw TBadArgument{"corner_radius must be 0 ... half the height"};
            const TLineStyle style = TLineStyle::Read(args);
            label.BeginUpdate();
            auto* item = Host(label).NewRectangle(x, y, w, h);
            // This cast relies on NewRectangle returning a TLVXBaseRectangle, the same type Styled
            // casts to below.
            if (radius) dynamic_cast<Kel::Base::TLVXBaseRectangle&>(*item).SetRadio(static_cast<float>(*radius));
            return Styled<Kel::Base::TLVXBaseRectangle>(label, item, style, "rectangle");
        }));

    server.RegisterTool(
        "add_circle", "Adds a circle with centre (cx, cy) and a radius, in current units. Returns its id.",
        Schema(LineStyleProps({{"cx", NumberProp("centre x")}, {"cy", NumberProp("centre y")}, {"radius", NumberProp("radius (> 0)")}},
                              true),
               {"cx", "cy", "radius"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnownWithStyle(args, {"cx", "cy", "radius"}, true);
            const auto cx = Coordinate(label, Number(args, "cx"), "cx");
            const auto cy = Coordinate(label, Number(args, "cy"), "cy");
            const auto r = Positive(label, args, "radius");
            const TLineStyle style = TLineStyle::Read(args);
            label.BeginUpdate();
            return Styled<Kel::Base::TLVXBaseRound>(label, Host(label).NewCircle(cx, cy, r), style, "circle");
        }));

    server.RegisterTool(
        "add_ellipse",
        "Adds an ellipse with centre (cx, cy) and the horizontal and vertical radii, in current units. Returns its id.",
        Schema(LineStyleProps({{"cx", NumberProp("centre x")},
                               {"cy", NumberProp("centre y")},
                               {"radius_x", NumberProp("horizontal radius (> 0)")},
                               {"radius_y", NumberProp("vertical radius (> 0)")}},
                              true),
               {"cx", "cy", "radius_x", "radius_y"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnownWithStyle(args, {"cx", "cy", "radius_x", "radius_y"}, true);
            const auto cx = Coordinate(label, Number(args, "cx"), "cx");
            const auto cy = Coordinate(label, Number(args, "cy"), "cy");
            const auto rx = Positive(label, args, "radius_x");
            const auto ry = Positive(label, args, "radius_y");
            const TLineStyle style = TLineStyle::Read(args);
            label.BeginUpdate();
            return Styled<Kel::Base::TLVXBaseRound>(label, Host(label).NewEllipse(cx, cy, rx, ry), style, "ellipse");
        }));

    server.RegisterTool(
        "add_sector",
        "Adds a circle sector (a pie slice) with centre (cx, cy) and a radius in current units, from start_angle "
        "through sweep_angle degrees (0 along +x, growing clockwise on the screen). Returns its id.",
        Schema(LineStyleProps({{"cx", NumberProp("centre x")},
                               {"cy", NumberProp("centre y")},
                               {"radius", NumberProp("radius (> 0)")},
                               {"start_angle", {{"type", "number"}, {"minimum", -359}, {"maximum", 360}, {"description", "degrees"}}},
                               {"sweep_angle", {{"type", "number"}, {"exclusiveMinimum", 0}, {"maximum", 360}, {"description", "degrees"}}}},
                              true),
               {"cx", "cy", "radius", "start_angle", "sweep_angle"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnownWithStyle(args, {"cx", "cy", "radius", "start_angle", "sweep_angle"}, true);
            const auto cx = Coordinate(label, Number(args, "cx"), "cx");
            const auto cy = Coordinate(label, Number(args, "cy"), "cy");
            const auto r = Positive(label, args, "radius");
            const double start = Number(args, "start_angle");
            const double sweep = Number(args, "sweep_angle");
            // The schema bounds are checked again here, and the negated form also refuses NaN. The
            // sweep must fit in one turn together with the size of the start. For example, start
            // -90 with sweep 270 gives 360 and is accepted, while start 90 with sweep 300 gives
            // 390 and is refused.
            if (!(start >= -359 && start <= 360)) throw TBadArgument{"start_angle must be -359 ... 360"};
            // The item keeps start and sweep within one turn together.
            if (!(sweep > 0 && sweep + std::abs(start) <= 360))
                throw TBadArgument{"sweep_angle must be above 0 and at most 360 minus the size of start_angle"};
            const TLineStyle style = TLineStyle::Read(args);
            label.BeginUpdate();
            auto* item = Host(label).NewSector(cx, cy, r, static_cast<float>(start), static_cast<float>(sweep));
            return Styled<Kel::Base::TLVXBaseRound>(label, item, style, "sector");
        }));

    server.RegisterTool(
        "add_polygon", "Adds a closed polygon through at least three points [[x, y], ...], in current units. Returns its id.",
        Schema(LineStyleProps({{"points", PointListProp("the vertices", 3)}}, true), {"points"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnownWithStyle(args, {"points"}, true);
            // The points come back flat, as x and y values in turn, so three points make six
            // values.
            const auto flat = PointList(label, args, "points", 3, kMaxVertices);
            const TLineStyle style = TLineStyle::Read(args);
            label.BeginUpdate();
            // The count passed is flat.size() - 1, the last index into flat. For three points that
            // is 5.
            auto* item = Host(label).NewPolygon(flat.data(), static_cast<std::int32_t>(flat.size() - 1));
            return Styled<Kel::Base::TLVXBasePolygon>(label, item, style, "polygon");
        }));

    server.RegisterTool(
        "add_bezier",
        "Adds a cubic Bézier curve: points holds the start point, then for each segment two control points and its "
        "end point (1 + 3n points, n >= 1), in current units. Returns its id.",
        Schema(LineStyleProps({{"points", PointListProp("start, then control, control, end per segment", 4)}}, true),
               {"points"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnownWithStyle(args, {"points"}, true);
            const auto flat = PointList(label, args, "points", 4, kMaxVertices);
            // The point count is flat.size() / 2, and after the start point the rest must come in
            // threes. For example, 4 or 7 points pass, while 5 points leave 4 % 3 = 1 and are
            // refused.
            if ((flat.size() / 2 - 1) % 3 != 0)
                throw TBadArgument{"a Bézier curve needs 1 + 3n points (start, then control, control, end per segment)"};
            const TLineStyle style = TLineStyle::Read(args);
            label.BeginUpdate();
            // The count is passed as for the polygon: for 4 points, the 8 values give 7.
            auto* item = Host(label).NewBezier(flat.data(), static_cast<std::int32_t>(flat.size() - 1));
            return Styled<Kel::Base::TLVXBaseBezier>(label, item, style, "Bézier curve");
        }));
}

}  // namespace Kel::Tool::Mcp
