// The geodata tool of `lavix mcp serve`: a GPX track or GML parcels placed
// in real-world size on a drawing scaled to fit them.

#include <filesystem>
#include <optional>
#include <string>

#include "cmd_mcp_tools.h"
#include "document/layer.h"
#include "document/measure.h"
#include "geodata/geo_import.h"
#include "host/drawing_summary.h"
#include "host/file_io.h"
#include "host/gml_proj.h"
#include "host/map_tiles.h"
#include "mcp_tool_support.h"

namespace Kel::Tool::Mcp {

namespace {

using Kel::Base::TKELGMLMapTarget;
using Kel::Base::TKELMapProvider;
using Kel::Base::TLVXBaseLabel;

// A GPX of some hundred thousand points; larger files are for `lavix import`.
constexpr std::size_t kMaxGeodataText = 20'000'000;

// "gpx" or "gml" from the text itself: the first element that names either.
std::string DetectFormat(const std::string& text) {
    // Both searches are plain substring searches over the whole text, not an element parse, so
    // "gpx" can match inside any name or attribute.
    const auto gpx = text.find("gpx");
    const auto gml = text.find("posList");
    if (gpx == std::string::npos && gml == std::string::npos)
        throw TBadArgument{"the text is neither GPX (a gpx element) nor GML (posList coordinates)"};
    // The earlier match wins, and a text with only one match takes that format. For example, "gpx"
    // at offset 40 and "posList" at offset 500 give "gpx".
    return gml == std::string::npos || (gpx != std::string::npos && gpx < gml) ? "gpx" : "gml";
}

}  // namespace

// The files access is captured by value into the tool's lambda. Every file or MBTiles path given
// to the tool goes through its inside().
void RegisterGeodataTools(Kel::Mcp::TLVXMCPServer& server, TFileAccess files) {
    TJsonValue props = TJsonValue::object();
    props["text"] = TextProp("the whole GPX or GML document (or give 'file')", kMaxGeodataText);
    props["file"] = TextProp("a .gpx or .gml file inside the server's files folder (instead of 'text')", 1024);
    props["format"] = {{"type", "string"}, {"enum", {"auto", "gpx", "gml"}}};
    props["zoom"] = {{"type", "integer"}, {"minimum", 0}, {"maximum", 20},
                     {"description", "web-map zoom; GPX: 0 (default) chooses it; GML: the highest to use (default 20)"}};
    props["target"] = {{"type", "string"},
                       {"enum", {"background", "image"}},
                       {"description", "the map as the map layer's background (default) or as a picture item on it"}};
    props["provider"] = {{"type", "string"},
                         {"description", "the map service recorded with the map: " + Kel::Host::MapProviderNames() +
                                             " (default openstreetmap)"}};
    props["mbtiles"] = TextProp(
        "an MBTiles file inside the server's files folder to compose the map from; the map picture is written "
        "beside it. Without it the data is placed without a map.",
        1024);
    server.RegisterTool(
        "load_geodata",
        "Adds GPS tracks, routes and waypoints (GPX) or land parcels (GML with posList coordinates in an EPSG "
        "system) to the drawing in real-world size: the drawing switches to a technical drawing whose scale fits "
        "the data onto the paper, with a map layer and a data layer. Reports the scale, zoom and units chosen, and "
        "the map picture or why there is none.",
        Schema(props, {}), Tool([files](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"text", "file", "format", "zoom", "target", "provider", "mbtiles"});
            const auto given = OptionalText(args, "file", 1024);
            auto text = OptionalText(args, "text", kMaxGeodataText);
            // Exactly one of text and file must be given; both, or neither, is an error.
            if (given.has_value() == text.has_value()) throw TBadArgument{"give the 'text' or a 'file', one of them"};
            std::string format = OptionalString(args, "format").value_or("auto");
            if (format != "auto" && format != "gpx" && format != "gml")
                throw TBadArgument{"argument 'format' must be auto, gpx or gml"};
            const auto zoom = OptionalInteger(args, "zoom");
            if (zoom && (*zoom < 0 || *zoom > 20)) throw TBadArgument{"argument 'zoom' must be between 0 and 20"};
            const std::string targetName = OptionalString(args, "target").value_or("background");
            if (targetName != "background" && targetName != "image")
                throw TBadArgument{"argument 'target' must be background or image"};
            const auto target =
                targetName == "image" ? TKELGMLMapTarget::gmtImageElement : TKELGMLMapTarget::gmtLayerBackground;
            auto provider = TKELMapProvider::mpOpenStreetMap;
            if (const auto name = OptionalString(args, "provider")) {
                const auto known = Kel::Host::MapProviderFromName(*name);
                // The unknown name is cut to 100 characters before it is echoed in the error.
                if (!known) throw TBadArgument{"unknown map provider '" + name->substr(0, 100) + "' (one of: " +
                                               Kel::Host::MapProviderNames() + ")"};
                provider = *known;
            }
            if (given) {
                const auto source = files.inside(*given);
                // The file is read inside files.withFile, under the same size limit as the text
                // argument.
                files.withFile(source, *given, [&] {
                    const auto bytes = Kel::Host::ReadWholeFile(source.string(), kMaxGeodataText);
                    text = std::string(bytes.begin(), bytes.end());
                });
                // With format auto, the extension decides when it is .gpx, .gml or .xml, in lower
                // case or, for .gpx and .gml, all upper case. Any other extension is left to
                // DetectFormat.
                if (format == "auto") {
                    const std::string ext = source.extension().string();
                    if (ext == ".gpx" || ext == ".GPX") format = "gpx";
                    else if (ext == ".gml" || ext == ".GML" || ext == ".xml") format = "gml";
                }
            }
            if (format == "auto") format = DetectFormat(*text);
            auto& host = Host(label);
            std::optional<std::filesystem::path> tiles;
            if (const auto mbtiles = OptionalText(args, "mbtiles", 1024)) {
                tiles = files.inside(*mbtiles);
                // The MBTiles path must name an existing regular file; a directory or a missing
                // file is an argument error.
                if (!std::filesystem::is_regular_file(*tiles))
                    throw TBadArgument{"no MBTiles file '" + mbtiles->substr(0, 100) + "' in the files folder"};
            }
            // A coordinate transform is installed only when the label has none, so one that is
            // already set is kept.
            if (!label.fOnGMLCoordinateTransform) Kel::Host::InstallProjTransform(label);
            // The tile source serves this call only; a later import without
            // one is placed without a map.
            const std::string folderBefore = label.ImageFolder();
            // The destructor also runs when the import throws, so the tile source is cleared on
            // every exit from the call.
            struct TRestore {
                Kel::Host::THostLabel& host;
                ~TRestore() { host.SetMapTiles(nullptr); }
            } restore{host};
            if (tiles) {
                host.SetMapTiles(Kel::Host::MBTilesSource(tiles->string()));
                // The image folder moves to the MBTiles file's folder only when none was set,
                // which is where the map picture is written. An existing folder is kept.
                if (folderBefore.empty()) label.SetImageFolder(tiles->parent_path().string());
            }
            // Nothing on the drawing changes until this point, since every argument error has been
            // raised above.
            label.BeginUpdate();
            // An absent zoom becomes 0 for GPX, which lets the import choose it, and 20 for GML,
            // its highest allowed zoom.
            if (format == "gpx")
                Kel::Gpx::LoadFromGPXText(label, *text, static_cast<std::int32_t>(zoom.value_or(0)), provider, target);
            else
                Kel::Gml::LoadFromGMLText(label, *text, static_cast<std::int32_t>(zoom.value_or(20)), provider, target);
            // The zoom and map centre in the result are read from the last layer of the drawing.
            const auto* map = label.GetLayer(label.GetLayersCount() - 1);
            const std::string units = Kel::Host::UnitName(label.GetUnits());
            const std::string mapFile = host.ComposedMapFile();
            const std::string& failure = label.MapComposition().fFailure;
            TJsonValue result = {{"scale", label.Measure().fDrawScale},
                                 {"zoom", map->fZoom},
                                 {"units", units},
                                 {"latitude", map->fLatitude},
                                 {"longitude", map->fLongitude},
                                 {"item_count", label.GetItemsCount()}};
            std::string summary = "Placed the " + format + " data at scale 1:" +
                                  std::to_string(label.Measure().fDrawScale) + " (zoom " + std::to_string(map->fZoom) +
                                  ", units " + units + "); the drawing has " + std::to_string(label.GetItemsCount()) +
                                  " items";
            if (!mapFile.empty()) {
                result["map"] = mapFile;
                summary += "; map " + mapFile;
            } else {
                // When an MBTiles file was given, the reason is the composition's own failure
                // text; without one, a fixed message says that no map source was given.
                result["map_failure"] = tiles ? failure : std::string("no map source was given (mbtiles)");
                summary += "; no map: " + result["map_failure"].get<std::string>();
            }
            return Structured(summary, result);
        }));
}

}  // namespace Kel::Tool::Mcp
