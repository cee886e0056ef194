/*
 * Moves bytes between a CFile and one buffer, in the direction the mode fixes, and builds numbers,
 * strings and counts on top. The operators go through Write when storing and ReadExact when
 * loading, where a short read throws. While loading, the file stands m_nBufLen - m_nBufPos bytes
 * ahead of what was handed out, and Flush gives that back. Values carry no type marks, so they
 * must be read in the order and with the types they were written. The file is borrowed: closing or
 * aborting the archive only lets go of it.
 */
#include "platform/core/Archive.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

template <typename T>
void putLE(CArchive& ar, T v) {
    BYTE b[sizeof(T)];
    auto u = static_cast<std::make_unsigned_t<T>>(v);
    // The lowest byte goes first whatever the machine's order: the WORD 0x1234 is stored as 34 12.
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<BYTE>(u >> (8 * i));
    ar.Write(b, sizeof(T));
}

template <typename T>
T fromLE(const BYTE* b) {
    using U = std::make_unsigned_t<T>;
    U u = 0;
    // Each byte is widened to U before the shift, as a shift of up to 56 bits would not fit an
    // int. The outer casts narrow the int that small types are promoted to.
    for (size_t i = 0; i < sizeof(T); ++i) u = static_cast<U>(u | static_cast<U>(static_cast<U>(b[i]) << (8 * i)));
    return static_cast<T>(u);
}

template <typename Float, typename Bits>
Bits bitsOf(Float v) {
    static_assert(sizeof(Float) == sizeof(Bits));
    Bits u;
    // Copying the bytes is the defined way to see a float's bits; reading through a cast pointer
    // would break the aliasing rules.
    std::memcpy(&u, &v, sizeof u);
    return u;
}

template <typename Float, typename Bits>
Float floatOf(Bits u) {
    Float v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

// Strings are read in pieces of this size, so that a corrupt length costs no more memory than
// the data present.
constexpr UINT kStringPiece = 64 * 1024;

}  // namespace

// A size of 0 or less falls back to 4096, so the buffer has room for at least one byte, which the
// loop in Write needs to advance.
CArchive::CArchive(CFile* file, Mode mode, int bufferSize)
    : m_pFile(file), m_mode(mode), m_buffer(static_cast<size_t>(bufferSize > 0 ? bufferSize : 4096)) {}

CArchive::~CArchive() {
    try {
        Close();
    } catch (...) {
        // A destructor must not throw; callers that care call Close() themselves.
        m_pFile = nullptr;
    }
}

// Once detached, further calls do nothing, while Read and Write throw.
void CArchive::Close() {
    if (!m_pFile) return;
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort() {
    m_pFile = nullptr;
    m_nBufPos = m_nBufLen = 0;
}

void CArchive::Flush() {
    if (!m_pFile) return;
    if (m_mode == store) {
        if (m_nBufPos > 0) {
            size_t n = m_nBufPos;
            // Reset before the write, so that after a failure the destructor's Close does not
            // write the same bytes again.
            m_nBufPos = 0;
            m_pFile->Write(m_buffer.data(), static_cast<UINT>(n));
        }
    } else {
        size_t unread = m_nBufLen - m_nBufPos;
        m_nBufPos = m_nBufLen = 0;
        // With 4096 bytes read ahead and 10 of them taken, the file moves back by 4086.
        if (unread > 0) m_pFile->Seek(-static_cast<long long>(unread), CFile::current);
    }
}

void CArchive::Write(const void* buffer, UINT count) {
    if (m_mode != store) throw CArchiveException(CArchiveException::readOnly);
    if (!m_pFile) throw CArchiveException(CArchiveException::generic);
    const BYTE* p = static_cast<const BYTE*>(buffer);
    while (count > 0) {
        size_t room = m_buffer.size() - m_nBufPos;
        // Flushes only when more bytes arrive, so a full buffer may wait for the next call. With a
        // buffer of 4096, writing 10000 bytes into an empty archive flushes twice and leaves 1808
        // buffered.
        if (room == 0) {
            Flush();
            room = m_buffer.size();
        }
        size_t n = std::min<size_t>(room, count);
        std::memcpy(m_buffer.data() + m_nBufPos, p, n);
        m_nBufPos += n;
        p += n;
        count -= static_cast<UINT>(n);
    }
}

// Overwrites the buffer, so it may be called only when every buffered byte was taken. At the end
// of the file both positions become 0 and the buffer counts as empty.
bool CArchive::Fill() {
    m_nBufPos = 0;
    m_nBufLen = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
    return m_nBufLen > 0;
}

UINT CArchive::Read(void* buffer, UINT count) {
    if (m_mode != load) throw CArchiveException(CArchiveException::writeOnly);
    if (!m_pFile) throw CArchiveException(CArchiveException::generic);
    BYTE* p = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_nBufPos == m_nBufLen) {
            // Large reads go straight to the file.
            if (count - done >= m_buffer.size()) {
                // The buffer is empty here and stays so, which keeps the file position right for
                // Flush. With a buffer of 4096 that has 100 bytes left, a read of 5000 takes those
                // 100 and asks the file for 4900.
                UINT got = m_pFile->Read(p + done, count - done);
                if (got == 0) break;
                done += got;
                continue;
            }
            if (!Fill()) break;
        }
        size_t n = std::min<size_t>(m_nBufLen - m_nBufPos, count - done);
        std::memcpy(p + done, m_buffer.data() + m_nBufPos, n);
        m_nBufPos += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CArchive::ReadExact(void* buffer, UINT count) {
    // Read has already taken the bytes that were there, so after this throw they cannot be read
    // again from the archive.
    if (Read(buffer, count) != count)
        throw CArchiveException(CArchiveException::endOfFile, m_pFile ? m_pFile->GetFilePath() : CString());
}

BOOL CArchive::ReadString(CString& line) {
    if (m_mode != load) throw CArchiveException(CArchiveException::writeOnly);
    if (!m_pFile) throw CArchiveException(CArchiveException::generic);
    std::string out;
    bool any = false;
    for (;;) {
        if (m_nBufPos == m_nBufLen && !Fill()) break;
        // Set as soon as a byte is available, so that an empty line returns TRUE and only the end
        // of the file gives FALSE.
        any = true;
        const BYTE* start = m_buffer.data() + m_nBufPos;
        size_t avail = m_nBufLen - m_nBufPos;
        const void* nl = std::memchr(start, '\n', avail);
        size_t take = nl ? static_cast<size_t>(static_cast<const BYTE*>(nl) - start) : avail;
        out.append(reinterpret_cast<const char*>(start), take);
        m_nBufPos += take;
        if (nl) {
            ++m_nBufPos;
            // Checked on the collected line, not in the buffer, since a refill may fall between
            // the carriage return and the line feed. A last line without a line feed keeps its
            // carriage return.
            if (!out.empty() && out.back() == '\r') out.pop_back();
            break;
        }
    }
    line = CString(std::move(out));
    return any ? TRUE : FALSE;
}

void CArchive::WriteString(const char* text) {
    if (text) Write(text, static_cast<UINT>(std::strlen(text)));
}

CArchive& CArchive::operator<<(BYTE v) { Write(&v, 1); return *this; }
CArchive& CArchive::operator<<(char v) { Write(&v, 1); return *this; }
CArchive& CArchive::operator<<(WORD v) { putLE(*this, v); return *this; }
CArchive& CArchive::operator<<(DWORD v) { putLE(*this, v); return *this; }
CArchive& CArchive::operator<<(INT32 v) { putLE(*this, v); return *this; }
CArchive& CArchive::operator<<(std::int16_t v) { putLE(*this, v); return *this; }
CArchive& CArchive::operator<<(std::int8_t v) { Write(&v, 1); return *this; }
// The bits travel as an integer, so the value comes back exactly: 1.0f is 0x3F800000 and is stored
// as 00 00 80 3F.
CArchive& CArchive::operator<<(float v) { putLE(*this, bitsOf<float, std::uint32_t>(v)); return *this; }
CArchive& CArchive::operator<<(double v) { putLE(*this, bitsOf<double, std::uint64_t>(v)); return *this; }

CArchive& CArchive::operator>>(BYTE& v) { ReadExact(&v, 1); return *this; }
CArchive& CArchive::operator>>(char& v) { ReadExact(&v, 1); return *this; }
// The bytes land in a local array first, so v keeps its value when ReadExact throws.
CArchive& CArchive::operator>>(WORD& v) { BYTE b[2]; ReadExact(b, 2); v = fromLE<WORD>(b); return *this; }
CArchive& CArchive::operator>>(DWORD& v) { BYTE b[4]; ReadExact(b, 4); v = fromLE<DWORD>(b); return *this; }
CArchive& CArchive::operator>>(INT32& v) { BYTE b[4]; ReadExact(b, 4); v = fromLE<INT32>(b); return *this; }
CArchive& CArchive::operator>>(std::int16_t& v) { BYTE b[2]; ReadExact(b, 2); v = fromLE<std::int16_t>(b); return *this; }
CArchive& CArchive::operator>>(std::int8_t& v) { ReadExact(&v, 1); return *this; }
CArchive& CArchive::operator>>(float& v) {
    BYTE b[4];
    ReadExact(b, 4);
    v = floatOf<float>(fromLE<std::uint32_t>(b));
    return *this;
}
CArchive& CArchive::operator>>(double& v) {
    BYTE b[8];
    ReadExact(b, 8);
    v = floatOf<double>(fromLE<std::uint64_t>(b));
    return *this;
}

CArchive& CArchive::operator<<(const CString& s) {
    auto n = static_cast<DWORD>(s.GetLength());
    // A length of 254 takes one byte, while 255 is stored as FF FF 00. 0xFFFE itself goes to the
    // 32-bit form, because operator>> takes that value in the 16-bit field as the mark of a wide
    // string.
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
        else if (w == 0xFFFE) throw CArchiveException(CArchiveException::badSchema, m_pFile->GetFilePath());
    }
    std::string out;
    // A length of 100000 is read as 65536 and then 34464 bytes. s is assigned only after the last
    // piece, so a throw on the way leaves it as it was.
    while (n > 0) {
        UINT piece = std::min<DWORD>(n, kStringPiece);
        size_t old = out.size();
        out.resize(old + piece);
        ReadExact(out.data() + old, piece);
        n -= piece;
    }
    s = CString(std::move(out));
    return *this;
}

void CArchive::WriteCount(DWORD count) {
    // Unlike a string length, 0xFFFE fits the short form here, as only 0xFFFF is a mark. A count
    // of 65535 is therefore stored as FF FF, then FF FF 00 00.
    if (count < 0xFFFF) {
        *this << static_cast<WORD>(count);
    } else {
        *this << static_cast<WORD>(0xFFFF) << count;
    }
}

DWORD CArchive::ReadCount() {
    WORD w;
    *this >> w;
    if (w != 0xFFFF) return w;
    DWORD n;
    *this >> n;
    return n;
}
