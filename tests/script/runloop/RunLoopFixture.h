#pragma once
// The real engine on a fixture game whose archive "01" holds scripts assembled from their text
// form: headless backend, virtual clock, message boxes recorded and answered from a queue.
// Scripts end in "halt", a line without handler: the run loop stops on it with the program
// counter there, so a test can read where the script went and what it computed.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Encoding.h"
#include "script/AcdArchive.h"
#include "tests/host/HostFixture.h"
#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"
#include "script/view/ScriptCommands.h"

namespace tessel::test {

// A line with no handler (opcode 14).
inline constexpr const char kHalt[] = "14\n";

// Shift-JIS of a UTF-8 text, for box texts written readably in the tests.
inline CString Sjis(const char* utf8) { return CString(Utf8ToCp932(utf8)); }

class ScriptRun : public ::testing::Test {
protected:
    void TearDown() override {
        if (app) app->ExitInstance();
        app.reset();
        platform.reset();
    }

    // Writes the game folder with these scripts in archive "01" (or the given archive image),
    // starts the engine and runs ms of virtual time: the start-up load runs autorun.acd.
    void Start(const std::vector<AcdSource>& sources, DWORD ms = 20) {
        const std::vector<BYTE> image = BuildScriptArchive(sources);
        StartWithArchive(&image, ms);
    }
    // Without an archive (nullptr) the folder has no "01".
    void StartWithArchive(const std::vector<BYTE>* archive, DWORD ms = 20) {
        const std::vector<BYTE> cfg = EncodeEngineConfig(config);
        dir.write("aecfg", std::vector<unsigned char>(cfg.begin(), cfg.end()));
        WriteDataArchives(dir);
        if (archive) dir.write("script/01", std::vector<unsigned char>(archive->begin(), archive->end()));
        platform = std::make_unique<PlatformForTest>(dir);
        platform->headless->Replies = std::move(replies);
        app = StartEngineApp(dir, "test_runloop");
        ASSERT_TRUE(app);
        view = app->GetEngineView();
        if (beforeLoad) beforeLoad();
        RunFor(ms);
    }
    // One script, autorun.acd.
    void Run(const std::string& text, DWORD ms = 20) { Start({AcdSource{"autorun.acd", text}}, ms); }

    std::vector<CString> Boxes() const {
        std::vector<CString> texts;
        for (auto& b : platform->headless->Boxes) texts.push_back(b.text);
        return texts;
    }
    bool Halted() const { return view->m_script.m_bBadOpcode && g_nGameState == GS_RUN; }
    int Var(const char* name) { return GetVar(*view, name); }

    TempDir dir;
    EngineConfig config = SampleConfig();  // the game's "aecfg", set before Start
    std::deque<int> replies;  // answers for the boxes, set before Start
    std::function<void()> beforeLoad;  // runs once the engine is up, before the start-up load
    std::unique_ptr<PlatformForTest> platform;
    std::unique_ptr<CVornithApp> app;
    CVornithView* view = nullptr;
};

}  // namespace tessel::test
