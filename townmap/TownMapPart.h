#pragma once
// The town map's share of the engine view: the walk, its map and its pictures, the three
// animation players of the map screens and what the view lends the walk to draw and present.
#include <memory>
#include <vector>

#include "platform/core/CString.h"
#include "scene/AsqPlayer.h"
#include "townmap/MapWalk.h"
#include "townmap/MapWalkHost.h"

struct CTownMapPart : CMapWalk {
    // The heads-up display draws the map animation as its player A and sub-screen B as its B.
    CTownMapPart() {
        m_pHudAnimA = &m_hudMapAnim;
        m_pHudAnimB = &m_hudMapSub2;
    }

    // Sub-screen A (op 114), the map animation (op 119) and sub-screen B (op 116). No command
    // loads them: a player without frames plays and shows nothing.
    CAsqPlayer m_asqMapSub1;
    CAsqPlayer m_asqMapAnim;
    CAsqPlayer m_asqMapSub2;
    // A click inside a sub-screen's first frame counts.
    BOOL m_bSubScreenClickable = FALSE;
    // The view's presenting, pump, clock and folders, made on the first use of the map.
    std::unique_ptr<CMapWalkHost> m_pViewHost;
    // The labels of the event jumps whose scripts are running further up the stack: an event
    // reached again from inside its own run is not taken again.
    std::vector<CString> m_runningEvents;

private:
    CMapHudPlayerOf<CAsqPlayer> m_hudMapAnim{m_asqMapAnim};
    CMapHudPlayerOf<CAsqPlayer> m_hudMapSub2{m_asqMapSub2};
};
