/*
 * Implements file access over an unbuffered C stream, and the same interface over memory. Both
 * ways of opening by path meet in OpenAs, which checks the descriptor, wraps it in a stream and
 * hands that to AttachStream; reads, writes and position calls then work on m_fp and throw when it
 * is null. Reads and writes pass through SwitchTo, which remembers the last direction, and Seek
 * resets that record. The memory form leaves m_fp null and keeps a position and a size over its
 * own vector or a caller's buffer, with m_pExternal deciding which.
 */
#include "platform/core/File.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Paths.h"

namespace {

[[noreturn]] void throwErrno(const CString& path, int err) {
    throw CFileException(CFileException::OsErrorToException(err), path, err);
}

void fillStatus(const struct stat& st, CFileStatus& status) {
    status.m_ctime = FileTimeFromTimespec(st.st_ctim);
    status.m_mtime = FileTimeFromTimespec(st.st_mtim);
    status.m_atime = FileTimeFromTimespec(st.st_atim);
    status.m_size = static_cast<long long>(st.st_size);
    status.m_attribute = CFileStatus::normal;
    // Read-only means that no class has a write bit, whatever this process may do: 0444 counts,
    // 0464 does not.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) status.m_attribute |= CFileStatus::readOnly;
    if (S_ISDIR(st.st_mode)) status.m_attribute |= CFileStatus::directory;
}

const char kMemFileName[] = "memory file";

}  // namespace

CFile::CFile(const char* path, UINT flags) {
    CFileException e(CFileException::none, path);
    if (!Open(path, flags, &e)) throw e;
}

CFile::~CFile() { CFile::Abort(); }

BOOL CFile::Open(const char* path, UINT flags, CFileException* error) {
    return OpenAs(ToNativePath(path), path, flags, error);
}

BOOL CFile::OpenNative(const std::string& nativePath, UINT flags, CFileException* error) {
    return OpenAs(nativePath, FromNativePath(nativePath), flags, error);
}

// The previous file is closed first, so a failed open leaves the object closed but already
// carrying the new name. An access value of 3 falls through to read and write.
BOOL CFile::OpenAs(const std::string& native, const CString& path, UINT flags, CFileException* error) {
    Abort();
    m_strFileName = path;
    UINT access = flags & 0x3;
    int oflags = O_CLOEXEC | (access == modeRead ? O_RDONLY : access == modeWrite ? O_WRONLY : O_RDWR);
    // modeNoTruncate matters only together with modeCreate; without modeCreate an existing file is
    // neither created nor cut.
    if (flags & modeCreate) oflags |= (flags & modeNoTruncate) ? O_CREAT : (O_CREAT | O_TRUNC);
    auto fail = [&](int err) {
        if (error) *error = CFileException(CFileException::OsErrorToException(err), path, err);
        return FALSE;
    };
    // Opened without blocking, so that a FIFO or a device in a file's place cannot hang the
    // open; only regular files are taken.
    int fd = ::open(native.c_str(), oflags | O_NONBLOCK, 0666);
    if (fd < 0) return fail(errno);
    struct stat st;
    int statErr = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? ENXIO : 0;
    // O_NONBLOCK served only the open; it is taken off again so that the stream works on an
    // ordinary blocking descriptor.
    if (!statErr && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) statErr = errno;
    if (statErr) {
        ::close(fd);
        return fail(statErr);
    }
    // The "wb" mode does not truncate here: fdopen takes the descriptor as it is, and O_TRUNC
    // above has already settled that.
    std::FILE* fp = ::fdopen(fd, access == modeRead ? "rb" : access == modeWrite ? "wb" : "r+b");
    if (!fp) {
        // Saved before close, which may set errno itself. Until fdopen succeeds the descriptor
        // belongs to this function and must be closed here.
        int err = errno;
        ::close(fd);
        return fail(err);
    }
    AttachStream(fp, path);
    return TRUE;
}

// Expects no stream to be open, since m_fp is overwritten without being closed. setvbuf has to
// come before any other operation on the stream.
void CFile::AttachStream(std::FILE* fp, const char* path) {
    // Unbuffered, as the framework's files are: a write that fails throws at once.
    std::setvbuf(fp, nullptr, _IONBF, 0);
    m_fp = fp;
    m_strFileName = path;
    m_lastOp = LastOp::none;
}

void CFile::SwitchTo(LastOp op) {
    // A seek by zero keeps the position and satisfies the C library. Read, read, write seeks once,
    // before the write.
    if (m_lastOp != LastOp::none && m_lastOp != op) fseeko(m_fp, 0, SEEK_CUR);
    m_lastOp = op;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (!m_fp) throw CFileException(CFileException::generic, m_strFileName);
    if (count == 0) return 0;
    SwitchTo(LastOp::read);
    errno = 0;
    size_t n = std::fread(buffer, 1, count, m_fp);
    // A short count alone may just be the end of the file; only ferror makes it a failure. The
    // flag is then cleared so that a later short read is not mistaken for an error.
    if (n < count && std::ferror(m_fp)) {
        int err = errno;
        std::clearerr(m_fp);
        throwErrno(m_strFileName, err);
    }
    return static_cast<UINT>(n);
}

void CFile::Write(const void* buffer, UINT count) {
    if (!m_fp) throw CFileException(CFileException::generic, m_strFileName);
    if (count == 0) return;
    SwitchTo(LastOp::write);
    errno = 0;
    // Some of the bytes may already be in the file when this throws.
    if (std::fwrite(buffer, 1, count, m_fp) != count) {
        int err = errno;
        std::clearerr(m_fp);
        throwErrno(m_strFileName, err);
    }
}

long long CFile::Seek(long long offset, UINT from) {
    if (!m_fp) throw CFileException(CFileException::generic, m_strFileName);
    int whence = from == begin ? SEEK_SET : (from == current ? SEEK_CUR : SEEK_END);
    if (fseeko(m_fp, static_cast<off_t>(offset), whence) != 0) throwErrno(m_strFileName, errno);
    // A seek allows either direction next, so SwitchTo need not add its own.
    m_lastOp = LastOp::none;
    return GetPosition();
}

long long CFile::GetPosition() const {
    if (!m_fp) throw CFileException(CFileException::generic, m_strFileName);
    off_t pos = ftello(m_fp);
    if (pos < 0) throwErrno(m_strFileName, errno);
    return static_cast<long long>(pos);
}

long long CFile::GetLength() const {
    if (!m_fp) throw CFileException(CFileException::generic, m_strFileName);
    struct stat st;
    // The size comes from the system, not the stream; with no buffer, written bytes are already
    // counted and the position stays put.
    if (::fstat(fileno(m_fp), &st) != 0) throwErrno(m_strFileName, errno);
    return static_cast<long long>(st.st_size);
}

void CFile::SetLength(long long length) {
    if (!m_fp) throw CFileException(CFileException::generic, m_strFileName);
    if (length < 0) throw CFileException(CFileException::badSeek, m_strFileName, EINVAL);
    std::fflush(m_fp);
    if (ftruncate(fileno(m_fp), static_cast<off_t>(length)) != 0) throwErrno(m_strFileName, errno);
}

void CFile::Flush() {
    if (m_fp && std::fflush(m_fp) != 0) throwErrno(m_strFileName, errno);
}

void CFile::Close() {
    if (!m_fp) return;
    std::FILE* fp = m_fp;
    // Cleared before fclose, which ends the stream even when it fails: after a throw the file
    // counts as closed and the destructor does not close it twice.
    m_fp = nullptr;
    if (std::fclose(fp) != 0) throwErrno(m_strFileName, errno);
}

void CFile::Abort() {
    if (m_fp) {
        std::fclose(m_fp);
        m_fp = nullptr;
    }
}

BOOL CFile::GetStatus(CFileStatus& status) const {
    struct stat st;
    if (!m_fp || ::fstat(fileno(m_fp), &st) != 0) return FALSE;
    fillStatus(st, status);
    status.m_szFullName = m_strFileName;
    return TRUE;
}

BOOL CFile::GetStatus(const char* path, CFileStatus& status) {
    struct stat st;
    if (::stat(ToNativePath(path).c_str(), &st) != 0) return FALSE;
    fillStatus(st, status);
    status.m_szFullName = path;
    return TRUE;
}

// Applies the times first and the mode second, so a failing chmod leaves the new times in place.
// m_ctime, m_size and the directory bit of status are ignored.
void CFile::SetStatus(const char* path, const CFileStatus& status) {
    std::string native = ToNativePath(path);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0) throwErrno(path, errno);
    // A time of zero means "leave it as it is".
    auto toTimespec = [](const FILETIME& ft) {
        if (FileTimeToUInt64(ft) == 0) return timespec{0, UTIME_OMIT};
        return TimespecFromFileTime(ft);
    };
    timespec times[2] = {toTimespec(status.m_atime), toTimespec(status.m_mtime)};
    if (::utimensat(AT_FDCWD, native.c_str(), times, 0) != 0) throwErrno(path, errno);
    bool wantReadOnly = (status.m_attribute & CFileStatus::readOnly) != 0;
    bool isReadOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (wantReadOnly != isReadOnly) {
        mode_t mode = st.st_mode & 07777;
        // Making a file read-only drops all three write bits (0644 becomes 0444); undoing it gives
        // write permission back to the owner alone (0444 becomes 0644).
        mode = wantReadOnly ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
        if (::chmod(native.c_str(), mode) != 0) throwErrno(path, errno);
    }
}

void CFile::Remove(const char* path) {
    if (::unlink(ToNativePath(path).c_str()) != 0) throwErrno(path, errno);
}

void CFile::Rename(const char* from, const char* to) {
    // The target is looked up without regard to ASCII case as well, so an existing entry that
    // differs only in case is the one replaced.
    if (std::rename(ToNativePath(from).c_str(), ToNativePath(to).c_str()) != 0) throwErrno(from, errno);
}

CMemFile::CMemFile(UINT growBytes) : m_nGrowBytes(growBytes ? growBytes : 1024) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) : m_nGrowBytes(growBytes) {
    Attach(buffer, size, growBytes);
}

CMemFile::CMemFile(std::vector<BYTE>&& bytes) : m_owned(std::move(bytes)), m_nGrowBytes(1024) {
    // Read from m_owned, because bytes has already been moved from.
    m_nFileSize = m_owned.size();
}

// The buffer stays the caller's: it is not copied or freed here and must outlive its use. All of
// it counts as contents at once, so 16 bytes give a length of 16 at position 0. A null buffer
// leaves an empty growing file.
void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes) {
    Close();
    m_pExternal = buffer;
    m_nExternalCapacity = buffer ? size : 0;
    m_nFileSize = m_nExternalCapacity;
    m_nGrowBytes = growBytes;
}

UINT CMemFile::Read(void* buffer, UINT count) {
    // A seek may have put the position past the end; the test keeps the subtraction below from
    // wrapping round.
    if (count == 0 || m_nPosition >= m_nFileSize) return 0;
    size_t n = std::min<size_t>(count, m_nFileSize - m_nPosition);
    std::memcpy(buffer, Data() + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
    if (count == 0) return;
    size_t end = m_nPosition + count;
    if (m_pExternal) {
        // Checked before copying, so a write that does not fit changes nothing.
        if (end > m_nExternalCapacity) throw CFileException(CFileException::diskFull, kMemFileName);
        std::memcpy(m_pExternal + m_nPosition, buffer, count);
    } else {
        // A memory file holds at most 4 GiB, as the counts it is written with.
        if (end > UINT_MAX) throw CFileException(CFileException::diskFull, kMemFileName);
        try {
            // Growing fills with zeros, including a gap left by a seek: at size 4 and position 10,
            // writing 2 bytes gives size 12 with bytes 4 to 9 zero. The source must not lie in
            // this vector, which may move.
            if (end > m_owned.size()) m_owned.resize(end);
        } catch (const std::bad_alloc&) {
            throw CMemoryException();
        }
        std::memcpy(m_owned.data() + m_nPosition, buffer, count);
    }
    m_nPosition = end;
    if (end > m_nFileSize) m_nFileSize = end;
}

long long CMemFile::Seek(long long offset, UINT from) {
    long long base = from == begin ? 0 : (from == current ? static_cast<long long>(m_nPosition)
                                                          : static_cast<long long>(m_nFileSize));
    // Only a positive offset can overflow, as base is not negative; the test subtracts so that it
    // cannot overflow itself. Positions past the end are allowed.
    if ((offset > 0 && base > LLONG_MAX - offset) || base + offset < 0)
        throw CFileException(CFileException::badSeek, kMemFileName);
    long long target = base + offset;
    m_nPosition = static_cast<size_t>(target);
    return target;
}

void CMemFile::SetLength(long long length) {
    if (length < 0) throw CFileException(CFileException::badSeek, kMemFileName);
    if (m_pExternal) {
        if (static_cast<unsigned long long>(length) > m_nExternalCapacity)
            throw CFileException(CFileException::diskFull, kMemFileName);
    } else {
        if (static_cast<unsigned long long>(length) > UINT_MAX) throw CFileException(CFileException::diskFull, kMemFileName);
        try {
            m_owned.resize(static_cast<size_t>(length));
        } catch (const std::bad_alloc&) {
            throw CMemoryException();
        }
    }
    m_nFileSize = static_cast<size_t>(length);
    // Unlike a seek, shortening pulls the position back to the new end.
    if (m_nPosition > m_nFileSize) m_nPosition = m_nFileSize;
}

void CMemFile::Close() {
    m_owned.clear();
    m_pExternal = nullptr;
    m_nExternalCapacity = 0;
    m_nPosition = m_nFileSize = 0;
}

// Moves the vector out in the growing form, but copies a caller's buffer, which stays untouched.
// Either way the file is empty afterwards.
std::vector<BYTE> CMemFile::Detach() {
    std::vector<BYTE> out;
    if (m_pExternal) {
        out.assign(m_pExternal, m_pExternal + m_nFileSize);
    } else {
        m_owned.resize(m_nFileSize);
        out = std::move(m_owned);
    }
    Close();
    return out;
}
