// lavix import FILE.gpx|FILE.gml -o DRAWING.json|.lvx|.svg [options]
//
// Starts a scaled drawing from geodata: GPS tracks, routes and waypoints, or
// GML land parcels, on a map layer composed from web-map tiles.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <utility>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "commands.h"
#include "core/paper.h"
#include "document/layer.h"
#include "document/measure.h"
#include "drawing_command.h"
#include "geodata/geo_import.h"
#include "host/drawing_summary.h"
#include "host/file_io.h"
#include "host/gml_proj.h"
#include "host/host_document.h"
#include "host/map_tiles.h"

namespace {

using namespace Kel::Tool;
using namespace Kel::Tool::Drawing;
using Kel::Base::TKELGMLMapTarget;
using Kel::Base::TKELMapProvider;

constexpr const char* kUsage =
    "usage: lavix import FILE.gpx|FILE.gml -o DRAWING.json|DRAWING.lvx|DRAWING.svg [--zoom Z] [--paper NAME]\n"
    "                    [--target background|image] [--provider NAME]\n"
    "                    [--tiles URL-TEMPLATE | --mbtiles FILE | --no-map]\n"
    "  Places the tracks, routes and waypoints of a GPX file, or the parcels of a GML\n"
    "  file, in real-world size on a drawing whose scale fits them onto the paper.\n"
    "  --zoom Z     web-map zoom 0..20; GPX: 0 (the default) chooses it; GML: the\n"
    "               highest zoom to use (default 20), lowered until the parcels fit\n"
    "  --paper      paper size by name (A4, A3, Letter, ...; default A4)\n"
    "  --target     the map as the map layer's background (default) or as an image item\n"
    "  --provider   map service recorded with the map (default openstreetmap)\n"
    "  --tiles      tile server, e.g. https://tile.example.org/{z}/{x}/{y}.png\n"
    "  --mbtiles    tiles from an MBTiles file\n"
    "  --no-map     no map picture (the default when no tile source is given)\n"
    "  The map is stored as a PNG next to the drawing (tiles fetched over HTTP are\n"
    "  cached there under tiles/). GML in any EPSG system PROJ knows is accepted.\n";

// fZoom stays empty unless --zoom is given, so each importer below gets its own default.
struct TOptions {
    std::string fInput;
    std::string fOutput;
    std::optional<int> fZoom;
    std::string fPaper = "A4";
    TKELGMLMapTarget fTarget = TKELGMLMapTarget::gmtLayerBackground;
    TKELMapProvider fProvider = TKELMapProvider::mpOpenStreetMap;
    std::string fTiles;
    std::string fMBTiles;
    bool fNoMap = false;
};

// Converts through unsigned char because std::tolower needs non-negative values; for example,
// ".GPX" becomes ".gpx".
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An empty text when the options are good, otherwise the problem.
std::string ReadOptions(CommandArgs args, TOptions& o) {
    // --no-map is the only option without a value; every other option consumes the next argument.
    // The first bare argument is the input, and a second one or any unknown dash argument is an
    // error.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--no-map") {
            o.fNoMap = true;
            continue;
        }
        const bool takesValue = arg == "-o" || arg == "--output" || arg == "--zoom" || arg == "--paper" ||
                                arg == "--target" || arg == "--provider" || arg == "--tiles" || arg == "--mbtiles";
        if (!takesValue) {
            if (arg.starts_with("-") || !o.fInput.empty()) return "unexpected argument '" + arg + "'";
            o.fInput = arg;
            continue;
        }
        if (i + 1 >= args.size()) return arg + " needs a value";
        const std::string& value = args[++i];
        if (arg == "-o" || arg == "--output") {
            o.fOutput = value;
        } else if (arg == "--zoom") {
            int zoom = -1;
            // from_chars must consume the whole value and the result must lie in 0..20. "7" is
            // accepted; "7x" is refused because parsing stops early, and "21" is refused by the
            // bound.
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), zoom);
            if (ec != std::errc() || end != value.data() + value.size() || zoom < 0 || zoom > 20)
                return "--zoom takes a number from 0 to 20, not '" + value + "'";
            o.fZoom = zoom;
        } else if (arg == "--paper") {
            o.fPaper = value;
        } else if (arg == "--target") {
            if (value == "background") o.fTarget = TKELGMLMapTarget::gmtLayerBackground;
            else if (value == "image") o.fTarget = TKELGMLMapTarget::gmtImageElement;
            else return "--target is background or image, not '" + value + "'";
        } else if (arg == "--provider") {
            // An unknown name gives an empty result, which is turned into a usage error.
            const auto provider = Kel::Host::MapProviderFromName(value);
            if (!provider) return "unknown map provider '" + value + "'";
            o.fProvider = *provider;
        } else if (arg == "--tiles") {
            o.fTiles = value;
        } else {
            o.fMBTiles = value;
        }
    }
    if (o.fInput.empty()) return "no GPX or GML file";
    if (o.fOutput.empty()) return "no output file (-o FILE)";
    // Counts the map choices given. --no-map together with --tiles counts 2 and is refused; giving
    // none at all means no map.
    if ((o.fNoMap ? 1 : 0) + (o.fTiles.empty() ? 0 : 1) + (o.fMBTiles.empty() ? 0 : 1) > 1)
        return "--tiles, --mbtiles and --no-map exclude each other";
    return {};
}

int RunImport(CommandArgs args, std::ostream& out, std::ostream& err) {
    if (WantsHelp(args)) {
        out << kUsage;
        return kOk;
    }
    TOptions o;
    if (const std::string problem = ReadOptions(args, o); !problem.empty()) return Usage("import", err, problem, kUsage);
    // The input's extension is lower-cased, so FILE.GPX is accepted; the output's extension below
    // is compared as written.
    const std::string inputExt = Lower(Kel::Host::FileExtension(o.fInput));
    if (inputExt != ".gpx" && inputExt != ".gml")
        return Usage("import", err, "the input must end in .gpx or .gml, not '" + o.fInput + "'", kUsage);
    const std::string outputExt = Kel::Host::FileExtension(o.fOutput);
    if (outputExt != ".json" && outputExt != ".lvx" && outputExt != ".svg")
        return Usage("import", err, "the output must end in .json, .lvx or .svg, not '" + o.fOutput + "'", kUsage);
    double paperWidth = 0, paperHeight = 0;
    // A negative result, or a side that is not positive, both mean the name is not a usable paper.
    if (Kel::Utils::GetPaperSize(o.fPaper, paperWidth, paperHeight) < 0 || paperWidth <= 0 || paperHeight <= 0)
        return Usage("import", err, "unknown paper '" + o.fPaper + "'", kUsage);

    return Guarded("import", err, [&] {
        Kel::Host::THostLabel document;
        // The sheet is set to the whole paper before the importer runs.
        document.Measure().SetPaperSizeMM(paperWidth, paperHeight);
        // The drawing's sheet is the whole paper, which the SVG frames.
        document.Measure().fWidth = document.Measure().fPaperWidth;
        document.Measure().fHeight = document.Measure().fPaperHeight;
        std::error_code ec;
        // The output's folder becomes the image folder and the root of the HTTP tile cache, so the
        // map picture is stored next to the drawing.
        const auto folder = std::filesystem::absolute(o.fOutput, ec).parent_path();
        document.SetImageFolder(folder.string());
        Kel::Host::InstallProjTransform(document);
        // With neither source set, no tile source is installed; that is the default no-map case.
        if (!o.fMBTiles.empty()) {
            document.SetMapTiles(Kel::Host::MBTilesSource(o.fMBTiles));
        } else if (!o.fTiles.empty()) {
            document.SetMapTiles(Kel::Host::HttpTileSource(o.fTiles, {folder.string()}));
        }
        // When --zoom is absent, GPX gets 0 and GML gets 20, the defaults the usage text
        // describes.
        if (inputExt == ".gpx")
            Kel::Gpx::LoadFromGPX(document, o.fInput, o.fZoom.value_or(0), o.fProvider, o.fTarget);
        else
            Kel::Gml::LoadFromGML(document, o.fInput, o.fZoom.value_or(20), o.fProvider, o.fTarget);
        const std::string& failure = document.MapComposition().fFailure;
        // A map failure is reported only when a tile source was given on the command line;
        // otherwise fFailure is not shown.
        const bool wantedMap = !o.fTiles.empty() || !o.fMBTiles.empty();
        if (wantedMap && !failure.empty()) err << "lavix import: warning: no map: " << failure << "\n";
        if (outputExt == ".svg") Kel::Host::WriteFileAtomically(o.fOutput, document.RenderSVG());
        else document.SaveToFile(o.fOutput, outputExt == ".json" ? Kel::Types::TKELExt::lfJSON : Kel::Types::TKELExt::lfBin);
        // The reported zoom comes from the last layer, and only when there are at least two
        // layers; otherwise 0 is printed.
        const auto* map = document.GetLayersCount() >= 2 ? document.GetLayer(document.GetLayersCount() - 1) : nullptr;
        out << "wrote " << o.fOutput << ": scale 1:" << document.Measure().fDrawScale << ", zoom "
            << (map ? map->fZoom : 0) << ", units " << Kel::Host::UnitName(document.GetUnits()) << ", "
            << document.GetItemsCount() << " items";
        // The map file is named only when a composed map was written.
        if (const std::string file = document.ComposedMapFile(); !file.empty()) out << ", map " << file;
        out << "\n";
        return kOk;
    });
}

// The command is registered during static initialisation; the flag's value is not read in this
// file.
const bool kRegistered =
    RegisterCommand({"import", "start a scaled drawing from a GPX or GML file, with a map behind it", &RunImport});

}  // namespace
