#include "platform/core/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/EndingSignalActions.h"
#include "platform/core/Paths.h"
#include "platform/core/ResolvedPath.h"
#include "platform/core/TemporaryFiles.h"

namespace {

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary name: ".NAME.tmpN", with NAME cut (at the start of a character) where the whole
// would pass the folder's limit on the length of a name, so that it fits whenever the target does.
std::string temporaryPath(const std::string& folder, const std::string& base, long nameMax, unsigned number) {
    const std::string suffix = ".tmp" + std::to_string(number);
    const long room = nameMax - 1 - static_cast<long>(suffix.size());
    size_t keep = std::min(base.size(), static_cast<size_t>(std::max(room, 1L)));
    while (keep > 1 && keep < base.size() && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
    return folder + "." + base.substr(0, keep) + suffix;
}

// The new file gets the owner and group of the old one where the system allows (a user may give
// a file only a group of theirs, root any owner), then its permissions, which a change of owner
// may clear.
bool keepAttributes(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Neither is allowed: the new file is the writer's, as a new file would be.
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Creates the temporary file and lists it as one making, so that an end by signal in any thread
// cannot fall in between and miss it; -1 with errno on failure.
int createListed(const std::string& path, int oflags, int& slot) {
    const CMakingTemporaryFile making;
    const int fd = ::open(path.c_str(), oflags, 0666);
    slot = fd >= 0 ? ListTemporaryFile(path) : -1;
    return fd;
}

// Makes the rename itself durable; a folder that cannot be synced is not an error of the write.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

CAtomicFile::~CAtomicFile() { CAtomicFile::Abort(); }

BOOL CAtomicFile::Open(const char* path, UINT flags, CFileException* error) {
    Abort();
    m_strFileName = path;
    return OpenTemporary(ToNativePath(path), flags, error);
}

BOOL CAtomicFile::OpenNative(const std::string& nativePath, CFileException* error) {
    Abort();
    m_strFileName = FromNativePath(nativePath);
    return OpenTemporary(nativePath, modeWrite, error);
}

BOOL CAtomicFile::OpenTemporary(const std::string& given, UINT flags, CFileException* error) {
    CString name = m_strFileName;
    auto fail = [&](int err) {
        if (error) *error = CFileException(CFileException::OsErrorToException(err), name, err);
        return FALSE;
    };
    auto namesNoFile = [](const std::string& base) { return base.empty() || base == "." || base == ".."; };
    if (namesNoFile(baseNameOf(given))) return fail(EISDIR);
    std::string target = given;
    struct stat old;
    bool found = ::lstat(target.c_str(), &old) == 0;
    if (found && S_ISLNK(old.st_mode)) {
        if (m_links == LinkInPlace::refused) return fail(kFileErrorLinkInPlace);
        const std::optional<ResolvedPath> resolved = ResolveEveryLink(target);
        if (!resolved) return fail(errno);
        if (!resolved->bExists) return fail(ENOENT);
        target = resolved->path;
        found = ::lstat(target.c_str(), &old) == 0;
    }
    const std::string base = baseNameOf(target);
    if (namesNoFile(base)) return fail(EISDIR);
    bool readToo = (flags & 0x3) == modeReadWrite;
    const bool replacing = found && S_ISREG(old.st_mode);
    // A file the user may not write stays as it is, as it would when written in place.
    if (replacing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return fail(errno);
    const std::string folder = folderOf(target);
    long nameMax = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = temporaryPath(folder, base, nameMax, random() % 1000000);
        int slot = -1;
        const int fd = createListed(temporary, O_CREAT | O_EXCL | O_CLOEXEC | (readToo ? O_RDWR : O_WRONLY), slot);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fail(errno);
        }
        std::FILE* fp = nullptr;
        if (!replacing || keepAttributes(fd, old)) fp = ::fdopen(fd, readToo ? "r+b" : "wb");
        if (!fp) {
            int err = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            UnlistTemporaryFile(slot);
            return fail(err);
        }
        AttachStream(fp, name);
        m_target = target;
        m_temporary = std::move(temporary);
        m_nSlot = slot;
        return TRUE;
    }
    return fail(EEXIST);
}

void CAtomicFile::Commit() {
    if (!m_fp) return;
    std::FILE* fp = m_fp;
    m_fp = nullptr;
    int err = 0;
    if (std::fflush(fp) != 0 || ::fsync(fileno(fp)) != 0) err = errno;
    if (std::fclose(fp) != 0 && !err) err = errno;
    struct stat now;
    if (!err && m_links == LinkInPlace::refused && ::lstat(m_target.c_str(), &now) == 0 && S_ISLNK(now.st_mode))
        err = kFileErrorLinkInPlace;
    if (!err && std::rename(m_temporary.c_str(), m_target.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(m_temporary.c_str());
        ForgetTemporary();
        throw CFileException(CFileException::OsErrorToException(err), m_strFileName, err);
    }
    ForgetTemporary();
    syncFolder(folderOf(m_target));
}

void CAtomicFile::Close() { Commit(); }

void CAtomicFile::Abort() {
    CFile::Abort();
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        ForgetTemporary();
    }
}

// After the temporary file was renamed or removed: a signal's clean-up that still sees the name
// finds nothing there.
void CAtomicFile::ForgetTemporary() {
    m_temporary.clear();
    UnlistTemporaryFile(m_nSlot);
    m_nSlot = -1;
}

namespace {

void writeAll(CAtomicFile& file, const void* data, size_t size) {
    const BYTE* p = static_cast<const BYTE*>(data);
    while (size > 0) {
        UINT piece = size > UINT_MAX ? UINT_MAX : static_cast<UINT>(size);
        file.Write(p, piece);
        p += piece;
        size -= piece;
    }
    file.Commit();
}

}  // namespace

void WriteFileAtomic(const char* enginePath, const void* data, size_t size, LinkInPlace links) {
    CAtomicFile file(links);
    CFileException error(CFileException::none, enginePath);
    if (!file.Open(enginePath, CFile::modeCreate | CFile::modeWrite, &error)) throw error;
    writeAll(file, data, size);
}

void WriteNativeFileAtomic(const std::string& nativePath, const void* data, size_t size, LinkInPlace links) {
    CAtomicFile file(links);
    CFileException error(CFileException::none, FromNativePath(nativePath));
    if (!file.OpenNative(nativePath, &error)) throw error;
    writeAll(file, data, size);
}
