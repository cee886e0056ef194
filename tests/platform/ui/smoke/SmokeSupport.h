#pragma once
// What the SDL smoke programs share: lines for the driving script, and timer ticks posted to a
// window so that the script can tell they kept coming while a modal window was up.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/msg/Clock.h"
#include "platform/msg/EndingSignals.h"
#include "platform/msg/Window.h"
#include "platform/ui/Framework.h"
#include "platform/ui/SdlBackend.h"
#include "platform/ui/WindowBackend.h"

namespace tessel::smoke {

constexpr UINT WM_TICK = WM_USER + 10;

inline void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// A timeSetEvent callback; user is the window the tick goes to.
inline void PostTick(UINT id, UINT, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
    PostMessage(static_cast<HWND>(user), WM_TICK, id);
}

// The application skeleton of a smoke program: the SDL backend, a frame captioned "Tessel" with
// its view, timer ticks to the view, and the "ready" line with the client origin.
template <typename View>
class SmokeAppBase : public CWinApp {
public:
    int ExitInstance() override {
        if (m_nTimer) timeKillEvent(m_nTimer);
        SetWindowBackend(nullptr);
        return m_nCode;
    }

protected:
    // Creates the frame; false (exit code 2) when it cannot be made.
    bool CreateFrame() {
        SetWindowBackend(std::make_unique<CSdlBackend>());
        if (!m_frame.Create("Tessel")) {
            m_nCode = 2;
            return false;
        }
        m_frame.ShowWindow();
        return true;
    }
    void CreateView() {
        m_pMainWnd = &m_frame;
        m_view.Create(&m_frame);
    }
    void StartTicksAndSayReady() {
        m_nTimer = timeSetEvent(10, 1, PostTick, m_view.GetSafeHwnd(), TIME_PERIODIC);
        const POINT o = GetWindowBackend()->GetClientOrigin();
        Say("ready " + std::to_string(o.x) + " " + std::to_string(o.y));
    }

    // SIGTERM ends the program in order, as it ends the engine.
    CEndingSignals m_endingSignals;
    int m_nCode = 0;
    UINT m_nTimer = 0;
    CFrameWnd m_frame;
    View m_view;
};

}  // namespace tessel::smoke
