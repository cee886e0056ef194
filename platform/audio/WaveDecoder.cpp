/*
 * Tells which PCM format a stored source becomes and opens the decoder that converts it. Every
 * entry point parses the format chunk anew through ParseWaveCodecFormat, so they agree on which
 * sources are acceptable. OpenWaveDecoder keeps ADPCM here, decoded block by block, and hands the
 * other compressed tags to MakeLibavDecoder; PCM gets no decoder. CheckWaveBlocks can be run
 * beforehand, since the ADPCM Decode stops at a bad block header without an error and merely
 * returns fewer bytes.
 */
#include "platform/audio/WaveDecoder.h"

#include <vector>

#include "platform/audio/AdpcmDecoders.h"
#include "platform/audio/WaveDecoderImpl.h"

namespace {

// Microsoft and IMA ADPCM: one block at a time into a block of samples, copied out.
class CAdpcmDecoder : public CWaveDecoder {
public:
    // Needs a format that ParseWaveCodecFormat accepted: that ensures a block align and a sample
    // count above zero, and BlockSizes divides by sizes made from them. Mono with 505 samples in
    // 256 bytes gives 1010 bytes a block, so DecodedSize(600) is 2 * 1010 = 2020 and
    // SourceSize(1011) is 2 * 256 = 512.
    explicit CAdpcmDecoder(const WaveCodecFormat& f)
        : m_format(f), m_sizes{f.wf.nBlockAlign, f.samplesPerBlock * f.wf.nChannels * 2},
          m_block(static_cast<size_t>(f.samplesPerBlock) * f.wf.nChannels) {}

    DWORD DecodedSize(DWORD srcBytes) const override { return m_sizes.Decoded(srcBytes); }
    DWORD SourceSize(DWORD dstBytes) const override { return m_sizes.Source(dstBytes); }

    size_t Decode(const BYTE* src, size_t srcBytes, BYTE* dst, size_t dstBytes) override {
        const DWORD channels = m_format.wf.nChannels;
        const size_t blocks = srcBytes / m_sizes.blockAlign;
        size_t written = 0;
        for (size_t b = 0; b < blocks && written < dstBytes; ++b) {
            const BYTE* block = src + b * m_sizes.blockAlign;
            if (!DecodeBlock(block, channels)) break;
            // A block is decoded whole into m_block and only the copy is cut to the room left, so
            // dst is not overrun.
            const size_t n = std::min<size_t>(m_sizes.outPerBlock, dstBytes - written);
            StoreSamples(dst + written, m_block.data(), n / 2);
            written += n / 2 * 2;
            // outPerBlock is even, so n is odd only when dstBytes cut it. The low byte of the next
            // sample then fills dst and the loop ends.
            if (n % 2) dst[written++] = static_cast<BYTE>(m_block[n / 2]);
        }
        return written;
    }

private:
    bool DecodeBlock(const BYTE* block, DWORD channels) {
        if (m_format.wf.wFormatTag == WAVE_FORMAT_ADPCM) {
            // Checked before decoding, because the predictor index in the block header picks a
            // pair from coefs.
            if (!MsAdpcmBlockUsable(block, channels, static_cast<DWORD>(m_format.coefs.size() / 2))) return false;
            DecodeMsAdpcmBlock(block, channels, m_format.samplesPerBlock, m_format.coefs.data(), m_block.data());
        } else {
            if (!ImaAdpcmBlockUsable(block, channels)) return false;
            DecodeImaAdpcmBlock(block, channels, m_format.samplesPerBlock, m_block.data());
        }
        return true;
    }

    WaveCodecFormat m_format;
    BlockSizes m_sizes;
    std::vector<std::int16_t> m_block;
};

}  // namespace

bool SuggestPcmFormat(const BYTE* fmt, size_t fmtSize, WAVEFORMATEX* pcm) {
    WaveCodecFormat f;
    if (!ParseWaveCodecFormat(fmt, fmtSize, f)) return false;
    if (!pcm) return true;
    if (f.wf.wFormatTag == WAVE_FORMAT_PCM) {
        *pcm = f.wf;
        // The extra bytes do not travel with the record, so their count is cleared.
        pcm->cbSize = 0;
    } else {
        *pcm = MakePcmFormat(f.wf.nSamplesPerSec, 16, f.wf.nChannels);
    }
    return true;
}

bool CheckWaveBlocks(const BYTE* fmt, size_t fmtSize, const BYTE* data, size_t size) {
    WaveCodecFormat f;
    if (!ParseWaveCodecFormat(fmt, fmtSize, f)) return false;
    const WORD tag = f.wf.wFormatTag;
    if (tag != WAVE_FORMAT_ADPCM && tag != WAVE_FORMAT_DVI_ADPCM) return true;
    const DWORD channels = f.wf.nChannels;
    const DWORD coefCount = static_cast<DWORD>(f.coefs.size() / 2);
    // Both tags passed a check that nBlockAlign exceeds the block header, so the loop advances. A
    // part block at the end is skipped, as in Decode, and empty data passes.
    for (size_t at = 0; at + f.wf.nBlockAlign <= size; at += f.wf.nBlockAlign) {
        const bool usable = tag == WAVE_FORMAT_ADPCM ? MsAdpcmBlockUsable(data + at, channels, coefCount)
                                                     : ImaAdpcmBlockUsable(data + at, channels);
        if (!usable) return false;
    }
    return true;
}

std::unique_ptr<CWaveDecoder> OpenWaveDecoder(const BYTE* fmt, size_t fmtSize, const BYTE* data, size_t size) {
    WaveCodecFormat f;
    if (!ParseWaveCodecFormat(fmt, fmtSize, f) || f.wf.wFormatTag == WAVE_FORMAT_PCM) return nullptr;
    // ADPCM takes its sizes from the format alone; data and size matter only to the libavcodec
    // path.
    if (f.wf.wFormatTag == WAVE_FORMAT_ADPCM || f.wf.wFormatTag == WAVE_FORMAT_DVI_ADPCM)
        return std::make_unique<CAdpcmDecoder>(f);
    return MakeLibavDecoder(f, data, size);
}

std::unique_ptr<CWaveDecoder> OpenLibavcodecWaveDecoder(const BYTE* fmt, size_t fmtSize, const BYTE* data,
                                                        size_t size) {
    WaveCodecFormat f;
    if (!ParseWaveCodecFormat(fmt, fmtSize, f) || f.wf.wFormatTag == WAVE_FORMAT_PCM) return nullptr;
    return MakeLibavDecoder(f, data, size);
}
