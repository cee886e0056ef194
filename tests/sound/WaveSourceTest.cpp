// The WAVE reader: the chunk walk, reads that wrap, the formats it delivers and the damaged files
// it refuses.
#include <gtest/gtest.h>

#include "archive/ArcFile.h"
#include "sound/WaveSource.h"
#include "tests/support/AllocationTracker.h"
#include "tests/sound/SoundFixtures.h"

namespace {

using namespace tessel::test;

// Seven coefficient pairs, the standard MS ADPCM set. Predictor n of a block selects entries 2n
// and 2n+1, so 0 to 6 are valid, as long as MsExtra writes the full table.
constexpr std::int16_t kMsCoefs[14] = {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};

// Rate and byte rate are fixed, as the tests here vary only the tag, block align, channels and
// bits. The bytes that follow the format in the chunk are handed to Fmt separately.
WAVEFORMATEX Compressed(WORD tag, WORD blockAlign, WORD channels = 1, WORD bits = 4) {
    WAVEFORMATEX f;
    f.wFormatTag = tag;
    f.nChannels = channels;
    f.nSamplesPerSec = 22050;
    f.nAvgBytesPerSec = 11100;
    f.nBlockAlign = blockAlign;
    f.wBitsPerSample = bits;
    return f;
}

// Layout: samples per block, coefficient count, then the pairs, so 4 + 4 x 7 = 32 bytes for the
// full table. A count of 2 gives a table that only predictors 0 and 1 may index.
Bytes MsExtra(WORD samplesPerBlock, int coefCount = 7) {
    Bytes e(4 + 4 * coefCount);
    WriteLE16(&e[0], samplesPerBlock);
    WriteLE16(&e[2], static_cast<WORD>(coefCount));
    for (int i = 0; i < 2 * coefCount; ++i) WriteLE16(&e[4 + 2 * i], static_cast<WORD>(kMsCoefs[i % 14]));
    return e;
}

// IMA ADPCM has a fixed step table, so the samples per block are all that follows the format.
Bytes ImaExtra(WORD samplesPerBlock) {
    Bytes e(2);
    WriteLE16(&e[0], samplesPerBlock);
    return e;
}

// A mono MS ADPCM block of 256 bytes (500 samples): predictor, step 16, samples, codes.
Bytes MsBlock(BYTE predictor) {
    // The header takes 7 bytes; the other 249 hold two codes each, and the header's two samples
    // make it 2 + 498 = 500.
    Bytes b(256, 0x17);
    b[0] = predictor;
    WriteLE16(&b[1], 16);
    WriteLE16(&b[3], 100);
    WriteLE16(&b[5], 90);
    return b;
}

// A mono IMA ADPCM block of 256 bytes (505 samples).
Bytes ImaBlock(BYTE index) {
    // A header of 4 bytes leaves 252 bytes of two codes each; with the header's own sample that is
    // 504 + 1 = 505.
    Bytes b(256, 0x35);
    // The first output sample, -256 as a signed 16-bit value; its bytes 00 FF are looked for again
    // in the test of the far overstated size.
    WriteLE16(&b[0], 0xFF00);
    b[2] = index;
    b[3] = 0;
    return b;
}

// Uses EXPECT, not ASSERT, because ASSERT cannot leave a function that returns a value; a failure
// is reported and the test goes on.
CWaveSource& Opened(CWaveSource& s, const Bytes& wave) {
    EXPECT_TRUE(s.OpenBytes(wave));
    EXPECT_TRUE(s.Prepare());
    return s;
}

// What a read puts into a destination that held other bytes.
Bytes ReadBytes(CWaveSource& s, DWORD n) {
    // The filler makes a byte that Read leaves untouched show up as a difference.
    Bytes b(n, 0xEE);
    s.Read(b.data(), n);
    return b;
}

Bytes Slice(const Bytes& b, size_t from, size_t n) { return Bytes(b.begin() + from, b.begin() + from + n); }
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first read ends exactly on the last byte, so the second must begin at offset 0 without a
// call to Rewind.
TEST(WaveSource, ReadingTheWholeDataLeavesTheReaderAtItsStart) {
    const Bytes data = Counting(1000);
    CWaveSource s;
    Opened(s, PcmWave(data, 22050, 8, 1));
    EXPECT_EQ(s.GetOutSize(), 1000u);
    EXPECT_EQ(ReadBytes(s, 1000), data);
    EXPECT_EQ(ReadBytes(s, 10), Slice(data, 0, 10));
}

TEST(WaveSource, AReadPastTheEndGoesOnFromTheStart) {
    const Bytes data = Counting(1000);
    CWaveSource s;
    Opened(s, PcmWave(data, 22050, 8, 1));
    ReadBytes(s, 800);
    // 800 + 300 passes the end by 100: 200 bytes of the tail, then 100 from the start, which
    // leaves the position at 100.
    EXPECT_EQ(ReadBytes(s, 300), Concat(Slice(data, 800, 200), Slice(data, 0, 100)));
    EXPECT_EQ(ReadBytes(s, 10), Slice(data, 100, 10));
    // A read longer than the data goes round as often as it needs.
    s.Rewind();
    // 2500 bytes are two full rounds and 500 more. The rewind is needed because the reads before
    // left the position at 110.
    EXPECT_EQ(ReadBytes(s, 2500), Concat(Concat(data, data), Slice(data, 0, 500)));
}

TEST(WaveSource, OtherChunksAreSkippedWithoutPadBytes) {
    const Bytes data = Counting(64);
    const WAVEFORMATEX pcm = MakePcmFormat(11025, 16, 2);
    // An odd-sized chunk is followed at once by the next header.
    const Bytes wave = Wave({{"LIST", {1, 2, 3}}, Fmt(pcm), {"LIST", {9}}, {"fact", {1, 0, 0, 0}}, Data(data)});
    CWaveSource s;
    Opened(s, wave);
    EXPECT_EQ(ReadBytes(s, 64), data);
    const WAVEFORMATEX* out = s.GetDstFormat();
    EXPECT_EQ(out->nSamplesPerSec, 11025u);
    EXPECT_EQ(out->nChannels, 2);
    EXPECT_EQ(out->wBitsPerSample, 16);
    // The fmt chunk here is 16 bytes long and so has no cbSize field; the delivered format must
    // still state 0.
    EXPECT_EQ(out->cbSize, 0);
    EXPECT_EQ(s.GetSrcFormat().size(), 16u);
}

TEST(WaveSource, AMissingEntryFails) {
    TempDir dir;
    CArcFile arc;
    ASSERT_TRUE(arc.Open(WriteArchive(dir, "03", {{"s0001.wav", PcmWave(Counting(100))}}).c_str()));
    CWaveSource s;
    EXPECT_FALSE(s.Open(arc, "s0002.wav"));
    EXPECT_TRUE(s.Open(arc, "S0001.WAV")) << "names compare without case";
}

TEST(WaveSource, CompressedDataSuggestsSixteenBitsAtItsOwnRateAndChannels) {
    CWaveSource s;
    const Bytes wave = Wave({Fmt(Compressed(WAVE_FORMAT_DVI_ADPCM, 256), ImaExtra(505)), Data(ImaBlock(10))});
    Opened(s, wave);
    // One block of 505 samples at 2 bytes each.
    EXPECT_EQ(s.GetOutSize(), 1010u);
    const WAVEFORMATEX* out = s.GetDstFormat();
    EXPECT_EQ(out->wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(out->wBitsPerSample, 16);
    EXPECT_EQ(out->nBlockAlign, 2);
    // With 0 the count is source bytes and the result is output bytes. With 1 it goes the other
    // way and rounds up to a whole block, so one output byte costs 256. The value 2 is neither,
    // and gives 0.
    EXPECT_EQ(s.SourceBytes(256, 0), 1010u);
    EXPECT_EQ(s.SourceBytes(1, 1), 256u);
    EXPECT_EQ(s.SourceBytes(1, 2), 0u);
}

// Files the reader refuses; each is well-formed but for one thing.
struct Malformed {
    // Printed when the file opens after all, to tell which entry of the list failed.
    const char* what;
    Bytes wave;
};

std::vector<Malformed> MalformedWaves() {
    const WAVEFORMATEX pcm = MakePcmFormat(22050, 16, 1);
    const Chunk pcmFmt = Fmt(pcm);
    const Chunk data = Data(Counting(100));
    // Zero bytes read as predictor 0 or step index 0, which are valid, so the cases with a bad
    // block align cannot be refused for their block headers instead.
    const Chunk zeros = Data(Bytes(100, 0));
    const WAVEFORMATEX ms = Compressed(WAVE_FORMAT_ADPCM, 256);
    const WAVEFORMATEX ima = Compressed(WAVE_FORMAT_DVI_ADPCM, 256);
    auto withFormat = [](WAVEFORMATEX f, auto change) {
        change(f);
        return f;
    };
    Bytes notRiff = PcmWave(Counting(10));
    notRiff[0] = 'X';
    Bytes notWave = PcmWave(Counting(10));
    notWave[8] = 'X';
    // Five of the eight header bytes remain, so the walk finds a chunk it cannot read the size of.
    Bytes cutHeader = Wave({{"LIST", {}}});
    cutHeader.resize(cutHeader.size() - 3);
    // 14 bytes end just before wBitsPerSample.
    Bytes shortFmt = FmtBytes(pcm, {}, false);
    shortFmt.resize(14);
    Bytes cbPastChunk = FmtBytes(ms, MsExtra(500));
    // Offset 16 is cbSize: it claims 40 bytes where MsExtra supplied 32.
    WriteLE16(&cbPastChunk[16], 40);
    // The limits are missed by one where they can be: 501 samples against 500, predictor 7 against
    // a table of 0 to 6, step index 89 against 88. Two cases put the bad header in the second
    // block, so checking the first alone is not enough. A size of 0xFFFFFFF8 plus the 8 header
    // bytes is 0 in 32 bits, which would leave the walk on the same chunk for ever.
    return {
        {"not RIFF", notRiff},
        {"not WAVE", notWave},
        {"data before fmt", Wave({data, pcmFmt})},
        {"no data", Wave({pcmFmt, {"LIST", {1, 2}}})},
        {"no fmt", Wave({{"LIST", {1, 2}}})},
        {"a chunk header cut short", cutHeader},
        {"fmt under 16 bytes", Wave({{"fmt ", shortFmt}, data})},
        {"a chunk past the entry", Wave({{"LIST", {1, 2}, 5000}, pcmFmt, data})},
        {"fmt past the entry", Wave({{"fmt ", FmtBytes(pcm, {}, false), 5000}})},
        {"a size that wraps the walk", Wave({{"LIST", {}, 0xFFFFFFF8}, pcmFmt, data})},
        {"a size that wraps the walk after fmt", Wave({pcmFmt, {"LIST", {}, 0xFFFFFFF8}, data})},
        {"no channels", Wave({Fmt(withFormat(pcm, [](auto& f) { f.nChannels = 0; })), data})},
        {"three channels", Wave({Fmt(withFormat(pcm, [](auto& f) { f.nChannels = 3; })), data})},
        {"rate 0", Wave({Fmt(withFormat(pcm, [](auto& f) { f.nSamplesPerSec = 0; })), data})},
        {"an unknown tag", Wave({Fmt(withFormat(pcm, [](auto& f) { f.wFormatTag = 0x1234; }), {0, 0}), data})},
        {"MS ADPCM block align 0", Wave({Fmt(withFormat(ms, [](auto& f) { f.nBlockAlign = 0; }), MsExtra(2)), zeros})},
        {"MS ADPCM block align of the header alone",
         Wave({Fmt(withFormat(ms, [](auto& f) { f.nBlockAlign = 7; }), MsExtra(2)), zeros})},
        {"MS ADPCM samples that do not fit the block", Wave({Fmt(ms, MsExtra(501)), Data(MsBlock(0))})},
        {"MS ADPCM without coefficients", Wave({Fmt(ms, {}), Data(MsBlock(0))})},
        {"MS ADPCM cbSize past the chunk", Wave({{"fmt ", cbPastChunk}, Data(MsBlock(0))})},
        {"MS ADPCM predictor beyond the coefficients", Wave({Fmt(ms, MsExtra(500)), Data(Concat(MsBlock(1), MsBlock(7)))})},
        {"MS ADPCM predictor beyond a short table", Wave({Fmt(ms, MsExtra(500, 2)), Data(MsBlock(2))})},
        {"IMA ADPCM block align of the header alone",
         Wave({Fmt(withFormat(ima, [](auto& f) { f.nBlockAlign = 4; }), ImaExtra(1)), zeros})},
        {"IMA ADPCM step index above 88", Wave({Fmt(ima, ImaExtra(505)), Data(Concat(ImaBlock(88), ImaBlock(89)))})},
    };
}

TEST(WaveSource, DamagedFilesFailToOpen) {
    for (const Malformed& m : MalformedWaves()) {
        CWaveSource s;
        EXPECT_FALSE(s.OpenBytes(m.wave)) << m.what;
    }
}

TEST(WaveSource, TheLastPartOfABlockIsLeftOutAndHeadersOfWholeBlocksOnly) {
    // A part block after two whole ones converts to nothing; its header is not looked at.
    Bytes data = Concat(MsBlock(0), MsBlock(6));
    // A lone predictor byte of 99 would be refused if the part block were checked.
    data.push_back(99);
    CWaveSource s;
    Opened(s, Wave({Fmt(Compressed(WAVE_FORMAT_ADPCM, 256), MsExtra(500)), Data(data)}));
    EXPECT_EQ(s.GetOutSize(), 2000u);
}

// The data chunk alone may state more than the entry holds; the same on LIST or fmt is among the
// refused files above.
TEST(WaveSource, DataPastTheEntryPlaysWhatIsThereThenSilence) {
    const Bytes present = Counting(40);
    CWaveSource s;
    Opened(s, Wave({Fmt(MakePcmFormat(11025, 8, 1)), {"data", present, 100}}));
    EXPECT_EQ(s.GetOutSize(), 100u);
    EXPECT_EQ(s.GetPresentOutSize(), 40u);
    EXPECT_EQ(ReadBytes(s, 100), Concat(present, Bytes(60, 0x80))) << "8-bit silence is 0x80";

    CWaveSource t;
    Opened(t, Wave({Fmt(MakePcmFormat(11025, 16, 1)), {"data", present, 100}}));
    EXPECT_EQ(ReadBytes(t, 100), Concat(present, Bytes(60, 0)));
}

TEST(WaveSource, AConversionShorterThanTheBufferIsPaddedWithSilence) {
    const WAVEFORMATEX ima = Compressed(WAVE_FORMAT_DVI_ADPCM, 256);
    // Decodes the block from an intact file first, as the reference for the overstated one.
    CWaveSource one;
    Opened(one, Wave({Fmt(ima, ImaExtra(505)), Data(ImaBlock(30))}));
    const Bytes firstBlock = ReadBytes(one, one.GetOutSize());

    // Three blocks stated, one present.
    CWaveSource s;
    Opened(s, Wave({Fmt(ima, ImaExtra(505)), {"data", ImaBlock(30), 3 * 256}}));
    EXPECT_EQ(s.GetOutSize(), 3 * 1010u);
    EXPECT_EQ(s.GetPresentOutSize(), 1010u);
    EXPECT_EQ(ReadBytes(s, s.GetOutSize()), Concat(firstBlock, Bytes(2 * 1010, 0)));
}

TEST(WaveSource, ASizeStatedFarPastTheEntryHoldsOnlyWhatIsThere) {
    // One sample a block of 256 bytes: the stated 64M of source give only half a megabyte of
    // output, and all but one block of them are missing.
    const WAVEFORMATEX ima = Compressed(WAVE_FORMAT_DVI_ADPCM, 256);
    CWaveSource s;
    Opened(s, Wave({Fmt(ima, ImaExtra(1)), {"data", ImaBlock(30), 64 << 20}}));
    // 64M / 256 = 262144 blocks of one 2-byte sample each.
    ASSERT_EQ(s.GetOutSize(), 512u << 10);
    Bytes out(s.GetOutSize(), 0xEE);
    // Starts after the output buffer is allocated, so that only what Read itself asks for is
    // measured.
    AllocationWatch watch;
    s.Read(out.data(), s.GetOutSize());
    EXPECT_LT(watch.largest(), size_t{64} << 10);
    const Bytes firstSample = {0x00, 0xFF};
    EXPECT_EQ(out, Concat(firstSample, Bytes(out.size() - 2, 0)));
}

TEST(WaveSource, ARefusedConversionFailsThePreparation) {
    // MPEG layer 3 data that holds no frame cannot be measured, so the conversion does not open.
    WAVEFORMATEX mp3 = Compressed(WAVE_FORMAT_MPEGLAYER3, 1, 1, 0);
    CWaveSource s;
    // Opening has to succeed, so that the refusal is known to come from Prepare.
    ASSERT_TRUE(s.OpenBytes(Wave({Fmt(mp3, Bytes(12, 0)), Data(Bytes(500, 0x11))})));
    EXPECT_FALSE(s.Prepare());
}

}  // namespace
