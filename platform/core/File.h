#pragma once
// Files as the engine uses them: the framework's CFile (binary, explicit open modes, exceptions on
// I/O errors) and CMemFile over a growable or caller-given byte array.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileTime.h"

// What GetStatus reports about a file. m_attribute holds only the read-only and directory bits.
struct CFileStatus {
    enum Attribute : BYTE { normal = 0x00, readOnly = 0x01, directory = 0x10 };
    FILETIME m_ctime;  // status change (the system keeps no creation time)
    FILETIME m_mtime;  // last write
    FILETIME m_atime;  // last access
    long long m_size = 0;
    BYTE m_attribute = normal;
    CString m_szFullName;
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        // Sharing flags are accepted and have no effect: files here are never locked.
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws CFileException.
    CFile(const char* path, UINT flags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens the file (engine paths are Shift-JIS; they are converted and looked up without regard
    // to case inside existing folders). modeCreate truncates an existing file unless
    // modeNoTruncate is given too. Only regular files open: a folder, a FIFO or a device fails
    // at once, without waiting for a writer or reader. FALSE on failure, with the cause in
    // *error when given.
    virtual BOOL Open(const char* path, UINT flags, CFileException* error = nullptr);
    // The same for a path of the file system (UTF-8, "/" separators), taken as it is.
    BOOL OpenNative(const std::string& nativePath, UINT flags, CFileException* error = nullptr);
    // Reads up to count bytes; returns the number read (0 at the end). Throws on I/O errors.
    virtual UINT Read(void* buffer, UINT count);
    // Writes all bytes or throws CFileException; writes are not buffered.
    virtual void Write(const void* buffer, UINT count);
    // Returns the new position; throws CFileException(badSeek) for a position before the start.
    virtual long long Seek(long long offset, UINT from);
    long long SeekToBegin() { return Seek(0, begin); }
    long long SeekToEnd() { return Seek(0, end); }
    virtual long long GetPosition() const;
    virtual long long GetLength() const;
    virtual void SetLength(long long length);
    virtual void Flush();
    // Closes; throws when buffered data cannot be written. Harmless when closed.
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();

    virtual bool IsOpen() const { return m_fp != nullptr; }
    const CString& GetFilePath() const { return m_strFileName; }

    // Status of the open file, or of a file by its path; FALSE when it cannot be examined.
    BOOL GetStatus(CFileStatus& status) const;
    static BOOL GetStatus(const char* path, CFileStatus& status);
    // Gives a file the times (last write, last access) and the read-only bit of status; throws
    // CFileException when the file cannot be changed.
    static void SetStatus(const char* path, const CFileStatus& status);

    // Deletes a file or throws CFileException.
    static void Remove(const char* path);
    // Renames a file, replacing a file of the new name; throws CFileException.
    static void Rename(const char* from, const char* to);

protected:
    // Takes over an open stream (made unbuffered) as this file's, named path.
    void AttachStream(std::FILE* fp, const char* path);

    std::FILE* m_fp = nullptr;
    CString m_strFileName;

private:
    BOOL OpenAs(const std::string& native, const CString& path, UINT flags, CFileException* error);

    // The C library needs a seek between a read and a following write, and the other way round.
    enum class LastOp { none, read, write };
    void SwitchTo(LastOp op);
    LastOp m_lastOp = LastOp::none;
};

class CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024);
    // Reads from (and writes into) a caller's buffer of size bytes; it never grows.
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
    // Takes the bytes as its own contents (a growing file positioned at the start).
    explicit CMemFile(std::vector<BYTE>&& bytes);
    ~CMemFile() override = default;

    // Replaces the contents by a caller's buffer of size bytes, as the constructor above.
    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);

    BOOL Open(const char*, UINT, CFileException* = nullptr) override { return FALSE; }
    UINT Read(void* buffer, UINT count) override;
    // Writes at the position, growing the file; a caller's buffer that is full throws
    // CFileException(diskFull).
    void Write(const void* buffer, UINT count) override;
    long long Seek(long long offset, UINT from) override;
    long long GetPosition() const override { return static_cast<long long>(m_nPosition); }
    long long GetLength() const override { return static_cast<long long>(m_nFileSize); }
    void SetLength(long long length) override;
    void Flush() override {}
    // Empties the file; it stays usable as an empty growing file.
    void Close() override;
    void Abort() override { Close(); }
    bool IsOpen() const override { return true; }

    // The bytes written so far (growing form) or the caller's buffer.
    const BYTE* Data() const { return m_pExternal ? m_pExternal : m_owned.data(); }
    std::vector<BYTE> Detach();

private:
    std::vector<BYTE> m_owned;
    BYTE* m_pExternal = nullptr;
    size_t m_nExternalCapacity = 0;
    size_t m_nPosition = 0;
    size_t m_nFileSize = 0;
    UINT m_nGrowBytes;
};
