#pragma once
// The engine started headless on the virtual clock over a game folder with the system images and
// the scene tests' pictures; a script of the test's own runs from the start-up load on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/Surfaces.h"
#include "display/view/Display.h"
#include "display/view/MessageWindow.h"
#include "host/VornithView.h"
#include "host/EngineRegistry.h"
#include "platform/core/Encoding.h"
#include "script/AcdText.h"
#include "scene/view/SceneCommands.h"
#include "tests/host/HostFixture.h"
#include "tests/scene/SceneImages.h"

namespace tessel::test {

// A tall Move picture whose colour tells where each pixel lies.
inline COLORREF MoveColor(int x, int y) { return RGB(x / 8, y / 8, 100); }

class ViewTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (app) app->ExitInstance();
        app.reset();
        platform.reset();
        SetDisplayFormat(DF_BGRX32);
    }

    // Starts the engine with this start script (the idle loop when empty) and runs ms of time.
    // idleTail: the script ends in an idle loop (else it ends where the text does).
    void Start(const std::string& script = "", DWORD ms = 5, std::vector<ArcWriteEntry> images = {},
               std::vector<ArcWriteEntry> anims = {}, bool idleTail = true) {
        EngineConfig cfg = SampleConfig();
        cfg.nSceneCount = 2;
        const std::vector<BYTE> img = EncodeEngineConfig(cfg);
        dir.write("aecfg", std::vector<unsigned char>(img.begin(), img.end()));
        static const ArcWriteEntry move{"move.gps", GpsOf(1280, 960, MoveColor)};
        for (const ArcWriteEntry& e : SceneTestImages()) images.push_back(e);
        images.push_back(move);
        for (const ArcWriteEntry& e : SceneTestAnims()) anims.push_back(e);
        WriteDataArchives(dir, std::move(images), std::move(anims));
        const std::string text = script.empty() ? std::string(kIdleAutorun)
                                 : idleTail     ? script + "\nlabel \"end\"\nwait 1000\njmp \"end\"\n"
                                                : script + "\n";
        auto scripts = BuildScriptArchive({AcdSource{"autorun.acd", text}});
        dir.write("script/01", std::vector<unsigned char>(scripts.begin(), scripts.end()));
        platform = std::make_unique<PlatformForTest>(dir);
        app = StartEngineApp(dir, "test_sceneview");
        ASSERT_TRUE(app);
        v = app->GetEngineView();
        RunFor(ms);
    }

    // Runs the lines of the text on the started engine, one handler after another, as if the
    // script held them; the running script's place is kept. The last handler's result.
    int Exec(const std::string& text) {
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

    CScene& DrawScene() { return *v->m_scene.m_pDrawScene; }
    CScene& ShownScene() { return *v->m_scene.m_pDisplayScene; }
    COLORREF Screen(int x, int y) const {
        const std::uint32_t px = platform->headless->Frame()[static_cast<size_t>(y) * 640 + x];
        return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
    }
    int Presents() const { return platform->headless->PresentCount(); }
    std::vector<CString> Boxes() const {
        std::vector<CString> texts;
        for (const auto& b : platform->headless->Boxes) texts.push_back(b.text);
        return texts;
    }
    // Fills the display scene's picture with one colour.
    void PaintShown(COLORREF cr) { FillSurface(ShownScene().m_pPresentSurface, cr); }

    TempDir dir;
    std::unique_ptr<PlatformForTest> platform;
    std::unique_ptr<CVornithApp> app;
    CVornithView* v = nullptr;
};

}  // namespace tessel::test
