#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Kel::Geodata {

// A file's bytes as text for one pass of a reader. The file is mapped
// read-only rather than copied, so that reading a track of a hundred
// megabytes costs the points kept, not a second copy of the file (the
// kernel pages the mapping in and drops it again as needed). Files that
// cannot be mapped (empty ones, special files) are read into memory.
class TFileText {
public:
    TFileText() = default;
    ~TFileText();
    TFileText(const TFileText&) = delete;
    TFileText& operator=(const TFileText&) = delete;

    // False when the file cannot be opened or read.
    bool Open(const std::string& fileName);
    std::string_view Text() const { return fMapped ? std::string_view(fMapped, fSize) : std::string_view(fCopy); }

private:
    const char* fMapped = nullptr;
    std::size_t fSize = 0;
    std::string fCopy;
};

}  // namespace Kel::Geodata
