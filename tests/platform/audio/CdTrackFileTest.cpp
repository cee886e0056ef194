// Track files decoded through FFmpeg: sound at the rates recordings use comes out as stereo at the
// output rate, and a header stating a rate no recording has ends the track at once instead of
// setting up a converter for it.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tessel::test
