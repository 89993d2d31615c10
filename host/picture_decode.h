#pragma once

// Reading picture files (PNG, JPEG, GIF) with libpng, libjpeg-turbo and
// giflib, only to learn their pixel size and to prove them whole: every row
// is decoded into one row's buffer and dropped, so memory stays bounded by
// the width, whatever the file claims. The SVG then embeds the original
// bytes; nothing here is kept.

#include <cstdint>
#include <span>
#include <string>

#include "core/errors.h"
#include "document/layer.h"

namespace Kel::Host {

// A picture that cannot be used: unknown format, damaged, truncated, or
// claiming a size beyond the limits below.
class EHostPictureError : public EKELError {
public:
    using EKELError::EKELError;
    ~EHostPictureError() override;
};

struct TPictureInfo {
    Base::TKELImgType type = Base::TKELImgType::itNone;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Larger pictures are refused: a side beyond 20,000 pixels, or more than
// 50 million pixels in all (GIF: in all frames together).
inline constexpr std::int32_t kMaxPictureSide = 20000;
inline constexpr std::int64_t kMaxPicturePixels = 50'000'000;
// Picture files larger than this are not read at all.
inline constexpr std::size_t kMaxPictureBytes = 64u << 20;

// The format by signature, the pixel size from the header, after decoding
// every row. Raises EHostPictureError with a message naming what is wrong.
TPictureInfo ReadPictureInfo(std::span<const std::uint8_t> bytes);

// "PNG", "JPEG", "GIF".
std::string PictureFormatName(Base::TKELImgType type);

}  // namespace Kel::Host
