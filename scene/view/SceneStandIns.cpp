// What the scenes do not build yet: each records its name where start-up traces it and does
// nothing else.
#include "host/EngineRegistry.h"
#include "host/StepTrace.h"
#include "host/TimerSlots.h"
#include "scene/view/SceneAnimation.h"
#include "scene/view/SceneLifetime.h"

void RegisterScene(CEngineRegistry& registry) {
    registry.jobs.Set(TMR_BG_ANIM, AnimStepJob);
    for (int i = 0; i < kCharaAnimSlots; ++i) registry.jobs.Set(TMR_CHARA_ANIM + i, AnimStepJob);
    registry.jobs.Set(TMR_LAYER_ANIM, AnimStepJob);
    registry.jobs.Set(TMR_TALK_ANIM, TalkAnimJob);
}

void CreateScenes(CVornithView&) { TraceStep("CreateScenes"); }
void ReleaseScenes(CVornithView&) {}
void ResetSceneSelection(CVornithView&) {}

int StepDrawSceneAnim(CVornithView&, int, RECT*, int) { return kAnimEnded; }
int DrawSceneAnimFirstFrameTime(CVornithView&, int) { return -1; }
void RewindDrawSceneAnims(CVornithView&) {}
void StepTalkAnim(CVornithView&) {}
BOOL RewindTalkAnim(CVornithView&) { return FALSE; }
