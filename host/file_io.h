#pragma once

// Whole-file reading with a size limit, and writing that never leaves a
// half-written file behind: the bytes go to a temporary file beside the
// target, which is renamed over it only once everything is on disk.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Kel::Host {

// Larger files are refused before anything is allocated for them.
inline constexpr std::size_t kMaxDrawingFileBytes = std::size_t{1} << 30;

// Raises EHostFileError when the file cannot be read and EHostFormatError
// when it is larger than maxBytes.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t maxBytes = kMaxDrawingFileBytes);

// Raises EHostFileError; the target is then untouched.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
void WriteFileAtomically(const std::string& path, const std::string& text);

// The lower-case extension with its dot (".json"), or "".
std::string FileExtension(const std::string& path);

}  // namespace Kel::Host
