// Keys and clicks of the map states: turning and stepping by the arrow keys or the on-screen
// arrow pad, examining with Enter, leaving the sub-screens and closing the pop-up.
#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/StepTrace.h"
#include "host/VornithView.h"
#include "platform/msg/Messages.h"
#include "script/view/RunLoop.h"
#include "townmap/MapGeometry.h"
#include "townmap/view/MapEvents.h"
#include "townmap/view/MapMoves.h"
#include "townmap/view/TownMap.h"

namespace {

// GetCell types.
constexpr int kHere = 0, kAhead = 1, kRight = 3, kLeft = 4;

enum PadZone { PAD_NONE, PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT };

// The pad's zones, in the pad's own coordinates, over the pad where it is drawn (28 and 30
// pixels in from the right and bottom edges less its size).
PadZone HitPadZone(const CTownMapPart& map, POINT pt) {
    if (!map.m_pArrowPad) return PAD_NONE;
    const SIZE size{map.m_pArrowPad->Width(), map.m_pArrowPad->Height()};
    const RECT pad = ArrowPadRect(SIZE{g_nScreenWidth, g_nScreenHeight}, size);
    // Taken wide: a pad pushed off by the screen size of "aecfg" lies at the edge of the range.
    const long long x = static_cast<long long>(pt.x) - pad.left;
    const long long y = static_cast<long long>(pt.y) - pad.top;
    auto in = [x, y](LONG l, LONG t, LONG r, LONG b) { return x >= l && x < r && y >= t && y < b; };
    if (in(40, 0, 80, 40)) return PAD_UP;
    if (in(40, 40, 80, 80)) return PAD_DOWN;
    if (in(0, 40, 40, 80)) return PAD_LEFT;
    if (in(80, 40, 120, 80)) return PAD_RIGHT;
    return PAD_NONE;
}

// The event of the cell the walker turned or stepped onto, unless the move let the game leave
// the walk.
void EventAfterMove(CVornithView& v) {
    if (IsMapWalkState(g_nGameState) && IsMapEventKind(v.m_map.GetCell(kHere, 0))) MapEventJump(v, FALSE);
}

// Up: one step, and on through a straight corridor (walls right and left, none ahead) until a
// junction, an opening, a wall ahead or an event.
void WalkForward(CVornithView& v) {
    CTownMapPart& map = v.m_map;
    for (;;) {
        BOOL moved = FALSE;
        if (!MapStepForward(v, &moved) || !moved) return;
        if (!IsMapWalkState(g_nGameState)) return;
        if (map.GetCell(kHere, 0) % 4 != 0) {
            MapEventJump(v, FALSE);
            return;
        }
        if (IsMapWall(map.GetCell(kAhead, 0)) || !IsMapWall(map.GetCell(kRight, 0)) || !IsMapWall(map.GetCell(kLeft, 0)))
            return;
    }
}

// A click in GS_MAP_POPUP, and Enter there: the pop-up goes, the script goes on.
void ClosePopup(CVornithView& v) {
    v.m_map.m_nPopup = -1;
    g_nGameState = GS_MAP_WALK;
    MapRedraw(v, MHT_REDRAW);
    g_nGameState = GS_RUN;
    ResumeScript(v, TRUE);
}

// Whether the point lies in the player's first frame where it is drawn.
bool InFirstFrame(CAsqPlayer& player, POINT pt) {
    CMapHudPlayerOf<CAsqPlayer> hud(player);
    const RECT rc = hud.GetFirstFrameRect();
    return PtInRect(&rc, pt);
}

// Back from sub-screen A; without an event there the walk's picture with its display goes up
// (the fade leaves its last blend on the screen, or nothing while skipping).
void LeaveScreenA(CVornithView& v) {
    if (!ReturnToMapWalk(v)) return;
    CheckMapEvent(v);
    if (g_nGameState == GS_MAP_WALK) MapRedraw(v, MHT_REDRAW);
}

}  // namespace

void MapKeyDown(CVornithView& v, UINT vk) {
    TraceStep("MapKeyDown");
    CHostPart& h = v.m_host;
    if (vk == VK_CONTROL) {
        if (!h.m_bSkipping) h.m_bSkipping = TRUE;
        h.m_bCtrlDown = TRUE;
        return;
    }
    if (g_nGameState == GS_MAP_ANIM) return;
    if (g_nGameState == GS_MAP_POPUP) {
        if (vk != VK_RETURN) return;
        LeaveMapSubScreen(v);
        ClosePopup(v);
        return;
    }
    CTownMapPart& map = TownMap(v);
    if (map.m_bBusy) return;
    switch (vk) {
        case VK_RETURN:
            LeaveMapSubScreen(v);
            MapEventJump(v, TRUE);
            return;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_DOWN:
            LeaveMapSubScreen(v);
            if (!(vk == VK_LEFT ? MapTurnLeft(v) : vk == VK_RIGHT ? MapTurnRight(v) : MapAboutFace(v))) return;
            EventAfterMove(v);
            return;
        case VK_UP:
            if (IsMapWall(map.GetCell(kAhead, 0))) return;
            LeaveMapSubScreen(v);
            WalkForward(v);
            return;
        default:
            return;
    }
}

void MapKeyUp(CVornithView& v, UINT vk) {
    TraceStep("MapKeyUp");
    if (vk != VK_CONTROL) return;
    v.m_host.m_bCtrlDown = FALSE;
    v.m_host.m_bSkipping = FALSE;
}

void MapLButtonDown(CVornithView& v, POINT pt) {
    TraceStep("MapLButtonDown");
    CTownMapPart& map = TownMap(v);
    if (map.m_bBusy) return;
    if (g_nGameState == GS_MAP_SCREEN_B && map.m_bSubScreenClickable && InFirstFrame(map.m_asqMapSub2, pt)) {
        LeaveMapSubScreen(v);
        MapEventJump(v, TRUE);
        return;
    }
    if (g_nGameState == GS_MAP_POPUP) {
        ClosePopup(v);
        return;
    }
    BOOL ok = TRUE;
    switch (HitPadZone(map, pt)) {
        case PAD_UP:
            // Only kind 1 itself refuses a click; the keys refuse every wall kind.
            if (map.GetCell(kAhead, 0) == 1) return;
            LeaveMapSubScreen(v);
            ok = MapStepForward(v);
            break;
        case PAD_DOWN:
            LeaveMapSubScreen(v);
            ok = MapAboutFace(v);
            break;
        case PAD_LEFT:
            LeaveMapSubScreen(v);
            ok = MapTurnLeft(v);
            break;
        case PAD_RIGHT:
            LeaveMapSubScreen(v);
            ok = MapTurnRight(v);
            break;
        case PAD_NONE:
            return;
    }
    if (ok) EventAfterMove(v);
}

void MapScreenAClick(CVornithView& v, POINT pt) {
    TraceStep("MapScreenAClick");
    CTownMapPart& map = TownMap(v);
    if (map.m_bSubScreenClickable == 1 && InFirstFrame(map.m_asqMapSub1, pt)) LeaveScreenA(v);
}

void MapScreenAKeyDown(CVornithView& v, UINT vk) {
    TraceStep("MapScreenAKeyDown");
    if (vk == VK_RETURN) LeaveScreenA(v);
}
