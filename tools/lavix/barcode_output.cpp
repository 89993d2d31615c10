// `lavix barcode`: the SVG document and the file it goes to.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "barcode_tool.h"

namespace Kel::Tool::Barcode {

namespace {

// Temporary files are named so that a later run can tell them, and their
// writer, apart: a run killed between writing and renaming leaves one behind.
constexpr std::string_view kTempPrefix = ".lavix-barcode-";
constexpr std::string_view kTempSuffix = ".tmp";

std::string Folder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Reason(int error) { return std::strerror(error); }

// Removes the temporary files of runs that are no longer alive.
void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) continue;
        const std::string_view rest = name.substr(kTempPrefix.size());
        const std::string pid(rest.substr(0, rest.find('.')));
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid.size() > 9) continue;
        if (::kill(static_cast<pid_t>(std::stol(pid)), 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

bool WriteAll(int fd, const std::string& content, int& error) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Devices and pipes are written straight: there is nothing to replace.
bool WriteStraight(const std::string& path, const std::string& content, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    int code = 0;
    if (fd < 0) {
        error = "cannot write " + path + ": " + Reason(errno);
        return false;
    }
    bool ok = WriteAll(fd, content, code);
    if (::close(fd) != 0 && ok) ok = false, code = errno;
    if (!ok) error = "cannot write " + path + ": " + Reason(code);
    return ok;
}

}  // namespace

std::string SvgDocument(const TSymbol& s) {
    const std::string w = Millimetres(static_cast<double>(s.Width));
    const std::string h = Millimetres(static_cast<double>(s.Height));
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "mm\" height=\"" + h +
                      "mm\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    // A scanner needs light quiet zones, whatever the page behind.
    out += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#FFFFFF\"/>\n";
    for (const auto& e : s.Elements) out += e + "\n";
    out += "</svg>\n";
    return out;
}

// Whole or nothing: the content is written beside the target and renamed
// over it at the end.
bool WriteWhole(const std::string& path, const std::string& content, std::string& error) {
    const std::string folder = Folder(path);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return WriteStraight(path, content, error);
    if (::stat(folder.c_str(), &info) != 0) {
        error = "cannot write " + path + ": the folder " + folder +
                (errno == ENOENT ? " does not exist" : ": " + Reason(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = "cannot write " + path + ": " + folder + " is not a folder";
        return false;
    }
    RemoveStaleTemporaries(folder);
    const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    const std::string temp = (folder == "/" ? "" : folder) + "/" + std::string(kTempPrefix) +
                             std::to_string(::getpid()) + "." + name + std::string(kTempSuffix);
    int code = 0;
    auto fail = [&](bool created) {
        if (created) ::unlink(temp.c_str());
        error = "cannot write " + path + ": " + Reason(code);
        return false;
    };
#ifdef O_TMPFILE
    // An unnamed file has nothing to leave behind until it is linked.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    const bool unnamed = fd >= 0;
#else
    int fd = -1;
    const bool unnamed = false;
#endif
    if (!unnamed) fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        code = errno;
        return fail(false);
    }
    bool ok = WriteAll(fd, content, code);
    bool linked = !unnamed;
    if (ok && unnamed) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0;
        if (!linked) {
            // Without /proc the unnamed file cannot be named: write a named one.
            ::close(fd);
            fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (fd < 0) {
                code = errno;
                return fail(false);
            }
            linked = true;
            ok = WriteAll(fd, content, code);
        }
    }
    if (::close(fd) != 0 && ok) ok = false, code = errno;
    if (!ok) return fail(linked);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        code = errno;
        return fail(true);
    }
    return true;
}

}  // namespace Kel::Tool::Barcode
