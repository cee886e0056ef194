// LZSS decoding against zlib's inflate on the same data (MB/s of output, and the target ratio from
// one loop), and archive lookups against a linear walk of the directory.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "archive/ArcFile.h"
#include "archive/ArcWriter.h"
#include "archive/Lzss.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<BYTE>;

// A 640x480 24-bit picture of the kind the game shows: gradients, flat shapes, a little grain.
Bytes Picture() {
    // Rows lie top to bottom with no padding, three bytes a pixel in blue, green, red order, so
    // the buffer is 921,600 bytes and pixel (2, 1) starts at (640 + 2) * 3 = 1926.
    Bytes p(640 * 480 * 3);
    // The fixed seed gives the same grain on every run, so packed sizes and timings stay
    // comparable between runs.
    std::mt19937 rng(1);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            BYTE* px = &p[(static_cast<size_t>(y) * 640 + x) * 3];
            // The integer divisions make short runs of equal values: blue changes every 3 rows,
            // green every 5 pixels, red every 8 steps of x + y.
            int b = 40 + y / 3, g = 60 + x / 5, r = 120 + (x + y) / 8;
            int dx = x - 320, dy = y - 260;
            if (dx * dx + dy * dy < 120 * 120) { b = 200; g = 180; r = 160 + (y & 15); }
            if (x > 60 && x < 200 && y > 300 && y < 460) { b = 30; g = 30; r = 30; }
            // About one pixel in eight gets 0 to 2 added to its blue. The second number is drawn
            // only for those pixels, so changing this test shifts the grain of everything after
            // it.
            if ((rng() & 7) == 0) b += static_cast<int>(rng() % 3);
            px[0] = static_cast<BYTE>(b);
            px[1] = static_cast<BYTE>(g);
            px[2] = static_cast<BYTE>(r);
        }
    }
    return p;
}

// Script-like text: lines made of a small vocabulary.
Bytes Text() {
    const char* words[] = {"message", "wait", "choice", "jump", "label", "image", "bg01", "voice", "the", "and",
                           "\x82\xa0\x82\xa2", "\x83\x41\x83\x43", "\x8e\x84\x82\xcd", "se_door", "call", "return"};
    std::mt19937 rng(2);
    std::string s;
    // The size is tested once per line, so the text ends a little over 300,000 bytes.
    while (s.size() < 300000) {
        // Each line has 3 to 10 words.
        int n = 3 + static_cast<int>(rng() % 8);
        for (int i = 0; i < n; ++i) {
            s += words[rng() % (sizeof words / sizeof words[0])];
            s += i + 1 < n ? ' ' : '\n';
        }
        // The number follows the line break, so it runs into the first word of the next line, as
        // in "417label wait". These digits break up repeats that the small vocabulary would
        // otherwise give.
        s += std::to_string(rng() % 1000);
    }
    return Bytes(s.begin(), s.end());
}

// One input with both of its compressed forms. The benchmarks decode lzss or deflated and compare
// the result with raw.
struct Packed {
    Bytes raw, lzss, deflated;
};

Packed Prepare(const Bytes& raw) {
    // The LZSS buffer leaves room for growth by an eighth plus 16 bytes: 1,036,816 bytes for the
    // 921,600 of the picture. compressBound is zlib's own upper limit for compress2, so that call
    // can't run out of space.
    Packed p{raw, Bytes(raw.size() + raw.size() / 8 + 16), Bytes(compressBound(static_cast<uLong>(raw.size())))};
    ByteStream in(raw.data(), static_cast<int>(raw.size()));
    ByteStream out(p.lzss.data(), static_cast<int>(p.lzss.size()));
    // The encoder returns the length it wrote. Cutting the vector to it matters twice: the
    // decoder's input stream is built from size(), and so is the packed percentage in the label.
    p.lzss.resize(LzssEncode(in, out));
    // compress2 reads n as the capacity of the buffer and replaces it with the compressed length,
    // which the resize below depends on.
    uLongf n = static_cast<uLongf>(p.deflated.size());
    compress2(p.deflated.data(), &n, raw.data(), static_cast<uLong>(raw.size()), 6);
    p.deflated.resize(n);
    return p;
}

// The first call packs both inputs, whichever is asked for, and later calls return the same
// objects. The benchmarks call it before their timing loops, so packing is never measured. Index 0
// is the picture, any other value the text.
const Packed& Data(int which) {
    static const Packed picture = Prepare(Picture());
    static const Packed text = Prepare(Text());
    return which == 0 ? picture : text;
}

void BM_LzssDecode(benchmark::State& state) {
    const Packed& d = Data(static_cast<int>(state.range(0)));
    Bytes out(d.raw.size());
    for (auto _ : state) {
        // The streams are cursors that decoding moves forward, so each pass needs new ones to
        // start again at the beginning.
        ByteStream in(d.lzss.data(), static_cast<int>(d.lzss.size()));
        ByteStream o(out.data(), static_cast<int>(out.size()));
        LzssDecode(in, o);
        benchmark::DoNotOptimize(out.data());
    }
    // The check runs after the loop, outside the timing, and sees the output of the last pass.
    if (out != d.raw) state.SkipWithError("LZSS output differs");
    // Counts unpacked bytes, not packed ones, so that the MB/s of LZSS and inflate compare
    // directly although their inputs differ in size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.raw.size()));
    state.SetLabel(std::string(state.range(0) == 0 ? "picture" : "text") + ", packed " +
                   std::to_string(d.lzss.size() * 100 / d.raw.size()) + "%");
}

void BM_Inflate(benchmark::State& state) {
    const Packed& d = Data(static_cast<int>(state.range(0)));
    Bytes out(d.raw.size());
    for (auto _ : state) {
        // uncompress overwrites n with the length it produced, so the capacity is set again on
        // every pass.
        uLongf n = static_cast<uLongf>(out.size());
        uncompress(out.data(), &n, d.deflated.data(), static_cast<uLong>(d.deflated.size()));
        benchmark::DoNotOptimize(out.data());
    }
    if (out != d.raw) state.SkipWithError("inflate output differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.raw.size()));
    state.SetLabel(std::string(state.range(0) == 0 ? "picture" : "text") + ", packed " +
                   std::to_string(d.deflated.size() * 100 / d.raw.size()) + "%");
}

// The target as a ratio: LZSS decoding and zlib's inflate of the same data timed in turns within
// one loop; x_faster_than_inflate is inflate's time over LZSS's.
void BM_LzssTarget(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Packed& d = Data(static_cast<int>(state.range(0)));
    Bytes out(d.raw.size()), inflated(d.raw.size());
    // The braces start both sums at zero; a duration declared without them would hold an
    // indeterminate value.
    Clock::duration lzss{}, inflate{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ByteStream in(d.lzss.data(), static_cast<int>(d.lzss.size()));
        ByteStream o(out.data(), static_cast<int>(out.size()));
        LzssDecode(in, o);
        benchmark::DoNotOptimize(out.data());
        // This one reading ends the LZSS interval and starts the inflate one, so no time falls
        // between the two.
        const auto t1 = Clock::now();
        uLongf n = static_cast<uLongf>(inflated.size());
        uncompress(inflated.data(), &n, d.deflated.data(), static_cast<uLong>(d.deflated.size()));
        benchmark::DoNotOptimize(inflated.data());
        const auto t2 = Clock::now();
        lzss += t1 - t0;
        inflate += t2 - t1;
    }
    if (out != d.raw || inflated != d.raw) state.SkipWithError("output differs");
    // With 400 us summed for LZSS and 1,000 us for inflate the counter is 2.5, just on the target
    // in the label.
    state.counters["x_faster_than_inflate"] = static_cast<double>(inflate.count()) / static_cast<double>(lzss.count());
    state.SetLabel(std::string(state.range(0) == 0 ? "picture" : "text") + ", target: x_faster_than_inflate >= 2.5");
}

BENCHMARK(BM_LzssTarget)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LzssDecode)->Arg(0)->Arg(1);
BENCHMARK(BM_Inflate)->Arg(0)->Arg(1);

// A 5,000-entry archive and 10,000 names to look up, a tenth of them absent.
struct Lookups {
    // Members are destroyed in reverse order, so arc goes before the directory that holds its
    // file.
    tessel::test::TempDir dir;
    CArcFile arc;
    std::vector<CString> names;

    Lookups() {
        std::vector<ArcWriteEntry> entries;
        // Entry 27 is named "ev00189_b.gps": 27 * 7 = 189, and 27 % 26 = 1 gives 'b'.
        for (int i = 0; i < 5000; ++i) entries.push_back({CString::Formatted("ev%05d_%c.gps", i * 7, 'a' + i % 26), {1}});
        arc.Open(dir.write("00", BuildArchive(entries)).c_str());
        std::mt19937 rng(3);
        for (int i = 0; i < 10000; ++i) {
            // Values from 5000 to 5499 name no entry, which makes about one lookup in eleven a
            // miss. The names are upper-case while the archive's are lower-case, so a hit needs a
            // comparison that ignores case.
            int k = static_cast<int>(rng() % 5500);
            names.push_back(CString::Formatted("EV%05d_%c.GPS", k * 7, 'A' + k % 26));
        }
    }
};

Lookups& SharedLookups() {
    static Lookups l;
    return l;
}

void BM_ArcFind(benchmark::State& state) {
    Lookups& l = SharedLookups();
    for (auto _ : state) {
        int found = 0;
        for (const auto& n : l.names) {
            DWORD offset, size;
            found += l.arc.Find(n, offset, size) == 1;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * l.names.size()));
}

// The reference: walk the directory in order, comparing with names lower-cased beforehand.
void BM_ArcFindLinear(benchmark::State& state) {
    Lookups& l = SharedLookups();
    std::vector<std::string> lowered;
    // Folding the directory's names happens once, before the timing. The searched name is folded
    // inside the loop, since that is part of the cost of each lookup.
    for (const auto& e : l.arc.GetEntries()) lowered.push_back(MakeLowerDBCS(e.strName.str()));
    for (auto _ : state) {
        int found = 0;
        for (const auto& n : l.names) {
            const std::string key = MakeLowerDBCS(n.str());
            for (const auto& e : lowered) {
                if (e == key) {
                    ++found;
                    // A hit stops at its entry, while an absent name is compared with all 5,000.
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * l.names.size()));
}

// One iteration is the whole list of 10,000 lookups, hence the millisecond unit; items per second
// gives the rate of single lookups.
BENCHMARK(BM_ArcFind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcFindLinear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
