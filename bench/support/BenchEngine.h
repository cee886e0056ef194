#pragma once
// The real engine view for benchmarks: headless, on the virtual clock, over a game folder the
// benchmark writes into a temporary folder; the start-up load has run.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/VornithApp.h"
#include "host/VornithView.h"
#include "platform/msg/Clock.h"
#include "platform/msg/Window.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/WindowBackend.h"

namespace tessel::bench {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& path, const std::vector<BYTE>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// "aecfg" with the folders script, data, sound and save and nScenes virtual VRAMs.
inline std::vector<BYTE> BenchConfig(int nScenes) {
    EngineConfig cfg;
    cfg.strScriptDir = "script";
    cfg.strDataDir = "data";
    cfg.strSoundDir = "sound";
    cfg.strSaveDir = "save";
    cfg.nSceneCount = nScenes;
    return EncodeEngineConfig(cfg);
}

class BenchEngine {
public:
    // writeGame puts "aecfg", the archives and whatever else the game needs into the folder.
    BenchEngine(const char* exeName, const std::function<void(const fs::path&)>& writeGame) {
        m_dir = fs::temp_directory_path() / (std::string("tessel-") + exeName + "-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        writeGame(m_dir);
        fs::create_directories(m_dir / "locks");
        UseClock(ClockKind::Virtual);
        ResetMessageQueue();
        SetWindowBackend(std::make_unique<CHeadlessBackend>());
        SetInstanceLockFolder((m_dir / "locks").string());
        g_strExeDir = CString((m_dir.string() + "/").c_str());
        g_nGameState = GS_RUN;
        g_bShutdown = FALSE;
        m_app = std::make_unique<CVornithApp>(false);
        m_app->m_strExeName = exeName;
        m_app->InitInstance();
        Pump(5);
    }
    ~BenchEngine() {
        m_app->ExitInstance();
        m_app.reset();
        ReleaseInstanceLock();
        SetWindowBackend(nullptr);
        ResetMessageQueue();
        fs::remove_all(m_dir);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    CVornithView& View() { return *m_app->GetEngineView(); }

private:
    static void Pump(DWORD ms) {
        SetVirtualRunLimit(ms);
        MSG msg;
        while (GetMessage(&msg)) DispatchMessage(&msg);
        SetVirtualRunLimit(0);
    }
    fs::path m_dir;
    std::unique_ptr<CVornithApp> m_app;
};

}  // namespace tessel::bench
