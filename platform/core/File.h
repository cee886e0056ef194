#pragma once
// Files as the engine uses them: the framework's CFile (binary, explicit open modes, exceptions on
// I/O errors) and CMemFile over a growable or caller-given byte array.
#include <cstdio>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/Exceptions.h"

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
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
    // to case inside existing folders). FALSE on failure, with the cause in *error when given.
    virtual BOOL Open(const char* path, UINT flags, CFileException* error = nullptr);
    // Reads up to count bytes; returns the number read (0 at the end). Throws on I/O errors.
    virtual UINT Read(void* buffer, UINT count);
    // Writes all bytes or throws CFileException.
    virtual void Write(const void* buffer, UINT count);
    // Returns the new position; throws on a bad seek.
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

    bool IsOpen() const { return m_fp != nullptr; }
    const CString& GetFilePath() const { return m_strFileName; }

    // Deletes a file or throws CFileException.
    static void Remove(const char* path);
    static void Rename(const char* from, const char* to);

protected:
    std::FILE* m_fp = nullptr;
    CString m_strFileName;
};

class CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024);
    // Reads from (and writes into) a caller's buffer of size bytes; it never grows.
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
    ~CMemFile() override = default;

    BOOL Open(const char*, UINT, CFileException* = nullptr) override { return FALSE; }
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    long long Seek(long long offset, UINT from) override;
    long long GetPosition() const override { return static_cast<long long>(m_nPosition); }
    long long GetLength() const override { return static_cast<long long>(m_nFileSize); }
    void SetLength(long long length) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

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
