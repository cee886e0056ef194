/*
 * Opens local media files and stream decoders through the loaded FFmpeg tables, and turns decoded
 * frames into interleaved 16-bit samples. A frame goes from Convert to Configure, which keeps or
 * rebuilds the converter, and then to Drain, which appends to the caller's vector. Flush runs
 * Drain without input at the end of a stream, because the converter may hold samples back.
 */
#include "platform/audio/LibavMedia.h"

#include "platform/audio/AudioOutput.h"

FormatPtr OpenLocalMedia(const std::string& nativePath, const char* formatName, StreamInfo info) {
    const LibavMediaApi* av = LoadLibavMedia();
    if (!av) return nullptr;
    const AVInputFormat* format = av->av_find_input_format(formatName);
    if (!format) return nullptr;
    AVDictionary* options = nullptr;
    av->av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    // The "file:" prefix keeps a name with a colon from naming another protocol.
    const std::string url = "file:" + nativePath;
    const int rc = av->avformat_open_input(&raw, url.c_str(), format, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av->av_dict_free(&options);
    // On failure avformat_open_input has already freed the context, so raw gets an owner only
    // after this check.
    if (rc < 0) return nullptr;
    FormatPtr ctx(raw);
    if (info == StreamInfo::Probe && av->avformat_find_stream_info(ctx.get(), nullptr) < 0) return nullptr;
    return ctx;
}

CodecPtr OpenStreamDecoder(const AVStream* stream, int threads) {
    if (!stream) return nullptr;
    const LibavCodecApi& av = LibavCodecs();
    const AVCodec* codec = av.avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    CodecPtr ctx(av.avcodec_alloc_context3(codec));
    if (!ctx || av.avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0) return nullptr;
    // The thread count must be set before avcodec_open2, which sets up the decoder's threads.
    ctx->thread_count = threads;
    ctx->pkt_timebase = stream->time_base;
    if (av.avcodec_open2(ctx.get(), codec, nullptr) < 0) return nullptr;
    return ctx;
}

CLibavResampler::~CLibavResampler() {
    // Nothing was configured (and the table may never have been loaded).
    if (m_nFormat < 0 && !m_swr) return;
    LibavMedia().swr_free(&m_swr);
    LibavMedia().av_channel_layout_uninit(&m_layout);
}

bool CLibavResampler::Configure(const AVFrame* frame) {
    const LibavMediaApi& av = LibavMedia();
    // The converter is kept for a frame of the same form because it carries filter history from
    // one frame to the next.
    if (m_swr && frame->sample_rate == m_nRate && frame->format == m_nFormat &&
        av.av_channel_layout_compare(&frame->ch_layout, &m_layout) == 0)
        return true;
    av.swr_free(&m_swr);
    av.av_channel_layout_uninit(&m_layout);
    if (frame->sample_rate <= 0 || frame->sample_rate > kMaxLibavSourceRate || frame->ch_layout.nb_channels <= 0)
        return false;
    AVChannelLayout stereo;
    av.av_channel_layout_default(&stereo, kAudioOutputChannels);
    AVChannelLayout in;
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av.av_channel_layout_default(&in, frame->ch_layout.nb_channels);
    else if (av.av_channel_layout_copy(&in, &frame->ch_layout) < 0)
        return false;
    const int rc = av.swr_alloc_set_opts2(&m_swr, &stereo, AV_SAMPLE_FMT_S16, kAudioOutputRate, &in,
                                          static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    av.av_channel_layout_uninit(&in);
    // Freeing on failure leaves m_swr null, so the next frame sets up again from the start and
    // Flush does nothing.
    if (rc < 0 || av.swr_init(m_swr) < 0) {
        av.swr_free(&m_swr);
        return false;
    }
    m_nRate = frame->sample_rate;
    m_nFormat = frame->format;
    av.av_channel_layout_copy(&m_layout, &frame->ch_layout);
    return true;
}

// Appends what the converter gives for the input (null: what it still holds).
bool CLibavResampler::Drain(const uint8_t** in, int inFrames, std::vector<std::int16_t>& out) {
    const LibavMediaApi& av = LibavMedia();
    // An upper bound that includes what the converter already holds. The vector grows by it and is
    // then cut to what was written: with room 500 and got 480 in stereo, it grows by 1000 values
    // and ends up 960 longer.
    const int room = av.swr_get_out_samples(m_swr, inFrames);
    if (room < 0) return false;
    if (room == 0 && !in) return true;
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(room) * kAudioOutputChannels);
    uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + at);
    const int got = av.swr_convert(m_swr, &dst, room, in, inFrames);
    out.resize(at + static_cast<size_t>(got > 0 ? got : 0) * kAudioOutputChannels);
    return got >= 0;
}

bool CLibavResampler::Convert(const AVFrame* frame, std::vector<std::int16_t>& out) {
    if (!Configure(frame)) return false;
    return Drain(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples, out);
}

void CLibavResampler::Flush(std::vector<std::int16_t>& out) {
    if (m_swr) Drain(nullptr, 0, out);
}
