#pragma once

// Reads a PNG file into 8-bit grey pixels over a white background, for
// handing rendered symbols to the decoder.

#include <cstdint>
#include <string>
#include <vector>

namespace Kel::Testing::BarcodeItems {

struct GreyPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
    std::string Error;  // empty when the file was read
};

GreyPicture ReadPngGrey(const std::string& path);

}  // namespace Kel::Testing::BarcodeItems
