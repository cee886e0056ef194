#include "archive/Lzss.h"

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

// Copies a match of len bytes from `distance` bytes back, where the whole source lies in this
// call's output. Writes exactly len bytes.
inline void CopyMatch(BYTE* dst, int distance, int len) {
    const BYTE* src = dst - distance;
    if (distance >= len) {
        if (len >= 8) {
            std::memcpy(dst, src, 8);
            if (len > 16) std::memcpy(dst + 8, src + 8, 8);
            std::memcpy(dst + len - 8, src + len - 8, 8);
        } else if (len >= 4) {
            std::memcpy(dst, src, 4);
            std::memcpy(dst + len - 4, src + len - 4, 4);
        } else {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
    } else if (distance == 1) {
        std::memset(dst, *src, static_cast<size_t>(len));
    } else {
        for (int k = 0; k < len; ++k) dst[k] = src[k];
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

    // Whole units where neither end can be reached: 17 input bytes, 144 output bytes at most.
    while (iend - ip >= 17 && oend - op >= 8 * F) {
        unsigned flags = *ip++;
        for (int item = 0; item < 8; ++item, flags >>= 1) {
            if (flags & 1) {
                *op++ = *ip++;
                continue;
            }
            int b0 = ip[0], b1 = ip[1];
            ip += 2;
            int len = (b1 & 0x0F) + THRESHOLD + 1;
            int distance = PairDistance(b0 | ((b1 & 0xF0) << 4), static_cast<int>(op - obase));
            if (distance <= op - obase) {
                CopyMatch(op, distance, len);
                op += len;
            } else {
                for (int k = 0; k < len; ++k, ++op) *op = op - obase >= distance ? op[-distance] : 0;
            }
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
