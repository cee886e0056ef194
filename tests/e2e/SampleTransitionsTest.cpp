// The sample game's transitions tour on the headless backend and the virtual clock: the middle
// of its long cross-fade and its mosaic, pixel by pixel, and the tour back in the idle loop
// without a message box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "display/PixelFormat.h"
#include "script/Script.h"
#include "tests/displayview/TransitionPictures.h"

namespace tessel::test {
namespace {

using Frame = std::vector<std::uint32_t>;

COLORREF At(const Frame& f, int x, int y) {
    const std::uint32_t px = f[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

// Whether every side x side block of the frame is one colour.
bool InBlocks(const Frame& f, int side) {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (At(f, x, y) != At(f, x - x % side, y - y % side)) return false;
    return true;
}

bool InScript(CVornithView& v, const char* name) {
    const CScript* s = CurrentScript(v);
    return s && s->m_strName.CompareNoCase(name) == 0;
}

TEST(SampleGame, TheTransitionsTourCrossFadesAndShowsBlocks) {
    const char* binary = std::getenv("TESSEL_BINARY_DIR");
    if (!binary) GTEST_SKIP() << "TESSEL_BINARY_DIR is not set";
    const std::filesystem::path game = std::filesystem::path(binary) / "sample" / "game";
    ASSERT_TRUE(std::filesystem::exists(game / "aecfg"));
    TempDir dir;
    std::filesystem::copy(game, dir.path(), std::filesystem::copy_options::recursive);
    PlatformForTest platform(dir);
    g_strExeDir = CString((dir.path().string() + "/").c_str());
    g_nGameState = GS_RUN;
    g_bShutdown = FALSE;
    CVornithApp app(false);
    app.m_strExeName = "test_e2e";
    ASSERT_TRUE(app.InitInstance());
    CVornithView& v = *app.GetEngineView();

    // Through the scene tour with Ctrl held: its effects show only their ends. Without the
    // script's permission to skip, its waits still wait.
    v.m_script.m_bSkipAllowed = FALSE;
    platform.headless->InjectKey(VK_CONTROL, true);
    Frame room, middle, street, blocksHalfway, blocks;
    int phase = 0, steps = 0;
    PresentRecorder rec(platform, POINT{200, 100});
    rec.hashFrames = false;
    rec.onPresent = [&](size_t i) {
        const Frame& frame = platform.headless->Frame();
        const bool screen = rec.all[i].screen;
        switch (phase) {
            case 0:  // the room shown at once as the tour begins; the cross-fade runs in full
                if (!InScript(v, "transitions")) return;
                room = frame;
                platform.headless->InjectKey(VK_CONTROL, false);
                phase = 1;
                return;
            case 1:  // 240 frames: 4000 passes
                if (!screen && ++steps == 2000) middle = frame;
                if (screen && steps > 0) {
                    street = frame;
                    steps = 0;
                    phase = 2;
                }
                return;
            case 2:  // the mosaic: the screen as it was, 500 passes, then the scene in blocks
                if (!screen && ++steps == 250) blocksHalfway = frame;
                if (screen && steps > 0) {
                    blocks = frame;
                    platform.headless->InjectKey(VK_CONTROL, true);
                    phase = 3;
                }
                return;
            default: return;
        }
    };
    // The tour goes on to the next area once the transitions are done.
    for (int i = 0; i < 400 && !(phase == 3 && !InScript(v, "transitions")); ++i) RunFor(500);
    rec.onPresent = nullptr;
    ASSERT_EQ(phase, 3);
    EXPECT_FALSE(InScript(v, "transitions"));
    EXPECT_TRUE(platform.headless->Boxes.empty());

    // Half way through the cross-fade every pixel is the mix at level 127 of the room and the
    // street.
    ASSERT_FALSE(middle.empty());
    int differing = 0;
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 7) {
            const COLORREF a = At(room, x, y), b = At(street, x, y);
            ASSERT_EQ(At(middle, x, y), FadeOf(a, b, 127)) << x << "," << y;
            differing += a != b ? 1 : 0;
        }
    EXPECT_GT(differing, 3000);
    // Half way into the mosaic the blocks are 10 pixels wide, at its end 20; the street itself
    // is not in blocks.
    EXPECT_FALSE(InBlocks(street, 10));
    EXPECT_TRUE(InBlocks(blocksHalfway, 10));
    EXPECT_FALSE(InBlocks(blocksHalfway, 20));
    EXPECT_TRUE(InBlocks(blocks, 20));
    platform.headless->InjectKey(VK_CONTROL, false);
    app.ExitInstance();
}

}  // namespace
}  // namespace tessel::test
