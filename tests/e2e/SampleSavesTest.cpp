// The sample game's saves area, played headless on the virtual clock over a copy of the built
// game folder started at that area: its slots written and loaded in turn, copied, tested and
// deleted.
#include <gtest/gtest.h>

#include <filesystem>

#include "save/SaveTitle.h"
#include "save/SlotFile.h"
#include "save/SystemSaveFile.h"
#include "script/view/RunLoop.h"
#include "tests/host/HostFixture.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

CString TitleOf(const std::vector<unsigned char>& file) {
    const SlotHeaderRead head = ReadSlotHeader(file.data(), file.size());
    return head.status == SlotHeaderStatus::ok ? head.header.strTitle : CString("(unreadable)");
}

TEST(SampleGame, SavesAreaWritesLoadsCopiesAndDeletesItsSlots) {
    const char* binary = std::getenv("TESSEL_BINARY_DIR");
    ASSERT_TRUE(binary);
    TempDir dir;
    fs::copy(fs::path(binary) / "sample" / "game", dir.path(), fs::copy_options::recursive);
    fs::remove_all(dir.path() / "save");
    StartSampleAt(dir, TESSEL_SAMPLE_SCRIPTS, "saves");
    PlatformForTest platform(dir);
    g_strExeDir = CString((dir.path().string() + "/").c_str());
    g_nGameState = GS_RUN;
    g_bShutdown = FALSE;
    g_bFullScreen = FALSE;
    auto app = std::make_unique<CVornithApp>(false);
    app->m_strExeName = "test_e2e";
    ASSERT_TRUE(app->InitInstance());
    CVornithView* v = app->GetEngineView();
    RunFor(200000);

    std::vector<CString> boxes;
    for (const auto& b : platform.headless->Boxes) boxes.push_back(b.text);
    EXPECT_TRUE(boxes.empty()) << boxes[0].c_str();
    const fs::path save = dir.path() / "save";
    // Slot 1 holds slot 4's game since the copy; slot 5 was a copy of the first slot 1 and is gone.
    EXPECT_EQ(TitleOf(readFileBytes((save / "1.sav").string())), MakeSaveTitle(3, 4));
    EXPECT_EQ(TitleOf(readFileBytes((save / "2.sav").string())), MakeSaveTitle(1, 2));
    EXPECT_EQ(TitleOf(readFileBytes((save / "3.sav").string())), MakeSaveTitle(2, 3));
    EXPECT_EQ(TitleOf(readFileBytes((save / "4.sav").string())), MakeSaveTitle(3, 4));
    EXPECT_FALSE(fs::exists(save / "5.sav"));
    const std::vector<unsigned char> system = readFileBytes((save / "0.sav").string());
    const auto seen = ReadSystemSaveList(system.data(), system.size());
    ASSERT_TRUE(seen);
    for (const char* name : {"room", "street", "sky", "ssv1", "aoia", "rena", "kaia"})
        EXPECT_NE(std::find(seen->begin(), seen->end(), CString(name)), seen->end()) << name;
    for (const char* page : {"DrawSaveLoadPage 0", "DrawSaveLoadPage 1", "DrawSaveLoadPage 2"})
        EXPECT_NE(std::find(platform.steps.begin(), platform.steps.end(), page), platform.steps.end()) << page;
    // The last save is made in novel mode after a font change; its load is the fifth, and the area
    // ends on the start script's closing choice.
    EXPECT_TRUE(fs::exists(save / "6.sav"));
    EXPECT_EQ(v->m_script.m_vars.GetVal("T"), 5);
    EXPECT_EQ(v->m_save.m_nLastSlot, 6);
    const CScript* script = CurrentScript(*v);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->m_strName, CString("autorun"));
    EXPECT_EQ(g_nGameState, GS_CHOICE);
    app->ExitInstance();
}

}  // namespace
}  // namespace tessel::test
