// Stopping and restarting the animation slots of the drawing scene around effects and loads.
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "scene/view/SceneAnimation.h"

// The talk slot is stopped here too, but RestartAnimTimers does not start it again.
void StopAnimTimers(CVornithView& v) {
    StopTimer(v, TMR_BG_ANIM);
    for (int i = 0; i < kCharaAnimSlots; ++i) StopTimer(v, TMR_CHARA_ANIM + i);
    StopTimer(v, TMR_LAYER_ANIM);
    StopTimer(v, TMR_TALK_ANIM);
    RewindDrawSceneAnims(v);
}

void RestartAnimTimers(CVornithView& v) {
    auto restart = [&v](int slot, int layer) {
        // A negative time leaves the slot stopped, while 0 still starts it. Layers from 0 up are
        // the characters; -1 and -2 select the other two.
        const int ms = DrawSceneAnimFirstFrameTime(v, layer);
        if (ms >= 0) StartTimer(v, slot, static_cast<UINT>(ms));
    };
    restart(TMR_BG_ANIM, -1);
    for (int i = 0; i < kCharaAnimSlots; ++i) restart(TMR_CHARA_ANIM + i, i);
    restart(TMR_LAYER_ANIM, -2);
}
