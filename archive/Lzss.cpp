#include "archive/Lzss.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr int N = 4096;
constexpr int F = 18;
constexpr int THRESHOLD = 2;
constexpr int NIL = N;
constexpr int kStart = N - F;

// Ring position p seen from output index o (ring position kStart + o) lies `distance` bytes back;
// distance 0 means the byte written 4096 bytes ago.
inline int PairDistance(int ringPos, int outIndex) {
    int d = (kStart + outIndex - ringPos) & (N - 1);
    return d == 0 ? N : d;
}

inline void Copy8(BYTE* dst, const BYTE* src) { std::memcpy(dst, src, 8); }

// For a period of 1 to 7 bytes, the number of periods that first covers eight bytes.
constexpr int kPeriodsOfEight[8] = {0, 8, 4, 3, 2, 2, 2, 2};

// Copies a match of len (3..18) bytes from `distance` (1..4096) bytes back, where the whole source
// and the eight bytes before dst lie in this call's output, in whole 8-byte moves: up to 24 bytes
// are written, so the caller must have room for them and overwrite what lies past the match.
inline void CopyMatchWide(BYTE* dst, int distance, int len) {
    const BYTE* src = dst - distance;
    if (distance >= 8) {
        // With the source at least eight bytes back, every move reads bytes already in place.
        Copy8(dst, src);
        Copy8(dst + 8, src + 8);
        if (len > 16) Copy8(dst + 16, src + 16);
        return;
    }
    // A short period (a repeated 24-bit pixel is three): the period doubled up to eight bytes,
    // then whole periods at least eight bytes back.
    // The period is the last `distance` bytes before dst: the top of the eight bytes that end there
    // (the caller has produced at least eight).
    std::uint64_t pattern;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&pattern, dst - 8, 8);
        pattern >>= 64 - 8 * distance;
        for (int shift = 8 * distance; shift < 64; shift *= 2) pattern |= pattern << shift;
    } else {
        BYTE bytes[8];
        for (int k = 0; k < 8; ++k) bytes[k] = src[k % distance];
        std::memcpy(&pattern, bytes, 8);
    }
    std::memcpy(dst, &pattern, 8);
    if (len > 8) {
        const int back = distance * kPeriodsOfEight[distance];  // 8 .. 8 + distance - 1
        Copy8(dst + 8, dst + 8 - back);
        if (len > 16) Copy8(dst + 16, dst + 16 - back);
    }
}

}  // namespace

// The ring is the output itself: positions before the first output byte are the zero pre-fill,
// so a pair's source is either earlier output or zeros.
void LzssDecode(ByteStream& in, ByteStream& out) {
    if (in.Remaining() == 0 || out.Remaining() == 0) {
        if (in.pos >= 0 && in.pos < in.size) in.pos = in.size;
        return;
    }
    const BYTE* ip = in.data + in.pos;
    const BYTE* const iend = in.data + in.size;
    BYTE* const obase = out.data + out.pos;
    BYTE* op = obase;
    BYTE* const oend = out.data + out.size;

    // Whole units while at least three more lie in the input and 160 bytes fit in the output.
    // Items are written in whole 8-byte moves that may run up to 13 bytes past their end; the
    // output of the two units still to come (at least 14 bytes, or all the room left) writes
    // over them, so nothing is left past the end of what was produced.
    while (iend - ip >= 3 * 17 && oend - op >= 8 * F + 16) {
        unsigned flags = *ip++;
        for (int item = 0; item < 8;) {
            if (flags & 1) {
                // The flags hold only this unit's items, so the run of literals ends with them.
                const int n = std::countr_one(flags);
                Copy8(op, ip);
                op += n;
                ip += n;
                flags >>= n;
                item += n;
                continue;
            }
            const int b0 = ip[0], b1 = ip[1];
            ip += 2;
            const int len = (b1 & 0x0F) + THRESHOLD + 1;
            const int distance = PairDistance(b0 | ((b1 & 0xF0) << 4), static_cast<int>(op - obase));
            const long produced = op - obase;
            if (distance <= produced && (distance >= 8 || produced >= 8)) {
                CopyMatchWide(op, distance, len);
                op += len;
            } else {
                for (int k = 0; k < len; ++k, ++op) *op = op - obase >= distance ? op[-distance] : 0;
            }
            flags >>= 1;
            ++item;
        }
    }

    // The tail, checking every byte.
    unsigned flags = 0;
    for (;;) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (ip >= iend) break;
            flags = *ip++ | 0xFF00u;
        }
        if (flags & 1) {
            if (ip >= iend) break;
            if (op >= oend) break;
            *op++ = *ip++;
        } else {
            if (iend - ip < 2) break;
            int b0 = ip[0], b1 = ip[1];
            ip += 2;
            int len = (b1 & 0x0F) + THRESHOLD + 1;
            int distance = PairDistance(b0 | ((b1 & 0xF0) << 4), static_cast<int>(op - obase));
            for (int k = 0; k < len && op < oend; ++k, ++op)
                *op = op - obase >= distance ? op[-distance] : 0;
        }
        // Once the output is full nothing more can be produced.
        if (op >= oend) break;
    }
    in.pos = in.size;
    out.pos = static_cast<int>(op - out.data);
}

namespace {

// The search trees of the encoder: binary trees of the strings starting at each ring position,
// one tree per first byte (roots at N + 1 + byte in m_rson).
class LzssTrees {
public:
    LzssTrees() {
        std::memset(m_ring, 0, sizeof m_ring);
        for (auto& v : m_lson) v = NIL;
        for (auto& v : m_rson) v = NIL;
        for (auto& v : m_dad) v = NIL;
    }

    BYTE* ring() { return m_ring; }
    int matchPosition() const { return m_matchPosition; }
    int matchLength() const { return m_matchLength; }

    // Inserts the string at r and finds its longest match; among equally long matches the first
    // met on the path wins, and an 18-byte match replaces the old node.
    void Insert(int r) {
        int cmp = 1;
        const BYTE* key = &m_ring[r];
        int p = N + 1 + key[0];
        m_rson[r] = m_lson[r] = NIL;
        m_matchLength = 0;
        for (;;) {
            if (cmp >= 0) {
                if (m_rson[p] != NIL) {
                    p = m_rson[p];
                } else {
                    m_rson[p] = static_cast<short>(r);
                    m_dad[r] = static_cast<short>(p);
                    return;
                }
            } else {
                if (m_lson[p] != NIL) {
                    p = m_lson[p];
                } else {
                    m_lson[p] = static_cast<short>(r);
                    m_dad[r] = static_cast<short>(p);
                    return;
                }
            }
            int i = 1;
            for (; i < F; ++i)
                if ((cmp = key[i] - m_ring[p + i]) != 0) break;
            if (i > m_matchLength) {
                m_matchPosition = p;
                if ((m_matchLength = i) >= F) break;
            }
        }
        m_dad[r] = m_dad[p];
        m_lson[r] = m_lson[p];
        m_rson[r] = m_rson[p];
        m_dad[m_lson[p]] = static_cast<short>(r);
        m_dad[m_rson[p]] = static_cast<short>(r);
        if (m_rson[m_dad[p]] == p) m_rson[m_dad[p]] = static_cast<short>(r);
        else m_lson[m_dad[p]] = static_cast<short>(r);
        m_dad[p] = NIL;
    }

    // Unlinks the node p, replacing it by its in-order predecessor when it has two children.
    void Delete(int p) {
        if (m_dad[p] == NIL) return;
        int q;
        if (m_rson[p] == NIL) {
            q = m_lson[p];
        } else if (m_lson[p] == NIL) {
            q = m_rson[p];
        } else {
            q = m_lson[p];
            if (m_rson[q] != NIL) {
                do q = m_rson[q]; while (m_rson[q] != NIL);
                m_rson[m_dad[q]] = m_lson[q];
                m_dad[m_lson[q]] = m_dad[q];
                m_lson[q] = m_lson[p];
                m_dad[m_lson[p]] = static_cast<short>(q);
            }
            m_rson[q] = m_rson[p];
            m_dad[m_rson[p]] = static_cast<short>(q);
        }
        m_dad[q] = m_dad[p];
        if (m_rson[m_dad[p]] == p) m_rson[m_dad[p]] = static_cast<short>(q);
        else m_lson[m_dad[p]] = static_cast<short>(q);
        m_dad[p] = NIL;
    }

private:
    // The last F - 1 bytes mirror the first ones, so comparisons never wrap.
    BYTE m_ring[N + F - 1];
    short m_lson[N + 1];
    short m_rson[N + 257];
    short m_dad[N + 1];
    int m_matchPosition = 0;
    int m_matchLength = 0;
};

}  // namespace

unsigned LzssEncode(ByteStream& in, ByteStream& out) {
    auto trees = std::make_unique<LzssTrees>();
    BYTE* ring = trees->ring();
    const int outStart = out.pos;

    int s = 0;
    int r = kStart;
    int len = 0;
    for (int c; len < F && (c = in.GetByte()) >= 0; ++len) ring[r + len] = static_cast<BYTE>(c);
    if (len == 0) return 0;
    for (int i = 1; i <= F; ++i) trees->Insert(r - i);
    trees->Insert(r);

    BYTE unit[1 + 8 * 2];
    int unitLen = 1;
    BYTE mask = 1;
    unit[0] = 0;
    auto flushUnit = [&]() {
        if (out.Remaining() < unitLen) return false;
        std::memcpy(out.data + out.pos, unit, static_cast<size_t>(unitLen));
        out.pos += unitLen;
        return true;
    };

    do {
        int matchLength = trees->matchLength();
        if (matchLength > len) matchLength = len;
        if (matchLength <= THRESHOLD) {
            matchLength = 1;
            unit[0] |= mask;
            unit[unitLen++] = ring[r];
        } else {
            int position = trees->matchPosition();
            unit[unitLen++] = static_cast<BYTE>(position & 0xFF);
            unit[unitLen++] = static_cast<BYTE>(((position >> 4) & 0xF0) | (matchLength - (THRESHOLD + 1)));
        }
        mask = static_cast<BYTE>(mask << 1);
        if (mask == 0) {
            if (!flushUnit()) return 0;
            unit[0] = 0;
            unitLen = 1;
            mask = 1;
        }
        int i = 0;
        for (int c; i < matchLength && (c = in.GetByte()) >= 0; ++i) {
            trees->Delete(s);
            ring[s] = static_cast<BYTE>(c);
            if (s < F - 1) ring[s + N] = static_cast<BYTE>(c);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            trees->Insert(r);
        }
        while (i++ < matchLength) {
            trees->Delete(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len) trees->Insert(r);
        }
    } while (len > 0);

    if (unitLen > 1 && !flushUnit()) return 0;
    return static_cast<unsigned>(out.pos - outStart);
}
