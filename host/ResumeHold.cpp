/*
 * Counts the live holds on the view, remembers which resuming slots ticked meanwhile, and runs
 * their jobs when the last hold ends.
 */
#include "host/ResumeHold.h"

#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"

namespace {

constexpr int kResumingSlots[] = {TMR_TEXT_WAIT, TMR_MAP_ANIM};

}  // namespace

CResumeHold::CResumeHold(CVornithView& v) : m_view(v) { ++v.m_host.m_nResumeHoldDepth; }

CResumeHold::~CResumeHold() { Release(); }

void CResumeHold::Release() {
    if (!m_bHeld) return;
    m_bHeld = false;
    CHostPart& h = m_view.m_host;
    // An inner hold only lowers the count; the outermost one runs the ticks.
    if (--h.m_nResumeHoldDepth > 0) return;
    for (int slot : kResumingSlots) {
        if (!h.m_bResumeHeld[slot]) continue;
        // Several held ticks of a slot become one run, and a stopped slot gets none.
        h.m_bResumeHeld[slot] = FALSE;
        if (!g_bShutdown && IsTimerRunning(slot)) RunSlotJob(m_view, slot);
    }
}

bool HoldResumingTick(CVornithView& v, int slot) {
    if (v.m_host.m_nResumeHoldDepth <= 0) return false;
    for (int s : kResumingSlots)
        if (s == slot) {
            v.m_host.m_bResumeHeld[slot] = TRUE;
            return true;
        }
    return false;
}
