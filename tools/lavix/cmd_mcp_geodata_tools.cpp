// The geodata tool of `lavix mcp serve`: a GPX track or GML parcels placed
// in real-world size on a drawing scaled to fit them.

#include <string>

#include "cmd_mcp_tools.h"
#include "document/layer.h"
#include "document/measure.h"
#include "geodata/geo_import.h"
#include "host/drawing_summary.h"
#include "host/gml_proj.h"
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
    const auto gpx = text.find("gpx");
    const auto gml = text.find("posList");
    if (gpx == std::string::npos && gml == std::string::npos)
        throw TBadArgument{"the text is neither GPX (a gpx element) nor GML (posList coordinates)"};
    return gml == std::string::npos || (gpx != std::string::npos && gpx < gml) ? "gpx" : "gml";
}

}  // namespace

void RegisterGeodataTools(Kel::Mcp::TLVXMCPServer& server) {
    server.RegisterTool(
        "load_geodata",
        "Adds GPS tracks, routes and waypoints (GPX text) or land parcels (GML text with posList coordinates in an "
        "EPSG system) to the drawing in real-world size: the drawing switches to a technical drawing whose scale "
        "fits the data onto the paper, with a map layer and a data layer. Reports the scale, zoom and units chosen.",
        Schema({{"text", TextProp("the whole GPX or GML document", kMaxGeodataText)},
                {"format", {{"type", "string"}, {"enum", {"auto", "gpx", "gml"}}}},
                {"zoom", {{"type", "integer"}, {"minimum", 0}, {"maximum", 20},
                          {"description", "web-map zoom; GPX: 0 (default) chooses it; GML: the highest to use "
                                          "(default 20)"}}}},
               {"text"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"text", "format", "zoom"});
            const std::string text = OptionalText(args, "text", kMaxGeodataText).value_or("");
            std::string format = OptionalString(args, "format").value_or("auto");
            if (format != "auto" && format != "gpx" && format != "gml")
                throw TBadArgument{"argument 'format' must be auto, gpx or gml"};
            if (format == "auto") format = DetectFormat(text);
            const auto zoom = OptionalInteger(args, "zoom");
            if (zoom && (*zoom < 0 || *zoom > 20)) throw TBadArgument{"argument 'zoom' must be between 0 and 20"};
            if (!label.fOnGMLCoordinateTransform) Kel::Host::InstallProjTransform(label);
            label.BeginUpdate();
            if (format == "gpx")
                Kel::Gpx::LoadFromGPXText(label, text, static_cast<std::int32_t>(zoom.value_or(0)),
                                          TKELMapProvider::mpOpenStreetMap, TKELGMLMapTarget::gmtLayerBackground);
            else
                Kel::Gml::LoadFromGMLText(label, text, static_cast<std::int32_t>(zoom.value_or(20)),
                                          TKELMapProvider::mpOpenStreetMap, TKELGMLMapTarget::gmtLayerBackground);
            const auto* map = label.GetLayer(label.GetLayersCount() - 1);
            const std::string units = Kel::Host::UnitName(label.GetUnits());
            return Structured("Placed the " + format + " data at scale 1:" + std::to_string(label.Measure().fDrawScale) +
                                  " (zoom " + std::to_string(map->fZoom) + ", units " + units + "); the drawing has " +
                                  std::to_string(label.GetItemsCount()) + " items",
                              {{"scale", label.Measure().fDrawScale},
                               {"zoom", map->fZoom},
                               {"units", units},
                               {"latitude", map->fLatitude},
                               {"longitude", map->fLongitude},
                               {"item_count", label.GetItemsCount()}});
        }));
}

}  // namespace Kel::Tool::Mcp
