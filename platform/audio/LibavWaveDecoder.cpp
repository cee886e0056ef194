// The decoders that go through libavcodec: GSM 6.10, A-law, mu-law and MPEG layer 3 (and the two
// ADPCM forms as a reference).
#include <cmath>
#include <vector>

#include "platform/audio/LibavApi.h"
#include "platform/audio/WaveDecoderImpl.h"

namespace {

// Null means that the tag has no decoder here or that the loaded libavcodec lacks it;
// MakeLibavDecoder then returns null as well.
const AVCodec* FindCodec(const LibavCodecApi& av, WORD tag) {
    switch (tag) {
        case WAVE_FORMAT_ALAW: return av.avcodec_find_decoder(AV_CODEC_ID_PCM_ALAW);
        case WAVE_FORMAT_MULAW: return av.avcodec_find_decoder(AV_CODEC_ID_PCM_MULAW);
        case WAVE_FORMAT_GSM610: {
            // The decoder built on libgsm is the one the standard tools use.
            if (const AVCodec* c = av.avcodec_find_decoder_by_name("libgsm_ms")) return c;
            return av.avcodec_find_decoder(AV_CODEC_ID_GSM_MS);
        }
        case WAVE_FORMAT_MPEGLAYER3: return av.avcodec_find_decoder(AV_CODEC_ID_MP3);
        case WAVE_FORMAT_ADPCM: return av.avcodec_find_decoder(AV_CODEC_ID_ADPCM_MS);
        case WAVE_FORMAT_DVI_ADPCM: return av.avcodec_find_decoder(AV_CODEC_ID_ADPCM_IMA_WAV);
        default: return nullptr;
    }
}

// One sample of a decoded frame as 16-bit.
std::int16_t FrameSample(const LibavCodecApi& av, const AVFrame* frame, int channel, int index, int channels) {
    const auto fmt = static_cast<AVSampleFormat>(frame->format);
    const bool planar = av.av_sample_fmt_is_planar(fmt) != 0;
    // Planar formats keep one plane per channel, while packed ones interleave all channels in
    // plane 0. For stereo, sample 10 of channel 1 is at index 10 of plane 1, or at 10 * 2 + 1 = 21
    // of plane 0.
    const int plane = planar ? channel : 0;
    const int at = planar ? index : index * channels + channel;
    const uint8_t* p = frame->extended_data[plane];
    auto fromFloat = [](double v) {
        // Full scale 1.0 gives 32768, one above the range, so the clamp makes it 32767; 0.5 gives
        // 16384.
        const long s = std::lrint(v * 32768.0);
        return static_cast<std::int16_t>(std::clamp<long>(s, -32768, 32767));
    };
    switch (av.av_get_packed_sample_fmt(fmt)) {
        case AV_SAMPLE_FMT_S16: return reinterpret_cast<const std::int16_t*>(p)[at];
        // The upper half is kept: 0x12345678 becomes 0x1234.
        case AV_SAMPLE_FMT_S32: return static_cast<std::int16_t>(reinterpret_cast<const std::int32_t*>(p)[at] >> 16);
        case AV_SAMPLE_FMT_FLT: return fromFloat(reinterpret_cast<const float*>(p)[at]);
        case AV_SAMPLE_FMT_DBL: return fromFloat(reinterpret_cast<const double*>(p)[at]);
        // Unsigned 8-bit sound is centred on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        case AV_SAMPLE_FMT_U8: return static_cast<std::int16_t>((p[at] - 128) * 256);
        default: return 0;
    }
}

struct ContextDeleter {
    void operator()(AVCodecContext* c) const { LibavCodecs().avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { LibavCodecs().av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { LibavCodecs().av_packet_free(&p); }
};
struct ParserDeleter {
    void operator()(AVCodecParserContext* p) const { LibavCodecs().av_parser_close(p); }
};

// Decodes with a fresh codec context for each run, so no decoder state passes from one call to the
// next. Formats of equal blocks get their sizes from m_sizes; MPEG layer 3 is treated as a stream,
// so Measure must succeed before its size methods mean anything. Measuring and decoding share Run,
// which keeps their byte counts in step.
class CLibavDecoder : public CWaveDecoder {
public:
    CLibavDecoder(const LibavCodecApi& av, const WaveCodecFormat& f, const AVCodec* codec)
        : m_av(av), m_format(f), m_codec(codec) {
        // Pairs a block's source bytes with the bytes it decodes to. A-law and mu-law hold one
        // byte a sample, so a stereo block of 2 gives 4; a 65-byte mono GSM block of 320 samples
        // gives 640.
        switch (f.wf.wFormatTag) {
            case WAVE_FORMAT_ALAW:
            case WAVE_FORMAT_MULAW: m_sizes = {f.wf.nBlockAlign, 2u * f.wf.nChannels}; break;
            default: m_sizes = {f.wf.nBlockAlign, f.samplesPerBlock * f.wf.nChannels * 2}; break;
        }
    }

    // A stream not made of equal blocks: its whole output, measured on the data.
    bool Measure(const BYTE* data, size_t size) {
        bool ok = true;
        const std::uint64_t out = Run(data, size, nullptr, 0, &ok);
        if (!ok || out == 0) return false;
        m_nMeasuredSrc = SaturateDword(size);
        m_nMeasuredOut = SaturateDword(out);
        return true;
    }

    DWORD DecodedSize(DWORD srcBytes) const override {
        if (!Streamed()) return m_sizes.Decoded(srcBytes);
        if (srcBytes >= m_nMeasuredSrc) return m_nMeasuredOut;
        // Scaled by the measured ratio and rounded down to a whole 16-bit sample. With 1000 source
        // bytes measured as 5000, 333 bytes give 1665, cut to 1664.
        return SaturateDword(std::uint64_t{srcBytes} * m_nMeasuredOut / m_nMeasuredSrc / 2 * 2);
    }

    DWORD SourceSize(DWORD dstBytes) const override {
        if (!Streamed()) return m_sizes.Source(dstBytes);
        if (dstBytes >= m_nMeasuredOut) return m_nMeasuredSrc;
        // Rounded up so that the source is not short: with 1000 bytes measured as 5000, 1664
        // output bytes need 332.8, given as 333. A measured output of zero returns above, so it
        // does not reach this division.
        return SaturateDword((std::uint64_t{dstBytes} * m_nMeasuredSrc + m_nMeasuredOut - 1) / m_nMeasuredOut);
    }

    size_t Decode(const BYTE* src, size_t srcBytes, BYTE* dst, size_t dstBytes) override {
        bool ok = true;
        const std::uint64_t out = Run(src, srcBytes, dst, dstBytes, &ok);
        // Run counts the full output even when dst is too small, so the count is capped to the
        // buffer.
        return static_cast<size_t>(std::min<std::uint64_t>(out, dstBytes));
    }

private:
    bool Streamed() const { return m_format.wf.wFormatTag == WAVE_FORMAT_MPEGLAYER3; }

    std::unique_ptr<AVCodecContext, ContextDeleter> OpenContext() {
        std::unique_ptr<AVCodecContext, ContextDeleter> ctx(m_av.avcodec_alloc_context3(m_codec));
        if (!ctx) return nullptr;
        ctx->sample_rate = static_cast<int>(m_format.wf.nSamplesPerSec);
        m_av.av_channel_layout_default(&ctx->ch_layout, m_format.wf.nChannels);
        ctx->block_align = m_format.wf.nBlockAlign;
        ctx->bits_per_coded_sample = m_format.wf.wBitsPerSample;
        if (m_av.avcodec_open2(ctx.get(), m_codec, nullptr) < 0) return nullptr;
        return ctx;
    }

    // Decodes src; writes at most cap bytes into dst (which may be null) and returns the bytes
    // the whole source gives. *ok turns false when the stream does not have the stored layout.
    std::uint64_t Run(const BYTE* src, size_t srcBytes, BYTE* dst, size_t cap, bool* ok) {
        auto ctx = OpenContext();
        std::unique_ptr<AVFrame, FrameDeleter> frame(m_av.av_frame_alloc());
        std::unique_ptr<AVPacket, PacketDeleter> packet(m_av.av_packet_alloc());
        if (!ctx || !frame || !packet) {
            *ok = false;
            return 0;
        }
        std::uint64_t total = 0;
        const int channels = m_format.wf.nChannels;
        auto drain = [&] {
            while (m_av.avcodec_receive_frame(ctx.get(), frame.get()) == 0) {
                // A frame of another channel count or rate stops the copying for the rest of this
                // run, since reading it with the stored channel count could go past its planes.
                // The loop still receives the remaining frames.
                if (frame->ch_layout.nb_channels != channels ||
                    frame->sample_rate != static_cast<int>(m_format.wf.nSamplesPerSec))
                    *ok = false;
                const int n = frame->nb_samples;
                for (int i = 0; i < n && *ok; ++i) {
                    for (int ch = 0; ch < channels; ++ch, total += 2) {
                        // Samples that are not stored still count in total, which is how a null
                        // dst measures the output.
                        if (!dst || total + 2 > cap) continue;
                        const std::int16_t s = FrameSample(m_av, frame.get(), ch, i, channels);
                        StoreSamples(dst + total, &s, 1);
                    }
                }
                m_av.av_frame_unref(frame.get());
            }
        };
        // The padding the decoders may read past a packet.
        std::vector<BYTE> padded;
        auto send = [&](const BYTE* p, size_t n) {
            // Bytes after p may belong to the next block, so each packet is copied to give it
            // zeroed padding.
            padded.assign(p, p + n);
            padded.resize(n + AV_INPUT_BUFFER_PADDING_SIZE, 0);
            // The packet only borrows this memory. libavcodec copies data that has no
            // reference-counted buffer, so padded can be reused for the next packet.
            packet->data = padded.data();
            packet->size = static_cast<int>(n);
            // A damaged packet is skipped; what it would have given stays silent.
            m_av.avcodec_send_packet(ctx.get(), packet.get());
            drain();
        };
        if (Streamed()) {
            std::unique_ptr<AVCodecParserContext, ParserDeleter> parser(m_av.av_parser_init(m_codec->id));
            if (!parser) {
                *ok = false;
                return 0;
            }
            std::vector<BYTE> input(src, src + srcBytes);
            input.resize(srcBytes + AV_INPUT_BUFFER_PADDING_SIZE, 0);
            size_t at = 0;
            for (;;) {
                uint8_t* out = nullptr;
                int outSize = 0;
                // Pieces of at most 1 MiB keep the length within an int. Once at reaches the end,
                // left is 0, which tells the parser to give up its last frame.
                const int left = static_cast<int>(std::min<size_t>(srcBytes - at, 1 << 20));
                const int used = m_av.av_parser_parse2(parser.get(), ctx.get(), &out, &outSize, input.data() + at, left,
                                                  AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
                // A parser that takes nothing and gives nothing would never get further.
                if (used < 0 || (used == 0 && outSize == 0 && left > 0)) break;
                at += static_cast<size_t>(used);
                if (outSize > 0) send(out, static_cast<size_t>(outSize));
                if (left == 0) break;  // the parser was flushed
            }
        } else {
            // A cut-off last block is dropped: 140 bytes of 65-byte blocks leave 130.
            const size_t whole = srcBytes / m_sizes.blockAlign * m_sizes.blockAlign;
            // Blocks of 16 bytes or more go one to a packet. Smaller ones are grouped into the
            // largest multiple within 4096, which saves a call for every few samples: blocks of 6
            // give 682 * 6 = 4092. blockAlign must not be zero.
            const size_t step = m_sizes.blockAlign >= 16 ? m_sizes.blockAlign : 4096 / m_sizes.blockAlign * m_sizes.blockAlign;
            for (size_t at = 0; at < whole; at += step) send(src + at, std::min(step, whole - at));
        }
        // A null packet makes the decoder release the frames it has delayed; without it the end of
        // the sound could be missing.
        m_av.avcodec_send_packet(ctx.get(), nullptr);
        drain();
        return total;
    }

    const LibavCodecApi& m_av;
    WaveCodecFormat m_format;
    const AVCodec* m_codec;
    BlockSizes m_sizes;
    DWORD m_nMeasuredSrc = 0;
    DWORD m_nMeasuredOut = 0;
};

}  // namespace

std::unique_ptr<CWaveDecoder> MakeLibavDecoder(const WaveCodecFormat& format, const BYTE* data, size_t size) {
    // Without libavcodec there is no decoder for these tags.
    const LibavCodecApi* av = LoadLibavCodecs();
    if (!av) return nullptr;
    const AVCodec* codec = FindCodec(*av, format.wf.wFormatTag);
    if (!codec) return nullptr;
    auto decoder = std::make_unique<CLibavDecoder>(*av, format, codec);
    // Measuring decodes the whole source once, so a stream that gives no sound or differs from the
    // stored channels and rate is refused before its sizes are used.
    if (format.wf.wFormatTag == WAVE_FORMAT_MPEGLAYER3 && !decoder->Measure(data, size)) return nullptr;
    return decoder;
}
