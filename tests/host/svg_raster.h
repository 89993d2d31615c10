#pragma once

// SVG documents drawn by a real renderer: rsvg-convert at a whole number of
// pixels per millimetre, its PNG decoded to RGBA for the tests to look at.

#include <cstdint>
#include <string>
#include <vector>

namespace Kel::Testing::HostDocument {

struct TImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* At(std::uint32_t x, std::uint32_t y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

bool HaveRenderer();
// Raises std::runtime_error when rsvg-convert refuses the document.
TImage Render(const std::string& svg, int pixelsPerMm = 1);
// 8-bit grey, the picture laid over white paper.
std::vector<std::uint8_t> GreyOverWhite(const TImage& image);

}  // namespace Kel::Testing::HostDocument
