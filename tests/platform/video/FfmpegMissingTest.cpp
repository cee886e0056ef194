// FFmpeg's libraries, opened on first use, each in turn made to count as missing: the readers that
// need it behave as without a decoder (nothing opens, nothing crashes), the rest work on, and all
// of it works again once the library is back.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioTestHooks.h"
#include "platform/audio/CdTrackFile.h"
#include "platform/audio/WaveDecoder.h"
#include "platform/video/MoviePlayer.h"
#include "tests/support/MovieFiles.h"
#include "tests/support/TempDir.h"

namespace tessel::test {
namespace {

// A "fmt " chunk of one channel at 8000 Hz.
std::vector<BYTE> FormatChunk(WORD tag, WORD blockAlign, WORD bits, std::vector<BYTE> extra = {}) {
    WAVEFORMATEX f{};
    f.wFormatTag = tag;
    f.nChannels = 1;
    f.nSamplesPerSec = 8000;
    f.nAvgBytesPerSec = 8000;
    f.nBlockAlign = blockAlign;
    f.wBitsPerSample = bits;
    f.cbSize = static_cast<WORD>(extra.size());
    std::vector<BYTE> chunk(kWaveFormatSize);
    WriteWaveFormat(f, chunk.data());
    chunk.insert(chunk.end(), extra.begin(), extra.end());
    return chunk;
}

// The formats that go through libavcodec and need no data to open.
const std::vector<std::vector<BYTE>> kLibavFormats = {
    FormatChunk(WAVE_FORMAT_ALAW, 1, 8),
    FormatChunk(WAVE_FORMAT_MULAW, 1, 8),
    FormatChunk(WAVE_FORMAT_GSM610, 65, 0, {0x40, 0x01}),
};

int DecodersOpened() {
    int n = 0;
    for (const auto& fmt : kLibavFormats) n += OpenWaveDecoder(fmt.data(), fmt.size(), nullptr, 0) != nullptr;
    return n;
}

bool ImaAdpcmDecodes() {
    const auto fmt = FormatChunk(WAVE_FORMAT_DVI_ADPCM, 256, 4, {0xF9, 0x01});
    const std::vector<BYTE> block(256, 0);
    auto decoder = OpenWaveDecoder(fmt.data(), fmt.size(), block.data(), block.size());
    std::vector<BYTE> pcm(2 * 505);
    return decoder && decoder->Decode(block.data(), block.size(), pcm.data(), pcm.size()) == pcm.size();
}

struct MissingCase {
    const char* library;
    bool soundsDecode;  // the WAVE decoders need libavutil and libavcodec only
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.library; }

const MissingCase kMissing[] = {
    {"libavutil", false}, {"libavcodec", false}, {"libavformat", true}, {"libswresample", true}, {"libswscale", true},
};

class FfmpegMissing : public ::testing::TestWithParam<MissingCase> {
protected:
    void SetUp() override {
        if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
        track = dir.file("track02.wav");
        movie = dir.file("opening.amd");
        ASSERT_TRUE(MakeCdTrack(track, 440, 1));
        ASSERT_TRUE(MakeTestMovie(movie));
    }
    void TearDown() override { SimulateMissingFfmpegLibrary(nullptr); }

    bool TrackOpens() {
        CCdTrackFile file;
        std::vector<std::int16_t> out;
        return file.Open(track) && file.Next(out) && !out.empty();
    }
    bool MovieOpens() {
        CMoviePlayer player;
        MovieDecodeCount n;
        return player.Open(movie) && DecodeMovieFile(movie, 64, 48, &n) && n.frames > 0;
    }

    TempDir dir;
    std::string track, movie;
};

TEST_P(FfmpegMissing, OnlyWhatNeedsTheLibraryActsAsWithoutADecoder) {
    // Loaded first, so that what was loaded before does not count either.
    ASSERT_EQ(DecodersOpened(), 3);
    ASSERT_TRUE(TrackOpens());
    ASSERT_TRUE(MovieOpens());

    SimulateMissingFfmpegLibrary(GetParam().library);
    EXPECT_EQ(DecodersOpened(), GetParam().soundsDecode ? 3 : 0);
    EXPECT_FALSE(TrackOpens());
    EXPECT_FALSE(MovieOpens());
    EXPECT_TRUE(ImaAdpcmDecodes()) << "the ADPCM decoders are our own";

    SimulateMissingFfmpegLibrary(nullptr);
    EXPECT_EQ(DecodersOpened(), 3);
    EXPECT_TRUE(TrackOpens());
    EXPECT_TRUE(MovieOpens());
}

INSTANTIATE_TEST_SUITE_P(Libraries, FfmpegMissing, ::testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.library); });

}  // namespace
}  // namespace tessel::test
