// Movies: a 60-second 640x480 mpeg4 clip with its sound played on the real clock as the engine plays
// it (pictures shown on the UI thread by the sound played, the sound pulled through the mix), with
// the dropped pictures and the A/V drift as counters (target: none dropped, drift under 40 ms);
// and the player's decode of the whole clip (pictures converted to the display format at 640x480,
// sound to the output's form) against FFmpeg's own decode of the same clip, without conversions.
// TESSEL_BENCH_MOVIE_SECONDS gives the clip another length (a quick pass).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/audio/AudioOutput.h"
#include "platform/msg/Clock.h"
#include "platform/msg/Window.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/WindowBackend.h"
#include "platform/video/MoviePlayer.h"
#include "tests/support/MovieFiles.h"
#include "tests/support/TempDir.h"

namespace {

using tessel::test::TempDir;

int ClipSeconds() {
    const char* s = std::getenv("TESSEL_BENCH_MOVIE_SECONDS");
    const int n = s ? std::atoi(s) : 60;
    return n > 0 ? n : 60;
}

// The clip, made once per run: ffmpeg's test pattern and a tone.
const std::string& Clip() {
    static TempDir dir;
    static const std::string path = [] {
        const std::string p = dir.file("clip.amd");
        const std::string seconds = std::to_string(ClipSeconds());
        const std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc=size=640x480:rate=25:duration=" + seconds +
                                " -f lavfi -i sine=f=440:r=22050:d=" + seconds +
                                " -c:v mpeg4 -vtag XVID -q:v 4 -c:a pcm_s16le -ac 1 -f avi '" + p + "'";
        return tessel::test::RunQuietly(cmd) ? p : std::string();
    }();
    return path;
}

void BM_PlayOnTheRealClock(benchmark::State& state) {
    if (Clip().empty()) return state.SkipWithError("ffmpeg did not make the clip");
    UseClock(ClockKind::Real);
    SetWindowBackend(std::make_unique<CHeadlessBackend>());
    OpenAudioOutput(AudioOutputKind::Memory);
    MovieStats stats;
    for (auto _ : state) {
        CWnd window;
        window.CreateWnd(nullptr, "bench", RECT{0, 0, 640, 480});
        CMoviePlayer player;
        if (!player.Open(Clip())) return state.SkipWithError("the clip does not open");
        bool ended = false;
        player.Play(window.GetSafeHwnd(), [&](bool) { ended = true; });
        MSG msg;
        while (!ended && GetMessage(&msg)) DispatchMessage(&msg);
        stats = player.Stats();
        window.DestroyWindow();
    }
    SetWindowBackend(nullptr);
    state.counters["presented"] = stats.presented;
    state.counters["dropped"] = stats.dropped;
    state.counters["max_drift_ms"] = stats.maxDriftMs;
    state.counters["mean_drift_ms"] = stats.meanDriftMs;
}
BENCHMARK(BM_PlayOnTheRealClock)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_DecodeThroughThePlayer(benchmark::State& state) {
    if (Clip().empty()) return state.SkipWithError("ffmpeg did not make the clip");
    MovieDecodeCount n;
    for (auto _ : state)
        if (!DecodeMovieFile(Clip(), 640, 480, &n)) return state.SkipWithError("the clip does not decode");
    state.counters["frames"] = n.frames;
    state.counters["frames_per_s"] = benchmark::Counter(n.frames, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeThroughThePlayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The reference: libavformat and libavcodec decoding every packet of the clip, nothing converted.
void BM_FfmpegDecode(benchmark::State& state) {
    if (Clip().empty()) return state.SkipWithError("ffmpeg did not make the clip");
    int frames = 0;
    for (auto _ : state) {
        AVFormatContext* fmt = nullptr;
        if (avformat_open_input(&fmt, Clip().c_str(), nullptr, nullptr) < 0) return state.SkipWithError("open");
        avformat_find_stream_info(fmt, nullptr);
        AVCodecContext* ctx[2] = {nullptr, nullptr};
        for (unsigned i = 0; i < fmt->nb_streams && i < 2; ++i) {
            const AVCodec* codec = avcodec_find_decoder(fmt->streams[i]->codecpar->codec_id);
            ctx[i] = avcodec_alloc_context3(codec);
            avcodec_parameters_to_context(ctx[i], fmt->streams[i]->codecpar);
            ctx[i]->thread_count = 1;
            avcodec_open2(ctx[i], codec, nullptr);
        }
        AVPacket* pkt = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        frames = 0;
        auto drain = [&](AVCodecContext* c) {
            while (avcodec_receive_frame(c, frame) == 0) {
                frames += c->codec_type == AVMEDIA_TYPE_VIDEO;
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(fmt, pkt) >= 0) {
            if (pkt->stream_index < 2 && ctx[pkt->stream_index]) {
                avcodec_send_packet(ctx[pkt->stream_index], pkt);
                drain(ctx[pkt->stream_index]);
            }
            av_packet_unref(pkt);
        }
        for (AVCodecContext* c : ctx)
            if (c) {
                avcodec_send_packet(c, nullptr);
                drain(c);
            }
        av_frame_free(&frame);
        av_packet_free(&pkt);
        for (AVCodecContext*& c : ctx) avcodec_free_context(&c);
        avformat_close_input(&fmt);
    }
    state.counters["frames"] = frames;
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FfmpegDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
