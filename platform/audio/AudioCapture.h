#pragma once
// A bounded record of the newest frames of a mix: older frames are dropped once it is full.
#include <cstddef>
#include <cstdint>
#include <vector>

class CAudioCapture {
public:
    explicit CAudioCapture(size_t capacityFrames) : m_nCapacity(capacityFrames) {}

    void Append(const std::int16_t* samples, size_t frames);
    void AppendSilence(size_t frames);
    // Interleaved samples in order; the record is empty afterwards.
    std::vector<std::int16_t> Take();
    void Clear() { m_nStart = m_nSize = 0; }

private:
    void Put(const std::int16_t* samples, size_t frames);  // null puts silence

    size_t m_nCapacity;
    std::vector<std::int16_t> m_ring;  // allocated at the first append
    size_t m_nStart = 0;               // oldest frame
    size_t m_nSize = 0;                // frames held
};
