#pragma once
// A started engine on a small game folder: headless backend, virtual clock, the step trace
// recorded. Shared by the host unit tests and the end-to-end tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/EngineConfig.h"
#include "host/StepTrace.h"
#include "host/VornithApp.h"
#include "platform/msg/Clock.h"
#include "script/AcdArchive.h"
#include "platform/msg/Window.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/WindowBackend.h"
#include "sample/generator/SampleData.h"
#include "tests/support/TempDir.h"
#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"
#include "script/view/ScriptCommands.h"

namespace tessel::test {

inline EngineConfig SampleConfig() {
    EngineConfig cfg;
    cfg.strScriptDir = "script";
    cfg.strDataDir = "data";
    cfg.strSoundDir = "sound";
    cfg.strSaveDir = "save";
    cfg.nSceneCount = 4;
    return cfg;
}

// The start script of the fixture game: it waits and loops, so the engine idles on slot 2.
inline constexpr const char kIdleAutorun[] = "label \"idle\"\nwait 1000\njmp \"idle\"\n";

// The engine's system images ("stext", "ssen", "sgsen", "smenu", the click-wait icon) in the
// data folder SampleConfig names, after the given pictures and animations (an entry given under a
// system image's name is found first): archives "00" and "05".
inline void WriteDataArchives(const TempDir& dir, std::vector<ArcWriteEntry> images = {},
                              std::vector<ArcWriteEntry> anims = {}) {
    static const std::vector<ArcWriteEntry> systemImages = SystemImageEntries();
    images.insert(images.end(), systemImages.begin(), systemImages.end());
    const std::vector<ArcWriteEntry> systemAnims = SystemAnimEntries();
    anims.insert(anims.end(), systemAnims.begin(), systemAnims.end());
    const std::vector<BYTE> a = BuildArchive(images), b = BuildArchive(anims);
    dir.write("data/00", std::vector<unsigned char>(a.begin(), a.end()));
    dir.write("data/05", std::vector<unsigned char>(b.begin(), b.end()));
}

// Writes a game folder with the given "aecfg" image (none when empty), the system images and a
// script archive holding the idle start script, in the folders SampleConfig names.
inline void WriteGameFolder(const TempDir& dir, const std::vector<BYTE>& aecfg) {
    if (!aecfg.empty()) dir.write("aecfg", std::vector<unsigned char>(aecfg.begin(), aecfg.end()));
    WriteDataArchives(dir);
    auto scripts = BuildScriptArchive({AcdSource{"autorun.acd", kIdleAutorun}});
    dir.write("script/01", std::vector<unsigned char>(scripts.begin(), scripts.end()));
}

// True when every step of expected occurs in steps, in this order (other steps may come between).
inline bool InOrder(const std::vector<std::string>& steps, const std::vector<std::string>& expected) {
    auto it = steps.begin();
    for (const auto& e : expected) {
        it = std::find(it, steps.end(), e);
        if (it == steps.end()) return false;
        ++it;
    }
    return true;
}

// The built sample game (TESSEL_BINARY_DIR) copied into the folder without its saves, its start
// script replaced by the given text.
inline void CopySampleGameWithScript(const TempDir& dir, const std::string& autorun) {
    const char* binary = std::getenv("TESSEL_BINARY_DIR");
    ASSERT_TRUE(binary) << "TESSEL_BINARY_DIR is not set";
    std::filesystem::copy(std::filesystem::path(binary) / "sample" / "game", dir.path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(dir.path() / "save");
    const std::vector<BYTE> scripts = BuildScriptArchive({AcdSource{"autorun.acd", autorun}});
    dir.write("script/01", std::vector<unsigned char>(scripts.begin(), scripts.end()));
}

// The platform layer set up for one in-process run, undone afterwards.
class PlatformForTest {
public:
    explicit PlatformForTest(const TempDir& dir) {
        // The per-user settings store of the run lives in the test's folder, never the user's.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_oldConfigHome = old;
        setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
        UseClock(ClockKind::Virtual);
        ResetMessageQueue();
        auto backend = std::make_unique<CHeadlessBackend>();
        headless = backend.get();
        SetWindowBackend(std::move(backend));
        SetInstanceLockFolder((dir.path() / "locks").string());
        std::filesystem::create_directories(dir.path() / "locks");
        m_oldSink = SetStepTraceSink([this](const char* step) {
            steps.emplace_back(step);
            if (onStep) onStep(steps.back());
        });
    }
    ~PlatformForTest() {
        if (m_oldConfigHome)
            setenv("XDG_CONFIG_HOME", m_oldConfigHome->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        SetStepTraceSink(std::move(m_oldSink));
        ReleaseInstanceLock();
        SetInstanceLockFolder("");
        SetWindowBackend(nullptr);
        ResetMessageQueue();
        SetVirtualRunLimit(0);
    }
    PlatformForTest(const PlatformForTest&) = delete;
    PlatformForTest& operator=(const PlatformForTest&) = delete;

    CHeadlessBackend* headless = nullptr;
    std::vector<std::string> steps;
    std::function<void(const std::string&)> onStep;

private:
    StepTraceSink m_oldSink;
    std::optional<std::string> m_oldConfigHome;
};

// Runs the message loop for ms of virtual time (or until it has nothing left to wait for).
inline void RunFor(DWORD ms) {
    SetVirtualRunLimit(ms);
    MSG msg;
    while (GetMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    SetVirtualRunLimit(0);
}

// The application started in-process on the game folder (the platform already set up for the
// run) with the globals a fresh process has; null when start-up ended.
inline std::unique_ptr<CVornithApp> StartEngineApp(const TempDir& dir, const char* exeName) {
    g_strExeDir = CString((dir.path().string() + "/").c_str());
    g_nGameState = GS_RUN;
    g_bShutdown = FALSE;
    g_bFullScreen = FALSE;
    auto app = std::make_unique<CVornithApp>(false);
    app->m_strExeName = exeName;
    if (!app->InitInstance()) return nullptr;
    return app;
}

// The same into app; FALSE when start-up ended.
inline bool LaunchEngine(const TempDir& dir, const char* exeName, std::unique_ptr<CVornithApp>& app) {
    app = StartEngineApp(dir, exeName);
    return app != nullptr;
}

// An engine started in-process on a folder with a valid "aecfg"; the first tick (the start-up
// load) has run.
class StartedEngine : public ::testing::Test {
protected:
    void SetUp() override {
        WriteGameFolder(dir, EncodeEngineConfig(SampleConfig()));
        platform = std::make_unique<PlatformForTest>(dir);
        ASSERT_TRUE(LaunchEngine(dir, "test_host", app));
        view = app->GetEngineView();
        RunFor(2);
        platform->steps.clear();
    }
    void TearDown() override {
        if (app) app->ExitInstance();
        app.reset();
        platform.reset();
    }
    int Count(const std::string& step) const {
        int n = 0;
        for (auto& s : platform->steps) n += s == step;
        return n;
    }

    TempDir dir;
    std::unique_ptr<PlatformForTest> platform;
    std::unique_ptr<CVornithApp> app;
    CVornithView* view = nullptr;
};

}  // namespace tessel::test
