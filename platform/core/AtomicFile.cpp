#include "platform/core/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Paths.h"

namespace {

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

BOOL CAtomicFile::OpenTemporary(const std::string& target, UINT flags, CFileException* error) {
    CString name = m_strFileName;
    auto fail = [&](int err) {
        if (error) *error = CFileException(CFileException::OsErrorToException(err), name, err);
        return FALSE;
    };
    std::string base = baseNameOf(target);
    if (base.empty() || base == "." || base == "..") return fail(EISDIR);
    bool readToo = (flags & 0x3) == modeReadWrite;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = folderOf(target) + "." + base + ".tmp" + std::to_string(random() % 1000000);
        int fd = ::open(temporary.c_str(), O_CREAT | O_EXCL | O_CLOEXEC | (readToo ? O_RDWR : O_WRONLY), 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fail(errno);
        }
        // The new file keeps the permissions of the one it replaces.
        struct stat old;
        if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
            int err = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return fail(err);
        }
        std::FILE* fp = ::fdopen(fd, readToo ? "r+b" : "wb");
        if (!fp) {
            int err = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return fail(err);
        }
        AttachStream(fp, name);
        m_target = target;
        m_temporary = std::move(temporary);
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
    if (!err && std::rename(m_temporary.c_str(), m_target.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        throw CFileException(CFileException::OsErrorToException(err), m_strFileName, err);
    }
    m_temporary.clear();
    syncFolder(folderOf(m_target));
}

void CAtomicFile::Close() { Commit(); }

void CAtomicFile::Abort() {
    CFile::Abort();
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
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

void WriteFileAtomic(const char* enginePath, const void* data, size_t size) {
    CAtomicFile file;
    CFileException error(CFileException::none, enginePath);
    if (!file.Open(enginePath, CFile::modeCreate | CFile::modeWrite, &error)) throw error;
    writeAll(file, data, size);
}

void WriteNativeFileAtomic(const std::string& nativePath, const void* data, size_t size) {
    CAtomicFile file;
    CFileException error(CFileException::none, FromNativePath(nativePath));
    if (!file.OpenNative(nativePath, &error)) throw error;
    writeAll(file, data, size);
}
