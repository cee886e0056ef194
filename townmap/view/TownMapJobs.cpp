// The town map's timer slots: the sub-screen animations and the map animation.
#include "host/EngineGlobals.h"
#include "host/EngineRegistry.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "script/view/RunLoop.h"
#include "townmap/view/TownMap.h"

namespace {

// Not built yet: the map's players and drawing.
BOOL IsMapAnimPlaying(CVornithView&) { return FALSE; }
BOOL AdvanceMapAnim(CVornithView&) { return TRUE; }
void StopMapAnim(CVornithView&) {}
void MapScreenJob(CVornithView&, int) {}

void MapAnimJob(CVornithView& v, int) {
    if (!IsMapAnimPlaying(v)) return;
    if (!AdvanceMapAnim(v)) {
        MapRedraw(v, 0);
        return;
    }
    g_nGameState = GS_RUN;
    StopTimer(v, TMR_MAP_ANIM);
    Sleep(500);
    StopMapAnim(v);
    MapRedraw(v, 0);
    ResumeScript(v, TRUE);
}

}  // namespace

void RegisterTownMap(CEngineRegistry& registry) {
    registry.jobs.Set(TMR_MAP_SCREEN, MapScreenJob);
    registry.jobs.Set(TMR_MAP_ANIM, MapAnimJob);
}
