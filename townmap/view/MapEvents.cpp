#include "townmap/view/MapEvents.h"

#include <algorithm>

#include "display/PixelEffects.h"
#include "display/Surfaces.h"
#include "display/view/Display.h"
#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"
#include "townmap/MapGeometry.h"
#include "townmap/view/TownMap.h"

namespace {

constexpr int kReturnFadeMs = 333;
constexpr int kSkippedFadeMs = 100;

// Marks an event's script as running for as long as its jump runs it.
class RunningEvent {
public:
    RunningEvent(std::vector<CString>& running, const CString& label) : m_running(running) { m_running.push_back(label); }
    ~RunningEvent() { m_running.pop_back(); }
    RunningEvent(const RunningEvent&) = delete;
    RunningEvent& operator=(const RunningEvent&) = delete;

private:
    std::vector<CString>& m_running;
};

// The first loaded script named after the map, both upper-cased; -1 for none.
int FindMapScript(CVornithView& v, CString name) {
    name.MakeUpper();
    const CScriptSet& scripts = v.m_script.m_scripts;
    for (int i = 0; i < scripts.m_nScriptCount; ++i) {
        CString candidate = scripts[i].m_strName;
        if (candidate.MakeUpper() == name) return i;
    }
    return -1;
}

// The first label line of the script's label list whose text is the label, case-sensitive.
int FindEventLine(const CScript& script, const CString& label) {
    for (DWORD line : script.m_lstLabels) {
        if (line >= script.m_pLines.size()) continue;
        if (script.m_pLines[line].m_astrArg[0] == label) return static_cast<int>(line);
    }
    return -1;
}

}  // namespace

BOOL ReturnToMapWalk(CVornithView& v) {
    CTownMapPart& map = TownMap(v);
    map.EnsureResources();
    g_nGameState = GS_MAP_WALK;
    map.PreloadImages();
    map.DrawView();
    StopTimer(v, TMR_MAP_SCREEN);
    map.m_asqMapSub1.m_bPlaying = FALSE;

    CScene* scene = v.m_scene.m_pDrawScene;
    SurfacePtr from, frame;
    CreateOffscreenSurface(&from, kMapViewWidth, kMapViewHeight);
    CreateOffscreenSurface(&frame, kMapViewWidth, kMapViewHeight);
    if (from && scene && scene->m_pComposeSurface) CopySurface(from, scene->m_pComposeSurface);
    const bool skipped = IsSkipKeyHeld(v) && v.m_host.m_nAutoEffect == 0;
    if (!skipped && from && frame && map.m_pWorkSurface) {
        DWORD duration = SkipScaled(v, kReturnFadeMs);
        if (duration == 0) duration = kSkippedFadeMs;
        const DWORD start = GetTickCount();
        for (DWORD elapsed = 0; elapsed < duration; elapsed = GetTickCount() - start) {
            if (EffectStopsForShutdown()) return FALSE;
            CrossFade(frame, from, map.m_pWorkSurface, FadeLevel(elapsed, duration));
            map.Present(frame);
            PumpOneMessage();
        }
    }
    if (EffectStopsForShutdown()) return FALSE;
    if (scene) scene->m_strBGName.Empty();
    return TRUE;
}

void CheckMapEvent(CVornithView& v) {
    if (IsMapEventKind(TownMap(v).GetCell(0, 0))) MapEventJump(v, FALSE);
}

void MapEventJump(CVornithView& v, BOOL bExamine) {
    CTownMapPart& map = TownMap(v);
    const CString label = map.BuildEventLabel(bExamine);
    const int nScript = FindMapScript(v, map.m_strMapName);
    if (nScript < 0) return;
    const int nLine = FindEventLine(v.m_script.m_scripts[nScript], label);
    if (nLine < 0) return;
    // The event's script moved the walker back onto this cell (or onto one whose event led
    // here) before waiting for anything: taking it again would run it again without end.
    if (std::find(map.m_runningEvents.begin(), map.m_runningEvents.end(), label) != map.m_runningEvents.end()) return;

    v.m_script.m_nCurScript = nScript;
    v.m_script.m_nPC = nLine;
    g_nGameState = GS_RUN;
    if (CScene* scene = v.m_scene.m_pDrawScene) {
        scene->ClearBG();
        scene->RemoveAllCharacters();
        // The map picture stays behind the story.
        if (scene->m_pComposeSurface && map.m_pWorkSurface)
            scene->m_pComposeSurface->Blt(nullptr, map.m_pWorkSurface, nullptr, DDBLT_WAIT, nullptr);
    }
    RunningEvent running(map.m_runningEvents, label);
    RunScript(v);
}

int MapOpenDepth(CVornithView& v) {
    const CTownMapPart& map = TownMap(v);
    static constexpr int kAhead[3] = {1, 7, 10};
    for (int depth = 0; depth < 3; ++depth)
        if (IsMapWall(map.GetCell(kAhead[depth], 0))) return depth;
    return 3;
}
