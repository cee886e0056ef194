#include "tools/support/ToolFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/File.h"
#include "platform/core/Paths.h"

namespace fs = std::filesystem;

bool ReadInputFile(const fs::path& path, std::vector<BYTE>& bytes) {
    // The engine's own files open without waiting on a FIFO and take only regular files.
    CFile file;
    if (!file.Open(FromNativePath(path.string()), CFile::modeRead)) return false;
    bytes.clear();
    try {
        BYTE chunk[1 << 16];
        while (const UINT n = file.Read(chunk, sizeof chunk)) bytes.insert(bytes.end(), chunk, chunk + n);
    } catch (const CException&) {
        return false;
    }
    return true;
}

int WriteOutputFile(const fs::path& path, const std::vector<BYTE>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    struct stat st;
    int error = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
    if (!error && ::ftruncate(fd, 0) != 0) error = errno;
    for (size_t done = 0; !error && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = n < 0 ? errno : EIO;
        else done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 && !error) error = errno;
    return error;
}

int ReplaceOutputFile(const fs::path& path, const std::vector<BYTE>& bytes) {
    fs::path temp = path;
    temp += ".tmp";
    std::error_code ec;
    if (const int error = WriteOutputFile(temp, bytes)) {
        if (error != ELOOP) fs::remove(temp, ec);
        return error;
    }
    fs::rename(temp, path, ec);
    if (!ec) return 0;
    // The rename's error is the one to report, whatever the clean-up finds.
    const int error = ec.value();
    fs::remove(temp, ec);
    return error;
}

std::string FileErrorReason(int error) {
    if (error == ELOOP) return "a symbolic link stands in its place (links are not followed)";
    if (error == EISDIR) return "it is a folder";
    if (error == ENXIO || error == EINVAL) return "not a regular file";
    return std::strerror(error);
}
