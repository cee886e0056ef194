/*
 * Parses a RIFF WAVE image held in memory and gives out its sound as PCM, copied as it is or
 * decoded. Open or OpenBytes comes first, then Prepare, then Read; m_pDstFormat is set only by a
 * complete parse and marks the source as usable. The data size the file states and the bytes it
 * holds may differ: positions follow the stated size, and silence fills what is lacking.
 * m_nReadPos and the file position move together, and reads wrap to the start of the data.
 */
#include "sound/WaveSource.h"

#include <algorithm>
#include <cstring>

#include "archive/ArcFile.h"
#include "platform/core/ByteOrder.h"

namespace {

bool IsId(const BYTE* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

}  // namespace

BYTE CWaveSource::Open(CArcFile& archive, const char* entryName) {
    // Closed before the read, so that a failure leaves the source empty and not on the previous
    // entry.
    Close();
    std::vector<BYTE> bytes;
    if (archive.ReadAlloc(CString(entryName), bytes, kMaxWaveEntrySize) < 0) return FALSE;
    return OpenBytes(std::move(bytes));
}

BYTE CWaveSource::OpenBytes(std::vector<BYTE> bytes) {
    Close();
    m_pFile = std::make_unique<CMemFile>(std::move(bytes));
    CMemFile& file = *m_pFile;
    const long long length = file.GetLength();
    auto remaining = [&] { return length - file.GetPosition(); };

    BYTE header[12];
    if (file.Read(header, 12) != 12 || !IsId(header, "RIFF") || !IsId(header + 8, "WAVE")) return FALSE;
    // The walk counts in 64 bits and seeks only forward, so no chunk size can wrap it.
    long long n = static_cast<long long>(ReadLE32(header + 4)) - 4;

    bool haveFormat = false;
    while (n > 0) {
        BYTE chunk[8];
        if (file.Read(chunk, 8) != 8) return FALSE;
        const DWORD size = ReadLE32(chunk + 4);
        n -= 8 + static_cast<long long>(size);
        // The chunk must lie whole in the file, which also bounds the resize below by the entry's
        // length.
        if (size > remaining()) return FALSE;
        if (IsId(chunk, "fmt ")) {
            if (size < kWaveFormatPcmSize) return FALSE;
            m_pSrcFormat.resize(size);
            file.Read(m_pSrcFormat.data(), size);
            haveFormat = true;
            break;
        }
        file.Seek(size, CFile::current);
    }
    if (!haveFormat) return FALSE;

    // The walk goes on behind the format chunk, so a data chunk placed before it has been skipped
    // and is not found.
    while (n > 0) {
        BYTE chunk[8];
        if (file.Read(chunk, 8) != 8) return FALSE;
        const DWORD size = ReadLE32(chunk + 4);
        n -= 8 + static_cast<long long>(size);
        // Tested before the size check below: a data chunk, unlike the others, may state more
        // bytes than the file holds.
        if (IsId(chunk, "data")) {
            m_nDataPos = static_cast<DWORD>(file.GetPosition());
            m_nDataSize = size;
            WAVEFORMATEX pcm;
            if (!SuggestPcmFormat(m_pSrcFormat.data(), m_pSrcFormat.size(), &pcm)) return FALSE;
            size_t present = 0;
            const BYTE* data = DataBytes(&present);
            if (!CheckWaveBlocks(m_pSrcFormat.data(), m_pSrcFormat.size(), data, present)) return FALSE;
            m_pDstFormat = std::make_unique<WAVEFORMATEX>(pcm);
            m_nReadPos = 0;
            return TRUE;
        }
        if (size > remaining()) return FALSE;
        file.Seek(size, CFile::current);
    }
    return FALSE;
}

const BYTE* CWaveSource::DataBytes(size_t* present) const {
    // With a file of 1000 bytes, data at 44 and a stated size of 5000, 956 bytes are present.
    const size_t length = static_cast<size_t>(m_pFile->GetLength());
    *present = std::min<size_t>(m_nDataSize, length - m_nDataPos);
    return m_pFile->Data() + m_nDataPos;
}

DWORD CWaveSource::GetDataPresent() const {
    if (!m_pFile || !m_pDstFormat) return 0;
    size_t present = 0;
    DataBytes(&present);
    return static_cast<DWORD>(present);
}

bool CWaveSource::IsPcm() const {
    return m_pDstFormat && ReadWaveFormat(m_pSrcFormat.data(), m_pSrcFormat.size()).wFormatTag == WAVE_FORMAT_PCM;
}

BYTE CWaveSource::Prepare() {
    if (!m_pFile || !m_pDstFormat) return FALSE;
    Rewind();
    if (IsPcm()) {
        m_nOutSize = m_nDataSize;
        return TRUE;
    }
    size_t present = 0;
    const BYTE* data = DataBytes(&present);
    m_hStream = OpenWaveDecoder(m_pSrcFormat.data(), m_pSrcFormat.size(), data, present);
    if (!m_hStream) return FALSE;
    // Sized from the stated length, not from the bytes present, as in the PCM case.
    m_nOutSize = m_hStream->DecodedSize(m_nDataSize);
    return TRUE;
}

void CWaveSource::Rewind() {
    if (!m_pFile) return;
    m_pFile->Seek(m_nDataPos, CFile::begin);
    m_nReadPos = 0;
}

size_t CWaveSource::ReadData(BYTE* out, size_t n, BYTE silence) {
    const size_t got = m_pFile->Read(out, static_cast<UINT>(n));
    if (got < n) {
        std::memset(out + got, silence, n - got);
        // Keep the position where the data says it is.
        m_pFile->Seek(static_cast<long long>(n - got), CFile::current);
    }
    // Advances by the full n even after a short read, in step with the seek above.
    m_nReadPos += static_cast<DWORD>(n);
    return got;
}

void CWaveSource::SkipData(size_t n) {
    m_pFile->Seek(static_cast<long long>(n), CFile::current);
    m_nReadPos += static_cast<DWORD>(n);
}

BYTE CWaveSource::Read(void* destination, DWORD bytes) {
    BYTE* out = static_cast<BYTE*>(destination);
    if (!m_pFile || !m_pDstFormat) return TRUE;
    // 8-bit PCM is unsigned with its midpoint at 0x80; wider samples are signed around 0.
    const BYTE silence = m_pDstFormat->wBitsPerSample == 8 ? 0x80 : 0x00;
    // Without data each turn of the PCM loop would copy 0 bytes and the loop would never end.
    if (m_nDataSize == 0) {
        std::memset(out, silence, bytes);
        return TRUE;
    }
    if (IsPcm()) {
        // Reaching the end of the data goes back to its start.
        for (DWORD left = bytes; left > 0;) {
            // With 10 bytes of data, position 8 and 6 bytes wanted, this copies 2, rewinds and
            // copies 4.
            const DWORD n = std::min(left, m_nDataSize - m_nReadPos);
            ReadData(out, n, silence);
            out += n;
            left -= n;
            if (m_nReadPos >= m_nDataSize) Rewind();
        }
        return TRUE;
    }
    if (!m_hStream) {
        std::memset(out, silence, bytes);
        return TRUE;
    }
    // Compressed: the source bytes the output needs, wrapping only when a read passes the end.
    // Only the bytes up to the first the entry lacks are converted, so only those are held: a
    // stated size far past the entry costs no memory.
    const DWORD sourceBytes = m_hStream->SourceSize(bytes);
    std::vector<BYTE> source;
    // Once set, nothing more is taken, not even after a wrap, so source stays one unbroken run
    // with no later bytes joined on across the hole.
    bool gap = false;
    for (DWORD done = 0; done < sourceBytes;) {
        if (m_nReadPos >= m_nDataSize) Rewind();
        const DWORD n = std::min(sourceBytes - done, m_nDataSize - m_nReadPos);
        const long long left = m_pFile->GetLength() - m_pFile->GetPosition();
        const size_t take = gap || left <= 0 ? 0 : std::min<size_t>(n, static_cast<size_t>(left));
        const size_t at = source.size();
        source.resize(at + take);
        if (take) ReadData(source.data() + at, take, 0);
        // With n = 512 and 300 bytes left in the file, 300 are taken and 212 skipped, so the next
        // Read starts at the stated position.
        SkipData(n - take);
        gap = gap || take < n;
        done += n;
    }
    const size_t written = m_hStream->Decode(source.data(), source.size(), out, bytes);
    // The decoder may give less than was asked for, after a gap for instance; the rest of the
    // output must not stay unwritten.
    std::memset(out + written, silence, bytes - written);
    return TRUE;
}

// Direction 0 turns source bytes into decoded bytes, 1 the reverse. Compressed data gives 0 until
// Prepare has opened the decoder.
DWORD CWaveSource::SourceBytes(DWORD bytes, int direction) const {
    if (IsPcm()) return bytes;
    if (!m_hStream) return 0;
    if (direction == 0) return m_hStream->DecodedSize(bytes);
    if (direction == 1) return m_hStream->SourceSize(bytes);
    return 0;
}

void CWaveSource::Close() {
    // The decoder was opened on a pointer into the file's bytes, so it goes first.
    m_hStream.reset();
    m_pFile.reset();
    m_pSrcFormat.clear();
    m_pDstFormat.reset();
    m_nDataSize = m_nDataPos = m_nOutSize = m_nReadPos = 0;
}
