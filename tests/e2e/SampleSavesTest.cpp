// The sample game's saves area, played headless on the virtual clock over a copy of the built
// game folder started at that area: its slots written and loaded in turn, copied, tested and
// deleted.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "save/SaveMessages.h"
#include "save/SaveTitle.h"
#include "save/SlotFile.h"
#include "save/SlotMessages.h"
#include "save/SystemSaveFile.h"
#include "script/view/RunLoop.h"
#include "tests/host/HostFixture.h"
#include "tests/host/SampleScripts.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

CString TitleOf(const std::vector<unsigned char>& file) {
    const SlotHeaderRead head = ReadSlotHeader(file.data(), file.size());
    return head.status == SlotHeaderStatus::ok ? head.header.strTitle : CString("(unreadable)");
}

// The saves area started over a copy of the sample game; prepare changes the save folder first.
struct SavesArea {
    explicit SavesArea(const std::function<void(const fs::path& save)>& prepare = {}) {
        const char* binary = std::getenv("TESSEL_BINARY_DIR");
        EXPECT_TRUE(binary);
        fs::copy(fs::path(binary ? binary : ".") / "sample" / "game", dir.path(), fs::copy_options::recursive);
        fs::remove_all(save);
        if (prepare) prepare(save);
        StartSampleAt(dir, TESSEL_SAMPLE_SCRIPTS, "saves");
        platform = std::make_unique<PlatformForTest>(dir);
        g_strExeDir = CString((dir.path().string() + "/").c_str());
        g_nGameState = GS_RUN;
        g_bShutdown = FALSE;
        g_bFullScreen = FALSE;
        app = std::make_unique<CVornithApp>(false);
        app->m_strExeName = "test_e2e";
        started = app->InitInstance();
    }
    ~SavesArea() {
        if (started) app->ExitInstance();
    }
    std::vector<CString> Boxes() const {
        std::vector<CString> boxes;
        for (const auto& b : platform->headless->Boxes) boxes.push_back(b.text);
        return boxes;
    }
    // The area ended on the start script's closing choice.
    bool EndedOnTheClosingChoice() const {
        const CScript* script = CurrentScript(*app->GetEngineView());
        return script && script->m_strName == CString("autorun") && g_nGameState == GS_CHOICE;
    }

    TempDir dir;
    fs::path save = dir.path() / "save";
    std::unique_ptr<PlatformForTest> platform;
    std::unique_ptr<CVornithApp> app;
    bool started = false;
};

TEST(SampleGame, SavesAreaWritesLoadsCopiesAndDeletesItsSlots) {
    SavesArea area;
    ASSERT_TRUE(area.started);
    CVornithView* v = area.app->GetEngineView();
    const fs::path& save = area.save;
    auto& platform = *area.platform;
    RunFor(200000);

    const std::vector<CString> boxes = area.Boxes();
    EXPECT_TRUE(boxes.empty()) << boxes[0].c_str();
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
    EXPECT_TRUE(area.EndedOnTheClosingChoice());
}

// A folder in the system file's place is there and cannot be read: the start-up and every sysfile
// say which file and why and write nothing, the slots are still written, and the area gives up its
// loads (which would bring back no T) instead of saving and loading again without end.
TEST(SampleGame, SavesAreaWithoutASystemFileEndsWithoutLooping) {
    SavesArea area([](const fs::path& save) { fs::create_directories(save / "0.sav" / "inside"); });
    ASSERT_TRUE(area.started);
    RunFor(200000);

    const std::vector<CString> boxes = area.Boxes();
    ASSERT_FALSE(boxes.empty());
    const CString expected = CString(kMsgReadFailed) + (area.save / "0.sav").string().c_str() + "\n\n" + kMsgWriteFailedFolder;
    for (const CString& box : boxes) EXPECT_EQ(box, expected);
    EXPECT_LE(boxes.size(), 5u);
    EXPECT_TRUE(area.EndedOnTheClosingChoice());
    for (int slot : {1, 2, 3, 4}) EXPECT_TRUE(fs::is_regular_file(area.save / (std::to_string(slot) + ".sav"))) << slot;
    EXPECT_TRUE(fs::is_directory(area.save / "0.sav"));
}

}  // namespace
}  // namespace tessel::test
