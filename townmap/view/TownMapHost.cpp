// What the view lends the town map: presenting through the display, the message pump, the
// shutdown flag, the data folder and the screen size of "aecfg"; and the map's redraw.
#include "display/view/Display.h"
#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/VornithView.h"
#include "townmap/view/TownMap.h"

namespace {

constexpr RECT kWholeScreen{0, 0, 640, 480};

class CViewMapHost : public CMapWalkHost {
public:
    explicit CViewMapHost(CVornithView& v) : m_view(v) {}

    // The system menu's picture stays on the screen while it is open, also when it opened during
    // a turn or a step (the animation pumps the right click); an animation whose walk the game
    // has left meanwhile shows nothing more either.
    void PresentPicture(const SurfacePtr& pPicture) override {
        if (g_nGameState == GS_SYSTEM_MENU) return;
        if (m_view.m_map.m_bBusy && g_nGameState != GS_MAP_WALK && g_nGameState != GS_MAP_SCREEN_B) return;
        PresentBackBuffer(m_view, pPicture, kWholeScreen);
    }
    void PumpMessage() override { PumpOneMessage(); }
    BOOL IsShuttingDown() const override { return g_bShutdown; }
    CString GetDataDir() const override { return g_strDataDir; }
    SIZE GetScreenSize() const override { return SIZE{g_nScreenWidth, g_nScreenHeight}; }

private:
    CVornithView& m_view;
};

}  // namespace

CTownMapPart& TownMap(CVornithView& v) {
    CTownMapPart& map = v.m_map;
    if (!map.m_pViewHost) {
        map.m_pViewHost = std::make_unique<CViewMapHost>(v);
        map.m_pHost = map.m_pViewHost.get();
    }
    return map;
}

BOOL MapRedraw(CVornithView& v, int nType, int nWithAnim, int nBefore, int nAfter, int nFlag) {
    if (g_nGameState == GS_SYSTEM_MENU) return TRUE;
    CTownMapPart& map = TownMap(v);
    map.EnsureResources();
    return map.DrawHud(nType, nWithAnim, nBefore, nAfter, nFlag);
}

SurfacePtr MapViewPicture(CVornithView& v) { return v.m_map.m_pWorkSurface; }
