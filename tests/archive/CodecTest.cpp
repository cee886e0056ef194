// LZSS and run-length codecs: fixed vectors, round trips and damaged input.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "archive/Lzss.h"
#include "archive/Rle.h"
#include "tests/support/LzssReference.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes Encode(unsigned (*encode)(ByteStream&, ByteStream&), const Bytes& input, size_t capacity) {
    Bytes out(capacity);
    ByteStream in(input.data(), static_cast<int>(input.size()));
    ByteStream o(out.data(), static_cast<int>(out.size()));
    unsigned n = encode(in, o);
    EXPECT_EQ(n, static_cast<unsigned>(o.pos));
    out.resize(n);
    return out;
}

Bytes LzssPack(const Bytes& input) { return Encode(LzssEncode, input, input.size() + input.size() / 8 + 16); }

// Decodes into an array of `capacity` bytes pre-filled with 0xEE; returns the bytes produced
// and checks that nothing after them was touched.
Bytes Decode(void (*decode)(ByteStream&, ByteStream&), const Bytes& packed, size_t capacity) {
    Bytes out(capacity, 0xEE);
    ByteStream in(packed.data(), static_cast<int>(packed.size()));
    ByteStream o(out.data(), static_cast<int>(out.size()));
    decode(in, o);
    EXPECT_EQ(in.pos, in.size);
    EXPECT_TRUE(std::all_of(out.begin() + o.pos, out.end(), [](BYTE b) { return b == 0xEE; }))
        << "bytes after the output were written";
    out.resize(static_cast<size_t>(o.pos));
    return out;
}

Bytes LzssUnpack(const Bytes& packed, size_t capacity) { return Decode(LzssDecode, packed, capacity); }

Bytes Text(const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); }

// Data with every kind of item: literals, short and long repeats, runs and far references.
Bytes Mixed(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b;
    b.reserve(n);
    while (b.size() < n) {
        switch (rng() % 4) {
        case 0: b.push_back(static_cast<BYTE>(rng())); break;
        case 1: b.insert(b.end(), 1 + rng() % 40, static_cast<BYTE>(rng() % 3)); break;
        default:
            if (b.size() > 20) {
                size_t back = 1 + rng() % std::min<size_t>(b.size(), 5000);
                size_t len = 1 + rng() % 30;
                for (size_t k = 0; k < len; ++k) b.push_back(b[b.size() - back]);
            }
        }
    }
    b.resize(n);
    return b;
}

// 100 zero bytes: pairs into the zero-filled ring before the start position.
const Bytes kHundredZerosPacked = {0x00, 0xDC, 0xFF, 0xFF, 0xFF, 0x11, 0x0F, 0x23, 0x0F, 0x35, 0x0F, 0x47, 0x07};

}  // namespace

TEST(Lzss, KnownVectors) {
    struct Case {
        const char* name;
        Bytes input;
        Bytes packed;
    };
    const Case cases[] = {
        {"three literals", Text("abc"), {0x07, 'a', 'b', 'c'}},
        {"100 zero bytes", Bytes(100, 0), kHundredZerosPacked},
        {"one byte", Bytes{0x41}, {0x01, 0x41}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LzssPack(c.input), c.packed);
        EXPECT_EQ(LzssUnpack(c.packed, c.input.size()), c.input);
    }
}

TEST(Lzss, EmptyInputAndTooSmallOutput) {
    Bytes empty;
    EXPECT_EQ(LzssPack(empty).size(), 0u);
    EXPECT_TRUE(LzssUnpack(empty, 16).empty());

    // Nine literals need two units: the second does not fit in 10 bytes.
    Bytes nine = Text("abcdefghi");
    Bytes out(10);
    ByteStream in(nine.data(), 9), o(out.data(), 10);
    EXPECT_EQ(LzssEncode(in, o), 0u);
}

TEST(Lzss, RoundTripsAcrossSizes) {
    for (size_t n : {1u, 2u, 3u, 17u, 18u, 19u, 4077u, 4078u, 4096u, 4097u, 8200u, 65536u, 70000u}) {
        SCOPED_TRACE(n);
        Bytes input = Mixed(n, static_cast<unsigned>(n));
        Bytes packed = LzssPack(input);
        ASSERT_GT(packed.size(), 0u);
        EXPECT_EQ(LzssUnpack(packed, n), input);
        // Spare room after the output stays untouched.
        EXPECT_EQ(LzssUnpack(packed, n + 50), input);
    }
    Bytes zeros(70000, 0);
    EXPECT_EQ(LzssUnpack(LzssPack(zeros), zeros.size()), zeros);
    Bytes noise(20000);
    std::mt19937 rng(7);
    for (auto& b : noise) b = static_cast<BYTE>(rng());
    EXPECT_EQ(LzssUnpack(LzssPack(noise), noise.size()), noise);
}

TEST(Lzss, DecodesStreamsItDoesNotWrite) {
    // Literals only: flag 0xFF and eight bytes per unit, twice, then a short unit.
    Bytes literals;
    Bytes expected;
    for (int unit = 0; unit < 2; ++unit) {
        literals.push_back(0xFF);
        for (int i = 0; i < 8; ++i) {
            literals.push_back(static_cast<BYTE>('A' + unit * 8 + i));
            expected.push_back(static_cast<BYTE>('A' + unit * 8 + i));
        }
    }
    literals.insert(literals.end(), {0x01, 'z'});
    expected.push_back('z');
    EXPECT_EQ(LzssUnpack(literals, 64), expected);

    // A pair overlapping what it produces: "ab" then 16 bytes from ring position 4078.
    EXPECT_EQ(LzssUnpack({0x03, 'a', 'b', 0xEE, 0xFD}, 32), Text("ababababababababab"));
    // A pair at the write position itself repeats the byte 4096 back: here the zero pre-fill.
    EXPECT_EQ(LzssUnpack({0x01, 'q', 0xEF, 0xF0}, 8), (Bytes{'q', 0, 0, 0}));
    // Ring positions 4078-4095 read as zero on the first pass too.
    EXPECT_EQ(LzssUnpack({0x00, 0xF0, 0xFF}, 32), Bytes(18, 0));

    // After a full ring of literals, a pair at the write position copies from 4096 bytes back.
    Bytes ring;
    Bytes ringExpected;
    for (int i = 0; i < 4096; ++i) {
        if (i % 8 == 0) ring.push_back(0xFF);
        ring.push_back(static_cast<BYTE>(i % 251));
        ringExpected.push_back(static_cast<BYTE>(i % 251));
    }
    ring.insert(ring.end(), {0x00, 0xEE, 0xF7});
    for (int k = 0; k < 10; ++k) ringExpected.push_back(ringExpected[static_cast<size_t>(k)]);
    EXPECT_EQ(LzssUnpack(ring, 5000), ringExpected);
}

namespace {

// The output bytes of the items that lie whole in the first `cut` bytes of an LZSS stream, counted
// from the flags and pair lengths alone.
size_t OutputOfWholeItems(const Bytes& packed, size_t cut) {
    size_t at = 0, produced = 0;
    while (at < cut) {
        const unsigned flags = packed[at++];
        for (int item = 0; item < 8 && at < cut; ++item) {
            if (flags >> item & 1) {
                ++at;
                ++produced;
            } else {
                if (at + 2 > cut) return produced;
                produced += (packed[at + 1] & 0x0F) + 3u;
                at += 2;
            }
        }
    }
    return produced;
}

}  // namespace

TEST(Lzss, TruncatedInputAndShortOutput) {
    Bytes input = Mixed(3000, 3);
    Bytes packed = LzssPack(input);
    // Every cut yields the original up to the last item the cut keeps whole; nothing is read or
    // written out of bounds.
    for (size_t cut = 0; cut < packed.size(); cut += 37) {
        Bytes part(packed.begin(), packed.begin() + static_cast<long>(cut));
        Bytes got = LzssUnpack(part, input.size());
        ASSERT_EQ(got.size(), std::min(OutputOfWholeItems(packed, cut), input.size())) << "cut " << cut;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), input.begin())) << "cut " << cut;
    }
    // A lone b0 at the end is dropped.
    EXPECT_EQ(LzssUnpack({0x01, 'x', 0x12}, 8), Text("x"));
    // A short output keeps the first bytes.
    Bytes got = LzssUnpack(packed, 1000);
    EXPECT_EQ(got, Bytes(input.begin(), input.begin() + 1000));
}

// Streams written item by item, rich in the cases the fast decoder treats apart: runs of literals,
// periods of one to seven bytes, matches from far back and from the zero-filled ring before the
// start; decoded whole, cut short and into outputs of every kind, against the byte-by-byte ring.
TEST(Lzss, RandomStreamsMatchThePlainRingDecoder) {
    std::mt19937 rng(21);
    for (int stream = 0; stream < 400; ++stream) {
        Bytes packed;
        size_t produced = 0;
        const size_t units = rng() % 60;
        for (size_t u = 0; u < units; ++u) {
            const unsigned flags = rng() % 4 == 0 ? 0xFF : rng() & 0xFF;
            packed.push_back(static_cast<BYTE>(flags));
            for (int item = 0; item < 8; ++item) {
                if (flags >> item & 1) {
                    packed.push_back(static_cast<BYTE>(rng()));
                    ++produced;
                    continue;
                }
                const int pick = static_cast<int>(rng() % 10);
                const int distance = pick < 5 ? 1 + static_cast<int>(rng() % 7)
                                     : pick < 8 ? 8 + static_cast<int>(rng() % 40)
                                                : 1 + static_cast<int>(rng() % 4096);
                const int position = (4078 + static_cast<int>(produced) - distance) & 4095;
                const int len = 3 + static_cast<int>(rng() % 16);
                packed.push_back(static_cast<BYTE>(position & 0xFF));
                packed.push_back(static_cast<BYTE>(((position >> 4) & 0xF0) | (len - 3)));
                produced += static_cast<size_t>(len);
            }
        }
        const size_t cut = rng() % 3 == 0 && !packed.empty() ? rng() % packed.size() : packed.size();
        const Bytes part(packed.begin(), packed.begin() + static_cast<long>(cut));
        for (size_t capacity : {produced, produced + 40, produced / 2, static_cast<size_t>(rng() % 300)}) {
            SCOPED_TRACE(testing::Message() << "stream " << stream << " cut " << cut << " capacity " << capacity);
            ASSERT_EQ(LzssUnpack(part, capacity), tessel::test::ReferenceLzssDecode(part.data(), part.size(), capacity));
        }
    }
}

TEST(Lzss, CallsDoNotShareState) {
    // A stream whose pairs read the stale end of the ring: decoding it after another stream must
    // give the same zeros as decoding it first.
    Bytes probe = {0x00, 0xF0, 0xFF};
    Bytes first = LzssUnpack(probe, 18);
    LzssUnpack(LzssPack(Bytes(5000, 0x5A)), 5000);
    EXPECT_EQ(LzssUnpack(probe, 18), first);
    // 100 zeros pack into pairs on the zero-filled ring before the start; an encoder that kept
    // the ring of an earlier call (here full of 0x5A) would have to spell them out.
    LzssPack(Bytes(5000, 0x5A));
    EXPECT_EQ(LzssPack(Bytes(100, 0)), kHundredZerosPacked);
}

TEST(Rle, KnownVectors) {
    const Bytes A = {1, 2, 3}, B = {9, 8, 7};
    auto pixels = [](std::initializer_list<Bytes> ps) {
        Bytes b;
        for (auto& p : ps) b.insert(b.end(), p.begin(), p.end());
        return b;
    };
    Bytes many;
    for (int i = 0; i < 300; ++i) many.insert(many.end(), A.begin(), A.end());

    struct Case {
        const char* name;
        unsigned (*encode)(ByteStream&, ByteStream&);
        void (*decode)(ByteStream&, ByteStream&);
        Bytes input;
        Bytes packed;
    };
    const Case cases[] = {
        {"300 equal pixels", Rle3Encode, Rle3Decode, many, {1, 2, 3, 255, 1, 2, 3, 45}},
        {"A A B", Rle3Encode, Rle3Decode, pixels({A, A, B}), {1, 2, 3, 2, 9, 8, 7, 1}},
        {"A B", Rle3Encode, Rle3Decode, pixels({A, B}), {1, 2, 3, 1, 9, 8, 7, 1}},
        {"abc", Rle1Encode, Rle1Decode, Text("abc"), {'a', 1, 'b', 1, 'c', 1}},
        {"600 equal bytes", Rle1Encode, Rle1Decode, Bytes(600, 4), {4, 255, 4, 255, 4, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Encode(c.encode, c.input, c.input.size() * 2 + 8), c.packed);
        EXPECT_EQ(Decode(c.decode, c.packed, c.input.size()), c.input);
    }
    EXPECT_TRUE(Pixel3Equal(A.data(), A.data()));
    // A difference in any one of the three bytes makes two pixels unequal.
    for (int i = 0; i < 3; ++i) {
        Bytes other = A;
        other[static_cast<size_t>(i)] ^= 0x40;
        EXPECT_FALSE(Pixel3Equal(A.data(), other.data())) << i;
    }
    EXPECT_FALSE(Pixel3Equal(A.data(), B.data()));
}

TEST(Rle, EncoderEdges) {
    // Empty input, a trailing partial pixel, an output one byte short.
    EXPECT_TRUE(Encode(Rle3Encode, {}, 16).empty());
    EXPECT_EQ(Encode(Rle3Encode, {5, 5, 5, 5, 5}, 16), (Bytes{5, 5, 5, 1}));
    Bytes out(7);
    Bytes two = {1, 2, 3, 4, 5, 6};
    ByteStream in(two.data(), 6), o(out.data(), 7);
    EXPECT_EQ(Rle3Encode(in, o), 0u);
}

TEST(Rle, DamagedInputAndShortOutput) {
    // A zero count writes nothing; a record cut after b2 (or inside) writes nothing for it.
    EXPECT_TRUE(Decode(Rle3Decode, {1, 2, 3, 0}, 8).empty());
    EXPECT_EQ(Decode(Rle3Decode, {1, 2, 3, 1, 4, 5, 6}, 8), (Bytes{1, 2, 3}));
    EXPECT_EQ(Decode(Rle3Decode, {1, 2, 3, 1, 4}, 8), (Bytes{1, 2, 3}));
    EXPECT_EQ(Decode(Rle1Decode, {7, 2, 8}, 8), (Bytes{7, 7}));
    // Output too small: the part that fits, including part of a pixel, and no more.
    EXPECT_EQ(Decode(Rle3Decode, {1, 2, 3, 3, 4, 5, 6, 1}, 7), (Bytes{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(Decode(Rle1Decode, {7, 200, 8, 1}, 5), Bytes(5, 7));
}

// Runs of every length between two other records, into outputs that end at every byte.
TEST(Rle, Rle3RunsOfEveryLengthCutAtEveryByte) {
    for (int count = 0; count <= 40; ++count) {
        const Bytes packed = {10, 11, 12, 1, 7, 8, 9, static_cast<BYTE>(count), 13, 14, 15, 2};
        Bytes full = {10, 11, 12};
        for (int i = 0; i < count; ++i) full.insert(full.end(), {7, 8, 9});
        full.insert(full.end(), {13, 14, 15, 13, 14, 15});
        for (size_t cap = 0; cap <= full.size() + 1; ++cap) {
            const Bytes expected(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(std::min(cap, full.size())));
            EXPECT_EQ(Decode(Rle3Decode, packed, cap), expected) << "count " << count << ", output " << cap;
        }
    }
}

TEST(ByteStream, Ends) {
    BYTE b[2] = {0x80, 0xFF};
    ByteStream s(b, 2);
    EXPECT_EQ(s.GetByte(), 0x80);
    EXPECT_EQ(s.GetByte(), 0xFF);
    EXPECT_EQ(s.GetByte(), -1);
    EXPECT_EQ(s.pos, 2);
    ByteStream w(b, 2);
    EXPECT_TRUE(w.PutByte(1));
    EXPECT_TRUE(w.PutByte(2));
    EXPECT_FALSE(w.PutByte(3));
    EXPECT_EQ(w.pos, 2);
    EXPECT_EQ(b[1], 2);
}
