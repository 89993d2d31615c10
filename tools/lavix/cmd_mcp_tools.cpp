/*
 * Registers the drawing, update, line, polyline, deletion and file tools of the MCP server, then
 * every other tool group. It defines the two file helpers those groups share through TFileAccess:
 * InsideFolder and WithFile. InsideFolder turns a model-given relative path into a canonical path
 * that must lie strictly inside the configured files folder. WithFile rewrites file errors so they
 * show that relative path instead of the server's absolute path. Each tool checks its arguments
 * before calling BeginUpdate, so a refused call leaves the drawing unchanged.
 */
#include "cmd_mcp_tools.h"

#include <cmath>
#include <limits>
#include <filesystem>
#include <set>
#include <vector>

#include "core/errors.h"
#include "core/item_kinds.h"
#include "core/units.h"
#include "document/base_item.h"
#include "document/layer.h"
#include "document/measure.h"
#include "host/drawing_summary.h"
#include "host/host_document.h"
#include "items/lines/base_line.h"
#include "items/lines/base_polyline.h"
#include "mcp_tool_support.h"

namespace Kel::Tool::Mcp {

namespace {

using Kel::Base::TLVXBaseLabel;
using Kel::Mcp::MakeTextContent;
namespace fs = std::filesystem;

// Reports mode, units, counts and sizes. The measure's width and height fields are divided by 1000
// to give the millimetre values.
TJsonValue DrawingInfo(TLVXBaseLabel& label) {
    const auto& m = label.Measure();
    TJsonValue paper = {{"label_width_mm", m.fWidth / 1000.0},
                        {"label_height_mm", m.fHeight / 1000.0},
                        {"paper_width_mm", m.fPaperWidth / 1000.0},
                        {"paper_height_mm", m.fPaperHeight / 1000.0},
                        {"draw_scale", label.DrawScale()}};
    return {{"units", Kel::Host::UnitName(label.GetUnits())},
            {"editor_mode", Kel::Host::ModeName(label.GetEditorMode())},
            {"items_count", label.GetItemsCount()},
            {"layers_count", label.GetLayersCount()},
            {"selection_count", label.GetSelectionCount()},
            {"paper", std::move(paper)}};
}

// Longer names than any file system takes are refused before they reach one.
constexpr std::size_t kMaxPathBytes = 1024;
// Limit on each single name between separators, checked separately from the whole path's length.
constexpr std::size_t kMaxNameBytes = 255;

// A path given by the model, resolved inside the files folder or refused.
fs::path InsideFolder(const TToolOptions& options, const std::string& relative) {
    // The checks run from cheapest to costliest, and all of them come before the file system is
    // asked anything.
    if (!options.filesDir) throw TBadArgument{"file access is disabled (the server was started without --files-dir)"};
    if (relative.empty()) throw TBadArgument{"argument 'path' must not be empty"};
    // A NUL would end the name early at the system's door ("ok.json\0/../x"
    // opens ok.json); other control characters have no place in a name.
    for (unsigned char c : relative)
        if (c < 0x20 || c == 0x7F) throw TBadArgument{"path must not contain control characters"};
    if (relative.size() > kMaxPathBytes)
        throw TBadArgument{"path is longer than " + std::to_string(kMaxPathBytes) + " bytes"};
    const fs::path given(relative);
    // Iterating a path yields its parts one by one, so each directory or file name is measured on
    // its own.
    for (const auto& part : given)
        if (part.native().size() > kMaxNameBytes)
            throw TBadArgument{"a name in the path is longer than " + std::to_string(kMaxNameBytes) + " bytes"};
    // Absolute paths, and paths with a drive or root, are refused outright rather than joined to
    // the folder.
    if (given.is_absolute() || given.has_root_name() || given.has_root_directory())
        throw TBadArgument{"path must be relative to the files folder"};
    std::error_code error;
    // weakly_canonical removes "." and ".." and follows links in the parts that exist, so the
    // comparison below works on the real location. An error in the first call skips the second.
    const fs::path root = fs::weakly_canonical(fs::absolute(*options.filesDir), error);
    const fs::path target = error ? fs::path() : fs::weakly_canonical(root / given, error);
    if (error) throw TBadArgument{"path cannot be used: " + error.message()};
    // The target must begin with every part of the root: with root /srv/files, "../x" resolves to
    // /srv/x, differs at "files" and is refused. The test on empty parts stops at an empty last
    // part of the root.
    auto r = root.begin();
    auto t = target.begin();
    for (; r != root.end() && !r->empty(); ++r, ++t)
        if (t == target.end() || *r != *t) throw TBadArgument{"path leaves the files folder"};
    // A path such as "." or "a/.." resolves to the root itself and is refused, since it names no
    // file.
    if (t == target.end()) throw TBadArgument{"path names the files folder itself"};
    return target;
}

// Runs a file operation on `target`; its errors name the file as the model
// gave it, never by the server's absolute path.
template <class Operation>
void WithFile(const fs::path& target, const std::string& given, Operation operation) {
    // Only EKELError is translated; any other exception passes through unchanged.
    try {
        operation();
    } catch (const Kel::EKELError& e) {
        std::string message = e.what();
        const std::string absolute = target.string();
        // The full path is replaced first: "cannot open /srv/files/out/a.json" with given
        // "out/a.json" becomes "cannot open out/a.json". Doing the folder first would break the
        // full path apart before it could be matched.
        for (std::size_t at = message.find(absolute); at != std::string::npos; at = message.find(absolute, at))
            message.replace(at, absolute.size(), given);
        // Any remaining mention of the target's folder becomes ".". An empty folder is skipped,
        // since every search would match it.
        const std::string folder = target.parent_path().string();
        for (std::size_t at = message.find(folder); !folder.empty() && at != std::string::npos;
             at = message.find(folder, at))
            message.replace(at, folder.size(), ".");
        throw TBadArgument{message};
    }
}

// Chooses JSON when the file name's format is JSON; any other name is saved in the binary format.
Kel::Types::TKELExt ExtensionFormat(const fs::path& path) {
    const auto format = Kel::Host::FormatOfFileName(path.string());
    return format == Kel::Host::TDrawingFormat::dfJson ? Kel::Types::TKELExt::lfJSON : Kel::Types::TKELExt::lfBin;
}

}  // namespace

void RegisterStarterTools(Kel::Mcp::TLVXMCPServer& server, const TToolOptions& options) {
    // Schema for tools without arguments; OnlyKnown with an empty list then refuses any key.
    const TJsonValue none = Schema(TJsonValue::object(), {});

    server.RegisterTool("get_drawing_info", "The drawing's mode, units, counts and paper.", none,
                        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
                            OnlyKnown(args, {});
                            TJsonValue info = DrawingInfo(label);
                            // The text part carries the same JSON as the structured part.
                            return Structured(info.dump(), info);
                        }));

    server.RegisterTool(
        "setup_drawing",
        "Sets the editor mode (labelling, flowchart, drawing, interactive), the units (mm, inch, cm; dm, m, ft, yd "
        "only in drawing and interactive modes), in drawing mode the draw_scale N of 1:N, and the label and paper "
        "sizes (in the units set).",
        Schema({{"mode", {{"type", "string"}, {"enum", {"labelling", "flowchart", "drawing", "interactive"}}}},
                {"units", {{"type", "string"}, {"enum", {"mm", "inch", "cm", "dm", "m", "ft", "yd"}}}},
                {"draw_scale", {{"type", "integer"}, {"minimum", 1}}},
                {"label_width", NumberProp("width of the label (the drawing area), in the units set")},
                {"label_height", NumberProp("height of the label (the drawing area), in the units set")},
                {"paper_width", NumberProp("width of the paper, in the units set")},
                {"paper_height", NumberProp("height of the paper, in the units set")}},
               {}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"mode", "units", "draw_scale", "label_width", "label_height", "paper_width",
                             "paper_height"});
            // The four sizes are read and checked as positive first; the negated test also rejects
            // NaN.
            std::optional<double> sizes[4];
            const char* sizeKeys[4] = {"label_width", "label_height", "paper_width", "paper_height"};
            for (int i = 0; i < 4; ++i) {
                sizes[i] = OptionalNumber(args, sizeKeys[i]);
                if (sizes[i] && !(*sizes[i] > 0)) throw TBadArgument{std::string(sizeKeys[i]) + " must be greater than 0"};
            }
            // Start from the current mode and units, so an omitted key keeps its present value and
            // the checks below use the resulting pair.
            auto mode = label.GetEditorMode();
            auto units = label.GetUnits();
            if (auto name = OptionalString(args, "mode")) {
                const auto parsed = Kel::Host::ModeFromName(*name);
                if (!parsed) throw TBadArgument{"unknown mode '" + *name + "'"};
                mode = *parsed;
            }
            if (auto name = OptionalString(args, "units")) {
                const auto parsed = Kel::Host::UnitFromName(*name);
                if (!parsed) throw TBadArgument{"unknown units '" + *name + "'"};
                units = *parsed;
            }
            const bool drawing = mode == Kel::Types::TKELEditorMode::emDrawing ||
                                 mode == Kel::Types::TKELEditorMode::emInteractive;
            using Kel::Types::TKELUnits;
            // Units beyond mm, inch and cm are allowed only when the resulting mode is drawing or
            // interactive; the mode being set in the same call counts.
            if (!drawing && (units == TKELUnits::unDM || units == TKELUnits::unM || units == TKELUnits::unFt ||
                             units == TKELUnits::unYd))
                throw TBadArgument{"units " + Kel::Host::UnitName(units) +
                                   " are only available in drawing and interactive modes"};
            std::optional<std::int64_t> scale;
            // draw_scale is read as raw JSON because it must be an integer: 2.5 and 0 are both
            // refused.
            if (const auto it = args.find("draw_scale"); it != args.end()) {
                if (!it->is_number_integer() || it->get<std::int64_t>() < 1)
                    throw TBadArgument{"argument 'draw_scale' must be an integer of at least 1"};
                // Unlike the units check, only drawing mode accepts a scale; interactive mode does
                // not.
                if (mode != Kel::Types::TKELEditorMode::emDrawing)
                    throw TBadArgument{"draw_scale applies only in drawing mode"};
                if (it->get<std::int64_t>() > label.Measure().MaxDrawScale())
                    throw TBadArgument{"draw_scale is above 1:" + std::to_string(label.Measure().MaxDrawScale())};
                scale = it->get<std::int64_t>();
            }
            // Sizes are given in the units being set; each is checked against
            // the range a drawing can hold before anything changes.
            const std::int64_t kMaxSize = std::numeric_limits<std::int32_t>::max();
            for (int i = 0; i < 4; ++i) {
                if (!sizes[i]) continue;
                // Each size is converted with the new units' factor f and must give a base value
                // from 1 to 2147483647, so that it fits a 32-bit integer.
                const double base = *sizes[i] * static_cast<double>(Kel::Utils::UnitFactor(units));
                if (!(base >= 1 && base <= static_cast<double>(kMaxSize)))
                    throw TBadArgument{std::string(sizeKeys[i]) + " is out of range"};
            }
            // This is the first change; every check above has already passed.
            label.BeginUpdate();
            label.SetEditorMode(mode);
            // The units are set before the sizes, since the sizes are given in the units being
            // set.
            label.SetUnits(units);
            if (scale) label.Measure().SetDrawScale(*scale);
            auto& measure = label.Measure();
            if (sizes[0]) measure.SetWidth(static_cast<float>(*sizes[0]));
            if (sizes[1]) measure.SetHeight(static_cast<float>(*sizes[1]));
            if (sizes[2]) measure.SetPaperWidth(static_cast<float>(*sizes[2]));
            if (sizes[3]) measure.SetPaperHeight(static_cast<float>(*sizes[3]));
            TJsonValue info = DrawingInfo(label);
            return Structured(info.dump(), info);
        }));

    server.RegisterTool("list_items", "Every item with its zero-based index, id, kind and bounds in current units.",
                        none, Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
                            OnlyKnown(args, {});
                            TJsonValue items = TJsonValue::array();
                            // The listed index runs from zero while GetItem counts from one, hence
                            // i + 1.
                            for (int i = 0; i < label.GetItemsCount(); ++i) items.push_back(ItemSummary(label, *label.GetItem(i + 1)));
                            TJsonValue listed = {{"items", std::move(items)}};
                            return Structured(listed.dump(), listed);
                        }));

    server.RegisterTool("begin_update", "Starts a batch of changes; always pair with end_update.", none,
                        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
                            OnlyKnown(args, {});
                            // Opens a batch that the end_update tool closes; the changing tools in
                            // this file also call BeginUpdate before they change anything.
                            label.BeginUpdate();
                            return MakeTextContent("Update started", false);
                        }));
    server.RegisterTool("end_update", "Ends a batch of changes started with begin_update.", none,
                        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
                            OnlyKnown(args, {});
                            // Closing the batch is followed by a refresh of the drawing.
                            label.EndUpdate();
                            label.Refresh();
                            return MakeTextContent("Update ended", false);
                        }));

    server.RegisterTool(
        "add_line", "Adds a straight line from (x1, y1) to (x2, y2), in current units. Returns its id.",
        Schema(LineStyleProps({{"x1", NumberProp("start x")},
                               {"y1", NumberProp("start y")},
                               {"x2", NumberProp("end x")},
                               {"y2", NumberProp("end y")}},
                              false),
               {"x1", "y1", "x2", "y2"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnownWithStyle(args, {"x1", "y1", "x2", "y2"}, false);
            const auto x1 = Coordinate(label, Number(args, "x1"), "x1");
            const auto y1 = Coordinate(label, Number(args, "y1"), "y1");
            const auto x2 = Coordinate(label, Number(args, "x2"), "x2");
            const auto y2 = Coordinate(label, Number(args, "y2"), "y2");
            // All coordinates and the style are read before BeginUpdate, so a bad argument adds
            // nothing.
            const TLineStyle style = TLineStyle::Read(args);
            label.BeginUpdate();
            auto* line = Host(label).NewLine(x1, y1, x2, y2);
            style.ApplyTo(*line);
            // The dashed style is applied as line type ii22 on the concrete line class, after the
            // shared style.
            if (style.dashed) dynamic_cast<Kel::Base::TLVXBaseLine&>(*line).SetLineType(Kel::Types::TKELineType::ii22);
            return Added(label, line, "line");
        }));

    server.RegisterTool(
        "add_polyline", "Adds an open polyline through at least two points [[x, y], ...], in current units. Returns its id.",
        Schema(LineStyleProps({{"points", PointListProp("the vertices in order", 2)}}, false), {"points"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnownWithStyle(args, {"points"}, false);
            // The point list is converted into the drawing's units as one flat array; it must hold
            // from 2 to 100000 points.
            const auto flat = PointList(label, args, "points", 2, 100000);
            const TLineStyle style = TLineStyle::Read(args);
            label.BeginUpdate();
            auto* item = Host(label).NewPolyLine(flat.data(), static_cast<std::int32_t>(flat.size() - 1));
            style.ApplyTo(*item);
            if (style.dashed) dynamic_cast<Kel::Base::TLVXBasePolyLine&>(*item).SetLineType(Kel::Types::TKELineType::ii22);
            return Added(label, item, "polyline");
        }));

    {
        TJsonValue selector = TJsonValue::object();
        AddItemSelectorProps(selector);
        server.RegisterTool("delete_item", "Deletes the item named by its id or its zero-based index (see list_items).",
                            Schema(selector, {}), Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
                                OnlyKnown(args, {"id", "index"});
                                // ItemArgument resolves the item from either its id or its
                                // zero-based index.
                                auto* item = ItemArgument(label, args);
                                // The id is copied before deletion, since the item is gone
                                // afterwards.
                                const std::string id = item->GetID();
                                label.BeginUpdate();
                                label.DeleteItem(item, true);
                                return MakeTextContent("Deleted item " + id, false);
                            }));
    }

    server.RegisterTool("clear_drawing", "Removes every item of the drawing.", none,
                        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
                            OnlyKnown(args, {});
                            label.BeginUpdate();
                            // Clears the items and the selection together, so no selection refers
                            // to removed items.
                            label.Clear(Kel::Types::TKELClears{Kel::Types::TKELClear::cleItems,
                                                               Kel::Types::TKELClear::cleSelection},
                                        true);
                            return MakeTextContent("Drawing cleared", false);
                        }));

    const TJsonValue pathSchema =
        Schema({{"path", {{"type", "string"}, {"description", "file name (.json or .lvx) inside the files folder"}}}},
               {"path"});
    server.RegisterTool("save_drawing", "Saves the drawing to a .json or .lvx file inside the server's files folder.",
                        pathSchema, Tool([options](TLVXBaseLabel& label, const TJsonValue& args) {
                            OnlyKnown(args, {"path"});
                            // A missing path becomes "", so it reaches InsideFolder's empty-path
                            // message.
                            const std::string given = OptionalString(args, "path").value_or("");
                            const fs::path target = InsideFolder(options, given);
                            // The file's format is chosen from its extension; errors name the path
                            // as given.
                            WithFile(target, given, [&] { label.SaveToFile(target.string(), ExtensionFormat(target)); });
                            return MakeTextContent("Saved " + target.filename().string(), false);
                        }));
    server.RegisterTool("load_drawing",
                        "Replaces the drawing by a .json or .lvx file from the server's files folder.", pathSchema,
                        Tool([options](TLVXBaseLabel& label, const TJsonValue& args) {
                            OnlyKnown(args, {"path"});
                            const std::string given = OptionalString(args, "path").value_or("");
                            const fs::path source = InsideFolder(options, given);
                            ExtensionFormat(source);
                            std::error_code error;
                            // A missing file, or a folder, is refused before BeginUpdate, so a
                            // failed check does not start an update.
                            if (!fs::is_regular_file(source, error)) throw TBadArgument{"no such file in the files folder"};
                            label.BeginUpdate();
                            // The load replaces the drawing; a failed load's error names the path
                            // as given.
                            WithFile(source, given, [&] { label.LoadFromFile(source.string()); });
                            return MakeTextContent("Loaded " + source.filename().string() + " (" +
                                                       std::to_string(label.GetItemsCount()) + " items)",
                                                   false);
                        }));

    // The remaining tool groups; those listed after `files` get the shared file helpers.
    RegisterFlowTools(server);
    RegisterGanttTools(server);
    RegisterDimensionTools(server);
    RegisterTextTools(server);
    RegisterImageTools(server, options);
    RegisterShapeTools(server);
    RegisterBarcodeTools(server);
    RegisterItemTools(server);
    RegisterSelectionTools(server);
    // Packs InsideFolder and WithFile into TFileAccess, each lambda capturing the options, for the
    // groups that read or write files.
    const TFileAccess files{[options](const std::string& given) { return InsideFolder(options, given); },
                            [](const fs::path& target, const std::string& given, const std::function<void()>& op) {
                                WithFile(target, given, op);
                            }};
    RegisterGeodataTools(server, files);
    RegisterExportTools(server, files);
    RegisterSymbolTools(server, files);
    RegisterLabelTools(server, files);
}

// Makes InsideFolder's checks available outside this file with the same rules and errors.
fs::path InsideFilesFolder(const TToolOptions& options, const std::string& relative) {
    return InsideFolder(options, relative);
}

}  // namespace Kel::Tool::Mcp
