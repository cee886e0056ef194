/*
 * Holds the one output of the process and decides when mixing happens. With a sound device open,
 * Update only checks whether the device was lost. With the memory sink, Update compares the clock
 * with the frames pulled so far, mixes the difference and appends it to the capture. Update is
 * driven by the virtual clock's ticks and by callers who are about to look at a voice. The free
 * functions at the end forward to the single COutput, whose mutex guards all its state.
 */
#include "platform/audio/AudioOutput.h"

#include <algorithm>
#include <mutex>

#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutputInternal.h"
#include "platform/audio/AudioTestHooks.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/msg/Clock.h"
#include "platform/msg/ClockInternal.h"

namespace {

constexpr size_t kPullChunkFrames = 4096;

class COutput {
public:
    // Calling TheAudioMixer() here completes the mixer before this object, so at exit it is
    // destroyed after it, and the device is closed while the mixer still exists.
    COutput() : m_mixer(TheAudioMixer()), m_capture(kAudioCaptureFrames) {}
    ~COutput() { m_device.Close(); }

    bool Open(AudioOutputKind kind) {
        std::lock_guard lock(m_mutex);
        if (m_bOpen && m_kind == kind) return true;
        if (kind == AudioOutputKind::Device) {
            // A failed open returns before the kind or the open flag changes, so a running memory
            // sink carries on with its count and capture intact.
            if (!m_device.Open()) return false;
        } else {
            m_device.Close();
            // The count starts at the present time, so time that passed on a device or while
            // closed is not mixed afterwards.
            RestartLocked(VirtualNowMs());
        }
        m_kind = kind;
        m_bOpen = true;
        SetVirtualTickObserver(&OnVirtualTick);
        return true;
    }

    void Close() {
        std::lock_guard lock(m_mutex);
        m_device.Close();
        // The tick observer stays set; Update returns early while this flag is false.
        m_bOpen = false;
        m_kind = AudioOutputKind::Memory;
    }

    bool IsOpen() {
        std::lock_guard lock(m_mutex);
        return m_bOpen;
    }

    AudioOutputKind Kind() {
        std::lock_guard lock(m_mutex);
        return m_kind;
    }

    void EnsureOpen() {
        if (!IsOpen()) Open(AudioOutputKind::Memory);
    }

    // Before a buffer looks at a voice, and before every virtual tick.
    void Update(std::uint64_t nowMs) {
        std::lock_guard lock(m_mutex);
        if (!m_bOpen) return;
        if (m_kind == AudioOutputKind::Device) {
            if (!m_device.Lost()) return;
            m_device.Close();
            m_kind = AudioOutputKind::Memory;
            // Starting at nowMs makes the pull below find nothing due yet; the sink mixes from the
            // next update on.
            RestartLocked(nowMs);
        }
        PullLocked(nowMs);
    }

    void Restart() {
        std::lock_guard lock(m_mutex);
        RestartLocked(VirtualNowMs());
    }

    std::uint64_t Pulled() {
        std::lock_guard lock(m_mutex);
        return m_nPulled;
    }

    std::vector<std::int16_t> TakeCapture() {
        std::lock_guard lock(m_mutex);
        return m_capture.Take();
    }

    void SimulateRemoval() {
        std::lock_guard lock(m_mutex);
        m_device.SimulateLoss();
    }

    void LoseLocks(int n) {
        std::lock_guard lock(m_mutex);
        m_nLostLocks = std::max(0, n);
    }

    bool TakeLostLock() {
        std::lock_guard lock(m_mutex);
        // Each simulated loss is used up by one call, so after LoseLocks(2) two calls return true
        // and the third false.
        if (m_nLostLocks == 0) return false;
        --m_nLostLocks;
        return true;
    }

private:
    static void OnVirtualTick(std::uint64_t nowMs);

    void RestartLocked(std::uint64_t nowMs) {
        m_nOriginMs = m_nLastMs = nowMs;
        m_nPulled = 0;
        m_capture.Clear();
    }

    // Mixes up to floor(22050 * elapsed / 1000) frames since the origin. A clock that went back
    // (a new virtual clock) starts the count again from its present time.
    void PullLocked(std::uint64_t nowMs) {
        if (nowMs < m_nLastMs) RestartLocked(nowMs);
        m_nLastMs = nowMs;
        // Counted from the origin and not from the last pull, so rounding doesn't add up: 1 ms
        // gives 22 frames, but 20 ms gives 441 and not 440.
        const std::uint64_t target = (nowMs - m_nOriginMs) * kAudioOutputRate / 1000;
        while (m_nPulled < target) {
            const size_t n = static_cast<size_t>(std::min<std::uint64_t>(target - m_nPulled, kPullChunkFrames));
            // Asked again for each chunk, so once the last voice has ended the remaining time
            // takes the short way below.
            if (m_mixer.AnyPlaying()) {
                m_scratch.resize(n * kAudioOutputChannels);
                m_mixer.Mix(m_scratch.data(), n, true);
                m_capture.Append(m_scratch.data(), n);
            } else {
                // Silence needs no mixing; only what the record can hold is written.
                const std::uint64_t left = target - m_nPulled;
                const std::uint64_t silent = std::min<std::uint64_t>(left, kAudioCaptureFrames);
                m_capture.AppendSilence(static_cast<size_t>(silent));
                // The whole gap counts as pulled even when it is longer than the capture, or the
                // next update would go over the same time again.
                m_nPulled += left;
                break;
            }
            m_nPulled += n;
        }
    }

    // Recursive because Mix runs the stop events of ended voices on this thread while the mutex is
    // held, and such an event may ask the output something.
    std::recursive_mutex m_mutex;
    CAudioMixer& m_mixer;
    CSdlAudioDevice m_device;
    bool m_bOpen = false;
    AudioOutputKind m_kind = AudioOutputKind::Memory;
    std::uint64_t m_nOriginMs = 0;
    std::uint64_t m_nLastMs = 0;
    std::uint64_t m_nPulled = 0;
    CAudioCapture m_capture;
    std::vector<std::int16_t> m_scratch;
    int m_nLostLocks = 0;
};

COutput& Output() {
    static COutput output;
    return output;
}

void COutput::OnVirtualTick(std::uint64_t nowMs) { Output().Update(nowMs); }

}  // namespace

bool OpenAudioOutput(AudioOutputKind kind) { return Output().Open(kind); }
void CloseAudioOutput() { Output().Close(); }
bool IsAudioOutputOpen() { return Output().IsOpen(); }
AudioOutputKind CurrentAudioOutputKind() { return Output().Kind(); }

void UpdateAudioOutput() { Output().Update(VirtualNowMs()); }
void EnsureAudioOutput() { Output().EnsureOpen(); }
bool TakeLostAudioLock() { return Output().TakeLostLock(); }

void RestartAudioCapture() { Output().Restart(); }
void PullAudioToNow() { UpdateAudioOutput(); }
std::uint64_t AudioFramesPulled() { return Output().Pulled(); }
std::vector<std::int16_t> TakeAudioCapture() { return Output().TakeCapture(); }
void SimulateAudioDeviceRemoval() { Output().SimulateRemoval(); }
void LoseNextAudioLocks(int n) { Output().LoseLocks(n); }
