#pragma once
// The engine started headless on the virtual clock over a game folder with two virtual VRAMs, the
// scene tests' pictures and a save screen's backgrounds; the test's scripts are loaded and the
// start script runs (the idle loop unless given).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/EngineConfig.h"
#include "host/EngineRegistry.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "save/view/Save.h"
#include "script/AcdText.h"
#include "tests/host/HostFixture.h"
#include "tests/scene/SceneImages.h"

namespace tessel::test {

inline constexpr COLORREF kSaveScreen = RGB(120, 140, 160);

class SaveViewTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (app) app->ExitInstance();
        app.reset();
        platform.reset();
    }

    // Writes the game folder; before Start, a test may put files of its own into it.
    void WriteGame(std::vector<AcdSource> scripts = {}) {
        EngineConfig cfg = SampleConfig();
        cfg.nSceneCount = 2;
        const std::vector<BYTE> img = EncodeEngineConfig(cfg);
        dir.write("aecfg", std::vector<unsigned char>(img.begin(), img.end()));
        std::vector<ArcWriteEntry> images = SceneTestImages();
        for (const char* name : {"ssv1", "ssv2", "ssv3", "ssv4", "ssvx", "sld1", "SSV1"})
            images.push_back({CString(name) + ".gps", SolidGps(640, 480, kSaveScreen)});
        WriteDataArchives(dir, std::move(images), SceneTestAnims());
        if (scripts.empty()) scripts.push_back(AcdSource{"autorun.acd", kIdleAutorun});
        auto archive = BuildScriptArchive(scripts);
        dir.write("script/01", std::vector<unsigned char>(archive.begin(), archive.end()));
        m_bWritten = true;
    }

    void Start(std::vector<AcdSource> scripts = {}, DWORD ms = 5) {
        if (!m_bWritten) WriteGame(std::move(scripts));
        platform = std::make_unique<PlatformForTest>(dir);
        g_strExeDir = CString((dir.path().string() + "/").c_str());
        g_nGameState = GS_RUN;
        g_bShutdown = FALSE;
        g_bFullScreen = FALSE;
        app = std::make_unique<CVornithApp>(false);
        app->m_strExeName = "test_saveview";
        ASSERT_TRUE(app->InitInstance());
        v = app->GetEngineView();
        RunFor(ms);
    }

    // The start script's wait is ended without resuming it: the test runs the lines from here.
    void TakeOver() {
        StopTimer(*v, TMR_WAIT);
        v->m_script.m_bPaused = FALSE;
        g_nGameState = GS_RUN;
    }
    // Runs the lines' handlers one after another as the run loop runs them; the program counter
    // moves as they move it.
    int Do(const std::string& text) {
        TakeOver();
        std::vector<CScriptLine> lines;
        AcdTextError error;
        EXPECT_TRUE(AssembleAcdText(text, lines, error)) << error.strMessage;
        int result = 0;
        for (const CScriptLine& line : lines)
            if (ScriptCommand fn = EngineRegistry().commands.Get(line.m_nOpcode)) result = fn(*v, line);
        return result;
    }
    // The same, with the program counter put back after each line.
    int Exec(const std::string& text) {
        TakeOver();
        std::vector<CScriptLine> lines;
        AcdTextError error;
        EXPECT_TRUE(AssembleAcdText(text, lines, error)) << error.strMessage;
        int result = 0;
        for (const CScriptLine& line : lines) {
            const int pc = v->m_script.m_nPC;
            if (ScriptCommand fn = EngineRegistry().commands.Get(line.m_nOpcode)) result = fn(*v, line);
            v->m_script.m_nPC = pc;
        }
        return result;
    }

    std::string SaveFile(const std::string& name) const { return (dir.path() / "save" / name).string(); }
    std::string Slot(int n) const { return SaveFile(std::to_string(n) + ".sav"); }
    std::vector<unsigned char> Bytes(const std::string& path) const { return readFileBytes(path); }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
    int Var(const char* name) { return v->m_script.m_vars.GetVal(name); }
    std::vector<CString> Boxes() const {
        std::vector<CString> texts;
        for (const auto& b : platform->headless->Boxes) texts.push_back(b.text);
        return texts;
    }
    COLORREF Screen(int x, int y) const {
        const std::uint32_t px = platform->headless->Frame()[static_cast<size_t>(y) * 640 + x];
        return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
    }

    TempDir dir;
    std::unique_ptr<PlatformForTest> platform;
    std::unique_ptr<CVornithApp> app;
    CVornithView* v = nullptr;

private:
    bool m_bWritten = false;
};

}  // namespace tessel::test
