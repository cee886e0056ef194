#pragma once
// A reader of the state stream written here from the layout alone, without the engine's archive
// or records: the tests compare what the engine writes with what this reads.
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace tessel::test {

class StreamCursor {
public:
    explicit StreamCursor(const std::vector<BYTE>& bytes) : m_b(bytes) {}

    size_t At() const { return m_at; }
    bool AtEnd() const { return m_at == m_b.size(); }

    std::string Raw(size_t n) {
        Need(n);
        std::string s(reinterpret_cast<const char*>(m_b.data() + m_at), n);
        m_at += n;
        return s;
    }
    std::uint64_t Unsigned(size_t n) {
        Need(n);
        std::uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(m_b[m_at + i]) << (8 * i);
        m_at += n;
        return v;
    }
    INT32 I32() { return static_cast<INT32>(static_cast<std::uint32_t>(Unsigned(4))); }
    double F64() {
        const std::uint64_t bits = Unsigned(8);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    // A length byte below 255; else 0xFF and a 16-bit length below 0xFFFE; else 0xFF, 0xFFFF and
    // a 32-bit length; then the bytes.
    std::string Str() {
        std::uint64_t n = Unsigned(1);
        if (n == 0xFF) {
            n = Unsigned(2);
            if (n == 0xFFFF) n = Unsigned(4);
        }
        return Raw(n);
    }
    // A 16-bit count below 0xFFFF, else 0xFFFF and a 32-bit count.
    std::uint64_t Count() {
        const std::uint64_t n = Unsigned(2);
        return n == 0xFFFF ? Unsigned(4) : n;
    }

private:
    void Need(size_t n) {
        if (n > m_b.size() - m_at) throw std::out_of_range("the stream ends at " + std::to_string(m_at));
    }
    const std::vector<BYTE>& m_b;
    size_t m_at = 0;
};

}  // namespace tessel::test
