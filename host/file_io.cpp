/*
 * Wraps POSIX calls for whole-file reading with a size limit and for atomic replacement of a file.
 * TFd owns a descriptor, so each early throw closes it. Writing goes to a mkstemp temporary beside
 * the target, which is fsynced, closed and renamed over the target. Every failure after the
 * temporary exists unlinks it before throwing. Error texts come from strerror(errno), so each
 * reason is captured before any later call can change errno.
 */
#include "host/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/host_errors.h"

namespace Kel::Host {

namespace {

// Must be called straight after the failing call, before another system call can overwrite errno.
std::string SystemReason() { return std::strerror(errno); }

class TFd {
public:
    explicit TFd(int fd) : fFd(fd) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() {
        if (fFd >= 0) ::close(fFd);
    }
    int Get() const { return fFd; }
    // Returns the descriptor and leaves -1 behind, so the destructor will not close it a second
    // time. It is used wherever the code closes the descriptor itself and must check the result.
    int Release() {
        const int fd = fFd;
        fFd = -1;
        return fd;
    }

private:
    int fFd;
};

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) throw EHostFileError("cannot open " + path + ": " + SystemReason());
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) throw EHostFileError("cannot read " + path + ": " + SystemReason());
    if (S_ISDIR(info.st_mode)) throw EHostFileError("cannot read " + path + ": it is a directory");
    // The fstat size is trusted only for regular files. Pipes and devices are limited solely by
    // the check inside the read loop.
    if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > maxBytes)
        throw EHostFormatError(path + " is larger than " + std::to_string(maxBytes) + " bytes");
    std::vector<std::uint8_t> bytes;
    if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size));
    // A 64 KiB buffer on the stack. The bytes are appended to the vector one chunk at a time.
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
        if (n < 0) {
            // A read interrupted by a signal is retried rather than reported as a failure.
            if (errno == EINTR) continue;
            throw EHostFileError("cannot read " + path + ": " + SystemReason());
        }
        if (n == 0) break;
        // Checked before inserting, so the vector never exceeds maxBytes, even if a regular file
        // grew after fstat.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            throw EHostFormatError(path + " is larger than " + std::to_string(maxBytes) + " bytes");
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    // A path ending in a separator, such as "dir/", has an empty file name and is refused.
    if (target.filename().empty()) throw EHostFileError("cannot write " + path + ": not a file name");
    // Putting the temporary in the target's directory keeps the rename on one filesystem. mkstemp
    // replaces the six X's, so "out/a.lvx" gives "out/.a.lvx.XXXXXX" with a random suffix.
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    TFd fd(::mkstemp(pattern.data()));
    if (fd.Get() < 0) throw EHostFileError("cannot write " + path + ": " + SystemReason());
    const std::string temporary = pattern;
    // Saves the errno text first, then closes through Release so the destructor does nothing. It
    // unlinks the temporary and throws, leaving the target untouched.
    auto fail = [&](const std::string& what) {
        const std::string reason = SystemReason();
        ::close(fd.Release());
        ::unlink(temporary.c_str());
        throw EHostFileError("cannot write " + path + ": " + what + reason);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("");
        }
        // A short write only advances done, and the loop sends the rest.
        done += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file for its owner only; a drawing gets the usual
    // permissions the user's umask allows.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd.Get(), 0666 & ~mask);
    // fsync runs before the rename, so the data is on disk before the target name points at it.
    if (::fsync(fd.Get()) != 0) fail("");
    // close can report deferred write errors, so its result is checked. A failure here also
    // removes the temporary.
    if (::close(fd.Release()) != 0) {
        const std::string reason = SystemReason();
        ::unlink(temporary.c_str());
        throw EHostFileError("cannot write " + path + ": " + reason);
    }
    // rename replaces an existing target in one step. If it fails, the old file stays and the
    // temporary is removed.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = SystemReason();
        ::unlink(temporary.c_str());
        throw EHostFileError("cannot write " + path + ": " + reason);
    }
}

void WriteFileAtomically(const std::string& path, const std::string& text) {
    WriteFileAtomically(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                            text.size()));
}

std::string FileExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // Only ASCII letters are lowered, so ".LVX" becomes ".lvx" and every other byte is left as it
    // is.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

}  // namespace Kel::Host
