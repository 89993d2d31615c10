/*
 * Builds fixtures for the map tests: solid-colour PNG tiles made and read back with libpng's
 * simplified API, an MBTiles SQLite file filled with tiles around a point, a temporary folder per
 * process, and an HTTP tile server on a spare local port. TileColour ties them together. The same
 * z, x and y give the same colour whether the tile is stored in the MBTiles file or served over
 * HTTP, so a test can check the pixels of a composed map against the tile it expects. TileServer's
 * constructor returns only after the listener runs, and its destructor stops and joins it.
 */
#pragma once

// Generated web-map tiles for the map composition tests: each tile is one
// colour naming its column and row, served from an MBTiles file or from a
// tile server on 127.0.0.1 (which also has a missing, a slow and a broken
// tile). Nothing leaves the machine.

#include <png.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "geodata/web_mercator.h"
#include "host/map_tiles.h"

namespace Kel::Testing::Geodata {

namespace fs = std::filesystem;
using Host::TMapRequest;

// Defaulted equality lets EXPECT_EQ compare a pixel read from a TPicture with an expected tile
// colour; alpha is not part of it.
struct TRgb {
    std::uint8_t r, g, b;
    bool operator==(const TRgb&) const = default;
};

// The colour depends only on z, x and y, so WriteMBTiles and TileServer produce the same colour
// for the same tile.
inline TRgb TileColour(int z, int x, int y) {
    return {static_cast<std::uint8_t>(x * 37 % 251), static_cast<std::uint8_t>(y * 53 % 241),
            static_cast<std::uint8_t>(z * 11)};
}

// Fills an opaque RGBA buffer, then encodes it in two passes. The first call, with a null buffer,
// only reports the size needed. The second call writes into a vector of that size, and the resize
// trims it to the bytes actually written.
inline std::vector<std::uint8_t> Png(int width, int height, TRgb colour) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = colour.r;
        rgba[i + 1] = colour.g;
        rgba[i + 2] = colour.b;
        rgba[i + 3] = 255;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// Row-major RGBA, four bytes per pixel, and At drops alpha; for example, with width 256, pixel (3,
// 2) starts at byte (2*256+3)*4 = 2060.
struct TPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    TRgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

// If libpng cannot read the header, the result is an empty picture of width and height 0.
// Otherwise, setting the format to RGBA before finishing makes libpng convert whatever the file
// holds to four bytes per pixel, and PNG_IMAGE_SIZE sizes the buffer for that format.
inline TPicture Decode(const std::vector<std::uint8_t>& png) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    TPicture picture;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return picture;
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr);
    return picture;
}

// The process id in the name keeps separate test processes from sharing a folder. A leftover
// folder of the same name is removed first, and the destructor removes the whole tree.
class TempFolder {
public:
    explicit TempFolder(const std::string& name) : fPath(fs::temp_directory_path() / (name + std::to_string(::getpid()))) {
        fs::remove_all(fPath);
        fs::create_directories(fPath);
    }
    ~TempFolder() { fs::remove_all(fPath); }
    const fs::path& Path() const { return fPath; }

private:
    fs::path fPath;
};

// An MBTiles file with every tile of the zooms around a point.
inline void WriteMBTiles(const fs::path& file, const TMapRequest& around, int margin) {
    sqlite3* db = nullptr;
    // In this void function, ASSERT_EQ returns early on failure. Otherwise the script opens a
    // transaction with BEGIN, so every insert below is committed at once by the COMMIT.
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE metadata (name TEXT, value TEXT); CREATE TABLE tiles (zoom_level INTEGER, "
                     "tile_column INTEGER, tile_row INTEGER, tile_data BLOB); BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tiles VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
    const int z = around.fZoom;
    // world is the map's width in pixels at zoom z, and dividing a pixel position by 256 gives its
    // tile index; at z 16, world is 256*65536 = 16777216.
    const double world = 256.0 * std::pow(2.0, z);
    const int cx = static_cast<int>(Kel::Geodata::LonToPixelX(around.fLongitude, world) / 256);
    const int cy = static_cast<int>(Kel::Geodata::LatToPixelY(around.fLatitude, world) / 256);
    // Covers a square of 2*margin+1 tiles on a side, centred on the point's tile; with margin 5
    // that is 11 by 11, so at most 121 tiles.
    for (int x = cx - margin; x <= cx + margin; ++x)
        for (int y = cy - margin; y <= cy + margin; ++y) {
            // Rows beyond either pole do not exist, so they are skipped rather than wrapped.
            if (y < 0 || y >= (1 << z)) continue;
            // Columns wrap around the world, and the double modulo keeps negative x non-negative;
            // at z 2, x = -1 gives ((-1 % 4) + 4) % 4 = 3.
            const int wx = ((x % (1 << z)) + (1 << z)) % (1 << z);
            const auto png = Png(256, 256, TileColour(z, wx, y));
            sqlite3_bind_int(insert, 1, z);
            sqlite3_bind_int(insert, 2, wx);
            // MBTiles counts rows from the south, so the web-map row is flipped; at z 2, row 0 is
            // stored as 3.
            sqlite3_bind_int(insert, 3, (1 << z) - 1 - y);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because png is destroyed at the end of
            // each iteration.
            sqlite3_bind_blob(insert, 4, png.data(), static_cast<int>(png.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            // Resetting lets the same prepared statement be bound and stepped again for the next
            // tile.
            sqlite3_reset(insert);
        }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A tile server on 127.0.0.1: /t/{z}/{x}/{y}.png serves generated tiles,
// /missing/... answers 404, /slow/... answers after three seconds and
// /broken/... serves bytes that are no PNG.
class TileServer {
public:
    // Only /t, /slow and /broken have handlers, so any other path, /missing included, gets
    // httplib's 404. Each /t request increases fRequests and stores the User-Agent it carried, so
    // a test can check how many tiles were fetched and how the client named itself.
    TileServer() {
        fServer.Get(R"(/t/(\d+)/(\d+)/(\d+)\.png)", [this](const httplib::Request& request, httplib::Response& response) {
            ++fRequests;
            fUserAgent = request.get_header_value("User-Agent");
            // The z, x and y captured from the path select the same colour that WriteMBTiles would
            // store for that tile.
            const auto png = Png(256, 256, TileColour(std::stoi(request.matches[1]), std::stoi(request.matches[2]),
                                                      std::stoi(request.matches[3])));
            response.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        fServer.Get(R"(/slow/.*)", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            response.set_content("late", "text/plain");
        });
        fServer.Get(R"(/broken/.*)", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("not a png", "image/png");
        });
        // Binding to a free port before the thread starts means fPort is known as soon as the
        // constructor returns.
        fPort = fServer.bind_to_any_port("127.0.0.1");
        fThread = std::thread([this] { fServer.listen_after_bind(); });
        while (!fServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop makes listen_after_bind return, so the thread can be joined before the handlers'
    // captured this goes away.
    ~TileServer() {
        fServer.stop();
        fThread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(fPort) + path; }
    std::atomic<int> fRequests{0};
    std::string fUserAgent;

private:
    httplib::Server fServer;
    int fPort = 0;
    std::thread fThread;
};

}  // namespace Kel::Testing::Geodata
