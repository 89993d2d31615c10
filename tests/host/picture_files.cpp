/*
 * Builds small PNG, JPEG and GIF files in memory with libpng, libjpeg and giflib, taking each
 * pixel's colour from a callback called once per pixel, row by row. The PNG and GIF writers append
 * through callbacks to a byte vector passed as the library's user pointer, while the JPEG writer
 * fills a buffer the library allocates, which is copied out and freed. The With… functions take a
 * finished file by value and overwrite only the size fields in its header, so it claims another
 * size.
 */
#include "picture_files.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <gif_lib.h>
#include <zlib.h>
// clang-format on

#include <cstring>
#include <stdexcept>

namespace Kel::Testing::HostDocument {

namespace {

// libpng's write callback appends each piece of output to the TBytes set by png_set_write_fn.
void PngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<TBytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes to memory, so there is nothing to flush.
void PngFlush(png_structp) {}

// giflib's output callback appends to the TBytes given to EGifOpen and reports every byte as
// written.
int GifWrite(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<TBytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

}  // namespace

TBytes MakePng(int width, int height, const TPixels& pixels, bool interlaced) {
    TBytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by a longjmp back here; both structures are destroyed before throwing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the test picture");
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    // 8 bits per channel RGB, so 3 bytes per pixel in each row, with Adam7 interlacing on request.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // rows owns the pixel bytes and must outlive png_write_png, which reads them through the
    // pointers.
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(height),
                                            std::vector<png_byte>(static_cast<std::size_t>(width) * 3));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TRgb c = pixels(x, y);
            auto* p = &rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x) * 3];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
        pointers.push_back(rows[static_cast<std::size_t>(y)].data());
    }
    png_set_rows(png, info, pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TBytes MakeJpeg(int width, int height, const TPixels& pixels, bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates and grows buffer itself; size holds the final length once compression
    // finishes.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    // Without this the frame is baseline (marker 0xC0); simple progression makes it progressive
    // (0xC2), both of which WithJpegSize looks for.
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TRgb c = pixels(x, y);
            row[static_cast<std::size_t>(x) * 3] = c.r;
            row[static_cast<std::size_t>(x) * 3 + 1] = c.g;
            row[static_cast<std::size_t>(x) * 3 + 2] = c.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // out takes a copy of the library's buffer, which is then released.
    TBytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

TBytes MakeGif(int width, int height, const TPixels& pixels) {
    TBytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifWrite, &error);
    if (!gif) throw std::runtime_error("giflib could not open the test picture");
    GifColorType colours[8];
    // Index bit 0 is red, bit 1 green and bit 2 blue, each at 0 or 255: index 3 is yellow and 7
    // white.
    for (int i = 0; i < 8; ++i)
        colours[i] = {static_cast<GifByteType>(i & 1 ? 255 : 0), static_cast<GifByteType>(i & 2 ? 255 : 0),
                      static_cast<GifByteType>(i & 4 ? 255 : 0)};
    ColorMapObject* map = GifMakeMapObject(8, colours);
    EGifSetGifVersion(gif, true);
    // The screen uses the 8-colour global map with background index 0, and the image descriptor
    // passes no local map.
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TRgb c = pixels(x, y);
            // Each channel above 127 sets its bit: (255, 128, 0) gives 1 | 2 = 3, yellow.
            line[static_cast<std::size_t>(x)] =
                static_cast<GifPixelType>((c.r > 127 ? 1 : 0) | (c.g > 127 ? 2 : 0) | (c.b > 127 ? 4 : 0));
        }
        EGifPutLine(gif, line.data(), width);
    }
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
    return out;
}

TBytes WithPngSize(TBytes png, std::uint32_t width, std::uint32_t height) {
    // Signature (8), IHDR length (4), "IHDR" (4), width, height, ..., CRC over type and data.
    auto put = [&](std::size_t at, std::uint32_t v) {
        png[at] = static_cast<std::uint8_t>(v >> 24), png[at + 1] = static_cast<std::uint8_t>(v >> 16);
        png[at + 2] = static_cast<std::uint8_t>(v >> 8), png[at + 3] = static_cast<std::uint8_t>(v);
    };
    put(16, width);
    put(20, height);
    // Width at bytes 16 to 19 and height at 20 to 23, then five one-byte fields end IHDR at byte
    // 28; the CRC at 29 covers the 17 bytes from 12, the type plus the 13 data bytes.
    put(29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

TBytes WithJpegSize(TBytes jpeg, std::uint16_t width, std::uint16_t height) {
    // The scan starts after the 2-byte start marker, and i + 9 < size keeps index i + 8 in range;
    // it stops at the first baseline or progressive frame marker.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // Marker, length (2), precision (1), height (2), width (2).
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8), jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8), jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    // Neither frame marker was found, so no size could be changed.
    throw std::runtime_error("no frame header in the test JPEG");
}

TBytes WithGifScreen(TBytes gif, std::uint16_t width, std::uint16_t height) {
    // The logical screen width sits at bytes 6 and 7 and the height at 8 and 9, right after the
    // 6-byte signature, low byte first.
    gif[6] = static_cast<std::uint8_t>(width), gif[7] = static_cast<std::uint8_t>(width >> 8);
    gif[8] = static_cast<std::uint8_t>(height), gif[9] = static_cast<std::uint8_t>(height >> 8);
    return gif;
}

}  // namespace Kel::Testing::HostDocument
