// The movie player on AVI files made by ffmpeg: pictures shown at their times by the sound played
// so far (or the clock), the movie's sound in the mix, its end, damaged and missing files, and a
// stop that leaves nothing running.
#include <filesystem>
#include <fstream>

#include "platform/video/MoviePlayer.h"
#include "tests/platform/video/VideoTestSupport.h"

namespace tessel::test {
namespace {

// The name becomes the last part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct CodecCase {
    const char* name;
    TestMovie movie;
};

// Fields not set here keep the defaults of TestMovie. A null audio makes a movie without sound,
// which the test below also reads as the sign to expect silence.
TestMovie With(const char* video, const char* options, const char* audio, int width, int height, int channels = 1) {
    TestMovie m;
    m.video = video;
    m.videoOptions = options;
    m.audio = audio;
    m.width = width;
    m.height = height;
    m.channels = channels;
    return m;
}

// The picture sizes differ on purpose: the smallest, 160 by 120, has to be scaled four times to
// fill the 640 by 480 window.
const CodecCase kCodecs[] = {
    {"CinepakSmallMsAdpcm", With("cinepak", "", "adpcm_ms", 160, 120)},
    {"MsVideo1Pcm", With("msvideo1", "", "pcm_s16le", 320, 240)},
    {"MjpegPcmStereo", With("mjpeg", "-q:v 3", "pcm_s16le", 320, 240, 2)},
    {"Mpeg4XvidPcm", With("mpeg4", "-vtag XVID", "pcm_s16le", 640, 480)},
    {"Mpeg4XvidMsAdpcm", With("mpeg4", "-vtag XVID", "adpcm_ms", 320, 240)},
    {"MjpegWithoutSound", With("mjpeg", "", nullptr, 320, 240)},
};

// VideoTest is a plain fixture, so the parameter comes in through the second base class.
class MovieCodecs : public VideoTest, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(MovieCodecs, ShowsEachHalfAtItsTimeWithItsSoundAndEnds) {
    const TestMovie& m = GetParam().movie;
    const std::string path = Movie("movie.amd", m);
    if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
    CMoviePlayer player;
    ASSERT_TRUE(player.Open(path));
    EXPECT_NEAR(player.DurationMs(), 2000, 150);
    int ends = 0;
    bool ok = false;
    ASSERT_TRUE(player.Play(window.GetSafeHwnd(), [&](bool r) { ++ends, ok = r; }));

    // The movie is red in its first second and blue in its second; the pixels are read at 0.5 s
    // and 1.5 s, far from the change.
    RunFor(500);
    EXPECT_TRUE(IsRed(320, 240)) << std::hex << Pixel(320, 240);
    EXPECT_TRUE(IsRed(5, 5) && IsRed(634, 474)) << "the picture fills the window";
    RunFor(1000);
    EXPECT_TRUE(IsBlue(320, 240)) << std::hex << Pixel(320, 240);
    EXPECT_EQ(ends, 0);
    // Taken at 1.5 s, so it holds about 33000 frames, all from before the end. The stretch
    // measured below, frames 4410 to 26460 (0.2 s to 1.2 s), lies wholly inside.
    const auto mix = TakeAudioCapture();
    // Reaches 2.2 s, past the end, which must be told exactly once.
    RunFor(700);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.PositionMs(), player.DurationMs());

    const MovieStats stats = player.Stats();
    EXPECT_EQ(stats.dropped, 0);
    // The movie has 20 pictures; one may go unshown, though none may count as dropped.
    EXPECT_GE(stats.presented, 19);
    if (m.audio) {
        // The tone plays through the mix while the pictures are shown, at its own pitch.
        const Tone t = Measure(mix, 4410, 22050);
        EXPECT_GT(t.rms, 1000);
        EXPECT_NEAR(t.hz, 440, 10);
        EXPECT_LE(stats.maxDriftMs, 2.0);
    } else {
        // Without a sound stream the player must add nothing to the mix.
        EXPECT_LT(Measure(mix, 0, 22050).rms, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Avi, MovieCodecs, ::testing::ValuesIn(kCodecs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoTest, TheEndComesWhenTheLastPictureAndSoundHavePlayed) {
    const std::string path = Movie("movie.amd");
    if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
    CMoviePlayer player;
    ASSERT_TRUE(player.Open(path));
    // Stays 0 if the end is never told, and the lower bound below then fails.
    DWORD endedAt = 0;
    const DWORD start = GetTickCount();
    ASSERT_TRUE(player.Play(window.GetSafeHwnd(), [&](bool) { endedAt = GetTickCount() - start; }));
    RunFor(3000);
    EXPECT_GE(endedAt, 2000u);
    // Time is virtual and RunFor moves it in steps of at most 10 ms, so the end may come two steps
    // late at most, whatever the speed of the machine.
    EXPECT_LE(endedAt, 2020u);
}

TEST_F(VideoTest, APictureAtAnotherPlaceIsScaledToItAndCut) {
    const std::string path = Movie("movie.amd");
    if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
    CMoviePlayer player;
    ASSERT_TRUE(player.Open(path));
    // The rectangle begins at 500,400 and reaches past the right and bottom edges of the window.
    // Pixel 639,479 is therefore the last one visible, while 499 and 399 lie one pixel outside on
    // the left and at the top.
    player.SetDestination(RECT{500, 400, 700, 550});
    ASSERT_TRUE(player.Play(window.GetSafeHwnd(), nullptr));
    RunFor(300);
    EXPECT_TRUE(IsRed(501, 401));
    EXPECT_TRUE(IsRed(639, 479));
    EXPECT_TRUE(IsBlack(499, 420));
    EXPECT_TRUE(IsBlack(520, 399));
}

TEST_F(VideoTest, ATruncatedFilePlaysWhatItHoldsAndEnds) {
    const std::string path = Movie("movie.amd");
    if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
    // Keeps 60 percent of the bytes. An AVI file has its index behind the pictures and sound, so
    // the player has to open and play this one without it.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) * 6 / 10);
    CMoviePlayer player;
    ASSERT_TRUE(player.Open(path));
    int ends = 0;
    ASSERT_TRUE(player.Play(window.GetSafeHwnd(), [&](bool) { ++ends; }));
    RunFor(300);
    EXPECT_TRUE(IsRed(320, 240));
    // Runs to 3.3 s, well past the full length, so that a second end would be counted too.
    RunFor(3000);
    EXPECT_EQ(ends, 1);
    EXPECT_GT(player.Stats().presented, 5);
}

TEST_F(VideoTest, EmptyMissingAndForeignFilesDoNotOpen) {
    CMoviePlayer player;
    EXPECT_FALSE(player.Open(dir.write("empty.amd", std::string())));
    EXPECT_FALSE(player.Open(dir.file("missing.amd")));
    // The text has the right marks at the start of an AVI file, "RIFF" at byte 0 and "AVI " at
    // byte 8, so a check of these alone would let it through.
    EXPECT_FALSE(player.Open(dir.write("text.amd", std::string("RIFF....AVI LIST not really a movie"))));
    EXPECT_FALSE(player.IsOpen());
    // After the failed opens the player holds no movie, and a play must be refused.
    EXPECT_FALSE(player.Play(window.GetSafeHwnd(), nullptr));
    if (!HaveFfmpeg()) return;
    // A name is a file name, whatever protocol it looks like; a colon in it is fine.
    const std::string movie = Movie("a:b.amd");
    // FFmpeg by itself would read this as its concat protocol and join the two movies; taken as a
    // plain file name it names nothing.
    EXPECT_FALSE(player.Open("concat:" + movie + "|" + movie));
    EXPECT_TRUE(player.Open(movie));
    // Another container under the movie extension is not read.
    ASSERT_TRUE(RunQuietly("ffmpeg -v error -y -f lavfi -i color=c=red:s=64x48:d=1 -c:v mpeg4 -f matroska '" +
                           dir.file("mkv.amd") + "'"));
    // The pictures are MPEG-4, which the player shows from an AVI file, so it is the container
    // that gets this one refused.
    EXPECT_FALSE(player.Open(dir.file("mkv.amd")));
}

TEST_F(VideoTest, AStopLeavesNothingRunningAndNoEndToCome) {
    const std::string path = Movie("movie.amd");
    if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
    CMoviePlayer player;
    ASSERT_TRUE(player.Open(path));
    int ends = 0;
    ASSERT_TRUE(player.Play(window.GetSafeHwnd(), [&](bool) { ++ends; }));
    RunFor(300);
    player.Stop();
    // Counted after the stop, so that the comparison covers only what is presented later.
    const int presents = headless->PresentCount();
    // Drops the sound played before the stop; what is measured below comes from after it.
    TakeAudioCapture();
    RunFor(3000);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(headless->PresentCount(), presents);
    EXPECT_LT(Measure(TakeAudioCapture(), 0, 22050).rms, 1.0) << "the movie's sound stopped with it";
    EXPECT_FALSE(player.IsPlaying());

    // It plays again from the start.
    ASSERT_TRUE(player.Play(window.GetSafeHwnd(), [&](bool) { ++ends; }));
    // The end comes only if the movie runs its whole two seconds again; resumed or not, the
    // stopped play must add no end of its own, so the count is 1.
    RunFor(2100);
    EXPECT_EQ(ends, 1);
}

// A second of pictures with three seconds of MPEG sound (which states its length in the file).
std::string LongSoundMovie(const TempDir& dir) {
    const std::string path = dir.file("long sound.amd");
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // nothing.
    EXPECT_TRUE(RunQuietly("ffmpeg -v error -y -f lavfi -i color=c=red:s=64x48:r=10:d=1 -f lavfi -i "
                           "sine=f=440:r=22050:d=3 -c:v mjpeg -c:a mp2 -f avi '" + path + "'"));
    return path;
}

TEST_F(VideoTest, TheLengthIsThatOfTheLongestStream) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    CMoviePlayer player;
    ASSERT_TRUE(player.Open(LongSoundMovie(dir)));
    // The pictures last one second and the sound three, so a length taken from the pictures would
    // be near 1000.
    EXPECT_NEAR(player.DurationMs(), 3000, 100);
}

TEST_F(VideoTest, SoundWhoseChannelsTheHeaderLeavesOutIsFoundInTheStream) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string path = LongSoundMovie(dir);
    // The channel count of the sound's format (after its tag in the second stream format chunk) cleared.
    std::vector<unsigned char> bytes = readFileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    // The first "strf" chunk belongs to the pictures; the search goes on 4 bytes after it to find
    // the one of the sound.
    const size_t format = text.find("strf", text.find("strf") + 4);
    ASSERT_NE(format, std::string::npos);
    // From the chunk's start come 4 bytes of name, 4 of size and 2 of format tag, so the 16-bit
    // channel count lies at bytes 10 and 11.
    bytes[format + 10] = bytes[format + 11] = 0;
    MovieDecodeCount n;
    ASSERT_TRUE(DecodeMovieFile(dir.write("no channels.amd", bytes), 64, 48, &n));
    EXPECT_EQ(n.frames, 10);
    // Three seconds at the output rate are 66150 frames; the margin of 1500 is about 68 ms.
    EXPECT_NEAR(static_cast<double>(n.soundFrames), 3.0 * kAudioOutputRate, 1500);
}

TEST_F(VideoTest, TheDecodeOfAWholeFileCountsEveryPictureAndSound) {
    const std::string path = Movie("movie.amd");
    if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
    MovieDecodeCount n;
    ASSERT_TRUE(DecodeMovieFile(path, 640, 480, &n));
    EXPECT_EQ(n.frames, 20);
    // Two seconds at 22050 frames a second; the file is decoded without being played, so no clock
    // or window takes part.
    EXPECT_NEAR(static_cast<double>(n.soundFrames), 44100, 64);
}

}  // namespace
}  // namespace tessel::test
