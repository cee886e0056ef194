/*
 * Reads an AVI through FFmpeg and turns its packets into timed pictures and 16-bit sound. The
 * source picks one picture stream and, if it can, one sound stream; its packets go to the matching
 * decoder, which must have been opened on that stream. Pictures leave through a callback, already
 * scaled and with a time in milliseconds, while sound is appended to the caller's vector. After
 * the last packet each decoder needs one call with null, or what the codecs still hold is lost.
 */
#include "platform/video/MovieCodec.h"

#include <algorithm>

namespace {

// Whether the header gave every picture and sound stream its codec and its size or sound form.
bool HeaderStatesStreams(const AVFormatContext* format) {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        // Streams that are neither picture nor sound are never decoded, so gaps in them do not
        // matter.
        if (p->codec_type != AVMEDIA_TYPE_VIDEO && p->codec_type != AVMEDIA_TYPE_AUDIO) continue;
        if (p->codec_id == AV_CODEC_ID_NONE || p->codec_id == AV_CODEC_ID_PROBE) return false;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && (p->width <= 0 || p->height <= 0)) return false;
        if (p->codec_type == AVMEDIA_TYPE_AUDIO && (p->sample_rate <= 0 || p->ch_layout.nb_channels <= 0)) return false;
    }
    return true;
}

}  // namespace

bool CMovieSource::Open(const std::string& nativePath) {
    // An AVI header states its streams; the start of the streams is decoded for what it leaves out.
    m_pFormat = OpenLocalMedia(nativePath, "avi", StreamInfo::Header);
    // Cleared before the first return, so that after a failed open the stream accessors answer
    // null and do not index a missing container.
    m_nVideo = m_nAudio = -1;
    if (!m_pFormat) return false;
    const LibavMediaApi& av = LibavMedia();
    if (!HeaderStatesStreams(m_pFormat.get()) && av.avformat_find_stream_info(m_pFormat.get(), nullptr) < 0) {
        m_pFormat.reset();
        return false;
    }
    m_nVideo = av.av_find_best_stream(m_pFormat.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_nVideo < 0 || !av.avcodec_find_decoder(m_pFormat->streams[m_nVideo]->codecpar->codec_id)) {
        m_pFormat.reset();
        m_nVideo = -1;
        return false;
    }
    // The picture stream is passed as the related one, so sound that belongs with it is preferred.
    m_nAudio = av.av_find_best_stream(m_pFormat.get(), AVMEDIA_TYPE_AUDIO, -1, m_nVideo, nullptr, 0);
    if (m_nAudio >= 0 && !av.avcodec_find_decoder(m_pFormat->streams[m_nAudio]->codecpar->codec_id)) m_nAudio = -1;
    // The search reports no stream with other negative codes; they are folded into -1.
    if (m_nAudio < 0) m_nAudio = -1;
    return true;
}

double CMovieSource::DurationMs() const {
    if (!m_pFormat) return 0;
    // The container counts in microseconds, so 2500000 gives 2500 ms.
    if (m_pFormat->duration != AV_NOPTS_VALUE && m_pFormat->duration > 0)
        return static_cast<double>(m_pFormat->duration) / (AV_TIME_BASE / 1000);
    // Read from the header alone: the longest stream it states.
    double ms = 0;
    for (unsigned i = 0; i < m_pFormat->nb_streams; ++i) {
        const AVStream* s = m_pFormat->streams[i];
        // A stream counts in its own time base: 250 units of 1/25 second are 10000 ms.
        if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
            ms = std::max(ms, static_cast<double>(s->duration) * av_q2d(s->time_base) * 1000.0);
    }
    return ms;
}

int CMovieSource::Read(AVPacket* packet) {
    if (!m_pFormat) return AVERROR_EOF;
    return LibavMedia().av_read_frame(m_pFormat.get(), packet);
}

CMovieVideoDecoder::~CMovieVideoDecoder() {
    if (m_pSws) LibavMedia().sws_freeContext(m_pSws);
}

bool CMovieVideoDecoder::Open(const AVStream* stream, int width, int height) {
    m_pCodec = OpenStreamDecoder(stream);
    m_pFrame.reset(LibavMedia().av_frame_alloc());
    if (!m_pCodec || !m_pFrame || width <= 0 || height <= 0) return false;
    m_nWidth = width;
    m_nHeight = height;
    m_timeBase = stream->time_base;
    // May be unset; Emit then takes the first picture that has a time as the start.
    m_nStart = stream->start_time;
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    // A rate of 25/1 gives 40 ms and 30000/1001 about 33.37. Without a usable rate the default of
    // 40 stays.
    if (rate.num > 0 && rate.den > 0) m_dFrameMs = 1000.0 * rate.den / rate.num;
    return true;
}

bool CMovieVideoDecoder::Emit(const std::function<void(MovieFrame&&)>& onFrame) {
    AVFrame* f = m_pFrame.get();
    // A picture without a size is skipped and does not count as a failure.
    if (f->width <= 0 || f->height <= 0) return true;
    const LibavMediaApi& av = LibavMedia();
    // The scaler is reused while size and format stay the same and rebuilt when the stream changes
    // them. The call takes over the old context, so its result must replace the member even when
    // it is null.
    m_pSws = av.sws_getCachedContext(m_pSws, f->width, f->height, static_cast<AVPixelFormat>(f->format), m_nWidth, m_nHeight,
                                  AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_pSws) return false;
    MovieFrame out;
    out.width = m_nWidth;
    out.height = m_nHeight;
    out.pixels.assign(static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight), 0);
    uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out.pixels.data()), nullptr, nullptr, nullptr};
    // Four bytes a pixel with no padding between rows, matching the tightly packed vector.
    int pitch[4] = {m_nWidth * 4, 0, 0, 0};
    av.sws_scale(m_pSws, f->data, f->linesize, 0, f->height, dst, pitch);
    // A picture without a time follows the one before it by a frame's time.
    const std::int64_t ts = f->best_effort_timestamp;
    if (ts != AV_NOPTS_VALUE) {
        if (m_nStart == AV_NOPTS_VALUE) m_nStart = ts;
        // With a time base of 1/25 and a start of 0, time stamp 50 becomes 2000 ms.
        out.ptsMs = static_cast<double>(ts - m_nStart) * av_q2d(m_timeBase) * 1000.0;
    } else {
        out.ptsMs = m_dNextMs;
    }
    m_dNextMs = out.ptsMs + m_dFrameMs;
    onFrame(std::move(out));
    return true;
}

bool CMovieVideoDecoder::Decode(const AVPacket* packet, const std::function<void(MovieFrame&&)>& onFrame) {
    if (!m_pCodec) return false;
    const LibavMediaApi& av = LibavMedia();
    // A damaged packet is passed over.
    av.avcodec_send_packet(m_pCodec.get(), packet);
    // One packet can give no picture or several. Taking them all each time leaves the decoder
    // ready to accept the next packet.
    for (;;) {
        // Nothing more for now, the end, or a picture that does not decode.
        if (av.avcodec_receive_frame(m_pCodec.get(), m_pFrame.get()) < 0) return true;
        const bool ok = Emit(onFrame);
        av.av_frame_unref(m_pFrame.get());
        // Only a missing scaler gets here; the frame has been released by then.
        if (!ok) return false;
    }
}

bool CMovieAudioDecoder::Open(const AVStream* stream) {
    m_pCodec = OpenStreamDecoder(stream);
    m_pFrame.reset(LibavMedia().av_frame_alloc());
    return m_pCodec && m_pFrame;
}

void CMovieAudioDecoder::Decode(const AVPacket* packet, std::vector<std::int16_t>& out) {
    if (!m_pCodec) return;
    const LibavMediaApi& av = LibavMedia();
    av.avcodec_send_packet(m_pCodec.get(), packet);
    while (av.avcodec_receive_frame(m_pCodec.get(), m_pFrame.get()) == 0) {
        m_resampler.Convert(m_pFrame.get(), out);
        av.av_frame_unref(m_pFrame.get());
    }
    // The resampler can hold back a few samples between calls; they come out only at the end,
    // after the codec itself is drained.
    if (!packet) m_resampler.Flush(out);
}
