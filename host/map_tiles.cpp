/*
 * Builds one background map picture from web-map tiles. A tile source is a function from (z, x, y)
 * to PNG bytes: one kind reads an MBTiles SQLite file, the other fetches from an HTTP(S) server,
 * with an optional folder cache and a time budget shared by all of its requests. ComposeMap works
 * out which tiles cover the requested pixel window around the centre point, asks the source for
 * each one, decodes it and copies its visible rows onto an RGBA canvas, then encodes the canvas as
 * PNG. MapFileName builds a name from the same request fields.
 */
#include "host/map_tiles.h"

#include <png.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

#include <httplib.h>

#include "geodata/web_mercator.h"

namespace Kel::Host {

EHostMapError::~EHostMapError() = default;

namespace {

// The label used in error messages, e.g. TileName(3, 5, 2) gives "3/5/2".
std::string TileName(int z, int x, int y) {
    return std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y);
}

// RGBA pixels of a PNG, which must be one tile of 256 x 256.
std::vector<std::uint8_t> DecodeTile(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    // The simplified libpng API needs a zeroed png_image with its version set before any read.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Only the header is parsed here, so the size is checked before any pixel memory is allocated.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw EHostMapError("tile " + name + " is not a PNG picture");
    if (image.width != kTileSize || image.height != kTileSize) {
        // The header read holds libpng memory that must be freed here, because finish_read is
        // never reached on this path.
        png_image_free(&image);
        throw EHostMapError("tile " + name + " is not " + std::to_string(kTileSize) + " pixels square");
    }
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE uses the format set just above; with RGBA a tile takes 256 * 256 * 4 = 262144
    // bytes.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        throw EHostMapError("tile " + name + " is a damaged PNG picture: " + image.message);
    // ComposeMap uses these pixels; HttpTileSource calls this only to learn whether the bytes
    // decode as a proper tile.
    return pixels;
}

// Encodes a width x height RGBA buffer, four bytes a pixel with rows packed, as PNG bytes.
std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call has no buffer and only stores the needed size in size; the second writes into
    // a buffer of that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw EHostMapError(std::string("cannot encode the map picture: ") + image.message);
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        throw EHostMapError(std::string("cannot encode the map picture: ") + image.message);
    // The second call stores the length actually written, so the vector is trimmed to it.
    out.resize(size);
    return out;
}

// Deleters for smart pointers, so the connection and each statement are released on every exit,
// exceptions included.
struct TSqliteClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct TStatementClose {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

// A URL template split into the server ("https://host:port") and the path.
struct TUrlTemplate {
    // Scheme and authority only; the HTTP client is bound to it, so every tile comes from this one
    // server.
    std::string fServer;
    std::string fPath;
};

TUrlTemplate SplitUrl(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos || (url.compare(0, scheme, "http") != 0 && url.compare(0, scheme, "https") != 0))
        throw EHostMapError("the tile URL must start with http:// or https://");
    // The search starts after "://", so the two slashes of the scheme are not taken for the start
    // of the path.
    const std::size_t slash = url.find('/', scheme + 3);
    if (slash == std::string::npos) throw EHostMapError("the tile URL has no path");
    TUrlTemplate t{url.substr(0, slash), url.substr(slash)};
    for (const char* placeholder : {"{z}", "{x}", "{y}"})
        if (t.fPath.find(placeholder) == std::string::npos)
            throw EHostMapError(std::string("the tile URL lacks ") + placeholder);
    return t;
}

// Replaces every occurrence of each placeholder; searching resumes at the replaced spot, and the
// digits put in never contain "{". Example: "/{z}/{x}/{y}.png" with 3, 5, 2 gives "/3/5/2.png".
std::string Substitute(std::string path, int z, int x, int y) {
    for (const auto& [key, value] : {std::pair<std::string_view, int>{"{z}", z}, {"{x}", x}, {"{y}", y}}) {
        for (std::size_t at = path.find(key); at != std::string::npos; at = path.find(key, at))
            path.replace(at, key.size(), std::to_string(value));
    }
    return path;
}

// Returns false when the file cannot be opened, which is how a tile not yet cached is detected; an
// existing empty file counts as read.
bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

TTileSource MBTilesSource(const std::string& path) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails; it carries the error text and
        // must be closed all the same.
        std::string reason = raw ? sqlite3_errmsg(raw) : "cannot open";
        sqlite3_close(raw);
        throw EHostMapError("cannot open the MBTiles file " + path + ": " + reason);
    }
    // Shared by every copy of the returned function; the connection closes when the last copy
    // goes.
    std::shared_ptr<sqlite3> db(raw, TSqliteClose{});
    return [db](int z, int x, int y) {
        sqlite3_stmt* raw = nullptr;
        // A statement is prepared for each tile; preparing fails when the file has no tiles table,
        // hence the message.
        if (sqlite3_prepare_v2(db.get(), "SELECT tile_data FROM tiles WHERE zoom_level=? AND tile_column=? AND tile_row=?",
                               -1, &raw, nullptr) != SQLITE_OK)
            throw EHostMapError(std::string("the MBTiles file has no tiles table: ") + sqlite3_errmsg(db.get()));
        std::unique_ptr<sqlite3_stmt, TStatementClose> statement(raw);
        sqlite3_bind_int(raw, 1, z);
        sqlite3_bind_int(raw, 2, x);
        // At z = 2 there are 4 rows, so XYZ row 0, the northernmost, is MBTiles row 3.
        sqlite3_bind_int(raw, 3, (1 << z) - 1 - y);  // MBTiles counts rows from the south
        // Only the first matching row is read; no row at all means the tile is missing.
        if (sqlite3_step(raw) != SQLITE_ROW) throw EHostMapError("the MBTiles file has no tile " + TileName(z, x, y));
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(raw, 0));
        // The blob is copied out before the statement is finalized, since the column pointer is
        // valid only until then.
        return std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(raw, 0));
    };
}

TTileSource HttpTileSource(const std::string& urlTemplate, THttpTileOptions options) {
    const TUrlTemplate url = SplitUrl(urlTemplate);
    auto client = std::make_shared<httplib::Client>(url.fServer);
    client->set_connection_timeout(options.fRequestTimeout);
    client->set_read_timeout(options.fRequestTimeout);
    client->set_write_timeout(options.fRequestTimeout);
    // Redirects are refused, so no request leaves the server named in the template.
    client->set_follow_location(false);
    // Shared by all copies of the source and never reset, so fBudget covers every uncached tile
    // fetched through it; cache hits return before it starts.
    const auto deadline = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    return [client, url, options, deadline](int z, int x, int y) {
        const std::string name = TileName(z, x, y);
        std::filesystem::path cached;
        std::vector<std::uint8_t> bytes;
        if (!options.fCacheFolder.empty()) {
            cached = std::filesystem::path(options.fCacheFolder) / "tiles" / std::to_string(z) / std::to_string(x) /
                     (std::to_string(y) + ".png");
            // A cache hit is returned without decoding here; ComposeMap decodes every tile anyway.
            if (ReadFile(cached, bytes)) return bytes;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!*deadline) *deadline = now + options.fBudget;
        // Example: with a 60 s budget, a fetch asked for 61 s after the first network request
        // throws, while one started at 59 s may still run up to its own timeouts.
        if (now > **deadline) throw EHostMapError("the tile server took too long; stopped before tile " + name);
        const auto response = client->Get(Substitute(url.fPath, z, x, y), {{"User-Agent", options.fUserAgent}});
        // No response means the request itself failed (connection, timeout); httplib names the
        // cause.
        if (!response) throw EHostMapError("tile " + name + ": " + httplib::to_string(response.error()));
        if (response->status != 200)
            throw EHostMapError("tile " + name + ": HTTP " + std::to_string(response->status));
        bytes.assign(response->body.begin(), response->body.end());
        // The decoded pixels are dropped; this only throws for a body that is not a 256 x 256 PNG,
        // before anything is written to the cache.
        DecodeTile(bytes, name);  // only good tiles go into the cache
        if (!cached.empty()) {
            std::error_code ec;
            // Folder errors go into ec and are not raised; the tile is still returned as fetched.
            std::filesystem::create_directories(cached.parent_path(), ec);
            std::ofstream(cached, std::ios::binary).write(response->body.data(),
                                                          static_cast<std::streamsize>(response->body.size()));
        }
        return bytes;
    };
}

std::vector<std::uint8_t> ComposeMap(const TMapRequest& request, const TTileSource& tiles) {
    const int w = request.fWidthPx, h = request.fHeightPx;
    // Zoom is limited to 0..20 and both sides to at least one pixel, before any tile is fetched.
    if (w < 1 || h < 1 || request.fZoom < 0 || request.fZoom > 20) throw EHostMapError("invalid map request");
    const double world = Geodata::WorldSize(request.fZoom);
    // left and top are the world-pixel position of the canvas's top-left corner. Example: zoom 1
    // (world 512), centre 0/0, 300 x 200 pixels: centre pixel 256/256, so left 106 and top 156.
    const double left = Geodata::LonToPixelX(request.fLongitude, world) - w / 2.0;
    const double top = Geodata::LatToPixelY(request.fLatitude, world) - h / 2.0;
    // floor, not truncation, so a window reaching past the west edge gets tile index -1. In the
    // example: columns 0..floor(405/256) = 1 and rows 0..floor(355/256) = 1, four tiles.
    const auto firstX = static_cast<std::int64_t>(std::floor(left / kTileSize));
    const auto lastX = static_cast<std::int64_t>(std::floor((left + w - 1) / kTileSize));
    const auto firstY = static_cast<std::int64_t>(std::floor(top / kTileSize));
    const auto lastY = static_cast<std::int64_t>(std::floor((top + h - 1) / kTileSize));
    // Checked before the first fetch, so an oversized request costs no network time.
    if ((lastX - firstX + 1) * (lastY - firstY + 1) > kMaxTiles)
        throw EHostMapError("the map would need more than " + std::to_string(kMaxTiles) + " tiles");
    const std::int64_t tilesPerSide = std::int64_t{1} << request.fZoom;
    const auto originX = static_cast<std::int64_t>(std::floor(left));
    const auto originY = static_cast<std::int64_t>(std::floor(top));
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    for (std::int64_t ty = firstY; ty <= lastY; ++ty) {
        // Rows outside 0..tilesPerSide-1 are not fetched; their canvas bytes stay zero.
        if (ty < 0 || ty >= tilesPerSide) continue;  // beyond the poles: left transparent
        for (std::int64_t tx = firstX; tx <= lastX; ++tx) {
            // Wraps columns across the date line: with 2 tiles a side, tx = -1 gives ((-1 % 2) +
            // 2) % 2 = 1. A canvas wider than the world fetches the same column again.
            const auto x = static_cast<int>(((tx % tilesPerSide) + tilesPerSide) % tilesPerSide);  // round the globe
            const auto y = static_cast<int>(ty);
            const auto pixels = DecodeTile(tiles(request.fZoom, x, y), TileName(request.fZoom, x, y));
            for (int row = 0; row < kTileSize; ++row) {
                // The canvas row this tile row lands on; rows above or below the canvas are
                // skipped.
                const std::int64_t cy = ty * kTileSize + row - originY;
                if (cy < 0 || cy >= h) continue;
                const std::int64_t cx0 = tx * kTileSize - originX;
                // Clips the tile row to the canvas columns. In the example, tile 0 has cx0 = -106,
                // so from = 106 and to = min(256, 406) = 256: 150 pixels go to canvas column 0.
                const std::int64_t from = std::max<std::int64_t>(0, -cx0);
                const std::int64_t to = std::min<std::int64_t>(kTileSize, w - cx0);
                if (from >= to) continue;
                // Copies one clipped run of RGBA pixels, 4 bytes each, from the tile row into the
                // canvas row.
                std::memcpy(&canvas[static_cast<std::size_t>((cy * w + cx0 + from) * 4)],
                            &pixels[static_cast<std::size_t>((row * kTileSize + from) * 4)],
                            static_cast<std::size_t>((to - from) * 4));
            }
        }
    }
    return EncodePng(canvas, w, h);
}

// Six fixed decimals, so equal requests give equal names: zoom 12, 48.5, 9.25, 600 x 400 gives
// "map_z12_48.500000_9.250000_600x400.png".
std::string MapFileName(const TMapRequest& request) {
    const auto number = [](double v) {
        char buffer[32];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
        return std::string(buffer, r.ptr);
    };
    return "map_z" + std::to_string(request.fZoom) + "_" + number(request.fLatitude) + "_" + number(request.fLongitude) +
           "_" + std::to_string(request.fWidthPx) + "x" + std::to_string(request.fHeightPx) + ".png";
}

}  // namespace Kel::Host
