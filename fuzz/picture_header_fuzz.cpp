// The reference host's picture readers (PNG, JPEG, GIF) on any bytes: every
// input is measured or refused with EHostPictureError, in bounded memory,
// and what is accepted is within the size limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "host/picture_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kel::Host;
    try {
        const TPictureInfo info = ReadPictureInfo(std::span<const std::uint8_t>(data, size));
        if (info.width <= 0 || info.height <= 0 || info.width > kMaxPictureSide || info.height > kMaxPictureSide ||
            static_cast<std::int64_t>(info.width) * info.height > kMaxPicturePixels)
            std::abort();  // accepted beyond the limits
    } catch (const EHostPictureError&) {
        // Refused with a message: the expected way out for damaged input.
    }
    return 0;
}
