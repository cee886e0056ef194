// A small program on the SDL backend for the smoke test: opens the frame, presents a known
// picture (also written as expected.png into the folder given as argument), shows a box on the
// first click and ends after the box is answered. A second copy ends at once with code 3. With
// "--windows N" it makes and destroys its main window N times instead.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Encoding.h"
#include "platform/msg/Clock.h"
#include "platform/ui/FramePng.h"
#include "platform/ui/Framework.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/SdlBackend.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/WindowBackend.h"
#include "tests/platform/ui/smoke/SmokeSupport.h"

namespace {

// Whether a GL library or a GL driver is mapped into the process.
bool GlLoaded() {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return false;
    char line[4096];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps)) {
        const std::string l = line;
        found = l.find("/libGL") != std::string::npos || l.find("/libEGL") != std::string::npos ||
                l.find("_dri.so") != std::string::npos;
    }
    std::fclose(maps);
    return found;
}

using tessel::smoke::PostTick;
using tessel::smoke::Say;
using tessel::smoke::WM_TICK;

class SmokeView : public CView {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TICK && m_bInBox) ++m_nTicksInBox;
        return CView::WindowProc(message, wParam, lParam);
    }
    // Ctrl held: the first press and its repeats, and the keyboard poll while it is down. On the
    // release the pointer is warped to (10, 10) of the client area.
    void OnKeyDown(UINT vk, UINT, UINT flags) override {
        if (vk != VK_CONTROL) return;
        ++(flags & 0x4000 ? m_nCtrlRepeats : m_nCtrlPresses);
        BYTE state[256] = {};
        m_keyboard.Acquire();
        if (m_keyboard.GetDeviceState(256, state) && (state[DIK_LCONTROL] & 0x80)) m_bPollSawCtrl = true;
    }
    void OnKeyUp(UINT vk, UINT, UINT) override {
        if (vk != VK_CONTROL) return;
        Say("ctrl presses " + std::to_string(m_nCtrlPresses) + " repeats " + std::to_string(m_nCtrlRepeats) +
            " polled " + std::to_string(m_bPollSawCtrl ? 1 : 0));
        POINT p{10, 10};
        ClientToScreen(&p);
        SetCursorPos(p.x, p.y);
        POINT back;
        GetCursorPos(&back);
        Say("pointer " + std::to_string(back.x) + " " + std::to_string(back.y));
    }
    void OnLButtonDown(UINT, POINT) override {
        if (m_bInBox) {
            ++m_nClicksInBox;
            return;
        }
        m_bInBox = true;
        Say("box-open");
        const std::string text = Utf8ToCp932("タイトルに戻ります。\nよろしいですか？");
        const int answer = AfxMessageBox(text.c_str(), MB_OKCANCEL);
        m_bInBox = false;
        Say("box-result " + std::to_string(answer));
        Say("ticks-during-box " + std::to_string(m_nTicksInBox));
        Say("clicks-during-box " + std::to_string(m_nClicksInBox));
        PostMessage(GetParentFrame()->GetSafeHwnd(), WM_CLOSE);
    }

private:
    CKeyboardDevice m_keyboard;
    int m_nCtrlPresses = 0;
    int m_nCtrlRepeats = 0;
    bool m_bPollSawCtrl = false;
    bool m_bInBox = false;
    int m_nTicksInBox = 0;
    int m_nClicksInBox = 0;
};

class SmokeApp : public tessel::smoke::SmokeAppBase<SmokeView> {
public:
    BOOL InitInstance() override {
        if (AnotherInstanceRunning(m_strExeName)) {
            m_nCode = 3;
            return FALSE;
        }
        if (!CreateFrame()) return FALSE;
        MarkInstanceFrame(m_frame, m_strExeName);
        CreateView();
        std::vector<std::uint32_t> picture(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                picture[y * 640 + x] = static_cast<std::uint32_t>((x * 255 / 639) | ((y * 255 / 479) << 8) |
                                                                  (((x + y) & 0xFF) << 16));
        GetWindowBackend()->Present(picture.data(), 640 * 4, RECT{0, 0, 640, 480});
        // Then only a part of a second picture: the rest of the window keeps the first.
        std::vector<std::uint32_t> white(640 * 480, 0xFFFFFF);
        const RECT part{100, 120, 260, 200};
        GetWindowBackend()->Present(white.data(), 640 * 4, part);
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x) picture[y * 640 + x] = 0xFFFFFF;
        if (!m_args.empty()) WriteBgrxPng(m_args[0] + "/expected.png", picture.data(), 640, 480);
        // The frame is composed in memory and shown through the window's surface: no GL library
        // (and its software renderer's memory) is loaded for it.
        Say(std::string("gl ") + (GlLoaded() ? "loaded" : "none"));
        StartTicksAndSayReady();
        return TRUE;
    }
};

// The main window made and destroyed again and again right after waits for input, while another
// thread wakes the wait every millisecond, as the clock's ticks do: nothing may reach a window
// once it is destroyed (an X error would end the program with 1). Says how many were made; 2
// without a display.
int MakeAndDestroyWindows(int count) {
    if (!CSdlBackend::VideoAvailable()) return 2;
    CSdlBackend backend;
    std::atomic<bool> done{false};
    std::thread waker([&] {
        while (!done) {
            backend.WakeWait();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    int made = 0;
    for (; made < count && backend.CreateMainWindow("Tessel"); ++made) {
        backend.ShowMainWindow();
        for (int wait = 0; wait < 3; ++wait) {
            backend.WaitEvents(2);
            backend.PollEvents();
        }
        backend.DestroyMainWindow();
    }
    done = true;
    waker.join();
    Say("windows made and destroyed " + std::to_string(made));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--windows") return MakeAndDestroyWindows(std::stoi(argv[2]));
    SmokeApp app;
    return app.Main(argc, argv);
}
