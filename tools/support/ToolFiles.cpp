#include "tools/support/ToolFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

// Error numbers of our own for the causes the system has no number for.
constexpr int kLinkInPlace = -1;
constexpr int kTooLarge = -2;

// The kind of a file found in a path's place: 0 for a regular file, else the error to report.
int KindError(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return 0;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (S_ISLNK(st.st_mode)) return kLinkInPlace;
    return ENXIO;
}

std::string Failure(const char* verb, const fs::path& path, const std::string& why) {
    return std::string("cannot ") + verb + " " + path.string() + ": " + why;
}

// Reads the open file's nExpected bytes; 0 or the error.
int ReadAll(int fd, std::vector<BYTE>& bytes, size_t nExpected) {
    bytes.resize(nExpected);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;  // the file shrank since it was examined: what it holds now
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return 0;
}

int WriteAll(int fd, const BYTE* p, size_t nSize) {
    for (size_t done = 0; done < nSize;) {
        const ssize_t n = ::write(fd, p + done, nSize - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// A new file beside the output, created for this run alone; its descriptor, or -1 with errno.
int CreateTemporary(const fs::path& output, fs::path& temp) {
    const fs::path folder = output.has_parent_path() ? output.parent_path() : fs::path(".");
    for (int n = 0;; ++n) {
        temp = folder / (".tessel-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp");
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
}

}  // namespace

bool ReadInputFile(const fs::path& path, std::vector<BYTE>& bytes, std::string* pError, unsigned long long nMaxSize) {
    bytes.clear();
    // Examined before it is opened: opening a device can already act on it.
    struct stat st;
    int error = ::stat(path.c_str(), &st) != 0 ? errno : KindError(st);
    int fd = -1;
    if (!error) {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) error = errno;
        else error = ::fstat(fd, &st) != 0 ? errno : KindError(st);
    }
    if (!error && static_cast<unsigned long long>(st.st_size) > nMaxSize) error = kTooLarge;
    if (!error) error = ReadAll(fd, bytes, static_cast<size_t>(st.st_size));
    if (fd >= 0) ::close(fd);
    if (!error) return true;
    bytes.clear();
    if (error == kTooLarge)
        *pError = Failure("read", path, std::to_string(st.st_size) + " bytes, more than the tool takes (at most " +
                                            std::to_string(nMaxSize) + ")");
    else
        *pError = Failure("read", path, FileErrorReason(error));
    return false;
}

bool WriteOutputFile(const fs::path& path, const void* pData, size_t nSize, std::string* pError) {
    struct stat st;
    bool replacing = false;
    int error = 0;
    if (::lstat(path.c_str(), &st) == 0) {
        error = KindError(st);
        replacing = !error;
    } else if (errno != ENOENT) {
        error = errno;
    }
    fs::path temp;
    int fd = -1;
    if (!error && (fd = CreateTemporary(path, temp)) < 0) error = errno;
    if (fd >= 0) {
        error = WriteAll(fd, static_cast<const BYTE*>(pData), nSize);
        // The new file keeps the permissions of the one it replaces.
        if (!error && replacing && ::fchmod(fd, st.st_mode & 07777) != 0) error = errno;
        if (!error && ::fsync(fd) != 0) error = errno;
        if (::close(fd) != 0 && !error) error = errno;
        if (!error && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
        if (error) ::unlink(temp.c_str());
    }
    if (!error) return true;
    *pError = Failure("write", path, FileErrorReason(error));
    return false;
}

bool WriteOutputFile(const fs::path& path, const std::vector<BYTE>& bytes, std::string* pError) {
    return WriteOutputFile(path, bytes.data(), bytes.size(), pError);
}

bool ListFolder(const fs::path& folder, bool bHidden, std::vector<fs::path>& entries, std::string* pError) {
    entries.clear();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (bHidden || !it->path().filename().string().starts_with('.')) entries.push_back(it->path());
    if (ec) {
        entries.clear();
        *pError = Failure("read", folder, FileErrorReason(ec.value()));
        return false;
    }
    std::sort(entries.begin(), entries.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    return true;
}

std::string FileErrorReason(int error) {
    if (error == kLinkInPlace) return "a symbolic link stands in its place (links are not followed)";
    if (error == EISDIR) return "it is a folder";
    if (error == ENOTDIR) return "not a folder";
    if (error == ENXIO) return "not a regular file";
    return std::strerror(error);
}
