#pragma once
// Between the walk and the story: back to the walk from a sub-screen or from story pictures, and
// the jump from an event cell to its label in the map's script.
#include "platform/core/Types.h"

class CVornithView;

// GS_MAP_WALK; the view drawn and cross-faded in from the drawing scene's picture (at once while
// the player skips with auto_effect 0); the drawing scene's background name cleared. FALSE when
// the view began to close during the fade (GS_CLOSING is set).
BOOL ReturnToMapWalk(CVornithView& v);
// The event of the walker's cell (kind 2 or 3, modulo 4), if it has one.
void CheckMapEvent(CVornithView& v);
// Jumps to the label of the walker's cell (examine: the Enter form) in the script named after
// the map, and runs it. Nothing happens without such a script or label, or when that event's
// script is already running further up the stack.
void MapEventJump(CVornithView& v, BOOL bExamine);
// Cells open ahead before the first wall: 0 to 3.
int MapOpenDepth(CVornithView& v);
// The kinds the input and the drawing read as walls (1, 5, 9, 13).
inline bool IsMapWall(int nKind) { return nKind % 4 == 1; }
inline bool IsMapEventKind(int nKind) { return nKind % 4 == 2 || nKind % 4 == 3; }
