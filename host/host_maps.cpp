// The reference host's map composition: synchronous, from the tile source
// the application set, into the document's image folder.
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>
#include <filesystem>
#include <string>

#include "document/layer.h"
#include "host/file_io.h"
#include "host/host_document.h"
#include "host/map_tiles.h"
#include "items/shapes/base_image.h"

namespace Kel::Host {

namespace {

// std::from_chars ignores the locale, so only "." works as the decimal mark. The whole text must
// be consumed: "40.5" parses, while "40,5", an empty text or a leading space or "+" raise
// EHostMapError.
double InvariantNumber(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) throw EHostMapError("invalid map centre " + text);
    return value;
}

// Names are lowercase because lookups lowercase their input. The table's order is also the order
// MapProviderNames lists them in.
constexpr std::pair<std::string_view, Base::TKELMapProvider> kProviders[] = {
    {"openstreetmap", Base::TKELMapProvider::mpOpenStreetMap},
    {"cartodb", Base::TKELMapProvider::mpCartoDB},
    {"esri", Base::TKELMapProvider::mpESRI},
    {"opentopo", Base::TKELMapProvider::mpOpenTopo},
    {"sigpac", Base::TKELMapProvider::mpSIGPAC},
    {"ignbase", Base::TKELMapProvider::mpIGNBase},
    {"ignpnoa", Base::TKELMapProvider::mpIGNPNOA},
    {"googleroad", Base::TKELMapProvider::mpGoogleRoad},
    {"googlesatellite", Base::TKELMapProvider::mpGoogleSatellite},
    {"googleterrain", Base::TKELMapProvider::mpGoogleTerrain},
    {"googlehybrid", Base::TKELMapProvider::mpGoogleHybrid},
    {"heremapssatellite", Base::TKELMapProvider::mpHereMapsSatellite},
    {"cartodark", Base::TKELMapProvider::mpCartoDark},
    {"cartovoyager", Base::TKELMapProvider::mpCartoVoyager}};

}  // namespace

std::optional<Base::TKELMapProvider> MapProviderFromName(std::string_view name) {
    std::string lower(name);
    // Only single bytes are lowered, one by one. For example "CartoDB" becomes "cartodb" and maps
    // to mpCartoDB.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [known, provider] : kProviders)
        if (known == lower) return provider;
    return std::nullopt;
}

std::string MapProviderNames() {
    std::string names;
    // A comma and a space go before every name but the first.
    for (const auto& [known, provider] : kProviders) names += (names.empty() ? "" : ", ") + std::string(known);
    return names;
}

std::string THostLabel::ComposedMapFile() const {
    // The map is taken to be the last layer, and it counts only when there are at least two
    // layers.
    if (GetLayersCount() < 2) return "";
    const Base::TLVXLayer* map = GetLayer(GetLayersCount() - 1);
    // A file set on the layer wins. Otherwise the first image item on that layer is used, by
    // 1-based item order.
    if (!map->GetFileImg().empty()) return map->GetFileImg();
    for (std::int32_t i = 1; i <= GetItemsCount(); ++i)
        if (const auto* image = dynamic_cast<const F2d::TLVXBaseImage*>(GetItem(i)); image && image->GetLayer() == map)
            return image->GetFileName();
    return "";
}

// The outcome goes only to GMLMapImageFailed or GMLMapImageReady. EKELError and std::exception do
// not leave this method.
void THostLabel::ComposeImage(const std::string& latitude, const std::string& longitude, std::int32_t zoom,
                              std::int32_t widthPx, std::int32_t heightPx) {
    if (!fMapTiles) {
        GMLMapImageFailed("No map source was given");
        return;
    }
    std::string file;
    try {
        // This check is inside the try, so a missing folder is reported through the failure
        // callback like any other error.
        if (ImageFolder().empty()) throw EHostMapError("The drawing has no image folder to keep the map in");
        const TMapRequest request{InvariantNumber(latitude), InvariantNumber(longitude), zoom, widthPx, heightPx};
        const auto png = ComposeMap(request, fMapTiles);
        std::error_code ec;
        // Errors from creating the folders go into ec and are not raised here.
        std::filesystem::create_directories(ImageFolder(), ec);
        file = (std::filesystem::path(ImageFolder()) / MapFileName(request)).string();
        WriteFileAtomically(file, png);
    } catch (const EKELError& e) {
        GMLMapImageFailed(e.what());
        return;
    } catch (const std::exception& e) {
        // Other exceptions get a prefix, while EKELError messages above pass through as they are.
        GMLMapImageFailed(std::string("The map could not be composed: ") + e.what());
        return;
    }
    // This runs outside the try, so anything the ready callback throws is not turned into a
    // failure report.
    GMLMapImageReady(file);
}

}  // namespace Kel::Host
