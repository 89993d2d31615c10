// The three picture readers. libpng and libjpeg report errors by longjmp:
// whatever lives across the jump is in a heap state object reached through a
// pointer, so that nothing with a destructor is skipped or left stale.
#include "host/picture_decode.h"

// clang-format off
#include <cstdio>   // jpeglib.h needs FILE and size_t first
#include <csetjmp>
#include <jpeglib.h>
#include <png.h>
#include <gif_lib.h>
// clang-format on

#include <cstring>
#include <memory>
#include <vector>

#include "items/shapes/base_image.h"

namespace Kel::Host {

EHostPictureError::~EHostPictureError() = default;

namespace {

using Base::TKELImgType;

// Every refusal message starts with the format name, as "GIF picture refused: ...".
[[noreturn]] void Refuse(const std::string& format, const std::string& why) {
    throw EHostPictureError(format + " picture refused: " + why);
}

// 64-bit sizes keep width * height from overflowing. Example: 20000 x 2500 is exactly 50,000,000
// and passes; 20000 x 2501 is refused.
void CheckSize(const std::string& format, std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        Refuse(format, "it claims a size of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        Refuse(format, "it claims " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels, more than this host reads (at most " + std::to_string(kMaxPictureSide) +
                           " pixels a side and " + std::to_string(kMaxPicturePixels) + " in all)");
}

// ------------------------------------------------------------------- PNG

struct TPngState {
    // Input and read position for PngRead; at never exceeds bytes.size().
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::string message;
    std::vector<png_byte> row;
};

// Replaces libpng's error handler: keeps the message in the state and jumps back to the setjmp in
// ReadPng, never returning into libpng.
void PngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<TPngState*>(png_get_error_ptr(png));
    state->message = message ? message : "damaged data";
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* state = static_cast<TPngState*>(png_get_io_ptr(png));
    // Reading past the end is raised as a libpng error, so a truncated file ends at the setjmp
    // branch like any damage.
    if (count > state->bytes.size() - state->at) png_error(png, "the file ends before the picture does");
    std::memcpy(out, state->bytes.data() + state->at, count);
    state->at += count;
}

TPictureInfo ReadPng(std::span<const std::uint8_t> bytes) {
    auto state = std::make_unique<TPngState>();
    state->bytes = bytes;
    // The state is given as the error pointer, which is how PngError finds it.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state.get(), PngError, PngWarning);
    if (!png) Refuse("PNG", "out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        Refuse("PNG", "out of memory");
    }
    // Placed after both structs exist and before the first call that can fail; on a jump it frees
    // them and throws outside any libpng frame.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        Refuse("PNG", state->message);
    }
    // The size is checked below, with a message of ours; libpng bounds the
    // ancillary chunks and their memory.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    // At most 1000 ancillary chunks are kept and one chunk allocation may be at most 8 MiB.
    png_set_chunk_cache_max(png, 1000);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_set_read_fn(png, state.get(), PngRead);
    png_read_info(png, info);
    const auto width = static_cast<std::int64_t>(png_get_image_width(png, info));
    const auto height = static_cast<std::int64_t>(png_get_image_height(png, info));
    // The structs are freed first because CheckSize throws for exactly these cases.
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        CheckSize("PNG", width, height);
    }
    // Non-interlaced files read in one pass; Adam7 files read all rows in each of seven passes.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Sized after png_read_update_info, so it fits the row as libpng delivers it.
    state->row.resize(png_get_rowbytes(png, info));
    for (int pass = 0; pass < passes; ++pass)
        for (std::int64_t y = 0; y < height; ++y) png_read_row(png, state->row.data(), nullptr);
    // Reads the chunks after the image data too, so a damaged tail is also refused.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return {TKELImgType::itPng, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

// ------------------------------------------------------------------ JPEG

struct TJpegState {
    // Must stay the first member: JpegFail and JpegProgress cast the error manager pointer back to
    // the whole state.
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    std::string message;
    std::vector<JSAMPLE> row;
};

// Replaces libjpeg's error_exit, which would otherwise end the process; the formatted text is kept
// and control jumps to the setjmp in ReadJpeg.
[[noreturn]] void JpegFail(j_common_ptr info) {
    auto* state = reinterpret_cast<TJpegState*>(info->err);  // errors is the first member
    char text[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, text);
    state->message = text;
    std::longjmp(state->jump, 1);
}

// Warnings are damaged data that libjpeg would paper over (a file cut
// short is filled with grey): a picture shown wrong is refused instead.
void JpegMessage(j_common_ptr info, int level) {
    // A negative level is a warning; positive levels are trace messages and are ignored.
    if (level < 0) JpegFail(info);
}

// A progressive file of thousands of scans costs time out of all proportion.
void JpegProgress(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    // input_scan_number counts the scans read so far, so the file is refused at scan 501.
    if (decompress->input_scan_number > 500) {
        auto* state = reinterpret_cast<TJpegState*>(info->err);
        state->message = "it holds more than 500 scans";
        std::longjmp(state->jump, 1);
    }
}

TPictureInfo ReadJpeg(std::span<const std::uint8_t> bytes) {
    auto state = std::make_unique<TJpegState>();
    // On the heap, so the jump back to setjmp leaves it intact for jpeg_destroy_decompress.
    auto info = std::make_unique<jpeg_decompress_struct>();
    info->err = jpeg_std_error(&state->errors);
    state->errors.error_exit = JpegFail;
    state->errors.emit_message = JpegMessage;
    // err is set up before this and jpeg_create_decompress comes after it, so any failure from
    // creation on reaches this branch.
    if (setjmp(state->jump)) {
        jpeg_destroy_decompress(info.get());
        Refuse("JPEG", state->message);
    }
    jpeg_create_decompress(info.get());
    // Without a backing store, libjpeg fails instead of going beyond this.
    info->mem->max_memory_to_use = 256L << 20;
    state->progress.progress_monitor = JpegProgress;
    info->progress = &state->progress;
    // Decodes straight from the caller's bytes without copying them.
    jpeg_mem_src(info.get(), bytes.data(), static_cast<unsigned long>(bytes.size()));
    // TRUE requires an image, so a stream holding only tables ends in JpegFail.
    jpeg_read_header(info.get(), TRUE);
    const std::int64_t width = info->image_width, height = info->image_height;
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        width * height > kMaxPicturePixels) {
        jpeg_destroy_decompress(info.get());
        CheckSize("JPEG", width, height);
    }
    jpeg_start_decompress(info.get());
    // One output scanline, e.g. 4000 pixels of RGB take 12000 samples.
    state->row.resize(static_cast<std::size_t>(info->output_width) * static_cast<std::size_t>(info->output_components));
    while (info->output_scanline < info->output_height) {
        JSAMPROW rows[1] = {state->row.data()};
        // Every scanline is decoded into the same buffer and dropped.
        jpeg_read_scanlines(info.get(), rows, 1);
    }
    jpeg_finish_decompress(info.get());
    jpeg_destroy_decompress(info.get());
    return {TKELImgType::itJpeg, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

// ------------------------------------------------------------------- GIF

struct TGifInput {
    // Input and read position for GifRead; at never exceeds bytes.size().
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// Copies as much as is left, at most count bytes; a negative count reads nothing. A short count
// reaches giflib as a read of fewer bytes than it asked for.
int GifRead(GifFileType* gif, GifByteType* out, int count) {
    auto* input = static_cast<TGifInput*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)),
                                                input->bytes.size() - input->at);
    std::memcpy(out, input->bytes.data() + input->at, n);
    input->at += n;
    return static_cast<int>(n);
}

// Closes the handle on every exit from ReadGif, including refusals.
struct TGifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

std::string GifError(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "damaged data";
}

TPictureInfo ReadGif(std::span<const std::uint8_t> bytes) {
    TGifInput input{bytes, 0};
    int error = 0;
    // DGifOpen reads the header and screen descriptor; on failure error holds giflib's code.
    std::unique_ptr<GifFileType, TGifCloser> gif(DGifOpen(&input, GifRead, &error));
    if (!gif) Refuse("GIF", GifError(error));
    // The logical screen size is checked here and reported as the picture size, not the size of
    // any one frame.
    const std::int64_t width = gif->SWidth, height = gif->SHeight;
    CheckSize("GIF", width, height);
    // Uses the last error giflib recorded on the handle.
    auto fail = [&] { Refuse("GIF", GifError(gif->Error)); };
    std::vector<GifPixelType> row;
    std::int64_t pixels = 0;
    int frames = 0;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) fail();
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) fail();
            // Extension sub-blocks are read until giflib reports none left.
            while (block)
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) fail();
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) Refuse("GIF", "an unknown record");
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) fail();
        if (++frames > 10000) Refuse("GIF", "it holds more than 10000 frames");
        const std::int64_t w = gif->Image.Width, h = gif->Image.Height;
        // Each frame's own size is bounded, whatever the screen size says.
        if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide)
            Refuse("GIF", "frame " + std::to_string(frames) + " claims " + std::to_string(w) + " x " +
                              std::to_string(h) + " pixels");
        // Summed over all frames: 100 frames of 1000 x 1000 pass 50 million at frame 51 and are
        // refused there.
        pixels += w * h;
        if (pixels > kMaxPicturePixels)
            Refuse("GIF", "its frames hold more than " + std::to_string(kMaxPicturePixels) + " pixels in all");
        row.resize(static_cast<std::size_t>(w));
        // Each line is decoded into a buffer of the frame's width and dropped.
        for (std::int64_t y = 0; y < h; ++y)
            if (DGifGetLine(gif.get(), row.data(), static_cast<int>(w)) == GIF_ERROR) fail();
    }
    // A file of extensions only, with no image record, is refused.
    if (frames == 0) Refuse("GIF", "it holds no picture");
    return {TKELImgType::itGif, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

}  // namespace

std::string PictureFormatName(TKELImgType type) {
    switch (type) {
        case TKELImgType::itPng: return "PNG";
        case TKELImgType::itJpeg: return "JPEG";
        case TKELImgType::itGif: return "GIF";
        default: return "unknown";
    }
}

TPictureInfo ReadPictureInfo(std::span<const std::uint8_t> bytes) {
    // Empty and oversized inputs are refused before the signature is looked at; the limit is shown
    // in MiB by shifting by 20.
    if (bytes.empty()) throw EHostPictureError("picture refused: it holds no bytes");
    if (bytes.size() > kMaxPictureBytes)
        throw EHostPictureError("picture refused: it is larger than " + std::to_string(kMaxPictureBytes >> 20) +
                                " MiB");
    const auto type = F2d::TLVXBaseImage::TypeOfSignature(bytes);
    if (!type) throw EHostPictureError("picture refused: it is no PNG, JPEG or GIF file");
    switch (*type) {
        case TKELImgType::itPng: return ReadPng(bytes);
        case TKELImgType::itGif: return ReadGif(bytes);
        // Any type other than PNG and GIF is read as JPEG.
        default: return ReadJpeg(bytes);
    }
}

}  // namespace Kel::Host
