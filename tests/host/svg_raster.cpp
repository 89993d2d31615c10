/*
 * Turns an SVG string into pixels for tests. It writes the string to a per-process temporary
 * folder, runs rsvg-convert on it at a resolution where one millimetre is a whole number of
 * pixels, and reads the PNG back. DecodePng walks the PNG chunks, inflates the joined IDAT data
 * with zlib and undoes each row's filter into plain RGBA. GreyOverWhite reduces such an image to
 * one luminance byte per pixel, as it would look on white paper.
 */
#include "svg_raster.h"

#include <zlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "host/file_io.h"

namespace Kel::Testing::HostDocument {

namespace fs = std::filesystem;

namespace {

// PNG stores chunk lengths and image sizes most significant byte first.
std::uint32_t BigEndian(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// PNG's Paeth predictor picks whichever of left a, above b or upper-left c lies closest to a + b -
// c, with ties going to a, then b; e.g. a=10, b=20, c=15 gives p=15 and distances 5, 5, 0, so c.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// Just enough PNG for what rsvg-convert writes: 8-bit RGBA, not interlaced.
TImage DecodePng(const std::vector<std::uint8_t>& png) {
    TImage image;
    std::vector<std::uint8_t> compressed;
    // The 8-byte signature is skipped; each chunk is a 4-byte length, a 4-byte type, the data and
    // a 4-byte CRC, hence the 12 added to the length.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = BigEndian(&png[at]);
        const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        const std::uint8_t* data = &png[at + 8];
        if (type == "IHDR") {
            image.width = BigEndian(data);
            image.height = BigEndian(data + 4);
            // IHDR bytes 8, 9 and 12 are bit depth, colour type (6 is RGBA) and interlace method.
            if (data[8] != 8 || data[9] != 6 || data[12] != 0) throw std::runtime_error("not 8-bit RGBA");
        } else if (type == "IDAT") {
            // Image data may be split over several IDAT chunks, which form one zlib stream only
            // when joined in order.
            compressed.insert(compressed.end(), data, data + length);
        }
        at += 12 + length;
    }
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    // Each row starts with one filter-type byte, so raw holds stride + 1 bytes per row.
    std::vector<std::uint8_t> raw((stride + 1) * image.height);
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()) != Z_OK) throw std::runtime_error("bad IDAT");
    image.rgba.resize(stride * image.height);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* out = &image.rgba[y * stride];
        // Filters use bytes that are already decoded: a is the same channel one pixel to the left,
        // b the one above, c the one above-left, and any of them outside the image counts as zero.
        const std::uint8_t* up = y ? &image.rgba[(y - 1) * stride] : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= 4 ? out[i - 4] : 0;
            const int b = up ? up[i] : 0;
            const int c = (up && i >= 4) ? up[i - 4] : 0;
            int v = in[i];
            switch (filter) {
                case 1: v += a; break;
                case 2: v += b; break;
                // Average takes the floor of the halved sum, computed in int so the sum cannot
                // wrap before dividing.
                case 3: v += (a + b) / 2; break;
                case 4: v += Paeth(a, b, c); break;
                default: break;
            }
            // The cast keeps the sum modulo 256, which is how PNG filter arithmetic is defined.
            out[i] = static_cast<std::uint8_t>(v);
        }
    }
    return image;
}

}  // namespace

// True when the shell finds rsvg-convert on the PATH.
bool HaveRenderer() { return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0; }

TImage Render(const std::string& svg, int pixelsPerMm) {
    // The process id in the folder name keeps test processes that run at the same time apart.
    const fs::path dir = fs::temp_directory_path() / ("lavix-svg-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string in = (dir / "drawing.svg").string();
    const std::string out = (dir / "drawing.png").string();
    Kel::Host::WriteFileAtomically(in, svg);
    // 25.4 dots per inch make a pixel a millimetre; written without locale.
    const int tenths = 254 * pixelsPerMm;
    // For one pixel per millimetre tenths is 254, giving "25.4"; for 8 it is 2032, giving "203.2".
    const std::string dots = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    const std::string command = "rsvg-convert --dpi-x " + dots + " --dpi-y " + dots + " -o '" + out + "' '" + in + "'";
    const int status = std::system(command.c_str());
    std::ifstream file(out, std::ios::binary);
    std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The folder is removed before the exit status is checked, so a refused document leaves no
    // files behind either.
    fs::remove_all(dir);
    if (status != 0) throw std::runtime_error("rsvg-convert refused the document");
    return DecodePng(png);
}

std::vector<std::uint8_t> GreyOverWhite(const TImage& image) {
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const std::uint8_t* p = &image.rgba[i * 4];
        const int luma = (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
        // Blends with white by alpha: alpha 0 gives 255, alpha 255 gives the luma itself, and luma
        // 0 at alpha 128 gives 255·127/255 = 127.
        grey[i] = static_cast<std::uint8_t>((luma * p[3] + 255 * (255 - p[3])) / 255);
    }
    return grey;
}

}  // namespace Kel::Testing::HostDocument
