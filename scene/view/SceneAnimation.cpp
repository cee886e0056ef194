// The animation slots of the drawing scene.
#include "scene/view/SceneAnimation.h"

#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "display/view/Display.h"
#include "script/view/Queries.h"

void AnimStepJob(CVornithView& v, int slot) {
    const int layer = slot == TMR_BG_ANIM ? -1 : slot == TMR_LAYER_ANIM ? -2 : slot - TMR_CHARA_ANIM;
    RECT rc{};
    const int next = StepDrawSceneAnim(v, layer, &rc, g_nGameState);
    if (next != kAnimPeriodUnchanged) {
        StopTimer(v, slot);
        if (next != kAnimEnded) StartTimer(v, slot, static_cast<UINT>(next));
    }
    if (g_nGameState != GS_SYSTEM_MENU && !v.m_host.m_bModalBusy) PresentRect(v, rc);
}

void TalkAnimJob(CVornithView& v, int) {
    if (g_nGameState == GS_SYSTEM_MENU || IsSkipKeyHeld(v)) return;
    StepTalkAnim(v);
}

void StopTalkAnim(CVornithView& v) {
    StopTimer(v, TMR_TALK_ANIM);
    if (RewindTalkAnim(v)) v.m_scene.m_bTalkAnimating = FALSE;
}
