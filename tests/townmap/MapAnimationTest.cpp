// The turn and walk animations on the host's clock: frames and levels of the fade, the walker's
// feet, the last frame, the pace while skipping, the shutdown flag, nested animations and the
// area kept steady under a guide.
#include <gtest/gtest.h>

#include "tests/display/TestPicture.h"
#include "tests/townmap/MapHudPlayers.h"
#include "tests/townmap/MapPictureSet.h"
#include "townmap/MapGeometry.h"

using namespace tessel::test;

namespace {

// Ground at (10, 300) in both views: frame 0 before a turn, frame 2 after it.
constexpr POINT kGroundPoint{10, 300};
// The walker's cell centre.
constexpr POINT kWalkerPoint{320, 380};

class MapAnimation : public testing::Test {
protected:
    MapAnimation() {
        rig.LoadPictures();
        rig.Place("# . #\n# . #\n# . #\n# . #\n# . #\n", 1, 4, 0);
        map.DrawHud(MHT_REDRAW, 1);
        host.frames.clear();
    }
    BOOL TurnRight() {
        map.Turn(+1);
        map.m_nWalkFrame = (map.m_nWalkFrame + 2) % 4;
        return map.DrawHud(MHT_TURN, 1, 0, 1, 1);
    }
    BOOL StepForward() {
        EXPECT_TRUE(map.StepForward());
        return map.DrawHud(MHT_WALK, 1, -1, -1, -1);
    }
    // The fade level of loop frame k, 40 ms a frame.
    static int Level(int k, int duration) { return FadeLevel(static_cast<DWORD>(40 * k), static_cast<DWORD>(duration)); }

    DisplayFormatChoice format{Fmt::BGRX32};
    MapWalkRig rig;
    CMapWalk& map = rig.map;
    RecordingMapHost& host = rig.host;
};

COLORREF Mix(COLORREF a, COLORREF b, int level) {
    auto ch = [level](int x, int y) { return x + ((y - x) * level >> 8); };
    return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b)));
}

}  // namespace

TEST_F(MapAnimation, TurnFadesOverItsFramesAndEndsOnTheNewView) {
    std::vector<BOOL> busy;
    host.onPump = [&](int) { busy.push_back(map.m_bBusy && map.m_nAnimNesting == 1); };
    ASSERT_TRUE(TurnRight());
    // 333 ms at 40 ms a frame: frames at 0 to 320 ms, then the last one.
    ASSERT_EQ(host.frames.size(), 10u);
    EXPECT_EQ(busy, std::vector<BOOL>(9, TRUE));
    EXPECT_FALSE(map.m_bBusy);
    EXPECT_EQ(map.m_nAnimNesting, 0);
    for (int k = 0; k < 9; ++k) {
        const COLORREF expected = Mix(GroundColor(0), GroundColor(2), Level(k, 333));
        const COLORREF got = ColorAt(host.frames[static_cast<size_t>(k)], kGroundPoint.x, kGroundPoint.y);
        EXPECT_EQ(got, expected) << "frame " << k;
        EXPECT_EQ(ColorAt(host.frames[static_cast<size_t>(k)], kWalkerPoint.x, kWalkerPoint.y), WalkerColor(0, 0));
    }
    EXPECT_LT(Level(8, 333), 255);
    // The last frame is the new view itself, with the pad and the standing walker.
    const SurfacePtr& last = host.frames.back();
    EXPECT_EQ(ColorAt(last, kGroundPoint.x, kGroundPoint.y), GroundColor(2));
    for (int y = 0; y < 360; y += 7)
        for (int x = 0; x < 480; x += 7) ASSERT_EQ(ColorAt(last, x, y), ColorAt(map.m_pWorkSurface, x, y)) << x << "," << y;
    EXPECT_EQ(ColorAt(last, 552, 410), kPadColor);
    EXPECT_EQ(ColorAt(last, kWalkerPoint.x, kWalkerPoint.y), WalkerColor(0, 0));
    // The old and new views stay for the next animation.
    EXPECT_EQ(ColorAt(map.m_pOldView, kGroundPoint.x, kGroundPoint.y), GroundColor(0));
    EXPECT_EQ(ColorAt(map.m_pNewView, kGroundPoint.x, kGroundPoint.y), GroundColor(2));
}

TEST_F(MapAnimation, WalkMovesTheFeetThenSettles) {
    for (int foot = 0; foot < 2; ++foot) {
        host.frames.clear();
        host.waits.clear();
        ASSERT_TRUE(StepForward());
        ASSERT_EQ(host.frames.size(), 10u);
        std::vector<int> columns;
        for (int k = 0; k < 9; ++k) {
            const int column = WalkerStepColumn(Level(k, 333), foot);
            columns.push_back(column);
            EXPECT_EQ(ColorAt(host.frames[static_cast<size_t>(k)], kWalkerPoint.x, kWalkerPoint.y), WalkerColor(column, 0));
        }
        EXPECT_EQ(columns.front(), 3 * foot + 1);
        EXPECT_EQ(columns.back(), 3 * foot + 3);
        EXPECT_EQ(host.waits, std::vector<DWORD>{55});
        EXPECT_EQ(ColorAt(host.frames.back(), kWalkerPoint.x, kWalkerPoint.y), WalkerColor(0, 0));
        EXPECT_EQ(ColorAt(host.frames.back(), kGroundPoint.x, kGroundPoint.y), GroundColor(foot + 1));
        EXPECT_EQ(map.m_nFoot, 1 - foot);
    }
}

TEST(MapAnimationFeet, ColumnsThroughOneStep) {
    struct Case {
        int level, foot, column;
    } cases[] = {{0, 0, 1}, {97, 0, 1}, {98, 0, 2}, {224, 0, 2}, {225, 0, 3}, {254, 0, 3}, {0, 1, 4}, {254, 1, 6}};
    for (const auto& c : cases) EXPECT_EQ(WalkerStepColumn(c.level, c.foot), c.column) << c.level;
    EXPECT_EQ(FadeLevel(0, 333), 0);
    EXPECT_EQ(FadeLevel(320, 333), 245);
    EXPECT_EQ(FadeLevel(332, 333), 254);
}

TEST_F(MapAnimation, SkippingTakesOneHundredMilliseconds) {
    map.m_nSpeedMul = 0;
    ASSERT_TRUE(TurnRight());
    EXPECT_EQ(host.frames.size(), 4u);  // 0, 40 and 80 ms, then the last
    EXPECT_EQ(ColorAt(host.frames[1], kGroundPoint.x, kGroundPoint.y), Mix(GroundColor(0), GroundColor(2), Level(1, 100)));
}

TEST_F(MapAnimation, ShutdownStopsTheLoopAtItsNextStep) {
    for (int type : {MHT_WALK, MHT_TURN}) {
        host.frames.clear();
        host.waits.clear();
        host.shutdown = FALSE;
        host.pumps = 0;
        host.onPump = [&](int n) {
            if (n == 2) host.shutdown = TRUE;
        };
        const int foot = map.m_nFoot;
        EXPECT_FALSE(type == MHT_TURN ? TurnRight() : StepForward());
        EXPECT_EQ(host.frames.size(), 1u) << type;
        EXPECT_EQ(host.pumps, 2);
        EXPECT_TRUE(host.waits.empty());
        EXPECT_EQ(map.m_nFoot, foot);
        EXPECT_FALSE(map.m_bBusy);
        EXPECT_EQ(map.m_nAnimNesting, 0);
    }
}

TEST_F(MapAnimation, AnAnimationInsideAnotherEndsIt) {
    int innerResult = -1;
    host.onPump = [&](int n) {
        if (n == 1) {
            map.Turn(+1);
            innerResult = map.DrawHud(MHT_TURN, 1);
        }
    };
    ASSERT_TRUE(TurnRight());
    EXPECT_EQ(innerResult, TRUE);
    // The inner animation's last frame (its loop never runs), then the outer's last; the outer's
    // frame 0, faded before the pump, is stale and not shown.
    EXPECT_EQ(host.pumps, 1);
    ASSERT_EQ(host.frames.size(), 2u);
    EXPECT_EQ(map.GetFacing(), 2);
    EXPECT_EQ(map.m_nAnimNesting, 0);
    EXPECT_FALSE(map.m_bBusy);
    for (const SurfacePtr& f : host.frames)
        EXPECT_EQ(ColorAt(f, kGroundPoint.x, kGroundPoint.y), ColorAt(map.m_pWorkSurface, kGroundPoint.x, kGroundPoint.y));
}

TEST_F(MapAnimation, RedrawInsideAnAnimationLeavesItRunningWithoutPlayerA) {
    FakeHudPlayer a(RECT{500, 40, 520, 60}, RGB(1, 200, 1)), b(RECT{20, 300, 40, 320}, RGB(200, 1, 1));
    map.m_pHudAnimA = &a;
    map.m_pHudAnimB = &b;
    map.m_strGuideName = "mapguide";
    map.ReloadGuide();
    map.m_nGuideEntry = 0;
    host.onPump = [&](int) { map.DrawHud(MHT_REDRAW, 1); };
    ASSERT_TRUE(TurnRight());
    EXPECT_EQ(host.pumps, 9);
    EXPECT_EQ(host.frames.size(), 19u);
    EXPECT_EQ(a.draws, 0);
    EXPECT_EQ(b.draws, 9);
}

TEST_F(MapAnimation, GuideKeepsPlayerAsAreaAsBeforeTheTurn) {
    // Player A's first frame lies over the ground, which the turn changes from frame 0 to 2.
    FakeHudPlayer a(RECT{500, 300, 560, 360}, RGB(1, 200, 1));
    map.m_pHudAnimA = &a;
    map.m_nGuideEntry = 0;
    ASSERT_TRUE(TurnRight());
    ASSERT_EQ(host.frames.size(), 10u);
    for (int k = 1; k < 9; ++k) {
        const SurfacePtr& f = host.frames[static_cast<size_t>(k)];
        EXPECT_EQ(ColorAt(f, 530, 330), GroundColor(0)) << k;
        EXPECT_EQ(ColorAt(f, 490, 330), Mix(GroundColor(0), GroundColor(2), Level(k, 333))) << k;
    }
    EXPECT_EQ(ColorAt(host.frames.back(), 530, 330), GroundColor(2));
    // Without a guide entry the area fades with the rest.
    host.frames.clear();
    map.m_nGuideEntry = -1;
    TurnRight();
    EXPECT_NE(ColorAt(host.frames[4], 530, 330), GroundColor(2));
    EXPECT_NE(ColorAt(host.frames[4], 530, 330), GroundColor(0));
}
