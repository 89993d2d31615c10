/*
 * Loads, checks and measures the pictures of image items, and builds their links. LoadPicture
 * reads the bytes from the image folder only when the item asks for a read. It then has
 * ReadPictureInfo check them and writes the pixel size back into the item. Any failure along the
 * way becomes an EHostPictureError that begins with the item's ID, through Fail. ImageHref links a
 * picture that is not embedded by its path relative to the host's link folder, and otherwise
 * leaves the href to the base image item.
 */
#include "host/host_pictures.h"

#include <filesystem>
#include <string>

#include "host/file_io.h"
#include "host/picture_decode.h"
#include "json/base64.h"

namespace Kel::Host {

namespace fs = std::filesystem;

namespace {

// Every message is prefixed with the item's ID, for example "image 7: ...".
[[noreturn]] void Fail(const THostImage& image, const std::string& why) {
    throw EHostPictureError("image " + image.GetID() + ": " + why);
}

// A path as an href: bytes outside the unreserved set (and "/") are
// percent-encoded, so that spaces, quotes and "#" stay part of the name.
std::string UriPath(const std::string& path) {
    // Bytes are encoded one by one, so each byte of a multi-byte character becomes its own %XX.
    // For example "my pic#1.png" becomes "my%20pic%231.png".
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

void LoadPicture(THostImage& image) {
    if (image.NeedsRead()) {
        std::string path;
        try {
            // A path that cannot be resolved is reported with the resolver's own message, prefixed
            // by the item ID.
            path = image.PicturePath();
        } catch (const EKELError& e) {
            Fail(image, e.what());
        }
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) Fail(image, "the picture file \"" + image.GetFileName() + "\" is not in the image folder");
        try {
            // A read error and a file over kMaxPictureBytes give the same message, which states
            // the limit in MiB by shifting it right 20 bits.
            image.SetReadBytes(ReadWholeFile(path, kMaxPictureBytes));
        } catch (const EKELError&) {
            Fail(image, "the picture file \"" + image.GetFileName() + "\" cannot be read, or is larger than " +
                            std::to_string(kMaxPictureBytes >> 20) + " MiB");
        }
    }
    // An item without bytes, whether read or embedded, is left unmeasured.
    if (image.GetBytes().empty()) return;
    try {
        // The picture readers decide whether the bytes are whole. Their error is re-raised with
        // the item ID in front.
        const TPictureInfo info = ReadPictureInfo(image.GetBytes());
        image.SetImageSize(info.width, info.height);
    } catch (const EHostPictureError& e) {
        Fail(image, e.what());
    }
}

void LoadPictures(THostLabel& document) {
    for (const auto& item : document.Items())
        if (auto* image = dynamic_cast<THostImage*>(item.get())) LoadPicture(*image);
}

std::string THostImage::ImageHref() const {
    const auto* host = dynamic_cast<const THostLabel*>(fOwner);
    // A relative link is tried only for a picture that is not embedded, has a file name, and
    // belongs to a host with a link folder.
    if (!GetEmbeded() && host && !host->PictureLinkFolder().empty() && !GetFileName().empty()) {
        try {
            std::error_code ec;
            const fs::path relative = fs::relative(PicturePath(), host->PictureLinkFolder(), ec);
            // A failed or empty relative path falls through to the base href.
            if (!ec && !relative.empty()) return UriPath(relative.generic_string());
        } catch (const EKELError&) {
            // A name that may not be followed is embedded from the bytes, if any.
        }
    }
    // The base image item builds the href here; the comment at 371 has it embedding the bytes.
    return TLVXBaseImage::ImageHref();
}

}  // namespace Kel::Host
