/*
 * Keeps the newest m_nCapacity stereo frames in a ring: both appends go through Put, which
 * overwrites the oldest frames once the ring is full, and Take unrolls it into time order and then
 * empties it.
 */
#include "platform/audio/AudioCapture.h"

#include <algorithm>
#include <cstring>

void CAudioCapture::Append(const std::int16_t* samples, size_t frames) { Put(samples, frames); }

void CAudioCapture::AppendSilence(size_t frames) { Put(nullptr, frames); }

void CAudioCapture::Put(const std::int16_t* samples, size_t frames) {
    if (m_nCapacity == 0 || frames == 0) return;
    if (m_ring.empty()) m_ring.assign(m_nCapacity * 2, 0);
    // Only the newest capacity frames of a long append can survive.
    if (frames > m_nCapacity) {
        // Skips the frames that would be overwritten at once. A null pointer has to stay null,
        // since it selects silence in the loop below.
        if (samples) samples += (frames - m_nCapacity) * 2;
        frames = m_nCapacity;
    }
    size_t end = (m_nStart + m_nSize) % m_nCapacity;
    size_t left = frames;
    while (left > 0) {
        const size_t n = std::min(left, m_nCapacity - end);
        if (samples) {
            std::memcpy(&m_ring[end * 2], samples, n * 2 * sizeof(std::int16_t));
            samples += n * 2;
        } else {
            std::fill_n(&m_ring[end * 2], n * 2, std::int16_t{0});
        }
        end = (end + n) % m_nCapacity;
        left -= n;
    }
    const size_t total = m_nSize + frames;
    if (total > m_nCapacity) {
        // Overwritten frames move the start on. With capacity 4, start 0 and size 3, two new
        // frames land at 3 and 0, total is 5 and the start becomes 1.
        m_nStart = (m_nStart + (total - m_nCapacity)) % m_nCapacity;
        m_nSize = m_nCapacity;
    } else {
        m_nSize = total;
    }
}

std::vector<std::int16_t> CAudioCapture::Take() {
    std::vector<std::int16_t> out;
    out.reserve(m_nSize * 2);
    for (size_t i = 0; i < m_nSize; ++i) {
        const size_t at = (m_nStart + i) % m_nCapacity;
        out.push_back(m_ring[at * 2]);
        out.push_back(m_ring[at * 2 + 1]);
    }
    Clear();
    return out;
}
