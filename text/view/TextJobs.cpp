// The text subsystem's timer slots: the end of a timed pause and the click-wait icon.
#include "display/view/Display.h"
#include "host/EngineRegistry.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "text/view/Text.h"

namespace {

void TextPauseJob(CVornithView& v, int) {
    StopTimer(v, TMR_TEXT_WAIT);
    ContinueMessage(v);
}

void WaitIconJob(CVornithView& v, int) {
    if (v.m_host.m_bWindowHidden) return;
    AdvanceWaitIconFrame(v);
    AnimateWaitIcon(v);
}

}  // namespace

void RegisterText(CEngineRegistry& registry) {
    registry.jobs.Set(TMR_TEXT_WAIT, TextPauseJob);
    registry.jobs.Set(TMR_CLICK_WAIT_ICON, WaitIconJob);
}
