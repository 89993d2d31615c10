/*
 * Writes a multi-page PDF through a cairo PDF surface into a temporary file beside the target,
 * renamed into place by Finish. The constructor creates the surface and drawing context, AddPage
 * renders one SVG over the whole page with librsvg and ends that page, and Finish completes the
 * surface, closes it and renames the file. The finished flag tells the destructor whether cleanup
 * is still due: without a Finish it closes the surface and deletes the temporary file.
 */
#include "host/pdf_pages.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace Kel::Host {

EHostPdfError::~EHostPdfError() = default;

namespace {
// 72 points to the inch, so an A4 width of 210 mm is about 595.3 points.
constexpr double kPointsPerMM = 72.0 / 25.4;
}

struct TPdfPages::TState {
    std::string target;
    std::string temporary;
    double width = 0;
    double height = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* context = nullptr;
    bool finished = false;

    // The context goes before the surface it draws on; calling Close again does nothing, since
    // both pointers are reset.
    void Close() {
        if (context) cairo_destroy(context);
        context = nullptr;
        if (surface) {
            cairo_surface_finish(surface);
            cairo_surface_destroy(surface);
        }
        surface = nullptr;
    }
};

TPdfPages::TPdfPages(const std::string& fileName, double widthMM, double heightMM) : fState(std::make_unique<TState>()) {
    // The negated test also rejects NaN, which fails every comparison.
    if (!(widthMM > 0 && heightMM > 0 && widthMM < 20000 && heightMM < 20000))
        throw EHostPdfError("the paper size " + std::to_string(widthMM) + " x " + std::to_string(heightMM) +
                            " mm cannot be a PDF page");
    fState->target = fileName;
    fState->width = widthMM * kPointsPerMM;
    fState->height = heightMM * kPointsPerMM;
    // Beside the target, so that the last step is a rename on one file system.
    const std::filesystem::path target(fileName);
    // Example: "/out/a.pdf" becomes "/out/.a.pdf.part-1234"; the process id keeps temporaries of
    // concurrent processes apart.
    fState->temporary = (target.parent_path() / ("." + target.filename().string() + ".part-" +
                                                 std::to_string(::getpid())))
                            .string();
    fState->surface = cairo_pdf_surface_create(fState->temporary.c_str(), fState->width, fState->height);
    // cairo returns an error surface rather than null, so the status is checked, and that surface
    // still has to be destroyed.
    if (cairo_surface_status(fState->surface) != CAIRO_STATUS_SUCCESS) {
        const std::string why = cairo_status_to_string(cairo_surface_status(fState->surface));
        fState->Close();
        std::remove(fState->temporary.c_str());
        throw EHostPdfError("cannot write '" + fileName + "': " + why);
    }
    cairo_pdf_surface_set_metadata(fState->surface, CAIRO_PDF_METADATA_CREATOR, "lavix");
    fState->context = cairo_create(fState->surface);
}

TPdfPages::~TPdfPages() {
    if (!fState->finished) {
        fState->Close();
        std::remove(fState->temporary.c_str());
    }
}

void TPdfPages::AddPage(const std::string& svg) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        const std::string why = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw EHostPdfError("a page cannot be drawn: " + why);
    }
    // The viewport is the whole page in points, so every SVG is fitted to the page.
    const RsvgRectangle viewport{0, 0, fState->width, fState->height};
    const gboolean drawn = rsvg_handle_render_document(handle, fState->context, &viewport, &error);
    // The handle is released before the result is checked, so it is freed on both paths.
    g_object_unref(handle);
    if (!drawn) {
        const std::string why = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw EHostPdfError("a page cannot be drawn: " + why);
    }
    // Ends the current page; the next AddPage draws on a fresh one.
    cairo_show_page(fState->context);
    if (cairo_status(fState->context) != CAIRO_STATUS_SUCCESS)
        throw EHostPdfError("cannot write '" + fState->target + "': " + cairo_status_to_string(cairo_status(fState->context)));
}

void TPdfPages::Finish() {
    cairo_surface_flush(fState->surface);
    cairo_surface_finish(fState->surface);
    // The status is read before Close destroys the surface it belongs to.
    const cairo_status_t status = cairo_surface_status(fState->surface);
    fState->Close();
    if (status != CAIRO_STATUS_SUCCESS) {
        std::remove(fState->temporary.c_str());
        // Set before throwing, so the destructor does not try to remove or close again.
        fState->finished = true;
        throw EHostPdfError("cannot write '" + fState->target + "': " + cairo_status_to_string(status));
    }
    std::error_code ec;
    // On one file system the rename replaces the target in a single step.
    std::filesystem::rename(fState->temporary, fState->target, ec);
    fState->finished = true;
    if (ec) {
        std::remove(fState->temporary.c_str());
        throw EHostPdfError("cannot write '" + fState->target + "': " + ec.message());
    }
}

}  // namespace Kel::Host
