// The movie command on AVI files made by ffmpeg (headless, virtual clock): the script held while the
// movie plays, the engine's sound released and made again, the end by its notification, by the
// movie timer or by a click, notifications of other devices, failures, names that leave the data
// folder, and the second player on the filter graph.
#include <filesystem>

#include "display/view/Display.h"
#include "host/HostMessages.h"
#include "platform/audio/AudioTestHooks.h"
#include "platform/audio/CdDrive.h"
#include "script/ScriptLine.h"
#include "sound/AviPlayer.h"
#include "sound/view/Movie.h"
#include "sound/view/Sound.h"
#include "sound/view/SoundCommands.h"
#include "tests/platform/video/VideoTestSupport.h"
#include "tests/script/runloop/RunLoopFixture.h"
#include "tests/sound/SoundFixtures.h"

namespace tessel::test {
namespace {

// Runs scripts with the movie command and checks the state, the timers, the sound device and the
// pixels as virtual time passes. A movie puts the game in GS_MOVIE and holds the script; its end,
// by whichever way, closes the player, makes the sound device again and lets the script go on. The
// fixture makes the movie before each test: red at half a second, blue at one and a half, over
// after two. Times in the tests add up from the start of the script, including the milliseconds
// given to RunMovie.
class MovieCommands : public ScriptRun {
protected:
    void SetUp() override {
        if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
        std::filesystem::create_directories(dir.path() / "data");
        ASSERT_TRUE(MakeTestMovie(dir.file("data/opening.amd")));
    }
    void RunMovie(const std::string& text, DWORD ms = 20) { Run(text + kHalt, ms); }
    CSoundPart& Sound() { return view->m_sound; }
    // The frame is 640 pixels wide, stored row by row; the mask drops the top byte, which is no
    // part of the colour.
    std::uint32_t Pixel(int x, int y) const { return platform->headless->Frame()[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF; }
    bool IsRed() const { return NearColour(Pixel(320, 240), 0xFF0000); }
    bool IsBlue() const { return NearColour(Pixel(320, 240), 0x0000FF); }
    // Counts how often a named step was recorded by the platform, to show that something happened
    // once and not twice.
    int Steps(const char* step) const {
        int n = 0;
        for (const auto& s : platform->steps) n += s == step;
        return n;
    }
    // MM_MCINOTIFY carries the result code in wParam and the device id in lParam; the id is what
    // lets the view tell its movie's device from others.
    void Post(WPARAM code, MCIDEVICEID device) {
        PostMessage(view->GetSafeHwnd(), MM_MCINOTIFY, code, static_cast<LPARAM>(device));
    }
};

TEST_F(MovieCommands, TheMovieHoldsTheScriptWithoutTheEnginesSoundUntilItEnds) {
    WriteArchive(dir, "sound/03", {{"bgm01.wav", PcmWave(Bytes(44100))}});
    RunMovie("bgm \"bgm01\"\nmovie \"opening\"\n");
    EXPECT_EQ(g_nGameState, GS_MOVIE);
    EXPECT_FALSE(Sound().m_device.m_pDS) << "the engine's sound device is released";
    EXPECT_FALSE(Sound().m_bufBGM.m_pBuffer);
    EXPECT_TRUE(IsTimerRunning(TMR_MOVIE_POLL));
    EXPECT_TRUE(g_aviPlayer.m_bOpen);
    // 20 + 480 puts the clock at 500 ms, in the red part; the next second leads to 1500 ms, in the
    // blue one, and the last wait to 3100 ms, well past the end.
    RunFor(480);
    EXPECT_TRUE(IsRed());
    RunFor(1000);
    EXPECT_TRUE(IsBlue());
    EXPECT_EQ(g_nGameState, GS_MOVIE);
    RunFor(1600);
    EXPECT_TRUE(Halted());
    EXPECT_EQ(view->m_script.m_nPC, 2);
    EXPECT_FALSE(g_aviPlayer.m_bOpen);
    EXPECT_EQ(OpenMciDeviceCount(), 0);
    EXPECT_TRUE(Sound().m_device.m_pDS) << "made again";
    EXPECT_FALSE(Sound().IsBGMPlaying()) << "the music does not come back by itself";
    EXPECT_EQ(Sound().GetBGMName(), "bgm01");
    // The notification and the movie timer can both find the movie over, but it must be ended
    // once.
    EXPECT_EQ(Steps("EndMovie"), 1);
    EXPECT_TRUE(Boxes().empty());
    // The music command with the same name plays it again: the channel is not playing.
    CScriptLine bgm;
    bgm.m_astrArg.Set(0, "bgm01");
    // Called directly, since the script has halted and would not reach another command.
    CmdBGM(*view, bgm);
    EXPECT_TRUE(Sound().IsBGMPlaying());
}

TEST_F(MovieCommands, AMissingMovieHoldsTheScriptForAboutASecond) {
    RunMovie("movie \"nosuch\"\n");
    EXPECT_EQ(g_nGameState, GS_MOVIE);
    // 20 + 970 = 990 ms, still held; 20 ms more pass the one-second mark, where the movie timer
    // ends it.
    RunFor(970);
    EXPECT_EQ(g_nGameState, GS_MOVIE);
    RunFor(20);
    EXPECT_TRUE(Halted());
    EXPECT_TRUE(Sound().m_device.m_pDS);
    EXPECT_TRUE(Boxes().empty());
}

// The movie file itself is there, made by the fixture; only the library to read it is missing, and
// the hold is the same as for a missing file.
TEST_F(MovieCommands, WithoutFfmpegAMovieIsHeldForAboutASecondAsAMissingOne) {
    MissingFfmpegLibrary missing("libavformat");
    RunMovie("movie \"opening\"\n");
    EXPECT_EQ(g_nGameState, GS_MOVIE);
    RunFor(970);
    EXPECT_EQ(g_nGameState, GS_MOVIE);
    RunFor(20);
    EXPECT_TRUE(Halted());
    EXPECT_FALSE(g_aviPlayer.m_bOpen);
    EXPECT_TRUE(Sound().m_device.m_pDS);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MovieCommands, AClickEndsTheMovieAtOnce) {
    RunMovie("movie \"opening\"\n", 300);
    EXPECT_TRUE(IsRed());
    EndMovieAndResume(*view);
    // Checked without letting time pass, so the scene has to be presented within the call itself.
    EXPECT_EQ(Pixel(320, 240), 0u) << "the empty scene is shown again";
    const int presents = platform->headless->PresentCount();
    EXPECT_TRUE(Halted());
    EXPECT_FALSE(IsTimerRunning(TMR_MOVIE_POLL));
    EXPECT_TRUE(Sound().m_device.m_pDS);
    // Goes past the movie's natural end, so a timer or notification left behind would draw again
    // or advance the script a second time.
    RunFor(3000);
    EXPECT_EQ(platform->headless->PresentCount(), presents) << "nothing more is drawn";
    EXPECT_EQ(view->m_script.m_nPC, 1);
}

TEST_F(MovieCommands, TheSceneIsBackOnTheScreenAsTheMovieEnds) {
    // Also when a part of the screen was left to redraw during the movie (an animation frame, which
    // cannot be shown then): the whole scene comes back, not that part alone.
    for (bool partLeft : {false, true}) {
        SCOPED_TRACE(partLeft ? "a part left to redraw" : "nothing left to redraw");
        RunMovie("movie \"opening\"\n", 300);
        ASSERT_TRUE(IsRed());
        // The rectangle covers the point (10, 10) but not the other two checked below, so
        // redrawing only this part would leave the movie's picture at those.
        if (partLeft) PresentRect(*view, RECT{0, 0, 16, 16});
        RunFor(3000);
        ASSERT_TRUE(Halted());
        // The empty scene is black; the movie's last picture is gone.
        for (POINT p : {POINT{320, 240}, POINT{10, 10}, POINT{630, 470}}) EXPECT_EQ(Pixel(p.x, p.y), 0u);
        TearDown();
    }
}

TEST_F(MovieCommands, OnlyTheMoviesOwnDeviceEndsIt) {
    // The click on the first movie aborts its notification; the second movie starts at once and
    // must not be cut short by it, nor by a notification of some other device.
    RunMovie("movie \"opening\"\nmovie \"opening\"\n", 300);
    // Kept to show that the second movie gets a different id; with the same id, the aborted
    // notification of the first could not be told from its own.
    const MCIDEVICEID first = g_aviPlayer.m_nDeviceId;
    EndMovieAndResume(*view);
    EXPECT_EQ(g_nGameState, GS_MOVIE);
    // An id that belongs to no device of the movie, with the same code as the click's
    // notification.
    Post(MCI_NOTIFY_ABORTED, g_aviPlayer.m_nDeviceId + 100);
    // Still short of the second movie's two seconds, so only a wrong notification could have ended
    // it by now.
    RunFor(1500);
    EXPECT_EQ(g_nGameState, GS_MOVIE);
    EXPECT_NE(g_aviPlayer.m_nDeviceId, first);
    EXPECT_TRUE(g_aviPlayer.m_bOpen);
    // A failure of its own device ends it (at the next tick of the movie timer).
    Post(MCI_NOTIFY_FAILURE, g_aviPlayer.m_nDeviceId);
    RunFor(1000);
    EXPECT_TRUE(Halted());
}

TEST_F(MovieCommands, AStoppedCdPlayDoesNotEndTheMovie) {
    config.bCdAudio = 1;
    ASSERT_TRUE(MakeCdTrack(dir.file("cd/track02.wav"), 220, 10));
    // Stopping the CD aborts its pending play, and that notification reaches the view while the
    // movie is already running.
    RunMovie("cd_play 2\ncd_stop\nmovie \"opening\"\n", 300);
    EXPECT_EQ(g_nGameState, GS_MOVIE);
    RunFor(1500);
    EXPECT_EQ(g_nGameState, GS_MOVIE) << "the CD's aborted notification reached the view and was left alone";
    // The movie must still end by itself: 300 + 1500 + 1300 = 3100 ms.
    RunFor(1300);
    EXPECT_TRUE(Halted());
}

TEST_F(MovieCommands, CdAudioPlaysOnThroughTheMovie) {
    config.bCdAudio = 1;
    ASSERT_TRUE(MakeCdTrack(dir.file("cd/track02.wav"), 220, 10));
    TestMovie silent;
    // Without a sound track of its own, the movie leaves the CD's 220 Hz tone as the only thing to
    // measure.
    silent.audio = nullptr;
    ASSERT_TRUE(MakeTestMovie(dir.file("data/silent.amd"), silent));
    RunMovie("cd_play 2\nmovie \"silent\"\n", 300);
    ASSERT_EQ(g_nGameState, GS_MOVIE);
    // Brings the audio up to the present and throws it away, so that the measurement covers only
    // the second that follows, all of it during the movie.
    PullAudioToNow();
    TakeAudioCapture();
    RunFor(1000);
    PullAudioToNow();
    EXPECT_NEAR(Measure(TakeAudioCapture(), 0, 11025).hz, 220, 5);
}

TEST_F(MovieCommands, AMovieThatCannotStartEndsWithTheMovieTimer) {
    // The device opens but refuses to play.
    struct Refusing : CMciDevice {
        // Play is the only call that fails; the others succeed, so the movie gets as far as
        // starting.
        MCIERROR Play(DWORD, const MCI_PLAY_PARMS&) override { return MCIERR_HARDWARE; }
        MCIERROR Stop() override { return 0; }
        MCIERROR Set(DWORD, const MCI_SET_PARMS&) override { return 0; }
        MCIERROR Status(DWORD, MCI_STATUS_PARMS&) override { return 0; }
        MCIERROR Window(DWORD, const MCI_ANIM_WINDOW_PARMS&) override { return 0; }
        MCIERROR Put(DWORD, const MCI_ANIM_RECT_PARMS&) override { return 0; }
    };
    auto old = SetMciDeviceFactory("avivideo", [](const MCI_ANIM_OPEN_PARMS&, DWORD, std::unique_ptr<CMciDevice>* d) {
        *d = std::make_unique<Refusing>();
        return MCIERROR{0};
    });
    RunMovie("movie \"opening\"\n");
    // The device is closed at once after the refusal, but the script stays held until the movie
    // timer ticks.
    EXPECT_FALSE(g_aviPlayer.m_bOpen);
    EXPECT_EQ(OpenMciDeviceCount(), 0);
    RunFor(1000);
    // The real factory goes back before the last check, so later tests get the normal device.
    SetMciDeviceFactory("avivideo", std::move(old));
    EXPECT_TRUE(Halted()) << "no click needed";
}

TEST_F(MovieCommands, NamesThatLeaveTheDataFolderOpenNothing) {
    // A playable movie just outside the data folder: if a name got through, there would be a
    // picture to see.
    ASSERT_TRUE(MakeTestMovie(dir.file("outside.amd")));
    std::filesystem::create_directories(dir.path() / "data/sub");
    std::filesystem::copy_file(dir.file("data/opening.amd"), dir.file("data/sub/clip.amd"));
    const std::string outside = dir.file("outside");
    // "opening.amd" and a NUL: the file system would see data/opening.amd, not the name checked.
    for (const std::string& name : {std::string("..\\\\outside"), std::string("sub\\\\..\\\\..\\\\outside"), outside,
                                    std::string("C:outside"), std::string("opening.amd\\x00")}) {
        // Half a second is enough for a movie that opened to present its red frames, which the
        // count below would show.
        RunMovie("movie \"" + name + "\"\n", 500);
        // The view's first paint at most: no picture of a movie.
        EXPECT_LE(platform->headless->PresentCount(), 1) << name;
        EXPECT_FALSE(g_aviPlayer.m_bOpen) << name;
        TearDown();
    }
    // The counter-check: a backslash in the name is not refused in itself, only a path that leaves
    // the folder.
    RunMovie("movie \"sub\\\\clip\"\n", 500);
    EXPECT_TRUE(IsRed()) << "a sub-folder of the data folder is fine";
}

TEST_F(MovieCommands, ASoundDeviceThatCannotBeMadeAgainIsReported) {
    RunMovie("movie \"opening\"\n", 300);
    // Set only after the movie has started, so the creation that fails is the one at its end and
    // not the one at start-up.
    FailNextAudioDeviceCreations(1);
    EndMovieAndResume(*view);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], Sjis("DirectSoundの初期化に失敗しました。"));
    EXPECT_FALSE(Sound().m_device.m_pDS);
    EXPECT_TRUE(Halted()) << "the game goes on without sound";
}

TEST_F(MovieCommands, ClosingTheWindowDuringAMovieEndsItBeforeTheShutdown) {
    RunMovie("movie \"opening\"\n", 300);
    // The movie has to end after OnDestroy begins but before the rest of the shutdown, while the
    // view can still close the device.
    PostMessage(app->m_pMainWnd->GetSafeHwnd(), WM_CLOSE);
    RunFor(10);
    EXPECT_TRUE(InOrder(platform->steps, {"OnDestroy", "EndMovie", "RestoreFontSmoothing"}));
    EXPECT_EQ(OpenMciDeviceCount(), 0);
    EXPECT_EQ(g_aviPlayer.m_nDeviceId, 0u);
}

class MovieGraph : public MovieCommands {
protected:
    // Calls the second player's command directly on a script line of its own, with the name as its
    // first argument.
    void Play(const char* name) {
        CScriptLine line;
        line.m_astrArg.Set(0, name);
        CmdPlayMovieGraph(*view, line);
    }
};

TEST_F(MovieGraph, PlaysOverTheWholeWindowWithTheEnginesSoundAndEndsOnTheTimer) {
    // RunMovie appends another halt, so the script has two. It stands on the first while the movie
    // plays, and the end of the movie steps it to the second, which is why the program counter
    // ends at 1.
    RunMovie(kHalt);
    Play("opening");
    EXPECT_EQ(g_nGameState, GS_MOVIE);
    EXPECT_TRUE(Sound().m_device.m_pDS) << "the graph player keeps the engine's sound";
    // The duration is in units of 100 ns: 2000 ms x 10000 = 20,000,000, with 150 ms allowed either
    // way.
    EXPECT_NEAR(static_cast<double>(g_llMovieDuration), 2000 * 10000.0, 1500 * 1000.0);
    ASSERT_TRUE(g_pVideoWindow);
    // The video window passes its mouse and keyboard messages to the view, so that a click on the
    // movie still reaches the game.
    EXPECT_EQ(static_cast<CFilterGraph*>(g_pVideoWindow.get())->MessageDrain(), view->GetSafeHwnd());
    RunFor(480);
    // Opposite corners, since this player fills the whole window.
    EXPECT_TRUE(NearColour(Pixel(0, 0), 0xFF0000) && NearColour(Pixel(639, 479), 0xFF0000));
    RunFor(1000);
    EXPECT_TRUE(IsBlue());
    RunFor(700);
    EXPECT_EQ(g_nGameState, GS_RUN);
    EXPECT_FALSE(g_pGraph || g_pMediaControl || g_pMediaEvent || g_pVideoWindow || g_pMediaSeeking);
    EXPECT_FALSE(IsTimerRunning(TMR_GRAPH_POLL));
    EXPECT_TRUE(Halted());
    EXPECT_EQ(view->m_script.m_nPC, 1);
}

TEST_F(MovieGraph, TheCompleteEventEndsItThroughTheNotification) {
    RunMovie(kHalt);
    Play("opening");
    // With the poll stopped, only the graph's own event can end the movie.
    StopTimer(*view, TMR_GRAPH_POLL);
    // From here on the graph posts WM_GRAPHNOTIFY to the view when it has an event, completion
    // among them.
    g_pMediaEvent->SetNotifyWindow(view->GetSafeHwnd(), WM_GRAPHNOTIFY, 0);
    RunFor(1500);
    EXPECT_EQ(g_nGameState, GS_MOVIE);
    RunFor(700);
    EXPECT_EQ(g_nGameState, GS_RUN);
    EXPECT_FALSE(g_pGraph);
    EXPECT_EQ(view->m_script.m_nPC, 1);
}

TEST_F(MovieGraph, AMissingMovieEndsAtTheFirstPoll) {
    RunMovie(kHalt);
    Play("nosuch");
    // With no duration the first poll already counts the movie as over, so the script is held for
    // about a tenth of a second and not for ever.
    EXPECT_EQ(g_llMovieDuration, 0);
    RunFor(110);
    EXPECT_EQ(g_nGameState, GS_RUN);
    EXPECT_EQ(view->m_script.m_nPC, 1);
}

}  // namespace
}  // namespace tessel::test
