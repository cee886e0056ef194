/*
 * Plays a movie with up to three threads behind a presenter that runs on the UI thread. The reader
 * sorts packets into two queues; one thread decodes pictures into a short frame queue, the other
 * decodes sound and writes it to the audio stream. A message to a hidden helper window drives each
 * tick, which compares the movie's time with the queued pictures, shows the newest one due and
 * schedules the next tick. The queues and their end flags are shared under one mutex and condition
 * variable. Stop must join the threads before anything they use is freed, and both Open and Play
 * begin with it.
 */
#include "platform/video/MoviePlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/audio/AudioStream.h"
#include "platform/msg/Clock.h"
#include "platform/ui/WindowBackend.h"
#include "platform/video/MovieCodec.h"

namespace {

// The presenter's own message to its window: wParam the play it belongs to.
constexpr UINT WM_MOVIE_TICK = WM_USER + 0x41;
// Each queued picture is a full uncompressed image, so the decoder is held back at eight. The
// presenter's wait in Tick relies on the same limit.
constexpr size_t kMaxQueuedFrames = 8;
// 8388608 bytes, for the picture and sound packets together.
constexpr size_t kMaxPacketBytes = size_t{8} << 20;
constexpr size_t kSoundAheadFrames = 11025;
// A picture counts as due this close before its time (the clock is read in whole milliseconds).
constexpr double kDueSlackMs = 1.0;
constexpr DWORD kRetryMs = 4;
constexpr DWORD kSoundPollMs = 10;

// Brings the ticks to the UI thread as messages; all other messages go to the base class.
class CPresenterWnd : public CWnd {
public:
    explicit CPresenterWnd(std::function<void(WPARAM)> onTick) : m_onTick(std::move(onTick)) {}
    ~CPresenterWnd() override { DestroyWindow(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_MOVIE_TICK) return CWnd::WindowProc(message, wParam, lParam);
        m_onTick(wParam);
        return 0;
    }

private:
    std::function<void(WPARAM)> m_onTick;
};

// Holds packets in file order; bytes must stay equal to the sum of their sizes, as the reader's
// limit rests on it. It does no locking: callers hold the player's mutex.
struct PacketQueue {
    std::deque<PacketPtr> packets;
    size_t bytes = 0;

    void Push(PacketPtr p) {
        // The size is read first, because the move leaves p null.
        bytes += static_cast<size_t>(p->size);
        packets.push_back(std::move(p));
    }
    PacketPtr Pop() {
        // The queue must not be empty; NextPacket checks that under the same lock.
        PacketPtr p = std::move(packets.front());
        packets.pop_front();
        bytes -= static_cast<size_t>(p->size);
        return p;
    }
    void Clear() {
        packets.clear();
        bytes = 0;
    }
};

bool VirtualClock() { return CurrentClock() == ClockKind::Virtual; }

// A rectangle from -20 to 80 becomes 0 to 80. One wholly outside comes back with right not above
// left, which Show tests for.
RECT Clip(const RECT& r) {
    return RECT{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, kClientWidth),
                std::min<LONG>(r.bottom, kClientHeight)};
}

}  // namespace

// The threads and the helper window hold a reference to this state, so it may go only after
// StopThreads has joined them and the window is gone.
struct MoviePlayerState {
    std::string path;
    std::unique_ptr<CMovieSource> source;  // opened and not yet played from
    double durationMs = 0;
    RECT dest{0, 0, kClientWidth, kClientHeight};
    bool visible = true;

    // Shared with the threads, under mutex.
    std::mutex mutex;
    std::condition_variable cv;
    PacketQueue videoPackets;
    PacketQueue soundPackets;
    std::deque<MovieFrame> frames;
    bool abort = false;
    bool readEnded = false;
    bool readFailed = false;
    bool videoEnded = false;
    bool presenterWaiting = false;

    std::unique_ptr<CMovieVideoDecoder> video;
    std::unique_ptr<CMovieAudioDecoder> audio;
    std::unique_ptr<CAudioStream> sound;
    std::thread reader, videoThread, soundThread;

    // UI thread.
    std::unique_ptr<CPresenterWnd> wnd;
    // Raised by every play and stop. A tick carries the number it was sent with, so one left over
    // from an earlier play is ignored.
    WPARAM generation = 0;
    bool playing = false;
    // Set when a play finishes by itself; PositionMs then answers the full length, and the next
    // stop drops the used source.
    bool ended = false;
    std::function<void(bool)> onEnd;
    DWORD startTick = 0;
    bool soundEnded = false;
    double soundEndClock = 0;
    DWORD soundEndTick = 0;
    MovieStats stats;
    double driftSum = 0;
    std::vector<std::uint32_t> canvas;

    void ReadLoop();
    void VideoLoop();
    void SoundLoop();
    // Waits for a packet of the queue; null once reading has ended with the queue empty or on abort.
    PacketPtr NextPacket(PacketQueue& q);
    void Tick(WPARAM gen);
    double Clock();
    void Show(const MovieFrame& f, double clock);
    void Schedule(DWORD ms) { PostMessageAfter(wnd->GetSafeHwnd(), WM_MOVIE_TICK, generation, 0, ms); }
    void Finish(bool ok);
    void StopThreads();
};

void MoviePlayerState::ReadLoop() {
    for (;;) {
        {
            // The lock covers only the wait; the file is read without it, so a slow read does not
            // hold up the other threads.
            std::unique_lock lock(mutex);
            for (;;) {
                if (abort) return;
                // Past the limit only while someone on the UI thread waits for what is behind it.
                const bool over = videoPackets.bytes + soundPackets.bytes > kMaxPacketBytes;
                // One queue can fill the limit alone while the other is empty. If the reader then
                // stopped, a UI thread waiting for the empty one would never go on, so the limit
                // gives way.
                if (!over || presenterWaiting || (sound && sound->ReaderWaiting())) break;
                // The wait is timed because the sound stream's waiting state is asked for, not
                // announced here.
                cv.wait_for(lock, std::chrono::milliseconds(5));
            }
        }
        PacketPtr p(LibavMedia().av_packet_alloc());
        // A packet that cannot be allocated is handled like a read error.
        const int rc = p ? source->Read(p.get()) : AVERROR(ENOMEM);
        std::lock_guard lock(mutex);
        if (rc < 0) {
            readEnded = true;
            readFailed = rc != AVERROR_EOF;
            cv.notify_all();
            return;
        }
        // Packets of other streams are freed at the end of the turn, as is sound without a
        // decoder, since no thread would ever take it from the queue.
        if (source->IsVideo(p.get()))
            videoPackets.Push(std::move(p));
        else if (audio && source->IsAudio(p.get()))
            soundPackets.Push(std::move(p));
        cv.notify_all();
    }
}

PacketPtr MoviePlayerState::NextPacket(PacketQueue& q) {
    std::unique_lock lock(mutex);
    // The end of reading does not discard anything: packets still queued are handed out first.
    // Only abort cuts them off.
    cv.wait(lock, [&] { return abort || !q.packets.empty() || readEnded; });
    if (abort || q.packets.empty()) return nullptr;
    PacketPtr p = q.Pop();
    // The space made may let a reader waiting at the limit go on.
    cv.notify_all();
    return p;
}

void MoviePlayerState::VideoLoop() {
    auto push = [this](MovieFrame&& f) {
        std::unique_lock lock(mutex);
        // Holds the decoder inside its own callback until a tick takes a picture; abort lets it go
        // and the picture is dropped.
        cv.wait(lock, [&] { return abort || frames.size() < kMaxQueuedFrames; });
        if (abort) return;
        frames.push_back(std::move(f));
        cv.notify_all();
    };
    bool ok = true;
    while (PacketPtr p = NextPacket(videoPackets))
        if (!(ok = video->Decode(p.get(), push))) break;
    {
        std::lock_guard lock(mutex);
        // A cut play leaves without draining the decoder or setting the end flags.
        if (abort) return;
    }
    // Gives the pictures the codec held back. It runs without the lock, because push takes the
    // same mutex.
    if (ok) video->Decode(nullptr, push);
    std::lock_guard lock(mutex);
    // A decoding failure shares the flag of a read error, so the play ends with false either way.
    if (!ok) readFailed = true;
    videoEnded = true;
    cv.notify_all();
}

void MoviePlayerState::SoundLoop() {
    std::vector<std::int16_t> samples;
    // Two values make one stereo frame, so 2048 values are written as 1024 frames. A false result
    // ends the thread.
    auto write = [&] { return samples.empty() || sound->Write(samples.data(), samples.size() / 2); };
    while (PacketPtr p = NextPacket(soundPackets)) {
        samples.clear();
        audio->Decode(p.get(), samples);
        if (!write()) return;
    }
    {
        std::lock_guard lock(mutex);
        if (abort) return;
    }
    samples.clear();
    audio->Decode(nullptr, samples);
    // The end is marked only after the drained samples are written, so they still belong to the
    // sound.
    if (write()) sound->EndOfData();
}

// The movie's time: the sound played so far; once the sound has ended, or without sound, the
// clock's time on from there.
double MoviePlayerState::Clock() {
    // Sound leads while it lasts, so pictures follow what is heard even if the output runs faster
    // or slower than the tick count.
    if (sound && !soundEnded) {
        const double played = sound->PlayedMs();
        if (!sound->Ended()) return played;
        // Done once. The time reached is kept and ticks count on from it: sound ending at 5000 ms
        // gives 5120 after 120 more ticks.
        soundEnded = true;
        soundEndClock = played;
        soundEndTick = GetTickCount();
    }
    if (soundEnded) return soundEndClock + static_cast<DWORD>(GetTickCount() - soundEndTick);
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    return static_cast<DWORD>(GetTickCount() - startTick);
}

void MoviePlayerState::Show(const MovieFrame& f, double clock) {
    // Early and late count alike, and a picture is counted even when the movie is hidden or there
    // is no backend.
    const double drift = std::fabs(clock - f.ptsMs);
    ++stats.presented;
    driftSum += drift;
    stats.maxDriftMs = std::max(stats.maxDriftMs, drift);
    stats.meanDriftMs = driftSum / stats.presented;
    IWindowBackend* backend = GetWindowBackend();
    if (!visible || !backend) return;
    // The size comes from the picture, not from dest, because the decoder keeps the size it was
    // given at the start of the play; a later change of dest moves the picture without scaling it.
    const RECT at{dest.left, dest.top, dest.left + f.width, dest.top + f.height};
    const RECT shown = Clip(at);
    if (shown.right <= shown.left || shown.bottom <= shown.top) return;
    // A picture that fills the client area needs no copy and goes straight to the backend.
    if (at.left == 0 && at.top == 0 && f.width == kClientWidth && f.height == kClientHeight) {
        backend->Present(f.pixels.data(), kClientWidth * 4, shown);
        return;
    }
    // The backend gets rows as wide as the client area. Only the shown part is refreshed, and the
    // same rectangle is passed on with it; pixels elsewhere may be older.
    canvas.resize(static_cast<size_t>(kClientWidth) * kClientHeight);
    // Copies row by row, skipping what was clipped: with a left edge of -20, canvas column 0 takes
    // picture column 20.
    for (LONG y = shown.top; y < shown.bottom; ++y)
        std::memcpy(&canvas[static_cast<size_t>(y) * kClientWidth + static_cast<size_t>(shown.left)],
                    &f.pixels[static_cast<size_t>(y - at.top) * static_cast<size_t>(f.width) + static_cast<size_t>(shown.left - at.left)],
                    static_cast<size_t>(shown.right - shown.left) * 4);
    backend->Present(canvas.data(), kClientWidth * 4, shown);
}

void MoviePlayerState::Tick(WPARAM gen) {
    if (gen != generation || !playing) return;
    const bool exact = VirtualClock();
    for (;;) {
        const double clock = Clock();
        std::unique_lock lock(mutex);
        if (exact) {
            // Every picture due now is decoded before one is chosen, so that every run drops the same.
            presenterWaiting = true;
            cv.notify_all();
            // A full queue must end this wait too, since the decoder can add nothing until
            // pictures are taken out.
            cv.wait(lock, [&] {
                return abort || videoEnded || frames.size() >= kMaxQueuedFrames ||
                       (!frames.empty() && frames.back().ptsMs > clock + kDueSlackMs);
            });
            presenterWaiting = false;
        }
        std::optional<MovieFrame> show;
        // Of several pictures due, only the last is shown. At 100 ms with pictures at 40, 80 and
        // 120, the first is dropped, the second shown and the third stays queued.
        while (!frames.empty() && frames.front().ptsMs <= clock + kDueSlackMs) {
            if (show) ++stats.dropped;
            show = std::move(frames.front());
            frames.pop_front();
        }
        if (show) {
            cv.notify_all();
            // Drawing happens without the lock, so the decoder can refill the queue meanwhile.
            lock.unlock();
            Show(*show, clock);
            lock.lock();
        }
        if (!frames.empty()) {
            // Pictures decoded during the drawing may be due already; under the virtual clock they
            // are handled in this same tick.
            if (exact && frames.front().ptsMs <= clock + kDueSlackMs) continue;
            // Rounded up so the tick does not come early: 19.6 ms becomes 20. A picture already
            // due waits 1 ms, and a long gap is looked at again after a second at the latest.
            const double wait = std::ceil(frames.front().ptsMs - clock);
            Schedule(static_cast<DWORD>(std::clamp(wait, 1.0, 1000.0)));
            return;
        }
        if (!videoEnded) {
            // The virtual clock goes back to the blocking wait above, as a timed retry would make
            // the result depend on thread speed.
            if (exact) continue;
            Schedule(kRetryMs);
            return;
        }
        // Read while the lock is still held, since the other threads write it.
        const bool failed = readFailed;
        lock.unlock();
        // Sound can outlast the pictures; the play ends only when both are over.
        if (sound && !sound->Ended()) {
            Schedule(kSoundPollMs);
            return;
        }
        // Called without the lock, because the callback may stop the player, which takes the same
        // mutex.
        Finish(!failed);
        return;
    }
}

void MoviePlayerState::Finish(bool ok) {
    playing = false;
    ended = true;
    // The flags are set and the callback moved out before it runs, so it sees the movie as stopped
    // and may leave a new callback in the member.
    auto done = std::move(onEnd);
    onEnd = nullptr;
    if (done) done(ok);
}

// The order matters: abort frees threads waiting on the condition variable, the sound's Abort
// frees one inside Write, and only after the joins are the sound and the queues cleared. With no
// play started there is nothing to join.
void MoviePlayerState::StopThreads() {
    {
        std::lock_guard lock(mutex);
        abort = true;
        cv.notify_all();
    }
    if (sound) sound->Abort();
    for (std::thread* t : {&reader, &videoThread, &soundThread})
        if (t->joinable()) t->join();
    if (sound) sound->Stop();
    sound.reset();
    std::lock_guard lock(mutex);
    frames.clear();
    videoPackets.Clear();
    soundPackets.Clear();
}

CMoviePlayer::CMoviePlayer() : m_p(std::make_unique<MoviePlayerState>()) {}

CMoviePlayer::~CMoviePlayer() { Stop(); }

bool CMoviePlayer::Open(const std::string& nativePath) {
    // The current movie is given up even if the new file then fails to open.
    Stop();
    auto source = std::make_unique<CMovieSource>();
    if (!source->Open(nativePath)) {
        m_p->path.clear();
        m_p->source.reset();
        return false;
    }
    m_p->path = nativePath;
    m_p->durationMs = source->DurationMs();
    // Kept for the first play, so the file is not opened twice.
    m_p->source = std::move(source);
    m_p->ended = false;
    return true;
}

bool CMoviePlayer::IsOpen() const { return !m_p->path.empty(); }

void CMoviePlayer::SetDestination(const RECT& rc) { m_p->dest = rc; }

void CMoviePlayer::SetVisible(bool visible) { m_p->visible = visible; }

bool CMoviePlayer::Play(HWND owner, std::function<void(bool ok)> onEnd) {
    Stop();
    MoviePlayerState& s = *m_p;
    if (s.path.empty()) return false;
    // An earlier play has used up its source, so the file is opened again from the stored path.
    if (!s.source) {
        s.source = std::make_unique<CMovieSource>();
        if (!s.source->Open(s.path)) {
            s.source.reset();
            return false;
        }
    }
    // An empty or reversed rectangle falls back to the client size. The result holds for the whole
    // play.
    const int width = s.dest.right > s.dest.left ? s.dest.right - s.dest.left : kClientWidth;
    const int height = s.dest.bottom > s.dest.top ? s.dest.bottom - s.dest.top : kClientHeight;
    s.video = std::make_unique<CMovieVideoDecoder>();
    if (!s.video->Open(s.source->VideoStream(), width, height)) return false;
    s.audio = std::make_unique<CMovieAudioDecoder>();
    // A sound stream that cannot be decoded does not fail the play; the movie runs silent on the
    // tick count.
    if (!s.source->AudioStream() || !s.audio->Open(s.source->AudioStream())) s.audio.reset();
    if (s.audio) s.sound = std::make_unique<CAudioStream>(AudioOwner::Movie, kSoundAheadFrames);

    s.wnd = std::make_unique<CPresenterWnd>([&s](WPARAM gen) { s.Tick(gen); });
    // The window is made before the threads, so a failure here leaves none to join.
    if (!s.wnd->CreateWnd(CWnd::FromHandle(owner), "", RECT{})) {
        s.wnd.reset();
        s.sound.reset();
        return false;
    }
    // No lock is needed, as Stop has joined the old threads and the new ones start further down.
    s.abort = s.readEnded = s.readFailed = s.videoEnded = s.presenterWaiting = false;
    s.soundEnded = s.ended = false;
    s.stats = MovieStats{};
    s.driftSum = 0;
    s.onEnd = std::move(onEnd);
    ++s.generation;
    s.reader = std::thread([&s] { s.ReadLoop(); });
    s.videoThread = std::thread([&s] { s.VideoLoop(); });
    if (s.sound) {
        s.soundThread = std::thread([&s] { s.SoundLoop(); });
        s.sound->Start();
    }
    s.startTick = GetTickCount();
    s.playing = true;
    // The first tick is posted, not called, so the end callback cannot run before Play has
    // returned.
    PostMessage(s.wnd->GetSafeHwnd(), WM_MOVIE_TICK, s.generation, 0);
    return true;
}

void CMoviePlayer::Stop() {
    MoviePlayerState& s = *m_p;
    // The threads read from the source and write to the sound, so they are joined before anything
    // below is cleared. The end callback is dropped uncalled.
    s.StopThreads();
    const bool wasPlaying = s.playing;
    s.playing = false;
    s.onEnd = nullptr;
    ++s.generation;
    s.wnd.reset();
    // The file is read again from its start by the next play.
    if (wasPlaying || s.ended) s.source.reset();
}

bool CMoviePlayer::IsPlaying() const { return m_p->playing; }

double CMoviePlayer::DurationMs() const { return m_p->durationMs; }

double CMoviePlayer::PositionMs() {
    MoviePlayerState& s = *m_p;
    if (s.ended) return s.durationMs;
    if (!s.playing) return 0;
    // Asking for the position can itself note the end of the sound, as it goes through the same
    // clock as the ticks.
    const double clock = std::max(s.Clock(), 0.0);
    // The clock can run past the stated length, so it is capped; with no length stated it is
    // returned as it is.
    return s.durationMs > 0 ? std::min(clock, s.durationMs) : clock;
}

MovieStats CMoviePlayer::Stats() const { return m_p->stats; }

// Runs a whole file through the decoders on the calling thread, with no window, clock or output,
// and counts what comes out. Reading stops at any negative result, so a read error ends the count
// as the end of the file does. count may be null.
bool DecodeMovieFile(const std::string& nativePath, int width, int height, MovieDecodeCount* count) {
    CMovieSource source;
    CMovieVideoDecoder video;
    if (!source.Open(nativePath) || !video.Open(source.VideoStream(), width, height)) return false;
    CMovieAudioDecoder audio;
    const bool sound = source.AudioStream() && audio.Open(source.AudioStream());
    MovieDecodeCount n;
    std::vector<std::int16_t> samples;
    auto onFrame = [&n](MovieFrame&&) { ++n.frames; };
    PacketPtr p(LibavMedia().av_packet_alloc());
    while (p && source.Read(p.get()) >= 0) {
        if (source.IsVideo(p.get()))
            video.Decode(p.get(), onFrame);
        else if (sound && source.IsAudio(p.get()))
            audio.Decode(p.get(), samples);
        // The one packet is used again for every read, so its data must be released each time.
        LibavMedia().av_packet_unref(p.get());
        n.soundFrames += samples.size() / 2;
        // Emptied for each packet: only the count is wanted, and keeping the samples would add
        // them again.
        samples.clear();
    }
    // The same drain as in a play, so pictures the codec holds back are counted too.
    video.Decode(nullptr, onFrame);
    if (sound) audio.Decode(nullptr, samples);
    n.soundFrames += samples.size() / 2;
    if (count) *count = n;
    return true;
}
