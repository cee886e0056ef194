/*
 * Steps an animation player through small hand-made ASQ files and checks the frame times it
 * reports, the pixels it draws and what it keeps when a load fails. The fixture packs the files
 * and their sheet into the archives of a test host, from which Load fills a player. The loop frame
 * decides what follows the last frame: when it is the last frame itself playback ends there,
 * otherwise stepping goes on from it. Drawing needs m_bPlaying, which the tests set by hand;
 * stepping does not.
 */
#include <gtest/gtest.h>

#include <climits>

#include "scene/AsqPlayer.h"
#include "scene/SceneMessages.h"
#include "tests/scene/SceneFixture.h"
#include "tests/support/MessageBoxRecorder.h"

using namespace tessel::test;

namespace {

// A sheet of four 10 x 10 cells: red, blue, green (the key) and white.
Painter Sheet() {
    // The colour depends on x alone, and x / 10 indexes four entries, so an image painted with
    // this may be at most 40 pixels wide.
    return [](int x, int) {
        static const COLORREF cells[] = {RGB(255, 0, 0), RGB(0, 0, 255), kGreen, RGB(255, 255, 255)};
        return cells[x / 10];
    };
}

// The files differ in what their tests turn on. once.asq and single.asq loop to their last frame,
// repeat.asq and equal.asq go back from a later frame to frame 0, and tail.asq goes back to frame
// 2.
class AsqPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        // 32-bit pixels hold eight bits a channel, so drawn pixels can be compared with exact RGB
        // values.
        UseSceneFormat(Fmt::BGRX32);
        host.Open({{"cells.gps", GpsOf(40, 10, Sheet())}},
                  {
                      {"once.asq", AsqOf("cells", {Frame(0, 0, 10, 10, 0, 0, 1), Frame(10, 0, 20, 10, 5, 5, 3),
                                                   Frame(20, 0, 30, 10, 0, 0, 60)}, 2)},
                      {"repeat.asq", AsqOf("cells", {Frame(0, 0, 10, 10, 0, 0, 1), Frame(0, 0, 10, 10, 0, 0, 2),
                                                     Frame(0, 0, 10, 10, 0, 0, 3)}, 0)},
                      {"tail.asq", AsqOf("cells", {Frame(0, 0, 1, 1, 0, 0, 1), Frame(0, 0, 1, 1, 0, 0, 2),
                                                   Frame(0, 0, 1, 1, 0, 0, 3), Frame(0, 0, 1, 1, 0, 0, 6)}, 2)},
                      {"single.asq", AsqOf("cells", {Frame(0, 0, 10, 10, 0, 0, 2)}, 0)},
                      {"equal.asq", AsqOf("cells", {Frame(0, 0, 10, 10, 0, 0, 2), Frame(10, 0, 20, 10, 0, 0, 2),
                                                    Frame(0, 0, 10, 10, 0, 0, 5)}, 0)},
                      {"keyed.asq", AsqOf("cells", {Frame(10, 0, 40, 10, 3, 4, 1)}, 0)},
                      {"nosheet.asq", AsqOf("nothere", {Frame(0, 0, 10, 10, 0, 0, 1)}, 0)},
                      {"broken.asq", Cut(AsqOf("cells", {Frame(0, 0, 10, 10, 0, 0, 1)}, 0), 40)},
                  });
    }
    // Cut to 40 bytes, broken.asq keeps its 32-byte header and 8 bytes of its only record, so
    // parsing fails after the frame table is made.
    static std::vector<BYTE> Cut(std::vector<BYTE> v, size_t n) {
        v.resize(n);
        return v;
    }
    bool Load(CAsqPlayer& p, const char* name) { return p.Load(name, host.AnimArchive(), host.ImageArchive()); }
    // Collects what n steps return: the time of the frame stepped to, or kUnchanged or kEnded in
    // its place.
    std::vector<int> Ticks(CAsqPlayer& p, int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.push_back(p.NextFrame());
        return out;
    }

    TestSceneHost host;
};

}  // namespace

TEST(AsqFrameTime, SixtiethsToMilliseconds) {
    // Milliseconds are duration * 1000 / 60, rounded down: 2 gives 33. Negative durations count as
    // 0, and 200000000 would give 3333333333, past INT_MAX, so it is held at INT_MAX.
    const std::pair<int, int> table[] = {{0, 0},   {1, 16},   {2, 33},        {3, 50},     {6, 100},
                                         {60, 1000}, {-5, 0}, {INT_MIN, 0}, {200000000, INT_MAX}};
    for (auto [duration, ms] : table) EXPECT_EQ(AsqFrameTime(duration), ms) << duration;
}

TEST_F(AsqPlayerTest, PlayOnceStopsOnTheLastFrame) {
    CAsqPlayer p;
    ASSERT_TRUE(Load(p, "once.asq"));
    EXPECT_FALSE(p.m_bPlaying);
    p.m_bPlaying = TRUE;
    // NextFrame moves on before it answers, so the time of frame 0 has to be asked for here.
    EXPECT_EQ(p.GetFrameTime(), 16);
    // Durations 3 and 60 give 50 and 1000; the third step finds the loop frame equal to the last
    // one, stays on frame 2 and clears m_bPlaying.
    EXPECT_EQ(Ticks(p, 3), (std::vector<int>{50, 1000, CAsqPlayer::kEnded}));
    EXPECT_EQ(p.m_nFrame, 2);
    EXPECT_FALSE(p.m_bPlaying);
}

TEST_F(AsqPlayerTest, LoopFramesAndEqualTimes) {
    CAsqPlayer repeat, tail, single, equal;
    ASSERT_TRUE(Load(repeat, "repeat.asq"));
    // The step after frame 2 returns to frame 0 and its 16 ms. The player was never set playing,
    // yet it advances.
    EXPECT_EQ(Ticks(repeat, 4), (std::vector<int>{33, 50, 16, 33}));
    ASSERT_TRUE(Load(tail, "tail.asq"));
    // Frames 1, 2 and 3 run once, then 2 and 3 alternate: 50, 100, 50.
    EXPECT_EQ(Ticks(tail, 6), (std::vector<int>{33, 50, 100, 50, 100, 50}));
    ASSERT_TRUE(Load(single, "single.asq"));
    single.m_bPlaying = TRUE;
    EXPECT_EQ(single.NextFrame(), CAsqPlayer::kEnded);
    EXPECT_FALSE(single.m_bPlaying);
    ASSERT_TRUE(Load(equal, "equal.asq"));
    // Frames 0 and 1 both last 33 ms, so the first step reports no change although the frame did
    // move; frame 2 lasts 5 * 1000 / 60 = 83.
    EXPECT_EQ(Ticks(equal, 3), (std::vector<int>{CAsqPlayer::kUnchanged, 83, 33}));
    // Rewind gives the time itself, even when the player already stands on frame 0.
    EXPECT_EQ(equal.Rewind(), 33);
    EXPECT_EQ(equal.m_nFrame, 0);
}

TEST_F(AsqPlayerTest, WithoutFramesNothingMoves) {
    CAsqPlayer p;
    // Values no empty player would reach by itself, so that any reset by the calls below would
    // show.
    p.m_nFrame = 3;
    p.m_bPlaying = TRUE;
    EXPECT_EQ(p.NextFrame(), -1);
    EXPECT_EQ(p.Rewind(), -1);
    EXPECT_EQ(p.GetFrameTime(), -1);
    EXPECT_EQ(p.GetFrameTime(0), -1);
    EXPECT_EQ(p.m_nFrame, 3);
    EXPECT_TRUE(p.m_bPlaying);
    EXPECT_EQ(p.GetFrameRect(), RECT{});
}

TEST_F(AsqPlayerTest, DrawsTheKeyedFrameAtItsOffset) {
    CAsqPlayer p;
    ASSERT_TRUE(Load(p, "keyed.asq"));
    SurfacePtr target;
    ASSERT_EQ(CreateOffscreenSurface(&target, 64, 32), DD_OK);
    FillSurface(target, RGB(9, 9, 9));
    EXPECT_EQ(p.Draw(target, 10, 10), RECT{});  // stopped
    EXPECT_EQ(PixelAt(target, 13, 14), RGB(9, 9, 9));

    p.m_bPlaying = TRUE;
    // The frame is 30 x 10 and is placed by its own offset (3, 4); Draw then adds the position it
    // is given, so (10, 10) puts it at (13, 14).
    EXPECT_EQ(p.GetFrameRect(), (RECT{3, 4, 33, 14}));
    EXPECT_EQ(p.Draw(target, 10, 10), (RECT{13, 14, 43, 24}));
    // The source rectangle starts at sheet column 10, the blue cell.
    EXPECT_EQ(PixelAt(target, 13, 14), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(target, 24, 20), RGB(9, 9, 9));  // the green cell is keyed out
    EXPECT_EQ(PixelAt(target, 42, 23), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(target, 43, 23), RGB(9, 9, 9));

    // With 0 only the sheet goes: the player still counts as playing but has nothing to draw. With
    // 1 it is stopped too.
    p.ReleaseSurface(0);
    EXPECT_TRUE(p.m_bPlaying);
    EXPECT_TRUE(p.HasFrames());
    EXPECT_EQ(p.Draw(target, 0, 0), RECT{});
    p.ReleaseSurface(1);
    EXPECT_FALSE(p.m_bPlaying);
}

TEST_F(AsqPlayerTest, LoadFailures) {
    CAsqPlayer p;
    ASSERT_TRUE(Load(p, "once.asq"));
    // Playing on frame 1, so that the reset made by the failed load can be seen.
    p.m_bPlaying = TRUE;
    p.m_nFrame = 1;
    {
        MessageBoxRecorder boxes;
        EXPECT_FALSE(Load(p, "gone.asq"));
        EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(kMsgAsqEntryMissing) + "gone.asq"});
    }
    // A missing entry keeps frames and sheet; the player is stopped at frame 0.
    EXPECT_EQ(p.GetFrameCount(), 3);
    EXPECT_TRUE(p.HasSheet());
    EXPECT_EQ(p.m_nFrame, 0);
    EXPECT_FALSE(p.m_bPlaying);
    {
        MessageBoxRecorder boxes;
        EXPECT_FALSE(Load(p, "broken.asq"));
        EXPECT_EQ(boxes.texts(), std::vector<CString>{kMsgAsqOpenFailed});
    }
    // One that does not parse keeps the sheet and what was read: its header and its one record
    // in part; the player stays stopped at frame 0.
    EXPECT_TRUE(p.HasSheet());
    // The three slots of once.asq have given way to the one the broken file announced.
    EXPECT_EQ(p.GetFrameCount(), 1);
    EXPECT_EQ(p.File().FrameCount(), 1);
    EXPECT_EQ(p.GetLoopFrame(), 0);
    EXPECT_EQ(p.m_nFrame, 0);
    EXPECT_FALSE(p.m_bPlaying);
    {
        // A missing sheet image is the placeholder, not a failure.
        MessageBoxRecorder boxes;
        EXPECT_TRUE(Load(p, "nosheet.asq"));
        EXPECT_TRUE(boxes.texts().empty());
        // The sheet of cells.gps is 40 wide, so this width shows that the old one was replaced.
        EXPECT_EQ(p.Sheet()->Width(), 640);
        EXPECT_EQ(p.GetSheetName(), CString("nothere"));
    }
    p.Clear();
    EXPECT_FALSE(p.HasSheet());
    EXPECT_FALSE(p.HasFrames());
    EXPECT_EQ(p.GetLoopFrame(), 0);
}
