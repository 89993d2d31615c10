#pragma once

// A drawing's SVG made into pictures a person or a model can look at: PNG
// (librsvg through cairo; PDF pages are host/pdf_pages.h's). The SVG is the
// host's own (THostLabel::RenderSVG); nothing it names outside itself is
// loaded.

#include <cstdint>
#include <string>
#include <vector>

namespace Kel::Host {

struct TRaster {
    std::vector<std::uint8_t> png;
    int width = 0;   // pixels
    int height = 0;
    // The SVG's own size in millimetres.
    double widthMM = 0;
    double heightMM = 0;
};

// The largest side of a raster: a 4096 x 4096 picture is 64 MiB of pixels.
inline constexpr int kMaxRasterSide = 4096;

// The SVG drawn on white so that its longer side is `longSide` pixels
// (1 ... kMaxRasterSide), keeping its proportions. Raises EHostFormatError
// for an SVG librsvg cannot read and EKELArgumentOutOfRange for a size
// outside the range.
TRaster RasterizeSVG(const std::string& svg, int longSide);

// The SVG's own size in millimetres (a page of its size is a TPdfPages of
// it). Raises EHostFormatError for an SVG librsvg cannot read.
struct TSvgSize {
    double widthMM = 0;
    double heightMM = 0;
};
TSvgSize SVGSizeMM(const std::string& svg);

}  // namespace Kel::Host
