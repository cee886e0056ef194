// Track files decoded through FFmpeg: sound at the rates recordings use comes out as stereo at the
// output rate, a header stating a rate no recording has ends the track at once instead of setting
// up a converter for it, and a damaged tag takes no memory for the length it states.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/CdTrackFile.h"
#include "platform/core/ByteOrder.h"
#include "tests/support/TempDir.h"

namespace tessel::test {
namespace {

// A 16-bit mono WAVE file of silence at the given rate.
std::vector<BYTE> MonoWave(DWORD rate, DWORD samples) {
    std::vector<BYTE> w(44 + 2 * samples, 0);
    std::memcpy(&w[0], "RIFF", 4);
    WriteLE32(&w[4], static_cast<DWORD>(w.size() - 8));
    std::memcpy(&w[8], "WAVEfmt ", 8);
    WriteLE32(&w[16], 16);
    WriteLE16(&w[20], 1);
    WriteLE16(&w[22], 1);
    WriteLE32(&w[24], rate);
    WriteLE32(&w[28], rate * 2);
    WriteLE16(&w[32], 2);
    WriteLE16(&w[34], 16);
    std::memcpy(&w[36], "data", 4);
    WriteLE32(&w[40], 2 * samples);
    return w;
}

struct RateCase {
    DWORD rate;
    bool decodes;
};

class CdTrackRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(CdTrackRates, DecodeOnlyAtRatesRecordingsUse) {
    const RateCase c = GetParam();
    TempDir dir;
    CCdTrackFile track;
    ASSERT_TRUE(track.Open(dir.write("track.wav", MonoWave(c.rate, c.rate / 10))));
    std::vector<std::int16_t> out;
    while (track.Next(out)) {
    }
    EXPECT_EQ(track.Failed(), !c.decodes);
    if (c.decodes) {
        // A tenth of a second at the output rate, in both channels.
        EXPECT_NEAR(static_cast<double>(out.size()), 2 * 2205, 64);
    } else {
        EXPECT_TRUE(out.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, CdTrackRates,
                         ::testing::Values(RateCase{8000, true}, RateCase{44100, true}, RateCase{384000, true},
                                           RateCase{384001, false}, RateCase{1000000, false}),
                         [](const auto& info) { return std::to_string(info.param.rate) + "Hz"; });

long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(CdTrackFile, ATagStatingAGigabyteTakesNoMemoryForIt) {
    // After the sound, an INFO list whose one tag states 1G and holds four bytes.
    std::vector<BYTE> wave = MonoWave(22050, 2205);
    const BYTE list[] = {'L', 'I', 'S', 'T', 0x10, 0, 0, 0x40, 'I', 'N', 'F', 'O',
                         'I', 'S', 'F', 'T', 0, 0, 0, 0x40, 't', 'e', 's', 't'};
    wave.insert(wave.end(), std::begin(list), std::end(list));
    WriteLE32(&wave[4], static_cast<DWORD>(wave.size() - 8));
    TempDir dir;
    const std::string path = dir.write("track.wav", wave);
    const long before = PeakResidentKb();
    CCdTrackFile track;
    ASSERT_TRUE(track.Open(path));
    std::vector<std::int16_t> out;
    while (track.Next(out)) {
    }
    EXPECT_FALSE(track.Failed());
    EXPECT_NEAR(static_cast<double>(out.size()), 2 * 2205, 64) << "the sound still plays";
    EXPECT_LT(PeakResidentKb() - before, 256 * 1024);
}

}  // namespace
}  // namespace tessel::test
