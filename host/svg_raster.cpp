/*
 * Turns SVG text into a PNG or reports its size. Open parses the SVG from memory with librsvg and
 * reads its intrinsic size at 96 pixels per inch, which both public functions turn into
 * millimetres with 25.4 / 96. RasterizeSVG scales that size so the longer side gets the requested
 * pixel count, paints a white surface, renders into it with cairo and collects the PNG bytes
 * through Append.
 */
#include "host/svg_raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/errors.h"
#include "host/host_errors.h"

namespace Kel::Host {

namespace {

// One deleter with an overload per handle kind, shared by the three unique_ptr aliases.
struct TUnref {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using THandle = std::unique_ptr<RsvgHandle, TUnref>;
using TSurface = std::unique_ptr<cairo_surface_t, TUnref>;
using TContext = std::unique_ptr<cairo_t, TUnref>;

// Read from memory with no base address: librsvg then loads nothing the
// document names outside itself (files, other addresses).
THandle Open(const std::string& svg, double& width, double& height) {
    GError* error = nullptr;
    THandle handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
    if (!handle) {
        const std::string reason = error ? error->message : "unknown reason";
        if (error) g_error_free(error);
        throw EHostFormatError("the drawing's SVG cannot be read: " + reason);
    }
    // At 96 dpi the pixel size converts back to millimetres by 25.4 / 96.
    rsvg_handle_set_dpi(handle.get(), 96.0);
    // The negated comparisons also reject NaN, which fails every comparison.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || !(width > 0) || !(height > 0) ||
        !std::isfinite(width) || !std::isfinite(height))
        throw EHostFormatError("the drawing's SVG has no size");
    return handle;
}

void Render(RsvgHandle* handle, cairo_t* cr, double width, double height) {
    const RsvgRectangle viewport{0, 0, width, height};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) {
        const std::string reason = error ? error->message : "unknown reason";
        if (error) g_error_free(error);
        throw EHostFormatError("the drawing's SVG cannot be drawn: " + reason);
    }
}

// cairo calls this once per chunk of PNG data; each chunk is appended to the vector passed as
// closure.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

TRaster RasterizeSVG(const std::string& svg, int longSide) {
    if (longSide < 1 || longSide > kMaxRasterSide)
        throw EKELArgumentOutOfRange("a raster side must be 1 ... " + std::to_string(kMaxRasterSide) + " pixels");
    double w = 0, h = 0;
    THandle handle = Open(svg, w, h);
    // E.g. a 100 x 50 mm drawing is about 378 x 189 px; asking for 800 gives a scale near 2.12 and
    // an 800 x 400 raster.
    const double scale = longSide / std::max(w, h);
    TRaster raster;
    // A very thin drawing can round a side to 0; the clamp keeps at least one pixel.
    raster.width = std::clamp(static_cast<int>(std::lround(w * scale)), 1, kMaxRasterSide);
    raster.height = std::clamp(static_cast<int>(std::lround(h * scale)), 1, kMaxRasterSide);
    raster.widthMM = w * 25.4 / 96.0;
    raster.heightMM = h * 25.4 / 96.0;
    // RGB24 has no alpha, so the white paint below is the background wherever the SVG draws
    // nothing.
    TSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, raster.width, raster.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw EKELError("no memory for a " + std::to_string(raster.width) + " x " + std::to_string(raster.height) +
                        " picture");
    TContext cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    // The viewport is the whole raster, so librsvg fits the document into it.
    Render(handle.get(), cr.get(), raster.width, raster.height);
    // Flushed so pending drawing reaches the pixels before they are encoded.
    cairo_surface_flush(surface.get());
    if (cairo_surface_write_to_png_stream(surface.get(), Append, &raster.png) != CAIRO_STATUS_SUCCESS)
        throw EKELError("the picture cannot be written as PNG");
    return raster;
}

TSvgSize SVGSizeMM(const std::string& svg) {
    double w = 0, h = 0;
    // The handle serves only to read the size and is released on return.
    Open(svg, w, h);
    return {w * 25.4 / 96.0, h * 25.4 / 96.0};
}

}  // namespace Kel::Host
