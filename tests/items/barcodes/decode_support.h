#pragma once

// Test helper shared by the barcode tests: rasterise a symbol and read it back
// with zxing-cpp. Decoding runs in a forked child process, because the decoder
// can abort on an internal assertion for some images and that must fail one
// test, not end the whole test program.

#include <cstdint>
#include <string>
#include <vector>

namespace Kel::Testing::Barcodes {

struct TDecodeOptions {
    int PixelsPerModule = 3;   // every module becomes a whole number of pixels
    int QuietModules = 10;     // light margin on each side, in modules
    int LinearHeight = 40;     // height in pixels of a rendered 1-D symbol
    // zxing format names joined by '|' ("Code128", "EAN13|UPCA", "QRCode",
    // "DataMatrix", "PDF417", ...); empty means every format.
    std::string Formats;
    bool Code39Extended = false;      // read Code 39 as full ASCII
    bool ValidateCode39Check = false; // require the modulo-43 character
    bool ValidateITFCheck = false;    // require the ITF check digit
    bool CodabarStartStop = false;    // keep Codabar start/stop letters in the text
    bool Pure = true;                 // the image holds one clean symbol
};

struct TDecodeResult {
    bool Ok = false;
    std::string Text;          // zxing's text (UTF-8)
    std::string Bytes;         // raw content bytes, without zxing's formatting
    std::string Format;        // zxing format name, e.g. "Code128"
    std::string SymbologyId;   // e.g. "]C1" for GS1-128
    std::string Error;         // why decoding failed (crash, nothing found, ...)
};

// A 2-D symbol: rows of modules, true = dark.
TDecodeResult DecodeMatrix(const std::vector<std::vector<bool>>& modules,
                           const TDecodeOptions& options = {});

// A 2-D symbol as rows of '1' (dark) and '0' (light); other characters are light.
TDecodeResult DecodeRows(const std::vector<std::string>& rows,
                         const TDecodeOptions& options = {});

// A 1-D symbol as a run of modules: '1' dark, '0' light.
TDecodeResult DecodeModules(const std::string& modules, const TDecodeOptions& options = {});

// A 1-D symbol as element widths in modules, alternating dark and light,
// starting with a dark bar.
TDecodeResult DecodeRuns(const std::vector<int>& widths, const TDecodeOptions& options = {});

// A picture already drawn: 8-bit grey, 0 = black, 255 = white, row after row.
TDecodeResult DecodeGrey(int width, int height, const std::vector<std::uint8_t>& pixels,
                         const TDecodeOptions& options = {});

// Readable form of a result for test failure messages.
std::string Describe(const TDecodeResult& result);

}  // namespace Kel::Testing::Barcodes
