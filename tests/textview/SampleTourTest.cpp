// The sample game played through headless, as a player would: every click wait clicked, every
// choice made by keys, the room's click map pointed at; the tour reaches its closing choice with
// no error on the way.
#include <cstdlib>
#include <filesystem>

#include "host/EngineGlobals.h"
#include "tests/textview/TextViewFixture.h"

namespace tessel::test {
namespace {

class SampleTour : public TextViewTest {
protected:
    void SetUp() override {
        const char* bin = std::getenv("TESSEL_BINARY_DIR");
        if (!bin) GTEST_SKIP() << "TESSEL_BINARY_DIR is not set";
        const std::filesystem::path game = std::filesystem::path(bin) / "sample" / "game";
        if (!std::filesystem::exists(game / "aecfg")) GTEST_SKIP() << "the sample game is not built";
        std::filesystem::copy(game, dir.path(), std::filesystem::copy_options::recursive);
        platform = std::make_unique<PlatformForTest>(dir);
        app = StartEngineApp(dir, "sample_tour");
        ASSERT_TRUE(app);
        v = app->GetEngineView();
    }
    bool AtTheClosingChoice() {
        const CScript* script = CurrentScript(*v);
        return g_nGameState == GS_CHOICE && script && script->m_strName == CString("autorun");
    }
};

TEST_F(SampleTour, PlaysThroughToItsClosingChoice) {
    int clicks = 0, choices = 0, regions = 0;
    // The saves area after the text makes the backlog anew with each load: its text is read as
    // the tour leaves the text area.
    std::string backlog;
    int entriesOfTheText = 0;
    bool inText = false;
    for (int step = 0; step < 4000 && !AtTheClosingChoice(); ++step) {
        const CScript* script = CurrentScript(*v);
        const bool nowInText = script && script->m_strName == CString("text");
        if (inText && !nowInText) {
            for (const std::string& s : BacklogStrings()) backlog += Utf8(s);
            entriesOfTheText = v->m_text.m_backlog.m_nBacklogCount;
        }
        inText = nowInText;
        switch (g_nGameState) {
            case GS_WAIT_CLICK: Click(320, 200); ++clicks; break;
            case GS_CHOICE:
                Press(VK_DOWN);
                Press(VK_RETURN);
                ++choices;
                break;
            case GS_REGION_SELECT: Click(470, 150); ++regions; break;  // the window
            default: RunFor(50); break;
        }
    }
    ASSERT_TRUE(AtTheClosingChoice());
    // The sound area's one missing effect is the only box of the tour.
    ASSERT_EQ(Boxes().size(), 1u) << Utf8(Boxes().back().str());
    EXPECT_EQ(Boxes()[0], CString(Utf8ToCp932("SEファイルの読み込みに失敗")));
    EXPECT_GE(clicks, 10);
    EXPECT_EQ(choices, 5);  // three in the tour, two of them opening a sub-list
    EXPECT_EQ(regions, 1);
    // More than the backlog viewer shows (its last 500).
    EXPECT_GT(entriesOfTheText, 500);
    for (const char* shown : {"漢字には振り仮名が付きます。", "変数の値は１２０です。", "明朝体で、二十列十行",
                              "選んだのは１番（その中の２番）です。", "ボタンの１番（その中の０番）を選びました。",
                              "コマンドの１番（その中の２番）です。", "窓を選びました。"})
        EXPECT_NE(backlog.find(shown), std::string::npos) << shown;
}

}  // namespace
}  // namespace tessel::test
