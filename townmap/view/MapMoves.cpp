/*
 * Turns and steps change the walker's state in the map part first and then play the change through
 * MapRedraw, whose FALSE becomes GS_CLOSING and tells the caller to stop. The speed is read again
 * for each turn, so an about-face, made of two right turns, can animate its first half and skip
 * its second.
 */
#include "townmap/view/MapMoves.h"

#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "script/view/Queries.h"
#include "townmap/view/TownMap.h"

namespace {

// Moves run at the player's skip speed: durations times 0 while skipping, else 1.
CTownMapPart& MovingMap(CVornithView& v) {
    CTownMapPart& map = TownMap(v);
    map.m_nSpeedMul = static_cast<int>(SkipScaled(v, 1));
    return map;
}

BOOL Animated(CVornithView& v, int nType, int nBefore, int nAfter, int nFlag) {
    if (MapRedraw(v, nType, 1, nBefore, nAfter, nFlag)) return TRUE;
    g_nGameState = GS_CLOSING;
    return FALSE;
}

BOOL Turn(CVornithView& v, int nDirection) {
    CTownMapPart& map = MovingMap(v);
    const int before = map.GetFacing();
    map.Turn(nDirection);
    const int after = map.GetFacing();
    // Half of the four-frame cycle: frame 3 becomes (3 + 2) % 4 = 1.
    map.m_nWalkFrame = (map.m_nWalkFrame + 2) % 4;
    return Animated(v, MHT_TURN, before, after, nDirection < 0 ? 0 : 1);
}

}  // namespace

BOOL MapTurnRight(CVornithView& v) { return Turn(v, 1); }
BOOL MapTurnLeft(CVornithView& v) { return Turn(v, -1); }
BOOL MapAboutFace(CVornithView& v) { return MapTurnRight(v) && MapTurnRight(v); }

BOOL MapStepForward(CVornithView& v, BOOL* pMoved) {
    CTownMapPart& map = MovingMap(v);
    const BOOL moved = map.StepForward();
    if (pMoved) *pMoved = moved;
    // A refused step still answers TRUE, since FALSE means closing; only pMoved tells the two
    // apart.
    if (!moved) return TRUE;
    return Animated(v, MHT_WALK, -1, -1, -1);
}

void LeaveMapSubScreen(CVornithView& v) {
    g_nGameState = GS_MAP_WALK;
    v.m_map.m_asqMapSub2.m_bPlaying = FALSE;
    StopTimer(v, TMR_MAP_SCREEN);
}
