// The picture's file: names checked against the document's image folder, the
// copy into it, and the format a name or a signature stands for.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/errors.h"
#include "document/base_label.h"
#include "items/shapes/base_image.h"

namespace Kel::F2d {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxNameBytes = 4096;

[[noreturn]] void Refuse(const std::string& name, const std::string& why) {
    throw EKELInvalidOperation("Image file name \"" + name + "\" is refused: " + why);
}

// The real path of `rest` read from the resolved folder `base`: every
// symbolic link on the way is followed, also one whose target does not
// exist (which the standard library's resolution leaves unfollowed).
fs::path Resolve(const fs::path& base, const fs::path& rest, int& links) {
    fs::path result = base;
    for (const auto& part : rest) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            result = result.parent_path();
            continue;
        }
        result /= part;
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(result, ec))) continue;
        if (++links > 40) return {};  // a loop of links leads nowhere
        const fs::path target = fs::read_symlink(result, ec);
        if (ec) return {};
        result = target.is_absolute() ? Resolve(target.root_path(), target.relative_path(), links)
                                      : Resolve(result.parent_path(), target, links);
        if (result.empty()) return {};
    }
    return result;
}

// Whether `rest`, read from the resolved folder and resolved, stays inside it.
bool Inside(const fs::path& folder, const fs::path& rest) {
    int links = 0;
    const fs::path real = Resolve(folder, rest, links);
    if (real.empty()) return false;
    const fs::path rel = real.lexically_relative(folder);
    if (rel.empty() || rel == ".") return false;
    return *rel.begin() != "..";
}

// Copies source to target, creating target afresh: an existing target, or a
// link planted there meanwhile, makes the copy fail instead of writing
// through it. False when the target already exists.
bool CopyNew(const fs::path& source, const fs::path& target, const std::string& name) {
    std::ifstream in(source, std::ios::binary);
    if (!in) Refuse(name, "it cannot be read");
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw EKELError("Cannot copy image file \"" + name + "\" into the image folder: " + std::strerror(errno));
    }
    char buffer[65536];
    bool ok = true;
    while (ok && in) {
        in.read(buffer, sizeof buffer);
        std::streamsize left = in.gcount();
        const char* p = buffer;
        while (left > 0) {
            const ssize_t n = ::write(fd, p, static_cast<std::size_t>(left));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            p += n;
            left -= n;
        }
    }
    const int saved = errno;
    if (::close(fd) != 0) ok = false;
    if (!ok || in.bad()) {
        // Nothing half-written stays behind: the file is our own new one.
        ::unlink(target.c_str());
        throw EKELError("Cannot copy image file \"" + name + "\" into the image folder: " + std::strerror(saved));
    }
    return true;
}

}  // namespace

std::string TLVXBaseImage::CheckedName(const std::string& name) {
    if (name.empty()) Refuse(name, "it is empty");
    if (name.size() > kMaxNameBytes) Refuse(name.substr(0, 64) + "...", "it is longer than 4096 bytes");
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7F) Refuse(name, "it holds a control character");
    const fs::path given(name);
    if (given.is_absolute() || given.has_root_directory() || given.has_root_name())
        Refuse(name, "give a name inside the image folder, not an absolute path");
    for (const auto& part : given)
        if (part == "..") Refuse(name, "a \"..\" step would leave the image folder");
    const std::string bare = given.filename().string();
    if (bare.empty() || bare == ".") Refuse(name, "it names no file");
    return bare;
}

std::string TLVXBaseImage::PicturePath() const {
    const std::string bare = CheckedName(fFile);
    if (bare != fFile) Refuse(fFile, "a picture of the image folder has a bare file name");
    const std::string& folderName = fOwner->ImageFolder();
    if (folderName.empty()) Refuse(fFile, "the drawing has no image folder");
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::path(folderName), ec);
    if (ec) Refuse(fFile, "the image folder cannot be resolved");
    if (!Inside(folder, fs::path(bare))) Refuse(fFile, "it leads out of the image folder through a symbolic link");
    return (fs::path(folderName) / bare).string();
}

std::string TLVXBaseImage::TakeIntoFolder(const std::string& name) const {
    const std::string bare = CheckedName(name);
    const fs::path given(name);
    const std::string& folderName = fOwner->ImageFolder();
    if (folderName.empty()) return bare;  // no folder: nothing to check against or copy into
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::path(folderName), ec);
    if (ec) Refuse(name, "the image folder cannot be resolved");

    const fs::path source = fs::path(folderName) / given;
    const fs::path target = fs::path(folderName) / bare;
    if (!Inside(folder, given)) Refuse(name, "it leads out of the image folder through a symbolic link");
    if (!Inside(folder, fs::path(bare)))
        Refuse(name, "the image folder holds a symbolic link of that name leading out of it");
    if (source.lexically_normal() == target.lexically_normal()) return bare;  // already in place
    // A file of that name in the folder is kept; only a new name is copied.
    if (fs::exists(target, ec) || fs::is_symlink(target, ec)) return bare;
    if (fs::is_regular_file(source, ec)) CopyNew(source, target, name);
    return bare;
}

TKELImgType TLVXBaseImage::TypeOfFileName(std::string_view name) {
    const std::string ext = fs::path(std::string(name)).extension().string();
    if (ext == ".png") return TKELImgType::itPng;
    if (ext == ".gif") return TKELImgType::itGif;
    return TKELImgType::itJpeg;
}

std::optional<TKELImgType> TLVXBaseImage::TypeOfSignature(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return TKELImgType::itPng;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return TKELImgType::itJpeg;
    if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
        return TKELImgType::itGif;
    return std::nullopt;
}

}  // namespace Kel::F2d
