/*
 * Opens a sound file through FFmpeg and hands out its audio piece by piece in the output's sample
 * form. Open builds the whole decoding state or none; each Next then pulls a decoded frame,
 * feeding packets to the decoder when it asks for more, and converts the frame with the resampler.
 * At the end of the file the decoder is drained first and the resampler after it, so that no
 * buffered sound is lost.
 */
#include "platform/audio/CdTrackFile.h"

#include <cctype>

#include "platform/audio/LibavMedia.h"

struct CdTrackFileState {
    FormatPtr format;
    CodecPtr codec;
    FramePtr frame;
    PacketPtr packet;
    CLibavResampler resampler;
    int stream = -1;
    bool flushed = false;
    bool ended = false;
    bool failed = false;
};

const char* CdTrackFormat(const std::string& nativePath) {
    const size_t dot = nativePath.rfind('.');
    if (dot == std::string::npos) return nullptr;
    std::string ext = nativePath.substr(dot + 1);
    // The cast matters: tolower is undefined for a negative char, which a byte above 127 can be.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "ogg") return "ogg";
    if (ext == "flac") return "flac";
    if (ext == "wav") return "wav";
    return nullptr;
}

CCdTrackFile::CCdTrackFile() = default;
CCdTrackFile::~CCdTrackFile() = default;

bool CCdTrackFile::Open(const std::string& nativePath) {
    m_p.reset();
    const char* formatName = CdTrackFormat(nativePath);
    if (!formatName) return false;
    // The state is built aside and moved into m_p only when complete, so a failed Open leaves the
    // object closed, with Next returning false and Failed true.
    auto p = std::make_unique<CdTrackFileState>();
    p->format = OpenLocalMedia(nativePath, formatName);
    if (!p->format) return false;
    const LibavMediaApi& av = LibavMedia();
    p->stream = av.av_find_best_stream(p->format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (p->stream < 0) return false;
    p->codec = OpenStreamDecoder(p->format->streams[p->stream]);
    p->frame.reset(av.av_frame_alloc());
    p->packet.reset(av.av_packet_alloc());
    if (!p->codec || !p->frame || !p->packet) return false;
    m_p = std::move(p);
    return true;
}

double CCdTrackFile::Duration() const {
    if (!m_p) return 0;
    const AVStream* s = m_p->format->streams[m_p->stream];
    // The stream counts in its own time base: 441000 units of 1/44100 are 10 seconds. The
    // container's length, in units of AV_TIME_BASE, serves only when the stream states none.
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0) return static_cast<double>(s->duration) * av_q2d(s->time_base);
    if (m_p->format->duration != AV_NOPTS_VALUE && m_p->format->duration > 0)
        return static_cast<double>(m_p->format->duration) / AV_TIME_BASE;
    return 0;
}

bool CCdTrackFile::Failed() const { return !m_p || m_p->failed; }

bool CCdTrackFile::Next(std::vector<std::int16_t>& out) {
    if (!m_p || m_p->ended) return false;
    CdTrackFileState& p = *m_p;
    const LibavMediaApi& av = LibavMedia();
    auto fail = [&] {
        p.failed = true;
        p.ended = true;
        return false;
    };
    for (;;) {
        const int rc = av.avcodec_receive_frame(p.codec.get(), p.frame.get());
        if (rc == 0) {
            const bool ok = p.resampler.Convert(p.frame.get(), out);
            av.av_frame_unref(p.frame.get());
            return ok ? true : fail();
        }
        if (rc == AVERROR_EOF) {
            p.resampler.Flush(out);
            p.ended = true;
            // The resampler's tail still counts as a piece, and the next call returns false
            // through ended. The test looks at the whole vector, so the caller must pass it empty
            // for the answer to mean this.
            return !out.empty();
        }
        if (rc != AVERROR(EAGAIN)) return fail();
        // A drained decoder has no use for more packets, so a request for one here is an error and
        // not a reason to loop again.
        if (p.flushed) return fail();
        const int read = av.av_read_frame(p.format.get(), p.packet.get());
        if (read == AVERROR_EOF) {
            // A null packet tells the decoder that no more input comes, and it then gives up the
            // frames it still holds.
            av.avcodec_send_packet(p.codec.get(), nullptr);
            p.flushed = true;
            continue;
        }
        if (read < 0) return fail();
        // A damaged packet is passed over.
        if (p.packet->stream_index == p.stream) av.avcodec_send_packet(p.codec.get(), p.packet.get());
        av.av_packet_unref(p.packet.get());
    }
}
