/*
 * Reads a PNG with libpng's simplified API into one grey byte per pixel; failure at either read
 * stage stores libpng's message in Error and leaves Pixels empty.
 */
#include "png_picture.h"

#include <png.h>

#include <cstring>

namespace Kel::Testing::BarcodeItems {

GreyPicture ReadPngGrey(const std::string& path) {
    GreyPicture picture;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        picture.Error = image.message;
        return picture;
    }
    image.format = PNG_FORMAT_GRAY;
    picture.Width = static_cast<int>(image.width);
    picture.Height = static_cast<int>(image.height);
    // With PNG_FORMAT_GRAY this is width times height bytes, matching the row stride of 0 passed
    // below, which means rows are packed.
    picture.Pixels.resize(PNG_IMAGE_SIZE(image));
    // Transparent parts count as paper.
    png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, picture.Pixels.data(), 0, nullptr)) {
        picture.Error = image.message;
        picture.Pixels.clear();
    }
    png_image_free(&image);
    return picture;
}

}  // namespace Kel::Testing::BarcodeItems
