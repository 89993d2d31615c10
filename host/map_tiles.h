#pragma once

// Background maps for geodata imports: tiles of a web map (XYZ scheme,
// 256-pixel PNG tiles) from an MBTiles file or an HTTP(S) tile server,
// stitched into one PNG of the size the engine asks for, centred on the
// point it names.
//
// Nothing here is unbounded: a map needs at most kMaxTiles tiles, every
// request has its timeouts and the whole fetch a time budget, and a tile
// must decode as a 256 x 256 PNG. Any failure raises EHostMapError with a
// reason for a person; the caller turns it into GMLMapImageFailed.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "document/mapping.h"

namespace Kel::Host {

class EHostMapError : public EKELError {
public:
    using EKELError::EKELError;
    ~EHostMapError() override;
};

inline constexpr int kTileSize = 256;
inline constexpr int kMaxTiles = 1024;

struct TMapRequest {
    double fLatitude = 0;
    double fLongitude = 0;
    int fZoom = 0;
    int fWidthPx = 1;
    int fHeightPx = 1;
};

// The PNG bytes of tile (z, x, y) in the XYZ scheme (y from the north).
using TTileSource = std::function<std::vector<std::uint8_t>(int z, int x, int y)>;

// Tiles of an MBTiles file (SQLite, TMS rows), opened read-only.
TTileSource MBTilesSource(const std::string& path);

struct THttpTileOptions {
    std::string fCacheFolder;  // tiles/<z>/<x>/<y>.png below it; empty: no cache
    std::chrono::seconds fRequestTimeout{10};
    std::chrono::seconds fBudget{60};  // for every request of one map together
    std::string fUserAgent = "lavix (reference host; map composition)";
};

// Tiles from a URL template such as "https://tile.example.org/{z}/{x}/{y}.png".
// Only the three numbers are put into it.
TTileSource HttpTileSource(const std::string& urlTemplate, THttpTileOptions options = {});

// The map services a drawing records with its map, by the names the tool
// and the MCP server take ("openstreetmap", "esri", ...).
std::optional<Base::TKELMapProvider> MapProviderFromName(std::string_view name);
std::string MapProviderNames();  // comma-separated, for messages

// The stitched picture as PNG bytes.
std::vector<std::uint8_t> ComposeMap(const TMapRequest& request, const TTileSource& tiles);

// The PNG file name a composed map is stored under, from its request.
std::string MapFileName(const TMapRequest& request);

}  // namespace Kel::Host
