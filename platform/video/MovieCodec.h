#pragma once
// The three parts of reading a movie through FFmpeg, each used by one thread of the player: the
// container (AVI only, from a local file), the picture decoder with its conversion to the display
// format (32-bit B, G, R, X at the destination's size) and the sound decoder with its conversion
// to the output's form. Only platform/ includes this header.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/LibavMedia.h"

struct MovieFrame {
    double ptsMs = 0;  // from the start of the picture stream
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width * height, rows top down
};

class CMovieSource {
public:
    // The AVI file; false when it is not one or has no picture stream a decoder exists for.
    bool Open(const std::string& nativePath);
    AVStream* VideoStream() const { return m_nVideo >= 0 ? m_pFormat->streams[m_nVideo] : nullptr; }
    // Null when there is no sound stream (or no decoder for it).
    AVStream* AudioStream() const { return m_nAudio >= 0 ? m_pFormat->streams[m_nAudio] : nullptr; }
    bool IsVideo(const AVPacket* p) const { return p->stream_index == m_nVideo; }
    bool IsAudio(const AVPacket* p) const { return p->stream_index == m_nAudio; }
    // The container's length in ms (0 when it states none).
    double DurationMs() const;
    // 0, AVERROR_EOF at the end, another negative value on a read error.
    int Read(AVPacket* packet);

private:
    FormatPtr m_pFormat;
    int m_nVideo = -1;
    int m_nAudio = -1;
};

class CMovieVideoDecoder {
public:
    ~CMovieVideoDecoder();
    bool Open(const AVStream* stream, int width, int height);
    // Decodes a packet (null drains the decoder at the end) and hands every picture it gives to
    // onFrame; false when the decoder fails for good.
    bool Decode(const AVPacket* packet, const std::function<void(MovieFrame&&)>& onFrame);

private:
    bool Emit(const std::function<void(MovieFrame&&)>& onFrame);

    CodecPtr m_pCodec;
    FramePtr m_pFrame;
    SwsContext* m_pSws = nullptr;
    AVRational m_timeBase{1, 1};
    std::int64_t m_nStart = AV_NOPTS_VALUE;
    double m_dFrameMs = 40;
    double m_dNextMs = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

class CMovieAudioDecoder {
public:
    bool Open(const AVStream* stream);
    // Decodes a packet (null drains) and appends the sound to out; a damaged packet gives nothing.
    void Decode(const AVPacket* packet, std::vector<std::int16_t>& out);

private:
    CodecPtr m_pCodec;
    FramePtr m_pFrame;
    CLibavResampler m_resampler;
};
