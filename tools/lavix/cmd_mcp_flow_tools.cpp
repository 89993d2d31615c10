// The flowchart tools of `lavix mcp serve`: shapes, links between them, and
// whole diagrams from Mermaid or PlantUML text.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cmd_mcp_tools.h"
#include "core/colors.h"
#include "core/item_kinds.h"
#include "diagrams/diagram_json.h"
#include "diagrams/diagram_parse.h"
#include "diagrams/mermaid_parser.h"
#include "document/base_item.h"
#include "document/layer.h"
#include "document/page_objects.h"
#include "items/flow/base_flow.h"
#include "items/links/base_link.h"
#include "host/diagram_loader.h"
#include "host/text_layout.h"
#include "host/text_measure_ft.h"
#include "mcp_tool_support.h"

namespace Kel::Tool::Mcp {

namespace {

using Kel::Base::TLVXBaseFlow;
using Kel::Base::TLVXBaseItem;
using Kel::Base::TLVXBaseLabel;
using Kel::F2d::TKELFlowType;
using Kel::F2d::TLVXBaseLink;
using Kel::Types::TKELinkType;
using Kel::Types::TKELTermType;

// Far beyond any shape's text or any diagram a person writes; a longer text
// is a tool error before any layout work starts.
constexpr std::size_t kMaxFlowText = 10000;
constexpr std::size_t kMaxDiagramText = 1000000;

// What the model may name, as the model would say it; the code names
// ("ftProcess", "ltDirLine", "ttFillArrow") are accepted as well.
constexpr std::string_view kShapes[] = {"terminator", "process",   "document",          "multi_document",
                                        "decision",   "data",      "database",          "predefined",
                                        "manual_input", "manual_operation", "preparation", "ellipse",
                                        "start",      "step",      "end"};
constexpr std::string_view kShapeCodes[] = {"ftTerminator",   "ftProcess",       "ftDocument",     "ftMultiDocument",
                                            "ftDecision",     "ftData",          "ftDatabase",     "ftPredefined",
                                            "ftManualInput",  "ftManualOperation", "ftPreparation", "ftEllipse",
                                            "ftStart",        "ftStep",          "ftEnd"};
constexpr std::string_view kRoutes[] = {"straight", "horizontal_first", "vertical_first", "step",
                                        "arc",      "curve",            "polyline",       "round_corner"};
constexpr std::string_view kRouteCodes[] = {"ltDirLine", "ltLeftRightTopBottom", "ltTopBottomLeftRight",
                                            "ltStepLineTwoPto", "ltArc", "ltCurve", "ltPolyline", "ltRoundCorner"};

// An item named by the id add_flow returned (or by its zero-based index).
TLVXBaseItem* TargetItem(TLVXBaseLabel& label, const TJsonValue& args, const char* key) {
    // Looks the item up in the label, either by the string id (through SearchItem) or by a
    // zero-based integer index. Any other JSON type, such as a float or a boolean, is refused. An
    // unknown id and an out-of-range index both end in the same "no such item" error.
    const auto it = args.find(key);
    if (it == args.end()) throw TBadArgument{std::string("missing argument '") + key + "'"};
    TLVXBaseItem* item = nullptr;
    if (it->is_string()) {
        item = label.SearchItem(it->get<std::string>());
    } else if (it->is_number_integer()) {
        // The tool counts from zero but GetItem is called with index + 1, so index 0 reaches
        // GetItem(1). The range check against GetItemsCount comes before the narrowing cast, so a
        // huge JSON integer fails the check instead of wrapping into a valid index.
        const auto index = it->get<std::int64_t>();
        if (index >= 0 && index < label.GetItemsCount()) item = label.GetItem(static_cast<std::int32_t>(index) + 1);
    } else {
        throw TBadArgument{std::string("argument '") + key + "' must be an item id or index"};
    }
    if (!item) throw TBadArgument{std::string("argument '") + key + "': no such item (see list_items)"};
    // Only items that implement IKELLink can be an end of a link; any other item is refused, and
    // the error names its kind.
    if (!dynamic_cast<Kel::Base::IKELLink*>(item))
        throw TBadArgument{std::string("argument '") + key + "': a " + Kel::Utils::NameItem(item->GetItemType()) +
                           " cannot carry links"};
    return item;
}

// The connection positions in the middle of the two sides that face each
// other: the sides across the larger of the horizontal and vertical gaps.
std::pair<std::int16_t, std::int16_t> FacingPositions(const TLVXBaseItem& from, const TLVXBaseItem& to) {
    // These are four of the 16 positions, which run clockwise from the top-left corner; each of
    // these four is the middle of one side.
    constexpr std::int16_t kTop = 3, kRight = 7, kBottom = 11, kLeft = 15;
    const auto a = from.CenterPoint();
    const auto b = to.CenterPoint();
    // The differences are taken in 64 bits and compared by absolute value. The larger gap picks
    // the axis, and a tie goes to the vertical sides.
    const std::int64_t dx = b.X - a.X;
    const std::int64_t dy = b.Y - a.Y;
    // For example, centres (0,0) and (100,30): |100| > |30| and dx >= 0, so the link runs from the
    // right side (7) to the left side (15).
    if (std::llabs(dx) > std::llabs(dy)) return dx >= 0 ? std::pair{kRight, kLeft} : std::pair{kLeft, kRight};
    // A target above the source has dy < 0 and gives top (3) to bottom (11). Coincident centres
    // have dx = dy = 0 and fall here as bottom (11) to top (3).
    return dy >= 0 ? std::pair{kBottom, kTop} : std::pair{kTop, kBottom};
}

// Returns an explicit connection position when one is given, or else the facing-side fallback. The
// range 1 ... 16 is checked here as well as in the schema, and anything outside it is an argument
// error.
std::int16_t Position(const TJsonValue& args, const char* key, std::int16_t fallback) {
    const auto value = OptionalInteger(args, key);
    if (!value) return fallback;
    if (*value < 1 || *value > 16) throw TBadArgument{std::string("argument '") + key + "' must be 1 ... 16"};
    return static_cast<std::int16_t>(*value);
}

}  // namespace

void RegisterFlowTools(Kel::Mcp::TLVXMCPServer& server) {
    server.RegisterTool(
        "add_flow",
        "Adds a flowchart shape with its top-left corner at (x, y) and the given size, in current units, with "
        "optional text inside. Returns the shape's id for add_link.",
        Schema({{"x", NumberProp("left")},
                {"y", NumberProp("top")},
                {"width", NumberProp("width (> 0)")},
                {"height", NumberProp("height (> 0)")},
                {"text", TextProp("text inside; \\n breaks a line", kMaxFlowText)},
                {"shape", EnumProp(kShapes, "outline (default process)")},
                {"fill_color", ColorProp("fill")},
                {"border_color", ColorProp("outline")},
                {"font_color", ColorProp("text colour")},
                {"font_size", NumberProp("text height in millimetres (default 5)")}},
               {"x", "y", "width", "height"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            // These names are the ten schema properties of add_flow; a property added to the
            // schema must be added here as well.
            OnlyKnown(args, {"x", "y", "width", "height", "text", "shape", "fill_color", "border_color", "font_color",
                             "font_size"});
            const auto x = Coordinate(label, Number(args, "x"), "x");
            const auto y = Coordinate(label, Number(args, "y"), "y");
            const double w = Number(args, "width");
            const double h = Number(args, "height");
            // The sizes are checked for being positive in the caller's numbers, before any unit
            // conversion, so zero and negative sizes fail with this message.
            if (w <= 0 || h <= 0) throw TBadArgument{"width and height must be greater than 0"};
            const auto width = Coordinate(label, w, "width");
            const auto height = Coordinate(label, h, "height");
            const auto shape = OptionalString(args, "shape");
            // Without a shape argument the outline is a process box.
            const auto type = shape ? Named<TKELFlowType>(*shape, kShapes, kShapeCodes, "shape") : TKELFlowType::ftProcess;
            const auto fill = OptionalColor(args, "fill_color");
            const auto border = OptionalColor(args, "border_color");
            const auto fontColor = OptionalColor(args, "font_color");
            const auto fontSize = OptionalNumber(args, "font_size");
            // font_size is accepted in the half-open range (0, 1000] millimetres.
            if (fontSize && (*fontSize <= 0 || *fontSize > 1000)) throw TBadArgument{"font_size must be 0 ... 1000 mm"};
            const auto text = OptionalText(args, "text", kMaxFlowText);

            // Every argument has been checked before this point. A TBadArgument thrown above
            // therefore leaves the drawing unchanged.
            label.BeginUpdate();
            auto& host = Host(label);
            auto* flow = dynamic_cast<TLVXBaseFlow*>(host.NewFlow(x, y, width, height, type));
            flow->SetHorzAlign(Kel::Types::TKELHorzAlign::haCenter);
            flow->SetVertAlign(Kel::Types::TKELVertAlign::vaCenter);
            // Giving a fill colour also turns filling on. Without fill_color, the filling is left
            // as NewFlow set it.
            if (fill) {
                flow->SetFilled(true);
                flow->SetBackColor(*fill);
            }
            if (border) flow->SetColor(*border);
            if (fontColor) flow->SetFontColor(*fontColor);
            // Millimetres are stored as thousandths, so the default 5 mm becomes 5000.
            if (fontSize) flow->SetBaseFontHeight(static_cast<std::int64_t>(*fontSize * 1000.0));
            if (text) {
                // Each bare LF becomes CR LF, and an LF that already follows a CR is copied as it
                // is. For example, "a\nb" becomes "a\r\nb", and "a\r\nb" stays the same because
                // crlf.back() is the '\r' just copied.
                std::string crlf;
                for (char c : *text) {
                    if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf += '\r';
                    crlf += c;
                }
                flow->SetText(crlf);
            }
            // The layout runs after the text, font size and alignment are set, so it measures the
            // final content. It runs even when there is no text.
            Kel::Host::LayoutFlowText(Kel::Host::DefaultTextMeasurer(), *flow);
            TJsonValue result = Added(label, flow, "flow shape");
            // in_id is the value that add_link hands to NewLink for each end of a link.
            result["structuredContent"]["in_id"] = flow->GetInID();
            return result;
        }));

    server.RegisterTool(
        "add_link",
        "Links two shapes made by add_flow (by their ids, or zero-based item indexes). Without positions the link "
        "joins the middles of the sides that face each other; positions 1 ... 16 run clockwise round a shape from "
        "its top-left corner (3 top, 7 right, 11 bottom, 15 left).",
        Schema({{"from", {{"type", {"string", "integer"}}, {"description", "id (or index) of the start shape"}}},
                {"to", {{"type", {"string", "integer"}}, {"description", "id (or index) of the end shape"}}},
                {"from_position", {{"type", "integer"}, {"minimum", 1}, {"maximum", 16}}},
                {"to_position", {{"type", "integer"}, {"minimum", 1}, {"maximum", 16}}},
                {"route", EnumProp(kRoutes, "routing style (default step)")},
                {"start_head", EnumProp(kHeads, "terminator at the start (default none)")},
                {"end_head", EnumProp(kHeads, "terminator at the end (default filled_arrow)")},
                {"dashed", {{"type", "boolean"}}},
                {"color", ColorProp("line colour")}},
               {"from", "to"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"from", "to", "from_position", "to_position", "route", "start_head", "end_head",
                             "dashed", "color"});
            TLVXBaseItem* from = TargetItem(label, args, "from");
            TLVXBaseItem* to = TargetItem(label, args, "to");
            // The two items are compared as pointers, so an id and an index that name the same
            // shape are also caught.
            if (from == to) throw TBadArgument{"a link needs two different shapes"};
            // The facing pair is computed even when both positions are given; it is only used for
            // the positions that are missing.
            const auto facing = FacingPositions(*from, *to);
            const auto fromPosition = Position(args, "from_position", facing.first);
            const auto toPosition = Position(args, "to_position", facing.second);
            const auto route = OptionalString(args, "route");
            const auto start = OptionalString(args, "start_head");
            const auto end = OptionalString(args, "end_head");
            // The defaults are a step route, no head at the start and a filled arrow at the end.
            const auto routeType =
                route ? Named<TKELinkType>(*route, kRoutes, kRouteCodes, "route") : TKELinkType::ltStepLineTwoPto;
            const auto startType = start ? Named<TKELTermType>(*start, kHeads, kHeadCodes, "head") : TKELTermType::ttNone;
            const auto endType = end ? Named<TKELTermType>(*end, kHeads, kHeadCodes, "head") : TKELTermType::ttFillArrow;
            const bool dashed = OptionalBool(args, "dashed").value_or(false);
            const auto color = OptionalColor(args, "color");

            // As in add_flow, nothing changes until every argument has passed its checks.
            label.BeginUpdate();
            auto* link = dynamic_cast<TLVXBaseLink*>(
                Host(label).NewLink(from->GetInID(), to->GetInID(), fromPosition, toPosition, routeType));
            link->SetFromType(startType);
            link->SetToType(endType);
            // An undashed link keeps the line type that NewLink gave it.
            if (dashed) link->SetLineType(Kel::Types::TKELineType::ii22);
            if (color) link->SetColor(*color);
            // The points are computed last, once the ends, route, heads and colour are all in
            // place.
            link->CalcLinkPoints(true);
            return Added(label, link, "link");
        }));

    server.RegisterTool(
        "load_diagram",
        "Lays a Mermaid or PlantUML diagram out as shapes and links (flowcharts, sequence diagrams, mind maps, "
        "state, class and other diagrams). It replaces the drawing unless append is true, which puts the diagram "
        "below the existing items. Reports what was created and any problems found in the text.",
        Schema({{"text", TextProp("the whole diagram text", kMaxDiagramText)},
                {"format", {{"type", "string"}, {"enum", {"auto", "mermaid", "plantuml"}}}},
                {"append", {{"type", "boolean"}, {"description", "keep the existing items (default false)"}}}},
               {"text"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"text", "format", "append"});
            // An absent text becomes empty, and the whitespace check below then rejects it.
            const std::string text = OptionalText(args, "text", kMaxDiagramText).value_or("");
            const std::string formatName = OptionalString(args, "format").value_or("auto");
            const bool append = OptionalBool(args, "append").value_or(false);
            using Kel::Diagramparsers::TKELDiagramFormat;
            TKELDiagramFormat format = TKELDiagramFormat::dgAuto;
            // Only the three names are accepted; any other string, including one in a different
            // case, is an error.
            if (formatName == "mermaid") {
                format = TKELDiagramFormat::dgMermaid;
            } else if (formatName == "plantuml") {
                format = TKELDiagramFormat::dgPlantUML;
            } else if (formatName != "auto") {
                throw TBadArgument{"argument 'format' must be auto, mermaid or plantuml"};
            }
            // Text that is empty, or only spaces, tabs, CRs and LFs, is refused before format
            // detection and parsing.
            if (text.find_first_not_of(" \t\r\n") == std::string::npos)
                throw TBadArgument{"argument 'text' holds no diagram"};
            // Detection can yield Mermaid, so the type check below also covers text whose format
            // was picked automatically.
            if (format == TKELDiagramFormat::dgAuto) format = Kel::Diagramparsers::KELDetectDiagramFormat(text);
            // PlantUML text is recognised by its start directive; Mermaid text
            // must name its type, or it is no diagram at all.
            if (format == TKELDiagramFormat::dgMermaid && !Kel::Diagramparsers::TLVXMermaidParser().DeclaresType(text))
                throw TBadArgument{"the text is not a diagram: Mermaid text names its type first (flowchart LR, "
                                   "sequenceDiagram, mindmap, ...) and PlantUML text starts with @startuml"};
            auto model = Kel::Diagramparsers::KELParseDiagram(text, format);
            // The diagnostics are taken from the "diagnostics" member of the model's JSON form,
            // and they are reported whether or not anything gets drawn.
            TJsonValue diagnostics = Kel::Diagramparsers::DiagramModelToJson(*model, format).Value().at("diagnostics");

            auto& host = Host(label);
            // When appending, the existing items are counted so that only the new ones are
            // reported. A replaced drawing starts from 0.
            const std::int32_t before = append ? label.GetItemsCount() : 0;
            bool loaded = false;
            label.BeginUpdate();
            if (append) {
                loaded = Kel::Host::LoadDiagramModel(host, *model);
            } else {
                // Laid out on a drawing of its own first: the drawing is only
                // replaced by a diagram that was built completely.
                Kel::Host::THostLabel diagram;
                loaded = Kel::Host::LoadDiagramModel(diagram, *model);
                // ReadBinary loads the built drawing's binary form into the served label in place
                // of what it held.
                if (loaded) host.ReadBinary(diagram.ToBinary());
            }
            // For example, 12 existing items and a diagram that adds 8 give 20 - 12 = 8. A failed
            // load reports 0.
            const std::int32_t created = loaded ? label.GetItemsCount() - before : 0;
            TJsonValue structured = {{"loaded", loaded}, {"items_created", created}, {"diagnostics", diagnostics}};
            std::string summary = loaded ? "Loaded the diagram: " + std::to_string(created) + (created == 1 ? " item" : " items") + " created"
                                         : std::string("Nothing to draw: the text gave no nodes or participants");
            if (!diagnostics.empty()) summary += "; " + std::to_string(diagnostics.size()) + " diagnostics";
            TJsonValue result = Structured(summary, std::move(structured));
            // A diagram with nothing to draw comes back as an error result that keeps its
            // diagnostics, rather than as a thrown argument error.
            if (!loaded) result["isError"] = true;
            return result;
        }));
}

}  // namespace Kel::Tool::Mcp
