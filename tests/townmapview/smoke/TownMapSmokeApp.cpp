// The engine on the SDL backend for the town-map walk smoke test, with the keys and clicks of the
// map states given to the town map's input functions by its own message loop (the view's input
// routing by game state is not part of this program). After each of them it tells the driving
// script where the walker stands: "walk X Y FACING STATE".
#include <cstdio>
#include <string>

#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/VornithApp.h"
#include "platform/core/ProgramFolder.h"
#include "platform/msg/Clock.h"
#include "platform/msg/Messages.h"
#include "townmap/view/TownMap.h"

namespace {

POINT PointOf(LPARAM lParam) {
    const DWORD v = static_cast<DWORD>(lParam);
    return POINT{static_cast<short>(LOWORD(v)), static_cast<short>(HIWORD(v))};
}

bool TakesWalkInput(int state) { return state == GS_MAP_WALK || state == GS_MAP_SCREEN_B || state == GS_MAP_POPUP; }

class CTownMapSmokeApp : public CVornithApp {
public:
    CTownMapSmokeApp() : CVornithApp(true) {}

    int Run() override {
        MSG msg;
        while (GetMessage(&msg)) {
            TranslateMessage(&msg);
            if (!RouteMapInput(msg)) DispatchMessage(&msg);
        }
        return ExitInstance();
    }

private:
    bool RouteMapInput(const MSG& msg) {
        CVornithView* v = GetEngineView();
        if (!v || msg.hwnd != v->GetSafeHwnd()) return false;
        const int state = g_nGameState;
        const UINT vk = static_cast<UINT>(msg.wParam);
        ++v->m_host.m_nHandlerDepth;
        bool routed = true;
        if (msg.message == WM_KEYDOWN && TakesWalkInput(state)) MapKeyDown(*v, vk);
        else if (msg.message == WM_KEYDOWN && state == GS_MAP_SCREEN_A) MapScreenAKeyDown(*v, vk);
        else if (msg.message == WM_KEYUP && TakesWalkInput(state)) MapKeyUp(*v, vk);
        else if (msg.message == WM_LBUTTONDOWN && TakesWalkInput(state)) MapLButtonDown(*v, PointOf(msg.lParam));
        else if (msg.message == WM_LBUTTONDOWN && state == GS_MAP_SCREEN_A) MapScreenAClick(*v, PointOf(msg.lParam));
        else routed = false;
        --v->m_host.m_nHandlerDepth;
        if (routed && msg.message != WM_KEYUP) {
            std::printf("walk %d %d %d %d\n", v->m_map.m_nX, v->m_map.m_nY, v->m_map.GetFacing(), g_nGameState);
            std::fflush(stdout);
        }
        return routed;
    }
};

}  // namespace

int main(int argc, char** argv) {
    UseClock(ClockKind::Real);
    g_strExeDir = GetGameFolder(argc, argv);
    CTownMapSmokeApp app;
    return app.Main(argc, argv);
}
