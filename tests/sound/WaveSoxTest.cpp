// Files made by sox in every encoding the engine converts, at three rates, mono and stereo,
// decoded by our reader and compared with sox's own decoding of the same file; MPEG layer 3 made by
// ffmpeg, compared with its source within a tolerance once the encoder's delay is aligned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "sound/WaveSource.h"
#include "tests/sound/SoundFixtures.h"

namespace {

using namespace tessel::test;

struct Encoding {
    const char* name;
    const char* soxOptions;  // how sox writes it
    const char* rawOptions;  // how sox decodes it to what the engine delivers
    bool stereo;
};

const Encoding kEncodings[] = {
    {"pcm16", "-e signed -b 16", "-e signed -b 16", true},
    {"pcm8", "-e unsigned -b 8", "-e unsigned -b 8", true},
    {"msadpcm", "-e ms-adpcm", "-e signed -b 16", true},
    {"imaadpcm", "-e ima-adpcm", "-e signed -b 16", true},
    {"gsm", "-e gsm-full-rate", "-e signed -b 16", false},
    {"alaw", "-e a-law", "-e signed -b 16", true},
    {"ulaw", "-e u-law", "-e signed -b 16", true},
};

struct Case {
    Encoding encoding;
    int rate;
    int channels;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Encoding& e : kEncodings)
        for (int rate : {11025, 22050, 44100})
            for (int channels : {1, 2})
                if (channels == 1 || e.stereo) cases.push_back({e, rate, channels});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.encoding.name) + "_" + std::to_string(info.param.rate) + "_" +
           (info.param.channels == 1 ? "mono" : "stereo");
}

// The whole sound as the engine's buffer gets it.
Bytes Decode(const Bytes& file, WAVEFORMATEX* format = nullptr) {
    CWaveSource s;
    if (!s.OpenBytes(file) || !s.Prepare()) return {};
    if (format) *format = *s.GetDstFormat();
    Bytes pcm(s.GetOutSize());
    s.Read(pcm.data(), static_cast<DWORD>(pcm.size()));
    return pcm;
}

class SoxDecode : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (!HaveSox()) GTEST_SKIP() << "sox is not installed (scripts/setup.sh installs it)";
    }
    TempDir dir;
};

TEST_P(SoxDecode, MatchesSoxSampleForSample) {
    const Case& c = GetParam();
    const std::string src = dir.file("src.wav"), enc = dir.file("enc.wav"), raw = dir.file("ref.raw");
    // Noise under a swept tone, loud enough to clip now and then: every code and step path.
    ASSERT_TRUE(RunQuietly("sox -R -n -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) + " -b 16 " + src +
                    " synth 1.3 pinknoise synth sine amod 3 gain -n -0.5"));
    ASSERT_TRUE(RunQuietly("sox -R " + src + " " + c.encoding.soxOptions + " " + enc));
    ASSERT_TRUE(RunQuietly("sox -R " + enc + " " + c.encoding.rawOptions + " -t raw " + raw));
    WAVEFORMATEX format;
    const Bytes ours = Decode(readFileBytes(enc), &format);
    const Bytes theirs = readFileBytes(raw);
    ASSERT_FALSE(ours.empty());
    EXPECT_EQ(format.nSamplesPerSec, static_cast<DWORD>(c.rate));
    EXPECT_EQ(format.nChannels, c.channels);
    ASSERT_EQ(ours.size(), theirs.size());
    size_t firstDifference = ours.size();
    for (size_t i = 0; i < ours.size() && firstDifference == ours.size(); ++i)
        if (ours[i] != theirs[i]) firstDifference = i;
    EXPECT_EQ(firstDifference, ours.size()) << "first different byte";
}

INSTANTIATE_TEST_SUITE_P(Encodings, SoxDecode, ::testing::ValuesIn(Cases()), CaseName);

std::vector<double> Samples16(const Bytes& b) {
    std::vector<double> s(b.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>(b[2 * i] | b[2 * i + 1] << 8);
    return s;
}

TEST(FfmpegDecode, Mp3IsCloseToItsSourceOnceTheDelayIsAligned) {
    if (!HaveSox() || !HaveFfmpeg()) GTEST_SKIP() << "sox or ffmpeg is not installed (scripts/setup.sh installs them)";
    if (!RunQuietly("ffmpeg -hide_banner -encoders | grep -q -E 'libmp3lame|libshine'"))
        GTEST_SKIP() << "this ffmpeg has no MPEG layer 3 encoder";
    TempDir dir;
    const std::string src = dir.file("src.wav"), enc = dir.file("mp3.wav");
    ASSERT_TRUE(RunQuietly("sox -R -n -r 22050 -c 1 -b 16 " + src + " synth 1.5 sine 440 synth sine amod 2 vol 0.5"));
    ASSERT_TRUE(RunQuietly("ffmpeg -y -i " + src + " -c:a libmp3lame -b:a 128k -f wav " + enc) ||
                RunQuietly("ffmpeg -y -i " + src + " -c:a libshine -b:a 128k -f wav " + enc));
    const Bytes file = readFileBytes(enc);
    ASSERT_GT(file.size(), 22u);
    ASSERT_EQ(ReadLE16(&file[20]), WAVE_FORMAT_MPEGLAYER3);

    WAVEFORMATEX format;
    const std::vector<double> ours = Samples16(Decode(file, &format));
    const Bytes sourceFile = readFileBytes(src);
    const std::vector<double> source = Samples16(Bytes(sourceFile.begin() + 44, sourceFile.end()));
    ASSERT_EQ(format.nSamplesPerSec, 22050u);
    ASSERT_GT(ours.size(), 22050u);
    // The encoder's delay: the lag that fits a stretch of the source best.
    const size_t from = 4000, length = 12000;
    size_t bestLag = 0;
    double bestError = 1e300;
    for (size_t lag = 0; lag < 4000 && from + lag + length <= ours.size(); ++lag) {
        double e = 0;
        for (size_t i = from; i < from + length; i += 4) e += (ours[i + lag] - source[i]) * (ours[i + lag] - source[i]);
        if (e < bestError) bestError = e, bestLag = lag;
    }
    double signal = 0, noise = 0;
    for (size_t i = from; i < from + length; ++i) {
        signal += source[i] * source[i];
        noise += (ours[i + bestLag] - source[i]) * (ours[i + bestLag] - source[i]);
    }
    // 128 kbit/s at 22050 Hz keeps the tone some 26 dB above the coding noise.
    EXPECT_GT(10 * std::log10(signal / noise), 20.0) << "delay " << bestLag << " samples";

    // ffmpeg's own decoding of the file: every frame there, in order.
    const std::string raw = dir.file("ffmpeg.raw");
    ASSERT_TRUE(RunQuietly("ffmpeg -y -i " + enc + " -f s16le " + raw));
    const std::vector<double> theirs = Samples16(readFileBytes(raw));
    ASSERT_EQ(ours.size(), theirs.size());
    double worst = 0;
    for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::fabs(ours[i] - theirs[i]));
    EXPECT_LE(worst, 1.0);
}

}  // namespace
