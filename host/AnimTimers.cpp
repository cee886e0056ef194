// Stopping and restarting the animation slots of the drawing scene around effects and loads.
#include "host/VornithView.h"

void CVornithView::StopAnimTimers() {
    StopTimer(TMR_BG_ANIM);
    for (int i = 0; i < kCharaAnimSlots; ++i) StopTimer(TMR_CHARA_ANIM + i);
    StopTimer(TMR_LAYER_ANIM);
    StopTimer(TMR_TALK_ANIM);
    RewindDrawSceneAnims();
}

void CVornithView::RestartAnimTimers() {
    auto restart = [this](int slot, int layer) {
        const int ms = DrawSceneAnimFirstFrameTime(layer);
        if (ms >= 0) StartTimer(slot, static_cast<UINT>(ms));
    };
    restart(TMR_BG_ANIM, -1);
    for (int i = 0; i < kCharaAnimSlots; ++i) restart(TMR_CHARA_ANIM + i, i);
    restart(TMR_LAYER_ANIM, -2);
}

void CVornithView::StopTalkAnim() {
    StopTimer(TMR_TALK_ANIM);
    if (RewindTalkAnim()) m_bTalkAnimating = FALSE;
}
