#pragma once
// The engine started headless on the virtual clock over a game folder with a town map: the
// solid-colour pictures of the town-map tests, "rot0.arc", the map "town.mmp" from a grid, a
// story background, and two scripts, the start script and "town" with the map's events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/EngineRegistry.h"
#include "host/VornithView.h"
#include "platform/msg/Window.h"
#include "script/AcdText.h"
#include "tests/host/HostFixture.h"
#include "tests/sceneview/ViewFixture.h"
#include "tests/townmap/MapPictureSet.h"
#include "tools/asqtool/AsqWriter.h"
#include "townmap/view/TownMap.h"

namespace tessel::test {

inline constexpr COLORREF kStoryColor = RGB(30, 60, 90);

// The start cell (3, 3) south of a two-cell corridor ending in a T-junction at (3, 1); the east
// arm runs past a kind-5 cell (5, 2) to a kind-3 cell (6, 1); the west arm ends at (1, 1), open
// only to the north. The second grid has an event on the corridor's middle cell (3, 2).
inline constexpr const char kTownGrid[] =
    "# . # # # # # #\n"
    "# . . . . . H #\n"
    "# # # . # 5 # #\n"
    "# # # . # # # #\n"
    "# # # # # # # #\n";
inline constexpr const char kTownEventGrid[] =
    "# . # # # # # #\n"
    "# . . . . . H #\n"
    "# # # E # 5 # #\n"
    "# # # . # # # #\n"
    "# # # # # # # #\n";

// The walk's pictures, encoded once per run.
inline const std::vector<ArcWriteEntry>& TownMapTestImages() {
    static const std::vector<ArcWriteEntry> images = [] {
        std::vector<ArcWriteEntry> e = MapImageEntries();
        e.push_back({"story.gps", SolidGps(SIZE{640, 480}, kStoryColor)});
        return e;
    }();
    return images;
}

// A two-frame animation over the walker sheet, played once: frame 0 at (100, 50), 20 x 40.
inline std::vector<BYTE> TwoFrameAsq() {
    AsqLayout l;
    l.strSheet = "MPMAN";
    l.frames = {AsqFrameOf(0, 0, 20, 40, 100, 50, 3), AsqFrameOf(20, 0, 40, 40, 100, 50, 3)};
    l.nLoopFrame = 1;
    return BuildAsq(l);
}

class TownMapTest : public ViewTest {
protected:
    void TearDown() override {
        if (m_restoreEvents) SetEventSource(std::move(m_oldSource));
        ViewTest::TearDown();
    }

    // Starts the engine on the grid with the start script (an idle loop follows it) and the map's
    // script; then ms of time run.
    void Start(const std::string& autorun, const std::string& town = "", const char* grid = kTownGrid, DWORD ms = 5) {
        EngineConfig cfg = SampleConfig();
        cfg.nSceneCount = 2;
        const std::vector<BYTE> img = EncodeEngineConfig(cfg);
        dir.write("aecfg", std::vector<unsigned char>(img.begin(), img.end()));
        WriteDataArchives(dir, TownMapTestImages(), {{"anim.asq", TwoFrameAsq()}});
        static const std::vector<BYTE> rot = BuildArchive(RotEntries());
        dir.write("data/rot0.arc", rot);
        WriteGrid("town", grid);
        std::vector<AcdSource> scripts{AcdSource{"autorun.acd", autorun + "\nlabel \"idle\"\nwait 1000\njmp \"idle\"\n"}};
        if (!town.empty()) scripts.push_back(AcdSource{"town.acd", town + "\n"});
        const auto archive = BuildScriptArchive(scripts);
        dir.write("script/01", std::vector<unsigned char>(archive.begin(), archive.end()));
        platform = std::make_unique<PlatformForTest>(dir);
        ASSERT_TRUE(LaunchEngine(dir, "test_townmapview", app));
        v = app->GetEngineView();
        RunFor(ms);
    }

    void WriteGrid(const char* name, const char* grid) {
        MapFileData data;
        std::string why;
        ASSERT_TRUE(maptool::ParseGrid(grid, &data, &why)) << why;
        dir.write(std::string("data/") + name + ".mmp", BuildMapFile(data));
    }

    // Holds Ctrl: moves take 100 ms and the return to the walk does not fade.
    void HoldSkipKey() { platform->headless->InjectKey(VK_CONTROL, true); }

    // Runs the action inside the first message pumped once when() holds.
    void OnPump(std::function<bool()> when, std::function<void()> action) {
        m_bPumpActionDone = false;
        m_oldSource = SetEventSource([this, when, action] {
            if (m_oldSource) m_oldSource();
            if (!m_bPumpActionDone && when()) {
                m_bPumpActionDone = true;
                action();
            }
        });
        m_restoreEvents = true;
    }
    // ... inside the first message pumped while the walker's animation runs.
    void DuringAnimation(std::function<void()> action) {
        OnPump([this] { return v->m_map.m_bBusy == TRUE; }, std::move(action));
    }
    // What the system menu does when a right click opens it; the number of presents then.
    int OpenSystemMenu() {
        v->m_host.m_nSavedGameState = g_nGameState;
        g_nGameState = GS_SYSTEM_MENU;
        return Presents();
    }

    CTownMapPart& Map() { return v->m_map; }
    int Var(const char* name) { return GetVar(*v, name); }
    // The arrow pad is on the screen (it is drawn at (492, 370) and 120 x 80).
    bool PadShown() const { return Screen(500, 375) == kPadColor; }
    // The story background is on the screen.
    bool StoryShown() const { return Screen(100, 100) == kStoryColor; }

private:
    EventSource m_oldSource;
    bool m_restoreEvents = false;
    bool m_bPumpActionDone = false;
};

}  // namespace tessel::test
