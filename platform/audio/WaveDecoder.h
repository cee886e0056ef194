#pragma once
// WAVE data in any format tag the engine plays, as PCM. PCM stays as it is; compressed data is
// converted whole block by whole block into 16-bit PCM of the same rate and channels (a "fact"
// chunk is not needed). Microsoft ADPCM and IMA ADPCM have decoders of their own that give the
// samples of the standard decoders exactly; GSM 6.10, A-law, mu-law and MPEG layer 3 go through
// libavcodec. The calls follow the conversion manager the engine was written against: suggest
// a PCM format, open a stream, ask for sizes in either direction, convert.
#include <cstddef>
#include <memory>

#include "platform/audio/WaveFormat.h"

// The PCM format the stored "fmt " chunk becomes: a PCM source's own layout (no extra bytes), or
// 16 bits at the source's rate and channels for a compressed one. False for a chunk under 16
// bytes, no channels or more than 2, a rate of 0, and for a compressed source whose tag is unknown
// or whose layout the decoders cannot take (block align not larger than the block header, extra
// bytes past the chunk, samples per block that do not fit the block, a missing coefficient table).
bool SuggestPcmFormat(const BYTE* fmt, size_t fmtSize, WAVEFORMATEX* pcm);

// Whether every whole block of the data has a usable header: MS ADPCM predictor indexes below the
// coefficient count, IMA ADPCM step indexes up to 88. True for the other tags.
bool CheckWaveBlocks(const BYTE* fmt, size_t fmtSize, const BYTE* data, size_t size);

class CWaveDecoder {
public:
    virtual ~CWaveDecoder() = default;
    // Output bytes that srcBytes of source give (whole blocks).
    virtual DWORD DecodedSize(DWORD srcBytes) const = 0;
    // Source bytes (whole blocks) that dstBytes of output need.
    virtual DWORD SourceSize(DWORD dstBytes) const = 0;
    // Decodes src (a part block at its end is left out) into at most dstBytes of dst; the bytes
    // written. Each call starts a fresh stream.
    virtual size_t Decode(const BYTE* src, size_t srcBytes, BYTE* dst, size_t dstBytes) = 0;
};

// The conversion stream of a compressed source whose format SuggestPcmFormat accepts; data is
// the whole data as present (a stream not made of equal blocks, MPEG layer 3, is measured on it).
// Null when it cannot be opened (libavcodec lacks the decoder, or the data does not match the
// format).
std::unique_ptr<CWaveDecoder> OpenWaveDecoder(const BYTE* fmt, size_t fmtSize, const BYTE* data, size_t size);

// libavcodec's own decoder for the tag, also for the two ADPCM forms: the reference that tests and
// benchmarks compare with. Null when libavcodec has none.
std::unique_ptr<CWaveDecoder> OpenLibavcodecWaveDecoder(const BYTE* fmt, size_t fmtSize, const BYTE* data,
                                                        size_t size);
