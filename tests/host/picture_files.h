#pragma once

// Small picture files made for the tests with the real encoders (libpng,
// libjpeg-turbo, giflib), and ways to damage them.

#include <cstdint>
#include <functional>
#include <vector>

namespace Kel::Testing::HostDocument {

struct TRgb {
    std::uint8_t r, g, b;
};
using TPixels = std::function<TRgb(int x, int y)>;
using TBytes = std::vector<std::uint8_t>;

TBytes MakePng(int width, int height, const TPixels& pixels, bool interlaced = false);
TBytes MakeJpeg(int width, int height, const TPixels& pixels, bool progressive = false);
// GIF colours come from an eight-colour palette (each channel 0 or 255).
TBytes MakeGif(int width, int height, const TPixels& pixels);

// A PNG whose header claims another size, with its checksum put right.
TBytes WithPngSize(TBytes png, std::uint32_t width, std::uint32_t height);
// A baseline JPEG whose frame header claims another size.
TBytes WithJpegSize(TBytes jpeg, std::uint16_t width, std::uint16_t height);
// A GIF whose logical screen claims another size.
TBytes WithGifScreen(TBytes gif, std::uint16_t width, std::uint16_t height);

}  // namespace Kel::Testing::HostDocument
