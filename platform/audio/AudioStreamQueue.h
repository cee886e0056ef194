#pragma once
// The frames of a fed voice between its producer thread and the mixer: a bounded ring of 16-bit
// stereo frames at the output rate. The producer blocks while the ring is full; the mixer takes
// what is there, or on the memory output waits until enough has been written, so that a pull on
// the virtual clock gives the same sound every run.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class CAudioStreamQueue {
public:
    explicit CAudioStreamQueue(size_t capacityFrames);

    // Producer: copies every frame, blocking while the ring is full; false once aborted.
    bool Write(const std::int16_t* samples, size_t frames);
    // Nothing more will be written: the voice ends once the ring is empty.
    void EndOfData();
    // Write and Read return at once from now on; the data has not ended (what was written can
    // still be read), so an aborted voice goes silent without ending.
    void Abort();

    // Mixer: up to frames frames into out; with wait, goes on taking them as they are written
    // until that many have been read, the data has ended or a safety time-out has passed.
    // Returns the frames given.
    size_t Read(std::int16_t* out, size_t frames, bool wait);
    // The data has ended and every frame was read.
    bool Drained();

    std::uint64_t Played();
    // The mixer is waiting in Read for frames not written yet.
    bool ReaderWaiting();
    // Milliseconds played: the frames before the newest read, and of that read as much as the
    // real time since it allows (a sound device takes its frames a chunk at a time).
    double PlayedMsSmoothed();

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<std::int16_t> m_ring;
    size_t m_nCapacity;
    size_t m_nHead = 0;  // oldest frame
    size_t m_nSize = 0;
    bool m_bEnd = false;
    bool m_bAborted = false;
    bool m_bReaderWaiting = false;
    std::uint64_t m_nPlayed = 0;
    size_t m_nLastRead = 0;
    std::chrono::steady_clock::time_point m_lastReadAt{};
};
