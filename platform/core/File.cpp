#include "platform/core/File.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/core/Paths.h"

namespace {

CFileException::Cause causeOf(int err) {
    switch (err) {
        case ENOENT: return CFileException::fileNotFound;
        case EACCES: case EPERM: case EROFS: return CFileException::accessDenied;
        case ENAMETOOLONG: case ENOTDIR: case EISDIR: return CFileException::badPath;
        case ENOSPC: return CFileException::diskFull;
        default: return CFileException::generic;
    }
}

}  // namespace

CFile::CFile(const char* path, UINT flags) {
    CFileException e(CFileException::none, path);
    if (!Open(path, flags, &e)) throw e;
}

CFile::~CFile() { Abort(); }

BOOL CFile::Open(const char* path, UINT flags, CFileException* error) {
    Abort();
    m_strFileName = path;
    std::string native = ToNativePath(path);
    const char* mode;
    UINT access = flags & 0x3;
    if (flags & modeCreate) {
        if (flags & modeNoTruncate) {
            // Create when missing, keep the contents otherwise.
            std::FILE* probe = std::fopen(native.c_str(), "ab");
            if (probe) std::fclose(probe);
            mode = access == modeRead ? "rb" : "r+b";
        } else {
            mode = access == modeRead ? "w+b" : (access == modeWrite ? "wb" : "w+b");
        }
    } else {
        mode = access == modeRead ? "rb" : "r+b";
    }
    m_fp = std::fopen(native.c_str(), mode);
    if (!m_fp) {
        if (error) *error = CFileException(causeOf(errno), path, errno);
        return FALSE;
    }
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (!m_fp) throw CFileException(CFileException::generic, m_strFileName);
    if (count == 0) return 0;
    size_t n = std::fread(buffer, 1, count, m_fp);
    if (n < count && std::ferror(m_fp)) {
        std::clearerr(m_fp);
        throw CFileException(CFileException::generic, m_strFileName, errno);
    }
    return static_cast<UINT>(n);
}

void CFile::Write(const void* buffer, UINT count) {
    if (!m_fp) throw CFileException(CFileException::generic, m_strFileName);
    if (count == 0) return;
    if (std::fwrite(buffer, 1, count, m_fp) != count) {
        int err = errno;
        std::clearerr(m_fp);
        throw CFileException(err == ENOSPC ? CFileException::diskFull : CFileException::generic, m_strFileName, err);
    }
}

long long CFile::Seek(long long offset, UINT from) {
    if (!m_fp) throw CFileException(CFileException::generic, m_strFileName);
    int whence = from == begin ? SEEK_SET : (from == current ? SEEK_CUR : SEEK_END);
    if (fseeko(m_fp, static_cast<off_t>(offset), whence) != 0)
        throw CFileException(CFileException::badPath, m_strFileName, errno);
    return GetPosition();
}

long long CFile::GetPosition() const {
    if (!m_fp) throw CFileException(CFileException::generic, m_strFileName);
    return static_cast<long long>(ftello(m_fp));
}

long long CFile::GetLength() const {
    if (!m_fp) throw CFileException(CFileException::generic, m_strFileName);
    off_t here = ftello(m_fp);
    fseeko(m_fp, 0, SEEK_END);
    off_t len = ftello(m_fp);
    fseeko(m_fp, here, SEEK_SET);
    return static_cast<long long>(len);
}

void CFile::SetLength(long long length) {
    if (!m_fp) throw CFileException(CFileException::generic, m_strFileName);
    std::fflush(m_fp);
    if (ftruncate(fileno(m_fp), static_cast<off_t>(length)) != 0)
        throw CFileException(CFileException::generic, m_strFileName, errno);
}

void CFile::Flush() {
    if (m_fp && std::fflush(m_fp) != 0) throw CFileException(CFileException::diskFull, m_strFileName, errno);
}

void CFile::Close() {
    if (!m_fp) return;
    std::FILE* fp = m_fp;
    m_fp = nullptr;
    if (std::fclose(fp) != 0) throw CFileException(CFileException::generic, m_strFileName, errno);
}

void CFile::Abort() {
    if (m_fp) {
        std::fclose(m_fp);
        m_fp = nullptr;
    }
}

void CFile::Remove(const char* path) {
    if (std::remove(ToNativePath(path).c_str()) != 0) throw CFileException(causeOf(errno), path, errno);
}

void CFile::Rename(const char* from, const char* to) {
    if (std::rename(ToNativePath(from).c_str(), ToNativePath(to).c_str()) != 0)
        throw CFileException(causeOf(errno), from, errno);
}

CMemFile::CMemFile(UINT growBytes) : m_nGrowBytes(growBytes ? growBytes : 1024) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes)
    : m_pExternal(buffer), m_nExternalCapacity(size), m_nFileSize(size), m_nGrowBytes(growBytes) {}

UINT CMemFile::Read(void* buffer, UINT count) {
    if (m_nPosition >= m_nFileSize) return 0;
    size_t n = std::min<size_t>(count, m_nFileSize - m_nPosition);
    std::memcpy(buffer, Data() + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
    if (count == 0) return;
    size_t end = m_nPosition + count;
    if (m_pExternal) {
        if (end > m_nExternalCapacity) throw CFileException(CFileException::diskFull, "memory file");
        std::memcpy(m_pExternal + m_nPosition, buffer, count);
    } else {
        if (end > m_owned.size()) m_owned.resize(end);
        std::memcpy(m_owned.data() + m_nPosition, buffer, count);
    }
    m_nPosition = end;
    if (end > m_nFileSize) m_nFileSize = end;
}

long long CMemFile::Seek(long long offset, UINT from) {
    long long base = from == begin ? 0 : (from == current ? static_cast<long long>(m_nPosition)
                                                          : static_cast<long long>(m_nFileSize));
    long long target = base + offset;
    if (target < 0) throw CFileException(CFileException::badPath, "memory file");
    m_nPosition = static_cast<size_t>(target);
    return target;
}

void CMemFile::SetLength(long long length) {
    if (length < 0) throw CFileException(CFileException::generic, "memory file");
    size_t n = static_cast<size_t>(length);
    if (m_pExternal) {
        if (n > m_nExternalCapacity) throw CFileException(CFileException::diskFull, "memory file");
    } else {
        m_owned.resize(n);
    }
    m_nFileSize = n;
    if (m_nPosition > n) m_nPosition = n;
}

void CMemFile::Close() {
    m_owned.clear();
    m_pExternal = nullptr;
    m_nExternalCapacity = 0;
    m_nPosition = m_nFileSize = 0;
}

std::vector<BYTE> CMemFile::Detach() {
    std::vector<BYTE> out;
    if (m_pExternal) out.assign(m_pExternal, m_pExternal + m_nFileSize);
    else { m_owned.resize(m_nFileSize); out = std::move(m_owned); }
    Close();
    return out;
}
