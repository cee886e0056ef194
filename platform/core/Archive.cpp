#include "platform/core/Archive.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

template <typename T>
void putLE(CArchive& ar, T v) {
    BYTE b[sizeof(T)];
    std::make_unsigned_t<T> u = static_cast<std::make_unsigned_t<T>>(v);
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<BYTE>(u >> (8 * i));
    ar.Write(b, sizeof(T));
}

template <typename T>
T fromLE(const BYTE* b) {
    std::make_unsigned_t<T> u = 0;
    for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(b[i]) << (8 * i));
    return static_cast<T>(u);
}

}  // namespace

CArchive::CArchive(CFile* file, Mode mode, int bufferSize)
    : m_pFile(file), m_mode(mode), m_buffer(static_cast<size_t>(bufferSize > 0 ? bufferSize : 4096)) {}

CArchive::~CArchive() {
    try {
        Close();
    } catch (...) {
        // A destructor must not throw; Close() reports the error to callers that call it.
    }
}

void CArchive::Close() {
    if (!m_pFile) return;
    if (m_mode == store) Flush();
    m_pFile = nullptr;
}

void CArchive::Flush() {
    if (m_mode == store && m_pFile && m_nBufPos > 0) {
        size_t n = m_nBufPos;
        m_nBufPos = 0;
        m_pFile->Write(m_buffer.data(), static_cast<UINT>(n));
    }
}

void CArchive::Write(const void* buffer, UINT count) {
    if (m_mode != store) throw CArchiveException(CArchiveException::readOnly);
    if (!m_pFile) throw CArchiveException(CArchiveException::generic);
    const BYTE* p = static_cast<const BYTE*>(buffer);
    while (count > 0) {
        size_t room = m_buffer.size() - m_nBufPos;
        if (room == 0) { Flush(); room = m_buffer.size(); }
        size_t n = std::min<size_t>(room, count);
        std::memcpy(m_buffer.data() + m_nBufPos, p, n);
        m_nBufPos += n;
        p += n;
        count -= static_cast<UINT>(n);
    }
}

UINT CArchive::Read(void* buffer, UINT count) {
    if (m_mode != load) throw CArchiveException(CArchiveException::writeOnly);
    if (!m_pFile) throw CArchiveException(CArchiveException::generic);
    BYTE* p = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_nBufPos == m_nBufLen) {
            m_nBufPos = 0;
            m_nBufLen = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
            if (m_nBufLen == 0) break;
        }
        size_t n = std::min<size_t>(m_nBufLen - m_nBufPos, count - done);
        std::memcpy(p + done, m_buffer.data() + m_nBufPos, n);
        m_nBufPos += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CArchive::ReadExact(void* buffer, UINT count) {
    if (Read(buffer, count) != count) throw CArchiveException(CArchiveException::endOfFile);
}

CArchive& CArchive::operator<<(BYTE v) { Write(&v, 1); return *this; }
CArchive& CArchive::operator<<(WORD v) { putLE(*this, v); return *this; }
CArchive& CArchive::operator<<(DWORD v) { putLE(*this, v); return *this; }
CArchive& CArchive::operator<<(INT32 v) { putLE(*this, v); return *this; }
CArchive& CArchive::operator<<(std::int16_t v) { putLE(*this, v); return *this; }
CArchive& CArchive::operator<<(std::int8_t v) { Write(&v, 1); return *this; }
CArchive& CArchive::operator<<(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    putLE(*this, u);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& v) { ReadExact(&v, 1); return *this; }
CArchive& CArchive::operator>>(WORD& v) { BYTE b[2]; ReadExact(b, 2); v = fromLE<WORD>(b); return *this; }
CArchive& CArchive::operator>>(DWORD& v) { BYTE b[4]; ReadExact(b, 4); v = fromLE<DWORD>(b); return *this; }
CArchive& CArchive::operator>>(INT32& v) { BYTE b[4]; ReadExact(b, 4); v = fromLE<INT32>(b); return *this; }
CArchive& CArchive::operator>>(std::int16_t& v) { BYTE b[2]; ReadExact(b, 2); v = fromLE<std::int16_t>(b); return *this; }
CArchive& CArchive::operator>>(std::int8_t& v) { ReadExact(&v, 1); return *this; }
CArchive& CArchive::operator>>(double& v) {
    BYTE b[8];
    ReadExact(b, 8);
    std::uint64_t u = fromLE<std::uint64_t>(b);
    std::memcpy(&v, &u, sizeof v);
    return *this;
}

CArchive& CArchive::operator<<(const CString& s) {
    DWORD n = static_cast<DWORD>(s.GetLength());
    if (n < 0xFF) {
        *this << static_cast<BYTE>(n);
    } else if (n < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << n;
    }
    Write(s.c_str(), n);
    return *this;
}

CArchive& CArchive::operator>>(CString& s) {
    BYTE b;
    *this >> b;
    DWORD n = b;
    if (b == 0xFF) {
        WORD w;
        *this >> w;
        n = w;
        if (w == 0xFFFF) *this >> n;
        // 0xFFFE announces a wide-character string in the framework's form; the engine never
        // writes one, so it is a malformed stream here.
        else if (w == 0xFFFE) throw CArchiveException(CArchiveException::badSchema);
    }
    // Read in bounded pieces so that a corrupt length costs no more memory than the data present.
    std::string out;
    char chunk[4096];
    while (n > 0) {
        UINT piece = n < sizeof chunk ? n : static_cast<UINT>(sizeof chunk);
        ReadExact(chunk, piece);
        out.append(chunk, piece);
        n -= piece;
    }
    s = CString(std::move(out));
    return *this;
}

void CArchive::WriteCount(DWORD count) {
    if (count < 0xFFFF) *this << static_cast<WORD>(count);
    else *this << static_cast<WORD>(0xFFFF) << count;
}

DWORD CArchive::ReadCount() {
    WORD w;
    *this >> w;
    if (w != 0xFFFF) return w;
    DWORD n;
    *this >> n;
    return n;
}
