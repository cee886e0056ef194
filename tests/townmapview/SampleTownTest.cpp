// The sample game's town map: the game run headless with a start script that goes to the town at
// once (in the game the closing choice leads there), then the town's main road by the walk's input.
#include "tests/host/SampleScripts.h"
#include "tests/townmapview/TownMapFixture.h"

#include <filesystem>

#include "host/EngineGlobals.h"
#include "script/view/Queries.h"
#include "townmap/MapMessages.h"

namespace tessel::test {
namespace {

class SampleTown : public TownMapTest {
protected:
    void SetUp() override {
        std::filesystem::copy(TESSEL_SAMPLE_GAME, dir.path(), std::filesystem::copy_options::recursive);
        StartSampleAt(dir, TESSEL_SAMPLE_SCRIPTS, "town");
        platform = std::make_unique<PlatformForTest>(dir);
        ASSERT_TRUE(LaunchEngine(dir, "test_sampletown", app));
        v = app->GetEngineView();
        for (int i = 0; i < 60 && g_nGameState != GS_MAP_WALK; ++i) RunFor(1000);
        ASSERT_EQ(g_nGameState, GS_MAP_WALK);
    }
    void Key(UINT vk) { MapKeyDown(*v, vk); }
};

TEST_F(SampleTown, WalksTheMainRoad) {
    // The town's start: the gauge set, clamped and read back, the arrow east, the walker placed.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Map().m_strMapName, CString("town"));
    EXPECT_EQ(Map().m_nBarValue, 85);
    EXPECT_EQ(Var("A"), 85);
    EXPECT_EQ(Map().m_nArrowTarget, 1);
    EXPECT_EQ(Map().m_nX, 3);
    EXPECT_EQ(Map().m_nY, 3);
    HoldSkipKey();

    // The corridor's middle cell: the shop, then sub-screen B, then (turned on) the animation
    // and the pop-up, then the "Mode adv" box and the start again.
    Key(VK_UP);
    EXPECT_EQ(g_nGameState, GS_MAP_SCREEN_A);
    MapScreenAKeyDown(*v, VK_RETURN);
    EXPECT_EQ(g_nGameState, GS_MAP_SCREEN_B);
    Key(VK_LEFT);
    EXPECT_EQ(g_nGameState, GS_MAP_ANIM);
    RunFor(700);
    EXPECT_EQ(g_nGameState, GS_MAP_POPUP);
    Key(VK_RETURN);
    EXPECT_EQ(g_nGameState, GS_MAP_WALK);
    Key(VK_RIGHT);
    EXPECT_EQ(Boxes(), std::vector<CString>{kMsgModeAdv});
    EXPECT_EQ(Map().m_nY, 3);

    // The west end of the street, examined: its pop-up, and the walk again.
    Key(VK_UP);
    MapScreenAKeyDown(*v, VK_RETURN);
    Key(VK_UP);
    ASSERT_EQ(Map().m_nY, 1);
    Key(VK_LEFT);
    Key(VK_UP);
    EXPECT_EQ(Map().m_nX, 1);
    Key(VK_RETURN);
    EXPECT_EQ(g_nGameState, GS_MAP_POPUP);
    MapLButtonDown(*v, POINT{10, 10});
    EXPECT_EQ(g_nGameState, GS_MAP_WALK);

    // East of the crossing by the pad, one step a click; the kind-5 house south of the street:
    // the key refuses it, the pad steps onto it but not on into its wall.
    Key(VK_DOWN);
    Key(VK_UP);
    ASSERT_EQ(Map().m_nX, 3);
    const POINT padUp{552, 390}, padRight{592, 430};  // the middles of the drawn arrows
    MapLButtonDown(*v, padUp);
    MapLButtonDown(*v, padUp);
    ASSERT_EQ(Map().m_nX, 5);
    MapLButtonDown(*v, padRight);
    Key(VK_UP);
    EXPECT_EQ(Map().m_nY, 1);
    MapLButtonDown(*v, padUp);
    EXPECT_EQ(Map().m_nY, 2);
    MapLButtonDown(*v, padUp);
    EXPECT_EQ(Map().m_nY, 2);

    // The square: the guide, its picture and text.
    Key(VK_DOWN);
    Key(VK_UP);
    Key(VK_RIGHT);
    Key(VK_UP);
    EXPECT_EQ(Map().m_nX, 6);
    EXPECT_EQ(Map().m_nGuideEntry, 1);
    EXPECT_EQ(v->m_scene.m_pDrawScene->m_strBGName, CString("townsquare"));
}

}  // namespace
}  // namespace tessel::test
