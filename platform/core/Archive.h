#pragma once
// The framework's binary archive over a CFile: little-endian numbers, ArchiveString (a length byte
// below 255; else 0xFF and a 16-bit length below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length;
// then the bytes) and ArchiveCount (a 16-bit count below 0xFFFF, else 0xFFFF and a 32-bit count).
// Reading past the end throws CArchiveException(endOfFile); a string never allocates much more
// than the bytes the file really holds.
#include <vector>

#include "platform/core/File.h"

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, Mode mode, int bufferSize = 4096);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    CFile* GetFile() const { return m_pFile; }

    // Flush, then detach from the file; the destructor does it too (and swallows its errors, so
    // a storing archive should be closed explicitly).
    void Close();
    // Detaches without writing what is buffered.
    void Abort();
    // Storing: writes what is buffered. Loading: gives the read-ahead back, so that the file
    // stands just after the last byte taken from the archive.
    void Flush();

    // Raw bytes. Read returns the number read, which is short only at the end of the file.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    // A line of text: the bytes up to a line feed, without it and without a carriage return
    // before it. FALSE at the end of the file when nothing was read.
    BOOL ReadString(CString& line);
    // Raw text, without a length or a terminator.
    void WriteString(const char* text);

    CArchive& operator<<(BYTE v);
    CArchive& operator<<(char v);
    CArchive& operator<<(WORD v);
    CArchive& operator<<(DWORD v);
    CArchive& operator<<(INT32 v);
    CArchive& operator<<(std::int16_t v);
    CArchive& operator<<(std::int8_t v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CString& s);

    CArchive& operator>>(BYTE& v);
    CArchive& operator>>(char& v);
    CArchive& operator>>(WORD& v);
    CArchive& operator>>(DWORD& v);
    CArchive& operator>>(INT32& v);
    CArchive& operator>>(std::int16_t& v);
    CArchive& operator>>(std::int8_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CString& s);

    void WriteCount(DWORD count);
    DWORD ReadCount();

private:
    void ReadExact(void* buffer, UINT count);
    // Refills an empty load buffer; false at the end of the file.
    bool Fill();

    CFile* m_pFile;
    Mode m_mode;
    std::vector<BYTE> m_buffer;
    size_t m_nBufPos = 0;   // next byte to hand out (load) or to fill (store)
    size_t m_nBufLen = 0;   // valid bytes in the buffer (load)
};
