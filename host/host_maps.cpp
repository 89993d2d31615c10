// The reference host's map composition: synchronous, from the tile source
// the application set, into the document's image folder.
#include <charconv>
#include <filesystem>
#include <string>

#include "host/file_io.h"
#include "host/host_document.h"
#include "host/map_tiles.h"

namespace Kel::Host {

namespace {

double InvariantNumber(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) throw EHostMapError("invalid map centre " + text);
    return value;
}

}  // namespace

void THostLabel::ComposeImage(const std::string& latitude, const std::string& longitude, std::int32_t zoom,
                              std::int32_t widthPx, std::int32_t heightPx) {
    if (!fMapTiles) {
        GMLMapImageFailed("No map source was given");
        return;
    }
    std::string file;
    try {
        if (ImageFolder().empty()) throw EHostMapError("The drawing has no image folder to keep the map in");
        const TMapRequest request{InvariantNumber(latitude), InvariantNumber(longitude), zoom, widthPx, heightPx};
        const auto png = ComposeMap(request, fMapTiles);
        std::error_code ec;
        std::filesystem::create_directories(ImageFolder(), ec);
        file = (std::filesystem::path(ImageFolder()) / MapFileName(request)).string();
        WriteFileAtomically(file, png);
    } catch (const EKELError& e) {
        GMLMapImageFailed(e.what());
        return;
    } catch (const std::exception& e) {
        GMLMapImageFailed(std::string("The map could not be composed: ") + e.what());
        return;
    }
    GMLMapImageReady(file);
}

}  // namespace Kel::Host
