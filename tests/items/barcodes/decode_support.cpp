/*
 * Draws module patterns as an 8-bit grey picture and reads it with zxing-cpp inside a forked child
 * process. Every decode entry point that passes its checks ends in DecodeIsolated. There the child
 * runs DecodeInProcess, which packs the result into six length-prefixed fields on a pipe. The
 * parent reads the pipe to its end, waits for the child, and unpacks the fields in the same order
 * into a TDecodeResult. A crash, a signal, the child's 60-second alarm or a short reply becomes an
 * Error string, and the test program keeps running.
 */
#include "items/barcodes/decode_support.h"

// The decoder's text() returns UTF-8 only with this switch (zxing-cpp 1.x).
#define ZX_USE_UTF8 1
#include <ZXing/BarcodeFormat.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>
#include <ZXing/Result.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Kel::Testing::Barcodes {
namespace {

struct TImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;  // 8-bit grey, 0 = black, 255 = white
};

TImage Rasterise(const std::vector<std::vector<bool>>& modules, int moduleHeightPx,
                 const TDecodeOptions& options) {
    // A PixelsPerModule under 1 counts as 1, and a negative margin counts as 0. Width is (columns
    // + 2 * quiet) * ppm, and height is rows * moduleHeightPx + 2 * quiet * ppm. For example, a 10
    // x 10 symbol at 3 pixels per module with 4 quiet modules is 54 x 54.
    const int ppm = options.PixelsPerModule < 1 ? 1 : options.PixelsPerModule;
    const int quiet = options.QuietModules < 0 ? 0 : options.QuietModules;
    std::size_t columns = 0;
    // The widest row sets the width, and shorter rows stay light on the right.
    for (const auto& row : modules) columns = std::max(columns, row.size());
    TImage image;
    image.Width = (static_cast<int>(columns) + 2 * quiet) * ppm;
    image.Height = static_cast<int>(modules.size()) * moduleHeightPx + 2 * quiet * ppm;
    image.Pixels.assign(static_cast<std::size_t>(image.Width) * image.Height, 255);
    for (std::size_t r = 0; r < modules.size(); ++r) {
        for (std::size_t c = 0; c < modules[r].size(); ++c) {
            if (!modules[r][c]) continue;
            const int x0 = (quiet + static_cast<int>(c)) * ppm;
            const int y0 = quiet * ppm + static_cast<int>(r) * moduleHeightPx;
            for (int y = y0; y < y0 + moduleHeightPx; ++y)
                std::memset(&image.Pixels[static_cast<std::size_t>(y) * image.Width + x0], 0,
                            static_cast<std::size_t>(ppm));
        }
    }
    return image;
}

// The child reports through a pipe as length-prefixed fields.
void PutField(std::string& out, const std::string& field) {
    // The length is written in host byte order. Both ends run the same program, so GetField reads
    // it back the same way.
    const auto size = static_cast<std::uint32_t>(field.size());
    out.append(reinterpret_cast<const char*>(&size), sizeof size);
    out += field;
}

bool GetField(const std::string& in, std::size_t& pos, std::string& field) {
    std::uint32_t size = 0;
    // Each step checks that enough bytes remain, so a short reply returns false instead of reading
    // past the end.
    if (pos + sizeof size > in.size()) return false;
    std::memcpy(&size, in.data() + pos, sizeof size);
    pos += sizeof size;
    if (pos + size > in.size()) return false;
    field.assign(in, pos, size);
    pos += size;
    return true;
}

std::string DecodeInProcess(const TImage& image, const TDecodeOptions& options) {
    ZXing::DecodeHints hints;
    if (!options.Formats.empty()) hints.setFormats(ZXing::BarcodeFormatsFromString(options.Formats));
    hints.setTryHarder(true);
    hints.setTryRotate(false);
    hints.setIsPure(options.Pure);
    hints.setTryCode39ExtendedMode(options.Code39Extended);
    hints.setValidateCode39CheckSum(options.ValidateCode39Check);
    hints.setValidateITFCheckSum(options.ValidateITFCheck);
    hints.setReturnCodabarStartEnd(options.CodabarStartStop);
    const ZXing::ImageView view(image.Pixels.data(), image.Width, image.Height,
                                ZXing::ImageFormat::Lum);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    std::string out;
    // Six fields go out in a fixed order that DecodeIsolated reads back one for one. The last
    // field is empty on success.
    PutField(out, result.isValid() ? "1" : "0");
    PutField(out, result.text());
    const auto& bytes = result.bytes();
    PutField(out, std::string(bytes.begin(), bytes.end()));
    PutField(out, ZXing::ToString(result.format()));
    PutField(out, result.symbologyIdentifier());
    PutField(out, result.isValid() ? std::string()
                  : result.error() ? ZXing::ToString(result.error())
                                   : std::string("no symbol found"));
    return out;
}

TDecodeResult DecodeIsolated(const TImage& image, const TDecodeOptions& options) {
    TDecodeResult result;
    int fds[2];
    if (pipe(fds) != 0) {
        result.Error = "pipe failed";
        return result;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        result.Error = "fork failed";
        return result;
    }
    if (child == 0) {
        close(fds[0]);
        alarm(60);  // a decoder stuck in a loop must not hang the tests
        const std::string out = DecodeInProcess(image, options);
        std::size_t written = 0;
        while (written < out.size()) {
            const ssize_t n = write(fds[1], out.data() + written, out.size() - written);
            // A failed write ends the child with status 3, which the parent reports as an exit
            // status.
            if (n <= 0) _exit(3);
            written += static_cast<std::size_t>(n);
        }
        close(fds[1]);
        _exit(0);  // skip atexit handlers and leak checks of the parent's state
    }
    // The parent must close its write end, or read would never see end of file after the child
    // exits.
    close(fds[1]);
    std::string in;
    char buffer[4096];
    // Reads until end of file; only an interrupted read is retried.
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) in.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    // A signal, including SIGALRM from the alarm, or a non-zero exit becomes an Error, and no
    // fields are read.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.Error = WIFSIGNALED(status)
                           ? "decoder crashed with signal " + std::to_string(WTERMSIG(status))
                           : "decoder exited with status " + std::to_string(WEXITSTATUS(status));
        return result;
    }
    std::size_t pos = 0;
    std::string ok;
    if (!GetField(in, pos, ok) || !GetField(in, pos, result.Text) ||
        !GetField(in, pos, result.Bytes) || !GetField(in, pos, result.Format) ||
        !GetField(in, pos, result.SymbologyId) || !GetField(in, pos, result.Error)) {
        // Fields that were already filled are cleared, so half a reply never passes as data.
        result = {};
        result.Error = "decoder reply truncated";
        return result;
    }
    // Ok comes only from the first field. Text and Bytes may still be filled when Ok is false.
    result.Ok = ok == "1";
    return result;
}

}  // namespace

TDecodeResult DecodeMatrix(const std::vector<std::vector<bool>>& modules,
                           const TDecodeOptions& options) {
    // A 2-D module is ppm pixels tall as well as wide, so modules stay square.
    const int ppm = options.PixelsPerModule < 1 ? 1 : options.PixelsPerModule;
    return DecodeIsolated(Rasterise(modules, ppm, options), options);
}

TDecodeResult DecodeRows(const std::vector<std::string>& rows, const TDecodeOptions& options) {
    std::vector<std::vector<bool>> modules;
    modules.reserve(rows.size());
    for (const auto& row : rows) {
        std::vector<bool> line(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) line[i] = row[i] == '1';
        modules.push_back(std::move(line));
    }
    return DecodeMatrix(modules, options);
}

TDecodeResult DecodeModules(const std::string& modules, const TDecodeOptions& options) {
    std::vector<bool> line(modules.size());
    for (std::size_t i = 0; i < modules.size(); ++i) line[i] = modules[i] == '1';
    // A 1-D symbol is one module row stretched to the requested height; the
    // quiet zone above and below is then QuietModules * ppm pixels.
    return DecodeIsolated(Rasterise({line}, options.LinearHeight, options), options);
}

TDecodeResult DecodeRuns(const std::vector<int>& widths, const TDecodeOptions& options) {
    std::string modules;
    bool dark = true;
    for (int w : widths) {
        // A negative width counts as 0. A zero width still flips the colour, so {2, 0, 3} merges
        // into five dark modules.
        modules.append(static_cast<std::size_t>(w > 0 ? w : 0), dark ? '1' : '0');
        dark = !dark;
    }
    return DecodeModules(modules, options);
}

TDecodeResult DecodeGrey(int width, int height, const std::vector<std::uint8_t>& pixels,
                         const TDecodeOptions& options) {
    // Rejects a picture whose pixel count is not width * height before any child is forked.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) {
        TDecodeResult result;
        result.Error = "picture size does not match its pixels";
        return result;
    }
    return DecodeIsolated(TImage{width, height, pixels}, options);
}

std::string Describe(const TDecodeResult& result) {
    if (!result.Ok) return "not decoded (" + result.Error + ")";
    std::string text;
    for (unsigned char c : result.Text) {
        // Control bytes and DEL print as \xHH, so a tab shows as \x09. Other bytes, UTF-8
        // included, pass through unchanged.
        if (c < 32 || c == 127) {
            static const char* hex = "0123456789ABCDEF";
            text += "\\x";
            text += hex[c >> 4];
            text += hex[c & 15];
        } else {
            text += static_cast<char>(c);
        }
    }
    return result.Format + " \"" + text + "\" " + result.SymbologyId;
}

}  // namespace Kel::Testing::Barcodes
