#include "tools/support/ToolFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "platform/core/AtomicFile.h"
#include "platform/core/File.h"

namespace fs = std::filesystem;

namespace {

std::string Failure(const char* verb, const fs::path& path, const std::string& why) {
    return std::string("cannot ") + verb + " " + path.string() + ": " + why;
}

// Why a write that the system refused was refused, when the cause is the output's folder rather
// than the file: the new file is made beside the old one and renamed over it, so a file the user
// may write is still refused where no file can be made in its folder, or where a sticky folder
// lets only the file's owner replace it. Empty when the cause is elsewhere.
std::string FolderRefusal(const fs::path& path, int error) {
    if (error != EACCES && error != EPERM) return {};
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) return {};
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string cause = std::strerror(error);
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return cause + ": no file can be made in its folder " + folder.string() +
               " (the new file is made there first, then renamed over the old one)";
    struct stat dir, file;
    if (::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) && ::lstat(path.c_str(), &file) == 0 &&
        file.st_uid != ::geteuid() && dir.st_uid != ::geteuid())
        return cause + ": its folder " + folder.string() +
               " is sticky and the file is another user's: only they may replace it with a new file";
    return {};
}

}  // namespace

bool ReadInputFile(const fs::path& path, std::vector<BYTE>& bytes, std::string* pError, unsigned long long nMaxSize) {
    bytes.clear();
    if (!RefuseEmptyPath(path, "read", pError)) return false;
    // The file layer opens only regular files, without waiting on a FIFO or a device.
    CFile file;
    CFileException cause(CFileException::none, CString());
    if (!file.OpenNative(path.string(), CFile::modeRead, &cause)) {
        *pError = Failure("read", path, FileErrorReason(cause.m_lOsError));
        return false;
    }
    auto tooLarge = [&](const std::string& size) {
        bytes.clear();
        *pError = Failure("read", path, size + "more than the tool takes (at most " + std::to_string(nMaxSize) + ")");
        return false;
    };
    try {
        const unsigned long long length = static_cast<unsigned long long>(file.GetLength());
        if (length > nMaxSize) return tooLarge(std::to_string(length) + " bytes, ");
        // The size is where reading starts, not where it ends: a file of /proc says 0 and holds
        // more, another may have grown or shrunk since it was measured. Read to the end.
        bytes.resize(static_cast<size_t>(length));
        size_t done = 0;
        for (;;) {
            if (done < bytes.size()) {
                const UINT n = file.Read(bytes.data() + done, static_cast<UINT>(std::min<size_t>(bytes.size() - done, UINT_MAX)));
                if (n == 0) break;
                done += n;
                continue;
            }
            BYTE more[1 << 16];
            const UINT n = file.Read(more, sizeof more);
            if (n == 0) break;
            if (done + n > nMaxSize) return tooLarge("");
            bytes.insert(bytes.end(), more, more + n);
            done += n;
        }
        bytes.resize(done);
    } catch (const CFileException& e) {
        bytes.clear();
        *pError = Failure("read", path, FileErrorReason(e.m_lOsError));
        return false;
    } catch (const std::bad_alloc&) {
        bytes = std::vector<BYTE>();
        *pError = Failure("read", path, "out of memory");
        return false;
    }
    return true;
}

bool WriteOutputFile(const fs::path& path, const void* pData, size_t nSize, std::string* pError) {
    if (!RefuseEmptyPath(path, "write", pError)) return false;
    // Only a regular file (or nothing) may stand in the output's place: a link is not followed,
    // and a FIFO or a device is not replaced by a file of the same name.
    struct stat st;
    int error = 0;
    if (::lstat(path.c_str(), &st) == 0)
        error = S_ISREG(st.st_mode) ? 0 : S_ISLNK(st.st_mode) ? kFileErrorLinkInPlace : S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    else if (errno != ENOENT)
        error = errno;
    else if (!path.has_filename())
        error = ENOENT;  // "missing/" names a folder that is not there, not one in the way
    if (!error) {
        try {
            WriteNativeFileAtomic(path.string(), pData, nSize);
            return true;
        } catch (const CFileException& e) {
            error = e.m_lOsError;
        }
    }
    const std::string folder = FolderRefusal(path, error);
    *pError = Failure("write", path, folder.empty() ? FileErrorReason(error) : folder);
    return false;
}

bool IsSameFile(const fs::path& a, const fs::path& b) {
    struct stat first, second;
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool OutputIsNotAnInput(const fs::path& output, const std::vector<fs::path>& inputs, std::string* pError) {
    for (const fs::path& input : inputs)
        if (IsSameFile(output, input)) {
            *pError = Failure("write", output, "it is the input " + input.string());
            return false;
        }
    return true;
}

bool WriteOutputFile(const fs::path& path, const std::vector<BYTE>& bytes, std::string* pError) {
    return WriteOutputFile(path, bytes.data(), bytes.size(), pError);
}

bool ListFolder(const fs::path& folder, bool bHidden, std::vector<fs::path>& entries, std::string* pError) {
    entries.clear();
    if (!RefuseEmptyPath(folder, "read", pError)) return false;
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
    if (error == kFileErrorLinkInPlace) return "a symbolic link stands in its place (links are not followed)";
    if (error == EISDIR) return "it is a folder";
    if (error == ENOTDIR) return "not a folder";
    if (error == ENXIO) return "not a regular file";
    return std::strerror(error);
}

bool RefuseEmptyPath(const fs::path& path, const char* verb, std::string* pError) {
    if (!path.empty()) return true;
    *pError = std::string("cannot ") + verb + " \"\": the path is empty";
    return false;
}

bool CheckFolder(const fs::path& folder, const char* verb, std::string* pError) {
    if (!RefuseEmptyPath(folder, verb, pError)) return false;
    struct stat st;
    const int error = ::stat(folder.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (error) *pError = Failure(verb, folder, FileErrorReason(error));
    return error == 0;
}
