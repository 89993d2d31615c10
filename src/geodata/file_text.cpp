/*
 * Opens a file for TFileText: a non-empty regular file is mapped read-only, anything else is read
 * into an owned string, and Text then views whichever of the two holds the bytes.
 */
#include "geodata/file_text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Kel::Geodata {

// Only a mapping has to be given back; the copied string frees itself.
TFileText::~TFileText() {
    if (fMapped) ::munmap(const_cast<char*>(fMapped), fSize);
}

bool TFileText::Open(const std::string& fileName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) return false;
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // A zero size skips mapping, as does a failed mmap; both fall through to reading by stream.
    // Once mapped, the descriptor can be closed because the mapping stays valid without it.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        void* at = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            ::close(fd);
            // One pass from the start, and one look back from the end.
            ::madvise(at, static_cast<std::size_t>(info.st_size), MADV_SEQUENTIAL);
            fMapped = static_cast<const char*>(at);
            fSize = static_cast<std::size_t>(info.st_size);
            return true;
        }
    }
    ::close(fd);
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    fCopy.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace Kel::Geodata
