#pragma once
// The engine started headless on the virtual clock, as the scene-command tests start it, with a
// save screen's backgrounds among the pictures; the test runs the save commands' lines itself.
#include <filesystem>
#include <string>
#include <vector>

#include "host/TimerTable.h"
#include "save/view/Save.h"
#include "tests/sceneview/ViewFixture.h"

namespace tessel::test {

inline constexpr COLORREF kSaveScreen = RGB(120, 140, 160);

class SaveViewTest : public ViewTest {
protected:
    // The start script (the idle loop when empty) runs to its first wait; a script of its own is
    // taken whole, without the idle tail. images: pictures besides the save screens.
    void Start(const std::string& script = "", DWORD ms = 5, std::vector<ArcWriteEntry> images = {}) {
        // Encoded once per run: packing the pictures is most of an engine start's time.
        static const std::vector<ArcWriteEntry> screens = [] {
            std::vector<ArcWriteEntry> out;
            for (const char* name : {"ssv1", "ssv2", "ssv3", "ssv4", "ssvx", "sld1", "SSV1"})
                out.push_back({CString(name) + ".gps", SolidGps(640, 480, kSaveScreen)});
            return out;
        }();
        images.insert(images.end(), screens.begin(), screens.end());
        ViewTest::Start(script, ms, std::move(images), {}, false);
    }

    // The start script's wait is ended without resuming it: the test runs the lines from here,
    // as the run loop would (in GS_RUN, not paused).
    void TakeOver() {
        StopTimer(*v, TMR_WAIT);
        v->m_script.m_bPaused = FALSE;
        g_nGameState = GS_RUN;
    }
    // Runs the lines' handlers one after another; the program counter moves as they move it.
    int Do(const std::string& text) {
        TakeOver();
        int result = 0;
        for (const CScriptLine& line : Lines(text))
            if (ScriptCommand fn = EngineRegistry().commands.Get(line.m_nOpcode)) result = fn(*v, line);
        return result;
    }
    // The same, with the program counter put back after each line.
    int Exec(const std::string& text) {
        TakeOver();
        return ViewTest::Exec(text);
    }

    std::string SaveFile(const std::string& name) const { return (dir.path() / "save" / name).string(); }
    std::string Slot(int n) const { return SaveFile(std::to_string(n) + ".sav"); }
    std::vector<unsigned char> Bytes(const std::string& path) const { return readFileBytes(path); }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
    int Var(const char* name) { return v->m_script.m_vars.GetVal(name); }

private:
    static std::vector<CScriptLine> Lines(const std::string& text) {
        std::vector<CScriptLine> lines;
        AcdTextError error;
        EXPECT_TRUE(AssembleAcdText(text, lines, error)) << error.strMessage;
        return lines;
    }
};

}  // namespace tessel::test
