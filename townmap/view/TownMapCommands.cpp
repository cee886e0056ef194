// The town-map commands: entering and leaving the walk and its sub-screens, the guide, the map
// animation, the pop-up, the gauge and the direction arrow. Their B arguments are plain decimal
// text, read with atoi.
#include <algorithm>

#include "display/view/Display.h"
#include "host/EngineGlobals.h"
#include "host/EngineRegistry.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "platform/core/Numbers.h"
#include "platform/msg/MessageBox.h"
#include "script/Opcodes.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"
#include "townmap/MapMessages.h"
#include "townmap/view/MapEvents.h"
#include "townmap/view/MapJobs.h"
#include "townmap/view/TownMap.h"

namespace {

constexpr UINT kMapScreenPeriod = 100;
constexpr UINT kMapAnimPeriod = 50;

int Number(const CScriptLine& line, int i) { return ParseAtoi(line.m_astrExpr[i]); }

// A sub-screen's animation starts, clickable, over the screen without the message window.
void OpenSubScreen(CVornithView& v, CAsqPlayer& player) {
    // Only flags change here; the caller draws, starts the timer slot and sets the game state.
    player.m_bPlaying = TRUE;
    v.m_map.m_bSubScreenClickable = TRUE;
    v.m_text.m_bMsgWindowShown = FALSE;
}

// The value comes in wide so that a sum is clamped to 0..100 before it is narrowed to int. It is
// stored even while the gauge is hidden, and shows once the gauge is turned on.
void SetBarValue(CVornithView& v, long long value) {
    CTownMapPart& map = v.m_map;
    map.m_nBarValue = static_cast<int>(std::clamp(value, 0LL, 100LL));
    if (map.m_bBarVisible) PresentScreen(v);
}

int CmdModeAdv(CVornithView& v, const CScriptLine&) {
    AfxMessageBox(kMsgModeAdv, MB_OK);
    return Advance(v);
}

// Enters the walk, on a new map if one is named, else on the one already loaded. The position,
// facing and sprite row change only as far as the line gives them. It returns 0 rather than
// advancing, because from here input and cell events drive the game.
int CmdMapStart(CVornithView& v, const CScriptLine& line) {
    CTownMapPart& map = TownMap(v);
    map.EnsureResources();
    // Copied before LoadMap so that a change of map can be told afterwards.
    const CString previous = map.m_strMapName;
    g_nGameState = GS_MAP_WALK;
    if (line.m_nArgCount > 0 && !map.LoadMap(line.m_astrArg[0])) {
        AfxMessageBox(CString(kMsgMmpOpenFailed) + line.m_astrArg[0], MB_OK);
        NextLine(v);
        // With a map loaded before, the walk goes on on it; without one there is nothing to
        // walk on and the script goes on.
        if (map.m_pCells.empty()) g_nGameState = GS_RUN;
        return -1;
    }
    // The position needs both numbers, so a single expression is ignored. With 4, 7, 2 the walker
    // goes to (4, 7) facing 2 and the sprite row stays as it was.
    if (line.m_nExprCount >= 2) map.SetPosition(Number(line, 0), Number(line, 1));
    if (line.m_nExprCount >= 3) map.SetFacing(Number(line, 2));
    if (line.m_nExprCount >= 4) map.SetSpriteRow(Number(line, 3));
    CScene* scene = v.m_scene.m_pDrawScene;
    // A background on the drawing scene means there is a story picture to fade from. FALSE means
    // the view began to close during the fade, so nothing more is drawn and no event is run.
    if (scene && !scene->m_strBGName.IsEmpty()) {
        if (!ReturnToMapWalk(v)) return 0;
    } else if (map.m_strMapName != previous) {
        map.PreloadImages();
    }
    // The walk's picture goes up before the event check, which may jump into the map's script and
    // change the game state.
    MapRedraw(v, MHT_REDRAW);
    CheckMapEvent(v);
    return 0;
}

// Draws and presents the view directly and, unlike CmdMapStart, does not check the event of the
// walker's cell.
int CmdMapWalk(CVornithView& v, const CScriptLine&) {
    CTownMapPart& map = TownMap(v);
    map.EnsureResources();
    g_nGameState = GS_MAP_WALK;
    map.DrawView();
    map.Present(map.m_pWorkSurface);
    return 0;
}

// The script waits at this line while the sub-screen plays; a click on its first frame or Enter
// leads back to the walk.
int CmdMapScreenA(CVornithView& v, const CScriptLine&) {
    OpenSubScreen(v, TownMap(v).m_asqMapSub1);
    PresentScreen(v);
    StartTimer(v, TMR_MAP_SCREEN, kMapScreenPeriod);
    g_nGameState = GS_MAP_SCREEN_A;
    return 0;
}

int CmdMapScreenOff(CVornithView& v, const CScriptLine&) {
    // The animation and its timer go on. Clicks no longer close sub-screen A, but Enter still
    // does, as it does not look at this flag.
    v.m_map.m_bSubScreenClickable = FALSE;
    return Advance(v);
}

// Shares its timer slot with sub-screen A, but is drawn as part of the map, hence the map redraw
// where A presents the screen. Turning or stepping leaves it through LeaveMapSubScreen.
int CmdMapScreenB(CVornithView& v, const CScriptLine&) {
    OpenSubScreen(v, TownMap(v).m_asqMapSub2);
    MapRedraw(v, MHT_REDRAW);
    StartTimer(v, TMR_MAP_SCREEN, kMapScreenPeriod);
    g_nGameState = GS_MAP_SCREEN_B;
    return 0;
}

int CmdMapScreenBEnd(CVornithView& v, const CScriptLine&) {
    g_nGameState = GS_RUN;
    v.m_map.m_bSubScreenClickable = FALSE;
    return Advance(v);
}

int CmdMapGuide(CVornithView& v, const CScriptLine& line) {
    CTownMapPart& map = TownMap(v);
    map.EnsureResources();
    map.m_strGuideName = line.m_astrArg[0];
    map.m_nGuideEntry = Number(line, 0);
    // Takes no arguments: it works from the name and entry, so both must be stored first.
    map.ReloadGuide();
    MapRedraw(v, MHT_REDRAW);
    return Advance(v);
}

int CmdMapAnim(CVornithView& v, const CScriptLine&) {
    g_nGameState = GS_MAP_ANIM;
    CAsqPlayer& anim = TownMap(v).m_asqMapAnim;
    // Rewound so that a repeated command plays from the start. The script goes on from MapAnimJob
    // when the animation ends, and keys other than Ctrl are ignored until then.
    anim.m_nFrame = 0;
    anim.m_bPlaying = TRUE;
    StartTimer(v, TMR_MAP_ANIM, kMapAnimPeriod);
    return 0;
}

int CmdMapPopup(CVornithView& v, const CScriptLine& line) {
    // The pop-up stays until ClosePopup puts -1 here, redraws the map and resumes the script.
    TownMap(v).m_nPopup = Number(line, 0);
    MapRedraw(v, MHT_REDRAW);
    g_nGameState = GS_MAP_POPUP;
    return 0;
}

int CmdBarOn(CVornithView& v, const CScriptLine&) {
    v.m_map.m_bBarVisible = TRUE;
    PresentScreen(v);
    return Advance(v);
}

int CmdBarOff(CVornithView& v, const CScriptLine&) {
    v.m_map.m_bBarVisible = FALSE;
    PresentScreen(v);
    return Advance(v);
}

int CmdBarGet(CVornithView& v, const CScriptLine&) {
    SetVar(v, "A", v.m_map.m_nBarValue);
    return Advance(v);
}

int CmdBarSet(CVornithView& v, const CScriptLine& line) {
    SetBarValue(v, Number(line, 0));
    return Advance(v);
}

int CmdBarAdd(CVornithView& v, const CScriptLine& line) {
    // Widened before adding, so a huge step cannot overflow int. A negative step lowers the gauge:
    // 30 with -50 gives -20, stored as 0.
    SetBarValue(v, static_cast<long long>(v.m_map.m_nBarValue) + Number(line, 0));
    return Advance(v);
}

int CmdMapArrow(CVornithView& v, const CScriptLine& line) {
    TownMap(v).SetArrowTarget(Number(line, 0));
    // The view repaints (the map's redraw in the walk's states) once no posted message waits.
    v.Invalidate();
    return Advance(v);
}

}  // namespace

void RegisterTownMap(CEngineRegistry& registry) {
    CCommandTable& t = registry.commands;
    t.Set(OP_MODE_ADV, CmdModeAdv);
    t.Set(OP_MAP_START, CmdMapStart);
    t.Set(OP_MAP_WALK, CmdMapWalk);
    t.Set(OP_MAP_SCREEN_A, CmdMapScreenA);
    t.Set(OP_MAP_SCREEN_OFF, CmdMapScreenOff);
    t.Set(OP_MAP_SCREEN_B, CmdMapScreenB);
    t.Set(OP_MAP_SCREEN_B_END, CmdMapScreenBEnd);
    t.Set(OP_MAP_GUIDE, CmdMapGuide);
    t.Set(OP_MAP_ANIM, CmdMapAnim);
    t.Set(OP_MAP_POPUP, CmdMapPopup);
    t.Set(OP_BAR_ON, CmdBarOn);
    t.Set(OP_BAR_OFF, CmdBarOff);
    t.Set(OP_BAR_GET, CmdBarGet);
    t.Set(OP_BAR_SET, CmdBarSet);
    t.Set(OP_BAR_ADD, CmdBarAdd);
    t.Set(OP_MAP_ARROW, CmdMapArrow);
    // The commands above start these two slots, and the jobs set here do the stepping.
    registry.jobs.Set(TMR_MAP_SCREEN, MapScreenJob);
    registry.jobs.Set(TMR_MAP_ANIM, MapAnimJob);
}
