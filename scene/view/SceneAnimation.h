#pragma once
// Animations of the drawing scene, stepped by their timer slots.
#include "platform/core/Types.h"

class CVornithView;

constexpr int kAnimEnded = -1;
constexpr int kAnimPeriodUnchanged = -2;

// Steps an animation of the drawing scene (layer -1 background, -2 animation layer, 0-9
// characters); rcChanged gets the area to present. Returns the next period in ms, kAnimEnded or
// kAnimPeriodUnchanged.
int StepDrawSceneAnim(CVornithView& v, int layer, RECT* rcChanged, int gameState);
// Frame-0 time of a playing animation of the drawing scene with frames, else -1.
int DrawSceneAnimFirstFrameTime(CVornithView& v, int layer);
// Sets the current frame of the drawing scene's animations back to 0.
void RewindDrawSceneAnims(CVornithView& v);
// Slot 44: advances and draws the talking animation of the display scene.
void StepTalkAnim(CVornithView& v);
// Rewinds and draws frame 0 of the talking animation; FALSE when it has no sheet image.
BOOL RewindTalkAnim(CVornithView& v);
// Stops slot 44 and shows the talking animation's first frame.
void StopTalkAnim(CVornithView& v);
// The jobs of slots 14, 20-29 and 30 (the drawing scene's animations) and 44 (talking).
void AnimStepJob(CVornithView& v, int slot);
void TalkAnimJob(CVornithView& v, int slot);
