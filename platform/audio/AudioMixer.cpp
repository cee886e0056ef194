#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioStreamQueue.h"

namespace {

constexpr std::uint64_t kOne = std::uint64_t{1} << 32;

// One source frame as signed 16-bit left and right (mono gives the same to both).
template <int Bits, int Channels>
inline void Fetch(const BYTE* data, std::uint64_t index, int& l, int& r) {
    if constexpr (Bits == 8) {
        const BYTE* p = data + index * Channels;
        l = (p[0] - 128) * 256;
        r = Channels == 2 ? (p[1] - 128) * 256 : l;
    } else {
        const BYTE* p = data + index * 2 * Channels;
        l = static_cast<std::int16_t>(p[0] | p[1] << 8);
        r = Channels == 2 ? static_cast<std::int16_t>(p[2] | p[3] << 8) : l;
    }
}

// Mixes one voice into acc until frames are done or a one-shot voice ends; true when it ended.
template <int Bits, int Channels>
bool MixVoiceT(AudioVoice& v, std::int32_t* acc, size_t frames, int g) {
    const BYTE* d = v.data.data();
    const std::uint64_t end = v.frames << 32;
    // The frames held in memory; those after them are silence.
    const std::uint64_t held = std::min<std::uint64_t>(v.frames, v.data.size() / v.blockAlign);
    // Below this position the next source frame is held, so no edge needs handling.
    const std::uint64_t inner = held > 0 ? (held - 1) << 32 : 0;
    const std::uint64_t step = v.step;
    std::uint64_t pos = v.pos;
    size_t i = 0;
    while (i < frames) {
        if (pos >= end) {
            if (!v.looping) break;
            pos %= end;
        }
        if (pos < inner) {
            const size_t count =
                static_cast<size_t>(std::min<std::uint64_t>((inner - pos + step - 1) / step, frames - i));
            std::int32_t* a = acc + 2 * i;
            if (step == kOne && (pos & 0xFFFFFFFFu) == 0) {
                std::uint64_t index = pos >> 32;
                for (size_t k = 0; k < count; ++k, ++index) {
                    int l, r;
                    Fetch<Bits, Channels>(d, index, l, r);
                    a[2 * k] += (l * g) >> 15;
                    a[2 * k + 1] += (r * g) >> 15;
                }
                pos += count * kOne;
            } else {
                for (size_t k = 0; k < count; ++k, pos += step) {
                    const std::uint64_t index = pos >> 32;
                    const int frac = static_cast<int>((pos >> 17) & 0x7FFF);
                    int l0, r0, l1, r1;
                    Fetch<Bits, Channels>(d, index, l0, r0);
                    Fetch<Bits, Channels>(d, index + 1, l1, r1);
                    const int l = l0 + (((l1 - l0) * frac) >> 15);
                    const int r = r0 + (((r1 - r0) * frac) >> 15);
                    a[2 * k] += (l * g) >> 15;
                    a[2 * k + 1] += (r * g) >> 15;
                }
            }
            i += count;
            continue;
        }
        if ((pos >> 32) >= held) {
            // Silence adds nothing: only the position moves, up to the end at most.
            const size_t count = static_cast<size_t>(std::min<std::uint64_t>((end - pos + step - 1) / step, frames - i));
            pos += count * step;
            i += count;
            continue;
        }
        // The last held frame leads into silence, or into the first frame when it is the last of a
        // looping voice.
        const int frac = static_cast<int>((pos >> 17) & 0x7FFF);
        int l0, r0, l1 = 0, r1 = 0;
        Fetch<Bits, Channels>(d, pos >> 32, l0, r0);
        if (v.looping && held == v.frames) Fetch<Bits, Channels>(d, 0, l1, r1);
        const int l = l0 + (((l1 - l0) * frac) >> 15);
        const int r = r0 + (((r1 - r0) * frac) >> 15);
        acc[2 * i] += (l * g) >> 15;
        acc[2 * i + 1] += (r * g) >> 15;
        pos += step;
        ++i;
    }
    v.pos = pos;
    // A one-shot voice whose last frame was mixed has ended, also when that was the last output frame.
    if (!v.looping && pos >= end) {
        v.playing = false;
        v.pos = 0;
        return true;
    }
    return false;
}

}  // namespace

CAudioMixer& TheAudioMixer() {
    static CAudioMixer mixer;
    return mixer;
}

int GainFromVolume(long volume) {
    const long v = std::clamp(volume, -10000L, 0L);
    return static_cast<int>(std::lround(std::pow(10.0, static_cast<double>(v) / 2000.0) * 32768.0));
}

void CAudioMixer::Add(AudioVoice* voice) { m_voices.push_back(voice); }

void CAudioMixer::Remove(AudioVoice* voice) { std::erase(m_voices, voice); }

void CAudioMixer::SetOwnerGain(AudioOwner owner, int gainQ15) {
    std::lock_guard lock(m_mutex);
    m_nOwnerGain[static_cast<int>(owner)] = std::clamp(gainQ15, 0, 32768);
}

int CAudioMixer::OwnerGain(AudioOwner owner) {
    std::lock_guard lock(m_mutex);
    return m_nOwnerGain[static_cast<int>(owner)];
}

void CAudioMixer::Attach(AudioOwner owner) {
    std::lock_guard lock(m_mutex);
    ++m_nAttached[static_cast<int>(owner)];
}

void CAudioMixer::Detach(AudioOwner owner) {
    std::lock_guard lock(m_mutex);
    int& n = m_nAttached[static_cast<int>(owner)];
    if (n > 0 && --n == 0) {
        for (AudioVoice* v : m_voices)
            if (v->owner == owner) v->playing = false;
    }
}

bool CAudioMixer::AnyPlaying() {
    std::lock_guard lock(m_mutex);
    for (const AudioVoice* v : m_voices)
        if (v->playing && IsAttachedLocked(v->owner)) return true;
    return false;
}

void CAudioMixer::MixVoice(AudioVoice& v, size_t frames, bool waitForStreams,
                           std::vector<std::function<void()>>& ended) {
    const int gain = static_cast<int>((static_cast<std::int64_t>(v.gain) * m_nOwnerGain[static_cast<int>(v.owner)]) >> 15);
    bool done = false;
    std::int32_t* acc = m_acc.data();
    if (v.stream)
        done = MixStream(v, frames, waitForStreams, gain);
    else if (v.bits == 8)
        done = v.channels == 2 ? MixVoiceT<8, 2>(v, acc, frames, gain) : MixVoiceT<8, 1>(v, acc, frames, gain);
    else
        done = v.channels == 2 ? MixVoiceT<16, 2>(v, acc, frames, gain) : MixVoiceT<16, 1>(v, acc, frames, gain);
    if (done && v.onStop) ended.push_back(v.onStop);
}

// A fed voice: what the producer has written, silence for the rest; true once it has ended.
bool CAudioMixer::MixStream(AudioVoice& v, size_t frames, bool wait, int gain) {
    m_streamScratch.resize(frames * 2);
    const size_t got = v.stream->Read(m_streamScratch.data(), frames, wait);
    std::int32_t* a = m_acc.data();
    for (size_t i = 0; i < got * 2; ++i) a[i] += (m_streamScratch[i] * gain) >> 15;
    if (got < frames && v.stream->Drained()) {
        v.playing = false;
        return true;
    }
    return false;
}

void CAudioMixer::Mix(std::int16_t* out, size_t frames, bool waitForStreams) {
    std::vector<std::function<void()>> ended;
    {
        std::lock_guard lock(m_mutex);
        m_acc.assign(frames * 2, 0);
        for (AudioVoice* v : m_voices)
            if (v->playing && !v->locked && IsAttachedLocked(v->owner)) MixVoice(*v, frames, waitForStreams, ended);
        for (size_t i = 0; i < frames * 2; ++i)
            out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(m_acc[i], -32768, 32767));
    }
    for (auto& e : ended) e();
}
