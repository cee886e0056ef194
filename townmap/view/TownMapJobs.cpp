// The town map's timer slots: the sub-screen animations (47) and the map animation (48).
#include "display/view/Display.h"
#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "script/view/RunLoop.h"
#include "townmap/view/MapJobs.h"
#include "townmap/view/TownMap.h"

namespace {

constexpr DWORD kAnimEndPause = 500;

bool IsMapState(int nState) {
    return nState == GS_MAP_WALK || (nState >= GS_MAP_SCREEN_A && nState <= GS_MAP_POPUP);
}

// A tick of a map slot: true when it is the map's to run. While the system menu is open the tick
// waits for it to close; once the game has left the map (back at the title, restarted, the story
// running) the map's slots and players stop, so that no map picture or resume follows.
bool MapTickRuns(CVornithView& v) {
    if (g_nGameState == GS_SYSTEM_MENU) return false;
    if (IsMapState(g_nGameState)) return true;
    LeaveTownMap(v);
    return false;
}

// A player that nothing has loaded plays no frame.
bool Steps(const CAsqPlayer& player) { return player.m_bPlaying && player.HasFrames(); }

}  // namespace

void MapScreenJob(CVornithView& v, int) {
    if (!MapTickRuns(v)) return;
    CTownMapPart& map = TownMap(v);
    if (map.m_asqMapSub1.m_bPlaying) {
        if (!Steps(map.m_asqMapSub1)) return;
        map.m_asqMapSub1.NextFrame();
        PresentScreen(v);
    } else if (Steps(map.m_asqMapSub2)) {
        map.m_asqMapSub2.NextFrame();
        MapRedraw(v, MHT_REDRAW);
    }
}

void MapAnimJob(CVornithView& v, int) {
    if (!MapTickRuns(v)) return;
    CTownMapPart& map = TownMap(v);
    if (!map.m_asqMapAnim.m_bPlaying) return;
    // An animation without frames has ended at its first tick.
    if (map.m_asqMapAnim.HasFrames() && map.m_asqMapAnim.NextFrame() != CAsqPlayer::kEnded) {
        MapRedraw(v, MHT_REDRAW);
        return;
    }
    g_nGameState = GS_RUN;
    StopTimer(v, TMR_MAP_ANIM);
    Sleep(kAnimEndPause);
    map.m_asqMapAnim.m_bPlaying = FALSE;
    MapRedraw(v, MHT_REDRAW);
    ResumeScript(v, TRUE);
}

void LeaveTownMap(CVornithView& v) {
    StopTimer(v, TMR_MAP_SCREEN);
    StopTimer(v, TMR_MAP_ANIM);
    CTownMapPart& map = v.m_map;
    map.m_asqMapSub1.m_bPlaying = FALSE;
    map.m_asqMapAnim.m_bPlaying = FALSE;
    map.m_asqMapSub2.m_bPlaying = FALSE;
    map.m_bSubScreenClickable = FALSE;
}

MapSubScreenAnimFlags GetMapSubScreenAnimFlags(CVornithView& v) {
    return MapSubScreenAnimFlags{v.m_map.m_asqMapSub1.m_bPlaying, v.m_map.m_asqMapSub2.m_bPlaying};
}

void SetMapSubScreenAnimFlags(CVornithView& v, const MapSubScreenAnimFlags& flags) {
    v.m_map.m_asqMapSub1.m_bPlaying = flags.bSub1Playing;
    v.m_map.m_asqMapSub2.m_bPlaying = flags.bSub2Playing;
}
