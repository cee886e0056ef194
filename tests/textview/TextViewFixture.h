#pragma once
// The engine started headless on the virtual clock for the text, choice, click-map and input
// tests: the scene tests' game folder with the system sounds in "03" and click maps in "04",
// input injected as the player gives it, and what the player sees and hears read back.
#include <string>
#include <vector>

#include "display/view/Display.h"
#include "script/view/Queries.h"
#include "tests/sceneview/ViewFixture.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/text/TextTestSupport.h"

namespace tessel::test {

class TextViewTest : public ViewTest {
protected:
    // Starts the engine on the script (the idle loop follows it) and runs ms of time.
    void StartText(const std::string& script, DWORD ms = 5, std::vector<ArcWriteEntry> images = {},
                   std::vector<ArcWriteEntry> clickMaps = {}, std::vector<ArcWriteEntry> anims = {}) {
        const Bytes beep = PcmWave(Bytes(440, 0));
        WriteArchive(dir, "sound/03", {{"s0800.wav", beep}, {"s0820.wav", beep}});
        dir.write("data/04", BuildArchive(clickMaps));
        Start(script, ms, std::move(images), std::move(anims));
    }

    CHeadlessBackend& Input() { return *platform->headless; }
    // Input, then the time the engine takes to handle it.
    void Click(int x, int y, DWORD ms = 1) {
        Input().InjectClick(x, y);
        RunFor(ms);
    }
    void RightClick(int x, int y, DWORD ms = 1) {
        Input().InjectMouse(WM_RBUTTONDOWN, x, y);
        Input().InjectMouse(WM_RBUTTONUP, x, y);
        RunFor(ms);
    }
    void Move(int x, int y, DWORD ms = 1) {
        Input().InjectMouse(WM_MOUSEMOVE, x, y);
        RunFor(ms);
    }
    void Press(UINT vk, DWORD ms = 1) {
        Input().InjectKey(vk, true);
        Input().InjectKey(vk, false);
        RunFor(ms);
    }
    void HoldCtrl(bool down) {
        Input().InjectKey(VK_CONTROL, down);
        RunFor(1);
    }

    int Var(const char* name) { return GetVar(*v, name); }
    // The number of times a step was traced since the last Steps clear.
    int Count(const std::string& step) const {
        int n = 0;
        for (const std::string& s : platform->steps) n += s == step;
        return n;
    }
    int CursorSounds() const { return Count("SystemSound 800"); }
    int MenuSounds() const { return Count("SystemSound 820"); }
    // The backlog file's strings, read without the engine's archive code.
    std::vector<std::string> BacklogStrings() {
        v->m_text.m_backlog.m_fileBacklog.Flush();
        return ReadArchiveStrings(readFileBytes(dir.file("rbtmp")));
    }
    // Whether a pixel of the screen inside rc has the colour.
    bool ScreenHas(const RECT& rc, COLORREF cr) const {
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (Screen(x, y) == cr) return true;
        return false;
    }
    // The pixels of a surface that are not black inside a rectangle.
    static int LitPixels(const SurfacePtr& s, const RECT& rc) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) n += PixelAt(s, x, y) != RGB(0, 0, 0);
        return n;
    }
};

}  // namespace tessel::test
