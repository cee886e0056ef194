#pragma once
// The walker's moves with their animations, and the step every map key or pad click takes
// first.
#include "host/EngineGlobals.h"
#include "platform/core/Types.h"

class CVornithView;

// Each answers FALSE when its animation stopped because the view is closing (GS_CLOSING set).
BOOL MapTurnRight(CVornithView& v);
BOOL MapTurnLeft(CVornithView& v);
BOOL MapAboutFace(CVornithView& v);
// *pMoved (when given) tells whether the walker moved; a cell of kind 1 ahead refuses the step.
BOOL MapStepForward(CVornithView& v, BOOL* pMoved = nullptr);

// Leaves sub-screen B for the walk: GS_MAP_WALK, sub-screen B stops, slot 47 stops.
void LeaveMapSubScreen(CVornithView& v);
// The walk takes input in these states; a move whose animation let the game leave them (the
// system menu opened, the game went back to the title) goes no further.
inline bool IsMapWalkState(int nState) { return nState == GS_MAP_WALK || nState == GS_MAP_SCREEN_B; }
