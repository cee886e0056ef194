#pragma once
// One RIFF WAVE sound read from an archive entry held in memory, delivered as PCM bytes: PCM data
// as it is, any other format tag converted to 16-bit PCM of the same rate and channels. A read
// that runs past the end of the data goes on from its start.
//
// The layout read: "RIFF", the size R of what follows, "WAVE", then chunks (4-byte identifier,
// 4-byte size S, S bytes); "fmt " must come before "data", other chunks are skipped, and no pad
// byte follows a chunk of odd size. Every chunk must lie inside the entry, except that a "data"
// chunk may claim more bytes than the entry holds: the bytes present play, silence stands for
// the rest.
#include <memory>
#include <vector>

#include "platform/audio/DSound.h"
#include "platform/audio/WaveDecoder.h"
#include "platform/core/File.h"

class CArcFile;

// The largest WAVE entry read: PCM data filling the largest sound buffer (the form that holds the
// most bytes for its length), with a megabyte for the other chunks.
constexpr DWORD kMaxWaveEntrySize = DSBSIZE_MAX + (1u << 20);

class CWaveSource {
public:
    CWaveSource() = default;
    ~CWaveSource() { Close(); }
    CWaveSource(const CWaveSource&) = delete;
    CWaveSource& operator=(const CWaveSource&) = delete;

    // Reads the entry and finds its chunks. FALSE for a missing entry, a wrong "RIFF" or "WAVE"
    // identifier, a chunk header or chunk that does not fit the entry, a "fmt " chunk under 16
    // bytes or missing, no "data" chunk after it, and a format the reader cannot deliver (see
    // SuggestPcmFormat) or data whose block headers are unusable.
    BYTE Open(CArcFile& archive, const char* entryName);
    // The same on the bytes of a WAVE file.
    BYTE OpenBytes(std::vector<BYTE> bytes);
    // Back to the start of the data; fixes the PCM output size and, for compressed data, opens the
    // conversion. FALSE when the conversion cannot be opened.
    BYTE Prepare();

    // PCM bytes of the whole sound, as its "data" chunk states it.
    DWORD GetOutSize() const { return m_nOutSize; }
    // PCM bytes of the data the entry holds (prepared sources); past them the sound is silence.
    DWORD GetPresentOutSize() const { return SourceBytes(GetDataPresent(), 0); }
    const WAVEFORMATEX* GetDstFormat() const { return m_pDstFormat.get(); }
    // The "fmt " chunk as stored.
    const std::vector<BYTE>& GetSrcFormat() const { return m_pSrcFormat; }
    DWORD GetDataSize() const { return m_nDataSize; }
    // The data bytes the entry really holds: the stated size, or less when the entry ends before.
    DWORD GetDataPresent() const;

    // Delivers bytes of PCM (always TRUE). PCM wraps to the start when the position reaches the
    // end of the data, compressed data only when a read would pass it. What the entry lacks, or a
    // conversion does not fill, is silence.
    BYTE Read(void* destination, DWORD bytes);
    void Rewind();
    // Bytes in the other form: direction 0 gives the output of that many source bytes, 1 the
    // source that many output bytes need; the same number for PCM; 0 for another direction or a
    // compressed source not prepared.
    DWORD SourceBytes(DWORD bytes, int direction) const;
    void CloseStream() { m_hStream.reset(); }
    // Frees the conversion, the entry's bytes and both formats.
    void Close();

private:
    bool IsPcm() const;
    // Reads n bytes of data at the position into out, silence for what the entry lacks; the bytes
    // the entry really had.
    size_t ReadData(BYTE* out, size_t n, BYTE silence);
    // Passes over source bytes not read, keeping the position where the data says it is.
    void SkipData(size_t n);
    const BYTE* DataBytes(size_t* present) const;

    std::unique_ptr<CWaveDecoder> m_hStream;  // the conversion (compressed sources only)
    std::unique_ptr<CMemFile> m_pFile;        // the entry's bytes
    DWORD m_nDataSize = 0;                    // as the "data" chunk states it
    DWORD m_nDataPos = 0;                     // the first data byte in the file
    DWORD m_nOutSize = 0;                     // PCM bytes of the whole sound
    DWORD m_nReadPos = 0;                     // source bytes consumed since the last rewind
    std::vector<BYTE> m_pSrcFormat;           // the "fmt " chunk, empty when closed
    std::unique_ptr<WAVEFORMATEX> m_pDstFormat;
};
