/*
 * A bounded ring of stereo frames between one producer and the mixing thread. Write blocks while
 * the ring is full, and Read takes what is there and, if told to wait, blocks until more comes,
 * the data ends, the stream is aborted or the timeout passes. One mutex guards the state and one
 * condition variable wakes both sides. Read also records how much it took and when, from which the
 * played time is worked out.
 */
#include "platform/audio/AudioStreamQueue.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioOutput.h"

namespace {

// A producer that never comes back must not hang the pull for good.
constexpr auto kReadTimeout = std::chrono::seconds(5);

}  // namespace

// At least one frame, since the positions are taken modulo the capacity.
CAudioStreamQueue::CAudioStreamQueue(size_t capacityFrames)
    : m_ring(std::max<size_t>(capacityFrames, 1) * kAudioOutputChannels), m_nCapacity(std::max<size_t>(capacityFrames, 1)) {}

bool CAudioStreamQueue::Write(const std::int16_t* samples, size_t frames) {
    std::unique_lock lock(m_mutex);
    while (frames > 0) {
        m_cv.wait(lock, [&] { return m_bAborted || m_nSize < m_nCapacity; });
        if (m_bAborted) return false;
        const size_t tail = (m_nHead + m_nSize) % m_nCapacity;
        // Limited by the free room and by the ring's end. With capacity 8, head 6 and size 1, five
        // frames go in as one at index 7 and four from index 0.
        const size_t n = std::min({frames, m_nCapacity - m_nSize, m_nCapacity - tail});
        std::memcpy(&m_ring[tail * kAudioOutputChannels], samples, n * kAudioOutputChannels * sizeof(std::int16_t));
        samples += n * kAudioOutputChannels;
        frames -= n;
        m_nSize += n;
        m_cv.notify_all();
    }
    return true;
}

void CAudioStreamQueue::EndOfData() {
    std::lock_guard lock(m_mutex);
    m_bEnd = true;
    m_cv.notify_all();
}

void CAudioStreamQueue::Abort() {
    std::lock_guard lock(m_mutex);
    m_bAborted = true;
    m_cv.notify_all();
}

size_t CAudioStreamQueue::Read(std::int16_t* out, size_t frames, bool wait) {
    std::unique_lock lock(m_mutex);
    // Set once for the whole call, so a producer that trickles frames can't extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + kReadTimeout;
    size_t done = 0;
    for (;;) {
        // What is there; each part read makes room for the producer.
        while (done < frames && m_nSize > 0) {
            const size_t n = std::min({frames - done, m_nSize, m_nCapacity - m_nHead});
            std::memcpy(out + done * kAudioOutputChannels, &m_ring[m_nHead * kAudioOutputChannels],
                        n * kAudioOutputChannels * sizeof(std::int16_t));
            m_nHead = (m_nHead + n) % m_nCapacity;
            m_nSize -= n;
            done += n;
            m_cv.notify_all();
        }
        if (!wait || done == frames || m_bEnd || m_bAborted) break;
        m_bReaderWaiting = true;
        const bool more = m_cv.wait_until(lock, deadline, [&] { return m_bAborted || m_bEnd || m_nSize > 0; });
        m_bReaderWaiting = false;
        if (!more) break;
    }
    // Only real frames count; silence the mixer puts in for missing ones does not advance the
    // played time.
    m_nPlayed += done;
    m_nLastRead = done;
    m_lastReadAt = std::chrono::steady_clock::now();
    return done;
}

bool CAudioStreamQueue::Drained() {
    std::lock_guard lock(m_mutex);
    // An abort alone doesn't count as drained, so the voice goes on playing silence until it is
    // stopped.
    return m_bEnd && m_nSize == 0;
}

std::uint64_t CAudioStreamQueue::Played() {
    std::lock_guard lock(m_mutex);
    return m_nPlayed;
}

bool CAudioStreamQueue::ReaderWaiting() {
    std::lock_guard lock(m_mutex);
    return m_bReaderWaiting;
}

double CAudioStreamQueue::PlayedMsSmoothed() {
    std::lock_guard lock(m_mutex);
    const double before = static_cast<double>(m_nPlayed - m_nLastRead) * 1000.0 / kAudioOutputRate;
    const double chunk = static_cast<double>(m_nLastRead) * 1000.0 / kAudioOutputRate;
    const double since =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_lastReadAt).count();
    // The last chunk grows with real time but not past its own length. With 4410 frames played,
    // 2205 of them in the last read, 30 ms after it gives 100 + 30 = 130 ms, and the result stops
    // at 200 ms.
    return before + std::clamp(since, 0.0, chunk);
}
