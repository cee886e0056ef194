#pragma once
// What the platform's FFmpeg readers share (the CD stand-in's track files here, the movies of
// platform/video): owning handles, opening a local file in one named container through the file
// protocol alone, a decoder for a stream, and the conversion of decoded sound into the output's
// form (16-bit stereo at the output rate). Each is used once LoadLibavMedia (LibavApi.h) has
// given the table. Only platform/ includes this header.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/LibavApi.h"

struct AVFormatContextDeleter {
    void operator()(AVFormatContext* c) const { LibavMedia().avformat_close_input(&c); }
};
struct AVCodecContextDeleter {
    void operator()(AVCodecContext* c) const { LibavCodecs().avcodec_free_context(&c); }
};
struct AVFrameDeleter {
    void operator()(AVFrame* f) const { LibavCodecs().av_frame_free(&f); }
};
struct AVPacketDeleter {
    void operator()(AVPacket* p) const { LibavCodecs().av_packet_free(&p); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, AVFormatContextDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, AVCodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, AVFrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, AVPacketDeleter>;

// How the parameters of the streams are found: by decoding the start of each (for containers
// whose headers may leave them out), or from the container's header alone.
enum class StreamInfo { Probe, Header };

// Opens the file in the container format named (e.g. "avi", "wav"); no other format is probed,
// no protocol but "file" is allowed (also for anything the file refers to), and the streams are
// read as info says. Null when it cannot be opened as that format.
FormatPtr OpenLocalMedia(const std::string& nativePath, const char* formatName, StreamInfo info = StreamInfo::Probe);

// The opened decoder of a stream (single-threaded, which keeps the output the same every run
// and leaves the threads to the caller); null when there is none.
CodecPtr OpenStreamDecoder(const AVStream* stream, int threads = 1);

// The highest source rate converted. Conversion filters grow with the ratio to the output rate,
// so a damaged header stating megahertz would take minutes to set up; no recording goes above this.
constexpr int kMaxLibavSourceRate = 384000;

// Decoded sound of any layout and rate up to kMaxLibavSourceRate as 16-bit stereo at the output rate.
class CLibavResampler {
public:
    CLibavResampler() = default;
    ~CLibavResampler();
    CLibavResampler(const CLibavResampler&) = delete;
    CLibavResampler& operator=(const CLibavResampler&) = delete;

    // Appends the frame's sound to out (interleaved); false when it cannot be converted.
    bool Convert(const AVFrame* frame, std::vector<std::int16_t>& out);
    // Appends what the converter still holds.
    void Flush(std::vector<std::int16_t>& out);

private:
    bool Configure(const AVFrame* frame);
    bool Drain(const uint8_t** in, int inFrames, std::vector<std::int16_t>& out);

    SwrContext* m_swr = nullptr;
    int m_nRate = 0;
    int m_nFormat = -1;
    AVChannelLayout m_layout{};
};
